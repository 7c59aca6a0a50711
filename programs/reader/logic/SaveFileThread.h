#pragma once
// TSaveFileThread: writes the files of one save, each as a data file, in a worker thread.
//
// Each file gets, after the header: block 1 the creator (program name and version), block 14 in the validated
// edition only, block 2 the start time (the earliest first sample of its channels), then one block per kind with
// one item per channel in the file's channel order (3 module name, 13 logger name, 5 identification, 15 clock
// difference, 6 channel name, 7 unit, 11 limits), and then the record blocks: the channels' samples merged into
// rows by time through the suite's one record writer, a channel without a sample at a row's time giving the
// no-value marker.
//
// Messages to the window (WM_FILETHREAD): cMSG_START, cMSG_PROGRESS (percent of all samples), cMSG_FILESAVED
// (lParam the file's index) after each file, then cMSG_DONE; or cMSG_ERROR with the EKelda code (0 for any other
// failure) when a file cannot be written, and nothing more is written. A file is reported saved only once it is
// complete on disk. Terminate ends the save after the current row with code 3; the current file then keeps the
// rows written so far (a valid, shorter data file). The report callbacks run in the worker thread.
#include <QString>
#include <QThread>
#include <cstdint>

#include "CommThreadCrc8.h"
#include "File.h"
#include "WindowMessage.h"

namespace tz8 {
class TDataFile;
}

namespace tz8::reader {

class TSaveFileThread : public QThread {
  Q_OBJECT
 public:
  // hWindow receives the messages (may be null). The thread frees itself when it has ended.
  TSaveFileThread(QObject* hWindow, TAddReport AddReport, TAddReport AddSaveInfo);
  ~TSaveFileThread() override;

  // Writes the files (the window's list; not owned, untouched by the window until the done or error message).
  void Start(TFiles* Files);
  void Terminate() { requestInterruption(); }
  bool Terminated() const { return isInterruptionRequested(); }
  void SetFreeOnTerminate(bool bFree);

  // Block 1: the program's file name and its version (major in the high word); the running program's by default.
  QString sCreatorName;
  uint32_t dwCreatorVersion = 0;
  // Block 14 of the validated edition.
  bool bValidated;

 protected:
  void run() override;

 private:
  void Execute();
  void WriteFile(TFile& file);
  void WriteHeaderBlocks(TDataFile& df, const TFile& file, int64_t startTime);
  void Post(int wParam, qintptr lParam) { FPoster->PostMessage(WM_FILETHREAD, wParam, lParam); }
  void Report(const QString& text);

  TMessagePoster* FPoster;  // FhWindow
  TFiles* FFiles = nullptr;
  TAddReport FAddReport;
  TAddReport FAddSaveInfo;
  int64_t FValues = 0;         // samples to write in all files
  int64_t FCurrentValues = 0;  // samples written so far
};

}  // namespace tz8::reader
