// Block rules, sample markers, time conversion and the record merge of the writers.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <bit>
#include <cmath>
#include <limits>

#include "DataBlocks.h"
#include "DataFileTestUtil.h"

using namespace tz8;
using namespace tz8::test;

namespace {

// Floats are compared by their bits because the markers are NaNs, and a NaN never compares equal,
// not even to itself.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
float FromBits(uint32_t b) { return std::bit_cast<float>(b); }

// The records of every record block of a file: time and the raw bits of each channel's value.
struct TRecord {
  double time;
  std::vector<uint32_t> bits;
  bool operator==(const TRecord&) const = default;
};
// Reads only cBLOCK_DATA blocks and takes records while HasChannelItem sees at least two bytes
// left. Each record is a double time followed by one single per channel. When blockSizes is given,
// it receives each such block's payload size in file order.
std::vector<TRecord> ReadRecords(const QString& path, int channels, std::vector<int>* blockSizes = nullptr) {
  std::vector<TRecord> records;
  auto df = TDataFile::CreateLoad(path);
  EXPECT_TRUE(df->IsLoadOk(false));
  while (df->ReadBlock()) {
    if (df->BlockType() != cBLOCK_DATA) continue;
    if (blockSizes) blockSizes->push_back(df->BlockSize());
    while (HasChannelItem(*df)) {
      TRecord r{df->ReadDouble(), {}};
      for (int c = 0; c < channels; ++c) r.bits.push_back(Bits(df->ReadSingle()));
      records.push_back(r);
    }
  }
  return records;
}

// The bits the merge writes for a channel that has no sample at a record's time.
constexpr uint32_t NV = cNOVALUE_BITS;

}  // namespace

TEST(DataBlocks, MarkerClassification) {
  struct Case {
    uint32_t bits;
    int classified;
    bool noValue;
  };
  // Only the two exact patterns are markers: all ones means no value, and all ones minus one means
  // a gap. Other NaNs (quiet, negative or signalling) classify as values, yet IsNoValue is true
  // for every NaN. Infinities and ordinary numbers are neither.
  const Case cases[] = {
      {0xFFFFFFFFu, cSAMPLE_NOVALUE, true}, {0xFFFFFFFEu, cSAMPLE_GAP, true},    {0x7FC00000u, cSAMPLE_VALUE, true},
      {0xFFC00000u, cSAMPLE_VALUE, true},   {0x7F800001u, cSAMPLE_VALUE, true},  {0x7F800000u, cSAMPLE_VALUE, false},
      {0xFF800000u, cSAMPLE_VALUE, false},  {0x3F800000u, cSAMPLE_VALUE, false}, {0x00000000u, cSAMPLE_VALUE, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyRawSample(c.bits), c.classified) << std::hex << c.bits;
    EXPECT_EQ(IsNoValue(FromBits(c.bits)), c.noValue) << std::hex << c.bits;
  }
}

TEST(DataBlocks, NoValueKeepsItsBitsThroughDouble) {
  // NoValueSingle is the all-ones pattern, and widening it to double and narrowing it back keeps
  // those bits. The library's quiet NaN has different bits.
  EXPECT_EQ(Bits(NoValueSingle()), 0xFFFFFFFFu);
  const double wide = NoValue();
  EXPECT_TRUE(std::isnan(wide));
  EXPECT_EQ(Bits(static_cast<float>(wide)), 0xFFFFFFFFu);
  EXPECT_NE(Bits(std::numeric_limits<float>::quiet_NaN()), 0xFFFFFFFFu);  // why the marker has its own bits
}

TEST(DataBlocks, DeviceTimeToDays) {
  // One day is 88'473'600'000 device ticks, which is 86400 × 1'024'000, the tick count the merge
  // test below uses for one second. Negative times give negative days.
  EXPECT_EQ(DeviceTimeToDays(0), 0.0);
  EXPECT_EQ(DeviceTimeToDays(44'236'800'000), 0.5);
  EXPECT_EQ(DeviceTimeToDays(88'473'600'000), 1.0);
  EXPECT_EQ(DeviceTimeToDays(-88'473'600'000), -1.0);
}

TEST(DataBlocks, PowerOfTwo) {
  // Exponents 0 to 62 give the plain power. 63 gives the sign bit alone (INT64_MIN), and 64 or any
  // negative exponent gives 1.
  const std::pair<int, int64_t> cases[] = {
      {0, 1},  {1, 2},  {16, 65536}, {62, int64_t{1} << 62}, {63, std::numeric_limits<int64_t>::min()},
      {64, 1}, {-1, 1}, {-64, 1}};
  for (auto [n, expected] : cases) EXPECT_EQ(PowerOfTwo(n), expected) << n;
}

TEST(DataBlocks, PerChannelItemsOnlyWhileTwoBytesRemain) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.qlg");
  Bytes stream = HeaderOnlyStream();
  // The payload is "A" with length word 1 (3 bytes), then "BC" with length word 2 (4 bytes), then
  // one more byte. After the two strings only one byte is left, fewer than two, so the loop stops
  // without reading it.
  PutBlock(stream, cBLOCK_MODUL, {1, 0, 'A', 2, 0, 'B', 'C', 0x00});  // two strings and one stray byte
  WriteFileBytes(path, Compress(stream));
  auto df = TDataFile::CreateLoad(path);
  ASSERT_TRUE(df->IsLoadOk(false));
  ASSERT_TRUE(df->ReadBlock());
  QList<QByteArray> names;
  while (HasChannelItem(*df)) names.push_back(df->ReadString());
  EXPECT_EQ(names, (QList<QByteArray>{"A", "BC"}));
}

TEST(DataBlocks, RecordBlocksCloseAtTheLimit) {
  // 15 channels: 68-byte records; 147 records are 9996 bytes, the 148th brings the block to 10064.
  QTemporaryDir dir;
  const QString path = dir.filePath("r.qlg");
  // Each record is an 8-byte time plus 15 singles, so 300 records make blocks of 148, 148 and 4.
  constexpr int channels = 15, records = 300;
  {
    auto df = TDataFile::CreateSave(path);
    TRecordBlockWriter w(*df);
    int emitted = 0;
    for (int r = 0; r < records; ++r) {
      w.BeginRecord(r / 86400.0);
      for (int c = 0; c < channels; ++c) w.AddValue(static_cast<float>(r * 100 + c));
      // EndRecord returns true when its record closed a block, which happens at r = 147 and r =
      // 295, the 148th and 296th records.
      if (w.EndRecord()) {
        ++emitted;
        EXPECT_EQ(r + 1, emitted * 148);
      }
    }
    w.Finish();
    // A second Finish with no open records writes nothing, so the block count stays at 3.
    w.Finish();  // nothing left
    EXPECT_EQ(w.BlocksWritten(), 3);
    df->Close();
  }
  std::vector<int> sizes;
  const auto read = ReadRecords(path, channels, &sizes);
  // The last block holds only the 4 records left after 296: 4 × 68 = 272 bytes.
  EXPECT_EQ(sizes, (std::vector<int>{10064, 10064, 4 * 68}));
  ASSERT_EQ(read.size(), size_t(records));
  EXPECT_EQ(read[299].time, 299 / 86400.0);
  // Record 299 carries 299 × 100 + 14 = 29914 in its last channel.
  EXPECT_EQ(read[299].bits[14], Bits(29914.0f));
}

TEST(DataBlocks, MergeWritesOneRecordPerDistinctTime) {
  QTemporaryDir dir;
  const QString path = dir.filePath("m.qlg");
  const float gap = FromBits(cGAP_BITS);
  // The times 0, 1, 2 and 3 are distinct, so the merge writes four records. The two samples at 1.0
  // share one record, and the empty third channel gets the no-value bits in every record.
  const std::vector<std::vector<TTimedValue<double>>> channels = {
      {{0.0, 1.0f}, {1.0, 2.0f}, {2.0, gap}},
      {{1.0, 10.0f}, {3.0, 30.0f}},
      {},
  };
  {
    auto df = TDataFile::CreateSave(path);
    const TRecordMergeResult r = WriteRecords(*df, channels);
    EXPECT_EQ(r.Records, 4);
    EXPECT_EQ(r.Samples, 5);
    EXPECT_EQ(r.Blocks, 1);
    EXPECT_FALSE(r.Stopped);
    df->Close();
  }
  const std::vector<TRecord> expected = {
      {0.0, {Bits(1.0f), NV, NV}},
      {1.0, {Bits(2.0f), Bits(10.0f), NV}},
      {2.0, {cGAP_BITS, NV, NV}},  // markers pass through as they are
      {3.0, {NV, Bits(30.0f), NV}},
  };
  EXPECT_EQ(ReadRecords(path, 3), expected);
}

TEST(DataBlocks, MergeOfDeviceTimesWithEventsAndStop) {
  QTemporaryDir dir;
  const QString path = dir.filePath("d.qlg");
  constexpr int64_t second = 1'024'000;
  // Channel 0 has a sample every second for 1000 seconds, and channel 1 only at even seconds. Each
  // record is therefore 16 bytes: a time and two singles.
  constexpr int64_t start = 5'000 * second;
  std::vector<std::vector<TTimedValue<int64_t>>> channels(2);
  for (int i = 0; i < 1000; ++i) {
    channels[0].push_back({start + i * second, float(i)});
    if (i % 2 == 0) channels[1].push_back({start + i * second, float(-i)});
  }
  std::vector<int64_t> progress;
  std::vector<int> blocks;
  TRecordMergeEvents<int64_t> events;
  // Times become days counted from start, so the first record is at 0 and the second at one
  // second.
  events.RecordTime = [](int64_t t) { return DeviceTimeToDays(t - start); };
  // OnRecord gets the running count of samples written, which is 2 after the first record because
  // it holds both channels. Returning false on the 900th call stops the merge, with that record
  // already written.
  events.OnRecord = [&](int64_t written) {
    progress.push_back(written);
    return progress.size() < 900;  // the caller cancels after 900 records
  };
  // OnBlock gets the running count of blocks written.
  events.OnBlock = [&](int n) { blocks.push_back(n); };
  {
    auto df = TDataFile::CreateSave(path);
    const TRecordMergeResult r = WriteRecords(*df, channels, events);
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(r.Records, 900);
    // Of records 0 to 899, channel 1 has samples in the 450 even ones.
    EXPECT_EQ(r.Samples, 900 + 450);
    // 16-byte records: 626 fill a block (10016 bytes); the rest goes out when the merge stops.
    EXPECT_EQ(r.Blocks, 2);
    df->Close();
  }
  EXPECT_EQ(blocks, (std::vector<int>{1, 2}));
  EXPECT_EQ(progress.front(), 2);
  // The last count, 1350, is the total number of samples in the 900 records.
  EXPECT_EQ(progress.back(), 1350);
  std::vector<int> sizes;
  const auto read = ReadRecords(path, 2, &sizes);
  // 625 records make 10000 bytes and keep the block open, and the 626th closes it. The remaining
  // 274 of the 900 go out as the second block when the merge stops.
  EXPECT_EQ(sizes, (std::vector<int>{626 * 16, 274 * 16}));
  ASSERT_EQ(read.size(), 900u);
  EXPECT_EQ(read[1].time, DeviceTimeToDays(second));
  // Record 1 is at an odd second, so channel 1 holds the no-value bits.
  EXPECT_EQ(read[1].bits, (std::vector<uint32_t>{Bits(1.0f), NV}));
  EXPECT_EQ(read[898].bits, (std::vector<uint32_t>{Bits(898.0f), Bits(-898.0f)}));
}

TEST(DataBlocks, MergeSkipsTimesThatAreNotNumbersAndEndsOnUnorderedInput) {
  QTemporaryDir dir;
  const QString path = dir.filePath("n.qlg");
  const double nan = std::nan("");
  // Both NaN samples are dropped. That leaves 2.0 in both channels as one record, and channel 0's
  // later 1.0 as a second record written after it, with no value for channel 1.
  const std::vector<std::vector<TTimedValue<double>>> channels = {
      {{nan, 1.0f}, {2.0, 2.0f}, {1.0, 3.0f}},  // out of order: still one record per sample
      {{2.0, 5.0f}, {nan, 6.0f}},
  };
  {
    auto df = TDataFile::CreateSave(path);
    EXPECT_EQ(WriteRecords(*df, channels).Records, 2);
    df->Close();
  }
  const std::vector<TRecord> expected = {{2.0, {Bits(2.0f), Bits(5.0f)}}, {1.0, {Bits(3.0f), NV}}};
  EXPECT_EQ(ReadRecords(path, 2), expected);
}

TEST(DataBlocks, NoSamplesNoRecordBlock) {
  QTemporaryDir dir;
  const QString path = dir.filePath("e.qlg");
  {
    auto df = TDataFile::CreateSave(path);
    const std::vector<std::vector<TTimedValue<double>>> channels(3);
    // Three empty channels give no records and therefore no record block, so the file holds only
    // the header block.
    EXPECT_EQ(WriteRecords(*df, channels).Blocks, 0);
    df->Close();
  }
  EXPECT_EQ(Decompress(ReadFileBytes(path)), HeaderOnlyStream());
}

TEST(DataBlocks, WholeRecordsWrittenAndReadAtOnce) {
  QTemporaryDir dir;
  const QString path = dir.filePath("w.qlg");
  {
    auto df = TDataFile::CreateSave(path);
    TRecordBlockWriter w(*df);
    const float values[3] = {1.0f, NoValueSingle(), FromBits(cGAP_BITS)};
    // AddRecord writes a time and one value per channel in one call. It returns false because one
    // 20-byte record does not close a block.
    EXPECT_FALSE(w.AddRecord(0.25, values));
    w.Finish();
    df->NewBlock(cBLOCK_DATA);  // a record cut short: time and one value
    df->WriteDouble(0.5);
    df->WriteSingle(2.0f);
    df->WriteBlock();
    df->Close();
  }
  Bytes expected = HeaderOnlyStream();
  // Each payload is little-endian: an 8-byte time followed by a 4-byte single per value, with the
  // markers stored as their raw bits. That is 20 bytes for the whole record and 12 for the
  // shortened one.
  PutBlock(expected, cBLOCK_DATA,
           {0, 0, 0, 0, 0, 0, 0xD0, 0x3F, 0, 0, 0x80, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF});
  PutBlock(expected, cBLOCK_DATA, {0, 0, 0, 0, 0, 0, 0xE0, 0x3F, 0, 0, 0, 0x40});
  EXPECT_EQ(Decompress(ReadFileBytes(path)), expected);

  auto df = TDataFile::CreateLoad(path);
  ASSERT_TRUE(df->IsLoadOk(false));
  float values[3];
  ASSERT_TRUE(df->ReadBlock());
  EXPECT_EQ(ReadRecord(*df, values), 0.25);
  EXPECT_EQ(Bits(values[1]), cNOVALUE_BITS);
  EXPECT_EQ(Bits(values[2]), cGAP_BITS);
  // After one whole record no bytes remain, so HasChannelItem is false.
  EXPECT_FALSE(HasChannelItem(*df));
  ASSERT_TRUE(df->ReadBlock());
  // Three values need 12 bytes after the time, but only 4 remain, so ReadRecord throws instead of
  // returning part of a record.
  EXPECT_THROW(ReadRecord(*df, values), EDataFileError);
}

TEST(DataBlocks, MergeKeepsSamplesAtTheLargestTimes) {
  QTemporaryDir dir;
  const QString path = dir.filePath("x.qlg");
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<std::vector<TTimedValue<double>>> channels = {{{1.0, 1.0f}, {inf, 2.0f}}, {{inf, 3.0f}}};
  // int64 times are written as doubles, so 5 becomes 5.0 and INT64_MAX becomes its double value.
  // Infinity is kept as a time, and the two samples at infinity share one record.
  const std::vector<std::vector<TTimedValue<int64_t>>> counts = {{{INT64_MAX, 4.0f}}, {{5, 5.0f}}};
  {
    auto df = TDataFile::CreateSave(path);
    EXPECT_EQ(WriteRecords(*df, channels).Records, 2);
    // Two merges write into the same file one after the other. ReadRecords returns both merges'
    // records in file order, so the second merge's 5.0 comes after infinity.
    EXPECT_EQ(WriteRecords(*df, counts).Records, 2);
    df->Close();
  }
  const std::vector<TRecord> expected = {{1.0, {Bits(1.0f), NV}},
                                         {inf, {Bits(2.0f), Bits(3.0f)}},
                                         {5.0, {NV, Bits(5.0f)}},
                                         {double(INT64_MAX), {Bits(4.0f), NV}}};
  EXPECT_EQ(ReadRecords(path, 2), expected);
}
