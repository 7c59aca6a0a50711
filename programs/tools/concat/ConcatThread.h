#pragma once
// The worker of the concatenation tool. It reads the inputs one after the other into the merged channel set
// (ConcatData.h) and then writes one output: blocks 0, 1, 9, 2, 3, (13), 6, 7, 11, then the record blocks.
//
// The output's start time is the earliest start among the inputs (the first input's taken with the time delay), so
// every record time is an offset from it and none is negative, whatever the order of the list.
//
// The thread keeps its own copy of the file list (entry 0 the output, entries 1 ... n the inputs in order). It
// reports to its window by posted messages (WM_FILETHREAD): wParam 1 (lParam 0) success; 2 failure with lParam 3
// (cancelled), 40 (a concatenation error, details in ConcatErrors), another EKelda code, or 0 for any other
// exception; 11 after every record block read (lParam the number read so far over all inputs); 13 after every
// record block written (lParam the number written so far). The exception's text is kept as the last exception text
// before the failure is posted.
//
// The output appears under its final name only when the whole file was written: a failed or cancelled run leaves
// no output (an older file of that name stays as it was). An input damaged part-way is a failure, never a success
// with fewer records.
#include <QObject>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "ConcatData.h"

namespace tz8 {
class TMessagePoster;
class TDataFile;
}  // namespace tz8

namespace tz8::concat {

// The error code of concatenation errors and their kinds.
constexpr int cERR_CONCAT = 40;
constexpr int ceCannotOpen = 0;   // a file cannot be opened or is no data file; also the output cannot be created
constexpr int ceTooFewFiles = 1;  // the list holds fewer than two names
constexpr int ceTimeOverlap = 2;  // a channel's sample is not later than its previous sample
constexpr int ceNoData = 3;       // no sample at all to write
constexpr int ceDamaged = 4;      // an input is damaged (cut off, corrupt data, a record cut short)
constexpr int ceWriteFailed = 5;  // the output cannot be written (disk full...); the text names the system's cause

// Progress kinds (wParam).
constexpr int cMSG_BLOCK_READ = 11;
constexpr int cMSG_BLOCK_WRITTEN = 13;

// The kind and file index (in the file list) of the last concatenation error. Written by the thread before it posts
// its failure, read by the window when it handles that message.
struct TConcatErrors {
  int nKind = 0;
  int nFile = 0;
};
extern TConcatErrors ConcatErrors;

class TConcatThread : public QThread {
  Q_OBJECT
 public:
  // Starts at once; the object deletes itself when it has finished (keep a QPointer to it). window receives the
  // messages (may be null). Files: the output name, then the inputs. TimeDelay: days added to the first input's
  // start time.
  static TConcatThread* Create(QObject* hWindow, const QStringList& Files, double TimeDelay);

  // A thread that is not started: Execute() runs the job in the calling thread.
  TConcatThread(QObject* hWindow, const QStringList& Files, double TimeDelay);
  ~TConcatThread() override;

  // The job; posts the final message. Returns 0 on success, else the error code.
  int Execute();

  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  int ErrorCode() const { return FErrorCode; }

  // The name and version written into the creator block (the running program's by default).
  QString sOwnName;
  uint16_t wOwnMajor = 0, wOwnMinor = 0;
  // Whether the internal header magic is accepted (the suite settings' internal mode by default).
  bool bInternalMode = false;

 protected:
  void run() override;

 private:
  struct TInputHead;
  TInputHead ReadInputHead(int i) const;
  std::optional<double> EarliestStart() const;
  void Concat();
  bool ReadInputFile(int i);
  void WriteOutputFile();
  void WriteOutputBlocks(TDataFile& out);
  void CheckTerminated() const;
  void Post(int wParam, qintptr lParam);

  const QStringList FFiles;
  const double FTimeDelay;
  std::optional<double> FEarliestStart;  // the output's start time (see EarliestStart)
  std::unique_ptr<TDataChannels> FChannels;
  int FProgress = 0;
  bool FViewerExt = true;
  std::unique_ptr<TMessagePoster> FPoster;
  std::atomic<bool> FTerminated{false};
  int FErrorCode = 0;
};

}  // namespace tz8::concat
