/*
 * Drives the reader's wizard from a QObject between a TReaderView and two worker threads. Start or
 * Continue clears or keeps the logger list and starts a command thread for READ INFO; its window
 * messages arrive through event() and OnCommThread, which move the wizard across the start,
 * progress, info, next, save and finish pages and start READ DATA once records are chosen. After
 * READ DATA the files are built and named here and then written by a save-file thread whose
 * messages reach OnFileThread. Both workers get raw pointers to FModuls and FFiles and report
 * through queued relays; WaitForWorkers and CloseQuery stop them before the wizard and its lists
 * go.
 */
#include "ReaderWizard.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "Exceptions.h"
#include "HandOver.h"
#include "KeldaRegSettings.h"
#include "KeldaT9.h"
#include "ReaderCommThreadB.h"
#include "ReaderTexts.h"
#include "SaveFileThread.h"
#include "SelfPath.h"
#include "WinTools.h"
#include "WindowMessage.h"

namespace tz8::reader {

namespace {
// Set when a worker outlived the end wait; the lists it used are then freed when that worker
// finishes.
std::atomic<bool> gWorkerLeftRunning{false};

const QString cAPPLICATION_TITLE = QStringLiteral("Reader ");
}  // namespace

// bReadAtStart when switch r: has the value r, bBaseSpeed when b: has the value l, both ignoring
// case; other or missing values leave them false.
TReaderOptions TReaderOptions::FromArguments(const QStringList& arguments) {
  TReaderOptions options;
  options.bReadAtStart =
      GetSwitchValue(arguments, QStringLiteral("r:"), QString()).compare(QLatin1String("r"), Qt::CaseInsensitive) == 0;
  options.bBaseSpeed =
      GetSwitchValue(arguments, QStringLiteral("b:"), QString()).compare(QLatin1String("l"), Qt::CaseInsensitive) == 0;
  return options;
}

TReaderWizard::TReaderWizard(TReaderView& view, const TReaderOptions& options, QObject* parent)
    : QObject(parent),
      FView(view),
      FOptions(options),
      FModuls(std::make_unique<TModuls>()),
      FFiles(std::make_unique<TFiles>()) {
  // Second step of closing: one second after a refused close, FCanClose becomes 10 and CloseAgain
  // is emitted.
  FCloseTimer.setSingleShot(true);
  FCloseTimer.setInterval(1000);
  connect(&FCloseTimer, &QTimer::timeout, this, [this] {
    FCanClose = 10;
    emit CloseAgain();
  });

  FTitle = MarkInternalTitle(
      QStringLiteral("Log-Tz8 Reader ") + GetLanguageText(rsVersionPrefix) + GetVersionString(SelfExecutablePath()),
      FOptions.bValidated, InternalMode());
  if (FOptions.bBaseSpeed) FTitle += QStringLiteral(" [9600 Baud]");
  FApplicationTitle = cAPPLICATION_TITLE;
  UpdateTitle(QString());
  // In validated mode several loggers are never read together.
  FMultipleLoggers = !FOptions.bValidated && RegReader.MultipleKelda;
  if (FOptions.bReadAtStart) {
    FInfoText = GetLanguageText(rsReadingHeader);
    // Only flagged here; Idle starts the reading once the event loop runs.
    FReadPending = true;
    FPage = cPAGE_PROGRESS;
  }
}

TReaderWizard::~TReaderWizard() { WaitForWorkers(); }

bool TReaderWizard::WorkerLeftRunning() { return gWorkerLeftRunning; }

void TReaderWizard::WaitForWorkers() {
  std::vector<QThread*> running;
  if (TReaderCommThread* t = FReaderCommThread.data()) {
    // Both workers are asked to stop first, so they end in parallel during the waits.
    t->Terminate();
    running.push_back(t);
  }
  if (TSaveFileThread* t = FSaveFileThread.data()) {
    t->Terminate();
    running.push_back(t);
  }
  for (QThread* t : running) {
    if (t->wait(cWORKER_END_WAIT_MS)) continue;
    // The worker still uses the lists: they live on until it has ended.
    TModuls* moduls = FModuls.release();
    TFiles* files = FFiles.release();
    connect(t, &QThread::finished, t, [moduls, files] {
      delete moduls;
      delete files;
    });
    gWorkerLeftRunning = true;
    // The lists are released only once; the remaining workers are not waited for.
    break;
  }
}

bool TReaderWizard::ReportButtonVisible() const { return RegReader.Report; }

void TReaderWizard::Idle() {
  // Runs StartClick at most once per pending flag.
  if (!FReadPending) return;
  FReadPending = false;
  StartClick();
}

// ---- pages and titles ----------------------------------------------------------------------------------------

void TReaderWizard::ShowPage(int page) {
  if (page == cPAGE_START) UpdateTitle(QString());
  // Entering the progress or save page restarts its bar at 0.
  if (page == cPAGE_PROGRESS) FProgress = 0;
  if (page == cPAGE_SAVE) FSaveProgress = 0;
  FPage = page;
  emit Changed();
  emit PageChanged(page);
}

void TReaderWizard::UpdateTitle(const QString& text) {
  FCaption = FTitle + QStringLiteral("  ") + text;
  // The star marks that bRegCheckRange is off.
  if (!RegGeneral.bRegCheckRange) FCaption += QStringLiteral(" *");
  emit Changed();
}

void TReaderWizard::ShowProgressTitle(qintptr percent) {
  // Values outside 0..100 leave the title unchanged.
  if (percent < 0 || percent > 100) return;
  FApplicationTitle = QString::number(percent) + QStringLiteral(" %");
  emit Changed();
}

void TReaderWizard::RestoreApplication() {
  FApplicationTitle = cAPPLICATION_TITLE;
  emit Changed();
  FView.RestoreApplication();
}

void TReaderWizard::ShowError(const QString& text) { FView.ShowErrMsg(text); }

void TReaderWizard::HandleException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const EKelda& e) {
    // Cancelled by the user: nothing is shown.
    if (e.iException == cERR_CANCEL || e.iException == cERR_READER_CANCEL) return;
    ShowError(GetDeviceErrorText(e.iException));
  } catch (const std::exception& e) {
    ShowError(GetGeneralErrorText(QString::fromUtf8(e.what())));
  } catch (...) {
    ShowError(GetGeneralErrorText(QStringLiteral("Unknown exception")));
  }
}

void TReaderWizard::ProcessMessages() {
  // User input is excluded so clicks cannot start another action while files are built or named.
  if (FProcessMessages)
    FProcessMessages();
  else
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---- workers --------------------------------------------------------------------------------------------------

TAddReport TReaderWizard::MakeRelay(void (TReaderWizard::*slot)(const QString&)) {
  // The relay lives in this thread; the worker only emits its signal, which arrives here queued. A relay whose
  // wizard is gone delivers nothing.
  auto relay = std::shared_ptr<TLineRelay>(new TLineRelay, [](TLineRelay* r) { r->deleteLater(); });
  connect(relay.get(), &TLineRelay::Line, this, slot, Qt::QueuedConnection);
  // The returned function may be called in the worker; it only emits, and each copy of it keeps
  // the relay alive.
  return [relay](const QString& line) { emit relay->Line(line); };
}

void TReaderWizard::AddReport(const QString& line) {
  // With the report switched off, lines are dropped, not kept.
  if (!RegReader.Report) return;
  FReportLines << line;
  emit ReportAppended(line);
}

void TReaderWizard::AddSaveInfo(const QString& line) {
  FResultLines << line;
  emit ResultAppended(line);
}

void TReaderWizard::StartCommand(int command) {
  // Report lines are queued back to AddReport; FsPort is the port chosen in StartReadInfo.
  auto* thread = new TReaderCommThread(this, MakeRelay(&TReaderWizard::AddReport), FsPort);
  thread->bBaseSpeed = FOptions.bBaseSpeed;
  // The question runs in the wizard's thread, since the wizard is the context.
  thread->SetAskStopRecord(this, [this](const QString& question) { return FView.AskStopRecord(question); });
  FReaderCommThread = thread;
  // Started last, so the thread sees the speed switch and the question callback.
  thread->Start(command, FModuls.get());
}

void TReaderWizard::StartReadData() { StartCommand(cCMD_READER_DATA); }

void TReaderWizard::StartReadInfo(const QString& port, const QString& portText) {
  if (FModuls->Count() == 0) {
    // A first logger clears the global logger models; further loggers keep those read so far.
    KeldaList.Clear();
    CurrentKelda = nullptr;
  }
  FsPort = port;
  UpdateTitle(QStringLiteral("[") + portText + QStringLiteral("]"));
  // Recorded before this READ INFO adds its entry, so an error can remove just that entry.
  FModuls->LastValidCount = FModuls->Count();
  StartCommand(cCMD_READER_INFO);
}

bool TReaderWizard::event(QEvent* e) {
  // Other events go to QObject; window messages are always consumed.
  if (e->type() != TWindowMessage::EventType()) return QObject::event(e);
  const auto* m = static_cast<TWindowMessage*>(e);
  if (m->Msg == WM_COMMTHREAD)
    OnCommThread(m->WParam, m->LParam);
  else if (m->Msg == WM_FILETHREAD)
    OnFileThread(m->WParam, m->LParam);
  return true;
}

// ---- reading --------------------------------------------------------------------------------------------------

void TReaderWizard::StartClick() {
  // Start begins a new reading: loggers, files, report and next-page lines are cleared.
  FModuls->Clear();
  FFiles->Clear();
  FWrittenFiles.clear();
  FReportLines.clear();
  FNextLines.clear();
  emit ReportCleared();
  emit NextCleared();
  QString port, portText;
  FView.GetSelectedPort(false, port, portText);
  StartReadInfo(port, portText);
}

void TReaderWizard::NextContinueClick() {
  QString port, portText;
  FView.GetSelectedPort(true, port, portText);
  StartReadInfo(port, portText);
}

void TReaderWizard::CancelClick() {
  if (TReaderCommThread* t = FReaderCommThread.data()) t->Terminate();
  if (TSaveFileThread* t = FSaveFileThread.data()) t->Terminate();
}

void TReaderWizard::OnCommThread(qintptr wParam, qintptr lParam) {
  switch (wParam) {
    case cMSG_START:
      FInfoText = GetLanguageText(lParam == cCMD_READER_INFO ? rsReadingHeader : rsReadingData);
      // A new command restarts the count of speed changes.
      FChangeBR = 0;
      ShowPage(cPAGE_PROGRESS);
      break;
    case cMSG_PROGRESS:
      FProgress = int(lParam);
      ShowProgressTitle(lParam);
      emit Changed();
      break;
    case cMSG_BAUDRATE:
      ++FChangeBR;
      FBaudRateText =
          QStringLiteral("BR= ") + QString::number(lParam) + QStringLiteral(" /") + QString::number(FChangeBR);
      emit Changed();
      break;
    case cMSG_SERIAL:
      FView.LogAuditEntry(int(lParam), QStringLiteral("Read data"));
      break;
    case cMSG_DONE:
      // Cleared first, so CancelClick no longer reaches the finished thread.
      FReaderCommThread = nullptr;
      RestoreApplication();
      if (lParam == cCMD_READER_INFO) {
        OnReadInfoDone();
      } else if (FMultipleLoggers) {
        const TModul* last = FModuls->GetItem(FModuls->Count() - 1);
        const TKelda* kelda = last ? last->Kelda() : nullptr;
        // "SN4711, Tank" for serial 4711 named Tank; without a name only the serial.
        QString line = QStringLiteral("SN") + QString::number(kelda ? kelda->SN : 0);
        if (kelda && !kelda->NAME.isEmpty()) line += QStringLiteral(", ") + kelda->NAME;
        FNextLines << line;
        emit NextAppended(line);
        ShowPage(cPAGE_NEXT);
      } else {
        SaveFiles();
      }
      break;
    case cMSG_ERROR: {
      FReaderCommThread = nullptr;
      RestoreApplication();
      const int code = int(lParam);
      // A cancelled further logger is dropped and the earlier ones stay for saving.
      if (code == cERR_CANCEL && FMultipleLoggers && FModuls->LastValidCount > 1) {
        RemoveUnfinishedLogger();
        ShowPage(cPAGE_NEXT);
        break;
      }
      if (code != cERR_CANCEL) ShowError(GetDeviceErrorText(code));
      if (FMultipleLoggers) RemoveUnfinishedLogger();
      // Back to the next page while loggers remain in multiple mode, else to the start.
      ShowPage(FMultipleLoggers && FModuls->Count() > 0 ? cPAGE_NEXT : cPAGE_START);
      break;
    }
    default:
      break;
  }
}

void TReaderWizard::RemoveUnfinishedLogger() {
  // Deletes only an entry added since LastValidCount; a failure before the entry was added removes
  // nothing.
  if (FModuls->Count() > FModuls->LastValidCount) FModuls->Delete(FModuls->Count() - 1);
}

void TReaderWizard::OnReadInfoDone() {
  // A second or later logger in multiple mode is matched against the first instead of getting a
  // record list.
  if (FMultipleLoggers && FModuls->Count() > 1) {
    OnFurtherLoggerRead();
    return;
  }
  if (RegReader.FileMode != 0) {
    try {
      FillRecordList();
      ShowPage(cPAGE_INFO);
    } catch (...) {
      ShowError(GetLanguageText(rsCannotCreateRecordList));
      ShowPage(cPAGE_START);
    }
    return;
  }
  // File mode 0: the newest recording of every logger, without the record list.
  for (int m = 0; m < FModuls->Count(); ++m)
    if (TRecord* newest = FModuls->GetItem(m)->GetItem(0)) newest->SetSelected(true);
  StartReadData();
}

void TReaderWizard::OnFurtherLoggerRead() {
  const int lastIndex = FModuls->Count() - 1;
  TModul& last = *FModuls->GetItem(lastIndex);
  const uint32_t sn = last.Kelda() ? last.Kelda()->SN : 0;
  bool alreadyRead = false;
  for (int m = 0; m < lastIndex; ++m) {
    const TKelda* kelda = FModuls->GetItem(m)->Kelda();
    // A logger whose serial is already in the list is refused.
    if (kelda && kelda->SN == sn) alreadyRead = true;
  }
  if (alreadyRead) {
    ShowError(GetLanguageText(rsAlreadyRead));
  } else {
    // Stays -1 when no record of the first logger is selected.
    double ref = -1;
    const TModul& first = *FModuls->GetItem(0);
    for (int r = 0; r < first.Count(); ++r) {
      if (first.GetItem(r)->Selected()) {
        ref = first.GetItem(r)->GetStartDays();
        break;
      }
    }
    for (int r = 0; r < last.Count(); ++r) {
      TRecord* record = last.GetItem(r);
      // The first record starting within cSTART_TIME_TOLERANCE of the first logger's chosen start
      // is read.
      if (std::fabs(record->GetStartDays() - ref) < cSTART_TIME_TOLERANCE) {
        record->SetSelected(true);
        StartReadData();
        return;
      }
    }
    ShowError(GetLanguageText(rsNoRecordWithStartTime));
  }
  // Reached only on refusal: the further logger is removed and the user may continue with another.
  FModuls->Delete(lastIndex);
  ShowPage(cPAGE_NEXT);
}

// ---- record list ----------------------------------------------------------------------------------------------

void TReaderWizard::FillRecordList() {
  FRecordRows.clear();
  if (TModul* first = FModuls->GetItem(0)) {
    for (int i = 0; i < first->Count(); ++i) {
      TRecord& record = *first->GetItem(i);
      TRecordRow row;
      row.sCaption = QString::number(i + 1);
      row.sStartTime = FormatRecordStart(record);
      // One logger per row at this point; SetRecordDetails changes it.
      row.sModules = QStringLiteral("1");
      row.sPages = QString::number(first->GetPageCount(i));
      row.sStatus = QStringLiteral("OK");
      // Only the first row starts checked, yet every record is selected; InfoOkClick deselects the
      // rows left unchecked.
      row.bChecked = i == 0;
      record.SetSelected(true);
      FRecordRows.push_back(row);
    }
  }
  emit RecordListChanged();
}

bool TReaderWizard::InfoOkClick(const std::vector<bool>& checked) {
  if (FMultipleLoggers && std::count(checked.begin(), checked.end(), true) > 1) {
    ShowError(GetLanguageText(rsOnlyOneRecord));
    return false;
  }
  int n = 0;
  // n spans the longest record list, so index i deselects record i in every logger that has it.
  for (int m = 0; m < FModuls->Count(); ++m) n = std::max(n, FModuls->GetItem(m)->Count());
  for (int i = 0; i < n; ++i) {
    // Indices beyond the checked list count as unchecked.
    if (size_t(i) < checked.size() && checked[size_t(i)]) continue;
    for (int m = 0; m < FModuls->Count(); ++m)
      if (TRecord* record = FModuls->GetItem(m)->GetItem(i)) record->SetSelected(false);
  }
  StartReadData();
  return true;
}

std::vector<TRecordDetailRow> TReaderWizard::RecordDetails(int rec) const {
  std::vector<TRecordDetailRow> rows;
  for (int m = 0; m < FModuls->Count(); ++m) {
    const TModul& modul = *FModuls->GetItem(m);
    // Loggers without record rec get no row, so these rows and the checked list of
    // SetRecordDetails follow the same order.
    const TRecord* record = modul.GetItem(rec);
    if (record == nullptr) continue;
    TRecordDetailRow row;
    row.sModule = RegGeneral.sKelda + QString::number(modul.Kelda() ? modul.Kelda()->SN : 0);
    row.sStartTime = FormatRecordStart(*record);
    row.sPages = QString::number(modul.GetPageCount(rec));
    row.bChecked = record->Selected();
    rows.push_back(row);
  }
  return rows;
}

void TReaderWizard::SetRecordDetails(int rec, const std::vector<bool>& checked) {
  size_t row = 0;
  int k = 0;
  for (int m = 0; m < FModuls->Count(); ++m) {
    TRecord* record = FModuls->GetItem(m)->GetItem(rec);
    if (record == nullptr) continue;
    const bool on = row < checked.size() && checked[row];
    record->SetSelected(on);
    k += on ? 1 : 0;
    ++row;
  }
  if (rec >= 0 && size_t(rec) < FRecordRows.size()) {
    const int n = int(row);
    FRecordRows[size_t(rec)].sModules =
        k == n ? QString::number(n) : QString::number(k) + QLatin1Char('/') + QString::number(n);
    emit RecordListChanged();
  }
}

// ---- saving ---------------------------------------------------------------------------------------------------

void TReaderWizard::SaveFiles() {
  // Automatic names need a data folder that can be written; the user may pick another one instead of reading the
  // loggers again. Without one nothing is saved, and the loggers read so far stay where they can be saved again
  // (the next-logger page) or until the next reading.
  if (RegReader.FileMode != 2 && !PrepareDataFolder(RegGeneral.sRegFileDir, FView)) {
    ShowPage(FMultipleLoggers ? cPAGE_NEXT : cPAGE_START);
    return;
  }
  ShowPage(cPAGE_SAVE);
  FFiles->Clear();
  FWrittenFiles.clear();
  try {
    // Built and named here in the wizard's thread, pumping non-input events meanwhile.
    BuildFiles(*FModuls, *FFiles, FMultipleLoggers, [this] { ProcessMessages(); });
    if (RegReader.FileMode == 2)
      NameFilesByDialog(*FFiles, FView, RegGeneral.sRegFileDir);
    else
      NameFilesAuto(*FFiles, RegGeneral.sRegFileDir, [this] { ProcessMessages(); });
  } catch (...) {
    // Any failure while building or naming returns to the start with the error shown.
    ShowPage(cPAGE_START);
    HandleException(std::current_exception());
    return;
  }
  FResultLines.clear();
  emit ResultCleared();
  auto* thread =
      new TSaveFileThread(this, MakeRelay(&TReaderWizard::AddReport), MakeRelay(&TReaderWizard::AddSaveInfo));
  thread->bValidated = FOptions.bValidated;
  FSaveFileThread = thread;
  thread->Start(FFiles.get());
}

void TReaderWizard::OnFileThread(qintptr wParam, qintptr lParam) {
  switch (wParam) {
    case cMSG_PROGRESS:
      FSaveProgress = int(lParam);
      ShowProgressTitle(lParam);
      emit Changed();
      break;
    case cMSG_FILESAVED:
      // The thread puts a file's final name in place before it reports the file saved and never changes it
      // afterwards, so it may be read while the thread goes on.
      if (const TFile* file = FFiles->GetItem(int(lParam))) {
        FWrittenFiles << file->sName();
        FView.LogAuditText(QStringLiteral("Save file [") + file->sName() + QStringLiteral("]"));
      }
      break;
    case cMSG_ERROR: {
      FSaveFileThread = nullptr;
      RestoreApplication();
      const int code = int(lParam);
      if (code != cERR_CANCEL && code != cERR_READER_CANCEL) ShowError(GetDeviceErrorText(code));
      ShowPage(cPAGE_START);
      break;
    }
    case cMSG_DONE:
      FSaveFileThread = nullptr;
      RestoreApplication();
      try {
        HandOverFiles(FWrittenFiles, RegReader.OutputMode, [this] { ProcessMessages(); });
      } catch (...) {
        // The hand-over is a convenience: nothing of it may disturb the save.
      }
      ShowPage(cPAGE_FINISH);
      break;
    default:
      break;
  }
}

// ---- closing --------------------------------------------------------------------------------------------------

bool TReaderWizard::CloseQuery() {
  // First call: accepts when idle, else cancels the workers, starts the timer and refuses; calls
  // while FCanClose is 1 refuse; after the timer sets 10, the next call accepts.
  if (FCanClose == 0) {
    FCanClose = 1;
    if (!Busy()) return true;
    CancelClick();
    FCloseTimer.start();
    return false;
  }
  return FCanClose == 10;
}

void TReaderWizard::SaveSettingsAtEnd() {
  // Validated mode stores no settings.
  if (FOptions.bValidated) return;
  RegReader.MultipleKelda = FMultipleLoggers;
  SaveSettings(QLatin1String(cKEY_READER));
}

}  // namespace tz8::reader
