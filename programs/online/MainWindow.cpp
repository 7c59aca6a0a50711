/*
 * Main window of the online display: a QStackedWidget whose five pages (search, live chart, save
 * progress, chart properties, monitor) are switched by ShowPage, which also sets the title, the
 * menus and the buttons for each page and state. A search starts a read-info command thread, and
 * its report, delivered as a window message through event and OnCommThread, fills the channel list
 * in ReadingDone. Next builds one chart series per checked channel and starts Timer1; each tick
 * starts a live-values command whose report PollDone applies. Only one command runs at a time
 * (FCommThread), and FTimerTag, FPollCancelled and FSearchAfterPoll carry a cancelled command's
 * state until its report arrives. Saving runs in a separate thread that reports progress and its
 * end the same way.
 */
#include "MainWindow.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ChartWidget.h"
#include "DialogScript.h"
#include "Exceptions.h"
#include "KeldaDateTime.h"
#include "KeldaDlg.h"
#include "KeldaPortCombo.h"
#include "KeldaPortList.h"
#include "KeldaRegSettings.h"
#include "LiveUpdate.h"
#include "MseSettings.h"
#include "NumberFormat.h"
#include "OnlineTexts.h"
#include "SaveFileThread.h"
#include "SelfPath.h"
#include "SetupCommThreadKeldaT9.h"
#include "StringGrid.h"
#include "ValidateEdit.h"
#include "WheelGuard.h"
#include "WinColor.h"
#include "WinTools.h"
#include "WindowMessage.h"

namespace tz8::online {

using chart::TChartSeries;
using chart::TFastLineSeries;

namespace {

// A shorthand for GetLanguageText, used for every translated text below.
QString Text(const TResString& s) { return GetLanguageText(s); }

// Set by closeEvent when a save or command thread does not end within its bounded wait, and never
// cleared again.
bool gWorkerLeftRunning = false;

// Bounded waits when the window closes while a worker runs.
constexpr int cCLOSE_WAIT_POLL_MS = 5000;
constexpr int cCLOSE_WAIT_SAVE_MS = 30000;

// The leading stretch right-aligns the buttons; the layout has no parent until the caller adds it
// to one.
QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (QWidget* b : buttons) row->addWidget(b);
  return row;
}

// Uses '.' as the decimal separator in every locale, the same one TextToFloat reads, so an axis
// field shown by FillAxisTabs parses back unchanged.
QString FloatText(double v) { return FloatToStrGeneral(v, QLatin1Char('.')); }

// The curve table's designed column widths: number, name, axis, colour, line width.
constexpr int cCurveCfgWidths[] = {60, 150, 70, 70, 70};

// Returns false when the text is no number in that form, and ApplyAxisTab then refuses the tab.
bool TextToFloat(const QString& text, double& v) { return TryTextToFloat(text, v, QLatin1Char('.')); }

}  // namespace

// Reports the flag set by closeEvent, so it stays true once any close has timed out.
bool TForm1::WorkerLeftRunning() { return gWorkerLeftRunning; }

// The order matters: LoadLanguageRes needs the widgets and actions of both Create steps, TSettings
// needs FChart and Timer1 from CreateComponents, and UpdateTimeWindowMenu reads FSettings.
TForm1::TForm1(const QStringList& arguments, QWidget* parent) : QMainWindow(parent) {
  // A new device model: the command thread treats the next logger as a new one.
  CurrentKelda = KeldaList.Add();
  CurrentKelda->bNEW = true;

  // With the table's "V" prefix the title is "Log-Tz8 Online V" followed by the executable's
  // version string.
  FsTitle = QStringLiteral("Log-Tz8 Online ") + Text(rsVersionPrefix) + GetVersionString(SelfExecutablePath());
  SetApplicationTitle(QStringLiteral("Online "), this);

  CreateComponents();
  CreateMenus();
  LoadLanguageRes();

  FAllChannelList = std::make_unique<TChannelList>(true);
  FUsedChannelList = std::make_unique<TChannelList>(false);
  // A value of 2 makes the next FitMonitorGrid fit the columns as well as the cells.
  FDrawMonitorGrid = 2;
  FSettings = std::make_unique<TSettings>(FChart, FUsedChannelList.get(), Timer1);
  // A stored rate below cONLINE_RATE_FLOOR is raised to the floor.
  FSettings->OnlineRate().Value = std::max(RegOnline.Rate, cONLINE_RATE_FLOOR);

  ShowPage(cPAGE_SEARCH, 0);
  ResetSelectButton();
  FDataFile = RegGeneral.sRegFileDir;
  FTemplateFile = RegGeneral.sRegTemplateFile;
  // The saved size is used only when the window was not maximized and both dimensions are
  // positive; otherwise the 800 by 600 from CreateComponents stays.
  if (!RegOnline.ScreenFull && RegOnline.ScreenWidth > 0 && RegOnline.ScreenHeight > 0)
    resize(RegOnline.ScreenWidth, RegOnline.ScreenHeight);
  UpdateTimeWindowMenu();

  // The port list offers loggers of this class, from PC version 0x106 on.
  SetValidClassCount(1);
  SetValidClass(0, 0x660E, 0x106, 0);
  new TPortChangePoll(this);

  // A command-line r: switch of "o" in any case (1) takes precedence over the registry's autostart
  // (2).
  if (GetSwitchValue(arguments, QStringLiteral("r:"), QString()).compare(QLatin1String("o"), Qt::CaseInsensitive) == 0)
    FiOnlineAutostart = 1;
  else if (RegOnline.Autostart)
    FiOnlineAutostart = 2;
  // Autostart begins reading the logger at once, through the same path as the Search button;
  // without it only the port list is searched.
  if (FiOnlineAutostart > 0)
    btnScanStopClick();
  else
    StartPortSearchOnce(this);
}

// Saves the window size only when it is not maximized, so a maximized close keeps the last normal
// size in the settings.
TForm1::~TForm1() {
  RegOnline.ScreenFull = isMaximized();
  if (!RegOnline.ScreenFull) {
    RegOnline.ScreenWidth = width();
    RegOnline.ScreenHeight = height();
  }
  SaveSettings(QLatin1String(cKEY_ONLINE));
  Timer1->stop();
  // The chart goes with its widgets; the settings refer to it.
  FSettings.reset();
  // The channel lists go after the settings, which hold a pointer to the used list.
  FUsedChannelList.reset();
  FAllChannelList.reset();
}

// ---- components ----------------------------------------------------------------------------------------------

void TForm1::CreateComponents() {
  // A default size that the constructor may replace with the saved one.
  resize(800, 600);
  auto* central = new QWidget(this);
  setCentralWidget(central);
  OvcNotebook1 = new QStackedWidget(central);
  OvcNotebook1->setFocusPolicy(Qt::NoFocus);
  auto* top = new QVBoxLayout(central);
  top->setContentsMargins(4, 4, 4, 4);
  top->addWidget(OvcNotebook1);
  // Pages get their stack indices in the order they are made here, 0 to 4, and ShowPage sets the
  // index directly from the cPAGE_ value, so the blocks must stay in this order.
  auto newPage = [this] {
    auto* page = new QWidget(OvcNotebook1);
    OvcNotebook1->addWidget(page);
    return page;
  };

  // 0 search
  QWidget* pgSearch = newPage();
  Label1 = new QLabel(pgSearch);
  sbnInterfaceRefresh = new QToolButton(pgSearch);
  sbnInterfaceRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  cbxPort = new QComboBox(pgSearch);
  cbxPort->setMinimumWidth(280);
  btnScanStop = new QPushButton(pgSearch);
  btnSelect = new QPushButton(pgSearch);
  btnShow = new QPushButton(pgSearch);
  btnExit0 = new QPushButton(pgSearch);
  // Columns hold the check box with the row number, the module, the sensor and the unit (the
  // headers set in LoadLanguageRes).
  ListView1 = new QTreeWidget(pgSearch);
  ListView1->setRootIsDecorated(false);
  ListView1->setColumnCount(4);
  ListView1->setColumnWidth(0, 100);
  ListView1->setColumnWidth(1, 200);
  ListView1->setColumnWidth(2, 100);
  ListView1->setColumnWidth(3, 100);
  {
    auto* l = new QVBoxLayout(pgSearch);
    auto* portRow = new QHBoxLayout;
    portRow->setSpacing(1);  // the combo box directly right of its refresh button
    portRow->addWidget(Label1);
    portRow->addSpacing(6);
    portRow->addWidget(sbnInterfaceRefresh);
    portRow->addWidget(cbxPort, 1);
    portRow->addSpacing(6);
    portRow->addWidget(btnScanStop);
    l->addLayout(portRow);
    l->addWidget(ListView1, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(btnSelect);
    row->addStretch();
    row->addWidget(btnShow);
    row->addWidget(btnExit0);
    l->addLayout(row);
  }

  // 1 online: the live chart (legend with check boxes, foot text at the left, right axis hidden, no grids).
  QWidget* pgOnline = newPage();
  // The chart object belongs to the window, not to the online page; the TChartWidget only shows
  // it, and TSettings refers to it as well.
  FChart = new chart::TChart(this);
  {
    chart::TChartLegend legend = FChart->Legend();
    legend.CheckBoxes = true;
    FChart->SetLegend(legend);
    chart::TChartText foot = FChart->Foot();
    foot.Alignment = chart::TTextAlignment::taLeft;
    // A one-space foot is restored by btnShowClick and btnClearClick and replaced by the start
    // time in PollDone.
    foot.Text = QStringList{QStringLiteral(" ")};
    FChart->SetFoot(foot);
    chart::TChartText title = FChart->Title();
    title.Visible = false;
    FChart->SetTitle(title);
    FChart->RightAxis().SetVisible(false);
    FChart->LeftAxis().SetGridVisible(false);
    FChart->RightAxis().SetGridVisible(false);
    FChart->BottomAxis().SetGridVisible(false);
    FChart->LeftAxis().SetRoundLimits(true);
    FChart->RightAxis().SetRoundLimits(true);
    FChart->BottomAxis().SetTimeSteps(true);
    // An axis without a number format of its own labels in the shortest general form (3.6535, 45, 0.5).
    FChart->OnGetAxisLabel = [](const chart::TChartAxis& axis, double value, QString& text) {
      if (axis.ValueFormat().isEmpty()) text = FloatToStrGeneral(value, QLatin1Char('.'), 10);
    };
  }
  Chart1 = new chart::TChartWidget(FChart, pgOnline);
  btnStartStop = new QPushButton(pgOnline);
  btnBack = new QPushButton(pgOnline);
  btnExit = new QPushButton(pgOnline);
  {
    auto* l = new QVBoxLayout(pgOnline);
    l->addWidget(Chart1, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(btnBack);
    row->addStretch();
    row->addWidget(btnStartStop);
    row->addWidget(btnExit);
    l->addLayout(row);
  }

  // 2 save
  QWidget* pgSave = newPage();
  ProgressBar1 = new QProgressBar(pgSave);
  ProgressBar1->setRange(0, 100);
  btnCancel = new QPushButton(QStringLiteral("&Abbruch"), pgSave);  // no text-table entry: the same in every language
  {
    auto* l = new QVBoxLayout(pgSave);
    l->addStretch();
    l->addWidget(ProgressBar1);
    l->addStretch();
    l->addLayout(ButtonRow({btnCancel}));
  }

  // 3 chart properties
  QWidget* pgCfg = newPage();
  // Starts at the designed widths; FitCurveTableColumns widens them later for the actual texts.
  otbCurveCfg = new QTableWidget(pgCfg);
  otbCurveCfg->setColumnCount(5);
  for (int c = 0; c < 5; ++c) otbCurveCfg->setColumnWidth(c, cCurveCfgWidths[c]);
  otbCurveCfg->verticalHeader()->setVisible(false);
  otbCurveCfg->setSelectionMode(QAbstractItemView::SingleSelection);
  PageControl1 = new QTabWidget(pgCfg);
  // The format list is read once and offered in every axis tab's editable combo box.
  const QStringList formats = CommaTextToList(GetNumberFormatList());
  // The tabs are made in AxisTabs order: 0 the time (bottom) axis, 1 the left axis, 2 the right
  // axis, the order FillAxisTabs, ApplyAxisTab and LoadLanguageRes assume.
  for (TAxisTab& tab : AxisTabs) {
    auto* page = new QWidget(PageControl1);
    tab.edMin = new TValidateEdit(page);
    tab.edMax = new TValidateEdit(page);
    tab.cbAuto = new QCheckBox(page);
    tab.edInc = new TValidateEdit(page);
    tab.cbFormat = new QComboBox(page);
    tab.cbFormat->setEditable(true);
    tab.cbFormat->addItems(formats);
    for (TValidateEdit* e : {tab.edMin, tab.edMax, tab.edInc}) e->SetMode(vmFloat);
    auto* grid = new QGridLayout(page);
    // The captions sit in column 0 at rows 0, 1, 3 and 4, where LoadLanguageRes looks them up by
    // position, so moving them breaks the translated texts.
    grid->addWidget(new QLabel(page), 0, 0);
    grid->addWidget(tab.edMin, 0, 1);
    grid->addWidget(new QLabel(page), 1, 0);
    grid->addWidget(tab.edMax, 1, 1);
    grid->addWidget(tab.cbAuto, 2, 1);
    grid->addWidget(new QLabel(page), 3, 0);
    grid->addWidget(tab.edInc, 3, 1);
    grid->addWidget(new QLabel(page), 4, 0);
    grid->addWidget(tab.cbFormat, 4, 1);
    // The stretch row below the fields keeps them at the top of the tab.
    grid->setRowStretch(5, 1);
    PageControl1->addTab(page, QString());
  }
  btnCfgOK = new QPushButton(pgCfg);
  {
    auto* l = new QVBoxLayout(pgCfg);
    l->addWidget(otbCurveCfg, 1);
    l->addWidget(PageControl1);
    l->addLayout(ButtonRow({btnCfgOK}));
  }
  // The wheel over an unfocused axis, line width or axis field scrolls the curve table and never changes it.
  TWheelGuard::Guard(pgCfg);

  // 4 monitor: channel name, value, unit in large print; no fixed rows or columns.
  QWidget* pgMonitor = newPage();
  StringGrid1 = new QTableWidget(pgMonitor);
  StringGrid1->setColumnCount(3);
  StringGrid1->horizontalHeader()->setVisible(false);
  StringGrid1->verticalHeader()->setVisible(false);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
  StringGrid1->setFocusPolicy(Qt::NoFocus);
  {
    QFont f = StringGrid1->font();
    f.setPointSize(28);
    f.setBold(true);
    StringGrid1->setFont(f);
    auto* l = new QVBoxLayout(pgMonitor);
    l->addWidget(StringGrid1, 1);
  }

  // The first tick comes cFIRST_POLL_MS after a start; Timer1Timer then switches to the settings'
  // poll interval.
  Timer1 = new QTimer(this);
  Timer1->setInterval(cFIRST_POLL_MS);
  // statusBar() creates the status bar now, before ShowPage and SetStatus use it.
  statusBar();

  // Buttons and lists.
  connect(btnScanStop, &QPushButton::clicked, this, &TForm1::btnScanStopClick);
  // FSelectTag 0 means the button checks every row, 1 that it unchecks them; signals are blocked
  // so itemChanged does not call ListViewChange for each row, and it is called once at the end.
  connect(btnSelect, &QPushButton::clicked, this, [this] {
    const bool check = FSelectTag == 0;
    {
      const QSignalBlocker block(ListView1);
      for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        ListView1->topLevelItem(i)->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
    }
    FSelectTag = check ? 1 : 0;
    btnSelect->setText(Text(check ? rsSelectNone : rsSelectAll));
    ListViewChange();
  });
  connect(ListView1, &QTreeWidget::itemChanged, this, [this] { ListViewChange(); });
  connect(btnShow, &QPushButton::clicked, this, &TForm1::btnShowClick);
  connect(btnExit0, &QPushButton::clicked, this, &QWidget::close);
  connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
  connect(btnStartStop, &QPushButton::clicked, this, &TForm1::btnStartStopClick);
  // Back returns in state 2 (Next on), since the channel list and its checks are still there.
  connect(btnBack, &QPushButton::clicked, this, [this] { ShowPage(cPAGE_SEARCH, 2); });
  // Cancel only asks the save thread to end; the page changes when its done report reaches
  // OnFileThread.
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    if (FSaveFileThread) FSaveFileThread->Terminate();
  });
  connect(btnCfgOK, &QPushButton::clicked, this, &TForm1::btnCfgOKClick);
  // The flag makes the port list pop up once this search reports, if the search page is still
  // shown.
  connect(sbnInterfaceRefresh, &QToolButton::clicked, this, [this] {
    FShowInterfaceList = true;
    StartPortSearch(this, mptLIST);
  });
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  connect(Chart1, &chart::TChartWidget::LegendClicked, this, [this] { FSettings->Refresh(false); });
  // Leaving a tab applies its fields first; FFillingCfg keeps this handler out of the way when the
  // code itself changes the tab, in FillAxisTabs or in the revert below.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    if (FFillingCfg || index == FCurrentAxisTab) return;
    const int left = FCurrentAxisTab;
    if (!ApplyAxisTab(left)) {
      // The change is refused: back to the tab whose input is wrong.
      FFillingCfg = true;
      PageControl1->setCurrentIndex(left);
      FFillingCfg = false;
      return;
    }
    FCurrentAxisTab = index;
  });
  // Toggling automatic enables or disables the tab's minimum and maximum fields.
  for (int t = 0; t < 3; ++t)
    connect(AxisTabs[t].cbAuto, &QCheckBox::toggled, this, [this, t] { UpdateAxisTabEnabling(t); });
}

// Menus and actions are made with empty texts; LoadLanguageRes fills them in.
void TForm1::CreateMenus() {
  QMenuBar* bar = menuBar();
  meFile = bar->addMenu(QString());
  meUseTemplate = meFile->addAction(QString(), this, &TForm1::UseTemplateClick);
  meSaveAsTemplate = meFile->addAction(QString(), this, &TForm1::SaveAsTemplateClick);
  meSaveAs = meFile->addAction(QString(), this, &TForm1::SaveAsClick);

  meView = bar->addMenu(QString());
  // The group makes the two view items exclusive; their check marks are set again when the menu
  // opens, since the page can change without them.
  auto* viewGroup = new QActionGroup(this);
  // State 2 is handled by neither branch of ShowPage's online case, so switching views leaves the
  // start/stop state and the buttons as they are.
  meViewGraph = meView->addAction(QString(), this, [this] { ShowPage(cPAGE_ONLINE, 2); });
  meViewMonitor = meView->addAction(QString(), this, [this] { ShowPage(cPAGE_MONITOR, 0); });
  for (QAction* a : {meViewGraph, meViewMonitor}) {
    a->setCheckable(true);
    viewGroup->addAction(a);
  }
  connect(meView, &QMenu::aboutToShow, this, [this] {
    meViewGraph->setChecked(OvcNotebook1->currentIndex() == cPAGE_ONLINE);
    meViewMonitor->setChecked(OvcNotebook1->currentIndex() == cPAGE_MONITOR);
  });

  meGraph = bar->addMenu(QString());
  meClear = meGraph->addAction(QString(), this, &TForm1::btnClearClick);
  meProperties = meGraph->addAction(QString(), this, [this] { ShowPage(cPAGE_CFG, 0); });
  meGridLine = meGraph->addMenu(QString());
  // Toggles the left axis grid in the settings (Axes[1]) and then makes the chart follow it;
  // Axes[2] is the right axis.
  meGridLeft = meGridLine->addAction(QString(), this, [this] {
    TMseBool& grid = FSettings->Axes[1].bGrid;
    grid = {!grid.Value, true};
    FChart->LeftAxis().SetGridVisible(grid.Value);
  });
  meGridRight = meGridLine->addAction(QString(), this, [this] {
    TMseBool& grid = FSettings->Axes[2].bGrid;
    grid = {!grid.Value, true};
    FChart->RightAxis().SetGridVisible(grid.Value);
  });
  meGridLeft->setCheckable(true);
  meGridRight->setCheckable(true);
  connect(meGridLine, &QMenu::aboutToShow, this, [this] {
    meGridLeft->setChecked(FSettings->Axes[1].bGrid.Value);
    meGridRight->setChecked(FSettings->Axes[2].bGrid.Value);
  });
  // Legend and start-time items toggle the chart's flags directly; their check marks are read from
  // the chart when the menu opens.
  meLegend = meGraph->addAction(QString(), this, [this] {
    chart::TChartLegend legend = FChart->Legend();
    legend.Visible = !legend.Visible;
    FChart->SetLegend(legend);
  });
  meStartTime = meGraph->addAction(QString(), this, [this] {
    chart::TChartText foot = FChart->Foot();
    foot.Visible = !foot.Visible;
    FChart->SetFoot(foot);
  });
  meLegend->setCheckable(true);
  meStartTime->setCheckable(true);
  connect(meGraph, &QMenu::aboutToShow, this, [this] {
    meLegend->setChecked(FChart->Legend().Visible);
    meStartTime->setChecked(FChart->Foot().Visible);
  });

  meRate = meGraph->addMenu(QString());
  auto* rateGroup = new QActionGroup(this);
  // Each item stores its rate in ms; picking one resets the timer to cFIRST_POLL_MS, so the next
  // tick comes soon and Timer1Timer sets the new interval.
  auto rateItem = [&](const char* text, int ms) {
    QAction* a = meRate->addAction(QString::fromLatin1(text));
    a->setCheckable(true);
    a->setData(ms);
    rateGroup->addAction(a);
    connect(a, &QAction::triggered, this, [this, a] {
      a->setChecked(true);
      FSettings->OnlineRate() = {a->data().toInt(), true};
      Timer1->setInterval(cFIRST_POLL_MS);
    });
    return a;
  };
  meRate0_05s = rateItem("0.05 s", 50);
  meRate0_1s = rateItem("0.1 s", 100);
  meRate1s = rateItem("1 s", 1000);
  meRate2s = rateItem("2 s", 2000);
  meRate5s = rateItem("5 s", 5000);
  meRate10s = rateItem("10 s", 10000);
  meRate20s = rateItem("20 s", 20000);
  meRate30s = rateItem("30 s", 30000);
  meRate60s = rateItem("60 s", 60000);
  // Nothing faster than the loggers' floor is offered.
  for (QAction* a : {meRate0_05s, meRate0_1s, meRate1s}) a->setVisible(false);
  connect(meRate, &QMenu::aboutToShow, this, &TForm1::UpdateRateMenu);

  meTimeWindow = meGraph->addMenu(QString());
  auto* dtGroup = new QActionGroup(this);
  // Automatic and manual carry -1, so UpdateTimeWindowMenu, which matches only positive seconds,
  // never checks them by value.
  auto dtItem = [&](const QString& text, int seconds) {
    QAction* a = meTimeWindow->addAction(text);
    a->setCheckable(true);
    a->setData(seconds);
    dtGroup->addAction(a);
    return a;
  };
  meDT_auto = dtItem(QString(), -1);
  meDT_10s = dtItem(QStringLiteral("10 s"), 10);
  meDT_30s = dtItem(QStringLiteral("30 s"), 30);
  meDT_1min = dtItem(QStringLiteral("1 min"), 60);
  meDT_30min = dtItem(QStringLiteral("30 min"), 1800);
  meDT_1h = dtItem(QStringLiteral("1 h"), 3600);
  meDT_6h = dtItem(QStringLiteral("6 h"), 21600);
  meDT_24h = dtItem(QStringLiteral("24 h"), 86400);
  meDT_manual = dtItem(QString(), -1);
  // A fixed window stores its seconds, lets the time axis start from the data again and moves it
  // to show the last seconds.
  for (QAction* a : {meDT_10s, meDT_30s, meDT_1min, meDT_30min, meDT_1h, meDT_6h, meDT_24h}) {
    connect(a, &QAction::triggered, this, [this, a] {
      FSettings->DispTime() = {a->data().toInt(), true};
      // The window starts from the data again, then keeps its last seconds.
      FChart->BottomAxis().SetAutomaticMinimum(true);
      SlideTimeWindow(*FSettings);
    });
  }
  // Automatic clears the window (0) and gives the time axis both limits back.
  connect(meDT_auto, &QAction::triggered, this, [this] {
    FSettings->DispTime() = {0, true};
    FChart->BottomAxis().SetAutomatic(true);
  });
  connect(meTimeWindow, &QMenu::aboutToShow, this, &TForm1::UpdateTimeWindowMenu);

  meMonitor = bar->addMenu(QString());
  // A new font sets FDrawMonitorGrid to 2, so FitMonitorGrid fits the columns as well as the
  // cells.
  meSelectFont = meMonitor->addAction(QString(), this, [this] {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, StringGrid1->font(), this);
    if (!ok) return;
    StringGrid1->setFont(font);
    FDrawMonitorGrid = 2;
    FitMonitorGrid();
  });
}

// Sets every translated text of the window; the constructor calls it once, after both Create
// steps.
void TForm1::LoadLanguageRes() {
  Label1->setText(Text(rsPort));
  btnScanStop->setText(Text(rsBtnSearch));
  btnSelect->setText(Text(rsSelectAll));
  btnShow->setText(Text(rsBtnNext));
  btnExit0->setText(Text(rsBtnExit));
  btnExit->setText(Text(rsBtnExit));
  btnBack->setText(Text(rsBtnBack));
  btnStartStop->setText(Text(rsBtnStart));
  btnCfgOK->setText(Text(rsBtnBack));
  ListView1->setHeaderLabels({Text(rsSelect), Text(rsModul), Text(rsSensor), Text(rsUnit)});
  otbCurveCfg->setHorizontalHeaderLabels(
      {Text(rsNumber), Text(rsName), Text(rsAxis), Text(rsColour), Text(rsLineWidth)});
  // Tab texts follow the AxisTabs order: time axis, left axis, right axis.
  const TResString* tabs[] = {&rsTimeAxisX, &rsLeftYAxis, &rsRightYAxis};
  for (int t = 0; t < 3; ++t) {
    PageControl1->setTabText(t, Text(*tabs[t]));
    // The layout is the grid made in CreateComponents, and the captions are found by the positions
    // used there.
    auto* grid = static_cast<QGridLayout*>(PageControl1->widget(t)->layout());
    static_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget())->setText(Text(rsMinimum));
    static_cast<QLabel*>(grid->itemAtPosition(1, 0)->widget())->setText(Text(rsMaximum));
    static_cast<QLabel*>(grid->itemAtPosition(3, 0)->widget())->setText(Text(rsIncrement));
    static_cast<QLabel*>(grid->itemAtPosition(4, 0)->widget())->setText(Text(rsFormat));
    AxisTabs[t].cbAuto->setText(Text(rsAutomaticAxis));
  }
  meFile->setTitle(Text(rsMenuFile));
  meUseTemplate->setText(Text(rsUseTemplate));
  meSaveAsTemplate->setText(Text(rsSaveAsTemplate));
  meSaveAs->setText(Text(rsSaveAs));
  meView->setTitle(Text(rsMenuView));
  meViewGraph->setText(Text(rsMenuGraph));
  meViewMonitor->setText(Text(rsMonitor));
  meGraph->setTitle(Text(rsMenuGraph));
  meClear->setText(Text(rsClear));
  meProperties->setText(Text(rsProperties));
  meGridLine->setTitle(Text(rsGridLine));
  meGridLeft->setText(Text(rsLeft));
  meGridRight->setText(Text(rsRight));
  meLegend->setText(Text(rsLegend));
  meStartTime->setText(Text(rsStartTimeItem));
  meRate->setTitle(Text(rsRefreshRate));
  meTimeWindow->setTitle(Text(rsTimeWindow));
  meDT_auto->setText(Text(rsAutomatic));
  meDT_manual->setText(Text(rsManual));
  meMonitor->setTitle(Text(rsMonitor));
  meSelectFont->setText(Text(rsSelectFont));
}

// ---- pages ---------------------------------------------------------------------------------------------------

QString TForm1::CaptionWithSerial() const {
  // For example FsTitle followed by " [SN12345]"; without a current logger the number is 0.
  return FsTitle + QStringLiteral(" [SN") + QString::number(CurrentKelda ? CurrentKelda->SN : 0) + QStringLiteral("]");
}

// FStartStopTag is 1 only between a start and a stop or poll error.
bool TForm1::Polling() const { return FStartStopTag == 1; }

QString TForm1::StatusText() const { return statusBar()->currentMessage(); }

void TForm1::SetStatus(const QString& text) { statusBar()->showMessage(text); }

// Search states: 0 idle with Next off, 1 reading (Stop text, Next and Exit off), 2 idle with Next
// on. Online states: 0 stopped, 1 polling, and any other value changes only the title and the
// menus. The page index, the minimum size and a cleared status bar follow for every page.
void TForm1::ShowPage(int page, int state) {
  switch (page) {
    case cPAGE_SEARCH:
      setWindowTitle(FsTitle);
      meFile->menuAction()->setEnabled(true);
      meUseTemplate->setEnabled(true);
      meSaveAsTemplate->setEnabled(false);
      // The chart, view and monitor menus need a recording, so they are off on the search page.
      for (QMenu* m : {meGraph, meView, meMonitor}) m->menuAction()->setEnabled(false);
      if (state == 0 || state == 2) {
        FScanStopTag = 0;
        btnScanStop->setText(Text(rsBtnSearch));
        btnShow->setEnabled(state == 2);
        btnExit0->setEnabled(true);
      } else if (state == 1) {
        FScanStopTag = 1;
        btnScanStop->setText(Text(rsBtnStop));
        btnShow->setEnabled(false);
        btnExit0->setEnabled(false);
      }
      // Samples that a poll error left stay savable from here, except while the logger is read again.
      meSaveAs->setEnabled(FKeptRecording && FScanStopTag == 0);
      break;
    case cPAGE_ONLINE:
      setWindowTitle(CaptionWithSerial());
      meFile->menuAction()->setEnabled(true);
      meGraph->menuAction()->setEnabled(true);
      meView->menuAction()->setEnabled(true);
      meMonitor->menuAction()->setEnabled(false);
      if (state == 0) {
        FStartStopTag = 0;
        btnBack->setEnabled(true);
        // Continue when the recording already has samples (StartTime set), Start when it has none.
        btnStartStop->setText(Text(FSettings->StartTime != -1 ? rsBtnContinue : rsBtnStart));
        meClear->setEnabled(true);
        // A recording without a sample has nothing to save (and no start time to name the file after).
        meSaveAs->setEnabled(FSettings->StartTime != -1);
        meUseTemplate->setEnabled(true);
        meSaveAsTemplate->setEnabled(true);
        btnExit->setEnabled(true);
      } else if (state == 1) {
        FStartStopTag = 1;
        btnBack->setEnabled(false);
        btnStartStop->setText(Text(rsBtnStop));
        // While polling nothing that would change or read the recording is offered.
        for (QAction* a : {meClear, meSaveAs, meUseTemplate, meSaveAsTemplate}) a->setEnabled(false);
        btnExit->setEnabled(false);
      }
      break;
    case cPAGE_SAVE:
      ProgressBar1->setValue(0);
      btnCancel->setEnabled(true);
      setWindowTitle(CaptionWithSerial());
      // All menus are off while a save runs, so the recording cannot change under the save thread.
      for (QMenu* m : {meFile, meGraph, meView, meMonitor}) m->menuAction()->setEnabled(false);
      break;
    case cPAGE_CFG:
      setWindowTitle(CaptionWithSerial());
      for (QMenu* m : {meFile, meGraph, meView, meMonitor}) m->menuAction()->setEnabled(false);
      // The properties page is filled from the chart and the settings each time it is shown.
      FillCurveTable();
      FillAxisTabs();
      break;
    case cPAGE_MONITOR: {
      setWindowTitle(CaptionWithSerial());
      meFile->menuAction()->setEnabled(false);
      meGraph->menuAction()->setEnabled(false);
      meView->menuAction()->setEnabled(true);
      meMonitor->menuAction()->setEnabled(true);
      // Active curves get consecutive rows and the others -1; for example, with channel 1 of 0..2
      // inactive, Monitor becomes 0, -1, 1 and the grid has 2 rows.
      int rows = 0;
      for (int i = 0; i < FUsedChannelList->Count(); ++i) {
        TChannel& c = *FUsedChannelList->GetItem(i);
        c.Monitor = FSettings->Curve_IsActive(i) ? rows++ : -1;
      }
      StringGrid1->clearContents();
      StringGrid1->setRowCount(rows);
      for (int i = 0; i < FUsedChannelList->Count(); ++i) {
        const TChannel& c = *FUsedChannelList->GetItem(i);
        if (c.Monitor < 0) continue;
        auto cell = [&](int column, const QString& text) {
          auto* item = new QTableWidgetItem(text);
          // The value column is white and the name and unit columns take the button colour.
          item->setBackground(column == 1 ? QColor(Qt::white) : palette().color(QPalette::Button));
          item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
          StringGrid1->setItem(c.Monitor, column, item);
        };
        cell(0, c.sChannelName + QStringLiteral("  "));
        cell(1, QString());
        cell(2, c.sUnitName + QStringLiteral("  "));
        // A channel without a value keeps an empty value cell until the next PollDone fills it.
        if (!c.sValue.isEmpty()) UpdateMonitorCell(c);
      }
      FitMonitorGrid();
      break;
    }
    default:
      break;
  }
  OvcNotebook1->setCurrentIndex(page);
  // The chart page allows 350 by 250, the monitor page any size, and the other pages at least 600
  // by 500.
  if (page == cPAGE_ONLINE)
    setMinimumSize(350, 250);
  else if (page == cPAGE_MONITOR)
    setMinimumSize(0, 0);
  else
    setMinimumSize(600, 500);
  statusBar()->clearMessage();
}

// ---- search page ---------------------------------------------------------------------------------------------

void TForm1::ResetSelectButton() {
  // FSelectTag 0 goes with the "select all" text; with an empty list the button is off.
  FSelectTag = 0;
  btnSelect->setText(Text(rsSelectAll));
  btnSelect->setEnabled(ListView1->topLevelItemCount() > 0);
}

// While reading (FScanStopTag 1) the page is left alone, so state 1 is not undone by a check
// change; otherwise Next is on only when at least one row is checked.
void TForm1::ListViewChange() {
  btnSelect->setEnabled(ListView1->topLevelItemCount() > 0);
  if (FScanStopTag == 1) return;
  bool any = false;
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
    any = any || ListView1->topLevelItem(i)->checkState(0) == Qt::Checked;
  ShowPage(cPAGE_SEARCH, any ? 2 : 0);
}

// The port is the combo box's current choice; FCommCmd records the command so its report can be
// routed, and FPollCancelled starts false for each new command.
void TForm1::StartCommand(int iCmd) {
  QString port;
  GetSelectedPortName(*cbxPort, port);
  auto* thread = new TSetupCommThread_KeldaT9(this, TAddReport{}, port);
  FCommThread = thread;
  FCommCmd = iCmd;
  FPollCancelled = false;
  thread->Start(iCmd);
}

// While reading, the button is Stop: it either drops a reading that was still waiting or ends the
// running read-info command; a running poll is not ended here.
void TForm1::btnScanStopClick() {
  if (FScanStopTag == 1) {
    if (FSearchAfterPoll) {
      // The reading had not started yet (it waited for a cancelled poll).
      FSearchAfterPoll = false;
      ShowPage(cPAGE_SEARCH, 0);
    } else if (FCommThread && FCommCmd == cCMD_READ_INFO) {
      FCommThread->Terminate();
    }
    return;
  }
  // State 1 first, then the old list is cleared with signals blocked so itemChanged does not fire
  // for it.
  ShowPage(cPAGE_SEARCH, 1);
  {
    const QSignalBlocker block(ListView1);
    ListView1->clear();
  }
  ResetSelectButton();
  // A command still running means a cancelled poll; its report in OnCommThread starts the reading.
  if (FCommThread) {
    // A cancelled poll has not reported yet: the reading starts when it has (both would need the port).
    FSearchAfterPoll = true;
    return;
  }
  StartCommand(cCMD_READ_INFO);
}

void TForm1::ReadingDone() {
  FAllChannelList->Clear();
  FUsedChannelList->Clear();
  // Rebuilds both lists from the current logger; the used list stays empty until Next fills it.
  for (TChannel* c : MakeChannels(*CurrentKelda, RegGeneral.sKelda)) FAllChannelList->Add(c);
  // The legend's title: the module text and, below it, the logger's name.
  chart::TChartLegend legend = FChart->Legend();
  legend.Title.Text.clear();
  if (FAllChannelList->Count() > 0) {
    // The first title line is the module text followed by the serial number, and the name is added
    // as a second line only when it is non-blank after trimming.
    legend.Title.Text << RegGeneral.sKelda + QString::number(CurrentKelda->SN);
    const QString name = CurrentKelda->NAME.trimmed();
    if (!name.isEmpty()) legend.Title.Text << name;
  }
  FChart->SetLegend(legend);
  {
    const QSignalBlocker block(ListView1);
    ListView1->clear();
    for (int i = 0; i < FAllChannelList->Count(); ++i) {
      const TChannel& c = *FAllChannelList->GetItem(i);
      // Rows are numbered from 1 and start unchecked, so row i stands for FAllChannelList item i.
      auto* item = new QTreeWidgetItem(ListView1, {QString::number(i + 1), c.sModulName, c.sChannelName, c.sUnitName});
      item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
      item->setCheckState(0, Qt::Unchecked);
    }
  }
  // With every row unchecked, ListViewChange keeps state 0 and only enables the select button when
  // rows exist.
  ShowPage(cPAGE_SEARCH, 0);
  ListViewChange();
}

// On the search page the template is loaded against all channels only to read which ones it puts
// on an axis, and the used list is emptied again because Next rebuilds it; on other pages it is
// applied to the current curves.
void TForm1::UseTemplateClick() {
  QString file;
  if (!KeldaDlg.OpenMseFile(FTemplateFile, file)) return;
  FTemplateFile = file;
  if (OvcNotebook1->currentIndex() == cPAGE_SEARCH) {
    // The template decides which channels are checked: those it shows on an axis.
    FUsedChannelList->Clear();
    for (int i = 0; i < FAllChannelList->Count(); ++i) FUsedChannelList->Add(FAllChannelList->GetItem(i));
    FSettings->FileOpen(FTemplateFile, true);
    {
      const QSignalBlocker block(ListView1);
      // Bounded by both counts, in case the list and the channel list differ in length.
      for (int i = 0; i < ListView1->topLevelItemCount() && i < FAllChannelList->Count(); ++i)
        ListView1->topLevelItem(i)->setCheckState(0,
                                                  FAllChannelList->GetItem(i)->Axis != 0 ? Qt::Checked : Qt::Unchecked);
    }
    FUsedChannelList->Clear();
    ListViewChange();
  } else {
    FSettings->FileOpen(FTemplateFile, false);
    FSettings->Refresh(false);
  }
}

void TForm1::SaveAsTemplateClick() {
  QString file;
  if (!KeldaDlg.SaveMseFile(FTemplateFile, false, file)) return;
  // The %s in the table text is replaced by the chosen file name.
  if (!FSettings->FileSave(file)) KeldaDlg.ShowErrMsg(Text(rsSaveFailed).replace(QStringLiteral("%s"), file));
}

void TForm1::btnShowClick() {
  Timer1->stop();
  // A new recording: what a poll error left is given up.
  FKeptRecording.reset();
  FChart->FreeAllSeries();
  FSettings->StartTime = -1;
  FUsedChannelList->Clear();
  // Used channel i, and series i made below, are the i-th checked row.
  for (int i = 0; i < ListView1->topLevelItemCount() && i < FAllChannelList->Count(); ++i)
    if (ListView1->topLevelItem(i)->checkState(0) == Qt::Checked) FUsedChannelList->Add(FAllChannelList->GetItem(i));
  for (int i = 0; i < FUsedChannelList->Count(); ++i) {
    TChannel& c = *FUsedChannelList->GetItem(i);
    // Series i belongs to used channel i; the settings' Curve_ calls and the monitor address
    // curves and channels by that index.
    auto* series = FChart->AddSeries<TFastLineSeries>();
    series->SetTitle(UnknownValueTitle(c));
    series->SetActive(true);
    // Axis 1 is a default that the template loaded below can override.
    c.Axis = 1;
    c.sValue.clear();
    c.Monitor = -1;
  }
  StringGrid1->clearContents();
  StringGrid1->setRowCount(0);
  chart::TChartText foot = FChart->Foot();
  foot.Text = QStringList{QStringLiteral(" ")};
  FChart->SetFoot(foot);
  // The template is applied after the series exist, so it can reach them.
  FSettings->FileOpen(FTemplateFile, false);
  FSettings->Refresh(false);
  // Reached from the search page, where polling is stopped, so this call starts it.
  btnStartStopClick();
}

// ---- poll loop -----------------------------------------------------------------------------------------------

void TForm1::btnStartStopClick() {
  if (FStartStopTag == 1) {
    SetStatus(QStringLiteral("?"));
    Timer1->stop();
    ShowPage(cPAGE_ONLINE, 0);  // clears the status bar again: a stopped display shows no stale state
    // A poll in flight is cancelled; its report only ends the in-flight state.
    if (FCommThread && FCommCmd == cCMD_LIVE_VALUES) {
      FPollCancelled = true;
      FCommThread->Terminate();
    }
    return;
  }
  ShowPage(cPAGE_ONLINE, 1);
  // A cancelled poll that has not reported yet keeps the tag: the ticks wait for its report.
  if (!FCommThread) FTimerTag = 0;
  // Each start waits only cFIRST_POLL_MS for its first tick.
  Timer1->setInterval(cFIRST_POLL_MS);
  Timer1->start();
}

void TForm1::Timer1Timer() {
  if (FTimerTag != 0) return;  // the previous poll has not reported yet
  // The time comes from the FNow hook when one is set, otherwise from the clock; it is taken
  // before the command runs and PollDone stamps the samples with it.
  FTime = FNow ? FNow() : DateTimeNow();
  FTimerTag = 1;
  // After the first tick the timer runs at the settings' poll interval.
  Timer1->setInterval(FSettings->PollInterval());
  StartCommand(cCMD_LIVE_VALUES);
}

void TForm1::PollDone() {
  // Only the first sample of a recording, while StartTime is still -1, writes the start time into
  // the foot.
  if (FSettings->StartTime == -1) {
    chart::TChartText foot = FChart->Foot();
    foot.Text = QStringList{Text(rsStartTime) + QLatin1Char(' ') + FormatDateTime(u"ddddd tt", FTime)};
    FChart->SetFoot(foot);
  }
  SetStatus(RecordStateText(*CurrentKelda));
  ApplyLiveValues(*FSettings, *CurrentKelda, FTime);
  for (int i = 0; i < FUsedChannelList->Count(); ++i) UpdateMonitorCell(*FUsedChannelList->GetItem(i));
  // The grid is refitted only when a cell did not fit (1) or the font changed (2), and only while
  // the monitor page is shown.
  if (FDrawMonitorGrid != 0 && OvcNotebook1->currentIndex() == cPAGE_MONITOR) FitMonitorGrid();
  // Lets the next tick start a poll.
  FTimerTag = 0;
}

// Rows out of range or without a value cell are skipped; "?" is shown bare and any other value
// gets two trailing spaces, like the name and unit cells.
void TForm1::UpdateMonitorCell(const TChannel& channel) {
  if (channel.Monitor < 0 || channel.Monitor >= StringGrid1->rowCount()) return;
  QTableWidgetItem* item = StringGrid1->item(channel.Monitor, 1);
  if (!item) return;
  const QString text = channel.sValue == QStringLiteral("?") ? channel.sValue : channel.sValue + QStringLiteral("  ");
  item->setText(text);
  // A value too wide for its cell marks the grid for refitting by PollDone.
  if (!StringGridFitCell(*StringGrid1, 1, true, text)) FDrawMonitorGrid = 1;
}

void TForm1::FitMonitorGrid() {
  // Column widths are refitted only after a font change or a new row layout (2); cell fitting runs
  // on every call.
  if (FDrawMonitorGrid == 2) StringGridFitColumns(*StringGrid1);
  for (int r = 0; r < StringGrid1->rowCount(); ++r)
    for (int c = 0; c < 3; ++c)
      if (const QTableWidgetItem* item = StringGrid1->item(r, c))
        StringGridFitCell(*StringGrid1, c, true, item->text());
  FDrawMonitorGrid = 0;
  StringGrid1->viewport()->update();
}

// Keeps the series but drops their points; with StartTime -1 the next poll starts a new recording
// and writes a new start time. The menu item is off while polling, so state 0 matches.
void TForm1::btnClearClick() {
  for (int i = 0; i < FChart->SeriesCount(); ++i) FChart->Series(i)->Clear();
  FSettings->StartTime = -1;
  FChart->BottomAxis().SetAutomaticMinimum(true);
  chart::TChartText foot = FChart->Foot();
  foot.Text = QStringList{QStringLiteral(" ")};
  FChart->SetFoot(foot);
  ShowPage(cPAGE_ONLINE, 0);
}

// Worker threads report through one custom event type; every such message is consumed, whatever
// its Msg.
bool TForm1::event(QEvent* e) {
  if (e->type() != TWindowMessage::EventType()) return QMainWindow::event(e);
  const auto& m = *static_cast<TWindowMessage*>(e);
  if (m.Msg == WM_COMMTHREAD) {
    OnCommThread(m);
  } else if (m.Msg == WM_FILETHREAD) {
    OnFileThread(m);
  } else if (m.Msg == WM_PORTSEARCH) {
    FillPortCombo(*cbxPort);
    // The port list pops up only after the refresh button asked for it and while the search page
    // is shown.
    if (FShowInterfaceList && OvcNotebook1->currentIndex() == cPAGE_SEARCH) cbxPort->showPopup();
  } else if (m.Msg == WM_DEVICECHANGE) {
    // The search that follows a device change does not pop up the port list.
    FShowInterfaceList = false;
    HandleDeviceChange(this, m);
  }
  return true;
}

void TForm1::OnCommThread(const TWindowMessage& m) {
  // Only done and error reports end a command; other reports are ignored here.
  if (m.WParam != cMSG_DONE && m.WParam != cMSG_ERROR) return;
  // The command and the cancel flag are read before the state is reset below, since the rest of
  // this method decides by them.
  const int cmd = FCommCmd;
  const bool cancelledPoll = cmd == cCMD_LIVE_VALUES && FPollCancelled;
  StartPortSearchOnce(this);
  FCommThread = nullptr;
  FCommCmd = 0;
  FPollCancelled = false;
  // A pending search (FSearchAfterPoll) starts its reading now that the port is free.
  if (cancelledPoll) {
    // The report of a poll that Stop (or a search) cancelled: it only ends the in-flight state.
    FTimerTag = 0;
    if (FSearchAfterPoll) {
      FSearchAfterPoll = false;
      StartCommand(cCMD_READ_INFO);
    }
    return;
  }
  // LParam names the finished command: read-info fills the channel list, live-values applies a
  // poll.
  if (m.WParam == cMSG_DONE) {
    if (m.LParam == cCMD_READ_INFO) {
      ReadingDone();
    } else if (m.LParam == cCMD_LIVE_VALUES) {
      PollDone();
    }
    return;
  }
  // cMSG_ERROR
  Timer1->stop();
  FTimerTag = 0;
  FStartStopTag = 0;
  // A line error ends the polling, not the recording: its samples are kept for "Save as.." (the chart and the
  // channels may change before they are saved, so they are taken now).
  if (cmd == cCMD_LIVE_VALUES && FSettings->StartTime != -1)
    FKeptRecording = TakeSaveSnapshot(*FSettings, *CurrentKelda, QString());
  const int code = int(m.LParam);
  // A cancel code ends the command without a message.
  if (code != cERR_CANCEL) KeldaDlg.ShowErrMsg(GetDeviceErrorText(code));
  // Back to the search page with "Next >" off: the page change also clears the status bar.
  ShowPage(cPAGE_SEARCH, 0);
}

// ---- saving --------------------------------------------------------------------------------------------------

void TForm1::SaveAsClick() {
  // One save at a time.
  if (FSaveFileThread) return;
  // On the search page "Save as.." saves what a poll error left; on the online page the stopped recording.
  const bool kept = OvcNotebook1->currentIndex() == cPAGE_SEARCH;
  // On the search page only samples kept from a poll error can be saved, and not while reading; on
  // the online page only a recording with a start time.
  if (kept ? (!FKeptRecording || FScanStopTag == 1) : FSettings->StartTime == -1) return;
  const double startTime = kept ? FKeptRecording->StartTime : FSettings->StartTime;
  const QString proposal = ProposedDataFileName(FDataFile, SelfExecutablePath(), startTime, RegGeneral.sRegFileExt);
  // The proposal is kept even when the dialog is cancelled, so the next proposal starts from it.
  FDataFile = proposal;
  QString chosen;
  if (!KeldaDlg.SaveKeldaFile(proposal, false, chosen)) return;
  FDataFile = chosen;
  // Search page: return to state 2 when Next was on, else 0; -1 stands for the online page in
  // state 0.
  FSaveReturnState = kept ? (btnShow->isEnabled() ? 2 : 0) : -1;
  ShowPage(cPAGE_SAVE, 0);
  auto* thread = new TSaveFileThread(this);
  FSaveFileThread = thread;
  // The kept samples are copied under the new file name, so they stay available for another save.
  thread->Start(kept ? CopySaveSnapshot(*FKeptRecording, FDataFile)
                     : TakeSaveSnapshot(*FSettings, *CurrentKelda, FDataFile));
}

void TForm1::OnFileThread(const TWindowMessage& m) {
  if (m.WParam == cMSG_PROGRESS) {
    // LParam is the percentage, on the bar's 0..100 range.
    ProgressBar1->setValue(int(m.LParam));
  } else if (m.WParam == cMSG_ERROR) {
    KeldaDlg.ShowErrMsg(Text(rsSaveFailed).replace(QStringLiteral("%s"), FDataFile) + QStringLiteral("\n") +
                        GetLastExceptionText());
  } else if (m.WParam == cMSG_DONE) {
    FSaveFileThread = nullptr;
    // The page is left only if it is still the save page.
    if (OvcNotebook1->currentIndex() == cPAGE_SAVE) {
      // Back to where the save began.
      if (FSaveReturnState >= 0)
        ShowPage(cPAGE_SEARCH, FSaveReturnState);
      else
        ShowPage(cPAGE_ONLINE, 0);
    }
  }
}

// ---- properties page -----------------------------------------------------------------------------------------

void TForm1::FillCurveTable() {
  // FFillingCfg is held while filling, and each combo box is connected after its current index is
  // set, so filling writes nothing back to the settings.
  FFillingCfg = true;
  otbCurveCfg->clearContents();
  const int rows = FChart->SeriesCount();
  // One row always exists; it is hidden when there is no series.
  otbCurveCfg->setRowCount(std::max(rows, 1));
  otbCurveCfg->setRowHidden(0, rows == 0);
  const QStringList axes = CommaTextToList(GetAxisSideList());
  for (int r = 0; r < rows; ++r) {
    auto* number = new QTableWidgetItem(QString::number(r + 1));
    number->setFlags(number->flags() & ~Qt::ItemIsEditable);
    otbCurveCfg->setItem(r, 0, number);
    auto* name = new QTableWidgetItem(FSettings->Curve_NameGet(r));
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    otbCurveCfg->setItem(r, 1, name);

    auto* axis = new QComboBox(otbCurveCfg);
    axis->addItems(axes);
    axis->setCurrentIndex(FSettings->Curve_AxisGet(r));
    // A later choice writes the axis index back for curve r.
    connect(axis, &QComboBox::currentIndexChanged, this, [this, r](int index) { FSettings->Curve_AxisSet(r, index); });
    otbCurveCfg->setCellWidget(r, 2, axis);

    auto* colour = new QPushButton(otbCurveCfg);
    // The button shows the curve colour as its background; the dialog's choice is stored first and
    // then painted.
    auto paint = [colour](int c) {
      colour->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(ToQColor(c).name()));
    };
    paint(FSettings->Curve_ColorGet(r));
    connect(colour, &QPushButton::clicked, this, [this, r, paint] {
      int chosen = 0;
      if (KeldaDlg.SelectColor(FSettings->Curve_ColorGet(r), chosen)) {
        FSettings->Curve_ColorSet(r, chosen);
        paint(chosen);
      }
    });
    otbCurveCfg->setCellWidget(r, 3, colour);

    auto* width = new QComboBox(otbCurveCfg);
    width->addItems(CommaTextToList(GetLineWidthList()));
    // Index = width - 1 after clamping: a width of 3 selects index 2, and index 2 writes back 3.
    width->setCurrentIndex(ClampLineWidth(FSettings->Curve_WidthGet(r)) - 1);
    connect(width, &QComboBox::currentIndexChanged, this,
            [this, r](int index) { FSettings->Curve_WidthSet(r, ClampLineWidth(index + 1)); });
    otbCurveCfg->setCellWidget(r, 4, width);
  }
  FitCurveTableColumns();
  FFillingCfg = false;
}

void TForm1::FitCurveTableColumns() {
  // No heading and no axis or line width choice is cut, in any language ("Épaisseur de ligne", "gauche"); no
  // column gets narrower than designed.
  for (int c = 0; c < otbCurveCfg->columnCount(); ++c) {
    // Each column gets the largest of its designed width, its header's size hint and, for
    // combo-box columns, row 0's combo hint.
    int w = std::max(cCurveCfgWidths[c], otbCurveCfg->horizontalHeader()->sectionSizeHint(c));
    if (const QWidget* cell = otbCurveCfg->rowCount() > 0 ? otbCurveCfg->cellWidget(0, c) : nullptr)
      if (qobject_cast<const QComboBox*>(cell)) w = std::max(w, cell->sizeHint().width());
    otbCurveCfg->setColumnWidth(c, w);
  }
}

// Held under FFillingCfg, so setting tab 0 below does not trigger the tab-change validation.
void TForm1::FillAxisTabs() {
  FFillingCfg = true;
  chart::TChartAxis* axes[] = {&FChart->BottomAxis(), &FChart->LeftAxis(), &FChart->RightAxis()};
  for (int t = 0; t < 3; ++t) {
    const chart::TChartAxis& axis = *axes[t];
    TAxisTab& tab = AxisTabs[t];
    tab.edMin->setText(FloatText(axis.Minimum()));
    tab.edMax->setText(FloatText(axis.Maximum()));
    tab.edInc->setText(FloatText(axis.Increment()));
    AddMissingComboItem(*tab.cbFormat, axis.ValueFormat());
    tab.cbFormat->setCurrentText(axis.ValueFormat());
    // The time axis shows as automatic while a fixed time window is on, since the window then sets
    // its limits.
    tab.cbAuto->setChecked(axis.Automatic() || (t == 0 && FSettings->DispTime().Value > 0));
    UpdateAxisTabEnabling(t);
  }
  // The tab shown and FCurrentAxisTab start in step at tab 0.
  PageControl1->setCurrentIndex(0);
  FCurrentAxisTab = 0;
  FFillingCfg = false;
}

void TForm1::UpdateAxisTabEnabling(int tab) {
  const bool manual = !AxisTabs[tab].cbAuto->isChecked();
  AxisTabs[tab].edMin->setEnabled(manual);
  AxisTabs[tab].edMax->setEnabled(manual);
}

// Returns false and focuses the first bad field; the limits are checked only for a manual axis,
// and equal limits are accepted while, for example, minimum 10 and maximum 5 fails on the maximum.
// An index outside 0..2 counts as applied.
bool TForm1::ApplyAxisTab(int t) {
  chart::TChartAxis* axes[] = {&FChart->BottomAxis(), &FChart->LeftAxis(), &FChart->RightAxis()};
  if (t < 0 || t > 2) return true;
  chart::TChartAxis& axis = *axes[t];
  TAxisTab& tab = AxisTabs[t];
  const bool automatic = tab.cbAuto->isChecked();
  // A manual time axis ends any fixed time window.
  if (t == 0 && !automatic) FSettings->DispTime() = {0, true};
  if (!automatic) {
    double min = 0, max = 0;
    if (!tab.edMin->IsValid() || !TextToFloat(tab.edMin->text(), min)) {
      tab.edMin->setFocus();
      return false;
    }
    if (!tab.edMax->IsValid() || !TextToFloat(tab.edMax->text(), max) || max < min) {
      tab.edMax->setFocus();
      return false;
    }
    axis.SetAutomatic(false);
    axis.SetMinimum(min);
    axis.SetMaximum(max);
  } else if (!(t == 0 && FSettings->DispTime().Value > 0)) {
    axis.SetAutomatic(true);
  }
  double inc = 0;
  // The increment is checked in both modes.
  if (!tab.edInc->IsValid() || !TextToFloat(tab.edInc->text(), inc)) {
    tab.edInc->setFocus();
    return false;
  }
  axis.SetIncrement(inc);
  axis.SetValueFormat(tab.cbFormat->currentText());
  FSettings->Axes[size_t(t)].bAuto = {automatic, true};
  return true;
}

void TForm1::btnCfgOKClick() {
  // Only the shown tab needs applying here; the others were applied when they were left.
  if (!ApplyAxisTab(PageControl1->currentIndex())) return;
  FSettings->Refresh(false);
  // State -1 switches back to the chart without changing the start/stop state.
  ShowPage(cPAGE_ONLINE, -1);
}

// ---- menus ---------------------------------------------------------------------------------------------------

void TForm1::UpdateRateMenu() {
  // A rate the menu does not offer checks the hidden 1 s item: no shown item is checked.
  const int rate = FSettings->GetOnlineRate();
  // At most one item is checked, the one whose stored ms equals the current rate.
  for (QAction* a : meRate->actions()) a->setChecked(a->data().toInt() == rate);
}

// FSettings is checked since it may not exist yet.
void TForm1::UpdateTimeWindowMenu() {
  const int dispTime = FSettings ? FSettings->DispTime().Value : 0;
  for (QAction* a : meTimeWindow->actions()) a->setChecked(false);
  for (QAction* a : meTimeWindow->actions()) {
    if (a->data().toInt() > 0 && a->data().toInt() == dispTime) {
      a->setChecked(true);
      return;
    }
  }
  // A window the menu does not offer is reset to 0, keeping its Valid flag, and then automatic or
  // manual is checked by the time axis state.
  if (FSettings) FSettings->DispTime() = {0, FSettings->DispTime().Valid};
  (FChart->BottomAxis().Automatic() ? meDT_auto : meDT_manual)->setChecked(true);
}

// ---- closing -------------------------------------------------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event) {
  // No new poll can start while the workers are awaited.
  Timer1->stop();
  // A save in progress is cancelled and awaited: its file ends after the last complete row.
  if (FSaveFileThread) {
    TSaveFileThread* save = FSaveFileThread.data();
    save->Terminate();
    // Waits at most 30 s for the save.
    if (!save->wait(cCLOSE_WAIT_SAVE_MS)) gWorkerLeftRunning = true;
  }
  // A poll or reading in flight is cancelled and awaited (bounded).
  if (FCommThread) {
    TCommThread* thread = FCommThread.data();
    // Marks the command as cancelled, so a report arriving later is treated like that of a stopped
    // poll.
    FPollCancelled = true;
    thread->Terminate();
    if (!thread->wait(cCLOSE_WAIT_POLL_MS)) gWorkerLeftRunning = true;
  }
  // The window always closes, even when a worker is still running.
  event->accept();
}

}  // namespace tz8::online
