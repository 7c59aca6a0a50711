// The reader's save thread: the bytes of the blocks it writes, record blocks, cancel and write failures.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <map>
#include <optional>
#include <random>

#include "DataBlocks.h"
#include "DataFile.h"
#include "FileSizeLimit.h"
#include "KeldaT9.h"
#include "SaveTestSupport.h"

using namespace tz8;
using namespace tz8::reader;
using namespace tz8::reader::test;
using tz8::test::Bytes;

namespace {

constexpr int64_t cDAY = int64_t(86400) * 1024000;  // one day in the reader's time unit
constexpr int64_t cSEC = 1024000;

Bytes Hex(const char* text) {
  Bytes b;
  for (const char* p = text; p[0] && p[1];) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    b.push_back(uint8_t(std::stoi(std::string(p, 2), nullptr, 16)));
    p += 2;
  }
  return b;
}

std::unique_ptr<TDataChannel> Channel(TKelda& kelda, int ch, std::vector<std::pair<int64_t, float>> samples) {
  auto c = std::make_unique<TDataChannel>();
  c->Init(&kelda, ch);
  for (auto [t, v] : samples) c->Add(t, v);
  return c;
}

TKelda& TestLogger(uint32_t sn) {
  static std::map<uint32_t, TKelda> loggers;
  TKelda& k = loggers[sn];
  k.SetDefault();
  k.SN = sn;
  k.NAME = QStringLiteral("Tank A");
  k.ID_CLASS = 0x660E;
  k.ID_VER = 0x0203;
  k.DIFFTIME = 3;
  k.VALID_DIFFTIME = true;
  k.CHANNELS[5].Info.sName = QStringLiteral("RH1");
  k.CHANNELS[5].Info.sUnit = QStringLiteral("%");
  k.CHANNELS[6].Info.sName = QStringLiteral("T1");
  k.CHANNELS[6].Info.sUnit = QStringLiteral("°C");
  return k;
}

// A file of all 17 channels, each with a sample in every row, one row per second.
void AddFullFile(TFiles& files, const QString& name, int rows, TKelda& kelda) {
  TFile& f = files.Add();
  f.SetName(name);
  for (int ch = 0; ch < 17; ++ch) {
    auto c = std::make_unique<TDataChannel>();
    c->Init(&kelda, ch);
    for (int r = 0; r < rows; ++r) c->Add(cDAY + r * cSEC, float(ch * 1000 + r));
    f.Add(std::move(c));
  }
}

std::vector<int> RecordBlockSizes(const std::vector<TBlock>& blocks) {
  std::vector<int> sizes;
  for (const TBlock& b : blocks)
    if (b.type == 8) sizes.push_back(int(b.payload.size()));
  return sizes;
}

// Reads the whole file through the data-file reader: true when it is a data file whose blocks all read back.
bool ReadsAsDataFile(const QString& path, int* blocks = nullptr) {
  auto df = TDataFile::CreateLoad(path);
  if (!df->IsLoadOk(false)) return false;
  int n = 1;
  while (df->ReadBlock()) ++n;
  if (blocks) *blocks = n;
  return true;
}

class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureCoreApplication();
    ASSERT_TRUE(dir.isValid());
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

}  // namespace

// Two channels of one logger: the blocks in order, each item's bytes, and the rows merged by time with the
// no-value marker where a channel has no sample (a small fixed vector).
TEST_F(SaveFile, BlocksOfASmallRecordingAreTheExpectedBytes) {
  TKelda& kelda = TestLogger(12345);
  TFiles files;
  TFile& f = files.Add();
  f.SetName(Path("small.qlg"));
  f.Add(Channel(kelda, 5, {{cDAY, 45.0f}, {cDAY + cSEC, 46.5f}}));
  f.Add(Channel(kelda, 6, {{cDAY, 21.25f}, {cDAY + 2 * cSEC, 22.5f}}));
  f.GetItem(0)->SetLimit(0, 0, 5.0f, 6.0f);  // seen, but alarm and record mode 0: written as no limit
  f.GetItem(1)->SetLimit(1, 2, 15.0f, 30.0f);

  TSaveRun run;
  run.Run(files);
  ASSERT_EQ(run.sink.Params(cMSG_DONE).size(), 1u);

  const std::vector<std::pair<uint16_t, const char*>> expected = {
      {1, "0a00 747a385f726561646572 0100 0200"},
      {2, "000000000000f03f"},
      {3, "0800 4c4f473132333435 0800 4c4f473132333435"},
      {13, "0600 54616e6b2041 0600 54616e6b2041"},
      {5, "0e66 0302 0e66 0302"},
      {15, "0000000000000840 0000000000000840"},
      {6, "0300 524831 0200 5431"},
      {7, "0100 25 0200 b043"},
      {11, "0000 0000 00000000 00000000 0100 0200 00007041 0000f041"},
      {8,
       "0000000000000000 00003442 0000aa41"
       "2951cea0c845e83e 00003a42 ffffffff"
       "2951cea0c845f83e ffffffff 0000b441"},
  };
  const auto blocks = FileBlocks(Path("small.qlg"));
  ASSERT_EQ(blocks.size(), expected.size() + 1);
  EXPECT_EQ(blocks[0].type, 0);
  EXPECT_EQ(blocks[0].payload, tz8::test::HeaderPayload());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(blocks[i + 1].type, expected[i].first);
    EXPECT_EQ(blocks[i + 1].payload, Hex(expected[i].second)) << "block " << expected[i].first;
  }
  EXPECT_EQ(run.saved, QStringList{Path("small.qlg")});
  // The thread frees the channels of a file it has written; the file itself stays in the list.
  EXPECT_EQ(files.GetItem(0)->Count(), 0);
}

// The validated edition adds block 14 (four Longints 0 and an empty string) between the creator and the start time.
TEST_F(SaveFile, ValidatedEditionAddsBlock14) {
  TKelda& kelda = TestLogger(12345);
  TFiles files;
  TFile& f = files.Add();
  f.SetName(Path("validated.qlg"));
  f.Add(Channel(kelda, 5, {{cDAY, 45.0f}}));
  TSaveRun run;
  run.Run(files, false, /*validated=*/true);
  const auto blocks = FileBlocks(Path("validated.qlg"));
  std::vector<uint16_t> types;
  for (const TBlock& b : blocks) types.push_back(b.type);
  EXPECT_EQ(types, (std::vector<uint16_t>{0, 1, 14, 2, 3, 13, 5, 15, 6, 7, 11, 8}));
  ASSERT_GE(blocks.size(), 3u);
  EXPECT_EQ(blocks[2].payload, Hex("00000000 00000000 00000000 00000000 0000"));
}

// Rows of 17 channels take 76 bytes: a record block closes with its 132nd row (10032 bytes), and no empty block
// follows when the rows end exactly there.
TEST_F(SaveFile, RecordBlocksHold132RowsOf17Channels) {
  struct TCase {
    int rows;
    std::vector<int> blocks;
  };
  for (const TCase& c : {TCase{264, {10032, 10032}}, TCase{265, {10032, 10032, 76}}, TCase{131, {9956}}}) {
    TFiles files;
    const QString name = Path(QStringLiteral("rows%1.qlg").arg(c.rows));
    AddFullFile(files, name, c.rows, TestLogger(4711));
    TSaveRun run;
    run.Run(files);
    const auto blocks = FileBlocks(name);
    EXPECT_EQ(RecordBlockSizes(blocks), c.blocks) << c.rows << " rows";
    // 17 items in every per-channel block: 17 module names "LOG4711" of 9 bytes each.
    ASSERT_GE(blocks.size(), 4u);
    EXPECT_EQ(blocks[3].type, 3);
    EXPECT_EQ(blocks[3].payload.size(), 17u * 9u);
  }
}

// The start time (block 2) is the earliest first sample of the file's channels; record times count from it.
TEST_F(SaveFile, StartTimeIsTheEarliestFirstSample) {
  TKelda& kelda = TestLogger(12345);
  TFiles files;
  TFile& f = files.Add();
  f.SetName(Path("start.qlg"));
  f.Add(Channel(kelda, 5, {{cDAY + 5 * cSEC, 1.0f}}));
  f.Add(Channel(kelda, 6, {{cDAY + 3 * cSEC, 2.0f}, {cDAY + 5 * cSEC, 3.0f}}));
  TSaveRun run;
  run.Run(files);
  const auto blocks = FileBlocks(Path("start.qlg"));
  ASSERT_EQ(blocks[2].type, 2);
  double start = 0;
  std::memcpy(&start, blocks[2].payload.data(), 8);
  EXPECT_EQ(start, DeviceTimeToDays(cDAY + 3 * cSEC));
  const TBlock& records = blocks.back();
  ASSERT_EQ(records.type, 8);
  ASSERT_EQ(records.payload.size(), 2u * 16u);
  double t0 = -1, t1 = -1;
  std::memcpy(&t0, records.payload.data(), 8);
  std::memcpy(&t1, records.payload.data() + 16, 8);
  EXPECT_EQ(t0, 0.0);
  EXPECT_EQ(t1, DeviceTimeToDays(2 * cSEC));
}

// Messages and reports of a save: start, progress up to 100 %, one file-saved message per written file (a file
// marked invalid is skipped), done last.
TEST_F(SaveFile, MessagesAndReportOfASave) {
  TFiles files;
  AddFullFile(files, Path("a.qlg"), 50, TestLogger(1));
  AddFullFile(files, Path("skipped.qlg"), 50, TestLogger(2));
  files.GetItem(1)->bInvalid = true;
  files.GetItem(1)->Clear();
  AddFullFile(files, Path("c.qlg"), 50, TestLogger(3));
  TSaveRun run;
  run.Run(files);

  const auto& m = run.sink.messages;
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.front().wParam, cMSG_START);
  EXPECT_EQ(m.back().wParam, cMSG_DONE);
  for (const auto& msg : m) EXPECT_EQ(msg.msg, WM_FILETHREAD);
  EXPECT_EQ(run.sink.Params(cMSG_FILESAVED), (std::vector<qintptr>{0, 2}));
  const auto progress = run.sink.Params(cMSG_PROGRESS);
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 100);
  EXPECT_EQ(run.saved, (QStringList{Path("a.qlg"), Path("c.qlg")}));
  EXPECT_FALSE(QFile::exists(Path("skipped.qlg")));
  ASSERT_GE(run.report.size(), 3);
  EXPECT_EQ(run.report[0], QStringLiteral("**** SAVE DATA ****"));
  EXPECT_EQ(run.report[2], QStringLiteral("values to save : 1700"));
}

// A cancelled save ends with code 3 after the current row: the current file keeps that row and is a valid data
// file, it is not reported saved, and later files are not written.
TEST_F(SaveFile, CancelLeavesAValidShorterFile) {
  TFiles files;
  AddFullFile(files, Path("first.qlg"), 300, TestLogger(1));
  AddFullFile(files, Path("second.qlg"), 300, TestLogger(1));
  TSaveRun run;
  run.Run(files, /*cancelAtStart=*/true);

  EXPECT_EQ(run.sink.Params(cMSG_ERROR), std::vector<qintptr>{cERR_CANCEL});
  EXPECT_TRUE(run.sink.Params(cMSG_FILESAVED).empty());
  EXPECT_TRUE(run.sink.Params(cMSG_DONE).empty());
  EXPECT_TRUE(run.saved.isEmpty());
  int blocks = 0;
  EXPECT_TRUE(ReadsAsDataFile(Path("first.qlg"), &blocks));
  EXPECT_EQ(RecordBlockSizes(FileBlocks(Path("first.qlg"))), std::vector<int>{76});
  EXPECT_FALSE(QFile::exists(Path("second.qlg")));
  EXPECT_TRUE(run.report.last().startsWith(QStringLiteral("Exception #3 : ")));
}

namespace {

// 17 channels of noise: the compressed file is far larger than a few kilobytes.
void AddNoiseFile(TFiles& files, const QString& name) {
  TFile& f = files.Add();
  f.SetName(name);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-1000, 1000);
  for (int ch = 0; ch < 17; ++ch) {
    auto c = std::make_unique<TDataChannel>();
    c->Init(&TestLogger(9), ch);
    for (int r = 0; r < 3000; ++r) c->Add(cDAY + r * cSEC, value(random));
    f.Add(std::move(c));
  }
}

}  // namespace

// A file that cannot be written (no such folder, a full disk) is an error with code 0, never a saved file; the
// files written before it stay, the later ones are not written.
TEST_F(SaveFile, WriteFailureIsAnErrorNeverSaved) {
  QFile plain(Path("plain"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();

  struct TCase {
    const char* what;
    std::function<void(TFiles&)> failing;
    rlim_t sizeLimit;
  };
  const std::vector<TCase> cases = {
      {"folder is a file", [&](TFiles& files) { AddFullFile(files, Path("plain/x.qlg"), 10, TestLogger(9)); }, 0},
      {"disk full", [&](TFiles& files) { AddNoiseFile(files, Path("big.qlg")); }, 16384},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TFiles files;
    AddFullFile(files, Path("good.qlg"), 10, TestLogger(1));
    c.failing(files);
    AddFullFile(files, Path("after.qlg"), 10, TestLogger(1));
    TSaveRun run;
    {
      std::optional<tz8::test::FileSizeLimit> limit;
      if (c.sizeLimit) {
        limit.emplace(c.sizeLimit);
        ASSERT_TRUE(limit->Set());
      }
      run.Run(files);
    }
    EXPECT_EQ(run.sink.Params(cMSG_ERROR), std::vector<qintptr>{0});
    EXPECT_EQ(run.sink.Params(cMSG_FILESAVED), std::vector<qintptr>{0});
    EXPECT_TRUE(run.sink.Params(cMSG_DONE).empty());
    EXPECT_EQ(run.saved, QStringList{Path("good.qlg")});
    EXPECT_TRUE(ReadsAsDataFile(Path("good.qlg")));
    EXPECT_FALSE(QFile::exists(files.GetItem(1)->sName()));
    EXPECT_FALSE(QFile::exists(Path("after.qlg")));
    EXPECT_TRUE(run.report.last().startsWith(QStringLiteral("Exception #0 : "))) << run.report.last().toStdString();
    if (c.sizeLimit == 0) {  // a file that cannot be made: the suite's own text, not the system's
      EXPECT_EQ(run.report.last(), "Exception #0 : Datei [" + Path("plain/x.qlg") + "] kann nicht erstellt werden !");
    }
    EXPECT_FALSE(GetLastExceptionText().isEmpty());
    QFile::remove(Path("good.qlg"));
    // No temporary file is left beside the failed one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("plain")});
  }
}

// A name the program picked that another program took while the file was written: the file goes under the next
// free name, which the save reports, and the other file stays as it was. A name the user chose replaces the file.
TEST_F(SaveFile, PickedNameTakenMeanwhileMovesOnChosenNameReplaces) {
  TFiles files;
  AddFullFile(files, Path("LOG1_240318_080000.qlg"), 10, TestLogger(1));
  files.GetItem(0)->sFreeNameBase = Path("LOG1_240318_080000.qlg");
  AddFullFile(files, Path("chosen.qlg"), 10, TestLogger(1));
  for (const char* taken : {"LOG1_240318_080000.qlg", "chosen.qlg"}) {
    QFile other(Path(taken));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("other");
  }
  TSaveRun run;
  run.Run(files);
  EXPECT_EQ(run.saved, (QStringList{Path("LOG1_240318_080000_1.qlg"), Path("chosen.qlg")}));
  EXPECT_EQ(files.GetItem(0)->sName(), Path("LOG1_240318_080000_1.qlg"));
  EXPECT_TRUE(ReadsAsDataFile(Path("LOG1_240318_080000_1.qlg")));
  EXPECT_TRUE(ReadsAsDataFile(Path("chosen.qlg")));
  QFile other(Path("LOG1_240318_080000.qlg"));
  ASSERT_TRUE(other.open(QIODevice::ReadOnly));
  EXPECT_EQ(other.readAll(), QByteArray("other"));
}
