#pragma once
// TReaderWizard: the rules of the memory reader's wizard, without a window. The window (TfrmMain) shows its state
// and passes the user's actions on; tests drive it directly.
//
// The pages: 0 start -> (command 1, READ INFO, on page 3) -> 1 record list -> (command 2, READ DATA, on page 3)
// -> 5 saving -> 2 files generated -> 0. In file mode 0 the newest recording is read at once without the record
// list. In the several-loggers mode command 2 is followed by page 6, from which the next logger is read (it must
// be another logger with a recording that started less than five minutes from the first logger's selected one),
// or all loggers read so far are saved into one file. Page 4 shows the report of the last reading. Errors return
// to page 0, or to page 6 while loggers remain in the several-loggers mode.
//
// One worker runs at a time: a command thread or, after it, the save thread. Their messages arrive as window
// messages (TWindowMessage) in this object's thread, and their report lines through queued signals, in the order
// the workers produced them; the wizard touches its lists of loggers and files only while no worker runs.
// Closing while a worker runs cancels it and closes one second later; the wizard waits (bounded) for a worker
// that is still running when it is destroyed.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "CommThreadCrc8.h"
#include "File.h"
#include "FileNaming.h"
#include "KeldaValidateSW.h"
#include "Modul.h"

namespace tz8::reader {

class TReaderCommThread;
class TSaveFileThread;

// The pages of the wizard, by index of the window's notebook.
enum TWizardPage : int {
  cPAGE_START = 0,
  cPAGE_INFO = 1,
  cPAGE_FINISH = 2,
  cPAGE_PROGRESS = 3,
  cPAGE_REPORT = 4,
  cPAGE_SAVE = 5,
  cPAGE_NEXT = 6,
};

// A recording in the several-loggers mode matches the first logger's when their starts differ by less than this
// many days (5 minutes).
constexpr double cSTART_TIME_TOLERANCE = 0.00347222;

// The waiting bound for a worker that still runs when the wizard is destroyed.
constexpr int cWORKER_END_WAIT_MS = 10000;

// What the wizard asks of its window: the user's answers and the program's side effects.
class TReaderView : public TNamingDialogs {
 public:
  // "Record is active!\r\nTerminate record?" (Yes/No, No the default); true for Yes.
  virtual bool AskStopRecord(const QString& question) = 0;
  // The audit trail of the validated edition.
  virtual void LogAuditEntry(int number, const QString& text) = 0;
  virtual void LogAuditText(const QString& text) = 0;
  // Brings a minimised or inactive program back to the front when a worker has ended.
  virtual void RestoreApplication() = 0;
  // The port chosen for a reading (on the next-logger page when nextPage) and its display text.
  virtual void GetSelectedPort(bool nextPage, QString& port, QString& portText) = 0;
};

// One row of the record list.
struct TRecordRow {
  QString sCaption;  // record number from 1
  QString sStartTime;
  QString sModules;
  QString sPages;
  QString sStatus;
  bool bChecked = false;
};

// One row of the details of a record: a logger that has that record.
struct TRecordDetailRow {
  QString sModule;
  QString sStartTime;
  QString sPages;
  bool bChecked = false;
};

// The switches of the command line that the wizard follows.
struct TReaderOptions {
  bool bReadAtStart = false;  // "r:r": read at the first idle moment
  bool bBaseSpeed = false;    // "b:l": stay at 9600 baud
  bool bValidated = IsValidatedBuild;
  // From this program's command line (arguments without the program name).
  static TReaderOptions FromArguments(const QStringList& arguments);
};

// Relays a worker's report lines to the wizard's thread.
class TLineRelay : public QObject {
  Q_OBJECT
 signals:
  void Line(const QString& text);
};

class TReaderWizard : public QObject {
  Q_OBJECT
 public:
  TReaderWizard(TReaderView& view, const TReaderOptions& options, QObject* parent = nullptr);
  ~TReaderWizard() override;

  // The first idle moment of the program: starts the reading of "r:r".
  void Idle();

  // ---- state for the window ----
  int Page() const { return FPage; }
  QString Caption() const { return FCaption; }
  // The program's application title: "Reader ", or the progress "p %" while a worker runs.
  QString ApplicationTitle() const { return FApplicationTitle; }
  QString InfoText() const { return FInfoText; }          // lblInfo
  QString BaudRateText() const { return FBaudRateText; }  // lblBaudrate
  int Progress() const { return FProgress; }              // omeProgress
  int SaveProgress() const { return FSaveProgress; }      // omeSave
  const QStringList& ReportLines() const { return FReportLines; }
  const QStringList& ResultLines() const { return FResultLines; }
  const QStringList& NextLines() const { return FNextLines; }
  const std::vector<TRecordRow>& RecordRows() const { return FRecordRows; }
  bool MultipleLoggers() const { return FMultipleLoggers; }
  void SetMultipleLoggers(bool on) { FMultipleLoggers = on && !FOptions.bValidated; }
  bool MultipleLoggersVisible() const { return !FOptions.bValidated; }
  bool ReportButtonVisible() const;
  bool BaseSpeed() const { return FOptions.bBaseSpeed; }
  // A command thread or the save thread runs.
  bool Busy() const { return !FReaderCommThread.isNull() || !FSaveFileThread.isNull(); }
  TModuls& Moduls() { return *FModuls; }
  const TFiles& Files() const { return *FFiles; }
  // The names of the files written by the last save, in order.
  const QStringList& WrittenFiles() const { return FWrittenFiles; }

  // ---- the user's actions ----
  // btnStart: reads the logger on the chosen port.
  void StartClick();
  // btnNextContinue: reads the next logger without forgetting the ones read.
  void NextContinueClick();
  // btnInfoOK with the check of each row; false (and nothing done) when the checks are refused.
  bool InfoOkClick(const std::vector<bool>& checked);
  void InfoCancelClick() { ShowPage(cPAGE_START); }
  void NextSaveClick() { SaveFiles(); }
  void NextCancelClick() { ShowPage(cPAGE_START); }
  void FinishOkClick() { ShowPage(cPAGE_START); }
  void StartReportClick() { ShowPage(cPAGE_REPORT); }
  void ReportOkClick() { ShowPage(cPAGE_START); }
  // btnProgressCancel, btnSaveCancel: asks the running worker to stop (it then fails with code 3).
  void CancelClick();

  // The record details of record index rec: one row per logger that has it.
  std::vector<TRecordDetailRow> RecordDetails(int rec) const;
  // Copies the checks of the details rows of record rec into the loggers' selection and updates the Modules
  // column of its row.
  void SetRecordDetails(int rec, const std::vector<bool>& checked);

  // A close attempt; true when the window may close now. While a worker runs the first attempt cancels it and
  // CloseAgain follows one second later.
  bool CloseQuery();
  // When the window is destroyed: the several-loggers choice goes back into the settings, which are saved.
  void SaveSettingsAtEnd();
  // A worker did not end within the bound when its wizard was destroyed (the program then ends without waiting).
  static bool WorkerLeftRunning();

  // Runs between loggers and files of a save and before each hand-over (by default the pending events other
  // than user input).
  void SetProcessMessages(std::function<void()> processMessages) { FProcessMessages = std::move(processMessages); }

 signals:
  void PageChanged(int page);
  // Caption, titles, texts, progress or flags changed.
  void Changed();
  void ReportAppended(const QString& line);
  void ResultAppended(const QString& line);
  void NextAppended(const QString& line);
  // The report, result or next editors were emptied.
  void ReportCleared();
  void ResultCleared();
  void NextCleared();
  void RecordListChanged();
  // The close timer has run: close the window again.
  void CloseAgain();

 protected:
  bool event(QEvent* e) override;

 private:
  void ShowPage(int page);
  void UpdateTitle(const QString& text);
  void ShowProgressTitle(qintptr percent);
  void RestoreApplication();
  void StartReadInfo(const QString& port, const QString& portText);
  void StartReadData();
  void StartCommand(int command);
  void OnCommThread(qintptr wParam, qintptr lParam);
  void OnFileThread(qintptr wParam, qintptr lParam);
  void OnReadInfoDone();
  void OnFurtherLoggerRead();
  void RemoveUnfinishedLogger();
  void FillRecordList();
  void SaveFiles();
  void HandleException(std::exception_ptr error);
  void ShowError(const QString& text);
  void AddReport(const QString& line);
  void AddSaveInfo(const QString& line);
  void ProcessMessages();
  // A report callback for a worker: its lines reach slot in this object's thread, queued.
  TAddReport MakeRelay(void (TReaderWizard::*slot)(const QString&));
  // Waits for a worker that still runs at the end; keeps the lists alive for one that does not end in time.
  void WaitForWorkers();

  TReaderView& FView;
  TReaderOptions FOptions;
  int FPage = cPAGE_START;
  bool FReadPending = false;  // the idle handler's tag 1
  QString FTitle;             // the fixed part of the caption
  QString FCaption;
  QString FApplicationTitle;
  QString FInfoText;
  QString FBaudRateText;
  int FProgress = 0;
  int FSaveProgress = 0;
  QStringList FReportLines, FResultLines, FNextLines;
  std::vector<TRecordRow> FRecordRows;
  bool FMultipleLoggers = false;
  int FCanClose = 0;  // 0, 1 while the close timer runs, 10: close
  QTimer FCloseTimer;
  QPointer<TReaderCommThread> FReaderCommThread;
  QPointer<TSaveFileThread> FSaveFileThread;
  std::unique_ptr<TModuls> FModuls;
  std::unique_ptr<TFiles> FFiles;
  QStringList FWrittenFiles;
  QString FsPort;
  int FChangeBR = 0;
  std::function<void()> FProcessMessages;
};

}  // namespace tz8::reader
