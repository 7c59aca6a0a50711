#pragma once
// TForm1: the online display's window. Five pages in a notebook without tabs: 0 search (port, reading the logger,
// its channel list), 1 online (the live chart and the poll loop), 2 save (progress of a save), 3 chart properties
// (curve table and axis tabs), 4 monitor (the current values in large print).
//
// The poll loop: the poll timer's tick starts one device command thread that reads the live values (command 14),
// unless the previous poll has not reported yet, so at most one poll is in flight; polls follow each other at the
// chosen rate, never faster than the loggers' floor. Stop and closing the window cancel a poll in flight; its cancel
// report then only ends the in-flight state.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

#include "Chart.h"
#include "Settings.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tz8 {
class TCommThread;
class TValidateEdit;
class TWindowMessage;
namespace chart {
class TChartWidget;
}
}  // namespace tz8

namespace tz8::online {

class TSaveFileThread;
struct TSaveSnapshot;

// Pages of the notebook.
enum : int { cPAGE_SEARCH = 0, cPAGE_ONLINE = 1, cPAGE_SAVE = 2, cPAGE_CFG = 3, cPAGE_MONITOR = 4 };

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // arguments: the command line after the program name ("r:o", "p:", "n:").
  explicit TForm1(const QStringList& arguments, QWidget* parent = nullptr);
  ~TForm1() override;

  // A device command thread that did not end in time when the window closed.
  static bool WorkerLeftRunning();

  QStackedWidget* OvcNotebook1;
  // 0 search
  QLabel* Label1;
  QToolButton* sbnInterfaceRefresh;
  QComboBox* cbxPort;
  QPushButton *btnScanStop, *btnSelect, *btnShow, *btnExit0;
  QTreeWidget* ListView1;
  // 1 online
  chart::TChart* FChart;
  chart::TChartWidget* Chart1;
  QPushButton *btnStartStop, *btnBack, *btnExit;
  // 2 save
  QProgressBar* ProgressBar1;
  QPushButton* btnCancel;
  // 3 chart properties
  QTableWidget* otbCurveCfg;
  QTabWidget* PageControl1;
  struct TAxisTab {
    TValidateEdit* edMin;
    TValidateEdit* edMax;
    QCheckBox* cbAuto;
    TValidateEdit* edInc;
    QComboBox* cbFormat;
  };
  TAxisTab AxisTabs[3];
  QPushButton* btnCfgOK;
  // 4 monitor
  QTableWidget* StringGrid1;
  QTimer* Timer1;

  // Menus.
  QMenu *meFile, *meView, *meGraph, *meMonitor, *meGridLine, *meRate, *meTimeWindow;
  QAction *meUseTemplate, *meSaveAsTemplate, *meSaveAs, *meViewGraph, *meViewMonitor, *meClear, *meProperties,
      *meGridLeft, *meGridRight, *meLegend, *meStartTime, *meSelectFont;
  QAction *meRate0_05s, *meRate0_1s, *meRate1s, *meRate2s, *meRate5s, *meRate10s, *meRate20s, *meRate30s, *meRate60s;
  QAction *meDT_auto, *meDT_10s, *meDT_30s, *meDT_1min, *meDT_30min, *meDT_1h, *meDT_6h, *meDT_24h, *meDT_manual;

  TSettings& Settings() { return *FSettings; }
  TChannelList& AllChannels() { return *FAllChannelList; }
  TChannelList& UsedChannels() { return *FUsedChannelList; }
  bool PollInFlight() const { return FTimerTag != 0; }
  bool Polling() const;
  bool Saving() const { return !FSaveFileThread.isNull(); }
  // A poll error ended the polling while samples were recorded: "Save as.." offers them until a new recording.
  bool HasKeptRecording() const { return FKeptRecording != nullptr; }
  QString StatusText() const;
  QString DataFile() const { return FDataFile; }
  QString TemplateFile() const { return FTemplateFile; }

  // The computer's date-time of each poll (days since 1899-12-30); tests give a clock of their own.
  void SetNowFunction(std::function<double()> now) { FNow = std::move(now); }

  // Handlers (also driven by tests).
  void btnScanStopClick();
  void btnShowClick();
  void btnStartStopClick();
  void btnClearClick();
  void btnCfgOKClick();
  void Timer1Timer();
  void UseTemplateClick();
  void SaveAsTemplateClick();
  void SaveAsClick();
  void ShowPage(int page, int state);
  // Applies the axis tab (as when leaving it); false when its input is refused (the offending field has the focus).
  bool ApplyAxisTab(int tab);
  // Rebuilds the monitor column widths and row height from the current texts.
  void FitMonitorGrid();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* e) override;

 private:
  void CreateComponents();
  void CreateMenus();
  void LoadLanguageRes();
  void OnCommThread(const TWindowMessage& m);
  void OnFileThread(const TWindowMessage& m);
  void StartCommand(int iCmd);
  void ReadingDone();
  void PollDone();
  void ListViewChange();
  void ResetSelectButton();
  void FillCurveTable();
  void FitCurveTableColumns();
  void FillAxisTabs();
  void UpdateAxisTabEnabling(int tab);
  void UpdateMonitorCell(const TChannel& channel);
  void UpdateRateMenu();
  void UpdateTimeWindowMenu();
  void SetStatus(const QString& text);
  QString CaptionWithSerial() const;

  bool FShowInterfaceList = false;
  QString FsTitle;
  QPointer<TCommThread> FCommThread;
  int FCommCmd = 0;               // the command of FCommThread
  bool FPollCancelled = false;    // Stop (or close) cancelled the poll in flight
  bool FSearchAfterPoll = false;  // a search waits for a cancelled poll to report
  std::unique_ptr<TChannelList> FAllChannelList;
  std::unique_ptr<TChannelList> FUsedChannelList;
  QPointer<TSaveFileThread> FSaveFileThread;
  // What a poll error left of the recording (taken at the error), saved from the search page until "Next >"
  // starts a new recording; null when there is none.
  std::unique_ptr<TSaveSnapshot> FKeptRecording;
  int FSaveReturnState = -1;  // the search page's state a save from there returns to; -1: back to the online page
  int FiOnlineAutostart = 0;
  std::unique_ptr<TSettings> FSettings;
  QString FDataFile;
  QString FTemplateFile;
  double FTime = 0;
  int FDrawMonitorGrid = 0;
  int FTimerTag = 0;        // 1 while a poll is in flight
  int FStartStopTag = 0;    // 1 while polling
  int FScanStopTag = 0;     // 1 while the logger is read
  int FSelectTag = 0;       // 1: the select button unchecks all
  int FCurrentAxisTab = 0;  // the axis tab shown (its input is checked when it is left)
  bool FFillingCfg = false;
  std::function<double()> FNow;
};

}  // namespace tz8::online
