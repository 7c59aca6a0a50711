#pragma once
// TfrmMain: the set-up program's one window. At the top the general group (device type and name, port combo box)
// and the command group (Exit / Cancel, Read, Freeze), below them the information area (state, serial number,
// version, free memory, clock difference, channel values) and the notebook SetupPages with the set-up pages:
//   0 pageBase     recording set-up (MainWindowRecord.cpp)
//   1 pageLimits   limits table (MainWindowLimits.cpp)
//   2 pageSettings general settings and channel list
//   3 pageDisplay  logger display pages
//   4 pageFormat   memory formatting
//   5 pageIntern   internal block (internal mode only, never in demo mode)
// Each page builds its widgets in its own Create...Page function into the page widget that the frame made.
//
// The window never talks to the serial line: every device command runs in its own TSetupCommThread_KeldaT9, which
// works on CurrentKelda and reports with WM_COMMTHREAD messages. The window reads and writes CurrentKelda only
// while no command runs (the busy state disables everything that could start a second one).
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <memory>

#include "LimitsModel.h"
#include "RecordSetup.h"
#include "SetupLog.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;

namespace tz8 {
class TSetupCommThread_KeldaT9;
class TWindowMessage;
class TValidateEdit;
}  // namespace tz8

namespace tz8::setup {

class TfrmForecast;
class TGeneralPage;
class TDisplayPage;
class TFormatPage;
class TInternPage;
class TfrmShock;

// Pages of SetupPages.
enum : int {
  cPAGE_BASE = 0,
  cPAGE_LIMITS = 1,
  cPAGE_SETTINGS = 2,
  cPAGE_DISPLAY = 3,
  cPAGE_FORMAT = 4,
  cPAGE_INTERN = 5,
  cPAGE_COUNT = 6
};

// The colour of an area that Freeze locks (RGB(142, 210, 240)).
inline constexpr unsigned cFREEZE_RGB = 0x8ED2F0;

class TfrmMain : public QMainWindow {
  Q_OBJECT
 public:
  // arguments: the command line after the program name ("r:", "p:", "n:").
  explicit TfrmMain(const QStringList& arguments, QWidget* parent = nullptr);
  ~TfrmMain() override;

  // ---- frame ------------------------------------------------------------------------------------------------
  QGroupBox* gbxGeneral;
  QLabel *lblDispType, *lblType, *lblDispName, *lblName, *lblPort;
  QComboBox* cbxInterfacePort;
  QToolButton* sbnInterfaceRefresh;
  QGroupBox* gbxCommands;
  QPushButton *btnExit, *btnCancel, *btnRead;
  QCheckBox* chkFreeze;
  QTabWidget* SetupPages;
  std::array<QWidget*, cPAGE_COUNT> FPages{};  // the page widgets, in page order
  QStatusBar* StatusBar1;

  // ---- information area (DeviceInfoArea.cpp) ------------------------------------------------------------------
  QGroupBox* gbxInfo;
  QLabel *lblInfoState, *lblState, *lblStateEx, *lblInfoSN, *lblSN, *lblInfoVersion, *lblVersion, *lblInfoFree,
      *lblFreeMemory, *lblInfoTime, *lblTimeDiff;
  std::array<QLabel*, 15> lblCHName{}, lblCH{};

  // ---- page 0: recording set-up (MainWindowRecord.cpp) --------------------------------------------------------
  QWidget* Panel7;
  QGroupBox *gbxRecChannels, *gbxRecOptions, *gbxRecRate, *gbxRecControl;
  std::array<QLabel*, 6> lblGroup{};
  std::array<QComboBox*, 6> cbxGroup{};
  std::array<QCheckBox*, 6> chkLimit{};
  QLabel* Label6;
  QPushButton* btnForecast;
  QCheckBox *CheckBox1, *CheckBox2, *chkMarkerAlarm;
  QLabel *lblT1, *lblT2, *Label14;
  std::array<QLabel*, 6> lblRateUnit{};
  TValidateEdit *vedH, *vedM, *vedS, *vedH2, *vedM2, *vedS2;
  QRadioButton *rbnRecStart0, *rbnRecStart1, *rbnRecStart2, *rbnRecStart3;
  QDateTimeEdit *DateTimePicker1, *DateTimePicker3;  // dates ("yyyy-MM-dd")
  QDateTimeEdit *DateTimePicker2, *DateTimePicker4;  // times ("HH:mm")
  QCheckBox *chkStopTime, *chkOnlyStart, *chkLimitEn;
  QComboBox* cbxRecLevel;
  QPushButton *btnShock, *btnRecStart, *btnRecStop;

  // ---- page 1: limits table (MainWindowLimits.cpp) ------------------------------------------------------------
  QTableWidget* LimitTable;
  QPushButton* btnLimitsBack;

  // ---- state ----------------------------------------------------------------------------------------------------
  bool Busy() const { return FBusy; }
  bool IsDemoMode() const;
  // The last status text.
  QString StatusText() const;
  // The forecast window (created with the main window, hidden until used).
  TfrmForecast* Forecast() const { return FForecast.get(); }
  // The edited limits.
  const TLimitsEdit& Limits() const { return FLimits; }
  TLimitsEdit& Limits() { return FLimits; }
  // Text of the last finished audit-log line of command 2 (also outside the validated edition, for tests).
  const QString& LastWriteLog() const { return FLastWriteLog; }
  // The audit-log line being built (for tests).
  const TSetupLog& Logs() const { return FLogs; }

  // ---- operations ---------------------------------------------------------------------------------------------
  void StartCommand(const QString& statusText, int command);
  void SetBusy(bool busy);
  void ShowStatus(const QString& text);
  void RefreshAfterRead();
  void ArrangeWindow();
  // The window's size on a screen with this available area: its natural size, no larger than the area. The pages
  // scroll when the window is smaller than they are, so every control keeps its height.
  void FitToScreen(const QRect& available);
  void LoadLanguageRes();

  // Information area.
  void ShowChannelNames();
  void ShowChannelValues();
  void ShowDeviceInfo();

  // Recording page.
  void UpdateRecordGroups();
  void StackRecordGroups();
  void SetStartMode(int index);
  void UpdateStopTime();
  int GetRate(int n) const;
  void SetRate(int n, int ticks);
  void LoadRecordPage();
  void DeviceToRecordPage();
  void SettingsToRecordPage();
  TRecordPageValues RecordPageValues() const;
  bool CheckRecordSetup();
  void SaveSetupSettings();

  // Limits page.
  void LimitsFromSettings();
  void LoadLimitTable();
  void LimitsFromDevice();
  void UpdateLimitChecks(bool fromData);
  bool LimitsToDevice();
  bool ChannelHasLimit(int ch) const;
  // Finishes an edit of the table: keep takes the edited cell's value into the edited limits.
  void LimitTableEndEdit(bool keep);

  // Handlers.
  void btnReadClick();
  void btnCancelClick();
  void btnExitClick();
  void sbnInterfaceRefreshClick();
  void chkFreezeClick();
  void btnRecStartClick();
  void btnRecStopClick();
  void btnForecastClick();
  void chkLimitEnClick();
  void chkLimitClick(int group);
  void btnLimitsBackClick();
  // The first idle: the switch "r:" decides what happens.
  void FirstIdle();

  // ---- hooks of the pages 2 to 5 (PageHooks.cpp) -------------------------------------------------------------
  // Builds the pages 2 to 5 into FPages (after the frame and pages 0 and 1 exist).
  void CreateOtherPages();
  // Completion of a command other than 1, 2 and 3; false for a command no page knows ("ERROR MSG_OK").
  bool OnCommandDone(int command);
  // Progress of a running command (percent).
  void OnCommandProgress(int percent);
  // A new logger was read: the pages of the previous device hide what belongs to it.
  void OnNewDevice();
  // Freeze ticked or unticked while the display page is shown.
  void OnFreezeDisplayPage(bool frozen);
  // Language texts of the pages 2 to 5.
  void LoadOtherPagesLanguage();
  // The shock wizard of page 0 ("Schockassistent").
  void btnShockClick();
  TGeneralPage* FSettingsPage = nullptr;
  TDisplayPage* FDisplayPage = nullptr;
  TFormatPage* FFormatPage = nullptr;
  TInternPage* FInternPage = nullptr;
  TfrmShock* FShock = nullptr;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void CreateComponents();
  void CreateInfoArea(QWidget* parent);
  void CreateRecordPage(QWidget* page);
  void CreateLimitsPage(QWidget* page);
  void LoadRecordPageLanguage();
  void LoadLimitsPageLanguage();
  void ApplyRecordValues(const TRecordPageValues& values, bool fromDevice);
  void HandleCommThread(const TWindowMessage& m);
  void CommandDone(int command);
  void CommandFailed(int code);
  void EnterDemoMode();
  bool SetupPagesPageChange(int from, int to);
  void SetupPagesPageChanged(int page);
  void SetPanelFrozen(QWidget* panel, bool frozen);
  void LimitTableFill();
  void LimitTableApplyRowHeights();
  void LogSend(const QString& prefix);
  void QMessageBoxShow(const QString& text);

  QStringList FArguments;
  bool FBusy = false;
  bool FIdleDone = false;
  bool FShowInterfaceList = false;
  bool FShowFormat = false;
  bool FDemo = false;
  bool FFilling = false;  // widgets are being filled by code; their change handlers stay quiet
  int FCurrentPage = 0;
  QPointer<TSetupCommThread_KeldaT9> FCommThread;
  std::array<uint8_t, 16> FDispChannelPos{};
  TLimitsEdit FLimits;
  TSetupLog FLogs;
  QString FLastWriteLog;
  std::array<int, 6> FCbxPos{};
  std::unique_ptr<TfrmForecast> FForecast;
  QString FCaption;
};

}  // namespace tz8::setup
