// The merged channel set: which channels merge (module, sensor, unit and logger name, case-sensitive), the limits of
// a merged channel, two equal channels inside one input, the overlap rule, and the records merged by time.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "ConcatData.h"
#include "DataBlocks.h"
#include "QStringPrinter.h"

using namespace tz8;
using namespace tz8::concat;

namespace {

int Add(TDataChannels& c, int n, const char* modul, const char* sensor, const char* unit, const char* name,
        uint16_t alarm = 0) {
  return c.AddChannel(n, modul, sensor, unit, alarm, 0, 0, 0, name);
}

TEST(ConcatData, ChannelsMergeOnlyWhenAllFourTextsAreEqual) {
  struct TCase {
    const char *modul, *sensor, *unit, *name;
    int expected;  // the channel taken; -1: a new one
  } cases[] = {
      {"LOG1", "Temp", "°C", "Kühlraum", 0},  {"LOG2", "Temp", "°C", "Kühlraum", -1},
      {"LOG1", "temp", "°C", "Kühlraum", -1}, {"LOG1", "Temp", "K", "Kühlraum", -1},
      {"LOG1", "Temp", "°C", "", -1},         {"LOG1", "Temp", "°C", "kühlraum", -1},
  };
  for (const TCase& k : cases) {
    TDataChannels d;
    d.NewFile();
    Add(d, 0, "LOG1", "Temp", "°C", "Kühlraum", 1);
    d.NewFile();
    const int got = Add(d, 0, k.modul, k.sensor, k.unit, k.name, 2);
    EXPECT_EQ(got, k.expected < 0 ? 1 : k.expected) << k.modul << " " << k.sensor << " " << k.unit << " " << k.name;
    EXPECT_EQ(d.GetItem(0).lmAlarm, 1);  // the limits stay those of the input where the channel first appeared
    EXPECT_EQ(d.GetItem(0).nFileChannel, k.expected == 0 ? 0 : -1);
  }
}

// Two equal channels of one input stay two channels, and the next input's equal pair maps onto them in order: no
// sample is dropped.
TEST(ConcatData, EqualChannelsOfOneInputStaySeparate) {
  TDataChannels c;
  c.NewFile();
  EXPECT_EQ(Add(c, 0, "LOG1", "Temp", "°C", "A"), 0);
  EXPECT_EQ(Add(c, 1, "LOG1", "Temp", "°C", "A"), 1);
  const float r0[] = {1, 2};
  ASSERT_TRUE(c.AddRecord(0.5, r0));
  c.NewFile();
  EXPECT_EQ(Add(c, 0, "LOG1", "Temp", "°C", "A"), 0);
  EXPECT_EQ(Add(c, 1, "LOG1", "Temp", "°C", "A"), 1);
  EXPECT_EQ(Add(c, 2, "LOG1", "Temp", "°C", "A"), 2);
  const float r1[] = {3, 4, 5};
  ASSERT_TRUE(c.AddRecord(1.0, r1));
  c.InitPointers();
  std::vector<float> rec(3);
  double t = 0;
  ASSERT_TRUE(c.NextRecord(t, rec));
  EXPECT_EQ(t, 0.5);
  EXPECT_EQ(rec[0], 1);
  EXPECT_EQ(rec[1], 2);
  EXPECT_TRUE(IsNoValue(rec[2]));
  ASSERT_TRUE(c.NextRecord(t, rec));
  EXPECT_EQ(rec, (std::vector<float>{3, 4, 5}));
  EXPECT_FALSE(c.NextRecord(t, rec));
}

// A channel's samples must rise strictly: inside one input, and from one input to the next. Channels of another
// logger may share or interleave times.
TEST(ConcatData, OverlapRule) {
  const float v[] = {1};
  TDataChannels c;
  c.NewFile();
  Add(c, 0, "LOG1", "T", "C", "");
  EXPECT_TRUE(c.AddRecord(-1.0, v));  // before the merged start is allowed, and still checked afterwards
  EXPECT_FALSE(c.AddRecord(-1.0, v));
  EXPECT_FALSE(c.AddRecord(-2.0, v));
  EXPECT_TRUE(c.AddRecord(2.0, v));
  EXPECT_FALSE(c.AddRecord(std::numeric_limits<double>::quiet_NaN(), v));
  c.NewFile();
  Add(c, 0, "LOG2", "T", "C", "");  // another logger: any time
  EXPECT_TRUE(c.AddRecord(0.0, v));
  EXPECT_TRUE(c.AddRecord(2.0, v));
  c.NewFile();
  Add(c, 0, "LOG1", "T", "C", "");
  EXPECT_FALSE(c.AddRecord(2.0, v));  // equal to the last sample of LOG1
  EXPECT_TRUE(c.AddRecord(2.5, v));
  // An input without channels stores nothing and refuses nothing.
  c.NewFile();
  EXPECT_TRUE(c.AddRecord(0.0, nullptr));
  EXPECT_TRUE(c.AnySample());
}

// Records of two loggers merged by time: equal times share one record, the other channels hold the no-value marker,
// and markers read from an input pass through unchanged.
TEST(ConcatData, RecordsMergedByTime) {
  const float gap = std::bit_cast<float>(cGAP_BITS);
  TDataChannels c;
  c.NewFile();
  Add(c, 0, "A", "T", "C", "");
  for (double t : {0.0, 2.0, 4.0}) {
    const float v[] = {float(t)};
    ASSERT_TRUE(c.AddRecord(t, v));
  }
  c.NewFile();
  Add(c, 0, "B", "T", "C", "");
  Add(c, 1, "B", "H", "%", "");
  for (double t : {1.0, 2.0, 5.0}) {
    const float v[] = {float(10 + t), t == 5.0 ? gap : NoValueSingle()};
    ASSERT_TRUE(c.AddRecord(t, v));
  }
  EXPECT_FALSE(TDataChannels().AnySample());
  c.InitPointers();
  std::vector<float> rec(3);
  double t = 0;
  std::vector<double> times;
  std::vector<std::vector<uint32_t>> bits;
  while (c.NextRecord(t, rec)) {
    times.push_back(t);
    std::vector<uint32_t> b;
    for (float f : rec) b.push_back(std::bit_cast<uint32_t>(f));
    bits.push_back(b);
  }
  const uint32_t nv = cNOVALUE_BITS;
  auto f = [](float x) { return std::bit_cast<uint32_t>(x); };
  EXPECT_EQ(times, (std::vector<double>{0, 1, 2, 4, 5}));
  EXPECT_EQ(bits, (std::vector<std::vector<uint32_t>>{
                      {f(0), nv, nv}, {nv, f(11), nv}, {f(2), f(12), nv}, {f(4), nv, nv}, {nv, f(15), cGAP_BITS}}));
}

}  // namespace
