// The cutter's rules without a window: the command line and the channel mask, the time window, the read pass, the
// cut pass with its block order and channel filtering, and the results of every failure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <bit>

#include "CommandLine.h"
#include "CutterTestUtil.h"
#include "CutterTexts.h"
#include "DataFileReadBack.h"
#include "FileSizeLimit.h"
#include "KeldaDateTime.h"
#include "TestApplication.h"

using namespace tz8;
using namespace tz8::cutter;
using namespace tz8::cutter::test;

namespace {

const float cGap = std::bit_cast<float>(cGAP_BITS);
const float cNo = NoValueSingle();
// 2013-05-21 12:00:00 in days since 2000-01-01.
const double cStart = EncodeDateTime(2013, 5, 21, 12, 0, 0) - cDATE_2000;

TBytes Record(double seconds, std::initializer_list<float> values) {
  TBytes b;
  b.D(Days(seconds));
  for (float v : values) b.F(v);
  return b;
}

TBytes Records(std::initializer_list<TBytes> rows) {
  TBytes b;
  for (const TBytes& r : rows) b.b += r.b;
  return b;
}

// A file with every block type and three channels; the old creator pair of an earlier cut comes first.
void WriteEveryBlockFile(const QString& path) {
  WriteDataFile(path, [](TDataFile& df) {
    Block(df, cBLOCK_CREATOR2, TBytes().S("tz8_reader").S("1.00.00"));
    Block(df, cBLOCK_CREATOR, TBytes().S("tz8_reader").W(1).W(0));
    Block(df, cBLOCK_STARTTIME, TBytes().D(cStart));
    Block(df, cBLOCK_DEVICE, TBytes().S("LAB"));
    Block(df, cBLOCK_MODUL, TBytes().S("LOG1").S("LOG1").S("LOG2"));
    Block(df, cBLOCK_SN, TBytes().L(11).L(22).L(33));
    Block(df, cBLOCK_ID, TBytes().W(26126).W(0x0101).W(26126).W(0x0102).W(26126).W(0x0103));
    Block(df, cBLOCK_CHANNEL, TBytes().S("Temp").S("Feuchte").S("Druck"));
    Block(df, cBLOCK_UNIT, TBytes().S(cDegreesC).S("%rF").S("mbar"));
    Block(df, cBLOCK_TIMEDELAY, TBytes().D(0.5).D(1.5).D(2.5));
    Block(df, cBLOCK_LIMITS, TBytes().W(1).W(2).F(30.5f).F(0).W(3).W(4).F(1).F(2).W(5).W(6).F(950.25f).F(1050.75f));
    TBytes calibration;
    for (int i = 0; i < 3; ++i) calibration.W(1).S("cal").D(4000.0).F(0).F(0).F(1).F(1);
    Block(df, cBLOCK_CALIBRATION, calibration);
    Block(df, cBLOCK_NAME, TBytes().S("A").S("B").S("C"));
    Block(df, cBLOCK_VALIDATED, TBytes().L(1).L(2).L(3).L(4).S("val"));
    Block(df, cBLOCK_CLOCKDIFF, TBytes().D(1).D(2).D(3));
    Block(df, cBLOCK_RECLIST, TBytes().D(4000.0).L(0));
    Block(df, cBLOCK_RECLIST2, TBytes().D(4000.0).L(0));
    Block(df, cBLOCK_DPF, TBytes().W(26126).W(0x0106).W(0x010C).W(1));
    Block(df, cBLOCK_DPF2, TBytes().L(4711).W(3));
    Block(df, 30, TBytes().L(99));
    Block(df, cBLOCK_DATA,
          Records({Record(9, {1, 2, 3}), Record(10, {4, 5, 6}), Record(11, {7, 8, 9}), Record(12, {cNo, 7, cNo}),
                   Record(13, {cGap, 1, 10}), Record(14, {cGap, 1, cNo})}));
    // An implausible time ends the block: the row after it is never read.
    TBytes b = Records({Record(20, {11, 12, 13}), Record(21, {14, 15, 16})});
    b.D(-1.0).F(0).F(0).F(0);
    b.b += Record(15, {17, 18, 19}).b;
    Block(df, cBLOCK_DATA, b);
    Block(df, cBLOCK_DATA, Records({Record(30, {1, 1, 1})}));
  });
}

class CutterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    in = Path("in.qlg");
    out = Path("out.qlg");
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
  QString in, out;
};

}  // namespace

// ---- command line ------------------------------------------------------------------------------------------------

TEST(CutterCommandLine, Modes) {
  const struct {
    QStringList args;
    TAutoExit mode;
    bool withMask;
  } cases[] = {
      {{}, aeInteractive, false},
      {{"a.qlg"}, aeInteractive, false},
      {{"a.qlg", "b.qlg", "0"}, aeInteractive, false},
      {{"a.qlg", "b.qlg", "0", "10"}, aeCut, false},
      {{"a.qlg", "b.qlg", "0", "10", "4"}, aeInteractive, false},
      {{"a.qlg", "b.qlg", "0", "10", "4", "F"}, aeCut, true},
      {{"a.qlg", "b.csv", "0", "10", "4", "F", "csv"}, aeCutToCsv, true},
      {{"a.qlg", "b.csv", "0", "10", "4", "F", "CSV"}, aeCut, true},  // "csv" compares exactly
      {{"a.qlg", "b.csv", "0", "10", "4", "F", "csv "}, aeCut, true},
      {{"a.qlg", "b.csv", "0", "10", "4", "F", "csv", "x"}, aeInteractive, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const TCutterCommandLine cl = ParseCommandLine(c.args);
    EXPECT_EQ(cl.AutoExit, c.mode);
    EXPECT_EQ(cl.bWithMask, c.withMask);
    if (c.mode != aeInteractive) {
      EXPECT_EQ(cl.sInput, "a.qlg");
      EXPECT_EQ(cl.sFirst, "0");
      EXPECT_EQ(cl.sLast, "10");
    }
  }
}

TEST(CutterCommandLine, Numbers) {
  const struct {
    QStringList args;
    bool ok;
    double first, last;
    int count;
    const char* bad;
    bool badIsFloat;
  } cases[] = {
      {{"a", "b", "10", "20"}, true, 10, 20, 0, "", true},
      {{"a", "b", "0.5", "1e3", "15", "7FFF"}, true, 0.5, 1000, 15, "", true},
      {{"a", "b", " -1.25", "3600", "+4", "1"}, true, -1.25, 3600, 4, "", true},
      {{"a", "b", "10,5", "20"}, false, 0, 0, 0, "10,5", true},  // "." is the only decimal separator
      {{"a", "b", "10", "end"}, false, 0, 0, 0, "end", true},
      {{"a", "b", "10", ""}, false, 0, 0, 0, "", true},
      {{"a", "b", "10", "20", "4.0", "F"}, false, 0, 0, 0, "4.0", false},
      {{"a", "b", "10", "20", "x", "F"}, false, 0, 0, 0, "x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const TCutterNumbers n = ReadNumbers(ParseCommandLine(c.args));
    EXPECT_EQ(n.bOk, c.ok);
    if (c.ok) {
      EXPECT_EQ(n.FirstTime, c.first);
      EXPECT_EQ(n.LastTime, c.last);
      EXPECT_EQ(n.Count, c.count);
    } else {
      EXPECT_EQ(n.sBadArgument, c.bad);
      EXPECT_EQ(n.bFloat, c.badIsFloat);
    }
  }
}

// Four channels per hexadecimal digit, lowest bit first, digits in channel order.
TEST(CutterCommandLine, ChannelMask) {
  const struct {
    int count;
    const char* mask;
    TChannelFlags flags;
  } cases[] = {
      {4, "5", {1, 0, 1, 0}},
      {8, "01", {0, 0, 0, 0, 1, 0, 0, 0}},
      {8, "10", {1, 0, 0, 0, 0, 0, 0, 0}},
      {8, "1G3", {1, 0, 0, 0, 0, 0, 0, 0}},  // the G ends the mask
      {4, "a", {0, 1, 0, 1}},                // lower-case digits count
      {4, "F", {1, 1, 1, 1}},
      {6, "F", {1, 1, 1, 1, 0, 0}},  // missing digits select nothing
      {2, "FF", {1, 1}},             // digits beyond the count select nothing
      {3, "", {0, 0, 0}},
      {3, " F", {0, 0, 0}},  // a blank first ends the mask at once
      {5, "8F", {0, 0, 0, 1, 1}},
      {0, "F", {}},
      {-3, "F", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " " + c.mask);
    EXPECT_EQ(ChannelMaskFlags(c.count, c.mask), c.flags);
  }
  EXPECT_EQ(ChannelMaskFlags(1 << 30, "1").size(), size_t(cMAX_CHANNELS));
}

TEST(CutterCommandLine, HandOverTempFile) {
  EXPECT_EQ(HandOverTempFile("/data/run/out.csv", ".qlg"), "/data/run/_temp_.qlg");
  EXPECT_EQ(HandOverTempFile("out.csv", ".qlg"), "_temp_.qlg");  // the current folder, never the root
  EXPECT_EQ(HandOverTempFile("sub/out.csv", ".qlg"), "sub/_temp_.qlg");
}

// ---- time window ---------------------------------------------------------------------------------------------------

// Both bounds are included, also for times whose value in days does not convert back to exactly that many seconds.
TEST(CutterTimeWindow, BoundsIncluded) {
  ASSERT_NE(Days(11) * 86400.0, 11.0);  // the case the microsecond comparison is for
  const TTimeWindow window(11, 26);
  const struct {
    double seconds;
    bool in;
  } cases[] = {
      {Days(11) * 86400.0, true},
      {Days(26) * 86400.0, true},
      {11.0, true},
      {26.0, true},
      {10.999, false},
      {26.001, false},
      {10.9999994, false},
      {18.5, true},
      {-11, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(window.Contains(c.seconds), c.in);
  }
  EXPECT_FALSE(TTimeWindow(20, 10).Contains(15));
  EXPECT_FALSE(TTimeWindow(std::nan(""), 10).Contains(5));
}

// ---- read pass ------------------------------------------------------------------------------------------------------

TEST_F(CutterTest, ReadPassListsChannelsAndTimeSpan) {
  WriteEveryBlockFile(in);
  const TRun run = RunJob(ReadJob(in));
  EXPECT_EQ(run.Result, cRESULT_READ);
  EXPECT_EQ(run.FinalAnswers, std::vector<uint32_t>{cRESULT_READ});
  ASSERT_EQ(run.Info.Rows.size(), 3u);
  EXPECT_EQ(run.Info.Rows[0], (QStringList{"LOG1", "Temp", "°C"}));
  EXPECT_EQ(run.Info.Rows[1], (QStringList{"LOG1", "Feuchte", "%rF"}));
  EXPECT_EQ(run.Info.Rows[2], (QStringList{"LOG2", "Druck", "mbar"}));
  EXPECT_DOUBLE_EQ(run.Info.StartTime, cDATE_2000 + cStart);
  // The row after the implausible time is not read: 15 s never lowers anything, and 30 s is the end.
  EXPECT_DOUBLE_EQ(run.Info.FirstTime, 9);
  EXPECT_DOUBLE_EQ(run.Info.LastTime, 30);
  EXPECT_EQ(run.Info.XType, 0);
  EXPECT_EQ(run.Values, 27u);  // nine rows of three values, no-values counted
  ASSERT_EQ(run.Status.size(), 24);
  EXPECT_EQ(run.Status.first(), "Block 1 gelesen ..");
  EXPECT_EQ(run.Status[22], "Block 23 gelesen ..");
  EXPECT_EQ(run.Status.last(), "27 Messwerte gelesen..");
}

// The time display kind comes from the settings file beside the input, else from the default template.
TEST_F(CutterTest, XTypeOfTheSettingsFiles) {
  auto writeMse = [](const QString& path, const char* xtype) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("[Axis Bottom]\r\nXType=") + xtype + "\r\n");
  };
  WriteEveryBlockFile(in);
  const QString templ = Path("default.mse");
  TCutterSetup setup = TestSetup();
  setup.sTemplateFile = templ;
  const struct {
    const char* beside;  // null: no file beside the input
    const char* templ;   // null: no template
    int xtype;
  } cases[] = {
      {"2", "1", 2}, {nullptr, "1", 1}, {"1", nullptr, 1}, {"5", "1", 0}, {nullptr, nullptr, 0}, {"-1", nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.beside ? c.beside : "-") + "/" + (c.templ ? c.templ : "-"));
    QFile::remove(Path("in.mse"));
    QFile::remove(templ);
    if (c.beside) writeMse(Path("in.mse"), c.beside);
    if (c.templ) writeMse(templ, c.templ);
    EXPECT_EQ(GetXType(in, setup), c.xtype);
    EXPECT_EQ(RunJob(ReadJob(in), setup).Info.XType, c.xtype);
  }
}

// ---- cut pass -----------------------------------------------------------------------------------------------------

// Block order and channel filtering: channels 0 and 2 of three, window [10, 20].
TEST_F(CutterTest, BlockOrderAndChannelFilter) {
  WriteEveryBlockFile(in);
  const TRun run = RunJob(CutJob(in, out, 10, 20, TChannelFlags{1, 0, 1}));
  EXPECT_EQ(run.Result, cRESULT_CUT);
  EXPECT_EQ(run.FinalAnswers, std::vector<uint32_t>{cRESULT_CUT});
  EXPECT_EQ(run.Status.last(), "8 Messwerte konvertiert.");
  EXPECT_EQ(run.Status.size(), 24);
  const std::vector<TBlock> expected = {
      {cBLOCK_CREATOR2, TBytes().S("tz8_cutter").S("1.02.03").b},
      {cBLOCK_CREATOR, TBytes().S("tz8_cutter").W(1).W(2).b},
      {cBLOCK_STARTTIME, TBytes().D(cStart).b},
      {cBLOCK_MODUL, TBytes().S("LOG1").S("LOG2").b},
      {cBLOCK_SN, TBytes().L(11).L(33).b},
      {cBLOCK_ID, TBytes().W(26126).W(0x0101).W(26126).W(0x0103).b},
      {cBLOCK_CHANNEL, TBytes().S("Temp").S("Druck").b},
      {cBLOCK_UNIT, TBytes().S(cDegreesC).S("mbar").b},
      {cBLOCK_LIMITS, TBytes().W(1).W(2).F(30.5f).F(0).W(5).W(6).F(950.25f).F(1050.75f).b},
      {cBLOCK_NAME, TBytes().S("A").S("C").b},
      // 9 s is outside; 12 s and 14 s have no real value among the selected channels (channel 1 does not count);
      // 13 s keeps its gap beside the real value.
      {cBLOCK_DATA, Records({Record(10, {4, 6}), Record(11, {7, 9}), Record(13, {cGap, 10})}).b},
      {cBLOCK_DATA, Records({Record(20, {11, 13})}).b},
      // the third record block has nothing inside the window and is not written
  };
  bool damaged = true;
  EXPECT_EQ(ReadBlocks(out, &damaged), expected);
  EXPECT_FALSE(damaged);
  EXPECT_EQ(run.Values, 8u);
}

// Without a channel list every module of block 3 is selected and the per-channel blocks stay whole.
TEST_F(CutterTest, AllChannelsWithoutList) {
  WriteEveryBlockFile(in);
  const TRun run = RunJob(CutJob(in, out, 10, 20));
  EXPECT_EQ(run.Result, cRESULT_CUT);
  const std::vector<TBlock> blocks = ReadBlocks(out);
  ASSERT_EQ(blocks.size(), 12u);
  EXPECT_EQ(blocks[3], (TBlock{cBLOCK_MODUL, TBytes().S("LOG1").S("LOG1").S("LOG2").b}));
  EXPECT_EQ(blocks[8].Type, cBLOCK_LIMITS);
  EXPECT_EQ(blocks[8].Payload.size(), 36);
  EXPECT_EQ(blocks[10],
            (TBlock{cBLOCK_DATA, Records({Record(10, {4, 5, 6}), Record(11, {7, 8, 9}), Record(12, {cNo, 7, cNo}),
                                          Record(13, {cGap, 1, 10}), Record(14, {cGap, 1, cNo})})
                                     .b}));
  EXPECT_EQ(run.Values, 18u);
}

// Nothing selected: the header, the creator pair and the start time only; still a success, with 0 values.
// A time window that holds no record (beyond the data, or inverted) is no failure: the cut succeeds with every block
// but the records.
TEST_F(CutterTest, WindowWithoutRecords) {
  WriteEveryBlockFile(in);
  for (const auto& [first, last] : {std::pair(20.5, 10.0), std::pair(1000.0, 2000.0)}) {
    SCOPED_TRACE(first);
    const TRun run = RunJob(CutJob(in, out, first, last));
    EXPECT_EQ(run.Result, cRESULT_CUT);
    EXPECT_EQ(run.Status.last(), "0 Messwerte konvertiert.");
    const std::vector<TBlock> blocks = ReadBlocks(out);
    EXPECT_EQ(blocks.size(), 10u);  // 20, 1, 2, 3, 4, 5, 6, 7, 11, 13
    for (const TBlock& b : blocks) EXPECT_NE(b.Type, cBLOCK_DATA);
  }
}

// A channel list of another length than the file's channels (a wrong count on the command line) fails the cut
// instead of writing values under the wrong channels; nothing is written under the output name.
TEST_F(CutterTest, ChannelCountThatDoesNotMatchTheInputFails) {
  WriteEveryBlockFile(in);
  for (const TChannelFlags& flags : {TChannelFlags{1, 1}, TChannelFlags{1}, TChannelFlags{1, 1, 1, 1}}) {
    SCOPED_TRACE(flags.size());
    const TRun run = RunJob(CutJob(in, out, 0, 100, flags));
    EXPECT_EQ(run.Result, cRESULT_NONE);
    EXPECT_EQ(run.Status.last(), "FEHLER !");
    EXPECT_FALSE(QFile::exists(out));
  }
  EXPECT_EQ(RunJob(CutJob(in, out, 0, 100, TChannelFlags{1, 1, 1})).Result, cRESULT_CUT);
}

TEST_F(CutterTest, NoChannelSelected) {
  WriteEveryBlockFile(in);
  const TRun run = RunJob(CutJob(in, out, 0, 100, TChannelFlags{0, 0, 0}));
  EXPECT_EQ(run.Result, cRESULT_CUT);
  EXPECT_EQ(run.Status.last(), "0 Messwerte konvertiert.");
  const std::vector<TBlock> blocks = ReadBlocks(out);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].Type, cBLOCK_CREATOR2);
  EXPECT_EQ(blocks[1].Type, cBLOCK_CREATOR);
  EXPECT_EQ(blocks[2].Type, cBLOCK_STARTTIME);
}

// An input without creator block gives an output without one; record times keep their offsets and the start time
// stays: a cut from second 3600 begins with a record one hour after the start.
TEST_F(CutterTest, NoCreatorAndOffsetsKept) {
  WriteDataFile(in, [](TDataFile& df) {
    Block(df, cBLOCK_STARTTIME, TBytes().D(cStart));
    Block(df, cBLOCK_MODUL, TBytes().S("LOG1"));
    Block(df, cBLOCK_DATA, Records({Record(0, {1}), Record(1800, {2}), Record(3600, {3}), Record(5400, {4})}));
  });
  const TRun run = RunJob(CutJob(in, out, 3600, 1e9, TChannelFlags{1}));
  EXPECT_EQ(run.Result, cRESULT_CUT);
  const std::vector<TBlock> expected = {
      {cBLOCK_STARTTIME, TBytes().D(cStart).b},
      {cBLOCK_MODUL, TBytes().S("LOG1").b},
      {cBLOCK_DATA, Records({Record(3600, {3}), Record(5400, {4})}).b},
  };
  EXPECT_EQ(ReadBlocks(out), expected);
}

// Both bounds are kept, also where a record time in days does not convert back to exactly its seconds (11, 13, 22
// and 26 s do not).
TEST_F(CutterTest, WindowKeepsRowsOnItsBounds) {
  const double seconds[] = {10, 11, 13, 20, 22, 26};
  WriteDataFile(in, [&](TDataFile& df) {
    Block(df, cBLOCK_MODUL, TBytes().S("LOG1"));
    TBytes rows;
    for (double s : seconds) rows.b += Record(s, {float(s)}).b;
    Block(df, cBLOCK_DATA, rows);
  });
  ASSERT_NE(Days(11) * 86400.0, 11.0);
  const struct {
    double first, last;
    std::vector<double> kept;
  } cases[] = {
      {10, 20, {10, 11, 13, 20}}, {11, 13, {11, 13}}, {13, 26, {13, 20, 22, 26}}, {11, 11, {11}},
      {22, 26, {22, 26}},         {20, 10, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
    EXPECT_EQ(RunJob(CutJob(in, out, c.first, c.last, TChannelFlags{1})).Result, cRESULT_CUT);
    TBytes expected;
    for (double s : c.kept) expected.b += Record(s, {float(s)}).b;
    std::vector<TBlock> blocks = ReadBlocks(out);
    ASSERT_FALSE(blocks.empty());
    if (c.kept.empty()) {
      EXPECT_NE(blocks.back().Type, cBLOCK_DATA);
    } else {
      EXPECT_EQ(blocks.back(), (TBlock{cBLOCK_DATA, expected.b}));
    }
  }
}

// Input and output names that reach one file: nothing is written, the input stays whole, result 1001. Names that
// differ only in the case of the extension are two files here and are cut.
TEST_F(CutterTest, SameFileNames) {
  WriteEveryBlockFile(Path("data.qlg"));
  const QByteArray original = ReadAll(Path("data.qlg"));
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  ASSERT_TRUE(QFile::link(Path("data.qlg"), Path("link.qlg")));
  ASSERT_EQ(::link(QFile::encodeName(Path("data.qlg")).constData(), QFile::encodeName(Path("hard.qlg")).constData()),
            0);
  const QString saved = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const struct {
    const char* output;
    const char* handOver;
    uint32_t result;
  } cases[] = {
      {"data.qlg", "", cRESULT_SAME_FILE},
      {"./data.qlg", "", cRESULT_SAME_FILE},
      {"sub/../data.qlg", "", cRESULT_SAME_FILE},
      {"link.qlg", "", cRESULT_SAME_FILE},
      {"hard.qlg", "", cRESULT_SAME_FILE},
      {"_temp_.qlg", "./data.qlg", cRESULT_SAME_FILE},  // the converter would write the input
      {"data.QLG", "", cRESULT_CUT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    TCutJob job = CutJob("data.qlg", c.output, 0, 100);
    job.sHandOverFile = c.handOver;
    const TRun run = RunJob(job);
    EXPECT_EQ(run.Result, c.result);
    if (c.result == cRESULT_SAME_FILE) {
      EXPECT_EQ(run.Status, QStringList{"FEHLER: Eingabe- und Ausgabedatei müssen verschieden sein !"});
    }
    EXPECT_EQ(ReadAll(Path("data.qlg")), original);
  }
  EXPECT_FALSE(QFile::exists(Path("_temp_.qlg")));
  EXPECT_TRUE(QFile::exists(Path("data.QLG")));
  QDir::setCurrent(saved);
}

// The failures and their results; the status text before each.
TEST_F(CutterTest, ResultsOfFailures) {
  WriteEveryBlockFile(in);
  QFile text(Path("text.qlg"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("no data file at all");
  text.close();
  // More selection flags than module names: block 3 ends inside the items.
  const struct {
    const char* name;
    TCutJob job;
    uint32_t result;
    QString status;  // the last status text; empty: none at all
  } cases[] = {
      {"read: missing input", ReadJob(Path("missing.qlg")), cRESULT_INPUT_FAILED,
       "FEHLER: Eingabedatei [" + Path("missing.qlg") + "] kann nicht geöffnet werden !"},
      {"read: no data file", ReadJob(Path("text.qlg")), cRESULT_NONE, ""},
      {"cut: missing input", CutJob(Path("missing.qlg"), out, 0, 1), cRESULT_INPUT_FAILED,
       "FEHLER: Eingabedatei [" + Path("missing.qlg") + "] kann nicht geöffnet werden !"},
      {"cut: no data file", CutJob(Path("text.qlg"), out, 0, 1), cRESULT_NONE, ""},
      {"cut: output folder missing", CutJob(in, Path("no/out.qlg"), 0, 1), cRESULT_OUTPUT_FAILED,
       "FEHLER: Ausgabedatei [" + Path("no/out.qlg") + "] kann nicht geöffnet werden !"},
      {"cut: more flags than modules", CutJob(in, out, 0, 100, TChannelFlags{1, 1, 1, 1}), cRESULT_NONE, "FEHLER !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TRun run = RunJob(c.job);
    EXPECT_EQ(run.Result, c.result);
    EXPECT_EQ(run.FinalAnswers, std::vector<uint32_t>{c.result});
    EXPECT_EQ(run.Status.isEmpty() ? QString() : run.Status.last(), c.status);
  }
  EXPECT_FALSE(QFile::exists(Path("no/out.qlg")));
}

// An input damaged part-way is a failure in both passes, never a success with fewer records.
TEST_F(CutterTest, DamagedInputIsAFailure) {
  WriteDataFile(in, [](TDataFile& df) {
    Block(df, cBLOCK_MODUL, TBytes().S("LOG1"));
    Block(df, cBLOCK_CHANNEL, TBytes().S("K"));
    TRecordBlockWriter w(df);
    uint32_t noise = 7;
    for (int r = 0; r < 20000; ++r) {
      w.BeginRecord(Days(r));
      noise = noise * 1664525u + 1013904223u;
      w.AddValue(float(noise >> 8));
      w.EndRecord();
    }
    w.Finish();
  });
  const QByteArray whole = ReadAll(in);
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"cut off", whole.left(whole.size() / 2)},
      {"corrupt stream",
       [&] {
         QByteArray b = whole;
         for (qsizetype i = b.size() / 2; i < b.size() / 2 + 64; ++i) b[i] = char(b[i] ^ 0x5A);
         return b;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString damagedFile = Path("damaged.qlg");
    QFile f(damagedFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.bytes);
    f.close();
    bool damaged = false;
    ASSERT_FALSE(ReadBlocks(damagedFile, &damaged).empty());
    ASSERT_TRUE(damaged);
    for (const TCutJob& job : {ReadJob(damagedFile), CutJob(damagedFile, out, 0, 1e9)}) {
      const TRun run = RunJob(job);
      EXPECT_EQ(run.Result, cRESULT_NONE);
      EXPECT_EQ(run.Status.last(), "FEHLER !");
    }
  }
}

// Records that come without a module block have nothing that gives their width: the input is damaged. Both passes
// fail with "FEHLER !" and 1000, with a channel list or without one, and a cut writes nothing.
TEST_F(CutterTest, RecordsWithoutModuleBlockAreDamage) {
  tz8::test::WriteFileWithoutModulBlock(in, 1000, 2);
  const QByteArray old = "an older file under the output name";
  struct {
    const char* name;
    TCutJob job;
  } cases[] = {
      {"read pass", ReadJob(in)},
      {"cut of all channels", CutJob(in, out, 0, 1e9)},
      {"cut with a channel list", CutJob(in, out, 0, 1e9, TChannelFlags{1, 1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      QFile f(out);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(old);
    }
    const TRun run = RunJob(c.job);
    EXPECT_EQ(run.Result, cRESULT_NONE);
    EXPECT_EQ(run.FinalAnswers, std::vector<uint32_t>{cRESULT_NONE});
    EXPECT_EQ(run.Status.last(), "FEHLER !");
    EXPECT_EQ(ReadAll(out), old);
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // the input and the old output
}

// A cut that does not succeed leaves nothing under the output name: an old file there stays byte for byte, and no
// temporary file is left. Inputs damaged at many places (cut off, bytes overwritten), and a stopped run.
TEST_F(CutterTest, UnsuccessfulCutKeepsTheOldOutput) {
  const QString good = Path("good.qlg");
  WriteDataFile(good, [](TDataFile& df) {
    Block(df, cBLOCK_CREATOR, TBytes().S("tz8_reader").W(1).W(0));
    Block(df, cBLOCK_STARTTIME, TBytes().D(cStart));
    Block(df, cBLOCK_MODUL, TBytes().S("LOG1").S("LOG1"));
    Block(df, cBLOCK_CHANNEL, TBytes().S("K1").S("K2"));
    TRecordBlockWriter w(df);
    uint32_t noise = 3;
    for (int r = 0; r < 20000; ++r) {
      w.BeginRecord(Days(r));
      noise = noise * 1664525u + 1013904223u;
      w.AddValue(float(noise >> 8));
      w.AddValue(float(r));
      w.EndRecord();
    }
    w.Finish();
  });
  const QByteArray whole = ReadAll(good);
  ASSERT_GT(whole.size(), 60000);
  struct TCase {
    QString name;
    QByteArray bytes;
  };
  std::vector<TCase> cases;
  for (qsizetype size : {qsizetype(40), qsizetype(200), qsizetype(2000), qsizetype(20000), whole.size() / 2,
                         whole.size() - 100, whole.size() - 1})
    cases.push_back({QStringLiteral("cut off after %1 bytes").arg(size), whole.left(size)});
  for (qsizetype at : {qsizetype(30), qsizetype(1000), whole.size() / 3, whole.size() * 2 / 3, whole.size() - 10}) {
    QByteArray b = whole;
    for (qsizetype i = at; i < at + 8 && i < b.size(); ++i) b[i] = char(b[i] ^ 0xA5);
    cases.push_back({QStringLiteral("bytes overwritten at %1").arg(at), b});
  }
  const QString damagedFile = Path("damaged.qlg");
  WriteDataFile(out, [](TDataFile& df) { Block(df, cBLOCK_MODUL, TBytes().S("OLD")); });
  const QByteArray old = ReadAll(out);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    QFile f(damagedFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.bytes);
    f.close();
    for (const std::optional<TChannelFlags>& selection :
         {std::optional<TChannelFlags>(), std::optional(TChannelFlags{0, 1})}) {
      const TRun run = RunJob(CutJob(damagedFile, out, 0, 1e9, selection));
      EXPECT_EQ(run.Result, cRESULT_NONE);
      EXPECT_EQ(run.FinalAnswers, std::vector<uint32_t>{cRESULT_NONE});
      EXPECT_TRUE(ReadAll(out) == old);
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);  // good, damaged, out
    }
  }
  // Stopped before its second block and part-way through its records.
  for (const QString& stopAt : {QStringLiteral("Block 2 gelesen .."), QStringLiteral("Block 8 gelesen ..")}) {
    SCOPED_TRACE(stopAt.toStdString());
    const TRun run = RunJob(CutJob(good, out, 0, 1e9), TestSetup(), [&](TCutterThread& t, const QString& status) {
      if (status == stopAt) t.Terminate();
    });
    EXPECT_EQ(run.Result, cRESULT_ABORTED);
    EXPECT_EQ(run.Status.last(), "Abbruch..");
    EXPECT_TRUE(ReadAll(out) == old);
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
  // The same cut left alone succeeds and replaces the old file.
  EXPECT_EQ(RunJob(CutJob(good, out, 0, 1e9)).Result, cRESULT_CUT);
  EXPECT_NE(ReadAll(out), old);
}

// Mend: a write that fails is 1003; the output is discarded and an old file of that name stays as it was.
TEST_F(CutterTest, FailedWriteLeavesNoOutput) {
  WriteDataFile(in, [](TDataFile& df) {
    Block(df, cBLOCK_MODUL, TBytes().S("LOG1"));
    TRecordBlockWriter w(df);
    uint32_t noise = 1;
    for (int r = 0; r < 100000; ++r) {
      w.BeginRecord(Days(r));
      noise = noise * 1664525u + 1013904223u;
      w.AddValue(float(noise));
      w.EndRecord();
    }
    w.Finish();
  });
  WriteDataFile(out, [](TDataFile& df) { Block(df, cBLOCK_MODUL, TBytes().S("OLD")); });
  const QByteArray old = ReadAll(out);
  TRun run;
  {
    tz8::test::FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(limit.Set());
    run = RunJob(CutJob(in, out, 0, 1e9));
  }
  EXPECT_EQ(run.Result, cRESULT_OUTPUT_FAILED);
  EXPECT_EQ(run.Status.last(), "FEHLER: Ausgabedatei [" + out + "] kann nicht geöffnet werden !");
  EXPECT_EQ(run.FinalAnswers, std::vector<uint32_t>{cRESULT_OUTPUT_FAILED});
  EXPECT_EQ(ReadAll(out), old);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no temporary file left
}

// Asked to stop, the run ends before its next block with "Abbruch.." and 2; both passes.
TEST_F(CutterTest, TerminatedRun) {
  WriteEveryBlockFile(in);
  for (const TCutJob& job : {ReadJob(in), CutJob(in, out, 0, 100)}) {
    const TRun run = RunJob(job, TestSetup(), [](TCutterThread& t, const QString& status) {
      if (status == "Block 3 gelesen ..") t.Terminate();
    });
    EXPECT_EQ(run.Result, cRESULT_ABORTED);
    EXPECT_EQ(run.Status.last(), "Abbruch..");
    EXPECT_EQ(run.Status.size(), 4);
  }
}

// The thread started on its own reports in the thread of its link and deletes itself.
TEST_F(CutterTest, StartedThreadAnswersAndEnds) {
  tz8::test::EnsureCoreApplication();
  WriteEveryBlockFile(in);
  std::vector<uint32_t> finals;
  auto link = std::make_shared<TAnswerLink>([&](uint32_t index, const QString&) {
    if (index != 0) finals.push_back(index);
  });
  QPointer<TCutterThread> thread = TCutterThread::Create(link, CutJob(in, out, 0, 100));
  const std::shared_ptr<const TFileInfo> info = thread->Info();
  QDeadlineTimer deadline(60000);
  while ((finals.empty() || thread) && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(finals, std::vector<uint32_t>{cRESULT_CUT});
  EXPECT_TRUE(thread.isNull());
  EXPECT_EQ(ReadBlocks(out).size(), 13u);  // the third record block lies inside [0, 100] here
}
