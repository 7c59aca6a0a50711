// The viewer's dialogs and output commands without the main window: the integration dialog, the statistics and
// limit-time tool windows, the report window, the print-preview page with its margins, orientation and direct
// print, chart images (BMP, JPEG at quality 100) and the time-window commands with a cutter that starts or not.
// Screenshots go to build/screenshots/viewer_*.png.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>

#include "../CurveFixtures.h"
#include "CalcDlg.h"
#include "ChartWidget.h"
#include "DataBase.h"
#include "FileSizeLimit.h"
#include "GuiTestSupport.h"
#include "KeldaDlg.h"
#include "Language.h"
#include "LanguageText.h"
#include "OutputCommands.h"
#include "PdfTools.h"
#include "PrintPreviewPage.h"
#include "QStringPrinter.h"
#include "ViewCalcWindow.h"
#include "ViewerReportWindow.h"

using namespace tz8;
using namespace tz8::chart;
using namespace tz8::test;
using namespace tz8::viewer;

namespace {

// Makes the application before the fixture's widgets.
struct TApplicationFirst {
  TApplicationFirst() { EnsureApplication(); }
};

// The width a column of a tool window has: its designed width, or more where its heading or a cell needs it in
// the font of this machine.
int DesignedOrNeededWidth(QTableWidget* list, int column, int designed) {
  const QAbstractItemView* view = list;  // the table's own size hint for a column is not public
  return std::max({designed, view->sizeHintForColumn(column), list->horizontalHeader()->sectionSizeHint(column)});
}

class ViewerDialogs : public ::testing::Test, private TApplicationFirst {
 protected:
  void SetUp() override { SetLanguage({}, cLANG_GERMAN); }
  void Load(const std::vector<TCurveData>& curves) {
    const QString path = dir.filePath("file.qlg");
    WriteCurvesFile(path, curves);
    ASSERT_TRUE(LoadCurves(db, path));
    widget.resize(800, 500);
  }
  std::vector<TCurveData> Sample() {
    TCurveData ramp{"LOG1", "Temp", "°C", {}, {2, 0, 25.0f, 0}};
    TCurveData hum{"LOG1", "Hum", "%rH", {}};
    for (int i = 0; i <= 360; ++i) {
      ramp.Points.push_back({i * 10.0, i <= 3 ? i * 10.0 : 20 + 8 * std::sin(i / 20.0)});
      hum.Points.push_back({i * 10.0, 50 + 10 * std::cos(i / 30.0)});
    }
    return {ramp, hum};
  }
  QTemporaryDir dir;
  TChart chart;
  TDataBase db{&chart, nullptr};
  TChartWidget widget{&chart};
};

TEST_F(ViewerDialogs, IntegrationDialog) {
  Load(Sample());
  db.Axis_MinMaxSet(0, 5, 25);
  TfrmCalcDlg dlg;
  ASSERT_TRUE(dlg.Prepare(&db, TCursorState{}, false));
  EXPECT_EQ(dlg.windowTitle(), "Numerische Integration");
  EXPECT_EQ(dlg.ListBox1->count(), 2);
  EXPECT_EQ(dlg.ListBox1->currentRow(), 0);
  EXPECT_TRUE(dlg.Label3->text().endsWith("    (Zeitachse X)"));
  EXPECT_GE(dlg.width(), 450);
  EXPECT_GE(dlg.height(), 350);
  dlg.Button1Click();
  EXPECT_EQ(dlg.Label6->text(), "3.00000E+02 °C * s");
  EXPECT_EQ(dlg.ProgressBar1->value(), 100);
  EXPECT_TRUE(dlg.Button1->isEnabled());
  EXPECT_TRUE(SaveScreenshot(&dlg, "viewer_integration_dialog"));

  // cursors on, the second left of the first
  TCursorState cursors;
  cursors.Active[0] = cursors.Active[1] = true;
  cursors.X[0] = 25;
  cursors.X[1] = 5;
  ASSERT_TRUE(dlg.Prepare(&db, cursors, false));
  EXPECT_TRUE(dlg.Label3->text().endsWith("(Fadenkreuz 1)")) << dlg.Label3->text().toStdString();
  EXPECT_TRUE(dlg.Label4->text().endsWith("(Fadenkreuz 0)"));
  EXPECT_EQ(dlg.Label6->text(), "");
  dlg.Button1Click();
  EXPECT_EQ(dlg.Label6->text(), "3.00000E+02 °C * s");

  // the flow variant offers no curve here; with nothing shown no dialog opens
  EXPECT_FALSE(dlg.Prepare(&db, TCursorState{}, true));
  chart.Series(0)->SetActive(false);
  chart.Series(1)->SetActive(false);
  EXPECT_FALSE(dlg.Execute(&db, TCursorState{}, false));
}

TEST_F(ViewerDialogs, FlowVariant) {
  TCurveData flow{"FLOW", "H-F", "_l/m", {{0, 60}, {30, 60}, {60, 60}}};
  TCurveData other{"FLOW", "T", "°C", {{0, 1}, {60, 1}}};
  Load({other, flow});
  db.Axis_MinMaxSet(0, 0, 60);
  TfrmCalcDlg dlg;
  ASSERT_TRUE(dlg.Prepare(&db, TCursorState{}, true));
  EXPECT_EQ(dlg.windowTitle(), "Berechnung des Durchflusses");
  ASSERT_EQ(dlg.ListBox1->count(), 1);
  EXPECT_EQ(dlg.ListBox1->item(0)->text(), db.Curve_NameUnitGet(1));
  dlg.Button1Click();
  EXPECT_EQ(dlg.Label6->text(), "6.00000E+01 l");
}

TEST_F(ViewerDialogs, StatisticsAndLimitWindows) {
  Load(Sample());
  QWidget main;
  main.setGeometry(100, 100, 900, 600);
  TfrmViewCalc calc(&main);
  TfrmViewLimit limit(&main);
  calc.SetDataBase(&db);
  limit.SetDataBase(&db);
  EXPECT_TRUE(calc.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(calc.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_GE(calc.minimumWidth(), 260);
  EXPECT_EQ(calc.windowTitle(), "Berechnungen");
  EXPECT_EQ(limit.windowTitle(), "Limite");

  ShowCalcWindow(calc, &main, true);
  ShowLimitWindow(limit, &main, true);
  EXPECT_TRUE(calc.Active());
  EXPECT_TRUE(calc.isVisible());
  db.Axis_MinMaxSet(0, 0, 3600);
  calc.ReCalc();
  limit.ReCalc();
  calc.ReCalc();  // nothing changed
  EXPECT_EQ(calc.Cnt1(), 2);
  EXPECT_EQ(calc.Cnt2(), 1);
  EXPECT_EQ(calc.Label1->text(), "2:1");
  ASSERT_EQ(calc.ListView1->rowCount(), 8);
  EXPECT_EQ(calc.ListView1->item(0, 0)->text(), db.Curve_NameUnitGet(0));
  EXPECT_EQ(calc.ListView1->item(0, 1)->text(), "Minimum=");
  EXPECT_EQ(calc.ListView1->horizontalHeaderItem(2)->text(), "Wert");
  EXPECT_EQ(calc.ListView1->columnWidth(0), DesignedOrNeededWidth(calc.ListView1, 0, 150));
  ASSERT_EQ(limit.ListView1->rowCount(), 2);  // only the curve with limits
  EXPECT_EQ(limit.ListView1->item(0, 1)->text(), "Ausserhalb der Limite=");
  EXPECT_EQ(limit.ListView1->columnWidth(1), DesignedOrNeededWidth(limit.ListView1, 1, 150));
  calc.resize(380, 260);
  limit.resize(420, 140);
  EXPECT_TRUE(SaveScreenshot(&calc, "viewer_statistics_window"));
  EXPECT_TRUE(SaveScreenshot(&limit, "viewer_limit_window"));

  // hidden while another page shows, back afterwards; switched off by its close button
  calc.Display(false);
  EXPECT_FALSE(calc.isVisible());
  calc.Display(true);
  EXPECT_TRUE(calc.isVisible());
  bool closed = false;
  QObject::connect(&calc, &TViewCalcWindowBase::Closed, [&closed] { closed = true; });
  calc.close();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(calc.Active());
  calc.Display(true);  // switched off: stays hidden
  EXPECT_FALSE(calc.isVisible());
  ShowCalcWindow(calc, &main, true);  // switched on again: cleared, so it recomputes
  EXPECT_EQ(calc.ListView1->rowCount(), 0);
  calc.ReCalc();
  EXPECT_EQ(calc.Cnt2(), 2);
}

// A viewer as wide as its screen: both windows open wholly on the screen, and in every language their columns are
// wide enough for the longest heading, parameter and value (the German "Std.-Abweichung=" in a 100-pixel column).
TEST_F(ViewerDialogs, ToolWindowsOnTheScreenWithColumnsForTheirTexts) {
  Load(Sample());
  db.Axis_MinMaxSet(0, 0, 3600);
  QWidget main;
  const QRect area = main.screen()->availableGeometry();
  main.setGeometry(area.left(), area.top() + 20, area.width() - 20, area.height() - 100);
  main.show();
  TfrmViewCalc calc(&main);
  TfrmViewLimit limit(&main);
  calc.SetDataBase(&db);
  limit.SetDataBase(&db);
  ShowCalcWindow(calc, &main, true);
  ShowLimitWindow(limit, &main, true);
  for (TViewCalcWindowBase* w : {static_cast<TViewCalcWindowBase*>(&calc), static_cast<TViewCalcWindowBase*>(&limit)}) {
    EXPECT_TRUE(area.contains(w->frameGeometry())) << w->objectName().toStdString();
    EXPECT_GT(w->frameGeometry().right(), main.frameGeometry().right() - 400);  // beside the viewer's right edge
  }
  for (int language : {cLANG_GERMAN, cLANG_ENGLISH, cLANG_FRENCH}) {
    SetLanguage({}, language);
    for (TViewCalcWindowBase* w :
         {static_cast<TViewCalcWindowBase*>(&calc), static_cast<TViewCalcWindowBase*>(&limit)}) {
      w->LoadLanguageRes();
      w->Clear();
      w->ReCalc();
      QTableWidget* list = w->ListView1;
      ASSERT_GT(list->rowCount(), 0);
      const QFontMetrics fm(list->font());
      int total = 0;
      for (int c = 0; c < 3; ++c) {
        int longest = fm.horizontalAdvance(list->horizontalHeaderItem(c)->text());
        for (int r = 0; r < list->rowCount(); ++r) {
          if (list->item(r, c)) longest = std::max(longest, fm.horizontalAdvance(list->item(r, c)->text()));
        }
        EXPECT_GE(list->columnWidth(c), longest + 6) << language << " column " << c;
        total += list->columnWidth(c);
      }
      EXPECT_LE(total, list->viewport()->width()) << language;  // no column cut by the window
      if (language == cLANG_GERMAN && w == &calc) {
        EXPECT_EQ(list->item(3, 1)->text(), "Std.-Abweichung=");
        EXPECT_TRUE(SaveScreenshot(w, "viewer_statistics_window_german"));
      }
      EXPECT_TRUE(area.contains(w->frameGeometry())) << language;  // still wholly on the screen when it grew
    }
  }
}

// The graph report's chart is laid out for its box on the page: its texts stay texts in the PDF, at the point sizes
// of the chart's fonts (at least 7 pt on paper), with labels spaced as on a screen of the box's size however large
// the chart is on the screen; the statistics headings stay inside the frame.
TEST_F(ViewerDialogs, GraphReportChartReadableOnPaper) {
  Load(Sample());
  // as the viewer shows it: humidity on the right axis, relative times on the bottom axis, axis titles and a title
  db.Cfg_Curve_AxisSet(1, 2);
  db.Cfg_Axis_XTypeSet(1);
  db.Cfg_Axis_FormatSet(0, "3");
  db.Cfg_Axis_NameSet(0, "Zeit");
  db.Cfg_Axis_NameSet(1, "Temperatur");
  db.Cfg_Axis_NameSet(2, "Feuchte");
  db.Cfg_Axis_GridSet(1, true);
  db.Cfg_General_TitleSet("\"Transport\"");
  db.Ini_Update();
  chart.OnGetAxisLabel = [this](const TChartAxis& axis, double value, QString& text) {
    if (axis.Kind() == TAxisKind::akBottom && db.XType() != 0) text = db.GetXValueStr(0, value);
  };
  db.Axis_MinMaxSet(0, 0, 3600);
  ComputeStatisticsAndLimits(db);
  widget.resize(1580, 900);  // a wide viewer
  widget.show();
  QCoreApplication::processEvents();
  const QRect screenRect = chart.ChartRect();
  TGraphReport report(db, TReportHead{"Cold Chain Lab", "2026-12-12 18:00:00"}, ReportChartPicture(widget));
  EXPECT_EQ(chart.ChartRect(), screenRect);  // the widget keeps its own layout
  const QString pdf = dir.filePath("graph.pdf");
  ASSERT_EQ(report::WritePdfFile(report, pdf), "");
  ASSERT_EQ(PdfPageCount(pdf), 2);

  // page 2: the chart's box is 0.5 .. 7.75 in across and 0.8 .. 11.3 in down; the chart is turned, so a word's
  // thickness (the height of its letters) is its box's width
  const QRectF chartBox(0.5 * 72, 0.8 * 72, 7.25 * 72, 10.5 * 72);
  int labels = 0;
  int words = 0;
  bool legendSeen = false;
  std::vector<double> timeLabels;  // where the bottom axis's labels stand down the page
  for (const TPdfWord& w : PdfWords(pdf, 2)) {
    if (!chartBox.adjusted(-1, -1, 1, 1).contains(w.Box)) continue;
    ++words;
    // the height of the letters: across a turned word, else down the page (vertical axis titles lie flat)
    const double thickness =
        w.Text.size() < 3 ? std::max(w.Box.width(), w.Box.height()) : std::min(w.Box.width(), w.Box.height());
    EXPECT_GE(thickness, 7.0) << w.Text.toStdString();
    bool number = false;
    w.Text.toDouble(&number);
    if (number || w.Text.contains(u':')) ++labels;
    if (w.Text.startsWith("0+")) timeLabels.push_back(w.Box.center().y());
    if (w.Text.contains("Temp")) legendSeen = true;
  }
  EXPECT_TRUE(legendSeen);
  EXPECT_GE(labels, 6);
  EXPECT_GT(words, labels);
  // labels spaced as on a screen: there the time labels stand at least 88 pixels (0.92 in) apart
  ASSERT_GE(timeLabels.size(), 4u);
  std::sort(timeLabels.begin(), timeLabels.end());
  for (size_t i = 1; i < timeLabels.size(); ++i) EXPECT_GE(timeLabels[i] - timeLabels[i - 1], 0.9 * 72) << i;

  // page 1: every statistics heading lies inside the frame (0.5 .. 7.9 in) and within its column
  const std::vector<TPdfWord> page1 = PdfWords(pdf, 1);
  ASSERT_FALSE(page1.empty());
  for (const TPdfWord& w : page1) {
    EXPECT_LE(w.Box.right(), 7.9 * 72 + 0.5) << w.Text.toStdString();
    EXPECT_GE(w.Box.left(), 0.5 * 72 - 0.5) << w.Text.toStdString();
  }
  for (const char* heading : {"Within", "Out"}) {
    const auto it = std::find_if(page1.begin(), page1.end(), [&](const TPdfWord& w) { return w.Text == heading; });
    ASSERT_NE(it, page1.end()) << heading;
    const double columnLeft = (std::strcmp(heading, "Out") == 0 ? 5.9 : 6.9) * 72;
    for (const TPdfWord& w : page1) {
      if (std::abs(w.Box.top() - it->Box.top()) < 20 && w.Box.left() >= columnLeft - 0.5 &&
          w.Box.left() < columnLeft + 0.95 * 72) {
        EXPECT_LE(w.Box.right(), columnLeft + 0.95 * 72 + 0.5) << w.Text.toStdString();
      }
    }
  }
  EXPECT_TRUE(PdfPageToPng(pdf, 2, ScreenshotFolder() + "/viewer_report_page2.png", 100));
  EXPECT_TRUE(PdfPageToPng(pdf, 1, ScreenshotFolder() + "/viewer_report_page1.png", 100));
}

TEST_F(ViewerDialogs, ReportCommandRecomputesHiddenWindows) {
  Load(Sample());
  db.Axis_MinMaxSet(0, 0, 3600);
  TfrmViewCalc calc;
  TfrmViewLimit limit;
  calc.SetDataBase(&db);
  limit.SetDataBase(&db);
  QString status;
  QImage preview;
  WhenModalShown([&](QWidget* w) {
    auto* form = qobject_cast<TfrmReport*>(w);
    if (!form) {
      w->close();
      return;
    }
    WaitFor([form] { return form->Report() != nullptr; });
    status = form->StatusText();
    preview = form->grab().toImage();
    form->Preview()->PageImage().save(ScreenshotFolder() + "/viewer_report_preview_page.png");
    SaveScreenshot(form, "viewer_report_preview");
    form->reject();
  });
  QWidget main;
  main.setGeometry(50, 50, 900, 800);
  GUI_FilePrintReport(&main, db, false, &calc, &limit, [this] { return ReportChartPicture(widget); });
  EXPECT_EQ(status, "1/2");
  EXPECT_FALSE(preview.isNull());
  EXPECT_EQ(calc.Cnt2(), 1);  // hidden windows recomputed for the report
  EXPECT_EQ(limit.Cnt2(), 1);
  EXPECT_EQ(db.Settings().CurveList.Items(0)->ShowCalc, 2);
  EXPECT_TRUE(db.Settings().CurveList.Items(0)->ShowTime);
}

TEST_F(ViewerDialogs, ReportWindowTableAndPdf) {
  Load(Sample());
  db.Axis_MinMaxSet(0, 0, 3600);
  TDialogScript script;
  TDialogAnswererScope scope(script);
  TfrmReport form;
  form.Prepare(TReportType::repTable, &db, {});
  form.resize(800, 900);
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.Report() != nullptr; }));
  EXPECT_EQ(form.windowTitle(), "Report");
  EXPECT_EQ(form.btnSetup->text(), "Einstellungen");
  EXPECT_EQ(form.StatusText(), "1/6");  // 361 rows: six pages for one group
  form.btnNext->click();
  EXPECT_EQ(form.StatusText(), "2/6");
  script.Answers = {TDialogAnswer::ChooseFiles({dir.filePath("table.pdf")})};
  form.btnPDFClick();
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs[0].Caption, "PDF-Datei erstellen");
  EXPECT_EQ(PdfPageCount(dir.filePath("table.pdf")), 6);
  EXPECT_FALSE(form.isVisible());
}

// The integration dialog, the statistics and limit-time windows and the report window in English and French: every
// caption, label and row text as the viewer's text table gives it for that language.
TEST_F(ViewerDialogs, TextsInEachLanguage) {
  struct TGermanAgain {
    ~TGermanAgain() { SetLanguage(ViewerOwnTexts(), cLANG_GERMAN); }
  } germanAgain;
  struct Case {
    int language;
    const char* integral;
    const char* flow;
    const char* begin;
    const char* selectCurve;
    const char* axisSource;
    const char* cursorSource;
    const char* calcCaption;
    const char* calcRows[4];
    const char* limitCaption;
    const char* limitRows[2];
    const char* reportCaption;
    const char* reportButtons[3];
    const char* pdfTitle;
  };
  const Case cases[] = {
      {cLANG_ENGLISH,
       "Numerical Integration",
       "Calculation of Flow",
       "Beginning",
       "Select curve:",
       "    (Time axis X)",
       "    (Cursor 1)",
       "Calculation",
       {"Minimum=", "Maximum=", "Average=", "STDEF="},
       "Limits",
       {"Out of limits time=", "Within limits time="},
       "Report",
       {"Print", "Setup", "Save to PDF"},
       "Save to PDF file"},
      {cLANG_FRENCH,
       "Intégration numérique",
       "Calcul du débit",
       "Début",
       "Sélectionner la courbe :",
       "    (Axe de temps X)",
       "    (Curseur 1)",
       "Calculs",
       {"Mimimum=", "Maximum=", "Moyen=", "STDEF="},
       "Limite",
       {"Hors de la limite de temps=", "dans la limite de temps="},
       "Rapport imprimé",
       {"Imprimer", "Installation", "Enregistrer en PDF"},
       "Enregistrer dans un fichier PDF"},
  };
  Load(Sample());
  db.Axis_MinMaxSet(0, 0, 3600);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    SetLanguage(ViewerOwnTexts(), c.language);

    TfrmCalcDlg dlg;
    TCursorState cursors;
    cursors.Active[1] = true;
    cursors.X[1] = 25;
    ASSERT_TRUE(dlg.Prepare(&db, cursors, false));
    EXPECT_EQ(dlg.windowTitle(), c.integral);
    EXPECT_EQ(dlg.Label1->text(), c.begin);
    EXPECT_EQ(dlg.Label7->text(), c.selectCurve);
    EXPECT_TRUE(dlg.Label3->text().endsWith(c.axisSource)) << dlg.Label3->text().toStdString();
    EXPECT_TRUE(dlg.Label4->text().endsWith(c.cursorSource)) << dlg.Label4->text().toStdString();
    TCurveData flowCurve{"FLOW", "H-F", "_l/m", {{0, 60}, {60, 60}}};
    TChart flowChart;
    TDataBase flowDb{&flowChart, nullptr};
    const QString flowPath = dir.filePath("flow.qlg");
    WriteCurvesFile(flowPath, {flowCurve});
    ASSERT_TRUE(LoadCurves(flowDb, flowPath));
    ASSERT_TRUE(dlg.Prepare(&flowDb, TCursorState{}, true));
    EXPECT_EQ(dlg.windowTitle(), c.flow);

    QWidget main;
    TfrmViewCalc calc(&main);
    TfrmViewLimit limit(&main);
    calc.SetDataBase(&db);
    limit.SetDataBase(&db);
    EXPECT_EQ(calc.windowTitle(), c.calcCaption);
    EXPECT_EQ(limit.windowTitle(), c.limitCaption);
    ShowCalcWindow(calc, &main, true);
    ShowLimitWindow(limit, &main, true);
    calc.ReCalc();
    limit.ReCalc();
    ASSERT_GE(calc.ListView1->rowCount(), 4);
    for (int row = 0; row < 4; ++row) EXPECT_EQ(calc.ListView1->item(row, 1)->text(), c.calcRows[row]);
    ASSERT_EQ(limit.ListView1->rowCount(), 2);
    for (int row = 0; row < 2; ++row) EXPECT_EQ(limit.ListView1->item(row, 1)->text(), c.limitRows[row]);

    TDialogScript script;
    TDialogAnswererScope scope(script);
    TfrmReport form;
    EXPECT_EQ(form.windowTitle(), c.reportCaption);
    EXPECT_EQ(form.btnPrint->text(), c.reportButtons[0]);
    EXPECT_EQ(form.btnSetup->text(), c.reportButtons[1]);
    EXPECT_EQ(form.btnPDF->text(), c.reportButtons[2]);
    form.Prepare(TReportType::repTable, &db, {});
    script.Answers = {TDialogAnswer::Cancel()};
    form.btnPDFClick();
    ASSERT_EQ(script.ShownDialogs.size(), 1);
    EXPECT_EQ(script.ShownDialogs[0].Caption, c.pdfTitle);
  }
}

TEST_F(ViewerDialogs, PrintPreviewPage) {
  Load(Sample());
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setOutputFileName(dir.filePath("chart.pdf"));
  db.Print_MarginsSet({5, 5, 5, 5});
  TPrintPreviewPage page;
  page.resize(1000, 700);
  page.Setup(&db, &widget, &printer);
  page.ShowPage();
  EXPECT_EQ(page.rbLandscape->isChecked(), db.Cfg_Print_LandscapeGet());
  EXPECT_EQ(printer.pageLayout().orientation() == QPageLayout::Landscape, db.Cfg_Print_LandscapeGet());
  EXPECT_EQ(page.osfPrintMarginLeft->value(), 5);

  // a margin change: proportional off, the chart's margins follow the fields
  db.Print_ProportionalSet(true);
  page.GUI_PrintAfterDraw();
  EXPECT_TRUE(page.chkPrintProportional->isChecked());
  page.osfPrintMarginLeft->setValue(page.osfPrintMarginLeft->value() + 1);
  page.osfPrintMarginLeft->setValue(10);
  EXPECT_FALSE(db.Print_ProportionalGet());
  EXPECT_FALSE(page.chkPrintProportional->isChecked());
  for (QSpinBox* f : {page.osfPrintMarginTop, page.osfPrintMarginRight, page.osfPrintMarginBottom}) f->setValue(10);
  EXPECT_EQ(db.Print_MarginsGet(), (TMseRectValue{10, 10, 10, 10}));
  // the chart lies in the middle 80 % of the previewed page
  const QRectF paper = page.TeePreviewPanel1->PaperRect();
  const QRectF chartRect = page.TeePreviewPanel1->ChartRectOnPanel();
  EXPECT_NEAR(chartRect.left() - paper.left(), paper.width() * 0.1, 1.5);
  EXPECT_NEAR(chartRect.width(), paper.width() * 0.8, 1.5);
  EXPECT_NEAR(chartRect.height(), paper.height() * 0.8, 1.5);

  // margins that meet are refused: the field goes back
  page.osfPrintMarginRight->setValue(90);
  EXPECT_EQ(page.osfPrintMarginRight->value(), 10);
  EXPECT_EQ(db.Print_MarginsGet().Right, 10);

  // proportional: the fields show the proportional margins; the chart keeps its shape
  page.chkPrintProportional->setChecked(true);
  EXPECT_TRUE(db.Print_ProportionalGet());
  const QRectF prop = page.TeePreviewPanel1->ChartRectOnPanel();
  EXPECT_NEAR(prop.width() / prop.height(), 800.0 / 500, 0.05);
  EXPECT_EQ(page.osfPrintMarginLeft->value(), 10);

  // landscape: printer and display settings
  page.rbLandscape->setChecked(true);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_TRUE(db.Cfg_Print_LandscapeGet());
  page.rbPortrait->setChecked(true);
  EXPECT_FALSE(db.Cfg_Print_LandscapeGet());
  page.chkPrintProportional->setChecked(false);
  page.GUI_PrintAfterDraw();
  EXPECT_TRUE(SaveScreenshot(&page, "viewer_print_preview"));

  // print: the chart into the margins' rectangle, then back
  bool back = false;
  QObject::connect(&page, &TPrintPreviewPage::Back, [&back] { back = true; });
  int colorSwitches = 0;
  page.OnCursorPrintColor = [&colorSwitches](bool) { ++colorSwitches; };
  page.btnPrint->click();
  EXPECT_TRUE(back);
  EXPECT_EQ(colorSwitches, 2);
  ASSERT_TRUE(PdfPageToPng(dir.filePath("chart.pdf"), 1, ScreenshotFolder() + "/viewer_print_direct.png", 20));
  const QImage img(ScreenshotFolder() + "/viewer_print_direct.png");
  ASSERT_FALSE(img.isNull());
  auto inked = [&img](double fx, double fy, double fw, double fh) {
    for (int y = int(fy * img.height()); y < int((fy + fh) * img.height()); ++y) {
      for (int x = int(fx * img.width()); x < int((fx + fw) * img.width()); ++x) {
        if (qGray(img.pixel(x, y)) < 200) return true;
      }
    }
    return false;
  };
  EXPECT_FALSE(inked(0, 0, 1, 0.09));     // top margin blank
  EXPECT_FALSE(inked(0, 0.91, 1, 0.09));  // bottom margin blank
  EXPECT_FALSE(inked(0, 0, 0.09, 1));     // left margin blank
  EXPECT_TRUE(inked(0.1, 0.1, 0.8, 0.8));
}

TEST_F(ViewerDialogs, ChartImages) {
  Load(Sample());
  const QString bmp = dir.filePath("chart.bmp");
  const QString jpg = dir.filePath("chart.jpg");
  ASSERT_TRUE(SaveChartBmp(widget, bmp));
  ASSERT_TRUE(SaveChartJpeg(widget, jpg));
  EXPECT_EQ(QImageReader(bmp).format(), "bmp");
  EXPECT_EQ(QImage(bmp).size(), QSize(800, 500));
  EXPECT_EQ(QImage(jpg).size(), QSize(800, 500));
  // quality 100: every entry of every quantisation table is 1
  QFile f(jpg);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray data = f.readAll();
  int tables = 0;
  for (int i = 2; i + 4 < data.size();) {
    if (uchar(data[i]) != 0xFF) break;
    const int marker = uchar(data[i + 1]);
    const int length = (uchar(data[i + 2]) << 8) | uchar(data[i + 3]);
    if (marker == 0xDB) {
      for (int k = i + 4; k < i + 2 + length;) {
        const bool wide = uchar(data[k]) >> 4;
        ++k;
        for (int e = 0; e < 64; ++e, k += wide ? 2 : 1) {
          const int v = wide ? (uchar(data[k]) << 8 | uchar(data[k + 1])) : uchar(data[k]);
          EXPECT_EQ(v, 1);
        }
        ++tables;
      }
    }
    if (marker == 0xDA) break;
    i += 2 + length;
  }
  EXPECT_GE(tables, 1);

  // the command proposes the data file's name with ".bmp"; a file that cannot be written is reported
  TDialogScript script;
  TDialogAnswererScope scope(script);
  script.Answers = {TDialogAnswer::Confirm()};
  GUI_FileExportBmp(db, widget);
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs[0].FileName, "file.bmp");
  EXPECT_TRUE(QFile::exists(dir.filePath("file.bmp")));
  script.ShownDialogs.clear();
  script.Answers = {TDialogAnswer::ChooseFiles({dir.filePath("no/such/folder/x.jpg")}), TDialogAnswer::Confirm()};
  GUI_FileExportJpeg(db, widget);
  ASSERT_EQ(script.ShownDialogs.size(), 2);
  EXPECT_EQ(script.ShownDialogs[0].FileName, "file.jpg");
  EXPECT_TRUE(script.ShownDialogs[1].Text.contains("x.jpg"));
}

// A full disk (a file-size limit stands in for it): every file the viewer writes, the images, the display settings
// of "Save time window as" and the report's PDF, is reported with an error box and leaves no file at all, neither
// empty nor partial.
TEST_F(ViewerDialogs, WritesToAFullDiskShowAnErrorAndLeaveNoFile) {
  Load(Sample());
  db.Axis_MinMaxSet(0, 0, 3600);
  TDialogScript script;
  TDialogAnswererScope scope(script);
  const QString out = dir.filePath("out");
  ASSERT_TRUE(QDir().mkpath(out));
  auto starter = [](const QString&, const QStringList&) { return true; };
  FileSizeLimit limit(1024);
  ASSERT_TRUE(limit.Set());

  script.Answers = {TDialogAnswer::ChooseFiles({out + "/chart.bmp"}), TDialogAnswer::Confirm()};
  GUI_FileExportBmp(db, widget);
  script.Answers = {TDialogAnswer::ChooseFiles({out + "/chart.jpg"}), TDialogAnswer::Confirm()};
  GUI_FileExportJpeg(db, widget);
  bool modified = true;
  script.Answers = {TDialogAnswer::ChooseFiles({out + "/part.qlg"}), TDialogAnswer::Confirm()};
  GUI_FileSaveAs(db, modified, starter);
  EXPECT_TRUE(modified);
  TfrmReport form;
  form.Prepare(TReportType::repTable, &db, {});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.Report() != nullptr; }));
  script.Answers = {TDialogAnswer::ChooseFiles({out + "/table.pdf"}), TDialogAnswer::Confirm()};
  form.btnPDFClick();

  QStringList boxes;
  for (const auto& shown : script.ShownDialogs)
    if (shown.Kind == dkMessage) boxes << shown.Text;
  ASSERT_EQ(boxes.size(), 4) << boxes.join(" | ").toStdString();
  const char* names[] = {"chart.bmp", "chart.jpg", "part.mse", "table.pdf"};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(boxes[i].contains(names[i])) << boxes[i].toStdString();
  EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST_F(ViewerDialogs, TimeWindowCommands) {
  Load(Sample());
  db.Axis_MinMaxSet(0, 10.5, 3600);
  TDialogScript script;
  TDialogAnswererScope scope(script);
  QList<QStringList> started;
  bool startWorks = false;
  auto starter = [&](const QString&, const QStringList& args) {
    if (startWorks) started << args;
    return startWorks;
  };

  // the cutter cannot be started: an error box, no display settings, still modified
  bool modified = true;
  script.Answers = {TDialogAnswer::ChooseFiles({dir.filePath("part.qlg")}), TDialogAnswer::Confirm()};
  GUI_FileSaveAs(db, modified, starter);
  ASSERT_EQ(script.ShownDialogs.size(), 2);
  EXPECT_EQ(script.ShownDialogs[0].FileName, "file.qlg");
  EXPECT_EQ(script.ShownDialogs[1].Kind, dkMessage);
  EXPECT_TRUE(script.ShownDialogs[1].Text.contains("tz8_cutter"));
  EXPECT_TRUE(modified);
  EXPECT_FALSE(QFile::exists(dir.filePath("part.mse")));

  // it starts: the display settings of the new file at once, no longer modified
  startWorks = true;
  script.ShownDialogs.clear();
  script.Answers = {TDialogAnswer::ChooseFiles({dir.filePath("part.qlg")})};
  GUI_FileSaveAs(db, modified, starter);
  EXPECT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_FALSE(modified);
  EXPECT_TRUE(QFile::exists(dir.filePath("part.mse")));
  ASSERT_EQ(started.size(), 1);
  EXPECT_EQ(started[0], (QStringList{db.sFilename(), dir.filePath("part.qlg"), "10.5", "3600", "2", "3"}));

  // text export: ".csv" proposed, seven arguments, no display settings
  script.ShownDialogs.clear();
  script.Answers = {TDialogAnswer::Confirm()};
  GUI_FileExportText(db, starter);
  EXPECT_EQ(script.ShownDialogs[0].FileName, "file.csv");
  ASSERT_EQ(started.size(), 2);
  EXPECT_EQ(started[1].size(), 7);
  EXPECT_EQ(started[1].last(), "csv");
  EXPECT_FALSE(QFile::exists(dir.filePath("file.mse")));

  // the open file itself as the time window's output, under any spelling of its name: the cutter's refusal in a
  // box, the cutter not started, no display settings, still modified
  ASSERT_TRUE(QDir().mkpath(dir.filePath("sub")));
  ASSERT_TRUE(QFile::link(db.sFilename(), dir.filePath("link.qlg")));
  for (const QString& same : {db.sFilename(), dir.path() + "/./file.qlg", dir.path() + "/sub/../file.qlg",
                              dir.filePath("link.qlg")}) {
    SCOPED_TRACE(same.toStdString());
    modified = true;
    script.ShownDialogs.clear();
    script.Answers = {TDialogAnswer::ChooseFiles({same}), TDialogAnswer::Confirm()};
    GUI_FileSaveAs(db, modified, starter);
    ASSERT_EQ(script.ShownDialogs.size(), 2);
    EXPECT_EQ(script.ShownDialogs[1].Text, "FEHLER: Eingabe- und Ausgabedatei müssen verschieden sein !");
    EXPECT_TRUE(modified);
    EXPECT_EQ(started.size(), 2);
    EXPECT_FALSE(QFile::exists(dir.filePath("file.mse")));
    EXPECT_FALSE(QFile::exists(dir.filePath("link.mse")));
  }
}

}  // namespace
