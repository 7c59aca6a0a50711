#pragma once
// The cutter's work: one thread run either reads a data file's channels and time span (cmOnlyRead) or copies the
// file into a new data file, keeping only a time window and the selected channels (cmCut).
//
// The thread reports through an answer link (AnswerLink.h): index 0 with a status text, and at the end the result
// code with an empty text. It never touches the window: the selection is copied when the thread is made, and what
// the read pass learns goes into a TFileInfo that the thread and the window share; the window reads it only once
// the final answer has come.
//
// The output of a cut: the header block, then the kept blocks in the input's order. The creator block becomes the
// pair 20 (this program's name and version text) and 1 (name, major and minor version) at its place; the start
// time is copied as it is (record times are not rebased); the per-channel blocks 3, 4, 5, 6, 7, 11 and 13 keep the
// selected channels' items; each record block becomes one record block holding the rows inside the time window that
// have at least one real value among the selected channels, written only when it is not empty. Every other block
// is dropped. Only a cut that succeeds (result 3) leaves a file under the output name; after any other end an old
// file of that name stays as it was.
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "AnswerLink.h"
#include "CommandLine.h"
#include "DataFile.h"

namespace tz8::cutter {

// Result codes of a run (the last run's is the program's exit code).
constexpr uint32_t cRESULT_READ = 1;              // the read pass succeeded
constexpr uint32_t cRESULT_ABORTED = 2;           // stopped on request
constexpr uint32_t cRESULT_CUT = 3;               // the cut succeeded
constexpr uint32_t cRESULT_NONE = 1000;           // initial; no data file, a failure inside the blocks, damage
constexpr uint32_t cRESULT_SAME_FILE = 1001;      // input and output are one file
constexpr uint32_t cRESULT_INPUT_FAILED = 1002;   // the input cannot be opened
constexpr uint32_t cRESULT_OUTPUT_FAILED = 1003;  // the output cannot be created or written

enum TCutMode { cmOnlyRead, cmCut };

// What the read pass learns about its input.
struct TFileInfo {
  double StartTime = 0;  // the absolute start time (date-time value)
  double FirstTime = 0;  // the earliest and latest record time, seconds after the start time
  double LastTime = 0;
  int XType = 0;  // the time display kind of the file's settings: 0 seconds, 1 elapsed time, 2 date and time
  // One row per module name of block 3, in block order: the module name, then the texts of blocks 6 and 7 as
  // they came (normally the channel name and the unit).
  std::vector<QStringList> Rows;
};

// One run.
struct TCutJob {
  TCutMode Mode = cmOnlyRead;
  QString sInpFile;
  QString sOutFile;  // empty for the read pass
  // The selection, one flag per channel row; none: every channel of block 3 is selected.
  std::optional<TChannelFlags> Selection;
  double FirstTime = 0, LastTime = 0;  // the time window in seconds after the start time, bounds included
  // A file the run's result is handed to afterwards (the CSV converter's output): it must not be the input either.
  QString sHandOverFile;
};

// What a run reads besides its files, copied when the thread is made.
struct TCutterSetup {
  bool bInternalMode = false;
  QString sTemplateExt = QStringLiteral(".mse");
  QString sTemplateFile;    // the default display-settings template
  QString sOwnName;         // this program's file name for the creator blocks
  QString sOwnVersion;      // its version text
  uint32_t OwnVersion = 0;  // its major version in the high word, minor in the low word

  // The suite settings' values, this program's name from the executable table and its version.
  static TCutterSetup Current();
};

// The x-type of a data file: the bottom axis's time display kind of the settings file beside it (its name with the
// template extension), else of the default template; 1 and 2 are taken, everything else (and no file) is 0.
int GetXType(const QString& sInpFile, const TCutterSetup& setup);

// Whether a record time in seconds lies in the window [first, last], bounds included. Times are compared in whole
// microseconds: a record time is kept in days, and a time of exactly 11 s stored so reads back as 10.999999999999998
// s; the bounds come as decimal texts. Loggers record far more coarsely than a microsecond.
class TTimeWindow {
 public:
  TTimeWindow(double first, double last) : FFirst(Micro(first)), FLast(Micro(last)) {}
  bool Contains(double seconds) const {
    const double us = Micro(seconds);
    return us >= FFirst && us <= FLast;
  }

 private:
  static double Micro(double seconds);
  double FFirst, FLast;
};

class TCutterThread : public QThread {
  Q_OBJECT
 public:
  // Stores the job and a copy of the setup and starts the thread at once. The object deletes itself (deleteLater in
  // its owner's thread) when it has finished; keep a QPointer to it, and the shared Info().
  static TCutterThread* Create(std::shared_ptr<TAnswerLink> AnswerLink, const TCutJob& job,
                               const TCutterSetup& setup = TCutterSetup::Current());

  // A thread that is not started: Execute() runs the job in the calling thread.
  TCutterThread(std::shared_ptr<TAnswerLink> AnswerLink, const TCutJob& job, const TCutterSetup& setup);
  ~TCutterThread() override;

  // The whole run; returns the result code (also given in the last answer).
  uint32_t Execute();

  // Asks the run to stop before its next block.
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }

  uint32_t Result() const { return FResult; }
  // Read pass: the values read; cut pass: the values written.
  uint64_t ValueCount() const { return FValueCount; }
  // What the read pass learnt (complete once the final answer has been given).
  std::shared_ptr<const TFileInfo> Info() const { return FInfo; }

 protected:
  void run() override;

 private:
  void Answer(uint32_t index, const QString& text);
  std::unique_ptr<TDataFile> OpenInput();
  void ReadFileInfo();
  void CutFile();
  void CutBlock(TDataFile& in, TDataFile& out, int nBlock);
  void CutRecords(TDataFile& in, TDataFile& out, int nBlock);
  void SelectionChanged();

  std::shared_ptr<TAnswerLink> FAnswerLink;
  TCutJob FJob;
  TCutterSetup FSetup;
  std::shared_ptr<TFileInfo> FInfo;
  std::atomic<bool> FTerminated{false};
  uint32_t FResult = cRESULT_NONE;
  uint64_t FValueCount = 0;

  // State of one cut.
  TChannelFlags FFlags;
  std::vector<int> FSelected;  // the indices of the selected flags
  std::vector<float> FValues;  // one record's values
};

}  // namespace tz8::cutter
