#pragma once
// The output side of the viewer's main window: the integration dialog, the statistics and limit-time tool windows,
// the report, the print-preview page, direct printing, chart images and the time-window commands through the
// cutter. It puts the print-preview page into the window's slot, connects the window's menu items and buttons, and
// follows the window's idle moments and loads.
#include <QObject>
#include <QPrinter>
#include <memory>

namespace tz8::viewer {

class TForm1;
class TfrmCalcDlg;
class TfrmViewCalc;
class TfrmViewLimit;
class TPrintPreviewPage;

class TViewerOutputs : public QObject {
  Q_OBJECT

 public:
  explicit TViewerOutputs(TForm1* form);
  ~TViewerOutputs() override;

  // At each idle moment of the window: the file menu items, the tool windows shown or hidden with the page, a
  // window closed by its close button switched off, and the shown windows recomputed when something changed.
  void AppIdle();
  // After every load: the tool windows switched as the display settings say; a failed load clears them.
  void FileLoaded(bool bLoaded);

  TfrmViewCalc* ViewCalc() const { return frmViewCalc; }
  TfrmViewLimit* ViewLimit() const { return frmViewLimit; }
  TfrmCalcDlg* CalcDlg() const { return frmCalcDlg; }
  TPrintPreviewPage* PrintPreview() const { return FPrintPage; }
  QPrinter& Printer() { return FPrinter; }
  bool PrintReportActive() const { return FPrintReport; }

  // The commands (also driven by tests).
  void GUI_GraphFuncIntegral(bool bFlow);
  void GUI_GraphFuncCalc(bool bOn);
  void GUI_GraphFuncLimit(bool bOn);
  void GUI_FilePrintPreview();
  void GUI_FilePrint();
  void GUI_FilePrintDirect();
  void GUI_FilePrintReport();
  void GUI_FileSaveAs();
  void GUI_FileExportText();
  void GUI_FileExportBmp();
  void GUI_FileExportJpeg();

 private:
  TForm1* FForm;
  QPrinter FPrinter;
  TfrmViewCalc* frmViewCalc = nullptr;
  TfrmViewLimit* frmViewLimit = nullptr;
  TfrmCalcDlg* frmCalcDlg = nullptr;
  TPrintPreviewPage* FPrintPage = nullptr;
  bool FPrintReport = false;
};

}  // namespace tz8::viewer
