/*
 * Converts one recorded data file into a separated text file on a worker thread.
 * TConvertSetup::Current copies the options, number and date formats and template settings when a
 * run is set up. Execute checks the output name, loads the input and opens a save file beside any
 * old output. ConvertBlocks then reads block by block, WriteSection appends each block's section
 * as Win-1252 bytes to FBuf, and Flush writes the buffer once it reaches 1 MiB and again at the
 * end. Formats gathered from the module, channel and template blocks shape the later limit and
 * data values. Progress and the final result go back through Answer.
 */
#include "ConvertThread.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <functional>
#include <vector>

#include "CsvTexts.h"
#include "DataBlocks.h"
#include "Files.h"
#include "KeldaDateTime.h"
#include "KeldaRegSettings.h"
#include "ProgramNames.h"
#include "Win1252.h"
#include "WinTools.h"
#include "WorkerThread.h"

namespace tz8::csv {

// The options Current copies. A run keeps its own copy in FSetup.
TCsvOptions CsvOptions;

namespace {

// A failed write of the output (disk full, file size limit...).
class EOutputWriteError : public std::runtime_error {
 public:
  // A separate exception type lets ConvertBlocks tell write failures, which discard the output,
  // from other failures, which keep it.
  EOutputWriteError() : std::runtime_error("output write failed") {}
};

// 1 << 20 = 1048576 bytes are buffered before a write.
constexpr size_t cFLUSH_SIZE = 1 << 20;

void AppendInt(std::string& out, long long v) {
  // 24 characters hold any long long (at most 19 digits and a sign). to_chars writes no
  // terminator, so the text is appended up to res.ptr.
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

void AppendBytes(std::string& out, const QByteArray& bytes) { out.append(bytes.constData(), size_t(bytes.size())); }

// "[HH.LL]" with two upper-case hexadecimal digits per byte.
void AppendHexVersion(std::string& out, uint16_t w) {
  static const char cHex[] = "0123456789ABCDEF";
  out += '[';
  // Each byte gives two hexadecimal digits. For example, 0x0312 gives nibbles 0, 3, 1 and 2, which
  // make "[03.12]".
  out += cHex[(w >> 12) & 0xF];
  out += cHex[(w >> 8) & 0xF];
  out += '.';
  out += cHex[(w >> 4) & 0xF];
  out += cHex[w & 0xF];
  out += ']';
}

QString OwnProgramVersion() {
  // Without an application object, no path can be asked for, and an empty path is passed.
  const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
  return GetVersionString(path);
}

}  // namespace

TConvertSetup TConvertSetup::Current() {
  TConvertSetup s;
  s.Options = CsvOptions;
  s.Formats = FormatSettings();
  s.bInternalMode = InternalMode();
  // An empty extension in the settings keeps the struct's default extension.
  if (!RegGeneral.sRegTemplateExt.isEmpty()) s.sTemplateExt = RegGeneral.sRegTemplateExt;
  s.sTemplateFile = RegGeneral.sRegTemplateFile;
  s.sOwnName = GetSuiteExeName(TSuiteProgram::Csv);
  s.sOwnVersion = OwnProgramVersion();
  return s;
}

TConvertThread* TConvertThread::Create(std::shared_ptr<TAnswerLink> AnswerLink, const QString& sInpFile,
                                       const QString& sOutFile, const TConvertSetup& setup) {
  auto* thread = new TConvertThread(std::move(AnswerLink), sInpFile, sOutFile, setup);
  // The flag is set before start, so it is already in place however quickly the run ends.
  SetThreadFreeOnTerminate(*thread, true);
  thread->start();
  return thread;
}

TConvertThread::TConvertThread(std::shared_ptr<TAnswerLink> AnswerLink, const QString& sInpFile,
                               const QString& sOutFile, const TConvertSetup& setup)
    : FAnswerLink(std::move(AnswerLink)), FsInpFile(sInpFile), FsOutFile(sOutFile), FSetup(setup) {
  const QChar dec = FSetup.Formats.DecimalSeparator;
  // Item 0 is the time column, so the format of channel n is item n.
  FChannels.Add(TFormat(QString(), dec));  // item 0: the time column
  FFixed3 = TFloatFormatter(QStringLiteral("0.000"), dec);
  FScientific = TFloatFormatter(QStringLiteral("0.000E+00"), dec);
  FGeneral = TFloatFormatter(QString(), dec);
  FSeconds = TFloatFormatter(QStringLiteral("0.000000"), dec);
  FOneDecimal = TFloatFormatter(QStringLiteral("0.0"), dec);
  FWhole = TFloatFormatter(QStringLiteral("0"), dec);
  const TCsvOptions& o = FSetup.Options;
  // The milliseconds follow the decimal separator, for example "…12:30:05,250" with a comma
  // separator.
  const QString ms = QString(dec) + QStringLiteral("zzz");
  FDateTimeMsPattern = o.sDatePattern + u' ' + o.sTimePattern + ms;
  FDateTimePattern = o.sDatePattern + u' ' + o.sTimePattern;
  FDatePattern = o.sDatePattern;
  FTimePattern = o.sTimePattern;
  FTimeOfDayMsPattern = GetDateTimePattern(3, FSetup.Formats);
  FDateKind0Pattern = GetDateTimePattern(0, FSetup.Formats);
  const QByteArray sep = ToWin1252(QString(o.cSeparator));
  // Only the first byte of the converted separator is used. An empty conversion falls back to ';'.
  FSep = sep.isEmpty() ? ';' : sep[0];
  // These are the columns the time takes beyond one: date and time add 1, and date, time and
  // milliseconds add 2. PadTimeColumns adds that many separators to heading rows, so they line up
  // with the data rows.
  FExtraTimeColumns = o.iTimeColumn == tcDateAndTime ? 1 : o.iTimeColumn == tcDateTimeAndMs ? 2 : 0;
}

TConvertThread::~TConvertThread() {
  // A destroyed running thread first gets the stop flag and is awaited, so run never uses a freed
  // object.
  if (isRunning()) {
    FTerminated = true;
    wait();
  }
}

void TConvertThread::run() {
  RunThreadBody([this] { Execute(); });
}

void TConvertThread::Answer(uint32_t index, const QString& text) {
  if (FAnswerLink) FAnswerLink->Call(index, text);
}

uint32_t TConvertThread::Execute() {
  // All per-run state is reset, so nothing carries over from an earlier Execute.
  FResult = cRESULT_NONE;
  FValueCount = 0;
  FWidest = 0;
  FCreator2Seen = false;
  FDataHeaderWritten = false;
  FStartTime = 0;
  FBuf.clear();

  // The lambda's early returns all lead to the final Answer, so every path reports FResult exactly
  // once with an empty text.
  [&] {
    // The output name: an input extension in capitals (".QLG") makes the output's extension capitals too.
    const QString inpExt = GetPathExtension(FsInpFile);
    // A bare "." does not count. For example, input "A.QLG" with output "a.csv" gives "a.CSV".
    if (inpExt.size() > 1 && inpExt == inpExt.toUpper())
      FsOutFile = ReplaceFileExt(FsOutFile, GetPathExtension(FsOutFile).toUpper());

    // Nothing is deleted or written while the output names the input, however it is spelled.
    if (IsSameFile(FsInpFile, FsOutFile)) {
      Answer(0, GetLanguageText(rsSameFiles));
      FResult = cRESULT_SAME_FILE;
      return;
    }
    std::unique_ptr<TDataFile> df;
    try {
      df = TDataFile::CreateLoad(FsInpFile);
    } catch (...) {
      Answer(0, FormatText(rsInputFailed, FsInpFile));
      FResult = cRESULT_INPUT_FAILED;
      return;
    }
    // An input that loads but is not accepted is reported, while FResult stays cRESULT_NONE.
    if (!df->IsLoadOk(FSetup.bInternalMode)) {
      Answer(0, FormatText(rsNotADataFile, FsInpFile));
      return;
    }

    // An old output stays as it is until the new one is complete: the new text is written beside it and takes its
    // place in one step at the end. Only a plain file is ever replaced; a folder cannot be, and a named pipe or a
    // device must not be written into.
    const QFileInfo old(FsOutFile);
    // An existing folder under the output name is reported with the extension text and
    // cRESULT_OUTPUT_NAME.
    if (old.exists() && old.isDir()) {
      Answer(0, FormatText(rsExtensionFailed, FsInpFile));
      FResult = cRESULT_OUTPUT_NAME;
      return;
    }
    if (old.exists() && !old.isFile()) {
      Answer(0, FormatText(rsOutputFailed, FsOutFile));
      FResult = cRESULT_OUTPUT_FAILED;
      return;
    }
    TSaveFile out(FsOutFile);
    if (!out.open(QIODevice::WriteOnly)) {
      Answer(0, FormatText(rsOutputFailed, FsOutFile));
      FResult = cRESULT_OUTPUT_FAILED;
      return;
    }
    ConvertBlocks(*df, out);
  }();
  Answer(FResult, QString());
  return FResult;
}

void TConvertThread::ConvertBlocks(TDataFile& df, TSaveFile& out) {
  // FOut is set for the duration of the conversion only, so a Flush outside it writes nothing.
  FOut = &out;
  bool failed = false, writeFailed = false, aborted = false, damaged = false;
  try {
    // Blocks are numbered from 1 in the progress messages.
    for (int nBlock = 1; df.ReadBlock(); ++nBlock) {
      // The stop request is checked after each block is read and before it is written, so no part
      // of that block reaches the output.
      if (FTerminated) {
        aborted = true;
        break;
      }
      Answer(0, FormatText(rsBlockRead, QString::number(nBlock)));
      WriteSection(df);
      if (FBuf.size() >= cFLUSH_SIZE) Flush();
    }
  } catch (const EOutputWriteError&) {
    writeFailed = true;
  } catch (...) {
    failed = true;
  }
  // Reading stopped at damage (cut off, a broken block): what could be read is kept, but the run is no success.
  if (!failed && !writeFailed && !aborted) damaged = df.IsDamaged();
  df.Close();
  // The text written so far is kept after a failure inside the blocks or at damage in the input. A stopped run and a
  // write that failed leave no output at all (an older file of that name stays as it was): a text cut short there
  // ends on a whole line, so nothing in it would show that it is incomplete.
  if (!writeFailed && !aborted) {
    try {
      Flush();
      // A failed commit counts as a failed write, so the output is cancelled below.
      if (!out.Commit()) writeFailed = true;
    } catch (const EOutputWriteError&) {
      writeFailed = true;
    }
  }
  // The order of precedence is write failure, then stop, then other failure, then damage. Only a
  // run with none of these gives cRESULT_CONVERTED and the count of values. A failed or damaged
  // run keeps its committed text but reports cRESULT_NONE.
  if (writeFailed) {
    out.Cancel();
    Answer(0, FormatText(rsOutputFailed, FsOutFile));
    FResult = cRESULT_OUTPUT_FAILED;
  } else if (aborted) {
    out.Cancel();
    Answer(0, GetLanguageText(rsAborted));
    FResult = cRESULT_ABORTED;
  } else if (failed) {
    Answer(0, GetLanguageText(rsFailed));
    FResult = cRESULT_NONE;
  } else if (damaged) {
    Answer(0, FormatText(rsInputDamaged, FsInpFile));
    FResult = cRESULT_NONE;
  } else {
    FResult = cRESULT_CONVERTED;
    Answer(0, FormatText(rsValuesConverted, QString::number(FValueCount)));
  }
  FOut = nullptr;
  FBuf.clear();
}

void TConvertThread::Flush() {
  if (FBuf.empty() || !FOut) return;
  // A short write counts as a failure, like an error.
  if (FOut->write(FBuf.data(), qint64(FBuf.size())) != qint64(FBuf.size())) throw EOutputWriteError();
  FBuf.clear();
}

// Every line ends in CR LF.
void TConvertThread::EndLine() { FBuf += "\r\n"; }

void TConvertThread::AppendText(const QString& text) { AppendBytes(FBuf, ToWin1252(text)); }

void TConvertThread::AppendField(const QByteArray& text) {
  // A text that holds the separator, a double quote or a line break is written in double quotes, its quotes
  // doubled, so that it stays one field of its row; every other text is written as it is.
  const bool quote = text.contains(FSep) || text.contains('"') || text.contains('\r') || text.contains('\n');
  if (!quote) {
    AppendBytes(FBuf, text);
    return;
  }
  // For example, a"b becomes "a""b", and with ';' as separator x;y becomes "x;y".
  FBuf += '"';
  for (char c : text) {
    if (c == '"') FBuf += '"';
    FBuf += c;
  }
  FBuf += '"';
}

// ---- sections ---------------------------------------------------------------------------------------------------

void TConvertThread::WriteCreator(const QByteArray& name, const QString& version) {
  // The section has two rows: the creator read from the input with its version in [V…], then this
  // program's name and version. A blank line closes it.
  FBuf += "*CREATOR";
  EndLine();
  AppendField(name);
  Sep();
  AppendField("[V" + ToWin1252(version) + ']');
  EndLine();
  AppendField(ToWin1252(FSetup.sOwnName));
  Sep();
  AppendField("[V" + ToWin1252(FSetup.sOwnVersion) + ']');
  EndLine();
  EndLine();
}

void TConvertThread::PadTimeColumns() {
  for (int i = 0; i < FExtraTimeColumns; ++i) Sep();
}

void TConvertThread::WritePerChannelStrings(TDataFile& df, const char* header, const char* title) {
  if (header) {
    FBuf += header;
    EndLine();
  }
  FBuf += title;
  PadTimeColumns();
  while (HasChannelItem(df)) {
    Sep();
    AppendField(df.ReadString());
  }
  EndLine();
}

void TConvertThread::WriteSection(TDataFile& df) {
  switch (df.BlockType()) {
    case cBLOCK_CREATOR: {
      // A CREATOR block that comes after a CREATOR2 block is skipped. One that comes before it has
      // already been written.
      if (FCreator2Seen) return;
      const QByteArray name = df.ReadString();
      const uint16_t major = df.ReadWord();
      const uint16_t minor = df.ReadWord();
      // Major 2 and minor 5 give the version "2.5".
      WriteCreator(name, QString::number(major) + u'.' + QString::number(minor));
      return;
    }
    case cBLOCK_CREATOR2: {
      FCreator2Seen = true;
      const QByteArray name = df.ReadString();
      const QString version = FromWin1252(df.ReadString());
      WriteCreator(name, version);
      return;
    }
    case cBLOCK_STARTTIME: {
      // The start time is kept as an offset from cDATE_2000 and is added to every record time in
      // WriteTimeText.
      FStartTime = df.ReadDouble();
      const double abs = cDATE_2000 + FStartTime;
      FBuf += "*STARTTIME";
      EndLine();
      AppendText(FormatDateTimeByKind(4, abs, FSetup.Formats));
      Sep();
      AppendText(FormatDateTimeByKind(2, abs, FSetup.Formats));
      Sep();
      EndLine();
      EndLine();
      return;
    }
    case cBLOCK_MODUL: {
      FBuf += "*MODUL";
      EndLine();
      FBuf += "NAME";
      PadTimeColumns();
      while (HasChannelItem(df)) {
        const QByteArray modul = df.ReadString();
        Sep();
        AppendField(modul);
        // Each module name adds a format item, so item n belongs to the n-th column after the
        // time.
        FChannels.Add(TFormat(FromWin1252(modul), FSetup.Formats.DecimalSeparator));
      }
      EndLine();
      return;  // the module line is followed directly by the next section
    }
    case cBLOCK_ID: {
      FBuf += "ID";
      PadTimeColumns();
      while (HasChannelItem(df)) {
        const uint16_t cls = df.ReadWord();
        const uint16_t ver = df.ReadWord();
        Sep();
        FBuf += "[C";
        // Class 17 with version 0x0203 gives "[C17 V2.3]": high byte 2, low byte 3.
        AppendInt(FBuf, cls);
        FBuf += " V";
        AppendInt(FBuf, ver >> 8);
        FBuf += '.';
        AppendInt(FBuf, ver & 0xFF);
        FBuf += ']';
      }
      EndLine();
      EndLine();
      return;
    }
    case cBLOCK_CHANNEL: {
      FBuf += "*CHANNEL";
      EndLine();
      FBuf += "TIME";
      PadTimeColumns();
      int n = 0;
      while (HasChannelItem(df)) {
        const QByteArray name = df.ReadString();
        ++n;
        Sep();
        AppendField(name);
        // A channel name is stored only when a format item exists for its position, meaning a
        // module block listed enough modules before it.
        if (n < FChannels.Count()) FChannels.GetItem(n).sChannelName = FromWin1252(name);
      }
      EndLine();
      EndLine();
      // FWidest is the largest channel count seen so far, and it is the number of values
      // WriteRecords reads per record.
      FWidest = std::max(FWidest, n);
      // The template formats are loaded after each channel block, once the names are in FChannels.
      LoadFormats();
      return;
    }
    case cBLOCK_UNIT:
      // "s" heads the time column. The extra EndLine leaves a blank line after the section.
      WritePerChannelStrings(df, "*UNIT", "s");
      EndLine();
      return;
    case cBLOCK_DATA:
      WriteRecords(df);
      return;
    case cBLOCK_DEVICE: {
      FBuf += "*KELDA";
      EndLine();
      FBuf += "Name";
      Sep();
      AppendField(df.ReadString());
      EndLine();
      // The serial number and the revision are written only when the block still holds items.
      if (HasChannelItem(df)) {
        FBuf += "SN";
        Sep();
        AppendField(df.ReadString());
        EndLine();
      }
      if (HasChannelItem(df)) {
        FBuf += "Revision";
        Sep();
        AppendField(df.ReadString());
        EndLine();
      }
      EndLine();
      return;
    }
    case cBLOCK_TIMEDELAY:
      WriteTimeDelays(df);
      return;
    case cBLOCK_LIMITS:
      WriteLimits(df);
      return;
    case cBLOCK_CALIBRATION:
      WriteCalibration(df);
      return;
    case cBLOCK_NAME:
      WritePerChannelStrings(df, "*NAME", "NAME");
      EndLine();
      return;
    case cBLOCK_CLOCKDIFF:
      WriteClockDifferences(df);
      return;
    case cBLOCK_RECLIST:
    case cBLOCK_RECLIST2:
      // Outside internal mode the record list is neither read nor written.
      if (FSetup.bInternalMode) WriteRecordList(df, df.BlockType() == cBLOCK_RECLIST2);
      return;
    case cBLOCK_DPF: {
      const uint16_t cls = df.ReadWord();
      const uint16_t ver = df.ReadWord();
      const uint16_t pc = df.ReadWord();
      const uint16_t type = df.ReadWord();
      // The high byte and the low byte are written as decimal numbers. For example, 0x0105 gives
      // "[1.5]".
      auto version = [this](uint16_t w) {
        FBuf += '[';
        AppendInt(FBuf, w >> 8);
        FBuf += '.';
        AppendInt(FBuf, w & 0xFF);
        FBuf += ']';
      };
      FBuf += "*DPF";
      EndLine();
      FBuf += "Class";
      Sep();
      FBuf += '[';
      AppendInt(FBuf, cls);
      FBuf += ']';
      EndLine();
      FBuf += "Version";
      Sep();
      version(ver);
      EndLine();
      FBuf += "VersionPC";
      Sep();
      version(pc);
      EndLine();
      FBuf += "Type";
      Sep();
      AppendInt(FBuf, type);
      EndLine();
      EndLine();
      return;
    }
    case cBLOCK_DPF2: {
      const int32_t sn = df.ReadLongint();
      const uint16_t options = df.ReadWord();
      FBuf += "*DPF2";
      EndLine();
      FBuf += "SN";
      Sep();
      AppendInt(FBuf, sn);
      EndLine();
      FBuf += "Options";
      Sep();
      AppendInt(FBuf, options);
      EndLine();
      EndLine();
      return;
    }
    default:
      return;  // header, validation marker and unknown types: nothing
  }
}

void TConvertThread::WritePerChannelDoubles(TDataFile& df, const std::function<void(double)>& appendText) {
  FBuf += "*TIMEDELAY";
  EndLine();
  FBuf += 's';
  PadTimeColumns();
  // Doubles are read until the block has no items left. Each one follows its separator and is
  // written by the caller's appendText.
  while (HasChannelItem(df)) {
    const double v = df.ReadDouble();
    Sep();
    appendText(v);
  }
  EndLine();
  EndLine();
}

void TConvertThread::WriteTimeDelays(TDataFile& df) {
  WritePerChannelDoubles(df, [this](double v) {
    // The value is traced in this order: above 1015 gives "OVF 0", 1010 gives "OVF 1", below -1000
    // gives "OVF -1", and 12.34 is written with one decimal.
    if (v > 1015)
      FBuf += "OVF 0";
    else if (v > 1000)
      FBuf += "OVF 1";
    else if (v < -1000)
      FBuf += "OVF -1";
    else
      FOneDecimal.Append(v, FBuf);
  });
}

void TConvertThread::WriteClockDifferences(TDataFile& df) {
  WritePerChannelDoubles(df, [this](double v) {
    // A magnitude of 100000 or more, for example -250000, gives "OVERFLOW"; any other value uses
    // the whole-number format.
    if (std::fabs(v) >= 100000)
      FBuf += "OVERFLOW";
    else
      FWhole.Append(v, FBuf);
  });
}

void TConvertThread::WriteLimits(TDataFile& df) {
  struct TLimit {
    uint16_t alarm, record;
    float l1, l2;
  };
  // All limits are read first, because the output has one row per field, each row running across
  // all channels.
  std::vector<TLimit> limits;
  while (HasChannelItem(df)) {
    TLimit l;
    l.alarm = df.ReadWord();
    l.record = df.ReadWord();
    l.l1 = df.ReadSingle();
    l.l2 = df.ReadSingle();
    limits.push_back(l);
  }
  FBuf += "*LIMITS";
  EndLine();
  const char* titles[] = {"ALARM", "RECRD", "LIMIT1", "LIMIT2"};
  for (int line = 0; line < 4; ++line) {
    FBuf += titles[line];
    PadTimeColumns();
    for (size_t i = 0; i < limits.size(); ++i) {
      const TLimit& l = limits[i];
      Sep();
      // A channel with both alarm and record at 0 gets empty cells. Its separator is still
      // written, so the columns stay aligned.
      if (l.alarm == 0 && l.record == 0) continue;
      switch (line) {
        case 0:
          AppendInt(FBuf, l.alarm);
          break;
        case 1:
          AppendInt(FBuf, l.record);
          break;
        case 2:
          // Item i+1, because item 0 is the time column; each limit uses its channel's own format.
          FChannels.GetItem(int(i) + 1).Append(l.l1, FBuf);
          break;
        default:
          FChannels.GetItem(int(i) + 1).Append(l.l2, FBuf);
          break;
      }
    }
    EndLine();
  }
  EndLine();
}

void TConvertThread::WriteCalibration(TDataFile& df) {
  struct TCalibration {
    uint16_t flag;
    QByteArray info;
    double date;
    float v[4];
  };
  std::vector<TCalibration> items;
  while (HasChannelItem(df)) {
    TCalibration c;
    c.flag = df.ReadWord();
    c.info = df.ReadString();
    c.date = df.ReadDouble();
    for (float& v : c.v) v = df.ReadSingle();
    items.push_back(c);
  }
  FBuf += "*CALIBRATION";
  EndLine();
  const char* titles[] = {"INFO", "DATE", "X0", "Y0", "X1", "Y1"};
  for (int line = 0; line < 6; ++line) {
    FBuf += titles[line];
    PadTimeColumns();
    for (const TCalibration& c : items) {
      Sep();
      // A calibration with flag 0 leaves empty cells in all six rows, after its separator.
      if (c.flag == 0) continue;
      if (line == 0)
        AppendField(c.info);
      else if (line == 1)
        AppendText(FormatDateTimeByKind(4, c.date, FSetup.Formats));
      else
        FGeneral.Append(c.v[line - 2], FBuf);
    }
    EndLine();
  }
  EndLine();
}

// ---- records ----------------------------------------------------------------------------------------------------

void TConvertThread::WriteTimeText(double t) {
  const TCsvOptions& o = FSetup.Options;
  // All times are in days. abs is the record's date and time, and t alone is the time since the
  // start.
  const double abs = cDATE_2000 + FStartTime + t;
  switch (o.iTimeColumn) {
    case tcTemplate: {
      const TFormat& item0 = FChannels.GetItem(0);
      if (item0.nXType == 1) {
        // Elapsed time: whole days "+" time of day, split after rounding to the millisecond.
        const double ms = std::round(t * cMSECS_PER_DAY);
        // For example, t = 1.5 gives ms = 129600000 and days = 1, and the remainder 43200000 ms is
        // half a day, so the text is "1+" and then the time of day for noon. A negative t takes
        // floor, giving -1 day and a positive time of day.
        const double days = std::floor(ms / cMSECS_PER_DAY);
        AppendInt(FBuf, static_cast<long long>(days));
        FBuf += '+';
        AppendText(FormatDateTime(FTimeOfDayMsPattern, (ms - days * cMSECS_PER_DAY) / cMSECS_PER_DAY, FSetup.Formats));
      } else if (item0.nXType == 2) {
        AppendText(FormatDateTimeByKind(1, abs, FSetup.Formats));
      } else {
        // Any other type writes the elapsed seconds in the time item's own format.
        item0.Append(t * 86400.0, FBuf);
      }
      return;
    }
    case tcSeconds:
      FSeconds.Append(t * 86400.0, FBuf);
      return;
    case tcDateTimeMs:
      AppendText(FormatDateTime(FDateTimeMsPattern, abs, FSetup.Formats));
      return;
    case tcDateTime:
      AppendText(FormatDateTime(FDateTimePattern, abs, FSetup.Formats));
      return;
    case tcDateAndTime:
      AppendText(FormatDateTime(FDatePattern, abs, FSetup.Formats));
      Sep();
      AppendText(FormatDateTime(FTimePattern, abs, FSetup.Formats));
      return;
    default:  // tcDateTimeAndMs
      AppendText(FormatDateTime(FDatePattern, abs, FSetup.Formats));
      Sep();
      AppendText(FormatDateTime(FTimePattern, abs, FSetup.Formats));
      Sep();
      // The milliseconds are written as their own column.
      AppendText(FormatDateTime(u"zzz", abs, FSetup.Formats));
      return;
  }
}

void TConvertThread::WriteRecords(TDataFile& df) {
  // "*DATA" is written once per run, however many data blocks follow.
  if (!FDataHeaderWritten) {
    FBuf += "*DATA";
    EndLine();
    FDataHeaderWritten = true;
  }
  const TFloatFormatter* common = nullptr;  // the format of every value; null: each channel's own
  switch (FSetup.Options.iNumberFormat) {
    case nfFixed3:
      common = &FFixed3;
      break;
    case nfScientific:
      common = &FScientific;
      break;
    case nfComplete:
      common = &FGeneral;
      break;
    default:
      break;
  }
  // A missing value is written as "0", as "NaN", or left empty, depending on the option.
  const char* noValue = FSetup.Options.iNanFormat == nanZero ? "0" : FSetup.Options.iNanFormat == nanText ? "NaN" : "";
  while (df.BlockPos() + 1 < df.BlockSize()) {
    const double t = df.ReadDouble();
    WriteTimeText(t);
    // Every record holds FWidest values, which is the widest channel block seen so far.
    for (int i = 1; i <= FWidest; ++i) {
      const float value = df.ReadSingle();
      FBuf += FSep;
      if (IsNoValue(value)) {
        FBuf += noValue;
        continue;
      }
      // Only real values are counted, and the final message reports this count.
      ++FValueCount;
      if (common)
        common->Append(value, FBuf);
      else
        FChannels.GetItem(i).Append(value, FBuf);
    }
    EndLine();
  }
}

// Record lists of the logger's memory (internal mode only). Fields are separated by ";" whatever the separator.
void TConvertThread::WriteRecordList(TDataFile& df, bool second) {
  const double readOut = df.ReadDouble();
  const int32_t n = df.ReadLongint();
  FBuf += second ? "*RECLIST2" : "*RECLIST";
  EndLine();
  FBuf += "read out;";
  AppendText(FormatDateTime(FDateKind0Pattern, readOut, FSetup.Formats));
  EndLine();
  FBuf += "records;";
  AppendInt(FBuf, n);
  EndLine();
  if (second) {
    FBuf += "rec;date;packet;adc;pref;pofs;L1;L2;L3;L4;firmware;res;info";
    EndLine();
    FBuf += ";;;V;mbar;mbar;mbar;mbar;mbar;mbar;version;;";
  } else {
    FBuf += "rec;date;adc;pofs;L1;L2;L3;L4;firmware";
    EndLine();
    FBuf += ";;V;mbar;mbar;mbar;mbar;mbar;version";
  }
  EndLine();
  // Seven or six values per record, matching the unit columns between date and firmware.
  const int values = second ? 7 : 6;
  for (int32_t r = 0; r < n; ++r) {
    AppendInt(FBuf, df.ReadLongint());
    FBuf += ';';
    AppendText(FormatDateTime(FDateKind0Pattern, cDATE_2000 + df.ReadDouble(), FSetup.Formats));
    if (second) {
      const uint16_t packet = df.ReadWord();
      FBuf += ";[";
      // Bits are written from 15 down to 0. For example, 0x8001 gives "[1--------------1]".
      for (int bit = 15; bit >= 0; --bit) FBuf += (packet >> bit) & 1 ? '1' : '-';
      FBuf += ']';
    }
    for (int i = 0; i < values; ++i) {
      const float v = df.ReadSingle();
      FBuf += ';';
      // Only the first value, a zero or NaN adc, shows as "---"; every other value uses one
      // decimal.
      if (i == 0 && (v == 0 || std::isnan(v)))
        FBuf += "---";
      else
        FOneDecimal.Append(v, FBuf);
    }
    const uint16_t version = df.ReadWord();
    FBuf += ';';
    if (version == 0)
      FBuf += "---";
    else
      AppendHexVersion(FBuf, version);
    if (second) {
      FBuf += ';';
      AppendInt(FBuf, df.ReadWord());
      FBuf += ';';
      AppendInt(FBuf, df.ReadWord());
    }
    EndLine();
    // Long lists are flushed inside the loop too, so the buffer stays near the 1 MiB limit.
    if (FBuf.size() >= cFLUSH_SIZE) Flush();
  }
  EndLine();
}

// ---- formats ----------------------------------------------------------------------------------------------------

void TConvertThread::LoadFormats() {
  // A template beside the input, named after it with the template extension, is tried first, then
  // the configured template file. If neither exists, the formats stay as built.
  QString settingsFile = ReplaceFileExt(FsInpFile, FSetup.sTemplateExt);
  if (!IsExistingFile(settingsFile)) settingsFile = FSetup.sTemplateFile;
  if (!IsExistingFile(settingsFile)) return;
  LoadFormatsFromFile(FChannels, settingsFile);
}

}  // namespace tz8::csv
