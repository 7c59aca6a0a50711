// The table window: rows merged on demand from curves with their own times, moved forwards and backwards, never
// more than 50 rows, and rebuilt when curves are shown or hidden.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "DataBase.h"
#include "QStringPrinter.h"

using namespace tz8;
using namespace tz8::chart;
using namespace tz8::viewer;

namespace {

class TableTest : public ::testing::Test {
 protected:
  TableTest() : FDb(&FChart, [this](int a) { FActions.push_back(a); }) {
    FDb.SetsFilename("t.qlg");
    FDb.Axis_FormatSet(0, "0.###");
  }

  void AddCurve(const std::vector<double>& xs, double yOffset = 0) {
    auto* s = FChart.AddSeries<TFastLineSeries>();
    for (double x : xs) s->AddXY(x, x + yOffset);
    s->SetValueFormat("0.0");
    FDb.Settings().CurveList.Add(std::make_unique<TMseSettingsCurve>());
  }

  // The rows made so far as "time: value|value".
  std::vector<std::string> Rows(int curves) {
    std::vector<std::string> rows;
    for (int r = 0; r < FDb.Table_RowCount(); ++r) {
      std::string row = FDb.Table_GetTime(r).toStdString() + ":";
      for (int c = 0; c < curves; ++c) row += (c ? "|" : " ") + FDb.Table_GetValue(c, r).toStdString();
      rows.push_back(row);
    }
    return rows;
  }

  TChart FChart;
  std::vector<int> FActions;
  TDataBase FDb;
};

TEST_F(TableTest, CurvesWithTheirOwnTimesMergeIntoRows) {
  AddCurve({0, 10, 20});
  AddCurve({5, 15}, 100);
  FDb.Table_SetFirstRow(0);
  EXPECT_EQ(FActions.back(), 0);
  EXPECT_EQ(FDb.Table_GetValue(0, 4), "20.0");  // makes rows 0 to 4
  EXPECT_EQ(Rows(2), (std::vector<std::string>{"0: 0.0|", "5: |105.0", "10: 10.0|", "15: |115.0", "20: 20.0|"}));
  EXPECT_EQ(FDb.Table_GetValue(0, 5), "");  // the data ends
  EXPECT_EQ(FDb.Table_RowCount(), 5);
}

TEST_F(TableTest, EqualTimesShareOneRow) {
  AddCurve({1, 2, 3});
  AddCurve({1, 2, 3}, 10);
  FDb.Table_SetFirstRow(0);
  FDb.Table_GetValue(0, 10);
  EXPECT_EQ(Rows(2), (std::vector<std::string>{"1: 1.0|11.0", "2: 2.0|12.0", "3: 3.0|13.0"}));
}

TEST_F(TableTest, StartsAtTheNextTimeAndMovesBack) {
  AddCurve({10, 20});
  FDb.Table_SetFirstRow(12);
  EXPECT_EQ(FDb.Table_GetTime(0), "");  // no row asked for yet
  EXPECT_EQ(FDb.Table_GetValue(0, 0), "20.0");
  FDb.Table_MoveFirstRow(-1);
  EXPECT_EQ(Rows(1), (std::vector<std::string>{"10: 10.0", "20: 20.0"}));
  EXPECT_EQ(FDb.Table_GetFirstTime(), 10);
}

TEST_F(TableTest, ATimeBeyondTheDataShowsTheLastTimeOnly) {
  AddCurve({1, 2, 3});
  FDb.Table_SetFirstRow(99);
  EXPECT_EQ(FDb.Table_GetValue(0, 0), "3.0");
  EXPECT_EQ(FDb.Table_GetValue(0, 1), "");
  FDb.Table_MoveFirstRow(5);  // moving on keeps the last row
  EXPECT_EQ(Rows(1), (std::vector<std::string>{"3: 3.0"}));
}

TEST_F(TableTest, TheWindowHoldsFiftyRowsAndMovesBothWays) {
  std::vector<double> xs;
  for (int i = 0; i < 200; ++i) xs.push_back(i);
  AddCurve(xs);
  FDb.Table_SetFirstRow(0);
  EXPECT_EQ(FDb.Table_GetValue(0, 49), "49.0");
  EXPECT_EQ(FDb.Table_GetValue(0, 50), "");  // row 50 or more is never made
  EXPECT_EQ(FDb.Table_RowCount(), 50);
  FDb.Table_MoveFirstRow(10);
  EXPECT_EQ(FDb.Table_GetFirstTime(), 10);
  EXPECT_EQ(FDb.Table_GetValue(0, 49), "59.0");
  FDb.Table_MoveFirstRow(-15);  // adding rows in front drops rows at the end
  EXPECT_EQ(FDb.Table_GetFirstTime(), 0);
  EXPECT_EQ(FDb.Table_RowCount(), 50);
  EXPECT_EQ(FDb.Table_GetValue(0, 49), "49.0");
  FDb.Table_MoveFirstRow(-3);  // nothing before the first point
  EXPECT_EQ(FDb.Table_GetFirstTime(), 0);
  FDb.Table_MoveFirstRow(1000);  // moving on beyond the rows made keeps the last of them
  EXPECT_EQ(FDb.Table_RowCount(), 1);
  EXPECT_EQ(FDb.Table_GetValue(0, 0), "49.0");
  EXPECT_EQ(FDb.Table_GetValue(0, 1), "50.0");
}

TEST_F(TableTest, AHiddenCurveGivesNoCellsUntilTheWindowIsRebuilt) {
  AddCurve({0, 2, 4});
  AddCurve({1, 3}, 100);
  FDb.Curve_AxisSet(0, 1);
  FDb.Curve_AxisSet(1, 0);
  FDb.Table_SetFirstRow(0);
  FDb.Table_GetValue(0, 5);
  EXPECT_EQ(Rows(2), (std::vector<std::string>{"0: 0.0|", "2: 2.0|", "4: 4.0|"}));
  FDb.Curve_AxisSet(1, 1);
  FDb.Table_RecalcFirstRow();
  FDb.Table_GetValue(0, 5);
  EXPECT_EQ(Rows(2), (std::vector<std::string>{"0: 0.0|", "1: |101.0", "2: 2.0|", "3: |103.0", "4: 4.0|"}));
}

TEST_F(TableTest, AlarmCellsFollowTheCurveLimits) {
  AddCurve({0, 10, 20});
  TMseSettingsCurve& c = *FDb.Settings().CurveList.Items(0);
  c.LAlarm.Value = 2;
  c.LValue1.Value = 15;
  FDb.Table_SetFirstRow(0);
  EXPECT_FALSE(FDb.Table_IsAlarm(0, 1));
  EXPECT_TRUE(FDb.Table_IsAlarm(0, 2));
  EXPECT_FALSE(FDb.Table_IsAlarm(0, 3));  // no value
}

// Walking the window forwards and backwards through random curves always shows each time once, in order, with the
// values of exactly the curves that have a point there.
TEST_F(TableTest, RandomCurvesMatchAFullMerge) {
  std::mt19937 rng(3);
  const int curves = 4;
  std::set<double> all;
  std::vector<std::set<double>> sets(curves);
  for (int c = 0; c < curves; ++c) {
    for (int i = 0; i < 120; ++i) sets[c].insert(static_cast<int>(rng() % 400) / 2.0);
    AddCurve(std::vector<double>(sets[c].begin(), sets[c].end()), c * 1000);
    all.insert(sets[c].begin(), sets[c].end());
  }
  const std::vector<double> times(all.begin(), all.end());
  auto check = [&](size_t first) {
    for (int r = 0; r < FDb.Table_RowCount(); ++r) {
      double t = 0;
      ASSERT_TRUE(FDb.Table_GetTimeValue(r, t));
      ASSERT_EQ(t, times[first + r]) << "row " << r;
      for (int c = 0; c < curves; ++c) {
        const QString v = FDb.Table_GetValue(c, r);
        EXPECT_EQ(v.isEmpty(), !sets[c].count(t)) << t << " curve " << c;
      }
    }
  };
  FDb.Table_SetFirstRow(times[0]);
  size_t first = 0;
  FDb.Table_GetValue(0, 49);
  check(first);
  for (int step = 0; step < 40; ++step) {
    const int move = static_cast<int>(rng() % 21) - 10;
    FDb.Table_MoveFirstRow(move);
    FDb.Table_GetValue(0, 49);
    double t0 = 0;
    ASSERT_TRUE(FDb.Table_GetTimeValue(0, t0));
    first = std::lower_bound(times.begin(), times.end(), t0) - times.begin();
    check(first);
    const size_t expectRows = std::min<size_t>(50, times.size() - first);
    EXPECT_EQ(static_cast<size_t>(FDb.Table_RowCount()), expectRows);
  }
}

}  // namespace
