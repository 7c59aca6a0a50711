/*
 * Builds the viewer's main window and drives it. The work pages are stacked in onbWork (main,
 * progress, print-preview slot, chart editor) and the view pages in onbView (chart, table,
 * configuration). Every menu entry and its speed button reach the same handlers. A file is read by
 * a TFileThread whose answers come back through FileThreadAnswer; after a successful read,
 * FileLoadedSteps sets up notes, display settings and the recent files. FModified counts only
 * while a file is open, and it drives the caption, the save command and the question asked before
 * opening another file or closing. AppIdle runs at each idle moment to end the busy cursor, run
 * the output commands and keep the note buttons in step. Mouse presses on the chart go first to
 * note editing, then to the cursors, then to zoom and scroll.
 */
#include "MainWindow.h"

#include <QAbstractEventDispatcher>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <utility>

#include "ChartEditorPage.h"
#include "ChartWidget.h"
#include "ConfigPage.h"
#include "CrossHair.h"
#include "DataBase.h"
#include "FileThread.h"
#include "Files.h"
#include "KeldaDlg.h"
#include "KeldaRegSettings.h"
#include "LanguageText.h"
#include "SelfPath.h"
#include "StandardCaptions.h"
#include "SymbolIcons.h"
#include "TablePage.h"
#include "ViewerOutputs.h"
#include "WinTools.h"
#include "ZoomAndScroll.h"

namespace tz8::viewer {

using namespace tz8::chart;

namespace {

QString T(const TResString& r) { return GetLanguageText(r); }

// True when any of Shift, Alt or Control is held. Clicks on the axes, legend, curves or title open
// the configuration page only with one of them held.
bool IsModifierDown(Qt::KeyboardModifiers m) { return m & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier); }

// A toggle button is checkable, so its clicked signal carries the new checked state that the
// handlers in CreateMenus receive. Every button is also added to the given layout.
QToolButton* NewButton(QWidget* parent, QLayout* layout, const QString& text, bool toggle) {
  auto* b = new QToolButton(parent);
  b->setText(text);
  b->setCheckable(toggle);
  b->setAutoRaise(false);
  b->setMinimumSize(26, 26);
  layout->addWidget(b);
  return b;
}

// A button showing a symbol: a painted icon, so that it does not depend on the fonts installed.
QToolButton* NewButton(QWidget* parent, QLayout* layout, TSymbol symbol, bool toggle) {
  // The icon is set on a button created with an empty text.
  QToolButton* b = NewButton(parent, layout, QString(), toggle);
  b->setIcon(SymbolIcon(symbol));
  return b;
}

// The panel's layout is handed back through the reference parameter, so the caller can fill the
// panel; the zero margins line its buttons up with the rest of the bar.
QWidget* NewPanel(QWidget* parent, QHBoxLayout*& layout) {
  auto* w = new QWidget(parent);
  layout = new QHBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  return w;
}

// An empty slot page with a name, replaced by the page built for it.
QWidget* Placeholder(const QString& name) {
  // Created without a parent; SetPrintPreviewPage takes it out of the stack and deletes it.
  auto* w = new QWidget;
  w->setObjectName(name);
  return w;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Creation and destruction

TForm1::TForm1(const QStringList& arguments, QWidget* parent) : QMainWindow(parent), FArguments(arguments) {
  // The chart is created before CreateComponents, because the chart widget is built on it. The
  // menus are created after it, because the switch pairs in CreateMenus connect to speed buttons
  // that must already exist.
  setObjectName(QStringLiteral("Form1"));
  FChart = new TChart(this);
  CreateComponents();
  CreateMenus();

  // 1. the idle handler
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
    // aboutToBlock is emitted each time the event loop is about to wait for events, so AppIdle
    // runs once at every idle moment.
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TForm1::AppIdle);
  }
  // 2. notes
  CreateMarksTool();
  // 3. size
  resize(800, 580);
  // The minimum size follows the screen's logical DPI against 96. At 144 DPI the scale is 1.5 and
  // the minimum becomes 1035 × 738; a DPI of 0 or less keeps the scale at 1.
  const double scale = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
  setMinimumSize(int(690 * scale), int(492 * scale));
  menFile2->menuAction()->setVisible(false);
  // 4. model, cursors, zoom
  FDataBase = std::make_unique<TDataBase>(FChart, [this](int a) { DataBaseAction(a); });
  FDataBase->MarksInsertText = [this](const QString& s, double x, double y) { MarksInsertText(s, x, y); };
  FChart->AddTool<TChartScrollBar>()->SetSize(12);
  // The order matters: the cross-hair is built on the model and the zoom on the cross-hair, so
  // each needs the one created before it.
  FCrossHair = std::make_unique<TCrossHair>(FDataBase.get());
  FCrossHair->OnLabelsChanged = [this] { UpdateCrossHairLabels(); };
  FZoomAndScroll = std::make_unique<TZoomAndScroll>(FChart, FCrossHair.get());
  FZoomAndScroll->OnRectChanged = [this] { UpdateOverlayRect(); };
  ChartEditor->SetDataBase(FDataBase.get());
  // 5. chart look, curve table, table
  InitChart();
  // Needs both the model and the menus, because it hands the model to the table and configuration
  // pages and connects their go-to and redo commands.
  ConnectViewPages();
  // 7. texts and recent files
  LoadLanguageRes();
  // The extended Graph entry, which opens the chart editor, and its separator are shown only when
  // the setting for them is on.
  LoadRecentFiles();
  // 9. the extended menu
  menGraphExtended->setVisible(RegViewer.bRegViewerExtended);
  menGraphExtendedSep->setVisible(RegViewer.bRegViewerExtended);
  // 10. switches off, chart view
  SetGridState(-1, false, true);
  // All three grids were switched off just before, and that state is also stored into the model
  // because bStore is true; the axes are unfixed and both cursors switched off.
  SetFixedAxisState(-1, false);
  SetCursorState(-1, false);
  ShowWorkPage(cWORK_MAIN);
  SetViewPage(cVIEW_GRAPH);
  ResetTextButtons();
  menGraphRedo->setEnabled(false);
  spbGraphRedo->setEnabled(false);
  SetModified(false);
  // the output commands, tool windows and the print-preview page
  FOutputs = new TViewerOutputs(this);
}

TForm1::~TForm1() {
  // the window's state, the recent files and the settings
  RegViewer.bRegViewerScreenFull = isMaximized();
  // The size is stored only for a normal window, so a maximized close keeps the last normal size
  // for the next start.
  if (!isMaximized()) {
    RegViewer.iRegViewerScreenWidth = width();
    RegViewer.iRegViewerScreenHeight = height();
  }
  StoreRecentFiles();
  SaveSettings(QLatin1String(cKEY_VIEWER));
  // hiding the pages still asks their tables for headings: the window is hidden while the model is there
  hide();
  // a loading thread still running is detached: it ends on its own data
  delete FFileThread.data();
  // The zoom and the cross-hair are dropped before the model they were built on, and the raw
  // pointers to the notes tool and series are cleared before the model goes.
  FZoomAndScroll.reset();
  FCrossHair.reset();
  FMarksTool = nullptr;
  FMarks = nullptr;
  FDataBase.reset();
}

void TForm1::CreateComponents() {
  // The order of the addWidget calls below fixes the page indices that ShowWorkPage and
  // SetViewPage pass to setCurrentIndex: main, progress, print-preview slot and editor in onbWork,
  // and chart, table and configuration in onbView.
  auto* central = new QWidget(this);
  auto* centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  onbWork = new QStackedWidget(central);
  centralLayout->addWidget(onbWork);
  setCentralWidget(central);
  statusBar()->setSizeGripEnabled(true);

  // 0 main page: button bar and view notebook
  auto* main = new QWidget;
  // The main page holds the button bar, then the view stack, which takes all the remaining height.
  auto* mainLayout = new QVBoxLayout(main);
  mainLayout->setContentsMargins(2, 2, 2, 0);
  mainLayout->setSpacing(2);
  panSpeedButtons = new QWidget(main);
  auto* bar = new QHBoxLayout(panSpeedButtons);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(2);
  spbFileOpen = NewButton(panSpeedButtons, bar, QString(), false);
  spbFileOpen->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  spbFileSave = NewButton(panSpeedButtons, bar, QString(), false);
  spbFileSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  spbFilePrint = NewButton(panSpeedButtons, bar, TSymbol::Print, false);
  spbFilePrint->setEnabled(false);  // enabled at idle moments while a file is open (ViewerOutputs)
  bar->addSpacing(8);
  spbViewGraph = NewButton(panSpeedButtons, bar, QStringLiteral("~"), true);
  spbViewTable = NewButton(panSpeedButtons, bar, QStringLiteral("#"), true);
  spbViewCfg = NewButton(panSpeedButtons, bar, TSymbol::Settings, true);
  bar->addSpacing(8);
  QHBoxLayout* l = nullptr;
  panSpeedButtonsGraph = NewPanel(panSpeedButtons, l);
  spbGraphGridBottom = NewButton(panSpeedButtonsGraph, l, TSymbol::GridBottom, true);
  spbGraphGridLeft = NewButton(panSpeedButtonsGraph, l, TSymbol::GridLeft, true);
  spbGraphGridRight = NewButton(panSpeedButtonsGraph, l, TSymbol::GridRight, true);
  l->addSpacing(6);
  spbGraphAxisBottom = NewButton(panSpeedButtonsGraph, l, TSymbol::ArrowDown, true);
  spbGraphAxisLeft = NewButton(panSpeedButtonsGraph, l, TSymbol::ArrowLeft, true);
  spbGraphAxisRight = NewButton(panSpeedButtonsGraph, l, TSymbol::ArrowRight, true);
  l->addSpacing(6);
  spbGraphCursor1 = NewButton(panSpeedButtonsGraph, l, QStringLiteral("+1"), true);
  spbGraphCursor2 = NewButton(panSpeedButtonsGraph, l, QStringLiteral("+2"), true);
  l->addSpacing(6);
  spbGraphScale = NewButton(panSpeedButtonsGraph, l, TSymbol::Autoscale, false);
  spbGraphRedo = NewButton(panSpeedButtonsGraph, l, TSymbol::Undo, false);
  bar->addWidget(panSpeedButtonsGraph);
  panSpeedButtonsText = NewPanel(panSpeedButtons, l);
  spbTextModify = NewButton(panSpeedButtonsText, l, QStringLiteral("T"), true);
  spbTextInsert = NewButton(panSpeedButtonsText, l, QStringLiteral("T+"), false);
  // The insert button is built, but it stays hidden from the start.
  spbTextInsert->setVisible(false);
  bar->addWidget(panSpeedButtonsText);
  panSpeedButtonsTable = NewPanel(panSpeedButtons, l);
  spbTableGotoT = NewButton(panSpeedButtonsTable, l, TSymbol::GoToTime, false);
  spbTableGotoTMin = NewButton(panSpeedButtonsTable, l, TSymbol::GoToStart, false);
  bar->addWidget(panSpeedButtonsTable);
  panSpeedButtonsCfg = NewPanel(panSpeedButtons, l);
  spbCfgRedo = NewButton(panSpeedButtonsCfg, l, TSymbol::Undo, false);
  bar->addWidget(panSpeedButtonsCfg);
  bar->addStretch(1);
  mainLayout->addWidget(panSpeedButtons);

  onbView = new QStackedWidget(main);
  mainLayout->addWidget(onbView, 1);
  // view 0: the chart with the six cursor readouts under it
  auto* graph = new QWidget;
  // The chart takes all the height; the row of cursor readouts under it keeps its own.
  auto* graphLayout = new QVBoxLayout(graph);
  graphLayout->setContentsMargins(0, 0, 0, 0);
  graphLayout->setSpacing(0);
  KeldaChart = new TChartWidget(FChart, graph);
  graphLayout->addWidget(KeldaChart, 1);
  auto* labels = new QWidget(graph);
  auto* labelsLayout = new QHBoxLayout(labels);
  labelsLayout->setContentsMargins(6, 1, 6, 1);
  for (QLabel** label : {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6}) {
    *label = new QLabel(labels);
    (*label)->setMinimumWidth(110);
    // The six labels are filled in this order by UpdateCrossHairLabels, from the cross-hair's
    // labels 0 to 5.
    labelsLayout->addWidget(*label, 1);
  }
  graphLayout->addWidget(labels);
  onbView->addWidget(graph);
  pagTable = new TTablePage;
  pagTable->setObjectName(QStringLiteral("pagTable"));
  pagTable->panTableButtons->hide();  // the go-to buttons are on the window's button bar
  pagCfg = new TConfigPage;
  pagCfg->setObjectName(QStringLiteral("pagCfg"));
  onbView->addWidget(pagTable);
  onbView->addWidget(pagCfg);
  onbWork->addWidget(main);

  // 1 progress page
  auto* progress = new QWidget;
  // The track bar only shows progress and cannot be moved. ProgressStep advances it through 0 to
  // 20 and starts again at 0.
  auto* progressLayout = new QVBoxLayout(progress);
  progressLayout->setContentsMargins(16, 16, 16, 16);
  lblFileTitle = new QLabel(progress);
  TrackBar1 = new QSlider(Qt::Horizontal, progress);
  TrackBar1->setRange(0, 20);
  TrackBar1->setEnabled(false);
  btnFileCancel = new QPushButton(progress);
  progressLayout->addWidget(lblFileTitle);
  progressLayout->addWidget(TrackBar1);
  auto* cancelRow = new QHBoxLayout;
  cancelRow->addWidget(btnFileCancel);
  cancelRow->addStretch(1);
  progressLayout->addLayout(cancelRow);
  progressLayout->addStretch(1);
  onbWork->addWidget(progress);

  // 2 print preview page (a slot), 3 chart editor page
  pagPrintPreview = Placeholder(QStringLiteral("pagPrintPreview"));
  // The slot keeps index 2 in the stack until SetPrintPreviewPage puts the real page in its place.
  onbWork->addWidget(pagPrintPreview);
  auto* editor = new QWidget;
  auto* editorLayout = new QVBoxLayout(editor);
  editorLayout->setContentsMargins(4, 4, 4, 4);
  ChartEditor = new TChartEditorPage(editor);
  editorLayout->addWidget(ChartEditor, 1);
  auto* editorRow = new QHBoxLayout;
  editorRow->addStretch(1);
  btnGraphEditorOK = new QPushButton(editor);
  editorRow->addWidget(btnGraphEditorOK);
  editorLayout->addLayout(editorRow);
  onbWork->addWidget(editor);

  // connections
  connect(spbFileOpen, &QToolButton::clicked, this, &TForm1::GUI_FileOpen);
  // The view buttons go through SetViewPage like the menu items, so leaving the configuration view
  // is checked the same way from both.
  connect(spbFileSave, &QToolButton::clicked, this, &TForm1::GUI_FileSave);
  connect(spbViewGraph, &QToolButton::clicked, this, [this] { SetViewPage(cVIEW_GRAPH); });
  connect(spbViewTable, &QToolButton::clicked, this, [this] { SetViewPage(cVIEW_TABLE); });
  connect(spbViewCfg, &QToolButton::clicked, this, [this] { SetViewPage(cVIEW_CFG); });
  connect(spbGraphScale, &QToolButton::clicked, this, &TForm1::GUI_GraphScale);
  connect(spbGraphRedo, &QToolButton::clicked, this, &TForm1::GUI_GraphRedo);
  // Pressing the text-modify button disables the hidden insert button.
  connect(spbTextModify, &QToolButton::clicked, this, [this] { spbTextInsert->setEnabled(false); });
  connect(btnFileCancel, &QPushButton::clicked, this, &TForm1::GUI_FileCancel);
  connect(btnGraphEditorOK, &QPushButton::clicked, this, &TForm1::GUI_Back);
  connect(KeldaChart, &TChartWidget::MousePressed, this, &TForm1::Graph_OnMouseDown);
  connect(KeldaChart, &TChartWidget::MouseMoved, this, &TForm1::Graph_OnMouseMove);
  connect(KeldaChart, &TChartWidget::MouseReleased, this, &TForm1::Graph_OnMouseUp);
  connect(KeldaChart, &TChartWidget::MouseDoubleClicked, this, &TForm1::Graph_OnDblClick);
  connect(KeldaChart, &TChartWidget::LegendClicked, this, &TForm1::GUI_GraphClickLegend);
  connect(KeldaChart, &TChartWidget::AxisClicked, this, &TForm1::GUI_GraphClickAxis);
  connect(KeldaChart, &TChartWidget::TitleClicked, this, &TForm1::GUI_GraphClickTitle);
  // The clicked curve's index is dropped; only the modifier keys decide whether the configuration
  // page opens.
  connect(KeldaChart, &TChartWidget::SeriesClicked, this,
          [this](int, Qt::KeyboardModifiers m) { GUI_GraphClickSeries(m); });
  // every chart repaint makes the window busy until the next idle moment
  connect(FChart, &TChart::Changed, this, [this] { SetBusy(true); });
  // An edit in the chart editor marks the file modified at once, as well as on the way back
  // through GUI_Back.
  connect(ChartEditor, &TChartEditorPage::Changed, this, [this] { SetModified(true); });
}

// Every menu is created with empty texts; LoadLanguageRes sets them, and sets them again when the
// language changes.
void TForm1::CreateMenus() {
  QMenuBar* bar = menuBar();
  menFile = bar->addMenu(QString());
  menFileOpen = menFile->addAction(QString(), QKeySequence(Qt::CTRL | Qt::Key_O), this, &TForm1::GUI_FileOpen);
  menFileOpenAgain = menFile->addMenu(QString());
  menFileSave = menFile->addAction(QString(), QKeySequence(Qt::CTRL | Qt::Key_S), this, &TForm1::GUI_FileSave);
  menFileSaveAs = menFile->addAction(QString());
  menFile->addSeparator();
  menFileTemplateUse = menFile->addAction(QString(), this, &TForm1::GUI_FileTemplateUse);
  menFileTemplateSave = menFile->addAction(QString(), this, &TForm1::GUI_FileTemplateSave);
  menFile->addSeparator();
  menFileExportText = menFile->addAction(QString());
  menFileExportBmp = menFile->addAction(QString());
  menFileExportJpg = menFile->addAction(QString());
  menFile->addSeparator();
  menFilePrintPreview = menFile->addAction(QString());
  menFilePrint = menFile->addAction(QString());
  menFilePrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  menFilePrintReport = menFile->addAction(QString());
  menFilePrintReport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  menFile->addSeparator();
  // Alt+F4 and Exit both close the window through close, so they pass through closeEvent and its
  // question about unsaved settings.
  menFileExit = menFile->addAction(QString(), QKeySequence(Qt::ALT | Qt::Key_F4), this, &QWidget::close);
  // the printing, export and time-window commands are enabled at idle moments while a file is open (ViewerOutputs)
  for (QAction* a : {menFileSaveAs, menFileExportText, menFileExportBmp, menFileExportJpg, menFilePrintPreview,
                     menFilePrint, menFilePrintReport}) {
    // This list is disabled here; the outputs object enables it later.
    a->setEnabled(false);
  }
  // Checked each time the File menu opens, so an empty recent-files list leaves the submenu
  // disabled.
  connect(menFile, &QMenu::aboutToShow, this, [this] { menFileOpenAgain->setEnabled(FRecentFiles.Count() > 0); });

  // The File menu of the progress page: it holds only Exit and is shown only in menu mode 1.
  menFile2 = bar->addMenu(QString());
  menFileExit2 = menFile2->addAction(QString(), this, &QWidget::close);
  // Back is an action placed straight on the menu bar, shown only in menu mode 2 (print preview
  // and chart editor).
  menBack = bar->addAction(QString(), this, &TForm1::GUI_Back);

  menView = bar->addMenu(QString());
  // The three view items are checkable and sit in one action group, so at most one of them is
  // ticked.
  auto* viewGroup = new QActionGroup(this);
  menViewGraph =
      menView->addAction(QString(), QKeySequence(Qt::CTRL | Qt::Key_G), this, [this] { SetViewPage(cVIEW_GRAPH); });
  menViewTable =
      menView->addAction(QString(), QKeySequence(Qt::CTRL | Qt::Key_T), this, [this] { SetViewPage(cVIEW_TABLE); });
  menViewCfg =
      menView->addAction(QString(), QKeySequence(Qt::CTRL | Qt::Key_C), this, [this] { SetViewPage(cVIEW_CFG); });
  for (QAction* a : {menViewGraph, menViewTable, menViewCfg}) {
    a->setCheckable(true);
    viewGroup->addAction(a);
  }

  menGraph = bar->addMenu(QString());
  menGraphGrid = menGraph->addMenu(QString());
  menGraphAxis = menGraph->addMenu(QString());
  menGraphCursor = menGraph->addMenu(QString());
  // a switch: a tickable menu item and a toggle button acting the same
  auto pair = [this](QMenu* menu, QToolButton* button, std::function<void(bool)> handler) {
    // Both the menu tick and the button pass their new state on, and the handlers call
    // SetGridState, SetFixedAxisState or SetCursorState, which set both the tick and the button;
    // the two therefore stay in step whichever was used.
    QAction* a = menu->addAction(QString());
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [handler](bool on) { handler(on); });
    connect(button, &QToolButton::clicked, this, [handler](bool on) { handler(on); });
    return a;
  };
  menGraphGridBottom = pair(menGraphGrid, spbGraphGridBottom, [this](bool on) {
    SetGridState(0, on, true);
    SetModified(true);
  });
  menGraphGridLeft = pair(menGraphGrid, spbGraphGridLeft, [this](bool on) {
    SetGridState(1, on, true);
    SetModified(true);
  });
  menGraphGridRight = pair(menGraphGrid, spbGraphGridRight, [this](bool on) {
    SetGridState(2, on, true);
    SetModified(true);
  });
  menGraphAxisBottom = pair(menGraphAxis, spbGraphAxisBottom, [this](bool on) {
    SetFixedAxisState(0, on);
    SetModified(true);
  });
  menGraphAxisLeft = pair(menGraphAxis, spbGraphAxisLeft, [this](bool on) {
    SetFixedAxisState(1, on);
    SetModified(true);
  });
  menGraphAxisRight = pair(menGraphAxis, spbGraphAxisRight, [this](bool on) {
    SetFixedAxisState(2, on);
    SetModified(true);
  });
  // Cursor switches do not mark the file modified, unlike the grid and fixed-axis switches.
  menGraphCursor1 = pair(menGraphCursor, spbGraphCursor1, [this](bool on) { SetCursorState(0, on); });
  menGraphCursor2 = pair(menGraphCursor, spbGraphCursor2, [this](bool on) { SetCursorState(1, on); });
  menGraphExtendedSep = menGraph->addSeparator();
  menGraphExtended = menGraph->addAction(QString(), this, &TForm1::GUI_GraphExtended);
  menGraph->addSeparator();
  menGraphFunc = menGraph->addMenu(QString());
  menGraphFuncIntegral = menGraphFunc->addAction(QString());
  menGraphFuncFlow = menGraphFunc->addAction(QString());
  menGraphFuncCalc = menGraphFunc->addAction(QString());
  menGraphFuncLimit = menGraphFunc->addAction(QString());
  // Only the statistics and limit-time entries are checkable; the integral and flow entries act as
  // plain commands.
  for (QAction* a : {menGraphFuncCalc, menGraphFuncLimit}) a->setCheckable(true);
  // the integration, statistics and limit-time windows: enabled at idle moments while a file is open (ViewerOutputs)
  for (QAction* a : {menGraphFuncIntegral, menGraphFuncFlow, menGraphFuncCalc, menGraphFuncLimit}) {
    a->setEnabled(false);
  }
  menGraphCheckboxes = menGraph->addAction(QString(), this, &TForm1::GUI_GraphCheckboxes);
  menGraphCheckboxes->setCheckable(true);
  menGraphLimits = menGraph->addAction(QString(), this, &TForm1::GUI_GraphLimits);
  menGraphLimits->setCheckable(true);
  menGraphNote = menGraph->addAction(QString(), this, &TForm1::menGraphNoteClick);
  menGraphNote->setCheckable(true);
  menGraph->addSeparator();
  menGraphScale = menGraph->addAction(QString(), this, &TForm1::GUI_GraphScale);
  menGraphRedo = menGraph->addAction(QString(), this, &TForm1::GUI_GraphRedo);
  connect(menGraph, &QMenu::aboutToShow, this, [this] {
    // The ticks are read from the model each time the menu opens, because legend check boxes,
    // limit lines and the notes state can also change elsewhere, for example from the
    // configuration page or on loading.
    menGraphCheckboxes->setChecked(FDataBase->Print_LegendExtendedGet());
    menGraphLimits->setChecked(FDataBase->ShowLimits());
    menGraphNote->setChecked(FMarks && FMarks->Active());
  });

  menTable = bar->addMenu(QString());
  menTableGotoTime = menTable->addAction(QString());
  menTableGotoTMin = menTable->addAction(QString());
  menCfg = bar->addMenu(QString());
  menCfgRedo = menCfg->addAction(QString());

  // The context menu of a note. Graph_OnMouseDown stores the note's index in its "tag" property
  // before showing it, and PopupMenu2Click reads it back.
  PopupMenu2 = new QMenu(this);
  pop2Modify = PopupMenu2->addAction(QString());
  pop2Delete = PopupMenu2->addAction(QString());
  connect(PopupMenu2, &QMenu::triggered, this, &TForm1::PopupMenu2Click);
}

void TForm1::ConnectViewPages() {
  // Both pages get the model before any of their commands can be triggered.
  pagTable->SetDataBase(FDataBase.get());
  pagCfg->SetDataBase(FDataBase.get());
  connect(spbTableGotoT, &QToolButton::clicked, pagTable, &TTablePage::GUI_TableGotoTime);
  connect(menTableGotoTime, &QAction::triggered, pagTable, &TTablePage::GUI_TableGotoTime);
  connect(spbTableGotoTMin, &QToolButton::clicked, pagTable, &TTablePage::GUI_TableGotoTMin);
  connect(menTableGotoTMin, &QAction::triggered, pagTable, &TTablePage::GUI_TableGotoTMin);
  connect(spbCfgRedo, &QToolButton::clicked, pagCfg, &TConfigPage::GUI_CfgRedo);
  connect(menCfgRedo, &QAction::triggered, pagCfg, &TConfigPage::GUI_CfgRedo);
  // The table page sends an empty text to clear the status bar, and any other text to show it.
  connect(pagTable, &TTablePage::StatusText, this, [this](const QString& text) {
    if (text.isEmpty()) {
      statusBar()->clearMessage();
    } else {
      statusBar()->showMessage(text);
    }
  });
  // Work in the configuration page shows the wait cursor until the next idle moment.
  connect(pagCfg, &TConfigPage::Busy, this, [this] { SetBusy(true); });
}

void TForm1::SetPrintPreviewPage(QWidget* page) {
  // The new page is inserted at the placeholder's index before the placeholder is removed, so the
  // editor page keeps index 3. A later call replaces the page set before in the same way and
  // deletes it.
  const int i = onbWork->indexOf(pagPrintPreview);
  onbWork->insertWidget(i, page);
  onbWork->removeWidget(pagPrintPreview);
  delete pagPrintPreview;
  pagPrintPreview = page;
}

void TForm1::LoadLanguageRes() {
  // The title is rebuilt from the language's version text and the executable's version;
  // SetCaptionFile at the end puts it into the caption.
  FTitle = QStringLiteral("Log-Tz8 Viewer ") + T(rsTitleVersion) + GetVersionString(SelfExecutablePath());
  QApplication::setApplicationName(QStringLiteral("Viewer "));
  lblFileTitle->setText(T(rsFileRead));
  btnFileCancel->setText(T(rsFileCancel));
  btnGraphEditorOK->setText(T(rsGraphEditorOK));
  menFile->setTitle(T(rsMenuFile));
  menFileOpen->setText(T(rsMenuFileOpen));
  menFileOpenAgain->setTitle(T(rsMenuFileOpenAgain));
  menFileSave->setText(T(rsMenuFileSave));
  menFileSaveAs->setText(T(rsMenuFileSaveAs));
  menFileTemplateUse->setText(T(rsMenuFileTemplateUse));
  menFileTemplateSave->setText(T(rsMenuFileTemplateSave));
  menFileExportText->setText(T(rsMenuFileExportText));
  menFileExportBmp->setText(T(rsMenuFileExportBmp));
  menFileExportJpg->setText(T(rsMenuFileExportJpg));
  menFilePrintPreview->setText(T(rsMenuFilePrintPreview));
  menFilePrint->setText(T(rsMenuFilePrint));
  menFilePrintReport->setText(T(rsMenuFilePrintReport));
  menFileExit->setText(T(rsMenuFileExit));
  menFile2->setTitle(T(rsMenuFile));
  menFileExit2->setText(T(rsMenuFileExit));
  menBack->setText(T(rsMenuBack));
  menView->setTitle(T(rsMenuView));
  menViewGraph->setText(T(rsMenuViewGraph));
  menViewTable->setText(T(rsMenuViewTable));
  menViewCfg->setText(T(rsMenuViewCfg));
  menGraph->setTitle(T(rsMenuGraph));
  menGraphGrid->setTitle(T(rsMenuGraphGrid));
  menGraphGridBottom->setText(T(rsMenuGraphGridBottom));
  menGraphGridLeft->setText(T(rsMenuGraphGridLeft));
  menGraphGridRight->setText(T(rsMenuGraphGridRight));
  menGraphAxis->setTitle(T(rsMenuGraphAxis));
  menGraphAxisBottom->setText(T(rsMenuGraphAxisBottom));
  menGraphAxisLeft->setText(T(rsMenuGraphAxisLeft));
  menGraphAxisRight->setText(T(rsMenuGraphAxisRight));
  menGraphCursor->setTitle(T(rsMenuGraphCursor));
  menGraphCursor1->setText(T(rsMenuGraphCursor1));
  menGraphCursor2->setText(T(rsMenuGraphCursor2));
  menGraphExtended->setText(T(rsMenuGraphExtended));
  menGraphFunc->setTitle(T(rsMenuGraphFunc));
  menGraphFuncIntegral->setText(T(rsMenuGraphFuncIntegral));
  menGraphFuncFlow->setText(T(rsMenuGraphFuncFlow));
  menGraphFuncCalc->setText(T(rsMenuGraphFuncCalc));
  menGraphFuncLimit->setText(T(rsMenuGraphFuncLimit));
  menGraphCheckboxes->setText(T(rsMenuGraphCheckboxes));
  menGraphLimits->setText(T(rsMenuGraphLimits));
  menGraphNote->setText(T(rsMenuGraphNote));
  menGraphScale->setText(T(rsMenuGraphScale));
  menGraphRedo->setText(T(rsMenuGraphRedo));
  menTable->setTitle(T(rsMenuTable));
  menTableGotoTime->setText(T(rsMenuTableGotoTime));
  menTableGotoTMin->setText(T(rsMenuTableGotoTMin));
  menCfg->setTitle(T(rsMenuCfg));
  menCfgRedo->setText(T(rsMenuCfgRedo));
  spbFileOpen->setToolTip(T(rsHintFileOpen));
  spbFileSave->setToolTip(T(rsHintFileSave));
  spbFilePrint->setToolTip(T(rsHintFilePrint));
  spbViewGraph->setToolTip(T(rsHintViewGraph));
  spbViewTable->setToolTip(T(rsHintViewTable));
  spbViewCfg->setToolTip(T(rsHintViewCfg));
  spbGraphGridBottom->setToolTip(T(rsHintGraphGridBottom));
  spbGraphGridLeft->setToolTip(T(rsHintGraphGridLeft));
  spbGraphGridRight->setToolTip(T(rsHintGraphGridRight));
  spbGraphAxisBottom->setToolTip(T(rsHintGraphAxisBottom));
  spbGraphAxisLeft->setToolTip(T(rsHintGraphAxisLeft));
  spbGraphAxisRight->setToolTip(T(rsHintGraphAxisRight));
  spbGraphCursor1->setToolTip(T(rsHintGraphCursor1));
  spbGraphCursor2->setToolTip(T(rsHintGraphCursor2));
  spbGraphScale->setToolTip(T(rsHintGraphScale));
  spbGraphRedo->setToolTip(T(rsHintGraphRedo));
  spbTableGotoT->setToolTip(T(rsHintTableGotoT));
  spbTableGotoTMin->setToolTip(T(rsHintTableGotoTMin));
  spbCfgRedo->setToolTip(T(rsHintCfgRedo));
  spbTextModify->setToolTip(T(rsHintTextModify));
  spbTextInsert->setToolTip(T(rsHintTextInsert));
  pop2Modify->setText(T(rsPop2Modify));
  pop2Delete->setText(T(rsPop2Delete));
  // Each page sets its own texts.
  ChartEditor->LoadLanguageRes();
  pagTable->LoadLanguageRes();
  pagCfg->LoadLanguageRes();
  // Called with the plain file name, so a modified file loses its "*" mark in the caption until
  // SetModified is called again.
  SetCaptionFile(FDataBase ? FDataBase->sFilename() : QString());
}

// Only the first show opens a file from the command line, and only when exactly one argument was
// given. The zero-delay timer lets the window appear before loading begins.
void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FShown) return;
  FShown = true;
  if (FArguments.size() == 1) {
    const QString file = FArguments.front();
    QTimer::singleShot(0, this, [this, file] { OpenDataFile(file); });
  }
}

// A resize shows the wait cursor until the next idle moment, when AppIdle clears it.
void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  SetBusy(true);
}

// ---------------------------------------------------------------------------------------------------------------
// Caption, modified and busy states, idle steps

void TForm1::SetCaptionFile(const QString& sName) {
  // With the title "X" and the file "a.dat" the caption reads "X [a.dat]", and it gains a leading
  // '>' when the model's ValidateSW is set. An empty name shows the title alone.
  QString caption = FTitle;
  if (FDataBase && FDataBase->ValidateSW) caption.prepend(u'>');
  if (!sName.isEmpty()) caption += QStringLiteral(" [") + sName + u']';
  setWindowTitle(caption);
}

// Modified counts only when a file is open and its notes are active, which FileLoadedSteps sets
// up. Before any file loads, or after a failed load, FModified stays false whatever is passed, and
// the save command stays disabled.
void TForm1::SetModified(bool bValue) {
  const bool open = !FDataBase->sFilename().isEmpty() && FDataBase->MarksActive;
  FModified = bValue && open;
  if (FModified) {
    SetCaptionFile(FDataBase->sFilename() + u'*');
  } else {
    SetCaptionFile(open ? FDataBase->sFilename() : QString());
  }
  spbFileSave->setEnabled(FModified);
  menFileSave->setEnabled(FModified);
}

// The application's override cursor works as a stack; FBusyCursor makes sure the wait cursor is
// pushed only once, so a single restore clears it however often busy was set.
void TForm1::SetBusy(bool bValue) {
  FBusy = bValue;
  if (FBusy && !FBusyCursor) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FBusyCursor = true;
  } else if (!FBusy && FBusyCursor) {
    QApplication::restoreOverrideCursor();
    FBusyCursor = false;
  }
}

// Nothing runs before the model exists or after the destructor has dropped it.
void TForm1::AppIdle() {
  if (!FDataBase) return;
  // 1. busy ends at the first idle moment without a loading thread
  if (FFileThread.isNull() && FBusy) SetBusy(false);
  // 2. output commands and the statistics and limit-time windows
  if (FOutputs) FOutputs->AppIdle();
  // 3. notes
  if (!FDataBase->MarksActive || !FMarks) return;
  // Notes are drawn against the left axis, so they are switched off while it is hidden.
  if (!FChart->LeftAxis().Visible() && FMarks->Active()) FMarks->SetActive(false);
  if (FMarks->Active()) {
    spbTextModify->setEnabled(true);
    // The drag tool for notes is active exactly while the text-modify button is pushed and notes
    // are shown.
    if (FMarksTool) FMarksTool->SetActive(spbTextModify->isChecked());
  } else {
    spbTextModify->setEnabled(false);
    spbTextModify->setChecked(false);
    if (FMarksTool) FMarksTool->SetActive(false);
  }
}

// Returns the status bar's current text.
QString TForm1::StatusText() const { return statusBar()->currentMessage(); }

// ---------------------------------------------------------------------------------------------------------------
// Pages and menu modes

void TForm1::ShowWorkPage(int nPage) {
  // Menu modes: 0 shows the main menus, 1 the progress page's File menu, and 2 the Back item for
  // print preview and the chart editor. The editor is refilled from the chart each time it is
  // shown, so it never shows values from before.
  statusBar()->clearMessage();
  onbWork->setCurrentIndex(nPage);
  switch (nPage) {
    case cWORK_MAIN:
      SetMenuMode(0);
      if (onbView->currentIndex() == cVIEW_GRAPH) SetViewMode(0);
      break;
    case cWORK_PROGRESS:
      SetMenuMode(1);
      break;
    default:
      if (nPage == cWORK_EDITOR) ChartEditor->Refill();
      SetMenuMode(2);
      break;
  }
}

void TForm1::SetMenuMode(int nMode) {
  FMenuMode = nMode;
  // These five menus appear only in mode 0.
  for (QMenu* m : {menFile, menView, menGraph, menTable, menCfg}) m->menuAction()->setVisible(nMode == 0);
  menFile2->menuAction()->setVisible(nMode == 1);
  menBack->setVisible(nMode == 2);
}

// The editor's changes are taken over only after returning to the main page, through
// TakeModified's read-and-clear.
void TForm1::GUI_Back() {
  ShowWorkPage(cWORK_MAIN);
  if (ChartEditor->TakeModified()) SetModified(true);
}

void TForm1::GUI_GraphExtended() { ShowWorkPage(cWORK_EDITOR); }

void TForm1::SetViewPage(int nPage) {
  // Clicking again the table or configuration view that already shows only re-ticks its button and
  // menu item, so they stay pushed instead of toggling off; the chart view always goes through the
  // full change.
  if (nPage == FViewPage && onbView->currentIndex() == nPage && nPage != cVIEW_GRAPH) {
    // a second click on the shown view's button or menu item leaves it pushed
    SetViewMode(nPage);
    return;
  }
  // Leaving the configuration view needs ViewPageChanging to agree. When it refuses, the
  // configuration item and button are ticked again, because a click has unticked them.
  if (FViewPage == cVIEW_CFG && nPage != cVIEW_CFG && !ViewPageChanging()) {
    menViewCfg->setChecked(true);
    spbViewCfg->setChecked(true);
    return;
  }
  FViewPage = nPage;
  onbView->setCurrentIndex(nPage);
  ViewPageChanged(nPage);
}

// Returns false, and the view stays, when the configuration page refuses to be left or when
// Ini_Update throws; the exception's message is then shown. On success the cross-hair is refreshed
// against the updated model.
bool TForm1::ViewPageChanging() {
  // the configuration page takes its current tab over; its own widget says whether it may be left
  if (!pagCfg->Cfg_OnChanging()) return false;
  // The busy cursor is set before the update.
  SetBusy(true);
  try {
    FDataBase->Ini_Update();
  } catch (const std::exception& e) {
    KeldaDlg.ShowErrMsg(QString::fromUtf8(e.what()));
    return false;
  }
  FCrossHair->Refresh();
  return true;
}

void TForm1::ViewPageChanged(int nPage) {
  // Entering the configuration view stores the current settings, marks the file modified, and
  // hands over the page to open first, which the modifier clicks set in FCfgNewPage. The value is
  // reset to -1 so that the next plain entry opens the page's own choice.
  switch (nPage) {
    case cVIEW_GRAPH:
      SetViewMode(0);
      break;
    case cVIEW_TABLE:
      SetViewMode(1);
      pagTable->View_Entered();
      break;
    case cVIEW_CFG:
      SetViewMode(2);
      SetBusy(true);
      FDataBase->Ini_Store(-1);
      SetModified(true);
      pagCfg->FCfgNewPage = FCfgNewPage;
      FCfgNewPage = -1;
      pagCfg->Cfg_OnChange();
      break;
  }
}

// Each menu and button panel is enabled or shown only for its own view. The note buttons show only
// on the chart view and only when there are curves; the chart view also shows the zoom hint.
void TForm1::SetViewMode(int nMode) {
  statusBar()->clearMessage();
  menViewGraph->setChecked(nMode == 0);
  menViewTable->setChecked(nMode == 1);
  menViewCfg->setChecked(nMode == 2);
  spbViewGraph->setChecked(nMode == 0);
  spbViewTable->setChecked(nMode == 1);
  spbViewCfg->setChecked(nMode == 2);
  panSpeedButtonsGraph->setVisible(nMode == 0);
  panSpeedButtonsTable->setVisible(nMode == 1);
  panSpeedButtonsCfg->setVisible(nMode == 2);
  menGraph->setEnabled(nMode == 0);
  menTable->setEnabled(nMode == 1);
  menCfg->setEnabled(nMode == 2);
  panSpeedButtonsText->setVisible(nMode == 0 && FDataBase->Curve_Count() > 0);
  if (nMode == 0) statusBar()->showMessage(T(rsZoomHint));
  if (nMode == 2) pagCfg->SetViewModeColumns();
}

// ---------------------------------------------------------------------------------------------------------------
// Opening a file

void TForm1::OpenDataFile(const QString& sFileName) {
  // A second load is refused while a thread still runs.
  if (!FFileThread.isNull()) return;  // one load at a time
  FDataBase->Repaint(false);
  ShowWorkPage(cWORK_PROGRESS);
  SetCaptionFile(QString());
  // The switches are cleared on screen only (bStore false); FileLoadedSteps sets the grid buttons
  // again from the loaded settings.
  SetGridState(-1, false, false);
  SetFixedAxisState(-1, false);
  SetCursorState(-1, false);
  spbTextModify->setChecked(false);
  FMarksDragIndex = -1;
  SetBusy(true);
  ProgressStart();
  // the notes series goes with the previous curves
  if (FMarksTool) FMarksTool->SetSeries(nullptr);
  // The notes series pointer is cleared before the load; CreateMarksSeries makes a new series once
  // the file has been read.
  FMarks = nullptr;
  // the model holds the full name (a name from the command line may be relative to the folder the viewer was
  // started in): the caption and the recent files show it, and it still names the file from any other folder
  FDataBase->SetsFilename(sFileName.isEmpty() ? sFileName : QDir::cleanPath(QFileInfo(sFileName).absoluteFilePath()));
  // Marks the load as running for closeEvent: the first close request while this is set stops the
  // thread instead of closing.
  FThreadStart = true;
  FFileThread = new TFileThread(
      FDataBase.get(), [this](int nIndex, const QString& sText) { FileThreadAnswer(nIndex, sText); }, this);
}

// The loading thread's answers: errors and the damaged-file name are collected, block messages
// step the progress bar, and the result answers end the load. When closeEvent has deferred a
// close, any answer with a negative index closes the window on the next event-loop pass, after
// this handler has returned.
void TForm1::FileThreadAnswer(int nIndex, const QString& sText) {
  switch (nIndex) {
    case cANSWER_ERROR:
      KeldaDlg.ShowMsgBox(T(rsFatalError), mtWarning, {mbOK}, mbOK);
      break;
    case cANSWER_NOT_OPENED:
      KeldaDlg.ShowMsgBox(T(rsFileNotOpened).replace(QLatin1String("%s"), sText), mtWarning, {mbOK}, mbOK);
      break;
    case cANSWER_BLOCK:
      statusBar()->showMessage(T(rsBlock) + u' ' + sText);
      ProgressStep();
      break;
    case cANSWER_DAMAGED:
      FDamagedFile = sText;
      break;
    case cFILE_RESULT_READ:
      // The thread pointer is cleared before the follow-up steps, so AppIdle can end the busy
      // state and chart presses are accepted again, because Graph_OnMouseDown ignores them while a
      // thread is present.
      if (FFileThread) FFileThread->deleteLater();
      FFileThread = nullptr;
      FileLoadedSteps();
      // what could be read shows first, then the user learns once that the file is damaged
      if (!FDamagedFile.isEmpty()) {
        // std::exchange clears the stored name in the same step, so the message is shown once and
        // the next load starts without it.
        const QString damaged = std::exchange(FDamagedFile, QString());
        KeldaDlg.ShowMsgBox(T(rsFileDamaged).replace(QLatin1String("%s"), damaged), mtWarning, {mbOK}, mbOK);
      }
      emit FileLoaded(true);
      break;
    // A failed or stopped load leaves no file name in the model, so SetModified(false) shows the
    // plain title and leaves saving disabled.
    case cFILE_RESULT_ERROR:
    case cFILE_RESULT_STOPPED:
    case cFILE_RESULT_NOT_OPENED:
      if (FFileThread) FFileThread->deleteLater();
      FFileThread = nullptr;
      FDamagedFile.clear();
      FDataBase->ValidateSW = false;
      FDataBase->SetsFilename(QString());
      SetCaptionFile(QString());
      FDataBase->Table_SetFirstRow(0);
      FDataBase->Repaint(true);
      ShowChartAfterLoad();
      SetModified(false);
      emit FileLoaded(false);
      break;
    default:
      break;
  }
  if (nIndex < 0 && FCloseAfterLoad) {
    FCloseAfterLoad = false;
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

// The order matters. Empty curves are removed before the original names and settings are stored,
// the notes series exists before MarksActive turns on, and MarksActive is on before the final
// SetModified, which is the first call that can count the file as open.
void TForm1::FileLoadedSteps() {
  TDataBase& db = *FDataBase;
  db.DeleteEmptyCurves();
  db.CheckExtView();
  db.Ini_CreateOriginalNames();
  // With at least one curve, curve 0 gets axis 1.
  if (db.Curve_Count() > 0) db.Curve_AxisSet(0, 1);
  db.Ini_Store(-1);
  CreateMarksSeries();
  db.MarksActive = true;
  QString chosen;
  // A settings file of the data file's own or a template is opened by name; otherwise the defaults
  // are applied through Ini_Update.
  switch (ChooseDisplaySettings(db.sFilename(), RegGeneral.sRegTemplateExt, RegGeneral.sRegTemplateFile, chosen)) {
    case TSettingsSource::ssOwnFile:
    case TSettingsSource::ssTemplate:
      db.Ini_FileOpen(chosen);
      break;
    case TSettingsSource::ssDefaults:
      db.Ini_Update();
      break;
  }
  FRecentFiles.AddRecentFile(db.sFilename());
  UpdateRecentMenu();
  UpdateGridButtons();
  db.Table_SetFirstRow(0);
  db.Repaint(true);
  ShowChartAfterLoad();
  // Re-evaluates the caption and the save command with the same FModified value, now that a file
  // is open.
  SetModified(FModified);
  ResetTextButtons();
}

void TForm1::ShowChartAfterLoad() {
  // A load ends on the main page with the chart, whichever view showed before. The fields of a configuration view
  // left showing belong to the file before (its unsaved changes were asked for when the load began): they are
  // dropped, never taken over into the new file; the table and configuration views fill afresh when entered.
  if (FViewPage != cVIEW_GRAPH) {
    FViewPage = cVIEW_GRAPH;
    onbView->setCurrentIndex(cVIEW_GRAPH);
    ViewPageChanged(cVIEW_GRAPH);
  }
  ShowWorkPage(cWORK_MAIN);
}

// Only asks the thread to stop; the cleanup runs when its stopped answer reaches FileThreadAnswer.
void TForm1::GUI_FileCancel() {
  if (FFileThread) FFileThread->Terminate();
}

// Resets the progress bar and the clock that ProgressStep measures from.
void TForm1::ProgressStart() {
  TrackBar1->setValue(TrackBar1->minimum());
  FProgressTime = QDateTime::currentMSecsSinceEpoch();
}

void TForm1::ProgressStep() {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // The bar moves at most one step per second, however many blocks arrive. After 20 it wraps to 0,
  // so it shows activity rather than a share of the file.
  if (now - FProgressTime <= 1000) return;
  TrackBar1->setValue(TrackBar1->value() >= TrackBar1->maximum() ? TrackBar1->minimum() : TrackBar1->value() + 1);
  FProgressTime = now;
}

void TForm1::DataBaseAction(int nAction) {
  // Action 0 resets the note buttons; every action is passed on to the configuration and table
  // pages.
  if (nAction == 0) ResetTextButtons();
  // the table page redraws itself from the model (1: painting on, 2: off)
  if (pagCfg) pagCfg->DataBaseAction(nAction);
  // Each page checks for its own pointer, so an action that arrives before a page exists is
  // skipped for that page.
  if (pagTable) pagTable->DataBaseAction(nAction);
}

// ---------------------------------------------------------------------------------------------------------------
// Files: open, save, templates, recent files, closing

QString TForm1::DisplaySettingsFile() const { return DisplaySettingsFileName(FDataBase->sFilename()); }

// Ends any cell edit in the curve configuration table without taking its value, so the edit does
// not stay open through the dialog. The dialog starts at the open file, or, with none open, at the
// stored file folder.
void TForm1::GUI_FileOpen() {
  pagCfg->otbCurveCfg->EndEdit(false);
  const QString start = FDataBase->sFilename().isEmpty() ? RegGeneral.sRegFileDir : FDataBase->sFilename();
  QString file;
  // a cancelled dialog leaves the open file and its unsaved changes as they are
  if (!KeldaDlg.OpenKeldaFile(start, file)) return;
  // Events are processed once so that the closed dialog is painted away before the load begins.
  QCoreApplication::processEvents();
  OpenOtherFile(file);
}

// Nothing happens while a load runs or when the save question is cancelled.
void TForm1::OpenOtherFile(const QString& sFileName) {
  if (!FFileThread.isNull() || !QuerySaveSettings()) return;
  OpenDataFile(sFileName);
  // Called after OpenDataFile has already set the new file name.
  SetModified(false);
}

// Returns true when there is nothing to save, when the user answers No, or when saving succeeds.
// Cancel, or closing the dialog (mrNone), returns false, and the caller then stays with the open
// file.
bool TForm1::QuerySaveSettings() {
  if (!FModified) return true;
  const int answer = KeldaDlg.ShowMsgBox(T(rsSaveSettingsQuestion), mtWarning, {mbYes, mbNo, mbCancel}, mbYes);
  if (answer == mrCancel || answer == mrNone) return false;
  // Yes saves like Save: the configuration view's fields are taken over first, or the file stays as it is
  if (answer == mrYes) {
    // A failed takeover or a failed write keeps the modified state and stops the caller.
    if (!TakeConfigurationOver() || !SaveDisplaySettings()) return false;
    SetModified(false);
  }
  return true;
}

// Writes the settings file whose name DisplaySettingsFile derives from the data file's name.
bool TForm1::SaveDisplaySettings() {
  SetBusy(true);
  if (FDataBase->Ini_FileSave(DisplaySettingsFile())) return true;
  // a settings file that could not be written is never reported as saved
  KeldaDlg.ShowErrMsg(T(rsCannotOpenFile).replace(QLatin1String("%s"), DisplaySettingsFile()));
  // Returns false after the error message.
  return false;
}

// Saving needs an open file with active notes, the same condition SetModified uses.
void TForm1::GUI_FileSave() {
  if (FDataBase->sFilename().isEmpty() || !FDataBase->MarksActive) return;
  if (!TakeConfigurationOver()) return;
  if (SaveDisplaySettings()) SetModified(false);
}

// The first use starts the dialog in the executable's folder; later uses start at the last
// template chosen.
void TForm1::GUI_FileTemplateUse() {
  pagCfg->otbCurveCfg->EndEdit(false);
  if (FTemplateFile.isEmpty()) FTemplateFile = GetFileFolder(SelfExecutablePath());
  QString file;
  if (!KeldaDlg.OpenMseFile(FTemplateFile, file)) return;
  SetBusy(true);
  QCoreApplication::processEvents();
  FTemplateFile = file;
  FDataBase->Ini_FileOpen(FTemplateFile);
  // When the configuration view shows, it is entered again so that its fields show the template's
  // values.
  if (FViewPage == cVIEW_CFG) ViewPageChanged(cVIEW_CFG);
  SetModified(true);
}

// Refused while modified, because the template is written from the model's settings, and the open
// file's own settings would then be left unsaved.
void TForm1::GUI_FileTemplateSave() {
  if (FModified) {
    KeldaDlg.ShowMsgBox(T(rsSaveFileFirst), mtInformation, {mbOK}, mbOK);
    return;
  }
  if (!TakeConfigurationOver()) return;
  if (FTemplateFile.isEmpty()) FTemplateFile = GetFileFolder(SelfExecutablePath());
  QString file;
  if (!KeldaDlg.SaveMseFile(FTemplateFile, false, file)) return;
  SetBusy(true);
  QCoreApplication::processEvents();
  FTemplateFile = file;
  // The model's settings are updated before they are written to the template file.
  FDataBase->Ini_Update();
  if (!FDataBase->Ini_FileSave(FTemplateFile)) {
    KeldaDlg.ShowErrMsg(T(rsCannotOpenFile).replace(QLatin1String("%s"), FTemplateFile));
  }
}

// Fills the recent-files list from the stored setting and rebuilds the menu from it.
void TForm1::LoadRecentFiles() {
  FRecentFiles.LoadRecentFiles(RegViewer.sRegViewerFiles);
  UpdateRecentMenu();
}

// Writes the list back into the setting; the destructor calls it before SaveSettings.
void TForm1::StoreRecentFiles() { RegViewer.sRegViewerFiles = FRecentFiles.StoreRecentFiles(); }

void TForm1::UpdateRecentMenu() {
  // The menu is rebuilt from the list each time, with one action per file.
  menFileOpenAgain->clear();
  for (const QString& name : FRecentFiles.Items()) {
    QString caption = name;
    // A '&' in a menu text marks a shortcut letter, so each one is doubled: "a&b.dat" becomes
    // "a&&b.dat". The raw name is kept in the action's data and in the captured copy that opens
    // it.
    QAction* a = menFileOpenAgain->addAction(caption.replace(u'&', QLatin1String("&&")));
    a->setData(name);
    connect(a, &QAction::triggered, this, [this, name] { OpenOtherFile(name); });
  }
  menFileOpenAgain->setEnabled(FRecentFiles.Count() > 0);
}

// While a load runs, the window never closes at once. The first request, while FThreadStart is
// set, only stops the thread; a later request while the thread is still there sets
// FCloseAfterLoad, and FileThreadAnswer closes the window on the thread's next negative answer.
// Without a load, the close needs QuerySaveSettings to agree.
void TForm1::closeEvent(QCloseEvent* event) {
  if (!FFileThread.isNull()) {
    // the first close request stops the load; the window closes once the thread has answered for the last time
    if (FThreadStart) {
      FThreadStart = false;
      FFileThread->Terminate();
    } else {
      FCloseAfterLoad = true;
    }
    event->ignore();
    return;
  }
  if (!QuerySaveSettings()) {
    event->ignore();
    return;
  }
  event->accept();
}

// ---------------------------------------------------------------------------------------------------------------
// The chart: look, switches, clicks, labels

void TForm1::InitChart() {
  // The axes stay hidden until a file's settings show them. The footer, sub-footer and subtitle
  // are set to plain black left-aligned text, the title is emptied, the legend has check boxes,
  // and the three grids get a grey solid pen while keeping their current visibility.
  TChart& c = *FChart;
  for (TChartAxis* a : {&c.BottomAxis(), &c.LeftAxis(), &c.RightAxis(), &c.TopAxis()}) a->SetVisible(false);
  for (auto [get, set] : {std::pair{&TChart::Foot, &TChart::SetFoot}, std::pair{&TChart::SubFoot, &TChart::SetSubFoot},
                          std::pair{&TChart::SubTitle, &TChart::SetSubTitle}}) {
    TChartText t = (c.*get)();
    t.Alignment = TTextAlignment::taLeft;
    t.Font.Color = chart::clBlack;
    t.Font.Bold = t.Font.Italic = false;
    (c.*set)(t);
  }
  TChartText title = c.Title();
  title.Text.clear();
  title.Font.Color = chart::clBlack;
  c.SetTitle(title);
  TChartLegend legend = c.Legend();
  legend.CheckBoxes = true;
  legend.Shadow = false;
  legend.TopPos = 5;
  c.SetLegend(legend);
  for (TChartAxis* a : {&c.LeftAxis(), &c.RightAxis(), &c.BottomAxis()}) {
    a->SetGrid({chart::RGBColor(128, 128, 128), 1, TPenStyle::psSolid, a->GridVisible()});
  }
  c.BottomAxis().SetLabelsMultiLine(true);
  // The chart asks for every axis label and legend text through these hooks, so the model can give
  // time texts and curve names.
  c.OnGetAxisLabel = [this](const TChartAxis& axis, double value, QString& text) {
    GUI_GraphGetAxisLabel(axis, value, text);
  };
  c.OnGetLegendText = [this](int index, QString& text) { GUI_GraphGetLegendText(index, text); };
}

void TForm1::GUI_GraphGetAxisLabel(const TChartAxis& Axis, double Value, QString& sText) {
  // Only the bottom axis is changed, and only when the model's XType is not 0; its label then
  // comes from GetXValueStr. Other axes keep the chart's own text.
  if (Axis.Kind() == TAxisKind::akBottom && FDataBase->XType() != 0) sText = FDataBase->GetXValueStr(0, Value);
}

void TForm1::GUI_GraphGetLegendText(int nSeries, QString& sText) {
  // Indexes outside the model's curves, the notes series among them, keep the chart's own text. In
  // the two view modes checked below, the serial number comes before the name: "Temp" on a logger
  // with the serial number 123 becomes "123,Temp" before AddUnit adds the unit.
  if (nSeries < 0 || nSeries >= FDataBase->Curve_Count()) return;
  const QString unit = FDataBase->Curve_UnitGet(nSeries);
  if (FDataBase->ViewExt == TViewExt::tvxNO_NAME || FDataBase->ViewExt == TViewExt::tvxDIFF_NAME) {
    sText = TDataBase::AddUnit(FDataBase->Curve_SNumberGet(nSeries) + u',' + sText, unit);
  } else {
    sText = TDataBase::AddUnit(sText, unit);
  }
  // loggers of different names: the logger's name as a second line of the entry
  if (FChart->Legend().VertSpacing != 0) sText += u'\n' + FDataBase->Curve_LoggernameGet(nSeries);
}

// nAxis -1 applies to all three axes and 0 to 2 to one of them. bStore decides whether the model's
// grid changes too, or only the tick and the button.
void TForm1::SetGridState(int nAxis, bool bOn, bool bStore) {
  const std::pair<QAction*, QToolButton*> items[3] = {{menGraphGridBottom, spbGraphGridBottom},
                                                      {menGraphGridLeft, spbGraphGridLeft},
                                                      {menGraphGridRight, spbGraphGridRight}};
  for (int a = 0; a < 3; ++a) {
    if (nAxis != -1 && nAxis != a) continue;
    items[a].first->setChecked(bOn);
    items[a].second->setChecked(bOn);
    if (bStore) FDataBase->Axis_GridSet(a, bOn);
  }
}

// Sets each switch from the model's grid without writing it back.
void TForm1::UpdateGridButtons() {
  for (int a = 0; a < 3; ++a) SetGridState(a, FDataBase->Axis_GridGet(a), false);
}

// Fixing an axis keeps zoom and scroll from changing it. The zoom object is skipped while it does
// not exist.
void TForm1::SetFixedAxisState(int nAxis, bool bFixed) {
  const std::pair<QAction*, QToolButton*> items[3] = {{menGraphAxisBottom, spbGraphAxisBottom},
                                                      {menGraphAxisLeft, spbGraphAxisLeft},
                                                      {menGraphAxisRight, spbGraphAxisRight}};
  for (int a = 0; a < 3; ++a) {
    if (nAxis != -1 && nAxis != a) continue;
    items[a].first->setChecked(bFixed);
    items[a].second->setChecked(bFixed);
    if (!FZoomAndScroll) continue;
    if (a == 0) FZoomAndScroll->SetbFixBottom(bFixed);
    if (a == 1) FZoomAndScroll->SetbFixLeft(bFixed);
    if (a == 2) FZoomAndScroll->SetbFixRight(bFixed);
  }
}

// A cursor switched on gets the axis the model assigns to it, and -1 when switched off; the width
// is set either way.
void TForm1::SetCursorState(int nCursor, bool bOn) {
  const std::pair<QAction*, QToolButton*> items[2] = {{menGraphCursor1, spbGraphCursor1},
                                                      {menGraphCursor2, spbGraphCursor2}};
  for (int c = 0; c < 2; ++c) {
    if (nCursor != -1 && nCursor != c) continue;
    items[c].first->setChecked(bOn);
    items[c].second->setChecked(bOn);
    if (!FCrossHair) continue;
    FCrossHair->SetCursor(c, bOn ? FDataBase->Cursor_AxisGet(c) : -1);
    FCrossHair->SetWidth(c, FDataBase->Cursor_WidthGet(c));
    // a cursor that found no curve on its axis stays off, and so does its switch
    if (bOn && FCrossHair->GetActive(c) != 0) {
      // GetActive returns non-zero here when the cursor found no curve.
      items[c].first->setChecked(false);
      items[c].second->setChecked(false);
    }
  }
}

// The redo button and menu item are enabled only while ZoomAndScroll reports a redo as possible;
// the handlers call this after each zoom change.
void TForm1::UpdateRedo() {
  const bool possible = FZoomAndScroll->IsZoomRedoPossible();
  menGraphRedo->setEnabled(possible);
  spbGraphRedo->setEnabled(possible);
}

// All axes are unfixed first, so automatic scaling can change each of them.
void TForm1::GUI_GraphScale() {
  SetFixedAxisState(-1, false);
  FZoomAndScroll->Autoscale(true);
  UpdateRedo();
  SetModified(true);
}

void TForm1::GUI_GraphRedo() {
  FZoomAndScroll->ZoomRedo();
  UpdateRedo();
}

// The check box in the menu already carries the new state when this runs, and that state is
// written to the model.
void TForm1::GUI_GraphCheckboxes() {
  FDataBase->Print_LegendExtendedSet(menGraphCheckboxes->isChecked());
  SetModified(true);
}

void TForm1::GUI_GraphLimits() {
  // The opposite of the model's current state is applied to every curve.
  FDataBase->Curve_SetAllLimitLines(!FDataBase->ShowLimits());
  SetModified(true);
}

// With a modifier held, the configuration page opens at a section chosen by the click: 2 for the
// bottom axis, and only while it is visible; 3 for the left axis; 4 for the right axis; -1 for
// anything else. A click without a modifier does nothing.
void TForm1::GUI_GraphClickAxis(int nAxis, Qt::KeyboardModifiers Shift) {
  if (!IsModifierDown(Shift)) return;
  FCfgNewPage = -1;
  if (nAxis == 0 && FChart->BottomAxis().Visible()) FCfgNewPage = 2;
  if (nAxis == 1) FCfgNewPage = 3;
  if (nAxis == 2) FCfgNewPage = 4;
  SetViewPage(cVIEW_CFG);
}

void TForm1::GUI_GraphClickLegend(int nSeries, Qt::KeyboardModifiers Shift, bool bSwitched) {
  // A modifier click on an entry opens the configuration page at section 1.
  if (nSeries < 0 || nSeries >= FDataBase->Curve_Count()) return;
  if (IsModifierDown(Shift)) {
    FCfgNewPage = 1;
    SetViewPage(cVIEW_CFG);
    return;
  }
  // only a click on the check box changes the curve's shown state; a click on the entry's text changes nothing
  if (FChart->Legend().CheckBoxes && bSwitched) {
    // The check box's change reaches Curve_SetLimitLines for that curve.
    FDataBase->Curve_SetLimitLines(nSeries);
    SetModified(true);
  }
}

// With a modifier held, a click on a curve opens the configuration page at section 1, as a
// modifier click on its legend entry does.
void TForm1::GUI_GraphClickSeries(Qt::KeyboardModifiers Shift) {
  if (!IsModifierDown(Shift)) return;
  FCfgNewPage = 1;
  SetViewPage(cVIEW_CFG);
}

// With a modifier held, a click on the title opens the configuration page at section 0.
void TForm1::GUI_GraphClickTitle(Qt::KeyboardModifiers Shift) {
  if (!IsModifierDown(Shift)) return;
  FCfgNewPage = 0;
  SetViewPage(cVIEW_CFG);
}

// Copies the cross-hair's six labels into the readout row under the chart, in order.
void TForm1::UpdateCrossHairLabels() {
  QLabel* labels[6] = {Label1, Label2, Label3, Label4, Label5, Label6};
  for (int i = 0; i < 6; ++i) labels[i]->setText(FCrossHair->Label(i));
}

void TForm1::UpdateOverlayRect() {
  // While a note is dragged, the overlay shows the moved label's frame instead of the zoom
  // rectangle, and it is hidden when that frame is empty.
  if (FMarksDragIndex >= 0) {
    KeldaChart->SetZoomRect(!FMarksDragRect.isEmpty(), FMarksDragRect, false);
    return;
  }
  KeldaChart->SetZoomRect(FZoomAndScroll->RectVisible(), FZoomAndScroll->Rect(), FZoomAndScroll->RectRed());
}

// ---------------------------------------------------------------------------------------------------------------
// The mouse on the chart

namespace {
// Right and middle map to their own values; any other button counts as the left button.
TMouseButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return TMouseButton::mbRight;
  if (b == Qt::MiddleButton) return TMouseButton::mbMiddle;
  return TMouseButton::mbLeft;
}
}  // namespace

void TForm1::Graph_OnMouseDown(QMouseEvent* e) {
  // Ignored without an open file or while a load runs.
  if (FDataBase->sFilename().isEmpty() || !FFileThread.isNull()) return;
  const QPoint pos = e->position().toPoint();
  // In text mode, a plain left click on empty space adds a note there. A right click on a note
  // opens its menu, and a left click starts a drag when the drag tool is active.
  if (spbTextModify->isChecked() && FMarks) {
    SetModified(true);
    const int marks = FChart->SeriesIndexOf(FMarks);
    const int index = KeldaChart->MarkAt(marks, pos);
    if (index < 0) {
      if (e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier) EditNote(-1, pos);
      return;
    }
    const QRect label = KeldaChart->MarkRectOf(marks, index);
    const QPoint point(qRound(FChart->BottomAxis().CalcPosValue(FMarks->XValue(index))),
                       qRound(FChart->LeftAxis().CalcPosValue(FMarks->YValue(index))));
    // The label's offset from its data point. A label at (110, 40) for a point at (100, 60) gives
    // DX 10 and DY -20; MarksDragged subtracts these from the label's new corner to find the
    // point's new place.
    FMarksDX = label.left() - point.x();
    FMarksDY = label.top() - point.y();
    if (e->button() == Qt::RightButton) {
      PopupMenu2->setProperty("tag", index);
      PopupMenu2->popup(KeldaChart->PlotWidget()->mapToGlobal(pos));
    } else if (e->button() == Qt::LeftButton && FMarksTool && FMarksTool->Active()) {
      FMarksDragIndex = index;
      FMarksDragStart = pos;
      FMarksDragRect = label;
      UpdateOverlayRect();
    }
    return;
  }
  // A press inside the legend is left to the legend's own click handling.
  if (KeldaChart->LegendRect().contains(pos)) return;
  // a press on a cursor belongs to the cursor: the left button drags it, and no button zooms or scrolls
  if (FCrossHair->IsClicked(pos.x(), pos.y())) {
    if (e->button() == Qt::LeftButton) FCrossHair->BeginDrag(pos.x(), pos.y());
    return;
  }
  // The plot's bounds are passed on each press, so zooming uses the widget's current size after
  // any resize.
  FZoomAndScroll->SetChartBounds(KeldaChart->PlotWidget()->rect());
  FZoomAndScroll->MouseDown(ButtonOf(e->button()), pos.x(), pos.y());
}

// A move goes to a note drag first, then to a cursor drag; in text mode it goes nowhere else.
// Otherwise it goes to zoom and scroll, and the redo state follows.
void TForm1::Graph_OnMouseMove(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (FMarksDragIndex >= 0) {
    const QRect start = KeldaChart->MarkRectOf(FChart->SeriesIndexOf(FMarks), FMarksDragIndex);
    // The frame follows the mouse from the label's place at the press.
    FMarksDragRect = start.translated(pos - FMarksDragStart);
    UpdateOverlayRect();
    return;
  }
  if (FCrossHair->Dragging()) {
    FCrossHair->DragTo(pos.x(), pos.y());
    return;
  }
  if (spbTextModify->isChecked()) return;
  FZoomAndScroll->MouseMove(pos.x(), pos.y());
  UpdateRedo();
}

// A release ends the note drag or cursor drag that is running. A note moves only when the mouse
// ends somewhere other than where it was pressed, so a plain click leaves it in place.
void TForm1::Graph_OnMouseUp(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (FMarksDragIndex >= 0) {
    const int index = FMarksDragIndex;
    const QRect label = KeldaChart->MarkRectOf(FChart->SeriesIndexOf(FMarks), index).translated(pos - FMarksDragStart);
    FMarksDragIndex = -1;
    FMarksDragRect = QRect();
    UpdateOverlayRect();
    if (pos != FMarksDragStart) MarksDragged(index, label.topLeft());
    return;
  }
  if (FCrossHair->Dragging()) {
    FCrossHair->EndDrag();
    return;
  }
  if (spbTextModify->isChecked()) return;
  // Only a zoom or scroll that ZoomAndScroll reports as done marks the file modified.
  if (FZoomAndScroll->MouseUp(ButtonOf(e->button()), pos.x(), pos.y())) SetModified(true);
  UpdateRedo();
}

// ---------------------------------------------------------------------------------------------------------------
// Notes

void TForm1::CreateMarksTool() {
  // The tool starts off, and AppIdle switches it with the text-modify button. Its drag callback is
  // empty, because the window moves notes itself through Graph_OnMouseDown, Graph_OnMouseMove and
  // Graph_OnMouseUp.
  FMarksTool = FChart->AddTool<TDragMarksTool>();
  FMarksTool->SetActive(false);
  FMarksTool->OnDraggedMark = [](int) {};
}

void TForm1::CreateMarksSeries() {
  // The series left from the file before is deleted first, so the chart holds one notes series.
  // The new one is hidden from the legend, has no point symbols, shows its marks as plain text
  // without arrows, sits on the left axis and stays inactive until a note is added.
  const int old = FMarks ? FChart->SeriesIndexOf(FMarks) : -1;
  if (old >= 0) FChart->DeleteSeries(old);
  FMarks = FChart->AddSeries<TPointSeries>();
  FMarks->SetTitle(QStringLiteral("Comment"));
  FMarks->SetShowInLegend(false);
  TSeriesPointer pointer = FMarks->Pointer();
  pointer.Visible = false;
  FMarks->SetPointer(pointer);
  TSeriesMarks marks = FMarks->Marks();
  marks.Visible = true;
  marks.Transparent = true;
  marks.Shadow = false;
  marks.ArrowVisible = false;
  FMarks->SetMarks(marks);
  FMarks->SetVertAxis(TVertAxis::aLeftAxis);
  FMarks->SetActive(false);
  FChart->BottomAxis().SetValueFormat(FChart->BottomAxis().ValueFormat());  // labels stay values
  if (FMarksTool) FMarksTool->SetSeries(FMarks);
}

void TForm1::ResetTextButtons() {
  // isVisibleTo asks about the panel within the button bar itself, so the answer holds even before
  // the window is shown.
  panSpeedButtonsText->setVisible(panSpeedButtonsGraph->isVisibleTo(panSpeedButtons) && FDataBase &&
                                  FDataBase->Curve_Count() > 0);
  spbTextModify->setChecked(false);
  if (FMarksTool) FMarksTool->SetActive(false);
  spbTextInsert->setEnabled(false);
}

// Adding the first note also shows the notes series.
void TForm1::MarksInsertText(const QString& sText, double X, double Y) {
  if (!FMarks) return;
  FMarks->AddXY(X, Y, sText, chart::clTeeColor);
  if (!FMarks->Active()) FMarks->SetActive(true);
}

void TForm1::InsertText(const QString& sText, int, int) {
  // The place arguments are ignored: the note goes to the visible area's top-left corner, at the
  // bottom axis's minimum and the left axis's maximum.
  MarksInsertText(sText, FChart->BottomAxis().Minimum(), FChart->LeftAxis().Maximum());
}

void TForm1::menGraphNoteClick() {
  // Without a notes series, the menu tick is only cleared.
  if (!FMarks) {
    menGraphNote->setChecked(false);
    return;
  }
  if (FChart->LeftAxis().Visible()) {
    FMarks->SetActive(!FMarks->Active());
  } else {
    FMarks->SetActive(false);
    KeldaDlg.ShowMsgBox(T(rsNoteNeedsLeftAxis), mtInformation, {mbOK}, mbOK);
  }
  menGraphNote->setChecked(FMarks->Active());
  // Runs the idle step at once, so the text buttons follow the new state without waiting.
  AppIdle();
}

void TForm1::EditNote(int nIndex, QPoint ChartPos) {
  // Notes are edited only while the drag tool is active, that is, while text mode is on. The pixel
  // position is turned into axis values for a new note; an index of -1 adds a note, and an
  // existing index past the end is ignored.
  if (!FMarks || !FMarksTool || !FMarksTool->Active()) return;
  const double x = FChart->BottomAxis().CalcPosPoint(ChartPos.x());
  const double y = FChart->LeftAxis().CalcPosPoint(ChartPos.y());
  const QPoint screen = KeldaChart->PlotWidget()->mapToGlobal(ChartPos);
  QString text = nIndex < 0 ? QString() : FMarks->MarkText(nIndex);
  if (!NoteTextQuery(screen, nIndex < 0 ? T(rsNoteNew) : T(rsNoteModify), text)) return;
  if (nIndex < 0) {
    FMarks->AddXY(x, y, text, chart::clTeeColor);
  } else if (nIndex < FMarks->Count()) {
    FMarks->SetMarkText(nIndex, text);
  }
  SetModified(true);
}

// The dialog is sized in units of the font: cx is the average width of the 52 letters and cy the
// line height, with widths in quarters of cx and heights in eighths of cy. With cx 7 and cy 16 the
// dialog is 315 × 126 pixels.
bool TForm1::NoteTextQuery(QPoint ScreenPos, const QString& sCaption, QString& sText) {
  QDialog dlg(this);
  dlg.setObjectName(QStringLiteral("NoteTextQuery"));
  dlg.setWindowTitle(sCaption);
  const QFontMetrics fm(dlg.font());
  const int cx = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
  const int cy = fm.height();
  auto mul = [](int a, int b, int c) { return a * b / c; };
  dlg.setFixedSize(mul(180, cx, 4), mul(63, cy, 8));
  auto* edit = new QLineEdit(&dlg);
  edit->setObjectName(QStringLiteral("Edit"));
  edit->setGeometry(mul(8, cx, 4), mul(19, cy, 8), mul(164, cx, 4), edit->sizeHint().height());
  edit->setMaxLength(255);
  edit->setText(sText);
  edit->selectAll();
  auto* ok = new QPushButton(T(rsMsgOK), &dlg);
  ok->setDefault(true);
  ok->setGeometry(mul(38, cx, 4), mul(41, cy, 8), mul(50, cx, 4), mul(14, cy, 8));
  auto* cancel = new QPushButton(T(rsMsgCancel), &dlg);
  cancel->setGeometry(mul(92, cx, 4), mul(41, cy, 8), mul(50, cx, 4), mul(14, cy, 8));
  connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
  // at the mouse, moved left/up so that it ends inside the main window, then right/down so that it starts inside
  const QRect main = frameGeometry();
  // Right and bottom are clamped first and left and top last, so a dialog larger than the window
  // is aligned to the window's top-left corner.
  QRect r(ScreenPos, dlg.size());
  if (r.right() > main.right()) r.moveRight(main.right());
  if (r.bottom() > main.bottom()) r.moveBottom(main.bottom());
  if (r.left() < main.left()) r.moveLeft(main.left());
  if (r.top() < main.top()) r.moveTop(main.top());
  dlg.move(r.topLeft());
  FLastNoteDialogRect = r;
  // The text is changed only on OK.
  if (dlg.exec() != QDialog::Accepted) return false;
  sText = edit->text();
  return true;
}

// Subtracting the offsets from the label's new corner gives the point's new pixel place, which is
// turned into axis values. A label moved to (150, 40) with DX 10 and DY -20 puts the point at
// (140, 60).
void TForm1::MarksDragged(int nIndex, QPoint LabelTopLeft) {
  if (!FMarks || nIndex < 0 || nIndex >= FMarks->Count()) return;
  const QString text = FMarks->MarkText(nIndex);
  const double x = FChart->BottomAxis().CalcPosPoint(LabelTopLeft.x() - FMarksDX);
  const double y = FChart->LeftAxis().CalcPosPoint(LabelTopLeft.y() - FMarksDY);
  // the points stay ordered by time: the note is taken out and put in again at its new place
  FMarks->Delete(nIndex);
  // The note keeps its text and gets the new values.
  FMarks->AddXY(x, y, text, chart::clTeeColor);
  SetModified(true);
}

void TForm1::PopupMenu2Click(QAction* item) {
  // The index stored when the menu opened is checked again, because the notes can have changed in
  // the meantime.
  const int index = PopupMenu2->property("tag").toInt();
  if (!FMarks || index < 0 || index >= FMarks->Count()) return;
  if (item == pop2Modify) {
    // The note's point is turned back into pixels, and the edit dialog opens there.
    const QPoint pos(qRound(FChart->BottomAxis().CalcPosValue(FMarks->XValue(index))),
                     qRound(FChart->LeftAxis().CalcPosValue(FMarks->YValue(index))));
    EditNote(index, pos);
  } else if (item == pop2Delete) {
    FMarks->Delete(index);
    SetModified(true);
  }
}

// Only in text mode. Each active annotation tool is hit-tested by its text's bounding box, widened
// by 3 pixels left and right and 2 pixels up and down, then moved to the tool's Left + 3 and Top +
// 2. The first tool hit is edited and the search stops there.
void TForm1::Graph_OnDblClick(QMouseEvent* e) {
  if (!spbTextModify->isChecked()) return;
  const QPoint pos = e->position().toPoint();
  for (int i = 0; i < FChart->ToolCount(); ++i) {
    auto* note = dynamic_cast<TAnnotationTool*>(FChart->Tool(i));
    if (!note || !note->Active()) continue;
    const QFontMetrics fm(QFont(note->Font().Name, note->Font().Size));
    const QRect r = fm.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, note->Text())
                        .adjusted(-3, -2, 3, 2)
                        .translated(note->Left() + 3, note->Top() + 2);
    if (!r.contains(pos)) continue;
    QString text = note->Text();
    if (NoteTextQuery(KeldaChart->PlotWidget()->mapToGlobal(pos), T(rsHintTextInsert), text)) {
      note->SetText(text);
      SetModified(true);
    }
    return;
  }
}

}  // namespace tz8::viewer
