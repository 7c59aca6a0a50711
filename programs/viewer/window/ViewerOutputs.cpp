/*
 * Builds the window's output tools over its model and chart: the statistics and limit-time
 * windows, the integration dialog and the print-preview page, which is handed to the window's
 * slot. It connects the window's file and chart-function commands to its handlers, and marks menu
 * items whose outside tool is missing. AppIdle enables the commands only for an open file that is
 * not loading, and shows the tool windows only with the chart page. FileLoaded resets both tool
 * windows and reopens them as the loaded display settings ask. All printing goes through the one
 * QPrinter held here; FPrintReport hides the tool windows while a report runs.
 */
#include "ViewerOutputs.h"

#include <QAction>
#include <QPageSetupDialog>
#include <QStackedWidget>
#include <QToolButton>

#include "CalcDlg.h"
#include "ChartWidget.h"
#include "CrossHair.h"
#include "DataBase.h"
#include "KeldaDlg.h"
#include "MainWindow.h"
#include "OutputCommands.h"
#include "PrintPreviewPage.h"
#include "ViewCalcWindow.h"
#include "ViewerReportWindow.h"

namespace tz8::viewer {

namespace {

// Menu items that a missing tool disables for the program's run carry the tag -1.
constexpr char cTag[] = "tag";

// An action that never got the property yields an invalid QVariant, whose toInt() is 0, so only an
// explicit -1 counts as off.
bool TaggedOff(const QAction* a) { return a->property(cTag).toInt() == -1; }

}  // namespace

// The form is the QObject parent, so this object dies with the window. The window's model and
// chart widget are dereferenced here, so they must already exist.
TViewerOutputs::TViewerOutputs(TForm1* form) : QObject(form), FForm(form), FPrinter(QPrinter::HighResolution) {
  TDataBase* db = &form->DataBase();
  frmViewCalc = new TfrmViewCalc(form);
  frmViewLimit = new TfrmViewLimit(form);
  frmViewCalc->SetDataBase(db);
  frmViewLimit->SetDataBase(db);
  frmCalcDlg = new TfrmCalcDlg(form);
  // Created without a parent; ownership passes to the window at SetPrintPreviewPage below.
  FPrintPage = new TPrintPreviewPage;
  FPrintPage->Setup(db, form->KeldaChart, &FPrinter);
  FPrintPage->OnCursorPrintColor = [form](bool on) { form->CrossHair().SetCursorPrintColor(on); };
  form->SetPrintPreviewPage(FPrintPage);
  connect(FPrintPage, &TPrintPreviewPage::Back, form, [form] { form->ShowWorkPage(cWORK_MAIN); });

  // Tools beside the viewer, checked once.
  if (!SaveAsAvailable()) form->menFileSaveAs->setProperty(cTag, -1);
  if (!ExportTextAvailable()) form->menFileExportText->setProperty(cTag, -1);

  // The tags set above only affect enabling in AppIdle; the handlers stay connected either way.
  connect(form->menFileSaveAs, &QAction::triggered, this, &TViewerOutputs::GUI_FileSaveAs);
  connect(form->menFileExportText, &QAction::triggered, this, &TViewerOutputs::GUI_FileExportText);
  connect(form->menFileExportBmp, &QAction::triggered, this, &TViewerOutputs::GUI_FileExportBmp);
  connect(form->menFileExportJpg, &QAction::triggered, this, &TViewerOutputs::GUI_FileExportJpeg);
  connect(form->menFilePrintPreview, &QAction::triggered, this, &TViewerOutputs::GUI_FilePrintPreview);
  connect(form->menFilePrint, &QAction::triggered, this, &TViewerOutputs::GUI_FilePrint);
  connect(form->menFilePrintReport, &QAction::triggered, this, &TViewerOutputs::GUI_FilePrintReport);
  connect(form->spbFilePrint, &QToolButton::clicked, this, &TViewerOutputs::GUI_FilePrintDirect);
  // Integral and flow open the same dialog; the flag selects flow mode.
  connect(form->menGraphFuncIntegral, &QAction::triggered, this, [this] { GUI_GraphFuncIntegral(false); });
  connect(form->menGraphFuncFlow, &QAction::triggered, this, [this] { GUI_GraphFuncIntegral(true); });
  // QAction::triggered carries the action's new checked state, which arrives as bOn, so the menu
  // check decides whether the window is shown or hidden.
  connect(form->menGraphFuncCalc, &QAction::triggered, this, &TViewerOutputs::GUI_GraphFuncCalc);
  connect(form->menGraphFuncLimit, &QAction::triggered, this, &TViewerOutputs::GUI_GraphFuncLimit);
  // The window emits this after applying the display settings, so ViewCalc and ViewLimit already
  // hold the new file's values.
  connect(form, &TForm1::FileLoaded, this, &TViewerOutputs::FileLoaded);
}

TViewerOutputs::~TViewerOutputs() = default;

void TViewerOutputs::AppIdle() {
  TDataBase& db = FForm->DataBase();
  // A file counts as open only with a name, active marks and no running load; while a second file
  // loads, the first one's commands are disabled although its name is still set.
  const bool open = !db.sFilename().isEmpty() && db.MarksActive && !FForm->Loading();
  // GUI_File: the commands of an open file (but those a missing tool disabled)
  for (QAction* a : {FForm->menFileSaveAs, FForm->menFileExportText, FForm->menFileExportBmp, FForm->menFileExportJpg,
                     FForm->menFilePrintPreview, FForm->menFilePrint, FForm->menFilePrintReport}) {
    // A tagged item stays disabled for the whole run, even with a file open.
    a->setEnabled(open && !TaggedOff(a));
  }
  FForm->spbFilePrint->setEnabled(open);
  FForm->menGraphFuncIntegral->setEnabled(open);
  // The flow integral also needs the model's flow module.
  FForm->menGraphFuncFlow->setEnabled(open && db.ExistsFlowModul());
  FForm->menGraphFuncCalc->setEnabled(open);
  FForm->menGraphFuncLimit->setEnabled(open);

  // a window closed with its close button is switched off; the window counts as changed
  if (db.ViewCalc && !frmViewCalc->Active()) {
    db.ViewCalc = false;
    FForm->SetModified(true);
  }
  if (db.ViewLimit && !frmViewLimit->Active()) {
    db.ViewLimit = false;
    FForm->SetModified(true);
  }
  FForm->menGraphFuncCalc->setChecked(db.ViewCalc);
  FForm->menGraphFuncLimit->setChecked(db.ViewLimit);

  // shown with the chart page only, never during a report
  const bool chartShown = FForm->onbWork->currentIndex() == cWORK_MAIN &&
                          FForm->onbView->currentIndex() == cVIEW_GRAPH && !FPrintReport && open;
  frmViewCalc->Display(chartShown);
  frmViewLimit->Display(chartShown);
  if (chartShown) {
    // Only visible windows are recomputed, and only while the chart page shows.
    if (frmViewCalc->isVisible()) frmViewCalc->ReCalc();
    if (frmViewLimit->isVisible()) frmViewLimit->ReCalc();
  }
}

void TViewerOutputs::FileLoaded(bool bLoaded) {
  TDataBase& db = FForm->DataBase();
  // a new load starts both windows afresh
  frmViewCalc->SetActive(false);
  frmViewLimit->SetActive(false);
  frmViewCalc->Clear();
  frmViewLimit->Clear();
  if (!bLoaded) return;
  if (db.ViewCalc) ShowCalcWindow(*frmViewCalc, FForm, true);
  if (db.ViewLimit) ShowLimitWindow(*frmViewLimit, FForm, true);
}

void TViewerOutputs::GUI_GraphFuncIntegral(bool bFlow) {
  TCrossHair& crossHair = FForm->CrossHair();
  TCursorState cursors;
  cursors.Active[0] = crossHair.GetActive(0) == 0;
  cursors.Active[1] = crossHair.GetActive(1) == 0;
  cursors.X[0] = crossHair.FXValue0;
  cursors.X[1] = crossHair.FXValue1;
  frmCalcDlg->Execute(&FForm->DataBase(), cursors, bFlow);
}

void TViewerOutputs::GUI_GraphFuncCalc(bool bOn) {
  FForm->DataBase().ViewCalc = bOn;
  ShowCalcWindow(*frmViewCalc, FForm, bOn);
  FForm->SetModified(true);
}

void TViewerOutputs::GUI_GraphFuncLimit(bool bOn) {
  FForm->DataBase().ViewLimit = bOn;
  ShowLimitWindow(*frmViewLimit, FForm, bOn);
  FForm->SetModified(true);
}

void TViewerOutputs::GUI_FilePrintPreview() {
  FForm->ShowWorkPage(cWORK_PRINT);
  FPrintPage->ShowPage();
}

void TViewerOutputs::GUI_FilePrint() {
  FPrintPage->ApplyPrintOrientation();
  // Without a setup callback, or when it returns false, nothing prints and the new orientation is
  // not stored.
  if (!FPrintPage->OnPrinterSetup || !FPrintPage->OnPrinterSetup(FPrinter, FForm)) return;
  FPrintPage->StorePrintOrientation();
  GUI_FilePrintDirect();
}

void TViewerOutputs::GUI_FilePrintDirect() {
  const QString error = PrintChartDirect(FPrinter, *FForm->KeldaChart, FForm->DataBase(),
                                         [this](bool on) { FForm->CrossHair().SetCursorPrintColor(on); });
  if (!error.isEmpty()) KeldaDlg.ShowErrMsg(error);
  // The page's orientation is reapplied after every direct print, whether or not it failed.
  FPrintPage->ApplyPrintOrientation();
}

void TViewerOutputs::GUI_FilePrintReport() {
  // While set, AppIdle keeps both tool windows hidden; the report's own copy of them is passed in.
  FPrintReport = true;
  frmViewCalc->Display(false);
  frmViewLimit->Display(false);
  TCrossHair& crossHair = FForm->CrossHair();
  chart::TChartWidget* chart = FForm->KeldaChart;
  viewer::GUI_FilePrintReport(FForm, FForm->DataBase(), FForm->onbView->currentIndex() == cVIEW_TABLE, frmViewCalc,
                              frmViewLimit, [chart, &crossHair] {
                                // The chart picture for the report is taken with the cursors in
                                // their print colour, then switched back.
                                crossHair.SetCursorPrintColor(true);
                                TGraphChart picture = ReportChartPicture(*chart);
                                crossHair.SetCursorPrintColor(false);
                                return picture;
                              });
  FPrintReport = false;
  FForm->SetBusy(true);
}

void TViewerOutputs::GUI_FileSaveAs() {
  if (!FForm->TakeConfigurationOver()) return;
  // The command may change the modified state through the reference; the window takes over
  // whatever it leaves.
  bool modified = FForm->Modified();
  viewer::GUI_FileSaveAs(FForm->DataBase(), modified);
  FForm->SetModified(modified);
}

void TViewerOutputs::GUI_FileExportText() {
  if (!FForm->TakeConfigurationOver()) return;
  viewer::GUI_FileExportText(FForm->DataBase());
}

// Unlike text export and Save as, the image exports do not take the configuration view's fields
// over first.
void TViewerOutputs::GUI_FileExportBmp() { viewer::GUI_FileExportBmp(FForm->DataBase(), *FForm->KeldaChart); }

void TViewerOutputs::GUI_FileExportJpeg() { viewer::GUI_FileExportJpeg(FForm->DataBase(), *FForm->KeldaChart); }

}  // namespace tz8::viewer
