// Saving the recorded curves: the data file's blocks and rows (shared rows, no-value markers, block edges), an
// empty recording, cancelling, a failing save, and the save thread's messages and display-settings file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "EventWait.h"
#include "Exceptions.h"
#include "KeldaT9.h"
#include "MessageSink.h"
#include "OnlineTestSupport.h"
#include "SaveFileThread.h"
#include "TestApplication.h"
#include "Win1252.h"

using namespace tz8;
using namespace tz8::online;
using namespace tz8::online::test;
using tz8::reader::test::TMessageSink;

namespace {

// Each test gets a fresh temporary folder, a logger named "LAB 1", and a model with RH1 on channel
// 5 and T1 on channel 6 whose recording started at day 45000.5.
class SaveTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tz8::test::EnsureCoreApplication(); }
  void SetUp() override {
    kelda.NAME = "LAB 1";
    m.AddChannel(5, "RH1", "%rH");
    m.AddChannel(6, "T1", "°C");
    m.Settings.StartTime = 45000.5;
  }
  QString Path(const QString& name) const { return dir.filePath(name); }

  QTemporaryDir dir;
  TKelda kelda;
  TOnlineModel m;
};

// Reads a length-prefixed string: a two-byte little-endian count, then that many bytes. For
// "tz8_online" the count is 10 and pos moves by 12.
QByteArray String(const std::vector<uint8_t>& payload, size_t& pos) {
  const uint16_t n = uint16_t(payload[pos] | (payload[pos + 1] << 8));
  QByteArray s(reinterpret_cast<const char*>(payload.data() + pos + 2), n);
  pos += 2 + n;
  return s;
}

// Copies sizeof(T) bytes in host byte order; memcpy avoids reading a misaligned value straight out
// of the buffer.
template <typename T>
T Item(const std::vector<uint8_t>& payload, size_t& pos) {
  T v;
  std::memcpy(&v, payload.data() + pos, sizeof v);
  pos += sizeof v;
  return v;
}

}  // namespace

// Two channels polled together share rows; a channel without a point at a poll gets the no-value marker there.
TEST_F(SaveTest, BlocksAndRows) {
  m.Chart.Series(0)->AddXY(0, 45.5);
  m.Chart.Series(1)->AddXY(0, 21.25);
  // X values are seconds. RH1 has no point at 2 s, so the file must mark it as no value there.
  m.Chart.Series(1)->AddXY(2, 21.5);  // RH1 was invalid at 2 s
  m.Chart.Series(0)->AddXY(4, 46);
  m.Chart.Series(1)->AddXY(4, 22);
  const QString file = Path("two.qlg");
  auto snapshot = TakeSaveSnapshot(m.Settings, kelda, file);
  // Set by hand so the first block can be checked: it holds the program name, then the high half 1
  // and the low half 2 of this version.
  snapshot->dwCreatorVersion = 0x00010002;
  WriteOnlineFile(*snapshot);

  bool damaged = true;
  const auto blocks = ReadAllBlocks(file, &damaged);
  EXPECT_FALSE(damaged);
  std::vector<uint16_t> types;
  for (const auto& b : blocks) types.push_back(b.Type);
  // Each header block holds one field or one entry per channel. The last block, type 8, is absent
  // when nothing was recorded, as the empty-recording test shows.
  EXPECT_EQ(types, (std::vector<uint16_t>{1, 9, 2, 3, 4, 5, 6, 7, 8}));

  size_t pos = 0;
  EXPECT_EQ(String(blocks[0].Payload, pos), "tz8_online");
  EXPECT_EQ(Item<uint16_t>(blocks[0].Payload, pos), 1);
  EXPECT_EQ(Item<uint16_t>(blocks[0].Payload, pos), 2);
  pos = 0;
  EXPECT_EQ(String(blocks[1].Payload, pos), "LAB 1");
  pos = 0;
  // The start time is stored 36526 days lower: 45000.5 becomes 8474.5.
  EXPECT_DOUBLE_EQ(Item<double>(blocks[2].Payload, pos), 45000.5 - 36526.0);
  pos = 0;
  EXPECT_EQ(String(blocks[3].Payload, pos), "LOG4711");
  // The block holds one module name per channel, both "LOG4711".
  EXPECT_EQ(String(blocks[3].Payload, pos), "LOG4711");
  pos = 0;
  EXPECT_EQ(Item<int32_t>(blocks[4].Payload, pos), 4711);
  pos = 0;
  EXPECT_EQ(Item<uint16_t>(blocks[5].Payload, pos), 0x660E);
  EXPECT_EQ(Item<uint16_t>(blocks[5].Payload, pos), 0x0203);
  pos = 0;
  EXPECT_EQ(String(blocks[6].Payload, pos), "RH1");
  EXPECT_EQ(String(blocks[6].Payload, pos), "T1");
  pos = 0;
  EXPECT_EQ(String(blocks[7].Payload, pos), "%rH");
  // Units are stored in Windows-1252, so "°" takes a single byte.
  EXPECT_EQ(String(blocks[7].Payload, pos), ToWin1252("°C"));

  // Points at the same X share a row. Row times are days since the start, so 2 s is 2/86400.
  const auto rows = RecordRows(blocks, 2);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Time, 0.0);
  EXPECT_EQ(rows[1].Time, 2.0 / 24 / 60 / 60);
  EXPECT_EQ(rows[2].Time, 4.0 / 24 / 60 / 60);
  EXPECT_EQ(rows[0].Bits, (std::vector<uint32_t>{Bits(45.5f), Bits(21.25f)}));
  EXPECT_EQ(rows[1].Bits, (std::vector<uint32_t>{cNOVALUE_BITS, Bits(21.5f)}));
  EXPECT_EQ(rows[2].Bits, (std::vector<uint32_t>{Bits(46.0f), Bits(22.0f)}));
}

// The record blocks close at 10001 payload bytes: 15 channels make 68-byte rows, 148 to a block; no empty block.
TEST_F(SaveTest, RecordBlocksCloseAtTheBlockLimit) {
  // 68 bytes per row is 8 plus 4 for each of the 15 channels. 147 rows make 9996 bytes, still
  // under the limit, so the 148th row brings the block to 10064 and closes it.
  TOnlineModel big;
  for (int ch = 0; ch < 15; ++ch) big.AddChannel(ch, QStringLiteral("C%1").arg(ch), "V");
  big.Settings.StartTime = 45000;
  for (int row = 0; row < 296; ++row)
    for (int ch = 0; ch < 15; ++ch) big.Chart.Series(ch)->AddXY(row * 2.0, row + ch);
  const QString file = Path("big.qlg");
  WriteOnlineFile(*TakeSaveSnapshot(big.Settings, kelda, file));
  const auto blocks = ReadAllBlocks(file);
  std::vector<size_t> sizes;
  for (const auto& b : blocks)
    if (b.Type == cBLOCK_DATA) sizes.push_back(b.Payload.size());
  EXPECT_EQ(sizes, (std::vector<size_t>{148 * 68, 148 * 68}));
  EXPECT_EQ(RecordRows(blocks, 15).size(), 296u);
}

TEST_F(SaveTest, NothingRecordedGivesTheHeaderBlocksOnly) {
  // StartTime -1 stands for nothing recorded: no data block is written, yet the start block still
  // holds -1 minus 36526.
  m.Settings.StartTime = -1;
  const QString file = Path("empty.qlg");
  WriteOnlineFile(*TakeSaveSnapshot(m.Settings, kelda, file));
  const auto blocks = ReadAllBlocks(file);
  std::vector<uint16_t> types;
  for (const auto& b : blocks) types.push_back(b.Type);
  EXPECT_EQ(types, (std::vector<uint16_t>{1, 9, 2, 3, 4, 5, 6, 7}));
  size_t pos = 0;
  EXPECT_DOUBLE_EQ(Item<double>(blocks[2].Payload, pos), -1 - 36526.0);
}

TEST_F(SaveTest, CancelKeepsTheRowsWrittenSoFar) {
  for (int i = 0; i < 10; ++i) m.Chart.Series(1)->AddXY(i, i);
  const QString file = Path("cancel.qlg");
  int rows = 0;
  std::vector<int> progress;
  // The callback is called once per row with the percent done, 10 per row for 10 rows. Returning
  // false after the fourth row stops the save, and the file still ends cleanly with those four
  // rows. Negative values are ignored by this test.
  WriteOnlineFile(*TakeSaveSnapshot(m.Settings, kelda, file), [&](int percent) {
    if (percent >= 0) progress.push_back(percent);
    return ++rows < 4;
  });
  bool damaged = true;
  const auto blocks = ReadAllBlocks(file, &damaged);
  EXPECT_FALSE(damaged);
  EXPECT_EQ(RecordRows(blocks, 2).size(), 4u);
  EXPECT_EQ(progress, (std::vector<int>{10, 20, 30, 40}));
}

// The snapshot is the save's own: the chart may change (a new poll, "clear") while the thread writes.
TEST_F(SaveTest, SnapshotDoesNotFollowTheChart) {
  m.Chart.Series(0)->AddXY(0, 1);
  auto snapshot = TakeSaveSnapshot(m.Settings, kelda, Path("snap.qlg"));
  // Clearing the series and renaming the channel after TakeSaveSnapshot leave the snapshot's point
  // and name as they were.
  m.Chart.Series(0)->Clear();
  m.Used.GetItem(0)->sChannelName = "changed";
  ASSERT_EQ(snapshot->Channels.size(), 2u);
  EXPECT_EQ(snapshot->Channels[0].Points.size(), 1u);
  EXPECT_EQ(snapshot->Channels[0].sChannelName, "RH1");
  EXPECT_EQ(snapshot->Display.CurveList.Count(), 2);
}

TEST_F(SaveTest, ThreadWritesDataAndDisplaySettings) {
  m.Chart.Series(0)->AddXY(0, 45.5);
  m.Settings.Curve_ColorSet(0, 0x0000FF);
  m.Chart.LeftAxis().SetMinMax(0, 100);
  const QString file = Path("thread.qlg");
  TMessageSink sink;
  // The thread reports through the sink; the test pumps events for up to 20 s until the done
  // message arrives.
  auto* thread = new TSaveFileThread(&sink);
  thread->Start(TakeSaveSnapshot(m.Settings, kelda, file));
  ASSERT_TRUE(tz8::test::ProcessEventsUntil([&] { return !sink.Params(cMSG_DONE).empty(); }, 20000));
  EXPECT_EQ(sink.messages.front().wParam, cMSG_START);
  EXPECT_EQ(sink.messages.back().wParam, cMSG_DONE);
  EXPECT_TRUE(sink.Params(cMSG_ERROR).empty());
  // A single row gives a single progress message, 100.
  EXPECT_EQ(sink.Params(cMSG_PROGRESS), (std::vector<qintptr>{100}));
  EXPECT_EQ(RecordRows(ReadAllBlocks(file), 2).size(), 1u);

  TOnlineModel restored;
  restored.AddChannel(5, "RH1", "%rH");
  restored.AddChannel(6, "T1", "°C");
  // Besides the data file, the thread writes a display-settings file with the same base name and
  // ".mse", which restores the colour and the left axis.
  restored.Settings.FileOpen(Path("thread.mse"), false);
  EXPECT_EQ(restored.Settings.Curve_ColorGet(0), 0x0000FF);
  EXPECT_DOUBLE_EQ(restored.Chart.LeftAxis().Maximum(), 100);
}

// A folder that cannot be written (here a "folder" that is a file, which fails for every user): an error message
// before the done message, and neither file.
TEST_F(SaveTest, FailingSaveReportsAndLeavesNoFile) {
  m.Chart.Series(0)->AddXY(0, 45.5);
  // Opening and closing the file creates plain_file as a regular file, so no path inside it can be
  // created.
  const QString folder = Path("plain_file");
  {
    QFile f(folder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString file = folder + "/x.qlg";
  TMessageSink sink;
  auto* thread = new TSaveFileThread(&sink);
  thread->Start(TakeSaveSnapshot(m.Settings, kelda, file));
  ASSERT_TRUE(tz8::test::ProcessEventsUntil([&] { return !sink.Params(cMSG_DONE).empty(); }, 20000));
  ASSERT_EQ(sink.Params(cMSG_ERROR).size(), 1u);
  EXPECT_EQ(sink.messages.back().wParam, cMSG_DONE);
  EXPECT_FALSE(GetLastExceptionText().isEmpty());
  // Hidden files are listed too, so no temporary file and no partial data or settings file may
  // remain.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"plain_file"});
}

// Saving twice to one name replaces both files.
TEST_F(SaveTest, SavingTwiceOverwritesBothFiles) {
  const QString file = Path("twice.qlg");
  m.Chart.Series(0)->AddXY(0, 1);
  m.Chart.Series(0)->AddXY(2, 2);
  m.Settings.Curve_ColorSet(0, 0x00FF00);
  auto first = TakeSaveSnapshot(m.Settings, kelda, file);
  WriteOnlineFile(*first);
  ASSERT_TRUE(first->Display.SaveFile(Path("twice.mse")));
  // The second snapshot has one point left and a new colour, and both saves write to the same two
  // names.
  m.Chart.Series(0)->Delete(1);
  m.Settings.Curve_ColorSet(0, 0x0000FF);
  auto second = TakeSaveSnapshot(m.Settings, kelda, file);
  WriteOnlineFile(*second);
  ASSERT_TRUE(second->Display.SaveFile(Path("twice.mse")));
  EXPECT_EQ(RecordRows(ReadAllBlocks(file), 2).size(), 1u);
  TMseSettings read;
  // The reader applies a stored curve only to a curve it already has with matching module and
  // channel names, so one is added first.
  auto* c0 = read.CurveList.Add();
  c0->sModulName = {"LOG4711", true};
  c0->sChannelName = {"RH1", true};
  read.OpenFile(Path("twice.mse"));
  EXPECT_EQ(read.CurveList.Items(0)->nColor.Value, 0x0000FF);
}
