// Reading data files into the load's own data: every block type, the sample markers, per-channel blocks with
// surplus or missing items, damaged files and the defect message of implausible record times.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "../ViewerFixtures.h"
#include "FileThread.h"
#include "QStringPrinter.h"

using namespace tz8;
using namespace tz8::test;
using namespace tz8::viewer;

namespace {

struct Answer {
  int index;
  QString text;
  bool operator==(const Answer&) const = default;
};

class FileContentTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return FDir.filePath(name); }

  int Read(const QString& path, TFileContent& content, bool internal = false) {
    TFileReadLink link;
    link.Answer = [this](int index, const QString& text) { FAnswers.push_back({index, text}); };
    return ReadFileContent(path, internal, content, link);
  }

  // x, y and null flag of each point of a curve.
  static std::vector<std::tuple<double, double, bool>> Points(const TFileCurve& c) {
    std::vector<std::tuple<double, double, bool>> p;
    for (int i = 0; i < c.Points->Count(); ++i) p.emplace_back(c.Points->X(i), c.Points->Y(i), c.Points->IsNull(i));
    return p;
  }

  QTemporaryDir FDir;
  std::vector<Answer> FAnswers;
};

TEST_F(FileContentTest, EveryBlockTypeIsReadOrSkipped) {
  const QString path = Path("all.qlg");
  TFixtureWriter w(path);
  w.Creator("keldaq5_reader.exe");
  w.Block(cBLOCK_VALIDATED, [](TDataFile& d) {
    for (int i = 0; i < 4; ++i) d.WriteLongint(0);
    d.WriteString("");
  });
  w.StartTime(4889.25);
  w.Strings(cBLOCK_MODUL, {"LOG1", "LOG2"});
  w.Block(cBLOCK_SN, [](TDataFile& d) { d.WriteLongint(1), d.WriteLongint(2); });
  w.Block(cBLOCK_ID, [](TDataFile& d) {
    for (int i = 0; i < 4; ++i) d.WriteWord(0x660E);
  });
  w.Strings(cBLOCK_NAME, {"Kühlbox", "Truck"});
  w.Block(cBLOCK_CLOCKDIFF, [](TDataFile& d) { d.WriteDouble(3), d.WriteDouble(100000); });
  w.Strings(cBLOCK_CHANNEL, {"Temperature", "Humidity"});
  w.Strings(cBLOCK_UNIT, {"°C", "%rH"});
  w.Limits({{3, 1, -5.0f, 8.0f}, {2, 0, 70.0f, 0}});
  w.Strings(cBLOCK_DEVICE, {"Tz8 Box", "1234", "1.02"});
  w.Block(cBLOCK_TIMEDELAY, [](TDataFile& d) { d.WriteDouble(0), d.WriteDouble(0); });
  w.Block(cBLOCK_CALIBRATION, [](TDataFile& d) { d.WriteWord(0), d.WriteString("x"); });
  for (uint16_t type : {16, 17, 18, 19, 20, 21, 99}) w.Block(type, [](TDataFile& d) { d.WriteLongint(7); });
  w.Records({{0, {Bits(1.5f), Bits(50)}}, {1.0 / 86400, {Bits(2.5f), Bits(51)}}});
  w.Close();

  TFileContent c;
  EXPECT_EQ(Read(path, c), cFILE_RESULT_READ);
  EXPECT_EQ(FAnswers.front(), (Answer{cANSWER_BLOCK, "1"}));
  EXPECT_EQ(FAnswers.back(), (Answer{cANSWER_DONE, ""}));
  EXPECT_EQ(c.sCreator, "keldaq5_reader.exe");
  EXPECT_TRUE(c.ValidateSW);
  EXPECT_TRUE(c.bStartTime);
  EXPECT_EQ(c.StartTime, 4889.25);
  EXPECT_TRUE(c.bDevice);
  EXPECT_EQ(c.sDevice, "Tz8 Box");
  EXPECT_TRUE(c.bLoggerNames);
  EXPECT_EQ(c.sValSN, "LOG1");
  EXPECT_EQ(c.sValNAME, "Kühlbox");
  ASSERT_EQ(c.Curves.size(), 2u);
  EXPECT_EQ(c.Curves[1].sModulName, "LOG2");
  EXPECT_EQ(c.Curves[1].sChannelName, "Humidity");
  EXPECT_EQ(c.Curves[0].sUnit, "°C");
  EXPECT_EQ(c.Curves[1].sLoggername, "Truck");
  EXPECT_EQ(c.Curves[0].LAlarm, 3);
  EXPECT_EQ(c.Curves[0].LRecord, 1);
  EXPECT_EQ(c.Curves[0].LValue1, -5);
  EXPECT_EQ(c.Curves[0].LValue2, 8);
  // mode 3 draws two lines, mode 2 one
  ASSERT_EQ(c.LimitLines.size(), 3u);
  EXPECT_EQ(c.LimitLines[0].Curve, 0);
  EXPECT_EQ(c.LimitLines[1].Line, 2);
  EXPECT_EQ(c.LimitLines[1].Value, 8);
  EXPECT_EQ(c.LimitLines[2].Curve, 1);
  EXPECT_EQ(Points(c.Curves[0]), (std::vector<std::tuple<double, double, bool>>{{0, 1.5, false}, {1, 2.5, false}}));
}

TEST_F(FileContentTest, ValidatedDataNeedsTheReaderCreatorBeforeIt) {
  for (const char* creator : {"", "tz8_reader.exe"}) {
    const QString path = Path("v.qlg");
    TFixtureWriter w(path);
    w.Block(cBLOCK_VALIDATED, [](TDataFile& d) { d.WriteLongint(0); });
    if (*creator) w.Creator(creator);
    w.Block(cBLOCK_VALIDATED, [](TDataFile& d) { d.WriteLongint(0); });
    w.Creator("keldaq5_reader.exe");
    w.Close();
    TFileContent c;
    EXPECT_EQ(Read(path, c), cFILE_RESULT_READ);
    EXPECT_FALSE(c.ValidateSW) << creator;
  }
}

TEST_F(FileContentTest, MarkersSkipNoValueAndBreakTheLineAtAGap) {
  const QString path = Path("m.qlg");
  TFixtureWriter w(path);
  w.Strings(cBLOCK_MODUL, {"A", "B"});
  const double s = 1.0 / 86400;
  w.Records({
      {0 * s, {Bits(1), Bits(10)}},
      {1 * s, {cNOVALUE_BITS, Bits(11)}},  // no value: no point
      {2 * s, {cGAP_BITS, Bits(12)}},      // gap: a null point at 0
      {3 * s, {cNOVALUE_BITS, Bits(13)}},  // no value leaves the gap flag set
      {4 * s, {Bits(4), Bits(14)}},        // first value after the gap: a null point carrying the value
      {5 * s, {Bits(5), cGAP_BITS}},       // the line resumes from here
      {6 * s, {0xFFFFFFFDu, Bits(16)}},    // any other NaN pattern is a value
  });
  w.Close();
  TFileContent c;
  ASSERT_EQ(Read(path, c), cFILE_RESULT_READ);
  const auto a = Points(c.Curves[0]);
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a[0], std::make_tuple(0.0, 1.0, false));
  EXPECT_EQ(a[1], std::make_tuple(2.0, 0.0, true));
  EXPECT_EQ(a[2], std::make_tuple(4.0, 4.0, true));
  EXPECT_EQ(a[3], std::make_tuple(5.0, 5.0, false));
  EXPECT_TRUE(std::isnan(std::get<1>(a[4])));
  EXPECT_FALSE(std::get<2>(a[4]));
  EXPECT_TRUE(c.Curves[0].bHasGaps);
  EXPECT_TRUE(c.Curves[1].bHasGaps);
  EXPECT_FALSE(c.Curves[1].bGap);
  ASSERT_EQ(c.Curves[1].Points->Count(), 7);
  EXPECT_TRUE(c.Curves[1].Points->IsNull(6));  // the value after B's gap
  EXPECT_EQ(c.Curves[1].Points->Y(6), 16);
}

TEST_F(FileContentTest, PerChannelBlocksWithSurplusOrMissingItems) {
  const QString path = Path("p.qlg");
  TFixtureWriter w(path);
  w.Strings(cBLOCK_MODUL, {"A", "B"});
  w.Strings(cBLOCK_CHANNEL, {"c1", "c2", "c3"});               // surplus ignored
  w.Strings(cBLOCK_UNIT, {"u1"});                              // the second curve keeps its default
  w.Limits({{1, 0, 5, 0}, {4, 0, 1, 9}});                      // exactly as many entries as curves: kept
  w.Block(cBLOCK_UNIT, [](TDataFile& d) { d.WriteWord(0); });  // one item of two bytes: " "
  w.Block(cBLOCK_CHANNEL, [](TDataFile& d) { d.WriteString("x"), d.WriteWord(7), d.WriteWord(3); });  // ... "x" then
  w.Close();
  TFileContent c;
  ASSERT_EQ(Read(path, c), cFILE_RESULT_READ);  // the last block's second string is cut: a damaged file
  ASSERT_EQ(c.Curves.size(), 2u);
  EXPECT_EQ(c.Curves[0].sChannelName, "x");
  EXPECT_EQ(c.Curves[1].sChannelName, "c2");
  EXPECT_EQ(c.Curves[0].sUnit, " ");
  EXPECT_EQ(c.Curves[1].sUnit, "");
  EXPECT_EQ(c.LimitLines.size(), 3u);
  EXPECT_EQ(FAnswers.back(), (Answer{cANSWER_DAMAGED, path}));

  const QString surplus = Path("s.qlg");
  TFixtureWriter w2(surplus);
  w2.Strings(cBLOCK_MODUL, {"A", "B"});
  w2.Limits({{1, 2, 5, 0}, {4, 3, 1, 9}, {2, 0, 1, 0}});  // one entry more than curves: every limit is dropped
  w2.Close();
  TFileContent c2;
  ASSERT_EQ(Read(surplus, c2), cFILE_RESULT_READ);
  EXPECT_TRUE(c2.LimitLines.empty());
  for (const TFileCurve& curve : c2.Curves) {
    EXPECT_EQ(curve.LAlarm, 0);
    EXPECT_EQ(curve.LRecord, 0);
  }
}

TEST_F(FileContentTest, AModuleBlockWithoutAStringMakesNoCurves) {
  // a single payload byte is no item: no curve; the record blocks then hold times only (8 bytes a record)
  QByteArray records;
  for (double t : {0.0, 1.0, 2.0}) records.append(reinterpret_cast<const char*>(&t), 8);
  const QString path = Path("n.qlg");
  ASSERT_TRUE(WriteRawFile(path, RawHeader() + RawBlock(cBLOCK_MODUL, QByteArray(1, 'x')) +
                                     RawBlock(cBLOCK_CHANNEL, RawString("c")) + RawBlock(cBLOCK_DATA, records) +
                                     RawBlock(cBLOCK_DEVICE, RawString("dev") + "!")));
  TFileContent c;
  EXPECT_EQ(Read(path, c), cFILE_RESULT_READ);
  EXPECT_TRUE(c.Curves.empty());
  EXPECT_EQ(c.sDevice, "dev");

  // an empty string reads as one blank
  const QString blank = Path("b.qlg");
  TFixtureWriter w(blank);
  w.Strings(cBLOCK_MODUL, {"", "B"});
  w.Close();
  TFileContent c2;
  ASSERT_EQ(Read(blank, c2), cFILE_RESULT_READ);
  ASSERT_EQ(c2.Curves.size(), 2u);
  EXPECT_EQ(c2.Curves[0].sModulName, " ");
  EXPECT_EQ(c2.sValSN, " ");

  // a block with the length field 0 ends the reading of a foreign file
  const QString zero = Path("z.qlg");
  ASSERT_TRUE(WriteRawFile(zero, RawHeader() + RawBlock(cBLOCK_MODUL, RawString("A")) +
                                     RawBlock(cBLOCK_UNIT, QByteArray()) + RawBlock(cBLOCK_CHANNEL, RawString("c"))));
  TFileContent c3;
  FAnswers.clear();
  EXPECT_EQ(Read(zero, c3), cFILE_RESULT_READ);
  EXPECT_EQ(FAnswers.back(), (Answer{cANSWER_DAMAGED, zero}));  // such a block is never written
  ASSERT_EQ(c3.Curves.size(), 1u);
  EXPECT_EQ(c3.Curves[0].sChannelName, "");
}

// Records before any module block have nothing that gives their width: the file is damaged there; what came before
// (here the start time) stays, nothing after it is read.
TEST_F(FileContentTest, RecordsBeforeAnyModuleBlockAreDamage) {
  QByteArray records;
  for (int r = 0; r < 3; ++r) {
    const double t = r;
    const float v[2] = {float(r), float(r)};
    records.append(reinterpret_cast<const char*>(&t), 8).append(reinterpret_cast<const char*>(v), 8);
  }
  const double start = 9000.5;
  const QString path = Path("records_first.qlg");
  ASSERT_TRUE(WriteRawFile(
      path, RawHeader() + RawBlock(cBLOCK_STARTTIME, QByteArray(reinterpret_cast<const char*>(&start), 8)) +
                RawBlock(cBLOCK_DATA, records) + RawBlock(cBLOCK_MODUL, RawString("A") + RawString("B")) +
                RawBlock(cBLOCK_DATA, records)));
  TFileContent c;
  EXPECT_EQ(Read(path, c), cFILE_RESULT_READ);
  EXPECT_EQ(FAnswers.back(), (Answer{cANSWER_DAMAGED, path}));
  EXPECT_TRUE(c.bStartTime);
  EXPECT_TRUE(c.Curves.empty());
}

TEST_F(FileContentTest, DamagedFiles) {
  // not a data file at all
  for (const QByteArray& bytes : {QByteArray(), QByteArray("plain text, no stream"), QByteArray(100, '\x78')}) {
    const QString path = Path("bad.qlg");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    FAnswers.clear();
    TFileContent c;
    EXPECT_EQ(Read(path, c), cFILE_RESULT_NOT_OPENED);
    EXPECT_EQ(FAnswers, (std::vector<Answer>{{cANSWER_NOT_OPENED, path}}));
  }
  FAnswers.clear();
  TFileContent missing;
  EXPECT_EQ(Read(Path("missing.qlg"), missing), cFILE_RESULT_NOT_OPENED);
  EXPECT_EQ(FAnswers.back().index, cANSWER_NOT_OPENED);

  // a compressed stream cut short: the complete blocks before the cut are read, the rest is the end
  const QString whole = Path("whole.qlg");
  TFixtureWriter w(whole);
  w.Strings(cBLOCK_MODUL, {"A"});
  std::vector<TFixtureWriter::Record> records;
  for (int i = 0; i < 3000; ++i) records.push_back({i / 86400.0, {Bits(static_cast<float>(i % 97))}});
  for (int b = 0; b < 10; ++b)
    w.Records(std::vector<TFixtureWriter::Record>(records.begin() + b * 300, records.begin() + (b + 1) * 300));
  w.Close();
  QFile in(whole);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray bytes = in.readAll();
  in.close();
  const QString cut = Path("cut.qlg");
  QFile out(cut);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes.left(bytes.size() / 2));
  out.close();
  TFileContent c;
  FAnswers.clear();
  EXPECT_EQ(Read(cut, c), cFILE_RESULT_READ);
  EXPECT_EQ(FAnswers.back(), (Answer{cANSWER_DAMAGED, cut}));
  ASSERT_EQ(c.Curves.size(), 1u);
  EXPECT_GT(c.Curves[0].Points->Count(), 0);
  EXPECT_LT(c.Curves[0].Points->Count(), 3000);
  EXPECT_EQ(c.Curves[0].Points->Count() % 300, 0);  // whole blocks only

  // a record cut inside the payload: what was read stays, the file is reported damaged
  const QString torn = Path("torn.qlg");
  TFixtureWriter w2(torn);
  w2.Strings(cBLOCK_MODUL, {"A", "B"});
  w2.Block(cBLOCK_DATA, [](TDataFile& d) {
    d.WriteDouble(0), d.WriteSingle(1), d.WriteSingle(2);
    d.WriteDouble(0.5), d.WriteSingle(3);  // the second value is missing
  });
  w2.Close();
  FAnswers.clear();
  TFileContent c2;
  EXPECT_EQ(Read(torn, c2), cFILE_RESULT_READ);
  EXPECT_EQ(FAnswers.back(), (Answer{cANSWER_DAMAGED, torn}));
  EXPECT_EQ(c2.Curves[0].Points->Count(), 2);
  EXPECT_EQ(c2.Curves[1].Points->Count(), 1);
}

TEST_F(FileContentTest, ADamagedFileKeepsWhatCouldBeReadAndIsReportedOnceByName) {
  std::vector<std::pair<QString, QByteArray>> files = DamagedTwoCurveFiles();
  files.insert(files.begin(), {"whole", RawCompressed(RawTwoCurveStart() + RawBlock(cBLOCK_DATA, RawRecords(10, 10)))});
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name.toStdString());
    const bool damaged = name != "whole";
    const QString path = Path(QString(name).replace(' ', '_') + ".qlg");
    ASSERT_TRUE(WriteBytes(path, bytes));
    FAnswers.clear();
    TFileContent c;
    EXPECT_EQ(Read(path, c), cFILE_RESULT_READ);
    ASSERT_EQ(c.Curves.size(), 2u);
    EXPECT_EQ(c.Curves[1].sChannelName, "c2");
    // the records before the damage, and for the whole file all of them
    if (name == "whole" || name == "huge block length" || name == "item past its block") {
      EXPECT_EQ(c.Curves[0].Points->Count(), damaged ? 10 : 20);
      EXPECT_EQ(c.Curves[1].Points->Count(), damaged ? 10 : 20);
    }
    ASSERT_GE(c.Curves[1].Points->Count(), 10);
    EXPECT_EQ(c.Curves[1].Points->Y(9), -9);
    // exactly one damage answer naming the file, and never the fatal error
    EXPECT_EQ(std::count(FAnswers.begin(), FAnswers.end(), Answer{cANSWER_DAMAGED, path}), damaged ? 1 : 0);
    EXPECT_EQ(std::count_if(FAnswers.begin(), FAnswers.end(), [](const Answer& a) { return a.index == cANSWER_ERROR; }),
              0);
    EXPECT_EQ(FAnswers.back().index, damaged ? cANSWER_DAMAGED : cANSWER_DONE);
  }
}

TEST_F(FileContentTest, ImplausibleRecordTimesEndTheirBlockAndAreReportedOncePerLoadInTheInternalMode) {
  const QString path = Path("defect.qlg");
  TFixtureWriter w(path);
  w.Strings(cBLOCK_MODUL, {"A"});
  w.Records({{0, {Bits(1)}}, {36500.5, {Bits(2)}}, {0.5, {Bits(3)}}});  // block 2: stops at the second record
  w.Records({{0.6, {Bits(4)}}, {-0.5, {Bits(5)}}});                     // block 3
  w.Records({{0.7, {Bits(6)}}, {36500, {Bits(7)}}});                    // block 4: 36500 is plausible
  w.Close();

  std::vector<QString> messages;
  SetDefectMessageHook([&](const QString& m) { messages.push_back(m); });
  for (bool internal : {false, true, true}) {
    TFileContent c;
    EXPECT_EQ(Read(path, c, internal), cFILE_RESULT_READ);
    std::vector<double> ys;
    for (int i = 0; i < c.Curves[0].Points->Count(); ++i) ys.push_back(c.Curves[0].Points->Y(i));
    EXPECT_EQ(ys, (std::vector<double>{1, 4, 6, 7}));
  }
  SetDefectMessageHook(nullptr);
  // once per load, only in the internal mode, naming the first defective block
  EXPECT_EQ(messages, (std::vector<QString>{"Kelda file is defect ! [2]", "Kelda file is defect ! [2]"}));
}

}  // namespace
