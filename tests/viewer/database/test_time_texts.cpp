// Time texts of the model: relative times in all formats, signed differences, absolute date-times and seconds.
#include <gtest/gtest.h>

#include "DataBase.h"
#include "QStringPrinter.h"

using namespace tz8;
using namespace tz8::chart;
using namespace tz8::viewer;

namespace {

// Formats 8 and -1 give the same text as format 0, so the table also covers format numbers outside
// 1 to 7.
TEST(RelTimeStr, AllFormats) {
  const double d = 90061.5 / 86400;  // 1 day 01:01:01.500
  const struct {
    int format;
    const char* text;
  } cases[] = {
      {0, "1+01:01:01.500"}, {1, "25:01:01.500"}, {2, "1501:01.500"}, {3, "1+01:01:01"},     {4, "25:01:01"},
      {5, "1501:01"},        {6, "1+01:01"},      {7, "1+01"},        {8, "1+01:01:01.500"}, {-1, "1+01:01:01.500"},
  };
  for (const auto& c : cases) EXPECT_EQ(TDataBase::RelTimeStr(c.format, d), c.text) << c.format;
}

TEST(RelTimeStr, RoundsToTheMillisecondBeforeSplitting) {
  // 25689 s = 7*3600 + 8*60 + 9, so the split is 07:08:09 with zero milliseconds.
  EXPECT_EQ(TDataBase::RelTimeStr(0, 25689.0 / 86400), "0+07:08:09.000");
  // 1.2345 ms rounds to 1 ms.
  EXPECT_EQ(TDataBase::RelTimeStr(0, 0.0012345 / 86400), "0+00:00:00.001");
  // just below a whole day: the day count follows the rounded time
  EXPECT_EQ(TDataBase::RelTimeStr(0, 86399.9996 / 86400), "1+00:00:00.000");
  // Format 2 shows zero with an unpadded minute count.
  EXPECT_EQ(TDataBase::RelTimeStr(2, 0), "0:00.000");
}

class TimeTextTest : public ::testing::Test {
 protected:
  // FChart is declared before FDb, so it is built first and is already alive when FDb receives its
  // address.
  TimeTextTest() : FDb(&FChart, nullptr) {}
  TChart FChart;
  TDataBase FDb;
};

TEST_F(TimeTextTest, SecondsWithTheAxisAndCursorFormats) {
  FDb.Axis_XTypeSet(0);
  FDb.Axis_FormatSet(0, "0.0");
  FDb.Cursor_FormatSet(0, "0.000");
  FDb.Cursor_FormatSet(2, "0");
  EXPECT_EQ(FDb.GetXValueStr(0, 12.345), "12.3");
  EXPECT_EQ(FDb.GetXValueStr(1, 12.345), "12.3");
  EXPECT_EQ(FDb.GetXValueStr(2, 12.345), "12.345");
  EXPECT_EQ(FDb.GetXValueStr(3, 12.345), "12");
  // Kind 4 keeps the sign and shows three decimals.
  EXPECT_EQ(FDb.GetXValueStr(4, -1.5), "-1.500");
  EXPECT_EQ(FDb.GetXValueStr(5, 2), "2.0");
  EXPECT_EQ(FDb.GetXValueStr(6, 2), "");
  EXPECT_TRUE(FChart.BottomAxis().RoundFirstLabel());
}

TEST_F(TimeTextTest, RelativeTimes) {
  FDb.Axis_XTypeSet(1);
  EXPECT_FALSE(FChart.BottomAxis().RoundFirstLabel());
  FDb.Axis_FormatSet(0, "2");  // the relative format number as the axis format
  // A format number as axis format leaves the axis's own value format empty.
  EXPECT_EQ(FChart.BottomAxis().ValueFormat(), "");
  EXPECT_EQ(FDb.GetXValueStr(0, 90061.5), "1501:01.500");
  EXPECT_EQ(FDb.GetXValueStr(1, 90061.5), "1+01:01:01.500");
  EXPECT_EQ(FDb.GetXValueStr(3, 90061.5), "1+01:01:01.500");
  // Kind 4 puts the sign before the day count, and kind 5 gives the unsigned form.
  EXPECT_EQ(FDb.GetXValueStr(4, -61), "-0+00:01:01.000");
  EXPECT_EQ(FDb.GetXValueStr(5, 61), "0+00:01:01.000");
  FDb.Axis_FormatSet(0, "hh:nn");  // no number: format 0 for the labels
  EXPECT_EQ(FDb.GetXValueStr(0, 90061.5), "1+01:01:01.500");
}

TEST_F(TimeTextTest, AbsoluteDateTimes) {
  FDb.SetStartTime(4889.25);  // 2013-05-21 06:00 (days since 2000-01-01)
  FDb.Axis_XTypeSet(2);
  FDb.Axis_FormatSet(0, "dd.mm.yyyy hh:mm:ss");
  // 3723 s = 01:02:03, added to the 06:00 start time.
  EXPECT_EQ(FDb.GetXValueStr(0, 3723), "21.05.2013 07:02:03");
  // Kind 1 ignores the axis format and adds milliseconds.
  EXPECT_EQ(FDb.GetXValueStr(1, 3723.25), "2013-05-21 07:02:03.250");
  EXPECT_EQ(FDb.GetXValueStr(2, 0), "2013-05-21 06:00:00.000");
  // Kinds 4 and 5 remain relative differences under absolute x type; 86400 s is one whole day.
  EXPECT_EQ(FDb.GetXValueStr(4, -61), "-0+00:01:01.000");
  EXPECT_EQ(FDb.GetXValueStr(5, 86400), "1+00:00:00.000");
}

}  // namespace
