#pragma once
// The conversion of one data file into one CSV text file. The blocks of the file are walked in order and each
// becomes one section of text, so the text mirrors the file's structure; the record blocks become one table with a
// time column and one column per channel. The text is Windows-1252, every line ends with CR LF. A text from the file
// (a name, a unit, a device text) that holds the separator, a double quote or a line break is written in double
// quotes with its quotes doubled, so that it stays one field; every other field is written as it is.
//
// The thread reports through an answer link (AnswerLink.h): index 0 with a status text, and at the end the result
// code with an empty text. Everything the run reads besides its two files (the options, the decimal separator and
// date patterns, the template settings) is copied when the thread is made, so nothing changes during a run.
#include <QString>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "AnswerLink.h"
#include "DataFile.h"
#include "Format.h"
#include "FormatSettings.h"
#include "SaveFile.h"

namespace tz8::csv {

// Result codes of a run (also the program's exit code).
constexpr uint32_t cRESULT_CONVERTED = 1;
constexpr uint32_t cRESULT_ABORTED = 2;
constexpr uint32_t cRESULT_NONE = 1000;           // initial; no data file, a failure inside the blocks, damaged input
constexpr uint32_t cRESULT_SAME_FILE = 1001;      // input and output are one file
constexpr uint32_t cRESULT_INPUT_FAILED = 1002;   // the input cannot be opened
constexpr uint32_t cRESULT_OUTPUT_FAILED = 1003;  // the output cannot be created or written
constexpr uint32_t cRESULT_OUTPUT_NAME = 1004;    // the output name cannot be prepared (an old output stays)

// Number format kinds, no-value kinds and time column kinds.
enum TNumberFormat { nfTemplate = 0, nfFixed3 = 1, nfScientific = 2, nfComplete = 3 };
enum TNanFormat { nanEmpty = 0, nanZero = 1, nanText = 2 };
enum TTimeColumn {
  tcTemplate = 0,      // by the time display type of the settings file
  tcSeconds = 1,       // seconds after the start, "0.000000"
  tcDateTimeMs = 2,    // date " " time decimal separator milliseconds
  tcDateTime = 3,      // date " " time
  tcDateAndTime = 4,   // date S time (two columns)
  tcDateTimeAndMs = 5  // date S time S milliseconds (three columns)
};

// The conversion options, program-wide: the window writes them before each run (ApplySettings).
struct TCsvOptions {
  QChar cSeparator = u';';
  int iNumberFormat = nfTemplate;
  int iNanFormat = nanEmpty;
  int iTimeColumn = tcTemplate;
  QString sDatePattern = QStringLiteral("yyyy-MM-dd");
  QString sTimePattern = QStringLiteral("HH:mm:ss");
};
extern TCsvOptions CsvOptions;

// What one run reads besides its files.
struct TConvertSetup {
  TCsvOptions Options;
  TFormatSettings Formats;  // the decimal separator and the fixed date and time patterns
  bool bInternalMode = false;
  QString sTemplateExt = QStringLiteral(".mse");
  QString sTemplateFile;  // the default display-settings template
  QString sOwnName;       // this program's file name for the creator section
  QString sOwnVersion;    // and its version text

  // The program-wide values: CsvOptions, the program's format settings, the internal mode and the template
  // settings, this program's name from the executable table and its version.
  static TConvertSetup Current();
};

class TConvertThread : public QThread {
  Q_OBJECT
 public:
  // Stores the arguments and a copy of the setup, and starts the thread at once. The object deletes itself
  // (deleteLater in its owner's thread) when it has finished; keep a QPointer to it.
  static TConvertThread* Create(std::shared_ptr<TAnswerLink> AnswerLink, const QString& sInpFile,
                                const QString& sOutFile, const TConvertSetup& setup = TConvertSetup::Current());

  // A thread that is not started: Execute() runs the conversion in the calling thread.
  TConvertThread(std::shared_ptr<TAnswerLink> AnswerLink, const QString& sInpFile, const QString& sOutFile,
                 const TConvertSetup& setup);
  ~TConvertThread() override;

  // The whole run; returns the result code (also given in the last answer).
  uint32_t Execute();

  // Asks the run to stop before its next block. A stopped run writes no output: an older file of the output's name
  // stays as it was.
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }

  uint32_t Result() const { return FResult; }
  // The values written (no-values not counted).
  uint64_t ValueCount() const { return FValueCount; }
  // The output name after the extension rule.
  const QString& OutFile() const { return FsOutFile; }

 protected:
  void run() override;

 private:
  void Answer(uint32_t index, const QString& text);
  void ConvertBlocks(TDataFile& df, TSaveFile& out);
  void WriteSection(TDataFile& df);
  void WriteCreator(const QByteArray& name, const QString& version);
  void WritePerChannelStrings(TDataFile& df, const char* header, const char* title);
  void WriteRecords(TDataFile& df);
  void WriteTimeText(double t);
  // "*TIMEDELAY" and "s", then one text per Double item (time delays and clock differences share this layout).
  void WritePerChannelDoubles(TDataFile& df, const std::function<void(double)>& appendText);
  void WriteTimeDelays(TDataFile& df);
  void WriteLimits(TDataFile& df);
  void WriteCalibration(TDataFile& df);
  void WriteClockDifferences(TDataFile& df);
  void WriteRecordList(TDataFile& df, bool second);
  void LoadFormats();
  void AppendText(const QString& text);
  // A text field (names, units, device texts...), quoted when it holds the separator, a quote or a line break.
  void AppendField(const QByteArray& text);
  void Sep() { FBuf += FSep; }
  // After the first field of a per-channel line: one empty field for each time column beyond the first, so that
  // names, units and limits stand over their channel's data.
  void PadTimeColumns();
  void EndLine();
  void Flush();

  std::shared_ptr<TAnswerLink> FAnswerLink;
  QString FsInpFile, FsOutFile;
  TFormatList FChannels;
  TConvertSetup FSetup;

  std::atomic<bool> FTerminated{false};
  uint32_t FResult = cRESULT_NONE;
  uint64_t FValueCount = 0;

  // State of one run.
  TSaveFile* FOut = nullptr;
  std::string FBuf;  // text not yet written
  char FSep = ';';
  int FExtraTimeColumns = 0;  // time columns of a record line beyond the first (time kinds 4 and 5)
  int FWidest = 0;            // the widest channel count of the name blocks
  bool FCreator2Seen = false;
  bool FDataHeaderWritten = false;
  double FStartTime = 0;  // days since 2000-01-01
  TFloatFormatter FFixed3, FScientific, FGeneral, FSeconds, FOneDecimal, FWhole;
  QString FDateTimeMsPattern, FDateTimePattern, FDatePattern, FTimePattern, FTimeOfDayMsPattern, FDateKind0Pattern;
};

}  // namespace tz8::csv
