// The report engine: pages built only when shown or written, the shared page frame, PDF through QPdfWriter and
// printing through QPrinter read back with pdftotext, the preview's page buttons and "n/N", the PDF dialog (chosen,
// cancelled, unwritable), and the fitting of pictures. Page 1 of the PDF is kept as report_engine_page1.png in
// build/screenshots/.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <set>
#include <utility>

#include "GuiTestSupport.h"
#include "KeldaDlg.h"
#include "PdfTools.h"
#include "QStringPrinter.h"
#include "ReportRender.h"
#include "ReportWindow.h"

using namespace tz8;
using namespace tz8::report;
using namespace tz8::test;

namespace {

// A report of `count` pages, each framed and with one line per row; it notes which pages were built.
class TRowsReport : public TReport {
 public:
  explicit TRowsReport(int count) : FCount(count) {}
  int PageCount() override { return FCount; }
  TReportPage Page(int index) override {
    Built.insert(index);
    TReportPage page;
    TReportFrame frame;
    frame.Company = QStringLiteral("ACME Cold Chain");
    frame.Title = QStringLiteral("Table");
    frame.Date = QStringLiteral("2026-12-12 18:00:00");
    DrawPageFrame(page, frame, index + 1, FCount);
    TReportFont font;
    font.Size = 8;
    for (int r = 0; r < 3; ++r) {
      page.AddText(cContentLeft + 0.05, cContentTop + r * 0.15, 2.1, QStringLiteral("row %1.%2").arg(index + 1).arg(r),
                   font);
    }
    page.AddLine(2.65, 0.8, 2.65, 11.45, 1, TReportLineStyle::rlDot);
    return page;
  }
  std::set<int> Built;

 private:
  int FCount;
};

QString Screens() { return ScreenshotFolder(); }

TEST(ReportEngine, FrameAndPlainText) {
  TReportPage page;
  TReportFrame frame{QStringLiteral("Firma"), QStringLiteral("Header"), QStringLiteral("2026-01-02 03:04:05")};
  DrawPageFrame(page, frame, 2, 5);
  EXPECT_EQ(page.PlainText(), "Firma\nHeader\n2026-01-02 03:04:05\n2/5\n");
  ASSERT_EQ(page.Boxes().size(), 1u);
  EXPECT_DOUBLE_EQ(page.Boxes()[0].Width, 7.4);
  ASSERT_EQ(page.Lines().size(), 1u);
  EXPECT_DOUBLE_EQ(page.Lines()[0].X2 - page.Lines()[0].X1, 7.41);

  // without page number and bottom line (a report that has neither)
  TReportPage bare;
  frame.PageNumber = false;
  frame.BottomLineLength = 0;
  DrawPageFrame(bare, frame, 1, 1);
  EXPECT_EQ(bare.PlainText(), "Firma\nHeader\n2026-01-02 03:04:05\n");
  EXPECT_TRUE(bare.Lines().empty());
}

TEST(ReportEngine, PictureFitsWithProportions) {
  struct TCase {
    int w, h;
    bool rotate;
    double left, top, width, height;
  } cases[] = {
      {200, 100, false, 0.5, 0.8 + (10.5 - 3.625) / 2, 7.25, 3.625},  // wide: full width, centred vertically
      {200, 100, true, 0.5 + (7.25 - 5.25) / 2, 0.8, 5.25, 10.5},     // turned: full height
      {100, 1000, false, 0.5 + (7.25 - 1.05) / 2, 0.8, 1.05, 10.5},   // tall and narrow
  };
  for (const TCase& c : cases) {
    TReportPicture p;
    p.Left = 0.5;
    p.Top = 0.8;
    p.Width = 7.25;
    p.Height = 10.5;
    p.Image = QImage(c.w, c.h, QImage::Format_RGB32);
    p.Rotate = c.rotate;
    double l, t, w, h;
    p.FittedRect(l, t, w, h);
    EXPECT_NEAR(l, c.left, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(t, c.top, 1e-9);
    EXPECT_NEAR(w, c.width, 1e-9);
    EXPECT_NEAR(h, c.height, 1e-9);
  }
}

// A report of one given page.
class TOnePage : public TReport {
 public:
  explicit TOnePage(TReportPage page) : FPage(std::move(page)) {}
  int PageCount() override { return 1; }
  TReportPage Page(int) override { return FPage; }

 private:
  TReportPage FPage;
};

// Vector drawing commands laid out for a box of 10.5 by 7.25 inches (at the picture's own resolution) and turned
// into a 7.25 by 10.5 inch box: their texts stay texts in the PDF, at their point size, where the turn puts them.
TEST(ReportEngine, VectorPictureTurnedKeepsItsPointSizes) {
  EnsureApplication();
  QPicture picture;
  const double dpi = picture.logicalDpiX();
  const QSizeF size(10.5 * dpi, 7.25 * dpi);
  {
    QPainter painter(&picture);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    painter.setFont(font);
    painter.drawText(QPointF(1.0 * dpi, 0.5 * dpi), QStringLiteral("TopLeft"));
    painter.drawText(QPointF(8.0 * dpi, 7.0 * dpi), QStringLiteral("BottomRight"));
    painter.drawRect(QRectF(QPointF(0, 0), size).adjusted(1, 1, -1, -1));
  }
  TReportPage page;
  TReportPicture p;
  p.Left = 0.5;
  p.Top = 0.8;
  p.Width = 7.25;
  p.Height = 10.5;
  p.Drawing = picture;
  p.DrawingSize = size;
  p.Rotate = true;
  double l, t, w, h;
  p.FittedRect(l, t, w, h);
  EXPECT_NEAR(w, 7.25, 1e-9);  // laid out for the box: fills it
  EXPECT_NEAR(h, 10.5, 1e-9);
  page.AddPicture(p);
  TOnePage report(page);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("vector.pdf");
  ASSERT_EQ(WritePdfFile(report, pdf), "");
  const std::vector<TPdfWord> words = PdfWords(pdf, 1);
  auto find = [&](const char* text) {
    const auto it = std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) { return w.Text == text; });
    return it == words.end() ? QRectF() : it->Box;
  };
  const QRectF topLeft = find("TopLeft");
  const QRectF bottomRight = find("BottomRight");
  ASSERT_FALSE(topLeft.isNull());
  ASSERT_FALSE(bottomRight.isNull());
  // a quarter turn counter-clockwise: the drawing's top edge lies along the box's left edge, its left edge along
  // the box's bottom; a 10-point text is about 10 points thick across its turned line (its line box)
  EXPECT_NEAR(topLeft.left(), (0.5 + 0.5) * 72 - 10, 4);
  EXPECT_NEAR(topLeft.bottom(), (11.3 - 1.0) * 72, 4);
  EXPECT_NEAR(bottomRight.right(), (0.5 + 7.0) * 72, 4);
  EXPECT_NEAR(bottomRight.bottom(), (11.3 - 8.0) * 72, 4);
  EXPECT_GT(topLeft.height(), topLeft.width());
  EXPECT_GE(topLeft.width(), 9.0);  // the line box of a 10-point font: 0.9 to 1.5 em, whatever font stands in
  EXPECT_LE(topLeft.width(), 15.0);
}

TEST(ReportEngine, WrappedTextGrows) {
  EnsureApplication();
  TReportFont f;
  f.Size = 7;
  const double one = TextBlockHeight(QStringLiteral("short"), f, 3.8);
  const double many = TextBlockHeight(QString(60, u'x').replace(u'x', QStringLiteral("word ")), f, 3.8);
  EXPECT_NEAR(one, LineHeight(f), 1e-9);
  EXPECT_GT(many, 2.5 * one);
  EXPECT_GT(one, 7.0 / 72);  // a line is taller than the font size
  EXPECT_LT(one, 2 * 7.0 / 72);
}

TEST(ReportEngine, PdfPagesTextsAndRaster) {
  EnsureApplication();
  QTemporaryDir dir;
  const QString pdf = dir.filePath("rows.pdf");
  TRowsReport report(3);
  EXPECT_EQ(WritePdfFile(report, pdf, QStringLiteral("rows")), "");
  EXPECT_EQ(PdfPageCount(pdf), 3);
  const QString page2 = PdfText(pdf, 2);
  EXPECT_TRUE(page2.contains("ACME Cold Chain")) << page2.toStdString();
  EXPECT_TRUE(page2.contains("Table"));
  EXPECT_TRUE(page2.contains("2026-12-12 18:00:00"));
  EXPECT_TRUE(page2.contains("2/3"));
  EXPECT_TRUE(page2.contains("row 2.0"));
  EXPECT_TRUE(page2.contains("row 2.2"));
  EXPECT_FALSE(page2.contains("row 1.0"));
  EXPECT_TRUE(PdfPageToPng(pdf, 1, Screens() + "/report_engine_page1.png"));

  // the rasterised page is A4 at 72 dpi and carries the frame's box at 0.5 in from the left
  const QImage png(Screens() + "/report_engine_page1.png");
  ASSERT_FALSE(png.isNull());
  EXPECT_NEAR(png.width(), 595, 1);
  EXPECT_NEAR(png.height(), 842, 1);
  int darkest = 255;
  for (int x = 34; x <= 38; ++x) darkest = std::min(darkest, qGray(png.pixel(x, 30)));
  EXPECT_LT(darkest, 160);                   // left edge of the box (0.5 in, 0.42 in)
  EXPECT_GT(qGray(png.pixel(20, 30)), 240);  // paper outside it
}

TEST(ReportEngine, PdfFileIsAtomicAndReportsFailures) {
  EnsureApplication();
  QTemporaryDir dir;
  TRowsReport report(2);
  // a folder that does not exist: an error, no file
  const QString bad = dir.filePath("missing/out.pdf");
  EXPECT_NE(WritePdfFile(report, bad), "");
  EXPECT_FALSE(QFile::exists(bad));
  // an existing file is replaced only by a complete PDF
  const QString good = dir.filePath("out.pdf");
  QFile f(good);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("old");
  f.close();
  EXPECT_EQ(WritePdfFile(report, good), "");
  EXPECT_EQ(PdfPageCount(good), 2);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).size() == 1);  // no temporary file left
}

TEST(ReportEngine, PrintsThroughQPrinter) {
  EnsureApplication();
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("printed.pdf"));
  printer.setPageSize(QPageSize(QPageSize::A4));
  TRowsReport report(4);
  EXPECT_EQ(PrintReport(report, printer, 2, 3), "");
  EXPECT_EQ(report.Built, (std::set<int>{1, 2}));
  EXPECT_EQ(PdfPageCount(dir.filePath("printed.pdf")), 2);
  EXPECT_TRUE(PdfText(dir.filePath("printed.pdf"), 1).contains("2/4"));
}

TEST(ReportWindow, PagesAreBuiltWhenShown) {
  EnsureApplication();
  TRowsReport* report = nullptr;
  TReportWindow w;
  w.SetBuilder([&report](const QPrinter&) {
    auto r = std::make_unique<TRowsReport>(5);
    report = r.get();
    return r;
  });
  w.resize(700, 800);
  w.show();
  ASSERT_TRUE(WaitFor([&] { return report != nullptr; }));
  EXPECT_EQ(w.StatusText(), "1/5");
  EXPECT_EQ(report->Built, (std::set<int>{0}));
  EXPECT_FALSE(w.btnFirst->isEnabled());
  EXPECT_FALSE(w.btnPrev->isEnabled());
  EXPECT_TRUE(w.btnNext->isEnabled());
  EXPECT_TRUE(w.btnLast->isEnabled());

  w.btnNext->click();
  EXPECT_EQ(w.StatusText(), "2/5");
  EXPECT_TRUE(w.btnFirst->isEnabled());
  EXPECT_TRUE(w.btnPrev->isEnabled());
  w.btnLast->click();
  EXPECT_EQ(w.StatusText(), "5/5");
  EXPECT_FALSE(w.btnNext->isEnabled());
  EXPECT_FALSE(w.btnLast->isEnabled());
  EXPECT_EQ(report->Built, (std::set<int>{0, 1, 4}));  // pages 3 and 4 were never needed
  w.btnPrev->click();
  EXPECT_EQ(w.StatusText(), "4/5");
  w.btnFirst->click();
  EXPECT_EQ(w.StatusText(), "1/5");

  // the preview page is the page drawn at the width of the view
  const QImage img = w.Preview()->PageImage();
  ASSERT_FALSE(img.isNull());
  EXPECT_NEAR(double(img.height()) / img.width(), cA4Height / cA4Width, 0.01);
  EXPECT_TRUE(SaveScreenshot(&w, "report_window"));

  // the printer set-up rebuilds the report: the count follows
  int pages = 2;
  w.SetBuilder([&pages](const QPrinter&) { return std::make_unique<TRowsReport>(pages); });
  w.OnPrinterSetup = [](QPrinter&, QWidget*) { return false; };
  w.btnSetupClick();
  EXPECT_EQ(w.StatusText(), "1/5");  // cancelled: unchanged
  w.OnPrinterSetup = [](QPrinter& p, QWidget*) {
    p.setPageOrientation(QPageLayout::Landscape);
    return true;
  };
  w.btnSetupClick();
  EXPECT_EQ(w.StatusText(), "1/2");
}

TEST(ReportWindow, PdfChosenCancelledOrUnwritable) {
  EnsureApplication();
  QTemporaryDir dir;
  TDialogScript script;
  TDialogAnswererScope scope(script);

  {  // chosen: the file is written and the window closes
    TReportWindow w;
    w.SetBuilder([](const QPrinter&) { return std::make_unique<TRowsReport>(3); });
    w.SetPdfFolder(dir.path());
    w.show();
    script.Answers = {TDialogAnswer::ChooseFiles({"report"})};
    w.btnPDFClick();
    ASSERT_EQ(script.ShownDialogs.size(), 1);
    EXPECT_EQ(script.ShownDialogs[0].Caption, "PDF-Datei erstellen");
    EXPECT_EQ(script.ShownDialogs[0].Folder, dir.path() + "/");
    EXPECT_EQ(script.ShownDialogs[0].FileName, "");
    EXPECT_EQ(script.ShownDialogs[0].DefaultExt, "pdf");
    EXPECT_EQ(PdfPageCount(dir.filePath("report.pdf")), 3);
    EXPECT_FALSE(w.isVisible());
  }
  script.ShownDialogs.clear();
  {  // cancelled: no file, the window closes
    TReportWindow w;
    w.SetBuilder([](const QPrinter&) { return std::make_unique<TRowsReport>(1); });
    w.SetPdfFolder(dir.path());
    w.show();
    script.Answers = {TDialogAnswer::Cancel()};
    w.btnPDFClick();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.pdf"});
  }
  script.ShownDialogs.clear();
  {  // unwritable: an error box and the window stays open
    TReportWindow w;
    w.SetBuilder([](const QPrinter&) { return std::make_unique<TRowsReport>(1); });
    w.show();
    script.Answers = {TDialogAnswer::ChooseFiles({dir.filePath("nofolder/x.pdf")}), TDialogAnswer::Confirm()};
    w.btnPDFClick();
    ASSERT_EQ(script.ShownDialogs.size(), 2);
    EXPECT_EQ(script.ShownDialogs[1].Kind, dkMessage);
    EXPECT_TRUE(script.ShownDialogs[1].Text.contains("x.pdf"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(QFile::exists(dir.filePath("nofolder/x.pdf")));
  }
}

TEST(ReportWindow, PrintButtonPrintsAndCloses) {
  EnsureApplication();
  QTemporaryDir dir;
  TReportWindow w;
  w.SetBuilder([](const QPrinter&) { return std::make_unique<TRowsReport>(2); });
  w.Printer().setOutputFormat(QPrinter::PdfFormat);
  w.Printer().setOutputFileName(dir.filePath("p.pdf"));
  w.show();
  w.btnPrint->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(PdfPageCount(dir.filePath("p.pdf")), 2);
}

}  // namespace
