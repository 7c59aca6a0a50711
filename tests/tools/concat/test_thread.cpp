// The concatenation thread: the edge cases as a table (fewer than two files, time overlap, no sample, files that
// cannot be read, damaged inputs), then the outputs of the cases that succeed checked with the data-file reader:
// block order, merged and separate channels, the record split, the two-hour option, and records equal to the
// inputs' records in time order. Also cancelling and the messages to the window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>

#include "ConcatTestUtil.h"
#include "ConcatThread.h"
#include "EventWait.h"
#include "Exceptions.h"
#include "FileSizeLimit.h"
#include "Language.h"
#include "QStringPrinter.h"
#include "TestApplication.h"
#include "WindowMessage.h"

using namespace tz8;
using namespace tz8::concat;
using namespace tz8::concat::test;

namespace {

constexpr int cOK = 0;

// Collects the window messages a thread posts.
class TCollector : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() != TWindowMessage::EventType()) return QObject::event(e);
    const auto* m = static_cast<TWindowMessage*>(e);
    messages.push_back({int(m->WParam), int(m->LParam)});
    return true;
  }
  std::vector<std::pair<int, int>> messages;
};

// Three channels of logger LOG1 ("Kühlraum"), limits that tell the inputs apart.
std::vector<TChannelSpec> Log1(uint16_t alarm = 1) {
  return {{"LOG1", "Temp", "°C", "Kühlraum", alarm, 1, -5.0f, 8.0f},
          {"LOG1", "Feuchte", "%rF", "Kühlraum", alarm, 1, 10.0f, 90.0f},
          {"LOG1", "Druck", "hPa", "Kühlraum", alarm, 0, 0.0f, 0.0f}};
}
std::vector<TChannelSpec> Log2() {
  return {{"LOG2", "Temp", "°C", "Lager", 0, 0, 0, 0}, {"LOG2", "Licht", "lx", "Lager", 0, 0, 0, 0}};
}

// The decompressed stream of a data file: every block as type, length and payload, the header block included.
QByteArray BlockStream(const QString& path) {
  QByteArray stream;
  auto df = TDataFile::CreateLoad(path);
  auto add = [&] {
    const uint16_t head[2] = {df->BlockType(), uint16_t(df->BlockSize())};
    stream.append(reinterpret_cast<const char*>(head), sizeof(head));
    stream.append(reinterpret_cast<const char*>(df->BlockData()), df->BlockSize());
  };
  if (!df->IsLoadOk(false)) return stream;
  add();
  while (df->ReadBlock()) add();
  return stream;
}

// FirstInputEarliestKeepsItsBytes: the block stream of its output (header, creator, device, start time, modules,
// logger names, sensors, units, limits, then one record block of five records), as the concatenation has always
// written it.
constexpr char cFIRST_EARLIEST_STREAM[] =
    "00000f0009005452454d414c56495801000000010010000a00747a385f636f6e63617403000700090016000700547a38204c"
    "41420400534e20310500526576203102000800000000004094c14003000c0004004c4f473104004c4f47320d00060001004b"
    "01004c06000d00040054656d7005004c696368740700070001004302006c780b001800010001000000a0c000000041000000"
    "0000000000000000000800500000000000000000000000803fffffffff000000ec51b82e3fffffffff000020411111111111"
    "11413f00000040ffffffff682fa13899a44a3fffffffff0000a041111111111111513f00004040ffffffff";

class ConcatThreadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tz8::test::EnsureCoreApplication(); }
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    out = dir.filePath("out.qlg");
  }
  QString In(int i) const { return dir.filePath(QStringLiteral("in%1.qlg").arg(i)); }

  // Writes the inputs as in1.qlg, in2.qlg, ... and runs the job on them in that order.
  int Run(const std::vector<TInputSpec>& inputs, double delay = 0) {
    QStringList files{out};
    for (size_t i = 0; i < inputs.size(); ++i) {
      WriteInput(In(int(i) + 1), inputs[i]);
      files << In(int(i) + 1);
    }
    return RunFiles(files, delay);
  }
  int RunFiles(const QStringList& files, double delay = 0) {
    ConcatErrors = TConcatErrors{-1, -1};
    TConcatThread job(nullptr, files, delay);
    job.sOwnName = "tz8_concat";
    job.wOwnMajor = 3;
    job.wOwnMinor = 7;
    return job.Execute();
  }

  QTemporaryDir dir;
  QString out;
};

// ---- the edge cases that fail: a table ---------------------------------------------------------------------------

TEST_F(ConcatThreadTest, FailuresLeaveNoOutputAndNameTheFile) {
  const TInputSpec early{9000.5, Log1(), true, {"Tz8 LAB", "SN 1", "Rev 1"}, Records(50, 3, 0, 60, 0)};
  const TInputSpec late{9001.5, Log1(), true, {"Tz8 LAB", "SN 1", "Rev 1"}, Records(50, 3, 0, 60, 100)};
  TInputSpec backwards = early;
  backwards.records[30].time = backwards.records[29].time;  // one record not later than the one before
  TInputSpec empty = early;
  empty.records.clear();
  TInputSpec touching = late;  // starts exactly at the last sample of `early`
  touching.start = early.start;
  touching.records = Records(5, 3, 49 * 60, 60, 0);

  enum TFix { fNone, fCut, fShortRecord, fText, fMissing, fNoFolder, fNoModul };
  struct TCase {
    const char* name;
    std::vector<TInputSpec> inputs;
    TFix fix;     // what is done to the inputs (or the output name) after writing them
    int fixFile;  // the input it is done to (1 ...)
    int kind;     // the error kind expected
    int file;     // the file index expected
    const char* status;
  } cases[] = {
      {"no input at all", {}, fNone, 0, ceTooFewFiles, 0, "FEHLER: Zu wenige Dateien angegeben !"},
      {"second input before the first",
       {late, early},
       fNone,
       0,
       ceTimeOverlap,
       2,
       "FEHLER: Zeitüberlappung in Datei [%2] aufgetreten !"},
      {"inputs touching at one sample",
       {early, touching},
       fNone,
       0,
       ceTimeOverlap,
       2,
       "FEHLER: Zeitüberlappung in Datei [%2] aufgetreten !"},
      {"records going back inside one input",
       {backwards, late},
       fNone,
       0,
       ceTimeOverlap,
       1,
       "FEHLER: Zeitüberlappung in Datei [%1] aufgetreten !"},
      {"no sample in any input", {empty, empty}, fNone, 0, ceNoData, 0, "FEHLER: Keine Daten zum Schreiben !"},
      {"an input is missing", {early, late}, fMissing, 2, ceCannotOpen, 2, "Datei [%2] kann nicht geöffnet werden !"},
      {"an input is no data file", {early, late}, fText, 1, ceCannotOpen, 1, "Datei [%1] kann nicht geöffnet werden !"},
      {"the output's folder is missing",
       {early, late},
       fNoFolder,
       0,
       ceCannotOpen,
       0,
       "Datei [%0] kann nicht geöffnet werden !"},
      {"an input cut off", {early, late}, fCut, 2, ceDamaged, 2, "FEHLER: Datei [%2] ist beschädigt !"},
      {"a record cut short", {early, late}, fShortRecord, 1, ceDamaged, 1, "FEHLER: Datei [%1] ist beschädigt !"},
      {"records without a module block",
       {early, late},
       fNoModul,
       2,
       ceDamaged,
       2,
       "FEHLER: Datei [%2] ist beschädigt !"},
  };
  const QByteArray old = "an older file under the output name";
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.name);
    QStringList files{out};
    for (size_t i = 0; i < k.inputs.size(); ++i) {
      WriteInput(In(int(i) + 1), k.inputs[i]);
      files << In(int(i) + 1);
    }
    const QString target = k.fixFile > 0 ? In(k.fixFile) : QString();
    switch (k.fix) {
      case fCut: {
        QFile f(target);
        ASSERT_TRUE(f.resize(f.size() * 2 / 3));
        break;
      }
      case fShortRecord: {
        // A record block whose last record lacks its last value.
        TInputSpec s = k.inputs[size_t(k.fixFile) - 1];
        s.records.resize(3);
        WriteInput(target, s);
        auto in = TDataFile::CreateLoad(target);
        ASSERT_TRUE(in->IsLoadOk(false));
        auto copy = TDataFile::CreateSave(target + ".cut");
        while (in->ReadBlock()) {
          if (in->BlockType() == cBLOCK_HEADER) continue;
          copy->CopyBlock(*in);
          if (copy->BlockType() == cBLOCK_DATA) {
            copy->NewBlock(cBLOCK_DATA);
            copy->AppendPayload(in->BlockData(), in->BlockSize() - 4);
          }
          copy->WriteBlock();
        }
        in.reset();
        copy->Close();
        ASSERT_TRUE(QFile::remove(target));
        ASSERT_TRUE(QFile::rename(target + ".cut", target));
        break;
      }
      case fText: {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no data file, only text");
        break;
      }
      case fMissing:
        ASSERT_TRUE(QFile::remove(target));
        break;
      case fNoFolder:
        files[0] = dir.filePath("gone/out.qlg");
        break;
      case fNoModul:
        tz8::test::WriteFileWithoutModulBlock(target, 1000, 3);
        break;
      case fNone:
        break;
    }
    if (k.fix != fNoFolder) {
      QFile f(out);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(old);
    }
    EXPECT_EQ(RunFiles(files), cERR_CONCAT);
    EXPECT_EQ(ConcatErrors.nKind, k.kind);
    EXPECT_EQ(ConcatErrors.nFile, k.file);
    QString status = QString::fromUtf8(k.status);
    for (int i = 0; i < files.size(); ++i) status.replace(QStringLiteral("%%1").arg(i), files[i]);
    EXPECT_EQ(GetLastExceptionText(), status);
    // No output under the output name: an older file there stays as it was.
    if (k.fix == fNoFolder)
      EXPECT_FALSE(QFile::exists(files[0]));
    else
      EXPECT_EQ(FileBytes(out), old);
    EXPECT_EQ(QDir(dir.path()).entryList({"out.qlg.tmp*"}, QDir::Files | QDir::Hidden), QStringList());
    for (int i = 1; i <= 3; ++i) QFile::remove(In(i));
    QFile::remove(out);
  }
}

// A write that fails (here: the file size limit, as a full disk) names the output and the system's cause, and
// leaves no output: an older file under the output name stays as it was.
TEST_F(ConcatThreadTest, WriteFailureNamesTheCause) {
  const TInputSpec early{9000.5, Log1(), true, {"Tz8 LAB", "SN 1", "Rev 1"}, Records(20000, 3, 0, 1, 0)};
  const TInputSpec late{9001.5, Log1(), true, {"Tz8 LAB", "SN 1", "Rev 1"}, Records(20000, 3, 0, 1, 100)};
  WriteInput(In(1), early);
  WriteInput(In(2), late);
  const QByteArray old = "an older file under the output name";
  {
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
  }
  int code = 0;
  {
    tz8::test::FileSizeLimit limit(16 * 1024);
    ASSERT_TRUE(limit.Set());
    code = RunFiles({out, In(1), In(2)});
  }
  EXPECT_EQ(code, cERR_CONCAT);
  EXPECT_EQ(ConcatErrors.nKind, ceWriteFailed);
  EXPECT_EQ(ConcatErrors.nFile, 0);
  EXPECT_EQ(GetLastExceptionText(), "FEHLER: Datei [" + out + "] kann nicht geschrieben werden ! (" +
                                        QString::fromLocal8Bit(std::strerror(EFBIG)) + ")");
  EXPECT_EQ(FileBytes(out), old);
  EXPECT_EQ(QDir(dir.path()).entryList({"out.qlg.tmp*"}, QDir::Files | QDir::Hidden), QStringList());
}

// ---- the cases that succeed ----------------------------------------------------------------------------------------

// Two files of one logger, one after the other: one merged channel per measurement, the records of the first file,
// then those of the second at their offset from the first file's start; block order 0, 1, 9, 2, 3, 13, 6, 7, 11, 8...
TEST_F(ConcatThreadTest, SameLoggerOneAfterTheOther) {
  const std::vector<TInputSpec> inputs{
      {9000.5, Log1(1), true, {"Tz8 LAB", "SN 1", "Rev 1"}, Records(700, 3, 0, 60, 0)},
      {9001.25, Log1(2), true, {"Tz8 OTHER", "SN 2", "Rev 2"}, Records(700, 3, 30, 60, 1000)}};
  ASSERT_EQ(Run(inputs), cOK);
  const TOutput o = ReadOutput(out);
  ASSERT_TRUE(o.ok);
  EXPECT_FALSE(o.damaged);
  std::vector<uint16_t> head(o.blockTypes.begin(), o.blockTypes.begin() + 8);
  EXPECT_EQ(head, (std::vector<uint16_t>{1, 9, 2, 3, 13, 6, 7, 11}));
  for (size_t i = 8; i < o.blockTypes.size(); ++i) EXPECT_EQ(o.blockTypes[i], cBLOCK_DATA);
  EXPECT_EQ(o.creator, "tz8_concat");
  EXPECT_EQ(o.major, 3);
  EXPECT_EQ(o.minor, 7);
  EXPECT_EQ(o.device, (QList<QByteArray>{"Tz8 LAB", "SN 1", "Rev 1"}));  // the first input's device texts
  EXPECT_EQ(o.startTime, 9000.5);
  EXPECT_EQ(o.modules, (QList<QByteArray>{"LOG1", "LOG1", "LOG1"}));
  // Texts go back out with the bytes they were read with.
  EXPECT_EQ(o.names, (QList<QByteArray>{"Kühlraum", "Kühlraum", "Kühlraum"}));
  EXPECT_EQ(o.sensors, (QList<QByteArray>{"Temp", "Feuchte", "Druck"}));
  EXPECT_EQ(o.units, (QList<QByteArray>{"°C", "%rF", "hPa"}));
  // The limits are those of the first input.
  EXPECT_EQ(o.limits, (std::vector<TLimits>{{1, 1, -5, 8}, {1, 1, 10, 90}, {1, 0, 0, 0}}));
  EXPECT_EQ(CompareRecords(o.records, ExpectedRecords(inputs, {{0, 1, 2}, {0, 1, 2}}, 3)), QString());
  EXPECT_EQ(o.records[700].time, 0.75 + 30 * cSEC);
  // The record split: 20-byte records, a block is closed at the first record that takes it past 10000 bytes.
  EXPECT_EQ(o.recordsPerBlock, (std::vector<int>{501, 501, 398}));
}

// Files of two loggers recorded at the same time: their channels stay separate, each record holds the no-value
// marker for the channels without a sample at its time; equal times share a record.
TEST_F(ConcatThreadTest, TwoLoggersAtTheSameTime) {
  const std::vector<TInputSpec> inputs{
      {9000.5, Log1(), true, {"Tz8 LAB", "SN 1", "Rev 1"}, Records(300, 3, 0, 60, 0)},
      {9000.5, Log2(), true, {"Tz8 LAB", "SN 2", "Rev 1"}, Records(300, 2, 0, 90, 500)},
      // The first logger again, after its first file.
      {9000.5, Log1(), true, {"Tz8 LAB", "SN 1", "Rev 1"}, Records(10, 3, 300 * 60, 60, 900)}};
  ASSERT_EQ(Run(inputs), cOK);
  const TOutput o = ReadOutput(out);
  EXPECT_EQ(o.modules, (QList<QByteArray>{"LOG1", "LOG1", "LOG1", "LOG2", "LOG2"}));
  EXPECT_EQ(o.sensors, (QList<QByteArray>{"Temp", "Feuchte", "Druck", "Temp", "Licht"}));
  const auto expected = ExpectedRecords(inputs, {{0, 1, 2}, {3, 4}, {0, 1, 2}}, 5);
  EXPECT_EQ(CompareRecords(o.records, expected), QString());
  // Both loggers share a record every third minute: 100 times in the first hours, 4 with the third file.
  EXPECT_EQ(o.records.size(), 300u + 300u - 104u + 10u);
}

// Equal module, sensor and unit, but one file without logger names: the channels stay separate and the output has
// no block 13.
TEST_F(ConcatThreadTest, InputWithoutLoggerNames) {
  std::vector<TInputSpec> inputs{{9000.5, Log1(), true, {"Tz8 LAB", "SN 1", "Rev 1"}, Records(20, 3, 0, 60, 0)},
                                 {9001.5, Log1(), false, {"Tz8 LAB", "SN 1", "Rev 1"}, Records(20, 3, 0, 60, 50)}};
  ASSERT_EQ(Run(inputs), cOK);
  const TOutput o = ReadOutput(out);
  EXPECT_EQ(std::vector<uint16_t>(o.blockTypes.begin(), o.blockTypes.begin() + 7),
            (std::vector<uint16_t>{1, 9, 2, 3, 6, 7, 11}));
  EXPECT_TRUE(o.names.isEmpty());
  EXPECT_EQ(o.modules.size(), 6);
  EXPECT_EQ(CompareRecords(o.records, ExpectedRecords(inputs, {{0, 1, 2}, {3, 4, 5}}, 6)), QString());
}

// A single input: the same records under rebuilt blocks; no-value and gap markers pass through as read.
TEST_F(ConcatThreadTest, SingleInputAndMarkers) {
  TInputSpec in{9000.5, Log1(), true, {"Tz8 LAB", "SN 1", "Rev 1"}, Records(40, 3, 0, 60, 0)};
  in.records[3].values[0] = NoValueSingle();
  in.records[4].values[2] = std::bit_cast<float>(cGAP_BITS);
  ASSERT_EQ(Run({in}), cOK);
  const TOutput o = ReadOutput(out);
  EXPECT_EQ(o.blockTypes.front(), cBLOCK_CREATOR);
  EXPECT_EQ(o.sensors, (QList<QByteArray>{"Temp", "Feuchte", "Druck"}));
  EXPECT_EQ(CompareRecords(o.records, in.records), QString());
  EXPECT_EQ(std::bit_cast<uint32_t>(o.records[4].values[2]), cGAP_BITS);
}

// Two equal channels inside one file stay two channels (joined into one they would lose the samples of one of
// them); the next file's equal pair continues them in order.
TEST_F(ConcatThreadTest, EqualChannelsInOneFile) {
  const TChannelSpec t{"LOG1", "Temp", "°C", "Kühlraum", 0, 0, 0, 0};
  const std::vector<TInputSpec> inputs{{9000.5, {t, t}, true, {"Tz8 LAB", "", ""}, Records(30, 2, 0, 60, 0)},
                                       {9001.5, {t, t}, true, {"Tz8 LAB", "", ""}, Records(30, 2, 0, 60, 100)}};
  ASSERT_EQ(Run(inputs), cOK);
  const TOutput o = ReadOutput(out);
  EXPECT_EQ(o.sensors, (QList<QByteArray>{"Temp", "Temp"}));
  EXPECT_EQ(CompareRecords(o.records, ExpectedRecords(inputs, {{0, 1}, {0, 1}}, 2)), QString());
}

// The two-hour option: the first file's start time less two hours becomes the output's start; the first file's
// records keep their times, the later files lie two hours further from the start.
TEST_F(ConcatThreadTest, TwoHourOption) {
  const std::vector<TInputSpec> inputs{
      {9000.5, Log1(), true, {"Tz8 LAB", "SN 1", "Rev 1"}, Records(20, 3, 0, 60, 0)},
      {9000.75, Log1(), true, {"Tz8 LAB", "SN 1", "Rev 1"}, Records(20, 3, 0, 60, 50)}};
  const double delay = -1.0 / 12.0;
  ASSERT_EQ(Run(inputs, delay), cOK);
  const TOutput o = ReadOutput(out);
  EXPECT_EQ(o.startTime, 9000.5 + delay);
  EXPECT_EQ(o.records.front().time, 0.0);
  EXPECT_EQ(o.records[20].time, 9000.75 - (9000.5 + delay));
  EXPECT_EQ(CompareRecords(o.records, ExpectedRecords(inputs, {{0, 1, 2}, {0, 1, 2}}, 3, delay)), QString());
}

// The output starts at the earliest start of the inputs, whatever their order: an input later in the list that
// started earlier (here the day before, with the channels of another logger) gets no negative record times. The
// first input's start is taken with the time delay.
TEST_F(ConcatThreadTest, EarlierInputLaterInTheListStartsTheOutput) {
  const double at1347 = 9001.0 + (13 * 60 + 47) / 1440.0;
  const double dayBefore = 9000.0 + 9.5 / 24.0;
  const std::vector<TInputSpec> inputs{
      {at1347, Log1(), true, {"Tz8 LAB", "SN 1", "Rev 1"}, Records(500, 3, 0, 60, 0)},
      {dayBefore, Log2(), true, {"Tz8 LAB", "SN 2", "Rev 1"}, Records(1744, 2, 0, 60, 500)}};
  ASSERT_EQ(Run(inputs), cOK);
  TOutput o = ReadOutput(out);
  EXPECT_FALSE(o.damaged);
  EXPECT_EQ(o.startTime, dayBefore);
  EXPECT_EQ(o.device, (QList<QByteArray>{"Tz8 LAB", "SN 1", "Rev 1"}));  // still the first input's device texts
  EXPECT_EQ(o.modules, (QList<QByteArray>{"LOG1", "LOG1", "LOG1", "LOG2", "LOG2"}));
  ASSERT_EQ(o.records.size(), 500u + 1744u);
  EXPECT_EQ(o.records.front().time, 0.0);
  EXPECT_EQ(std::count_if(o.records.begin(), o.records.end(), [](const TRecord& r) { return !(r.time >= 0); }), 0);
  EXPECT_EQ(CompareRecords(o.records, ExpectedRecords(inputs, {{0, 1, 2}, {3, 4}}, 5)), QString());

  // With the time delay (minus two hours on the first input): the first input, moved, is still later than the
  // second, which starts the output.
  const double delay = -1.0 / 12.0;
  ASSERT_EQ(Run(inputs, delay), cOK);
  o = ReadOutput(out);
  EXPECT_EQ(o.startTime, dayBefore);
  EXPECT_EQ(std::count_if(o.records.begin(), o.records.end(), [](const TRecord& r) { return !(r.time >= 0); }), 0);
  EXPECT_EQ(CompareRecords(o.records, ExpectedRecords(inputs, {{0, 1, 2}, {3, 4}}, 5, delay)), QString());
  // Moved before the second input's start, the first input starts the output again.
  const std::vector<TInputSpec> close{
      {9000.5, Log1(), true, {"Tz8 LAB", "SN 1", "Rev 1"}, Records(50, 3, 0, 60, 0)},
      {9000.5 - 1.0 / 24.0, Log2(), true, {"Tz8 LAB", "SN 2", "Rev 1"}, Records(50, 2, 0, 60, 500)}};
  ASSERT_EQ(Run(close, delay), cOK);
  o = ReadOutput(out);
  EXPECT_EQ(o.startTime, 9000.5 + delay);
  EXPECT_EQ(o.records.front().time, 0.0);
  EXPECT_EQ(CompareRecords(o.records, ExpectedRecords(close, {{0, 1, 2}, {3, 4}}, 5, delay)), QString());
}

// An output whose first input starts earliest is as it always was, byte for byte: the block stream of a small
// output against a fixed vector (two loggers, the second starting 20.25 s after the first, records interleaved).
TEST_F(ConcatThreadTest, FirstInputEarliestKeepsItsBytes) {
  const std::vector<TInputSpec> inputs{{9000.5,
                                        {{"LOG1", "Temp", "C", "K", 1, 1, -5.0f, 8.0f}},
                                        true,
                                        {"Tz8 LAB", "SN 1", "Rev 1"},
                                        {{0, {1}}, {45 * cSEC, {2}}, {90 * cSEC, {3}}}},
                                       {9000.5 + 20.25 * cSEC,
                                        {{"LOG2", "Licht", "lx", "L", 0, 0, 0, 0}},
                                        true,
                                        {"Tz8 LAB", "SN 2", "Rev 1"},
                                        {{0, {10}}, {50 * cSEC, {20}}}}};
  ASSERT_EQ(Run(inputs), cOK);
  EXPECT_EQ(QString::fromLatin1(BlockStream(out).toHex()), QString::fromLatin1(cFIRST_EARLIEST_STREAM));
}

// A stop request ends the run with code 3 and leaves no output; a finished run posts its progress: one message 11
// per record block read (counting over all inputs), one message 13 per block written, then success.
TEST_F(ConcatThreadTest, CancelAndMessages) {
  const std::vector<TInputSpec> inputs{{9000.5, Log1(), true, {"Tz8 LAB", "SN 1", "Rev 1"}, Records(250, 3, 0, 60, 0)},
                                       {9001.5, Log1(), true, {"Tz8 LAB", "SN 1", "Rev 1"}, Records(900, 3, 0, 60, 0)}};
  QStringList files{out, In(1), In(2)};
  WriteInput(In(1), inputs[0]);
  WriteInput(In(2), inputs[1]);
  {
    TConcatThread job(nullptr, files, 0);
    job.Terminate();
    EXPECT_EQ(job.Execute(), cERR_CANCEL);
    EXPECT_FALSE(QFile::exists(out));
  }
  TCollector window;
  QPointer<TConcatThread> thread = TConcatThread::Create(&window, files, 0);
  ASSERT_TRUE(tz8::test::ProcessEventsUntil(
      [&] { return !window.messages.empty() && window.messages.back().first <= cMSG_ERROR; }, 30000));
  ASSERT_TRUE(tz8::test::ProcessEventsUntil([&] { return thread.isNull(); }, 30000));  // it freed itself
  std::vector<std::pair<int, int>> expected;
  for (int i = 1; i <= 3 + 9; ++i) expected.push_back({cMSG_BLOCK_READ, i});
  for (int i = 1; i <= 3; ++i) expected.push_back({cMSG_BLOCK_WRITTEN, i});  // 1150 records: 501, 501, 148
  expected.push_back({cMSG_DONE, 0});
  EXPECT_EQ(window.messages, expected);
  EXPECT_EQ(ReadOutput(out).records.size(), 1150u);
}

}  // namespace
