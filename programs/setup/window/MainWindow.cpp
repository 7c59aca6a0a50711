/*
 * Builds the set-up window's frame and runs its device commands. The constructor creates the
 * widgets, loads the language texts and stored limits, lays the window out, and leaves the
 * command-line switch to FirstIdle through a zero-delay timer. StartCommand enters the busy state
 * and starts a communication thread. Its results come back as TWindowMessage events, which event()
 * passes to HandleCommThread and on to CommandDone or CommandFailed; both clear the thread
 * pointer, restart the port search and end the busy state. FFilling lets code switch pages without
 * the page-change check, and Freeze limits which pages can be reached.
 */
#include "MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "ForecastWindow.h"
#include "KeldaDlg.h"
#include "KeldaPortCombo.h"
#include "KeldaPortList.h"
#include "KeldaRegSettings.h"
#include "KeldaT9.h"
#include "KeldaValidateSW.h"
#include "Logging.h"
#include "SelfPath.h"
#include "SetupCommThreadKeldaT9.h"
#include "SetupTexts.h"
#include "StandardCaptions.h"
#include "WheelGuard.h"
#include "WinTools.h"
#include "WindowMessage.h"

namespace tz8::setup {

namespace {

QString Text(const TResString& r) { return GetLanguageText(r); }

// The status text of a completed command.
QString DoneText(int command) {
  // Several commands share one text: 4 and 6 report settings read, and 5, 7 and 16 a
  // configuration. Any other number, such as 8, gets the fixed Latin-1 text.
  switch (command) {
    case 1:
      return Text(rsDoneRead);
    case 2:
      return Text(rsDoneWrite);
    case 3:
      return Text(rsDoneStop);
    case 4:
    case 6:
      return Text(rsDoneSettingsRead);
    case 5:
    case 7:
    case 16:
      return Text(rsDoneConfig);
    case 10:
      return Text(rsDoneFormat);
    case 12:
      return Text(rsDoneInternRead);
    case 13:
      return Text(rsDoneInternWrite);
    default:
      return QString::fromLatin1(cTEXT_DONE_OTHER);
  }
}

// Failure codes whose device error text is shown; every other code is an invalid answer.
bool HasDeviceErrorText(int code) {
  // CommandFailed passes only these nine codes to GetDeviceErrorText. Code 3, for example, shows
  // the invalid-answer text instead.
  switch (code) {
    case 2:
    case 4:
    case 5:
    case 7:
    case 15:
    case 30:
    case 41:
    case 42:
    case 43:
      return true;
    default:
      return false;
  }
}

}  // namespace

TfrmMain::TfrmMain(const QStringList& arguments, QWidget* parent) : QMainWindow(parent), FArguments(arguments) {
  // FormCreate.
  CurrentKelda = KeldaList.Add();
  // CurrentKelda is taken as the list's first entry after the Add. bNEW makes the first completed
  // read call OnNewDevice in RefreshAfterRead.
  CurrentKelda = KeldaList.GetItem(0);
  CurrentKelda->bNEW = true;
  FDispChannelPos.fill(255);
  FForecast = std::make_unique<TfrmForecast>();
  CreateComponents();
  // The order matters: the language texts go onto widgets CreateComponents made, and ArrangeWindow
  // then resets those widgets' contents and fits the size.
  LoadLanguageRes();
  LimitsFromSettings();
  ArrangeWindow();
  // SetBusy(false) enables the controls and shows Exit in place of Cancel, so the window starts
  // idle.
  SetBusy(false);
  ShowStatus(QString());
  // The port search offers loggers of this class, from PC version 0x106 on.
  SetValidClassCount(1);
  SetValidClass(0, 0x660E, 0x106, 0);
  new TPortChangePoll(this);
  // The switches act at the first idle, once the window is up.
  QTimer::singleShot(0, this, [this] { FirstIdle(); });
}

// Defaulted here rather than in the header so that the unique_ptr can destroy TfrmForecast, which
// the header only forward-declares.
TfrmMain::~TfrmMain() = default;

bool TfrmMain::IsDemoMode() const { return FDemo; }

QString TfrmMain::StatusText() const { return StatusBar1->currentMessage(); }

// ---- components ----------------------------------------------------------------------------------------------

void TfrmMain::CreateComponents() {
  // General and information groups stack on the left and the command group sits on the right. The
  // notebook below takes the spare height (stretch 1), and the status bar is added last.
  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(2, 2, 2, 2);
  outer->setSpacing(2);

  auto* top = new QHBoxLayout;
  top->setSpacing(2);
  auto* left = new QVBoxLayout;
  left->setSpacing(2);

  gbxGeneral = new QGroupBox(central);
  auto* g = new QGridLayout(gbxGeneral);
  lblDispType = new QLabel(gbxGeneral);
  lblType = new QLabel(gbxGeneral);
  lblDispName = new QLabel(gbxGeneral);
  lblName = new QLabel(gbxGeneral);
  lblPort = new QLabel(gbxGeneral);
  cbxInterfacePort = new QComboBox(gbxGeneral);
  cbxInterfacePort->setObjectName(QStringLiteral("cbxInterfacePort"));
  cbxInterfacePort->setMinimumWidth(260);
  sbnInterfaceRefresh = new QToolButton(gbxGeneral);
  sbnInterfaceRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  sbnInterfaceRefresh->setObjectName(QStringLiteral("sbnInterfaceRefresh"));
  g->addWidget(lblDispType, 0, 0);
  // The type and name labels span columns 1 and 2, so they reach over both the port combo box and
  // the refresh button.
  g->addWidget(lblType, 0, 1, 1, 2);
  g->addWidget(lblDispName, 1, 0);
  g->addWidget(lblName, 1, 1, 1, 2);
  g->addWidget(lblPort, 2, 0);
  g->addWidget(cbxInterfacePort, 2, 1);
  g->addWidget(sbnInterfaceRefresh, 2, 2);
  g->setColumnStretch(1, 1);
  left->addWidget(gbxGeneral);

  gbxInfo = new QGroupBox(central);
  CreateInfoArea(gbxInfo);
  left->addWidget(gbxInfo, 1);
  top->addLayout(left, 1);

  gbxCommands = new QGroupBox(central);
  auto* c = new QVBoxLayout(gbxCommands);
  btnExit = new QPushButton(gbxCommands);
  btnExit->setObjectName(QStringLiteral("btnExit"));
  btnCancel = new QPushButton(gbxCommands);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnRead = new QPushButton(gbxCommands);
  btnRead->setObjectName(QStringLiteral("btnRead"));
  chkFreeze = new QCheckBox(gbxCommands);
  chkFreeze->setObjectName(QStringLiteral("chkFreeze"));
  c->addWidget(btnExit);
  c->addWidget(btnCancel);  // Exit and Cancel share their place: one of them is hidden
  c->addWidget(btnRead);
  c->addWidget(chkFreeze);
  c->addStretch();
  top->addWidget(gbxCommands);
  outer->addLayout(top);

  SetupPages = new QTabWidget(central);
  SetupPages->setObjectName(QStringLiteral("SetupPages"));
  for (int i = 0; i < cPAGE_COUNT; ++i) {
    // Each page scrolls inside its tab when the window is lower than the page, instead of squeezing its controls.
    FPages[size_t(i)] = new QWidget;
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(FPages[size_t(i)]);
    // Neither the viewport nor the page fills its background, so the tab's own background shows
    // through. SetPanelFrozen turns filling on only for a frozen panel.
    scroll->viewport()->setAutoFillBackground(false);
    FPages[size_t(i)]->setAutoFillBackground(false);
    SetupPages->addTab(scroll, QString());
  }
  // The page builders use FPages by the cPAGE_ constants, so the loop must have created all six
  // tabs first.
  CreateRecordPage(FPages[cPAGE_BASE]);
  CreateLimitsPage(FPages[cPAGE_LIMITS]);
  CreateOtherPages();
  // Scrolling a page with the wheel never changes a combo box or number field that passes under the pointer.
  TWheelGuard::Guard(this);
  outer->addWidget(SetupPages, 1);
  setCentralWidget(central);

  StatusBar1 = new QStatusBar(this);
  setStatusBar(StatusBar1);

  connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  connect(btnRead, &QPushButton::clicked, this, [this] { btnReadClick(); });
  connect(sbnInterfaceRefresh, &QToolButton::clicked, this, [this] { sbnInterfaceRefreshClick(); });
  connect(chkFreeze, &QCheckBox::clicked, this, [this] { chkFreezeClick(); });
  // currentChanged fires after the switch. A refused change is undone by switching back under
  // FFilling, whose branch only records the page, so the revert is not checked again.
  connect(SetupPages, &QTabWidget::currentChanged, this, [this](int page) {
    if (FFilling) {
      FCurrentPage = page;
      return;
    }
    if (!SetupPagesPageChange(FCurrentPage, page)) {
      FFilling = true;
      SetupPages->setCurrentIndex(FCurrentPage);
      FFilling = false;
      return;
    }
    FCurrentPage = page;
    SetupPagesPageChanged(page);
  });
}

void TfrmMain::LoadLanguageRes() {
  // FCaption keeps the built title, so EnterDemoMode can append the demo mark to it.
  FCaption = MarkInternalTitle(QStringLiteral("Log-Tz8 Setup ") + Text(rsVersionPrefix) +
                               GetVersionString(SelfExecutablePath()));
  setWindowTitle(FCaption);
  SetApplicationTitle(QStringLiteral("Setup "), this);

  gbxGeneral->setTitle(Text(rsGeneral));
  lblDispType->setText(Text(rsType));
  lblDispName->setText(Text(rsName));
  lblPort->setText(Text(rsPort));
  btnExit->setText(Text(rsBtnExit));
  btnCancel->setText(Text(rsBtnCancel));
  btnRead->setText(Text(rsBtnRead));
  chkFreeze->setText(Text(rsFreeze));
  chkFreeze->setToolTip(Text(rsFreezeHint));
  gbxInfo->setTitle(Text(rsInfoGroup));
  lblInfoState->setText(Text(rsInfoState));
  lblInfoSN->setText(Text(rsInfoSN));
  lblInfoVersion->setText(Text(rsInfoVersion));
  lblInfoFree->setText(Text(rsInfoFree));
  lblInfoTime->setText(Text(rsInfoTime));

  SetupPages->setTabText(cPAGE_BASE, Text(rsPageBase));
  SetupPages->setTabText(cPAGE_LIMITS, Text(rsPageLimits));
  SetupPages->setTabText(cPAGE_SETTINGS, Text(rsPageSettings));
  SetupPages->setTabText(cPAGE_DISPLAY, Text(rsPageDisplay));
  SetupPages->setTabText(cPAGE_FORMAT, Text(rsPageFormat));
  // The internal page's tab text is a fixed Latin-1 string, not a language entry.
  SetupPages->setTabText(cPAGE_INTERN, QString::fromLatin1(cTEXT_INTERN_PAGE));
  LoadRecordPageLanguage();
  LoadLimitsPageLanguage();
  LoadOtherPagesLanguage();
}

void TfrmMain::ArrangeWindow() {
  // The notebook stays hidden and the limits tab disabled until a read. RefreshAfterRead shows the
  // notebook, and UpdateLimitChecks enables the tab.
  SetupPages->hide();
  SetupPages->setTabEnabled(cPAGE_LIMITS, false);
  // In the constructor FDemo is still false, because the switches act later; EnterDemoMode hides
  // the tab itself.
  SetupPages->setTabVisible(cPAGE_INTERN, InternalMode() && !FDemo);
  for (QLabel* l : {lblType, lblState, lblSN, lblVersion, lblFreeMemory, lblTimeDiff}) l->setText(QStringLiteral("?"));
  lblStateEx->clear();
  lblDispName->hide();
  lblName->hide();
  for (size_t i = 0; i < 15; ++i) {
    lblCHName[i]->clear();
    lblCH[i]->clear();
  }
  FFilling = true;
  for (QComboBox* cbx : cbxGroup) cbx->setCurrentIndex(0);
  cbxRecLevel->setCurrentIndex(0);
  for (QCheckBox* chk : chkLimit) chk->setChecked(false);
  FFilling = false;
  // Without a screen the window keeps its current size.
  if (const QScreen* s = screen()) FitToScreen(s->availableGeometry());
}

void TfrmMain::FitToScreen(const QRect& available) {
  // Room for the window frame and title bar that the desktop adds around the client area.
  constexpr int cFRAME_ALLOWANCE = 40;
  constexpr QSize cNATURAL(820, 908);
  // Example: an available area of 1280×800 gives room 1272×760, and the window becomes 820×760. A
  // 200×200 area is floored to 320×240.
  const QSize room(std::max(available.width() - 8, 320), std::max(available.height() - cFRAME_ALLOWANCE, 240));
  resize(cNATURAL.boundedTo(room));
}

void TfrmMain::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // FormShow: the design-time places of the six sensor-group rows.
  for (size_t k = 0; k < 6; ++k) FCbxPos[k] = int(k);
}

// ---- the first idle and the switches -------------------------------------------------------------------------

void TfrmMain::FirstIdle() {
  // Only the first call acts.
  if (FIdleDone) return;
  FIdleDone = true;
  const QString r = GetSwitchValue(FArguments, QStringLiteral("r:"), QString());
  // r:s and r:o start a read at once. r:f also makes CommandDone open the format page after that
  // read. r:d enters demo mode, and anything else, including no switch, only starts the port
  // search.
  if (r == QLatin1String("s") || r == QLatin1String("o")) {
    FShowFormat = false;
    btnReadClick();
  } else if (r == QLatin1String("f")) {
    FShowFormat = true;
    btnReadClick();
  } else if (r == QLatin1String("d")) {
    EnterDemoMode();
  } else {
    StartPortSearchOnce(this);
  }
}

void TfrmMain::EnterDemoMode() {
  FDemo = true;
  // Both the window's flag and the shared DemoMode are set. StartCommand refuses every command by
  // FDemo.
  DemoMode = true;
  SetupPages->setTabVisible(cPAGE_INTERN, false);
  FCaption += QStringLiteral(" [") + Text(rsDemoMode) + QLatin1Char(']');
  setWindowTitle(FCaption);
  CurrentKelda->FillDemoMode();
  // No thread runs here: a posted done message for the info read sends the demo data down the same
  // path through CommandDone and RefreshAfterRead as a real read.
  QCoreApplication::postEvent(this, new TWindowMessage(WM_COMMTHREAD, cMSG_DONE, cCMD_READ_INFO));
}

// ---- commands --------------------------------------------------------------------------------------------------

void TfrmMain::StartCommand(const QString& statusText, int command) {
  // The demo refusal comes before the busy check, so demo mode always answers with the message.
  if (FDemo) {
    KeldaDlg.ShowMsg(Text(rsDemoRefused), mtInformation);
    return;
  }
  if (FBusy) return;  // one command at a time
  SetBusy(true);
  ShowStatus(statusText);
  QString port;
  GetSelectedPortName(*cbxInterfacePort, port);
  // A new thread object is made for each command. FCommThread is a QPointer, so it turns null by
  // itself once that object is deleted.
  auto* thread = new TSetupCommThread_KeldaT9(this, TAddReport(), port);
  // The Freeze state is taken when the command starts; ticking it later does not reach this
  // thread.
  thread->bFreeze = chkFreeze->isChecked();
  FCommThread = thread;
  thread->Start(command);
}

void TfrmMain::SetBusy(bool busy) {
  FBusy = busy;
  // Every stacked override cursor is popped, not just one, so repeated busy calls cannot leave the
  // wait cursor behind.
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
  cbxInterfacePort->setEnabled(!busy);
  sbnInterfaceRefresh->setEnabled(!busy);
  btnRead->setEnabled(!busy);
  chkFreeze->setEnabled(!busy);
  SetupPages->setEnabled(!busy);
  btnCancel->setVisible(busy);
  btnExit->setVisible(!busy);
}

void TfrmMain::ShowStatus(const QString& text) { StatusBar1->showMessage(text); }

void TfrmMain::btnReadClick() {
  FForecast->close();  // closing (not hiding) lets the next forecast rebuild its capacity list
  StartCommand(Text(rsStatusReading), cCMD_READ_INFO);
}

void TfrmMain::btnCancelClick() {
  // Without a running thread the QPointer is null and nothing happens. The window stays busy until
  // the thread's done or error message arrives.
  if (FCommThread) FCommThread->Terminate();
}

void TfrmMain::btnExitClick() { close(); }

void TfrmMain::sbnInterfaceRefreshClick() {
  // This flag makes the next port-search result open the combo box's list; a device change clears
  // it.
  FShowInterfaceList = true;
  StartPortSearch(this, mptLIST);
}

bool TfrmMain::event(QEvent* e) {
  // Every TWindowMessage is consumed, even one with an unknown Msg; all other events go to
  // QMainWindow.
  if (e->type() == TWindowMessage::EventType()) {
    const auto& m = static_cast<const TWindowMessage&>(*e);
    if (m.Msg == WM_COMMTHREAD) {
      HandleCommThread(m);
    } else if (m.Msg == WM_PORTSEARCH) {
      FillPortCombo(*cbxInterfacePort);
      if (FShowInterfaceList && isVisible()) cbxInterfacePort->showPopup();
    } else if (m.Msg == WM_DEVICECHANGE) {
      FShowInterfaceList = false;
      HandleDeviceChange(this, m);
    }
    return true;
  }
  return QMainWindow::event(e);
}

void TfrmMain::HandleCommThread(const TWindowMessage& m) {
  // WParam says what happened; LParam carries the command number, the failure code or the
  // percentage.
  switch (m.WParam) {
    case cMSG_DONE:
      CommandDone(int(m.LParam));
      break;
    case cMSG_ERROR:
      CommandFailed(int(m.LParam));
      break;
    case cMSG_PROGRESS:
      OnCommandProgress(int(m.LParam));
      break;
    default:
      break;  // started, baud rate
  }
}

void TfrmMain::CommandDone(int command) {
  // The pointer is cleared first, so Cancel no longer reaches a finished thread.
  FCommThread = nullptr;
  StartPortSearchOnce(this);
  SetBusy(false);
  ShowStatus(DoneText(command));
  // The read, start and stop commands are handled here. All others go to the page hooks, and one
  // no page knows shows the fixed error text.
  switch (command) {
    case cCMD_READ_INFO:
    case cCMD_START_RECORD:
    case cCMD_STOP_RECORD:
      RefreshAfterRead();
      if (command == cCMD_READ_INFO) {
        LogAuditEntry(int(CurrentKelda->SN), QStringLiteral("Read settings"));
        if (FShowFormat) {
          SetupPages->setCurrentIndex(cPAGE_FORMAT);
        }
      } else if (command == cCMD_START_RECORD) {
        LogSend(QStringLiteral("Write settings: "));
      } else {
        LogAuditEntry(int(CurrentKelda->SN), QStringLiteral("Stop record"));
      }
      break;
    default:
      if (!OnCommandDone(command)) QMessageBoxShow(QString::fromLatin1(cTEXT_ERROR_MSG_OK));
      break;
  }
  // Reset in every case, so only the one read started by r:f jumps to the format page.
  FShowFormat = false;
}

void TfrmMain::CommandFailed(int code) {
  FCommThread = nullptr;
  StartPortSearchOnce(this);
  FShowFormat = false;
  QApplication::beep();
  // A cancel only updates the status bar. Every other failure also shows the error dialog.
  if (code == cERR_CANCEL) {
    ShowStatus(Text(rsCancelled));
  } else {
    const QString text = HasDeviceErrorText(code) ? GetDeviceErrorText(code) : Text(rsInvalidAnswer);
    ShowStatus(text);
    KeldaDlg.ShowErrMsg(text);
  }
  // The busy state ends last in both branches.
  SetBusy(false);
}

void TfrmMain::QMessageBoxShow(const QString& text) { KeldaDlg.ShowMsg(text, mtInformation); }

void TfrmMain::RefreshAfterRead() {
  // With Freeze ticked only the information area is refreshed, and bNEW is left as it was.
  // chkFreezeClick therefore runs the full refresh on untick for a device still marked new.
  if (chkFreeze->isChecked()) {
    ShowChannelNames();
    ShowDeviceInfo();
    ShowChannelValues();
    return;
  }
  FFilling = true;
  // Switching under FFilling skips SetupPagesPageChange, so pending limit edits are not kept;
  // LimitTableEndEdit(false) then drops them before the table is reloaded.
  SetupPages->setCurrentIndex(cPAGE_BASE);
  FFilling = false;
  SetupPages->show();
  LimitTableEndEdit(false);
  // The pages hide the previous device's parts before the new data is loaded into them.
  if (CurrentKelda->bNEW) OnNewDevice();
  ShowChannelNames();
  UpdateRecordGroups();
  LoadLimitTable();
  ShowDeviceInfo();
  ShowChannelValues();
  LoadRecordPage();
  LimitsFromDevice();
  // The limit tick boxes are derived from the limits just taken from the device.
  UpdateLimitChecks(true);
  CurrentKelda->bNEW = false;
}

void TfrmMain::LogSend(const QString& prefix) {
  const TKelda& k = *CurrentKelda;
  // LogText receives lambdas that turn channel numbers into the current logger's names and units.
  // FLogs is cleared afterwards, so the next write starts a fresh line.
  FLastWriteLog = prefix + FLogs.LogText([&k](int ch) { return k.GetChName(uint8_t(ch)); },
                                         [&k](int ch) { return k.GetChUnit(uint8_t(ch)); });
  LogAuditEntry(int(k.SN), FLastWriteLog);
  FLogs.Clear();
}

// ---- Freeze and page changes -----------------------------------------------------------------------------------

void TfrmMain::SetPanelFrozen(QWidget* panel, bool frozen) {
  // A null panel is ignored.
  if (panel == nullptr) return;
  panel->setAutoFillBackground(frozen);
  QPalette pal = panel->palette();
  if (frozen) {
    pal.setColor(QPalette::Window, QColor(142, 210, 240));
    // The locked set-up stays readable: it is what every following logger gets.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      pal.setColor(QPalette::Disabled, role, QColor(40, 40, 40));
  } else
    pal = QApplication::palette(panel);
  panel->setPalette(pal);
  // Disabling the panel disables its children, which is why the Disabled text colours were set.
  panel->setEnabled(!frozen);
}

void TfrmMain::chkFreezeClick() {
  const bool frozen = chkFreeze->isChecked();
  if (SetupPages->currentIndex() == cPAGE_DISPLAY) {
    OnFreezeDisplayPage(frozen);
  } else {
    // Freezing from a page other than the display page jumps to page 0 without the page-change
    // check.
    if (frozen) {
      FFilling = true;
      SetupPages->setCurrentIndex(cPAGE_BASE);
      FFilling = false;
    }
    SetPanelFrozen(Panel7, frozen);
    if (!frozen) UpdateLimitChecks(true);
  }
  // This catches the full refresh that RefreshAfterRead skipped while frozen.
  if (!frozen && CurrentKelda->bNEW) RefreshAfterRead();
}

bool TfrmMain::SetupPagesPageChange(int from, int to) {
  // While frozen, leaving the display page is refused, and from any other page only page 0 may be
  // reached. For example, frozen on page 0, a click on page 2 returns false and the handler
  // switches back.
  if (chkFreeze->isChecked()) {
    if (from == cPAGE_DISPLAY) return false;
    return to == cPAGE_BASE;
  }
  // Leaving the limits table keeps the edited cell's value.
  if (from == cPAGE_LIMITS) LimitTableEndEdit(true);
  return true;
}

void TfrmMain::SetupPagesPageChanged(int page) {
  if (page == cPAGE_LIMITS) {
    // The row heights are computed only now, once the page has been laid out and the table's
    // height is known.
    LimitTableApplyRowHeights();
    LimitTable->setFocus();
  } else if (page == cPAGE_BASE) {
    UpdateLimitChecks(true);
  }
}

// ---- closing ---------------------------------------------------------------------------------------------------

void TfrmMain::closeEvent(QCloseEvent* e) {
  // A command in progress is ended with Cancel, never by closing: a format must not be cut short, and the thread
  // works on the window's device model.
  if (FBusy) {
    // A busy window stays open; only Cancel ends the command.
    e->ignore();
    return;
  }
  // Pending limit edits are kept before the settings are saved.
  LimitTableEndEdit(true);
  SaveSetupSettings();
  FForecast->close();
  e->accept();
}

}  // namespace tz8::setup
