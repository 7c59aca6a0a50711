#pragma once
// The worker of the calculated-channels tool. Job 0 reads the channel list of an input data file into the input
// set; job 1 reads the samples of the channels the formulas use, calculates every output curve over its
// time-aligned inputs and writes a new data file that holds only the calculated curves. Job 1 reads the input as
// the calculation goes and holds only the samples the calculation may still read (all of them when two or more
// curves use togglesign: its state runs on from one curve to the next, as if the curves were calculated one after
// the other with one expression, and starts afresh with every job).
//
// The thread reports to its window by posted messages (WM_FILETHREAD): wParam 1 (lParam the job) when the job is
// done, 2 (lParam the error code) when it failed, 11/13/14 with the number of input blocks read, points calculated
// and output record blocks written (each at most every 500 ms, so short phases post nothing). Failures are EKelda
// codes: 3 cancelled, 40 a calculation error (details in CalcErrors), 0 anything else; the exception's text is kept
// as the last exception text before the message is posted.
//
// The output appears under its final name only when the whole file was written: a failed or cancelled run leaves
// no output (an older file of that name stays as it was). An input damaged part-way is a failure, never a shorter
// success.
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "CalcChannels.h"
#include "DataBlocks.h"

namespace tz8 {
class TMessagePoster;
class TDataFile;
}  // namespace tz8

namespace tz8::calc {

// The error code of calculation errors and their kinds.
constexpr int cERR_CALC = 40;
constexpr int ceNoDataFile = 0;  // the input is no data file
constexpr int ceOutput = 1;      // the output cannot be created or written (or would be the input)
constexpr int ceFormula = 2;     // a curve's formula is rejected
constexpr int ceVariable = 3;    // a formula names a variable that is no input channel
constexpr int ceWalk = 5;        // the channel walk of a curve cannot start
constexpr int ceDamaged = 6;     // the input is damaged (reading stopped at damage)

// Progress kinds (wParam) besides the done and error messages.
constexpr int cMSG_BLOCKS_READ = 11;
constexpr int cMSG_POINTS = 13;
constexpr int cMSG_BLOCKS_WRITTEN = 14;

// The details of the last calculation error and the points dropped in the last calculation. Written by the thread
// before it posts its final message, read by the window when it handles that message.
struct TCalcErrors {
  int nType = 0;
  int nChannel = -1;
  int Math = 0;
};
extern TCalcErrors CalcErrors;

// The letter name of input channel i (from 0): A..Z, then A0, A1, ...
QString GetCalcName(int i);

class TCalcThread : public QThread {
  Q_OBJECT
 public:
  // Starts the job at once; the object deletes itself when it has finished (keep a QPointer to it). window receives
  // the messages (may be null).
  static TCalcThread* Create(QObject* window, int mode, std::shared_ptr<TCalcChannels> inChannels,
                             std::shared_ptr<TCalcChannels> outChannels);

  // A thread that is not started: Execute() runs the job in the calling thread.
  TCalcThread(QObject* window, int mode, std::shared_ptr<TCalcChannels> inChannels,
              std::shared_ptr<TCalcChannels> outChannels);
  ~TCalcThread() override;

  // The job; posts the final message. Returns 0 on success, else the error code.
  int Execute();

  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }

  // Whether the last Execute succeeded, and the error code otherwise.
  bool Succeeded() const { return FSucceeded; }
  int ErrorCode() const { return FErrorCode; }

  // The name and version written into the creator block (the running program's by default).
  QString sOwnName;
  uint16_t wOwnMajor = 0, wOwnMinor = 0;
  // Whether the internal header magic is accepted (the suite settings' internal mode by default).
  bool bInternalMode = false;

 protected:
  void run() override;

 private:
  class TProgress;
  class TCurveWalk;
  void ReadChannels();
  void CalcFile();
  // Reads the input and writes the output: streaming, the input as the walks need it; else all of it first.
  void CalcOutput(TDataFile& df, TDataFile& out, bool streaming);
  // Reads the next block of the input (the samples of the used channels, the start time, the device); false at
  // the end of the input.
  bool ReadNextBlock();
  // Drops the samples no walk that goes on will read again.
  void DropReadSamples();
  // Calculates the curves and writes the output file.
  void WriteOutput(TDataFile& out);
  int FindInputChannel(const QString& name) const;
  void CheckTerminated() const;
  void Post(int wParam, qintptr lParam);

  int FMode;
  std::shared_ptr<TCalcChannels> FInChannels, FOutChannels;
  std::unique_ptr<TMessagePoster> FPoster;
  std::atomic<bool> FTerminated{false};
  bool FSucceeded = false;
  int FErrorCode = 0;

  // The state of the input while job 1 reads it.
  struct TUsed {
    size_t index;           // in the records
    TCalcChannel* channel;  // where the samples go
    double first = 0;       // the time of the channel's first sample
  };
  struct TViewer {
    const TCurveWalk* walk;
    const TCalcChannel* cursor;
  };
  TDataFile* FInput = nullptr;
  bool FStreaming = false, FInputEnded = false, FHeaderWritten = false, FDropping = false;
  TChannelCountCheck FChannelCount;
  double FStartTime = 0;
  std::unique_ptr<TProgress> FReadProgress;
  std::vector<TUsed> FUsed;
  std::vector<std::vector<TViewer>> FViewers;  // per used channel: the cursors over its samples
  std::vector<float> FRecord;
};

}  // namespace tz8::calc
