// The simulator's memory, page encoder and recorder: the pages it writes decode to exactly the readings recorded.
#include "Page.h"
#include "ReaderTestSupport.h"
#include "Record.h"
#include "SimMemory.h"
#include "SimPageEncoder.h"
#include "SimRecorder.h"
#include "SimScanFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

using namespace tz8::loggersim;
using namespace tz8;
using namespace tz8::reader;
using tz8::reader::test::ChannelsOf;
using tz8::reader::test::ExpectedChannels;
using tz8::reader::test::TFactoryScaler;

namespace {

// Decodes a recording's pages in ring order as the reader does, with the recording's own start page and the time
// of its last page.
TRecord Decode(const TSimMemory& memory, const TSimRecording& recording, const TValueScaler& scaler) {
  TRecord rec;
  const int64_t lastPageTime = recording.pageTicks.back() * cTICK_TO_TIME;
  uint16_t page = recording.startPage;
  for (int i = 0; i < recording.Pages(); ++i, page = TSimRecorder::NextPage(page)) {
    TPageV3_6 decoder;
    decoder.New(page, memory.Page(page));
    decoder.ReadData(rec, scaler, recording.startPage, lastPageTime);
  }
  return rec;
}

std::vector<uint8_t> Packets(const TSimPageEncoder& encoder, size_t from) {
  const auto bytes = encoder.Bytes();
  return std::vector<uint8_t>(bytes.begin() + ptrdiff_t(from), bytes.end());
}

}  // namespace

TEST(SimMemory, ErasedPagesAndPageBounds) {
  TSimMemory memory;
  EXPECT_EQ(memory.RecPage(), cSIM_END_PAGE);
  for (uint16_t page : {uint16_t(0), uint16_t(4711), cSIM_END_PAGE}) {
    const auto bytes = memory.Page(page);
    ASSERT_EQ(bytes.size(), 1056u);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0xFF; }));
  }
  const std::vector<uint8_t> three = {1, 2, 3};
  memory.WritePage(5, three);
  EXPECT_EQ(memory.Page(5)[2], 3);
  EXPECT_EQ(memory.Page(5)[3], 0xFF);  // the rest of a written page stays erased
  EXPECT_THROW(memory.Page(8192), std::out_of_range);
  EXPECT_THROW(memory.WritePage(5, std::vector<uint8_t>(1057, 0)), std::length_error);
  EXPECT_THROW(memory.SetRecPage(9000), std::out_of_range);
}

TEST(SimMemory, ImageFileRoundTripAndRefusals) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TSimMemory memory;
  TSimRecorder recorder(memory);
  BuildScanFixture(recorder, TSimScanFixture::BackToBack);
  const QString path = dir.filePath("memory.img");
  QString error;
  ASSERT_TRUE(memory.SaveToFile(path, &error)) << error.toStdString();
  EXPECT_EQ(QFile(path).size(), 16 + 8192 * 1056);

  TSimMemory loaded;
  ASSERT_TRUE(loaded.LoadFromFile(path, &error)) << error.toStdString();
  EXPECT_EQ(loaded.RecPage(), memory.RecPage());
  for (int page = 0; page < cSIM_PAGE_COUNT; ++page) {
    const auto a = memory.Page(uint16_t(page)), b = loaded.Page(uint16_t(page));
    ASSERT_TRUE(std::equal(a.begin(), a.end(), b.begin())) << page;
  }

  // A cut file, a file of the right size with another layout, a missing file: refused, the memory unchanged.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  file.write("TZ8SIMEX");
  file.close();
  TSimMemory untouched;
  EXPECT_FALSE(untouched.LoadFromFile(path, &error));
  ASSERT_TRUE(file.resize(1000));
  EXPECT_FALSE(untouched.LoadFromFile(path, &error));
  EXPECT_FALSE(untouched.LoadFromFile(dir.filePath("missing.img"), &error));
  EXPECT_EQ(untouched.Page(0)[0], 0xFF);
  EXPECT_EQ(untouched.RecPage(), cSIM_END_PAGE);

  EXPECT_FALSE(memory.SaveToFile(dir.filePath("no/such/folder/memory.img"), &error));
}

TEST(SimPageEncoder, PacketsMatchTheDecoderVectors) {
  TSimPageEncoder encoder;
  encoder.Begin(100, true, 0x35F68DB200, std::vector<TSimLimit>{{5, 1, 2, 300, 700}});
  const std::vector<uint8_t> header = {0x21, 0x35, 0x00, 0xB2, 0x8D, 0xF6, 0x64, 0x00};
  EXPECT_TRUE(std::equal(header.begin(), header.end(), encoder.Bytes().begin()));
  EXPECT_EQ(encoder.Fill(), 8 + 15 * 6 + 2);
  const std::vector<uint8_t> limit5 = {0x05, 0x0A, 0x2C, 0x01, 0xBC, 0x02};
  EXPECT_TRUE(std::equal(limit5.begin(), limit5.end(), encoder.Bytes().begin() + 8));
  EXPECT_EQ(encoder.Bytes()[14], 0x0F);  // filler packets name channel 15

  const int64_t t0 = encoder.PageTick();
  ASSERT_TRUE(encoder.TryAdd({t0 - 1, 0, 10}));                             // step -1 tick
  ASSERT_TRUE(encoder.TryAdd({t0 - 1 - 1024 * 512, 0, 20}));                // step -1024 s
  ASSERT_TRUE(encoder.TryAdd({t0 - 1 - 1024 * 512 + 5, 1, -10}));           // step +5 ticks
  ASSERT_TRUE(encoder.TryAdd({t0 - 1 - 1024 * 512 + 5 + 16777216, 2, 1}));  // a jump, then step 0
  const std::vector<uint8_t> expected = {0xFF, 0x07, 0x0A, 0x00, 0x00, 0x0C, 0x14, 0x00, 0x05, 0x10,
                                         0xF6, 0xFF, 0x01, 0xF0, 0x00, 0x00, 0x00, 0x20, 0x01, 0x00};
  EXPECT_EQ(Packets(encoder, 100), expected);
  EXPECT_THROW(encoder.TryAdd({t0, 15, 0}), std::invalid_argument);
}

TEST(SimPageEncoder, FullPageRefusesTheNextReading) {
  TSimPageEncoder encoder;
  encoder.Begin(7, false, 1000, std::vector<TSimLimit>{{5, 0, 0, 0, 0}, {6, 0, 0, 0, 0}});
  EXPECT_EQ(encoder.Fill(), 8 + 6 + 2);  // one limit packet on a page that is no start page
  int added = 0;
  while (encoder.TryAdd({1000 + added, 3, 1})) ++added;
  EXPECT_EQ(added, 260);  // the last packet at byte 1052
  EXPECT_EQ(encoder.Fill(), 1056);
}

TEST(SimRecorder, PagesOfARecordingAcrossTheRingEnd) {
  TSimMemory memory;
  memory.SetRecPage(8189);
  TSimRecorder recorder(memory);
  recorder.Start(cSIM_FIXTURE_TICK, {{14, 0, 1, 2000, 3000}});
  EXPECT_TRUE(recorder.Recording());
  EXPECT_EQ(recorder.RamPageNo(), 8190);
  EXPECT_EQ(recorder.RamFill(), 100);
  const uint8_t channels[] = {5, 6};
  RecordPages(recorder, cSIM_FIXTURE_TICK, 512, channels, 4);  // pages 8190, 8191, 0, 1 (in RAM)
  EXPECT_EQ(recorder.RamPageNo(), 1);
  EXPECT_EQ(memory.RecPage(), 0);
  EXPECT_GT(recorder.RamFill(), 1000);
  EXPECT_EQ(memory.Page(1)[0], 0xFF);  // still in RAM only
  recorder.Stop();
  EXPECT_FALSE(recorder.Recording());
  EXPECT_EQ(memory.RecPage(), 1);
  EXPECT_EQ(recorder.RamFill(), 0);

  const TSimRecording& recording = recorder.Recordings().back();
  EXPECT_EQ(recording.startPage, 8190);
  EXPECT_EQ(recording.lastPage, 1);
  ASSERT_EQ(recording.Pages(), 4);
  const uint16_t pages[] = {8190, 8191, 0, 1};
  for (int i = 0; i < 4; ++i) {
    TPageV3_6 page;
    page.New(pages[i], memory.Page(pages[i]));
    EXPECT_TRUE(page.IsValid());
    EXPECT_EQ(page.IsStartPage(), i == 0) << i;
    EXPECT_EQ(page.GetLimitPackets(), i == 0 ? 15 : 1) << i;
    EXPECT_EQ(page.GetStartPageNo(), 8190) << i;
    EXPECT_EQ(page.GetTime(), recording.pageTicks[size_t(i)] * cTICK_TO_TIME) << i;
  }
  EXPECT_EQ(memory.Page(2)[0], 0xFF);
}

TEST(SimRecorder, RoundTripOfAVariedReadingStream) {
  // Small steps both ways, steps in seconds, gaps that need one or several jumps, every channel, across the ring
  // end; the decoded channels equal the readings recorded, with dew points and limits.
  TSimMemory memory;
  memory.SetRecPage(8185);
  TSimRecorder recorder(memory);
  const std::vector<TSimLimit> limits = {{5, 1, 2, 300, 700}, {6, 3, 4, -50, 300}, {14, 0, 7, 2000, 3000}};
  recorder.Start(cSIM_FIXTURE_TICK, limits);
  std::mt19937 random(20140506);
  int64_t tick = cSIM_FIXTURE_TICK, latest = tick;
  for (int i = 0; i < 6000; ++i) {
    const int kind = int(random() % 100);
    if (kind < 55)
      tick += int64_t(random() % 200);
    else if (kind < 70)
      tick -= int64_t(random() % 1024) + 1;
    else if (kind < 85)
      tick += 512 * int64_t(random() % 1024);
    else if (kind < 95)
      tick += 1024 + int64_t(random() % 5000000);
    else
      tick += int64_t(random() % (int64_t(1) << 33));  // beyond one jump
    const auto channel = uint8_t(random() % 15);
    recorder.Add(channel, static_cast<int16_t>(random()), tick);
    latest = std::max(latest, tick);
  }
  recorder.FlushPage();  // the last page begins after every earlier page, as the logger's clock runs on
  const uint8_t pair[] = {7, 8, 5, 6};
  RecordRows(recorder, latest + 86400 * 512, 512, pair, 10);
  recorder.Stop();

  const TSimRecording& recording = recorder.Recordings().back();
  EXPECT_GT(recording.Pages(), 6);  // the stream wrapped from page 8191 to 0
  EXPECT_LT(recording.lastPage, 100);
  const TFactoryScaler scaler;
  const TRecord rec = Decode(memory, recording, scaler);
  EXPECT_EQ(ChannelsOf(rec), ExpectedChannels(recording, scaler));
  for (const auto& limit : limits) {
    const TKeldaLimit& l = rec.GetItem(limit.channel)->Limit();
    EXPECT_EQ(l.READ, 1);
    EXPECT_EQ(l.AL, limit.AL);
    EXPECT_EQ(l.RL, limit.RL);
    EXPECT_EQ(l.VALUE1, scaler.CalcChValue(limit.channel, limit.raw1));
    EXPECT_EQ(l.VALUE2, scaler.CalcChValue(limit.channel, limit.raw2));
  }
  EXPECT_EQ(rec.GetItem(0)->Limit().READ, 0);
}

TEST(SimRecorder, RangeChecksDropReadingsButKeepDewPoints) {
  TSimMemory memory;
  TSimRecorder recorder(memory);
  recorder.Start(1000);
  recorder.Add(5, 1500, 1000);  // 150 %: out of range
  recorder.Add(6, 3000, 1000);  // 300 degrees: out of range
  recorder.Add(6, 200, 1001);
  recorder.Stop();
  TFactoryScaler scaler;
  scaler.checkRange = true;
  const TRecord rec = Decode(memory, recorder.Recordings().back(), scaler);
  EXPECT_EQ(ChannelsOf(rec), ExpectedChannels(recorder.Recordings().back(), scaler));
  EXPECT_EQ(rec.GetItem(5)->Count(), 0);
  EXPECT_EQ(rec.GetItem(6)->Count(), 1);
  EXPECT_EQ(rec.GetItem(cCH_TD1)->Count(), 2);
}
