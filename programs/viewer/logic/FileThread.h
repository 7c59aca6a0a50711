#pragma once
// Loading a data file into the viewer's model.
//
// The loading thread reads the file into plain data that it owns (TFileContent: per-curve points with their null
// and gap flags, names, units, limits and the file's texts) and touches nothing of the window or the model. With
// its final answer it hands that data over once; the GUI thread then builds the chart series and the settings
// curves from it (ApplyFileContent) before the window's callback sees the final answer.
//
// Answers, in order, each delivered in the GUI thread while the worker waits for it to be handled:
//   4 "<block number>" before a block (the first block, then at most one every cPROGRESS_INTERVAL_MS),
//   3 "<file name>" the file cannot be opened or is no data file,
//   5 every block was read, 6 "<file name>" the file is damaged (cut off, a damaged stream, a block whose content
//   does not fit its length, or records before any module block): what was read before the damage is kept and the
//   load ends as read,
//   1 stopped on request, 2 reading failed,
//   and always last the result code -1 (read), -2 (error), -3 (stopped) or -4 (not opened), with an empty text.
//
// The handle (TFileThread) belongs to the GUI thread. Destroying it detaches the worker: the worker is asked to
// stop, never waits for the GUI again, and ends on its own data; the destructor waits a bounded time for that end.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "SeriesData.h"

namespace tz8::viewer {

class TDataBase;

// The window's callback: answer index and text, run in the GUI thread.
using TAnswerProc = std::function<void(int Index, const QString& sText)>;

inline constexpr int cFILE_RESULT_READ = -1;
inline constexpr int cFILE_RESULT_ERROR = -2;
inline constexpr int cFILE_RESULT_STOPPED = -3;
inline constexpr int cFILE_RESULT_NOT_OPENED = -4;

inline constexpr int cANSWER_STOPPED = 1;
inline constexpr int cANSWER_ERROR = 2;
inline constexpr int cANSWER_NOT_OPENED = 3;
inline constexpr int cANSWER_BLOCK = 4;
inline constexpr int cANSWER_DONE = 5;
inline constexpr int cANSWER_DAMAGED = 6;

// Block-number answers are delivered for the first block and then at most once in this many milliseconds.
inline constexpr int cPROGRESS_INTERVAL_MS = 250;

// One channel of the file as read.
struct TFileCurve {
  QString sModulName;
  QString sChannelName;
  QString sUnit;
  QString sLoggername;
  int LAlarm = 0;
  int LRecord = 0;
  double LValue1 = 0;
  double LValue2 = 0;
  std::shared_ptr<chart::TSeriesData> Points = std::make_shared<chart::TSeriesData>();
  bool bGap = false;      // a gap marker was seen: the next value starts a new line
  bool bHasGaps = false;  // the curve had a gap marker: null points break its line
};

// A limit line to create, in the order of creation (line 1 or 2 of a curve at a value).
struct TFileLimitLine {
  int Curve = 0;
  int Line = 1;
  double Value = 0;
};

// Everything one load reads.
struct TFileContent {
  // The record times, shared as x by every curve that has a point at each record so far.
  std::shared_ptr<chart::TXColumn> RecordTimes = std::make_shared<chart::TXColumn>();
  bool bRecordTimesOpen = true;  // records ascend so far: the column takes further record times
  QString sCreator;
  bool bStartTime = false;
  double StartTime = 0;  // days since 2000-01-01
  bool bDevice = false;
  QString sDevice;
  bool bLoggerNames = false;  // the file names its loggers (block 13)
  QString sValNAME;
  QString sValSN;
  bool ValidateSW = false;
  std::vector<TFileCurve> Curves;
  std::vector<TFileLimitLine> LimitLines;
};

// What the reading step asks of its caller: whether to stop, and the answers (not the final one).
struct TFileReadLink {
  std::function<bool()> StopRequested;
  std::function<void(int Index, const QString& sText)> Answer;
};

// Reads a data file into content and answers as the loading thread does; returns the result code. Never throws.
int ReadFileContent(const QString& sFileName, bool bInternalMode, TFileContent& content, const TFileReadLink& link);

// Builds the model's series, settings curves, limit lines and texts from a load's content (GUI thread).
void ApplyFileContent(TDataBase& DataBase, TFileContent&& content);

class TFileThread : public QObject {
  Q_OBJECT

 public:
  // Starts loading the model's file at once. Sets the model's ValidateSW to false, clears sValNAME and sValSN and
  // sets ViewExt to tvxNONE. The model must outlive the final answer or this handle, whichever comes first.
  TFileThread(TDataBase* DataBase, TAnswerProc AnswerProc, bool bInternalMode, QObject* parent = nullptr);
  // The same with the internal mode of the suite settings.
  TFileThread(TDataBase* DataBase, TAnswerProc AnswerProc, QObject* parent = nullptr);
  ~TFileThread() override;

  // Asks the worker to stop; it checks before each block.
  void Terminate();
  // True once the final answer has been handled.
  bool Finished() const { return FFinished; }

  // The defect-message hook for the data files (SetDefectMessageHook): in a loading worker the message goes to
  // the GUI thread through that worker's link (so a window closing meanwhile never blocks it); elsewhere `show`
  // is called directly.
  static std::function<void(const QString&)> DefectMessageHook(std::function<void(const QString&)> show);

  // Milliseconds the destructor waits for a detached worker to end.
  static constexpr int cDETACH_WAIT_MS = 5000;

  struct TLink;
  // Run in the GUI thread for each answer; with the final answer the content is applied to the model first.
  void Deliver(int Index, const QString& sText, std::shared_ptr<TFileContent> content);

 private:
  std::shared_ptr<TLink> FLink;
  TDataBase* FDataBase;
  TAnswerProc FAnswerProc;
  bool FFinished = false;
};

}  // namespace tz8::viewer
