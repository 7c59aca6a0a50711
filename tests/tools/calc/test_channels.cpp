// The time-aligned channel cursor: interpolation, exact hits, no previous sample, the binary search, the
// calculation walk over inputs of different spans, and the writer walk that keeps every point of every curve.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "CalcChannels.h"
#include "DataBlocks.h"

using namespace tz8;
using namespace tz8::calc;

namespace {

// A set of channels with the given sample times (value = 10 * time + channel index).
void Fill(TCalcChannels& set, const std::vector<std::vector<double>>& times) {
  set.Clear();
  for (size_t c = 0; c < times.size(); ++c) {
    set.Add();
    for (double t : times[c]) set.AddData(int(c), t, 10 * t + double(c));
  }
}

bool IsNoValueMarker(float v) { return std::bit_cast<uint32_t>(v) == cNOVALUE_BITS; }

}  // namespace

TEST(CalcChannels, CalculateInterpolatesAndHitsSamplesExactly) {
  TCalcChannels set;
  set.Add();
  set.AddData(0, 0.0, 1.0);
  set.AddData(0, 10.0, 3.0);
  set.AddData(0, 20.0, 0.1f);
  TCalcChannel& c = set.GetItem(0);
  struct TCase {
    int readPtr;
    double time;
    double value;
  };
  const TCase cases[] = {
      {0, 0.0, 1.0},            // exact hit of the first sample
      {0, -5.0, 0.0},           // no sample before the current one: 0
      {1, 10.0, 3.0},           // exact hit
      {1, 5.0, 2.0},            // halfway between 1 and 3
      {1, 2.5, 1.5},            //
      {2, 20.0, double(0.1f)},  // exact hit gives the stored Single with no interpolation error
      {2, 15.0, (3.0 + double(0.1f)) / 2},
  };
  for (const TCase& k : cases) {
    c.ReadPtr = k.readPtr;
    EXPECT_DOUBLE_EQ(c.Calculate(k.time), k.value) << k.readPtr << " " << k.time;
  }
  // Two samples at one time: the line cannot be computed, 0.
  TCalcChannels same;
  same.Add();
  same.AddData(0, 1.0, 5.0);
  same.AddData(0, 1.0, 7.0);
  same.GetItem(0).ReadPtr = 1;
  EXPECT_EQ(same.GetItem(0).Calculate(0.5), 0.0);
}

TEST(CalcChannels, GetValueOnlyAtTheCurrentSampleOfAUsedChannel) {
  TCalcChannels set;
  Fill(set, {{0, 10, 20}});
  set.ClearPointers();
  TCalcChannel& c = set.GetItem(0);
  EXPECT_EQ(c.GetValue(0), 0.0f);
  EXPECT_TRUE(IsNoValueMarker(c.GetValue(5)));  // between samples
  c.bUsed = false;
  EXPECT_TRUE(IsNoValueMarker(c.GetValue(0)));
}

TEST(CalcChannels, AddDataOutsideTheListChangesNothing) {
  TCalcChannels set;
  Fill(set, {{1}, {}});
  set.AddData(-1, 5, 5);
  set.AddData(2, 5, 5);
  EXPECT_EQ(set.GetItem(0).Count(), 1);
  EXPECT_EQ(set.GetItem(1).Count(), 0);
  EXPECT_THROW(set.GetItem(2), std::out_of_range);
}

TEST(CalcChannels, BinarySearchFindsFirstSampleAtOrAfter) {
  TCalcChannels set;
  Fill(set, {{1, 3, 5, 7, 9}, {4}});
  struct TCase {
    double x;
    int index;
  };
  const TCase cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {7, 3}, {8, 4}, {9, 4}, {9.5, -1}};
  for (const TCase& k : cases) EXPECT_EQ(FindFirstAtOrAfter(set.GetItem(0), k.x), k.index) << k.x;
  EXPECT_EQ(FindFirstAtOrAfter(set.GetItem(1), 4), 0);
  EXPECT_EQ(FindFirstAtOrAfter(set.GetItem(1), 5), -1);
}

TEST(CalcChannels, InitPointersRefusals) {
  TCalcChannels set;
  Fill(set, {{0, 1}, {}});
  EXPECT_FALSE(set.InitPointers());  // nothing used
  set.GetItem(1).bUsed = true;
  EXPECT_FALSE(set.InitPointers());  // a used channel without samples
  Fill(set, {{-1, 0}});
  set.GetItem(0).bUsed = true;
  EXPECT_FALSE(set.InitPointers());  // the first used channel starts at exactly -1
  Fill(set, {{3, 4}, {0, 1, 2}});
  set.GetItem(0).bUsed = set.GetItem(1).bUsed = true;
  ASSERT_TRUE(set.InitPointers());
  EXPECT_EQ(set.GetItem(0).ReadPtr, 0);
  EXPECT_EQ(set.GetItem(1).ReadPtr, 0);
  EXPECT_EQ(set.GetTime(), 0.0);
}

// Two inputs at 0, 10, 20 and 5, 15, 25: the walk visits 0, 5, 10, 15, 20; at 0 the second input contributes 0, at
// 10 its interpolation between 5 and 15; the walk ends after 20, where the first input has no further sample.
TEST(CalcChannels, CalculationWalkOverInputsOfDifferentSpans) {
  TCalcChannels set;
  Fill(set, {{0, 10, 20}, {5, 15, 25}});
  set.GetItem(0).bUsed = set.GetItem(1).bUsed = true;
  ASSERT_TRUE(set.InitPointers());
  std::vector<double> times, second;
  while (true) {
    const double t = set.GetTime();
    times.push_back(t);
    second.push_back(set.GetItem(1).Calculate(t));
    if (!set.Next(t, false)) break;
  }
  EXPECT_EQ(times, (std::vector<double>{0, 5, 10, 15, 20}));
  EXPECT_EQ(second, (std::vector<double>{0, 51, 101, 151, 201}));
}

// Curve A at 0, 1, 2 and curve B at 0, 1, 3, 4: records at 0 and 1 hold both, the record at 2 holds A and a no-value
// for B, and B's points at 3 and 4 follow with a no-value for A: nothing of either curve is lost.
TEST(CalcChannels, WriterWalkWritesEveryPointOfEveryCurve) {
  TCalcChannels set;
  Fill(set, {{0, 1, 2}, {0, 1, 3, 4}, {}});
  ASSERT_TRUE(set.ClearPointers());
  EXPECT_FALSE(set.GetItem(2).bUsed);  // an empty curve takes no part
  std::vector<double> times;
  std::vector<std::vector<bool>> present;
  while (true) {
    const double t = set.GetTime();
    times.push_back(t);
    present.push_back({!IsNoValueMarker(set.GetItem(0).GetValue(t)), !IsNoValueMarker(set.GetItem(1).GetValue(t)),
                       !IsNoValueMarker(set.GetItem(2).GetValue(t))});
    if (!set.Next(t, true)) break;
  }
  EXPECT_EQ(times, (std::vector<double>{0, 1, 2, 3, 4}));
  const std::vector<std::vector<bool>> expected = {
      {true, true, false}, {true, true, false}, {true, false, false}, {false, true, false}, {false, true, false}};
  EXPECT_EQ(present, expected);
  EXPECT_FALSE(set.AnyUsed());
}

TEST(CalcChannels, ClearPointersOnEmptyChannelsLeavesNoneUsed) {
  TCalcChannels set;
  Fill(set, {{}, {}});
  EXPECT_TRUE(set.ClearPointers());
  EXPECT_FALSE(set.AnyUsed());
}

// Next with false ends at once when a channel at the time has no further sample; channels visited before keep
// their advance.
TEST(CalcChannels, NextEndsAtTheFirstExhaustedChannel) {
  TCalcChannels set;
  Fill(set, {{0, 1}, {0}, {0, 2}});
  set.ClearPointers();
  EXPECT_FALSE(set.Next(0, false));
  EXPECT_EQ(set.GetItem(0).ReadPtr, 1);  // advanced before the exhausted channel
  EXPECT_FALSE(set.GetItem(1).bUsed);
  EXPECT_EQ(set.GetItem(2).ReadPtr, 0);  // not visited
}
