// The calculation thread: the channel list, the output file block by block, curves over inputs of different spans,
// dropped points, every error kind, a damaged input, the same file under another name, cancelling, and the final
// messages to the window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "CalcTestUtil.h"
#include "CalcThread.h"
#include "EventWait.h"
#include "Exceptions.h"
#include "QStringPrinter.h"
#include "TestApplication.h"
#include "WindowMessage.h"

using namespace tz8;
using namespace tz8::calc;
using namespace tz8::calc::test;

namespace {

constexpr double cSEC = 1.0 / 86400.0;
constexpr int cOK = -1;
const float cNV = NoValueSingle();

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

class CalcThreadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tz8::test::EnsureCoreApplication(); }
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    in = dir.filePath("in.qlg");
    out = dir.filePath("out.qlg");
    target = out;
    inputs = std::make_shared<TCalcChannels>();
    curves = std::make_shared<TCalcChannels>();
  }

  // Job 0 on the input; true on success.
  bool ReadList() {
    inputs->Clear();
    inputs->sFilename = in;
    TCalcThread t(nullptr, 0, inputs, curves);
    return t.Execute() == 0 && t.Succeeded();
  }

  // Job 1 with the formulas (module "M<i>", sensor "S<i>", unit "U<i>") into `target`; cOK on success, else the
  // error code.
  int Calc(const QStringList& formulas) {
    curves->Clear();
    curves->sFilename = target;
    for (int i = 0; i < formulas.size(); ++i) {
      TCalcChannel& c = curves->Add();
      c.sModul = QStringLiteral("M%1").arg(i);
      c.sSensor = QStringLiteral("S%1").arg(i);
      c.sUnit = QStringLiteral("U%1").arg(i);
      c.sFormel = formulas[i];
    }
    TCalcThread t(&collector, 1, inputs, curves);
    t.sOwnName = QStringLiteral("tz8_calc");
    t.wOwnMajor = 3;
    t.wOwnMinor = 7;
    const int code = t.Execute();
    return t.Succeeded() ? cOK : code;
  }

  QTemporaryDir dir;
  QString in, out, target;
  std::shared_ptr<TCalcChannels> inputs, curves;
  TCollector collector;
};

}  // namespace

TEST_F(CalcThreadTest, ChannelListWithLetterNames) {
  QStringList sensors;
  for (int i = 0; i < 38; ++i) sensors << QStringLiteral("K%1").arg(i);
  WriteInput(in, sensors, {{0, std::vector<float>(38, 1.0f)}});
  ASSERT_TRUE(ReadList());
  ASSERT_EQ(inputs->Count(), 38);
  EXPECT_EQ(inputs->GetItem(0).sCalcName, "A");
  EXPECT_EQ(inputs->GetItem(25).sCalcName, "Z");
  EXPECT_EQ(inputs->GetItem(26).sCalcName, "A0");
  EXPECT_EQ(inputs->GetItem(36).sCalcName, "A10");
  EXPECT_EQ(inputs->GetItem(36).sSensor, "K36");
  EXPECT_EQ(inputs->GetItem(36).sUnit, "U36");
  EXPECT_EQ(inputs->GetItem(0).sModul, "LOG4711");
  EXPECT_EQ(inputs->GetItem(0).Count(), 0);  // job 0 reads no samples
  EXPECT_EQ(GetCalcName(35), "A9");
}

TEST_F(CalcThreadTest, A10BindsChannel36) {
  QStringList sensors;
  std::vector<float> values;
  for (int i = 0; i < 37; ++i) {
    sensors << QStringLiteral("K%1").arg(i);
    values.push_back(float(i));
  }
  WriteInput(in, sensors, {{0, values}, {cSEC, values}});
  ASSERT_TRUE(ReadList());
  ASSERT_EQ(Calc({"a10*2"}), cOK);
  const TOutput o = ReadOutput(out);
  ASSERT_EQ(o.records.size(), 2u);
  EXPECT_EQ(o.records[0].values[0], 72.0f);
}

// Blocks 1, 9, 2, 3, 6, 7, then records; a point whose evaluation fails is dropped and counted, and the record at
// its time shows the no-value marker when another curve has a point there. No-values of the input are not samples.
TEST_F(CalcThreadTest, OutputFileBlocksAndValues) {
  WriteInput(in, {"T", "H"}, {{0, {1, 4}}, {60 * cSEC, {0, 8}}, {120 * cSEC, {cNV, 12}}, {180 * cSEC, {3, 16}}});
  ASSERT_TRUE(ReadList());
  ASSERT_EQ(Calc({"1/A", "B/2", "A+B"}), cOK);
  EXPECT_EQ(CalcErrors.Math, 1);  // 1/A at 60 s
  QCoreApplication::processEvents();
  ASSERT_FALSE(collector.messages.empty());
  EXPECT_EQ(collector.messages.back(), std::make_pair(int(cMSG_DONE), 1));

  const TOutput o = ReadOutput(out);
  EXPECT_EQ(o.blockTypes, (std::vector<uint16_t>{1, 9, 2, 3, 6, 7, 8}));
  EXPECT_EQ(o.creator, "tz8_calc");
  EXPECT_EQ(o.major, 3);
  EXPECT_EQ(o.minor, 7);
  EXPECT_EQ(o.device, (QList<QByteArray>{"Tz8 LAB", "SN 4711", "Rev 3"}));
  EXPECT_DOUBLE_EQ(o.startTime, 5000.25);
  EXPECT_EQ(o.modules, (QList<QByteArray>{"M0", "M1", "M2"}));
  EXPECT_EQ(o.sensors, (QList<QByteArray>{"S0", "S1", "S2"}));
  EXPECT_EQ(o.units, (QList<QByteArray>{"U0", "U1", "U2"}));
  ASSERT_EQ(o.records.size(), 4u);
  const double times[] = {0, 60 * cSEC, 120 * cSEC, 180 * cSEC};
  for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(o.records[i].time, times[i]);
  // 1/A: 1, dropped at 60 s, no point at 120 s (A's no-value is no sample, and 1/A walks A's times only), 1/3.
  EXPECT_EQ(o.records[0].values[0], 1.0f);
  EXPECT_TRUE(IsNoValueBits(o.records[1].values[0]));
  EXPECT_TRUE(IsNoValueBits(o.records[2].values[0]));
  EXPECT_EQ(o.records[3].values[0], float(1.0 / 3));
  EXPECT_EQ(o.records[2].values[1], 6.0f);
  EXPECT_EQ(o.records[2].values[2], 13.5f);  // A interpolated between 0 (60 s) and 3 (180 s): 1.5, + B 12
}

// togglesign alternates over the whole run as if one expression calculated the curves one after the other: a
// curve goes on from the state the curves before it left (an evaluation that fails after its togglesign still
// flips it), curves without it leave the state alone, and every run starts afresh.
TEST_F(CalcThreadTest, ToggleSignRunsOnFromCurveToCurve) {
  WriteInput(in, {"T"}, {{0, {1}}, {cSEC, {2}}, {2 * cSEC, {3}}, {3 * cSEC, {4}}, {4 * cSEC, {5}}});
  ASSERT_TRUE(ReadList());
  const float cDrop = std::numeric_limits<float>::quiet_NaN();  // no point: the no-value marker
  const struct {
    const char* name;
    QStringList formulas;
    std::vector<std::vector<float>> curves;  // per curve its five values
  } cases[] = {
      {"two curves", {"togglesign(A)", "togglesign(A)"}, {{1, -2, 3, -4, 5}, {-1, 2, -3, 4, -5}}},
      {"a curve without it between",
       {"togglesign(A)", "A*10", "togglesign(A)"},
       {{1, -2, 3, -4, 5}, {10, 20, 30, 40, 50}, {-1, 2, -3, 4, -5}}},
      {"two in one formula",
       {"togglesign(A)+togglesign(A)*10", "togglesign(A)"},
       {{-9, -18, -27, -36, -45}, {1, -2, 3, -4, 5}}},
      {"a failed point still flips",
       {"togglesign(A)/(A-3)", "togglesign(A)"},
       {{-0.5, 2, cDrop, -4, 2.5}, {-1, 2, -3, 4, -5}}},
      {"three curves",
       {"togglesign(A)", "togglesign(A)", "togglesign(A)"},
       {{1, -2, 3, -4, 5}, {-1, 2, -3, 4, -5}, {1, -2, 3, -4, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int run = 0; run < 2; ++run) {  // the same on a second run
      ASSERT_EQ(Calc(c.formulas), cOK);
      int dropped = 0;
      for (const std::vector<float>& values : c.curves)
        dropped += int(std::count_if(values.begin(), values.end(), [](float v) { return std::isnan(v); }));
      EXPECT_EQ(CalcErrors.Math, dropped);  // each dropped point counts once
      const TOutput o = ReadOutput(out);
      ASSERT_EQ(o.records.size(), 5u);
      for (size_t curve = 0; curve < c.curves.size(); ++curve)
        for (size_t r = 0; r < 5; ++r) {
          const float expected = c.curves[curve][r];
          if (std::isnan(expected))
            EXPECT_TRUE(IsNoValueBits(o.records[r].values[curve])) << curve << " " << r;
          else
            EXPECT_EQ(o.records[r].values[curve], expected) << curve << " " << r;
        }
    }
  }
}

// Two curves over inputs of different spans: each runs from the earliest first sample of its own inputs to the
// first time one of them has no further sample; the output starts at the earliest point of any curve (offset 0,
// block 2 holds the input start plus that offset) and holds every point of both curves.
TEST_F(CalcThreadTest, CurvesOfDifferentSpans) {
  WriteInput(
      in, {"A", "B"},
      {{10 * cSEC, {cNV, 1}}, {20 * cSEC, {2, 2}}, {30 * cSEC, {3, 3}}, {40 * cSEC, {4, cNV}}, {50 * cSEC, {5, cNV}}});
  ASSERT_TRUE(ReadList());
  ASSERT_EQ(Calc({"A", "B*10"}), cOK);
  const TOutput o = ReadOutput(out);
  EXPECT_DOUBLE_EQ(o.startTime, 5000.25 + 10 * cSEC);
  ASSERT_EQ(o.records.size(), 5u);
  EXPECT_NEAR(o.records[0].time, 0, 1e-12);
  EXPECT_NEAR(o.records[4].time, 40 * cSEC, 1e-12);
  EXPECT_TRUE(IsNoValueBits(o.records[0].values[0]));  // A starts at 20 s
  EXPECT_EQ(o.records[0].values[1], 10.0f);
  EXPECT_EQ(o.records[2].values[1], 30.0f);
  EXPECT_TRUE(IsNoValueBits(o.records[3].values[1]));  // B ended at 30 s
  // The longer curve is written to its end.
  EXPECT_EQ(o.records[3].values[0], 4.0f);
  EXPECT_EQ(o.records[4].values[0], 5.0f);
}

// A long input read while the curves are calculated: channels interpolated across two records (C) and across
// thousands (D), curves that run to the end, and once a channel that ends early (B: whether it has a sample
// further on is known only at the end of the input); every point is written.
TEST_F(CalcThreadTest, LongInputWithSparseAndEndingChannels) {
  constexpr int n = 30000;
  for (const bool early : {false, true}) {
    std::vector<TRecord> records;
    for (int i = 0; i < n; ++i)
      records.push_back({i * cSEC,
                         {float(i), early && i >= 100 ? cNV : float(i), i % 3 == 1 ? 2.0f * i + 1000 : cNV,
                          i % 5000 == 0 || i == n - 1 ? 2.0f * i : cNV}});
    WriteInput(in, {"A", "B", "C", "D"}, records);
    ASSERT_TRUE(ReadList());
    ASSERT_EQ(Calc({"A+D", "A*2", "B", "C-A"}), cOK);
    const TOutput o = ReadOutput(out);
    ASSERT_EQ(o.records.size(), size_t(n));
    for (int i = 0; i < n; ++i) {
      const std::vector<float>& v = o.records[size_t(i)].values;
      ASSERT_NEAR(o.records[size_t(i)].time, i * cSEC, 1e-12) << i;
      ASSERT_NEAR(v[0], 3.0f * i, 0.01) << i;  // D interpolated between samples 5000 records apart
      ASSERT_EQ(v[1], 2.0f * i) << i;
      if (early && i >= 100)
        ASSERT_TRUE(IsNoValueBits(v[2])) << i;
      else
        ASSERT_EQ(v[2], float(i)) << i;
      // C is 0 before its first sample, then interpolated between its samples; the curve ends with C's last one.
      if (i < n - 1)
        ASSERT_NEAR(v[3], i == 0 ? 0.0f : i + 1000.0f, 0.01) << i;
      else
        ASSERT_TRUE(IsNoValueBits(v[3])) << i;
    }
  }
}

// Inputs whose result depends on samples or blocks further on: a channel with two samples at one time (the walk
// starts at the one the search over all samples finds), and a start time or device block after the records (the
// last of each counts). The output is as if the whole input had been read first.
TEST_F(CalcThreadTest, InputsThatAreReadOnceMore) {
  // Two records at 0 s, each in a block of its own: the walk starts at the second.
  WriteInput(in, {"A"}, {{0, {1}}, {0, {2}}, {cSEC, {3}}}, 5000.25, 1);
  ASSERT_TRUE(ReadList());
  ASSERT_EQ(Calc({"A*10"}), cOK);
  TOutput o = ReadOutput(out);
  ASSERT_EQ(o.records.size(), 2u);
  EXPECT_EQ(o.records[0].values[0], 20.0f);
  EXPECT_EQ(o.records[1].values[0], 30.0f);

  // A start time and a device block after the records.
  for (const uint16_t late : {cBLOCK_STARTTIME, cBLOCK_DEVICE}) {
    {
      auto df = TDataFile::CreateSave(in);
      df->NewBlock(cBLOCK_STARTTIME);
      df->WriteDouble(5000.25);
      df->WriteBlock();
      df->NewBlock(cBLOCK_MODUL);
      df->WriteString("LOG4711");
      df->WriteBlock();
      TRecordBlockWriter w(*df);
      for (int i = 0; i < 3; ++i) w.AddRecord(i * cSEC, std::vector<float>{float(i)});
      w.Finish();
      df->NewBlock(late);
      if (late == cBLOCK_STARTTIME) {
        df->WriteDouble(6000.5);
      } else {
        df->WriteString("Tz8 LATE");
        df->WriteString("SN 1");
        df->WriteString("Rev 9");
      }
      df->WriteBlock();
      df->Close();
    }
    ASSERT_TRUE(ReadList());
    ASSERT_EQ(Calc({"A+1"}), cOK) << late;
    o = ReadOutput(out);
    ASSERT_EQ(o.records.size(), 3u) << late;
    EXPECT_EQ(o.records[2].values[0], 3.0f) << late;
    if (late == cBLOCK_STARTTIME)
      EXPECT_DOUBLE_EQ(o.startTime, 6000.5);
    else
      EXPECT_EQ(o.device, (QList<QByteArray>{"Tz8 LATE", "SN 1", "Rev 9"}));
  }
}

// A record whose time is no number is left out; before, the writer walk stood still on it and wrote records
// without end.
TEST_F(CalcThreadTest, RecordsAtNoTimeAreLeftOut) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  WriteInput(in, {"A"}, {{nan, {5}}, {0, {1}}, {nan, {7}}, {cSEC, {2}}, {inf, {9}}, {2 * cSEC, {3}}});
  ASSERT_TRUE(ReadList());
  ASSERT_EQ(Calc({"A*10"}), cOK);
  const TOutput o = ReadOutput(out);
  ASSERT_EQ(o.records.size(), 3u);
  EXPECT_EQ(o.records[0].values[0], 10.0f);
  EXPECT_EQ(o.records[1].values[0], 20.0f);
  EXPECT_EQ(o.records[2].values[0], 30.0f);
}

TEST_F(CalcThreadTest, RecordBlocksCloseAfterTenThousandBytes) {
  std::vector<TRecord> records;
  for (int i = 0; i < 1000; ++i) records.push_back({i * cSEC, {float(i)}});
  WriteInput(in, {"A"}, records);
  ASSERT_TRUE(ReadList());
  ASSERT_EQ(Calc({"A", "A"}), cOK);  // 16-byte records: the 626th record brings a block to 10016 bytes
  const TOutput o = ReadOutput(out);
  EXPECT_EQ(o.recordsPerBlock, (std::vector<int>{626, 374}));
  EXPECT_EQ(o.records.size(), 1000u);
}

TEST_F(CalcThreadTest, NoPointAtAllGivesAnOutputWithoutRecords) {
  WriteInput(in, {"A"}, {{0, {0}}, {cSEC, {0}}});
  ASSERT_TRUE(ReadList());
  ASSERT_EQ(Calc({"1/A"}), cOK);
  EXPECT_EQ(CalcErrors.Math, 2);
  const TOutput o = ReadOutput(out);
  EXPECT_EQ(o.blockTypes, (std::vector<uint16_t>{1, 9, 2, 3, 6, 7}));
  EXPECT_DOUBLE_EQ(o.startTime, 5000.25);
}

TEST_F(CalcThreadTest, CalculationErrorKinds) {
  WriteInput(in, {"A", "B"}, {{0, {1, 2}}, {cSEC, {3, 4}}});
  ASSERT_TRUE(ReadList());
  struct TCase {
    QStringList formulas;
    int type;
    int channel;
  };
  const TCase cases[] = {
      {{"A", "A*-2"}, ceFormula, 1},     // rejected formula
      {{"(A", "B"}, ceFormula, 0},       // unbalanced
      {{"A", "B", "C"}, ceVariable, 2},  // no input channel C
      {{"A_1"}, ceVariable, 0},          // no input channel A_1
      {{"A", "2*3"}, ceWalk, -1},        // a constant uses no input: the walk cannot start
  };
  for (const TCase& c : cases) {
    QFile::remove(out);
    EXPECT_EQ(Calc(c.formulas), cERR_CALC) << c.formulas.join(';').toStdString();
    EXPECT_EQ(CalcErrors.nType, c.type) << c.formulas.join(';').toStdString();
    EXPECT_EQ(CalcErrors.nChannel, c.channel) << c.formulas.join(';').toStdString();
    EXPECT_FALSE(QFile::exists(out)) << "a failed run leaves no output";
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(collector.messages.back(), std::make_pair(int(cMSG_ERROR), cERR_CALC));
}

TEST_F(CalcThreadTest, InputAndOutputErrors) {
  WriteInput(in, {"A"}, {{0, {1}}});
  ASSERT_TRUE(ReadList());
  // The output cannot be created: in a missing folder, or without a name.
  for (const QString& name : {dir.filePath("missing/out.qlg"), QString()}) {
    target = name;
    EXPECT_EQ(Calc({"A"}), cERR_CALC) << name.toStdString();
    EXPECT_EQ(CalcErrors.nType, ceOutput);
    EXPECT_EQ(CalcErrors.nChannel, -1);
  }
  target = out;
  // The input is no data file (job 1 and job 0).
  QFile f(dir.filePath("text.qlg"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("no data file at all, only text");
  f.close();
  inputs->sFilename = dir.filePath("text.qlg");
  EXPECT_EQ(Calc({"A"}), cERR_CALC);
  EXPECT_EQ(CalcErrors.nType, ceNoDataFile);
  in = dir.filePath("text.qlg");
  EXPECT_FALSE(ReadList());
  EXPECT_EQ(CalcErrors.nType, ceNoDataFile);
  // A named pipe or a device is no data file either (and never opened, so nothing waits for a writer).
  const QString fifo = dir.filePath("pipe.qlg");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& name : {fifo, QStringLiteral("/dev/zero")}) {
    SCOPED_TRACE(name.toStdString());
    in = name;
    CalcErrors = TCalcErrors();
    EXPECT_FALSE(ReadList());
    EXPECT_EQ(CalcErrors.nType, ceNoDataFile);
    EXPECT_EQ(GetLastExceptionText(), "Datei [" + name + "] ist keine Datendatei !");
    inputs->sFilename = name;
    CalcErrors = TCalcErrors();
    EXPECT_EQ(Calc({"A"}), cERR_CALC);
    EXPECT_EQ(CalcErrors.nType, ceNoDataFile);
  }
  // A missing input: an exception without a code of its own (0), its text kept for the window.
  SetLastExceptionText(QString());
  in = dir.filePath("gone.qlg");
  EXPECT_FALSE(ReadList());
  inputs->sFilename = in;
  EXPECT_EQ(Calc({"A"}), 0);
  EXPECT_FALSE(GetLastExceptionText().isEmpty());
  EXPECT_FALSE(QFile::exists(out));
}

// The input is never the output, however the two names are spelled; nothing is written and the input stays whole.
TEST_F(CalcThreadTest, InputIsNeverTheOutput) {
  WriteInput(in, {"A"}, {{0, {1}}, {cSEC, {2}}});
  ASSERT_TRUE(ReadList());
  const QByteArray before = [&] {
    QFile f(in);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
  ASSERT_TRUE(QFile::link(in, dir.filePath("link.qlg")));
  for (const QString& name : {in, dir.path() + "/./in.qlg", dir.path() + "/sub/../in.qlg", dir.filePath("link.qlg")}) {
    target = name;
    EXPECT_EQ(Calc({"A*2"}), cERR_CALC) << name.toStdString();
    EXPECT_EQ(CalcErrors.nType, ceOutput);
    EXPECT_EQ(GetLastExceptionText(), QString::fromUtf8("Eingabe- und Ausgabedatei müssen verschieden sein !"));
  }
  QFile f(in);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

// An input cut off part-way is a failure (error kind 6), never a success with fewer records, and leaves no output;
// the channel list of such a file fails too.
TEST_F(CalcThreadTest, DamagedInputIsAnError) {
  std::vector<TRecord> records;
  for (int i = 0; i < 20000; ++i) records.push_back({i * cSEC, {float(std::sin(i * 0.37)), float(i % 977)}});
  WriteInput(in, {"A", "B"}, records);
  ASSERT_TRUE(ReadList());
  QFile f(in);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.resize(f.size() * 2 / 3));
  f.close();
  EXPECT_EQ(Calc({"A+B"}), cERR_CALC);
  EXPECT_EQ(CalcErrors.nType, ceDamaged);
  EXPECT_TRUE(GetLastExceptionText().contains("in.qlg"));
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_FALSE(ReadList());
  EXPECT_EQ(CalcErrors.nType, ceDamaged);
}

// Records that come without a module block have nothing that gives their width: the input is damaged, for the
// channel list and for a calculation (here with the channel list of a good file read before), and nothing is written.
TEST_F(CalcThreadTest, RecordsWithoutModuleBlockAreDamage) {
  WriteInput(in, {"A", "B"}, {{0, {1, 2}}, {cSEC, {3, 4}}});
  ASSERT_TRUE(ReadList());
  tz8::test::WriteFileWithoutModulBlock(in, 1000, 2);
  EXPECT_EQ(Calc({"A+B"}), cERR_CALC);
  EXPECT_EQ(CalcErrors.nType, ceDamaged);
  EXPECT_EQ(GetLastExceptionText(), QStringLiteral("Datei [%1] ist beschädigt !").arg(in));
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_FALSE(ReadList());
  EXPECT_EQ(CalcErrors.nType, ceDamaged);
  EXPECT_EQ(GetLastExceptionText(), QStringLiteral("Datei [%1] ist beschädigt !").arg(in));
}

// A cancelled run ends with code 3 and leaves no output under the final name; an older file of that name stays.
TEST_F(CalcThreadTest, CancelLeavesNoOutput) {
  WriteInput(in, {"A"}, {{0, {1}}, {cSEC, {2}}});
  ASSERT_TRUE(ReadList());
  {
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older file");
  }
  curves->Clear();
  curves->sFilename = out;
  curves->Add().sFormel = QStringLiteral("A");
  TCalcThread t(&collector, 1, inputs, curves);
  t.Terminate();
  EXPECT_EQ(t.Execute(), cERR_CANCEL);
  QFile old(out);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), "older file");
  QCoreApplication::processEvents();
  EXPECT_EQ(collector.messages.back(), std::make_pair(int(cMSG_ERROR), cERR_CANCEL));
  // Cancelling the channel list.
  TCalcThread t0(nullptr, 0, inputs, curves);
  t0.Terminate();
  EXPECT_EQ(t0.Execute(), cERR_CANCEL);
}

// A started thread posts its final message to the window and frees itself.
TEST_F(CalcThreadTest, StartedThreadPostsDoneAndFreesItself) {
  WriteInput(in, {"A"}, {{0, {1}}});
  inputs->sFilename = in;
  QPointer<TCalcThread> t = TCalcThread::Create(&collector, 0, inputs, curves);
  ASSERT_TRUE(tz8::test::ProcessEventsUntil([&] { return t.isNull(); }, 30000));
  ASSERT_FALSE(collector.messages.empty());
  EXPECT_EQ(collector.messages.back(), std::make_pair(int(cMSG_DONE), 0));
  EXPECT_EQ(inputs->Count(), 1);
}
