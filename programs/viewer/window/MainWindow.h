#pragma once
// TForm1: the viewer's main window. A status bar and the work notebook onbWork with four pages: 0 main (button bar
// and the view notebook onbView with the pages 0 chart, 1 table, 2 configuration), 1 progress of a load, 2 print
// preview, 3 chart editor. The table page and the configuration page (TTablePage, TConfigPage) are widgets of their
// own over the model; the print-preview page is put into its slot with SetPrintPreviewPage, which holds an empty
// placeholder until then.
//
// The window owns the model of the open file (TDataBase, for the window's whole life, also without a file), the
// cursors (TCrossHair) and the zoom (TZoomAndScroll), and starts the loading thread. The display settings are
// written only on request (Save, the close question) into the data file's name with ".mse".
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "Chart.h"
#include "RecentFiles.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QStackedWidget;
class QToolButton;

namespace tz8::chart {
class TChartWidget;
class TDragMarksTool;
class TPointSeries;
}  // namespace tz8::chart

namespace tz8::viewer {

class TChartEditorPage;
class TConfigPage;
class TCrossHair;
class TDataBase;
class TFileThread;
class TTablePage;
class TViewerOutputs;
class TZoomAndScroll;

// Work pages.
enum : int { cWORK_MAIN = 0, cWORK_PROGRESS = 1, cWORK_PRINT = 2, cWORK_EDITOR = 3 };
// View pages.
enum : int { cVIEW_GRAPH = 0, cVIEW_TABLE = 1, cVIEW_CFG = 2 };

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // arguments: the command line after the program name; exactly one opens that file when the window is shown.
  explicit TForm1(const QStringList& arguments, QWidget* parent = nullptr);
  ~TForm1() override;

  // The slot of the print-preview page built elsewhere: the window takes ownership and drops the placeholder.
  void SetPrintPreviewPage(QWidget* page);
  // The table view (view 1) and the configuration view (view 2).
  TTablePage* TablePage() const { return pagTable; }
  TConfigPage* CfgPage() const { return pagCfg; }
  QWidget* PrintPreviewPage() const { return pagPrintPreview; }

  // Components (named as the window's design; open for the pages and for tests).
  QStackedWidget* onbWork = nullptr;
  QStackedWidget* onbView = nullptr;
  QWidget* panSpeedButtons = nullptr;
  QToolButton *spbFileOpen = nullptr, *spbFileSave = nullptr, *spbFilePrint = nullptr;
  QToolButton *spbViewGraph = nullptr, *spbViewTable = nullptr, *spbViewCfg = nullptr;
  QWidget *panSpeedButtonsGraph = nullptr, *panSpeedButtonsTable = nullptr, *panSpeedButtonsCfg = nullptr,
          *panSpeedButtonsText = nullptr;
  QToolButton *spbGraphGridBottom = nullptr, *spbGraphGridLeft = nullptr, *spbGraphGridRight = nullptr,
              *spbGraphAxisBottom = nullptr, *spbGraphAxisLeft = nullptr, *spbGraphAxisRight = nullptr,
              *spbGraphCursor1 = nullptr, *spbGraphCursor2 = nullptr, *spbGraphScale = nullptr, *spbGraphRedo = nullptr;
  QToolButton *spbTextModify = nullptr, *spbTextInsert = nullptr;
  QToolButton *spbTableGotoT = nullptr, *spbTableGotoTMin = nullptr, *spbCfgRedo = nullptr;
  chart::TChart* FChart = nullptr;
  chart::TChartWidget* KeldaChart = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
         *Label6 = nullptr;
  QLabel* lblFileTitle = nullptr;
  QPushButton* btnFileCancel = nullptr;
  QSlider* TrackBar1 = nullptr;
  TChartEditorPage* ChartEditor = nullptr;
  QPushButton* btnGraphEditorOK = nullptr;

  QMenu *menFile = nullptr, *menFileOpenAgain = nullptr, *menFile2 = nullptr, *menView = nullptr, *menGraph = nullptr,
        *menTable = nullptr, *menCfg = nullptr, *menGraphGrid = nullptr, *menGraphAxis = nullptr,
        *menGraphCursor = nullptr, *menGraphFunc = nullptr, *PopupMenu2 = nullptr;
  QAction *menFileOpen = nullptr, *menFileSave = nullptr, *menFileSaveAs = nullptr, *menFileTemplateUse = nullptr,
          *menFileTemplateSave = nullptr, *menFileExportText = nullptr, *menFileExportBmp = nullptr,
          *menFileExportJpg = nullptr, *menFilePrintPreview = nullptr, *menFilePrint = nullptr,
          *menFilePrintReport = nullptr, *menFileExit = nullptr, *menFileExit2 = nullptr, *menBack = nullptr;
  QAction *menViewGraph = nullptr, *menViewTable = nullptr, *menViewCfg = nullptr;
  QAction *menGraphGridBottom = nullptr, *menGraphGridLeft = nullptr, *menGraphGridRight = nullptr,
          *menGraphAxisBottom = nullptr, *menGraphAxisLeft = nullptr, *menGraphAxisRight = nullptr,
          *menGraphCursor1 = nullptr, *menGraphCursor2 = nullptr, *menGraphExtended = nullptr,
          *menGraphExtendedSep = nullptr, *menGraphFuncIntegral = nullptr, *menGraphFuncFlow = nullptr,
          *menGraphFuncCalc = nullptr, *menGraphFuncLimit = nullptr, *menGraphCheckboxes = nullptr,
          *menGraphLimits = nullptr, *menGraphNote = nullptr, *menGraphScale = nullptr, *menGraphRedo = nullptr;
  QAction *menTableGotoTime = nullptr, *menTableGotoTMin = nullptr, *menCfgRedo = nullptr;
  QAction *pop2Modify = nullptr, *pop2Delete = nullptr;

  // State, open for the pages and tests.
  TDataBase& DataBase() { return *FDataBase; }
  TCrossHair& CrossHair() { return *FCrossHair; }
  TZoomAndScroll& ZoomAndScroll() { return *FZoomAndScroll; }
  // The output commands and tool windows (integration, statistics, limit times, report, printing, images, cutter).
  TViewerOutputs& Outputs() { return *FOutputs; }
  chart::TChartSeries* Marks() const { return FMarks; }
  bool Modified() const { return FModified; }
  bool Busy() const { return FBusy; }
  bool Loading() const { return !FFileThread.isNull(); }
  QString StatusText() const;
  const TRecentFiles& RecentFiles() const { return FRecentFiles; }
  QString TemplateFile() const { return FTemplateFile; }
  int CfgNewPage() const { return FCfgNewPage; }
  int MenuMode() const { return FMenuMode; }

  // Save, Save as template, closing with Yes, the time-window commands and the text export first take the
  // configuration view's fields over (when it shows) and apply them to the chart; false when a field is invalid:
  // the view stays with that field focused and the command stops.
  bool TakeConfigurationOver() { return FViewPage != cVIEW_CFG || ViewPageChanging(); }

  // Operations of the design.
  void OpenDataFile(const QString& sFileName);
  // Opens another file at the user's request (Open, recent files): unsaved display settings are asked for first as
  // at closing (Yes saves, No discards, Cancel keeps the open file).
  void OpenOtherFile(const QString& sFileName);
  // The question about unsaved display settings; true when the window may go on (nothing unsaved, saved, or
  // discarded), false on Cancel or when saving failed.
  bool QuerySaveSettings();
  void SetModified(bool bValue);
  void SetBusy(bool bValue);
  void ShowWorkPage(int nPage);
  void SetMenuMode(int nMode);
  void SetViewPage(int nPage);
  void SetGridState(int nAxis, bool bOn, bool bStore);
  void SetFixedAxisState(int nAxis, bool bFixed);
  void SetCursorState(int nCursor, bool bOn);
  void MarksInsertText(const QString& sText, double X, double Y);
  void InsertText(const QString& sText, int X, int Y);
  // A note edited at a chart pixel: -1 a new note, else the note of that index.
  void EditNote(int nIndex, QPoint ChartPos);
  // The note dialog: a modal text query at a screen position (kept inside the main window); true on OK.
  bool NoteTextQuery(QPoint ScreenPos, const QString& sCaption, QString& sText);
  void AppIdle();

  // Handlers of the menus and buttons (also driven by tests).
  void GUI_FileOpen();
  void GUI_FileSave();
  void GUI_FileTemplateUse();
  void GUI_FileTemplateSave();
  void GUI_FileCancel();
  void GUI_GraphScale();
  void GUI_GraphRedo();
  void GUI_GraphCheckboxes();
  void GUI_GraphLimits();
  void GUI_GraphExtended();
  void GUI_Back();
  void menGraphNoteClick();
  void GUI_GraphClickAxis(int nAxis, Qt::KeyboardModifiers Shift);
  // bSwitched: the click hit the entry's check box, which has switched the curve on or off
  void GUI_GraphClickLegend(int nSeries, Qt::KeyboardModifiers Shift, bool bSwitched = false);
  void GUI_GraphClickTitle(Qt::KeyboardModifiers Shift);
  void GUI_GraphClickSeries(Qt::KeyboardModifiers Shift);

  // The time the note dialog takes (screen position), for tests: the last rectangle it was placed at.
  QRect LastNoteDialogRect() const { return FLastNoteDialogRect; }

 signals:
  // A file was loaded (after the display settings were applied) or a load ended without a file.
  void FileLoaded(bool bLoaded);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateComponents();
  void CreateMenus();
  // The table and configuration views on the model: their buttons, menus, status text and busy state.
  void ConnectViewPages();
  void LoadLanguageRes();
  void LoadRecentFiles();
  void StoreRecentFiles();
  void UpdateRecentMenu();
  void InitChart();
  void CreateMarksSeries();
  void CreateMarksTool();
  void ResetTextButtons();
  void UpdateGridButtons();
  void UpdateRedo();
  void SetCaptionFile(const QString& sName);
  void FileThreadAnswer(int nIndex, const QString& sText);
  void FileLoadedSteps();
  // The end of every load: the main page with the chart view.
  void ShowChartAfterLoad();
  void ProgressStart();
  void ProgressStep();
  void SetViewMode(int nMode);
  bool ViewPageChanging();
  void ViewPageChanged(int nPage);
  void DataBaseAction(int nAction);
  void GUI_GraphGetLegendText(int nSeries, QString& sText);
  void GUI_GraphGetAxisLabel(const chart::TChartAxis& Axis, double Value, QString& sText);
  void Graph_OnMouseDown(QMouseEvent* e);
  void Graph_OnMouseMove(QMouseEvent* e);
  void Graph_OnMouseUp(QMouseEvent* e);
  void Graph_OnDblClick(QMouseEvent* e);
  void MarksDragged(int nIndex, QPoint LabelTopLeft);
  void PopupMenu2Click(QAction* item);
  void UpdateCrossHairLabels();
  void UpdateOverlayRect();
  bool SaveDisplaySettings();
  QString DisplaySettingsFile() const;

  QStringList FArguments;
  bool FShown = false;
  std::unique_ptr<TDataBase> FDataBase;
  std::unique_ptr<TCrossHair> FCrossHair;
  std::unique_ptr<TZoomAndScroll> FZoomAndScroll;
  TViewerOutputs* FOutputs = nullptr;  // a child of the window
  QPointer<TFileThread> FFileThread;
  QString FTemplateFile;
  QString FTitle;
  bool FBusy = false;
  bool FBusyCursor = false;
  qint64 FProgressTime = 0;
  int FCfgNewPage = -1;
  bool FThreadStart = false;
  bool FCloseAfterLoad = false;
  bool FModified = false;
  QString FDamagedFile;  // the file of the running load when it was found damaged
  bool FPrintReport = false;
  chart::TDragMarksTool* FMarksTool = nullptr;
  chart::TChartSeries* FMarks = nullptr;
  int FMarksDX = 0;
  int FMarksDY = 0;
  int FMarksDragIndex = -1;  // the note whose label is being dragged
  QPoint FMarksDragStart;
  QRect FMarksDragRect;
  TRecentFiles FRecentFiles;
  int FMenuMode = 0;
  int FViewPage = 0;
  TTablePage* pagTable = nullptr;
  TConfigPage* pagCfg = nullptr;
  QWidget* pagPrintPreview = nullptr;
  QRect FLastNoteDialogRect;
};

}  // namespace tz8::viewer
