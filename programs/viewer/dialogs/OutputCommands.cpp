#include "OutputCommands.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QPrinter>

#include "ChartWidget.h"
#include "CutterTexts.h"
#include "DataBase.h"
#include "Files.h"
#include "KeldaDlg.h"
#include "OutputTexts.h"
#include "PrintLayout.h"
#include "ProgramNames.h"
#include "RecentFiles.h"
#include "SaveFile.h"

namespace tz8::viewer {

namespace {

QSize ChartSize(chart::TChartWidget& chart) { return chart.size().isEmpty() ? QSize(800, 500) : chart.size(); }

// Busy while the image is written; the dialog has gone before.
class TBusy {
 public:
  TBusy() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
  }
  ~TBusy() { QApplication::restoreOverrideCursor(); }
};

QString WithName(const TResString& text, const QString& name) {
  return GetLanguageText(text).replace(QLatin1String("%s"), name);
}

// The image is made in memory and written through the save path: Qt's image writers do not notice a write that
// failed, and a file must never stand half written under its name.
bool SaveImageFile(const QImage& image, const QString& fileName, const char* format, int quality) {
  if (image.isNull()) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  return writer.write(image) && SaveWholeFile(fileName, bytes);
}

}  // namespace

bool SaveChartBmp(chart::TChartWidget& chart, const QString& fileName) {
  const QSize size = ChartSize(chart);
  return SaveImageFile(chart.RenderImage(size.width(), size.height()), fileName, "BMP", -1);
}

bool SaveChartJpeg(chart::TChartWidget& chart, const QString& fileName) {
  const QSize size = ChartSize(chart);
  const QImage image = chart.RenderImage(size.width(), size.height()).convertToFormat(QImage::Format_RGB32);
  return SaveImageFile(image, fileName, "JPEG", 100);
}

void GUI_FileExportBmp(TDataBase& db, chart::TChartWidget& chart) {
  QString file;
  if (!KeldaDlg.SaveBmpFile(ReplaceFileExt(db.sFilename(), QStringLiteral(".bmp")), false, file)) return;
  bool ok = false;
  {
    TBusy busy;
    ok = SaveChartBmp(chart, file);
  }
  if (!ok) KeldaDlg.ShowErrMsg(WithName(rsFileNotWritten, file));
}

void GUI_FileExportJpeg(TDataBase& db, chart::TChartWidget& chart) {
  QString file;
  if (!KeldaDlg.SaveJpgFile(ReplaceFileExt(db.sFilename(), QStringLiteral(".jpg")), false, file)) return;
  bool ok = false;
  {
    TBusy busy;
    ok = SaveChartJpeg(chart, file);
  }
  if (!ok) KeldaDlg.ShowErrMsg(WithName(rsFileNotWritten, file));
}

TMseRectValue EffectiveMargins(const TDataBase& db, int pageWidth, int pageHeight, const QSize& chartSize) {
  if (db.Print_ProportionalGet()) {
    return ProportionalMargins(pageWidth, pageHeight, chartSize.width(), chartSize.height());
  }
  return ClampMargins(db.Print_MarginsGet());
}

QString PrintChartDirect(QPrinter& printer, chart::TChartWidget& chart, const TDataBase& db,
                         const std::function<void(bool)>& setPrintColors) {
  const QSize size = ChartSize(chart);
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return GetLanguageText(rsPrintFailed);
  const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
  const QRect target = PrintRect(page.width(), page.height(), EffectiveMargins(db, page.width(), page.height(), size));
  if (setPrintColors) setPrintColors(true);
  // The chart is laid out at its screen size and stretched into the rectangle, as a picture of the screen would be.
  painter.translate(target.topLeft());
  painter.scale(double(target.width()) / size.width(), double(target.height()) / size.height());
  chart.Render(&painter, QRect(QPoint(0, 0), size));
  if (setPrintColors) setPrintColors(false);
  if (!painter.end()) return GetLanguageText(rsPrintFailed);
  return {};
}

bool SaveAsAvailable() { return IsSuiteProgramInstalled(TSuiteProgram::Cutter); }

bool ExportTextAvailable() {
  return IsSuiteProgramInstalled(TSuiteProgram::Cutter) && IsSuiteProgramInstalled(TSuiteProgram::Csv);
}

namespace {

void HandOver(TDataBase& db, const QString& output, bool csv, bool* modified, const TProgramStarter& start) {
  bool saved = false;
  TCutterResult result = TCutterResult::crNothing;
  {
    TBusy busy;
    result = HandOverToCutter(db, GetSuiteProgramPath(TSuiteProgram::Cutter), output, csv, start, &saved);
  }
  if (result == TCutterResult::crStartFailed) {
    KeldaDlg.ShowErrMsg(WithName(rsCutterNotStarted, GetSuiteProgramPath(TSuiteProgram::Cutter)));
    return;
  }
  if (result != TCutterResult::crStarted || csv) return;
  if (saved) {
    if (modified) *modified = false;
  } else {
    KeldaDlg.ShowErrMsg(WithName(rsFileNotWritten, DisplaySettingsFileName(output)));
  }
}

}  // namespace

void GUI_FileSaveAs(TDataBase& db, bool& modified, const TProgramStarter& start) {
  QString file;
  if (!KeldaDlg.SaveKeldaFile(db.sFilename(), false, file)) return;
  // the cutter never writes over the file it reads (under any spelling of its name): the viewer refuses such an
  // output with the cutter's own text and writes no display settings, so the window stays modified
  if (IsSameFile(db.sFilename(), file)) {
    KeldaDlg.ShowErrMsg(GetLanguageText(cutter::rsSameFiles));
    return;
  }
  HandOver(db, file, false, &modified, start);
}

void GUI_FileExportText(TDataBase& db, const TProgramStarter& start) {
  QString file;
  if (!KeldaDlg.SaveCsvFile(ReplaceFileExt(db.sFilename(), QStringLiteral(".csv")), false, file)) return;
  HandOver(db, file, true, nullptr, start);
}

}  // namespace tz8::viewer
