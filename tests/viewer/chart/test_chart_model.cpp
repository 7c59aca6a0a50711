// The chart model without a widget: point storage, series, axes (automatic and fixed ranges, rounding, labels),
// pixel conversion, tools and change notification.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "Chart.h"
#include "QStringPrinter.h"

using namespace tz8::chart;

namespace {

// Runs the chunked point store side by side with a plain vector that holds the same points, and
// compares them point by point. Every edit is applied to both, so any change in order, value or
// null flag shows up as a mismatch at its index.
TEST(SeriesData, MatchesAPlainListAcrossChunksUnderRandomEdits) {
  TSeriesData data;
  std::vector<std::tuple<double, double, bool>> ref;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> xs(0, 1000);
  // More than three times cChunkCapacity points are appended, so the store fills several chunks.
  // Every 97th point, starting with point 0, is null.
  for (int i = 0; i < 3 * cChunkCapacity + 100; ++i) {
    const double x = i * 0.5;
    const bool isNull = i % 97 == 0;
    data.Append(x, -i, isNull);
    ref.emplace_back(x, -i, isNull);
  }
  // inserts and deletes near chunk borders and at random places (each shifts the tail: keep them few)
  for (int i = 0; i < 60; ++i) {
    // For odd i, x repeats the x of a stored point within three indexes of index cChunkCapacity,
    // so the store holds points of equal x near a chunk border. For even i, x lies up to 15000
    // either side of 1.5 × cChunkCapacity, which is the x of index 3 × cChunkCapacity. It can fall
    // before the first point or past the last.
    const double x = i % 2 ? (cChunkCapacity + i % 7 - 3) * 0.5 : xs(rng) * 30 + 3 * cChunkCapacity * 0.5 - 15000;
    const int pos = data.InsertSorted(x, i, i % 3 == 0);
    // upper_bound puts a new x after every stored point with the same x. InsertSorted must answer
    // that same index.
    auto it = std::upper_bound(ref.begin(), ref.end(), x, [](double v, const auto& t) { return v < std::get<0>(t); });
    EXPECT_EQ(pos, it - ref.begin());
    ref.insert(it, {x, i, i % 3 == 0});
    if (i % 5 == 0) {
      // The point to delete is chosen among the last 20000 entries of the reference.
      const int del = static_cast<int>(ref.size() - 1 - rng() % 20000);
      data.Delete(del);
      ref.erase(ref.begin() + del);
    }
  }
  ASSERT_EQ(data.Count(), static_cast<int>(ref.size()));
  // The expected limits skip null points, because YRange leaves them out.
  double yMin = 1e300, yMax = -1e300;
  for (int i = 0; i < data.Count(); ++i) {
    ASSERT_EQ(data.X(i), std::get<0>(ref[i])) << i;
    ASSERT_EQ(data.Y(i), std::get<1>(ref[i])) << i;
    ASSERT_EQ(data.IsNull(i), std::get<2>(ref[i])) << i;
    if (!std::get<2>(ref[i])) {
      yMin = std::min(yMin, std::get<1>(ref[i]));
      yMax = std::max(yMax, std::get<1>(ref[i]));
    }
  }
  double lo = 0, hi = 0;
  ASSERT_TRUE(data.YRange(lo, hi));
  EXPECT_EQ(lo, yMin);
  EXPECT_EQ(hi, yMax);
  // about 12 bytes per point once the chunks are full
  EXPECT_LT(data.MemoryBytes(), static_cast<size_t>(data.Count()) * 13 + cChunkCapacity * 13);
}

// Two series share one column of x values. Series a gets a y for every x, and series b gets a y
// for only the first 100.
TEST(SeriesData, SharedXValuesAreCopiedOnlyWhenTheSeriesChanges) {
  auto column = std::make_shared<TXColumn>();
  for (int i = 0; i < 2 * cChunkCapacity + 5; ++i) column->Append(i * 0.25);
  TSeriesData a, b;
  a.ShareX(column);
  b.ShareX(column);
  for (int i = 0; i < column->Count(); ++i) {
    a.AppendY(static_cast<float>(i), false);
    if (i < 100) b.AppendY(static_cast<float>(-i), i == 3);
  }
  // The column has no further x, so this y is dropped and the count stays at the column's count.
  a.AppendY(1, false);  // nothing beyond the column
  EXPECT_EQ(a.Count(), column->Count());
  EXPECT_TRUE(a.SharesX());
  EXPECT_EQ(a.X(cChunkCapacity + 1), (cChunkCapacity + 1) * 0.25);
  // The chunk pointer is the column's own, so the x values were not copied.
  EXPECT_EQ(a.ChunkX(1), column->ChunkData(1));
  // Without its own x values, the series costs under 5 bytes per point.
  EXPECT_LT(a.MemoryBytes(), static_cast<size_t>(a.Count()) * 5 + cChunkCapacity * 5);
  EXPECT_TRUE(b.IsNull(3));
  // x = i × 0.25, so x = 10 is at index 40. The first x above 10 is at index 41.
  EXPECT_EQ(b.UpperBound(10), 41);

  // a point off the column: the series takes its own copy first
  b.Append(1000, 7, false);
  // Appending an x that is not in the column gives b its own copy of its 100 x values. The null
  // flag at index 3 survives the copy.
  EXPECT_FALSE(b.SharesX());
  ASSERT_EQ(b.Count(), 101);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(b.X(i), i * 0.25);
  EXPECT_EQ(b.X(100), 1000);
  EXPECT_TRUE(b.IsNull(3));
  // Series a still uses the column after b detached.
  EXPECT_TRUE(a.SharesX());

  // Deleting a point also ends the sharing. The remaining points shift down one place: x(0)
  // becomes 0.25 and y(0) becomes 1.
  a.Delete(0);
  EXPECT_FALSE(a.SharesX());
  EXPECT_EQ(a.X(0), 0.25);
  EXPECT_EQ(a.Y(0), 1);
}

// Fills a series on a shared column in bulk. YSpace gives a pointer to room for y values, and
// CommitY takes k of them with their minimum and maximum, which feed the y limits.
TEST(SeriesData, BulkValuesOnSharedXFillChunksAndLimits) {
  auto column = std::make_shared<TXColumn>();
  const int n = cChunkCapacity + 100;
  for (int i = 0; i < n; ++i) column->Append(i * 0.5);
  TSeriesData own;
  int room = -1;
  // A series with its own x values offers no bulk room and reports 0.
  EXPECT_EQ(own.YSpace(room), nullptr);  // own x: no bulk appends
  EXPECT_EQ(room, 0);
  TSeriesData d;
  d.ShareX(column);
  d.AppendY(7, true);  // a null point first: not in the limits
  int written = 1;
  while (written < n) {
    float* out = d.YSpace(room);
    ASSERT_NE(out, nullptr);
    ASSERT_GT(room, 0);
    // The room never exceeds the column entries that still lack a y.
    ASSERT_LE(room, n - written);
    const int k = std::min(room, 1000);
    float lo = 1e9f, hi = -1e9f;
    for (int j = 0; j < k; ++j) {
      out[j] = static_cast<float>((written + j) % 50);
      lo = std::min(lo, out[j]);
      hi = std::max(hi, out[j]);
    }
    d.CommitY(k, lo, hi);
    written += k;
  }
  EXPECT_EQ(d.YSpace(room), nullptr);  // the column has no further entry
  ASSERT_EQ(d.Count(), n);
  EXPECT_TRUE(d.IsNull(0));
  EXPECT_FALSE(d.IsNull(n - 1));
  EXPECT_EQ(d.X(n - 1), (n - 1) * 0.5);
  EXPECT_EQ(d.Y(cChunkCapacity + 3), float((cChunkCapacity + 3) % 50));
  double min = 0, max = 0;
  ASSERT_TRUE(d.YRange(min, max));
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 49);
  // Committing zero values ignores the limits it is given.
  d.CommitY(0, 100, 200);  // nothing taken: limits unchanged
  ASSERT_TRUE(d.YRange(min, max));
  EXPECT_EQ(max, 49);
}

// The store keeps y as a float. So 0.1 reads back as float 0.1 widened, while 1013.25 is exact in
// a float and reads back unchanged.
TEST(SeriesData, YIsKeptAtTheSinglePrecisionOfTheSamples) {
  TSeriesData d;
  d.Append(0, 0.1, false);
  EXPECT_EQ(d.Y(0), static_cast<double>(0.1f));
  d.Append(1, 1013.25, false);
  EXPECT_EQ(d.Y(1), 1013.25);
}

// AddXY inserts in x order, and an equal x goes after the points already there. Labels move with
// their points.
TEST(Series, AddXYKeepsAscendingXAndLabelsFollowTheirPoints) {
  TChart chart;
  auto* s = chart.AddSeries<TPointSeries>();
  s->AddXY(10, 1, "ten");
  s->AddXY(5, 2);
  s->AddXY(10, 3, "second ten");
  s->AddNullXY(7, 99);
  s->AddXY(1, 4, "one");
  ASSERT_EQ(s->Count(), 5);
  const double expectX[] = {1, 5, 7, 10, 10};
  const double expectY[] = {4, 2, 99, 1, 3};
  const char* expectLabel[] = {"one", "", "", "ten", "second ten"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s->XValue(i), expectX[i]);
    EXPECT_EQ(s->YValue(i), expectY[i]);
    EXPECT_EQ(s->MarkText(i), QString::fromUtf8(expectLabel[i]));
    EXPECT_EQ(s->IsNull(i), i == 2);
  }
  // the null point carries its y but takes no part in the y limits
  EXPECT_EQ(s->MinYValue(), 1);
  EXPECT_EQ(s->MaxYValue(), 4);
  EXPECT_EQ(s->MinXValue(), 1);
  EXPECT_EQ(s->MaxXValue(), 10);
}

// A fast line breaks at nulls only when it is set to tnDontPaint and also told not to ignore
// nulls. A plain line series needs only tnDontPaint.
TEST(Series, NullsBreakTheLineOnlyWhenAskedTo) {
  TChart chart;
  auto* fast = chart.AddSeries<TFastLineSeries>();
  auto* line = chart.AddSeries<TLineSeries>();
  EXPECT_FALSE(fast->BreaksAtNulls());
  fast->SetTreatNulls(TTreatNulls::tnDontPaint);
  EXPECT_FALSE(fast->BreaksAtNulls());  // a fast line ignores nulls until told otherwise
  fast->SetIgnoreNulls(false);
  EXPECT_TRUE(fast->BreaksAtNulls());
  EXPECT_FALSE(line->BreaksAtNulls());
  line->SetTreatNulls(TTreatNulls::tnDontPaint);
  EXPECT_TRUE(line->BreaksAtNulls());
}

// ChangeSeriesType puts a new object at the same index. It keeps the shared points and every
// setting, and it points tools at the new object. Asking for the kind the series already has
// answers the same object.
TEST(Series, ChangingTheKindKeepsPointsAndSettingsAndToolReferences) {
  TChart chart;
  chart.AddSeries<TFastLineSeries>();
  auto* s = chart.AddSeries<TLineSeries>();
  s->AddXY(1, 2);
  s->AddXY(2, 3);
  s->SetTitle("T");
  s->SetSeriesColor(clBlue);
  s->SetVertAxis(TVertAxis::aRightAxis);
  s->SetLineWidth(4);
  s->SetValueFormat("0.0");
  s->SetActive(false);
  s->SetTag(1);
  auto* cursor = chart.AddTool<TCursorTool>();
  cursor->SetSeries(s);
  const auto data = s->Data();

  TChartSeries* p = chart.ChangeSeriesType(1, TSeriesKind::skPoint);
  ASSERT_NE(dynamic_cast<TPointSeries*>(p), nullptr);
  EXPECT_EQ(chart.Series(1), p);
  EXPECT_EQ(p->Data(), data);  // the points moved, nothing was copied
  EXPECT_EQ(p->Title(), "T");
  EXPECT_EQ(p->SeriesColor(), clBlue);
  EXPECT_EQ(p->VertAxis(), TVertAxis::aRightAxis);
  EXPECT_EQ(p->LinePen().Width, 4);
  EXPECT_EQ(p->ValueFormat(), "0.0");
  EXPECT_FALSE(p->Active());
  EXPECT_EQ(p->Tag(), 1);
  EXPECT_EQ(cursor->Series(), p);
  EXPECT_EQ(chart.ChangeSeriesType(1, TSeriesKind::skPoint), p);

  chart.DeleteSeries(1);
  // Deleting the series clears the cursor tool's reference to it.
  EXPECT_EQ(cursor->Series(), nullptr);
  EXPECT_EQ(chart.SeriesCount(), 1);
}

TEST(Series, AdoptedPointsAreTheSameObjectTheSeriesShares) {
  TChart chart;
  auto* s = chart.AddSeries<TFastLineSeries>();
  auto data = std::make_shared<TSeriesData>();
  data->Append(0, 1, false);
  data->Append(1, 2, true);
  TSeriesData* raw = data.get();
  s->AdoptData(std::move(data));
  EXPECT_EQ(s->Data().get(), raw);
  EXPECT_EQ(s->Count(), 2);
  EXPECT_TRUE(s->IsNull(1));
}

// The pinned rounding rule of automatic left and right axes.
struct RoundCase {
  double dataMin, dataMax, axisMin, axisMax;
};

class AutoRounding : public ::testing::TestWithParam<RoundCase> {};

// EXPECT_EQ demands exact equality, so the rounded ends must be exact multiples of the step, with
// no sum of steps drifting off the grid.
TEST_P(AutoRounding, WidensToWholeStepsOfOneTwoOrFive) {
  const RoundCase c = GetParam();
  double min = c.dataMin, max = c.dataMax;
  TChartAxis::RoundAutoLimits(min, max);
  EXPECT_DOUBLE_EQ(min, c.axisMin);
  EXPECT_DOUBLE_EQ(max, c.axisMax);
  EXPECT_EQ(min, c.axisMin) << "no rounding noise";
  EXPECT_EQ(max, c.axisMax) << "no rounding noise";
}

// In every case the step is a tenth of the span, taken up to the next 1, 2 or 5 times a power of
// ten. For example, a span of 1950 gives 195 and so 200, and a span of 202.64 gives 20.26 and so
// 50.
INSTANTIATE_TEST_SUITE_P(Rule, AutoRounding,
                         ::testing::Values(RoundCase{0.3, 9.7, 0, 10},              // step 1
                                           RoundCase{12.34, 56.78, 10, 60},         // step 5
                                           RoundCase{-3.3, 1.2, -3.5, 1.5},         // step 0.5
                                           RoundCase{20.1, 20.9, 20.1, 20.9},       // step 0.1, already on the grid
                                           RoundCase{0.31, 0.37, 0.31, 0.37},       // step 0.01
                                           RoundCase{21.04, 21.96, 21, 22},         // step 0.1
                                           RoundCase{5, 5, 4.5, 5.5},               // equal: 10% either way
                                           RoundCase{0, 0, -1, 1},                  // zero: 1 either way
                                           RoundCase{-250, 1700, -400, 1800},       // step 200
                                           RoundCase{1013.2, 1013.2, 900, 1150}));  // 911.88..1114.52, step 50

// The left data range of 0.3 to 9.7 rounds to 0 to 10. The right range of 100 to 200 already lies
// on its grid. The null point widens only the bottom axis, through its x of 20.
TEST(Axis, AutomaticScalingFollowsTheDataUntilTheAxisIsFixed) {
  TChart chart;
  auto* left = chart.AddSeries<TFastLineSeries>();
  auto* right = chart.AddSeries<TFastLineSeries>();
  right->SetVertAxis(TVertAxis::aRightAxis);
  left->AddXY(0, 0.3);
  left->AddXY(10, 9.7);
  right->AddXY(-5, 100);
  right->AddXY(3, 200);
  right->AddNullXY(20, -1000);  // a null point does not scale the value axis
  EXPECT_EQ(chart.LeftAxis().Minimum(), 0);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 10);
  EXPECT_EQ(chart.RightAxis().Minimum(), 100);
  EXPECT_EQ(chart.RightAxis().Maximum(), 200);
  // the bottom axis takes the x range of all active series, unrounded
  EXPECT_EQ(chart.BottomAxis().Minimum(), -5);
  EXPECT_EQ(chart.BottomAxis().Maximum(), 20);

  left->AddXY(11, 23.1);
  // With 23.1 the span is 23.1, so the step is 5 and the maximum rounds up to 25.
  EXPECT_EQ(chart.LeftAxis().Maximum(), 25);

  chart.LeftAxis().SetMinMax(50, -50);  // either order
  EXPECT_FALSE(chart.LeftAxis().Automatic());
  left->AddXY(12, 1000);
  EXPECT_EQ(chart.LeftAxis().Minimum(), -50);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 50);
  chart.LeftAxis().SetAutomatic(true);
  // Turning automatic scaling back on rescales at once and includes the point of 1000 that was
  // added while the axis was fixed.
  EXPECT_EQ(chart.LeftAxis().Maximum(), 1000);

  // a hidden series takes no part
  right->SetActive(false);
  EXPECT_EQ(chart.BottomAxis().Minimum(), 0);
  EXPECT_EQ(chart.BottomAxis().Maximum(), 12);
}

TEST(Axis, ScrollShiftsTheRangeAndOneAutomaticEndCanStay) {
  TChart chart;
  auto* s = chart.AddSeries<TFastLineSeries>();
  for (int i = 0; i <= 100; ++i) s->AddXY(i, i);
  TChartAxis& bottom = chart.BottomAxis();
  // Scrolling moves both ends by 10, from 0–100 to 10–110, and fixes the axis.
  bottom.Scroll(10);
  EXPECT_FALSE(bottom.Automatic());
  EXPECT_EQ(bottom.Minimum(), 10);
  EXPECT_EQ(bottom.Maximum(), 110);

  // a sliding window: the maximum follows the data, the minimum is fixed by the caller
  bottom.SetAutomatic(true);
  bottom.SetAutomaticMinimum(false);
  // The maximum is 100 at this point, so the minimum is set to 40.
  bottom.SetMinimum(bottom.Maximum() - 60);
  EXPECT_EQ(bottom.Minimum(), 40);
  s->AddXY(101, 0);
  EXPECT_EQ(bottom.Maximum(), 101);
  EXPECT_TRUE(bottom.AutomaticMaximum());
  // With one end fixed, the axis as a whole no longer counts as automatic.
  EXPECT_FALSE(bottom.Automatic());
}

TEST(Axis, PixelsAndValuesConvertBothWays) {
  TChart chart;
  // A value maps to the left edge plus its fraction of the 501-pixel width: 50 of 0–100 gives 50 +
  // 0.5 × 501 = 300.5. The vertical axis counts up from the bottom edge of 220 by fractions of the
  // height of 201, so the value 0 sits at 220 − 100.5.
  chart.SetChartRect(QRect(50, 20, 501, 201));  // left 50, right 550, top 20, bottom 220
  chart.BottomAxis().SetMinMax(0, 100);
  chart.LeftAxis().SetMinMax(-1, 1);
  EXPECT_DOUBLE_EQ(chart.BottomAxis().CalcPosValue(0), 50);
  EXPECT_DOUBLE_EQ(chart.BottomAxis().CalcPosValue(50), 300.5);
  EXPECT_DOUBLE_EQ(chart.BottomAxis().CalcPosPoint(300.5), 50);
  EXPECT_DOUBLE_EQ(chart.LeftAxis().CalcPosValue(-1), 220);
  EXPECT_DOUBLE_EQ(chart.LeftAxis().CalcPosPoint(220 - 100.5), 0);

  auto* cursor = chart.AddTool<TCursorTool>();
  double reportedX = -1, reportedY = -1;
  cursor->OnChange = [&](TCursorTool&, double x, double y) {
    reportedX = x;
    reportedY = y;
  };
  cursor->SetXY(50, 0);
  EXPECT_EQ(reportedX, 50);
  EXPECT_EQ(reportedY, 0);
  // The cursor's lines lie at x = 300.5 and y = 119.5. A click near both lines hits both, a click
  // near one hits only that one, and a click near neither hits nothing.
  EXPECT_EQ(cursor->Clicked(302, 119.5), TCursorClicked::ccBoth);
  EXPECT_EQ(cursor->Clicked(302, 60), TCursorClicked::ccVertical);
  EXPECT_EQ(cursor->Clicked(100, 121), TCursorClicked::ccHorizontal);
  EXPECT_EQ(cursor->Clicked(100, 60), TCursorClicked::ccNone);
  cursor->SetActive(false);
  // An inactive cursor is never hit.
  EXPECT_EQ(cursor->Clicked(302, 119.5), TCursorClicked::ccNone);
}

TEST(Axis, LabelsFallOnTheIncrementOrComeFromTheMaximum) {
  TChart chart;
  chart.SetChartRect(QRect(0, 0, 1000, 400));
  TChartAxis& left = chart.LeftAxis();
  left.SetMinMax(0.05, 1.02);
  left.SetIncrement(0.25);
  left.SetValueFormat("0.00");
  const std::vector<double> rounded = left.LabelValues();
  // When the first label is rounded, the labels are the multiples of 0.25 inside 0.05 to 1.02.
  EXPECT_EQ(rounded, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
  EXPECT_EQ(left.LabelText(0.25), "0.25");

  left.SetRoundFirstLabel(false);
  const std::vector<double> fromTop = left.LabelValues();
  ASSERT_EQ(fromTop.size(), 4u);
  EXPECT_DOUBLE_EQ(fromTop.back(), 1.02);
  // Without rounding, the labels step down from the maximum: 1.02, 0.77, 0.52 and 0.27. The next
  // one, 0.02, lies below the minimum of 0.05.
  EXPECT_DOUBLE_EQ(fromTop.front(), 0.27);

  chart.OnGetAxisLabel = [](const TChartAxis& axis, double value, QString& text) {
    if (axis.Kind() == TAxisKind::akLeft) text = QStringLiteral("<%1>").arg(value);
  };
  // The chart's label hook replaces the text only for the left axis.
  EXPECT_EQ(left.LabelText(0.5), "<0.5>");

  // an increment too small for the room gets whole multiples
  left.SetRoundFirstLabel(true);
  left.SetIncrement(0.001);
  // The count is bounded by one label per 16 pixels of the 400-pixel height.
  EXPECT_LE(left.LabelValues().size(), 400u / 16);
  EXPECT_GE(left.LabelValues().size(), 2u);
}

TEST(Chart, ReportsChangesOnceUntilAcknowledgedAndOnlyWhileRepaintingIsOn) {
  TChart chart;
  QSignalSpy spy(&chart, &TChart::Changed);
  auto* s = chart.AddSeries<TFastLineSeries>();
  for (int i = 0; i < 1000; ++i) s->AddXY(i, i);
  // A thousand additions raise a single Changed signal, because none was acknowledged in between.
  EXPECT_EQ(spy.count(), 1);
  chart.AcknowledgeChanges();
  chart.SetAutoRepaint(false);
  s->AddXY(2000, 0);
  chart.LeftAxis().SetMinMax(0, 1);
  EXPECT_EQ(spy.count(), 1);
  chart.SetAutoRepaint(true);
  // Changes made while repainting was off are reported once, when it is switched back on.
  EXPECT_EQ(spy.count(), 2);
}

TEST(Chart, SeriesGetDistinctAutomaticColoursAndToolsCanBeRemoved) {
  TChart chart;
  auto* a = chart.AddSeries<TFastLineSeries>();
  auto* b = chart.AddSeries<TFastLineSeries>();
  EXPECT_NE(a->SeriesColor(), b->SeriesColor());
  EXPECT_NE(a->SeriesColor(), clTeeColor);
  auto* line = chart.AddTool<TColorLineTool>();
  chart.AddTool<TAnnotationTool>();
  EXPECT_EQ(chart.ToolIndexOf(line), 0);
  // Deleting tool 0 moves the annotation tool to index 0.
  chart.DeleteTool(0);
  EXPECT_EQ(chart.ToolCount(), 1);
  EXPECT_NE(dynamic_cast<TAnnotationTool*>(chart.Tool(0)), nullptr);
}

}  // namespace
