// Zoom, scroll, undo and the cursors on the chart model's pixel/value mapping, without a window. The plot
// rectangle is (100, 50) 1000 x 500 pixels; the bottom axis spans 0..1000 s, the left 0..100, the right 0..10, so
// one pixel is 1 s across and 0.2 (left) or 0.02 (right) up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "../ViewerFixtures.h"
#include "Chart.h"
#include "CrossHair.h"
#include "DataBase.h"
#include "QStringPrinter.h"
#include "ZoomAndScroll.h"

using namespace tz8;
using namespace tz8::chart;
using namespace tz8::test;
using namespace tz8::viewer;

namespace {

// Short names for the two mouse buttons keep the drags in the case tables readable; the left
// button draws a zoom rectangle and the right one scrolls.
constexpr TMouseButton L = TMouseButton::mbLeft;
constexpr TMouseButton R = TMouseButton::mbRight;

// The chart, data base, cursors and zoom are tested without a window. SetUp fixes the axis ranges
// that every pixel value in these tests is worked out from.
class ZoomCursor : public ::testing::Test {
 protected:
  // Loading must reach cFILE_RESULT_READ before the curves are put on axes. Curves 0 and 2 go on
  // the left axis and curve 1 on the right, so each vertical axis carries a curve and a cursor can
  // sit on either.
  void SetUp() override {
    TestApplication<QApplication>();
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("three.qlg");
    WriteThreeCurveFile(path);
    db.SetsFilename(path);
    ASSERT_EQ(LoadToEnd(db), cFILE_RESULT_READ);
    db.Curve_AxisSet(0, 1);  // temperature left
    db.Curve_AxisSet(1, 2);  // humidity right
    db.Curve_AxisSet(2, 1);  // pressure left
    chart.SetChartRect(QRect(100, 50, 1000, 500));
    chart.BottomAxis().SetVisible(true);
    chart.LeftAxis().SetVisible(true);
    chart.RightAxis().SetVisible(true);
    chart.TopAxis().SetVisible(false);
    chart.BottomAxis().SetMinMax(0, 1000);
    chart.LeftAxis().SetMinMax(0, 100);
    chart.RightAxis().SetMinMax(0, 10);
    // The bounds reach past the plot rectangle, so a release at x 1400 is outside the chart, while
    // points such as (20, 30) are inside the bounds but outside the plot and get clipped to it.
    zoom.SetChartBounds(QRect(0, 0, 1300, 650));
  }

  // All six axis limits, in the order bottom, left, right, so a whole state can be compared with
  // one defaulted equality.
  struct Ranges {
    double b0, b1, l0, l1, r0, r1;
    bool operator==(const Ranges&) const = default;
  };
  Ranges Now() const {
    return {chart.BottomAxis().Minimum(), chart.BottomAxis().Maximum(), chart.LeftAxis().Minimum(),
            chart.LeftAxis().Maximum(),   chart.RightAxis().Minimum(),  chart.RightAxis().Maximum()};
  }
  // The release point defaults to the sentinel (-1, -1), which means "release where the move
  // ended". The result is MouseUp's report of whether the axes changed.
  bool Drag(TMouseButton b, QPoint from, QPoint to, QPoint release = {-1, -1}) {
    zoom.MouseDown(b, from.x(), from.y());
    zoom.MouseMove(to.x(), to.y());
    if (release == QPoint(-1, -1)) release = to;
    return zoom.MouseUp(b, release.x(), release.y());
  }

  // The members are declared in this order so that each object is built before the one that is
  // given its address: db gets the chart, cross gets db, and zoom gets the chart and cross.
  QTemporaryDir dir;
  TChart chart;
  TDataBase db{&chart, nullptr};
  TCrossHair cross{&db};
  TZoomAndScroll zoom{&chart, &cross};
};

// In "plain zoom", x 200..400 maps to 100..300 s at 1 s per pixel. On the left axis y 149 gives
// 100 - 100 * 0.2 = 80 and y 349 gives 40, and the right axis gives 8 and 4 the same way.
TEST_F(ZoomCursor, RectangleZoomTable) {
  struct Case {
    const char* name;
    QPoint from, to, release;
    bool fixLeft, hideRight;
    bool changed;
    Ranges after;
  };
  // Every successful zoom is undone at the end of its case, and this is the state it must return
  // to.
  const Ranges start{0, 1000, 0, 100, 0, 10};
  const Case cases[] = {
      {"plain zoom", {200, 149}, {400, 349}, {-1, -1}, false, false, true, {100, 300, 40, 80, 4, 8}},
      {"either direction", {400, 349}, {200, 149}, {-1, -1}, false, false, true, {100, 300, 40, 80, 4, 8}},
      {"9 pixels wide zooms nothing", {200, 149}, {209, 189}, {-1, -1}, false, false, false, start},
      {"9 pixels high zooms nothing", {200, 149}, {260, 158}, {-1, -1}, false, false, false, start},
      {"10 by 10 zooms", {200, 149}, {210, 159}, {-1, -1}, false, false, true, {100, 110, 78, 80, 7.8, 8}},
      {"release outside the chart", {200, 149}, {400, 349}, {1400, 349}, false, false, false, start},
      {"fixed left axis left out", {200, 149}, {400, 349}, {-1, -1}, true, false, true, {100, 300, 0, 100, 4, 8}},
      {"hidden right axis left out", {200, 149}, {400, 349}, {-1, -1}, false, true, true, {100, 300, 40, 80, 0, 10}},
      {"whole height: vertical axes stay",
       {200, 10},
       {400, 600},
       {-1, -1},
       false,
       false,
       true,
       {100, 300, 0, 100, 0, 10}},
      {"whole width: bottom stays", {50, 149}, {1200, 349}, {-1, -1}, false, false, true, {0, 1000, 40, 80, 4, 8}},
      {"corners clipped to the plot",
       {20, 30},
       {400, 349},
       {-1, -1},
       false,
       false,
       true,
       {0, 300, 40, 99.8, 4, 9.98}},  // the top pixel row maps to one pixel below the maximum
  };
  // The axes, the right axis's visibility and the fixed-left flag are set again on each pass, so
  // no case inherits the setup of the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chart.BottomAxis().SetMinMax(0, 1000);
    chart.LeftAxis().SetMinMax(0, 100);
    chart.RightAxis().SetMinMax(0, 10);
    chart.RightAxis().SetVisible(!c.hideRight);
    zoom.SetbFixLeft(c.fixLeft);
    EXPECT_EQ(Drag(L, c.from, c.to, c.release), c.changed);
    const Ranges r = Now();
    EXPECT_NEAR(r.b0, c.after.b0, 1e-9);
    EXPECT_NEAR(r.b1, c.after.b1, 1e-9);
    EXPECT_NEAR(r.l0, c.after.l0, 1e-9);
    EXPECT_NEAR(r.l1, c.after.l1, 1e-9);
    EXPECT_NEAR(r.r0, c.after.r0, 1e-9);
    EXPECT_NEAR(r.r1, c.after.r1, 1e-9);
    // The rectangle is hidden after every release, whether the zoom happened or not.
    EXPECT_FALSE(zoom.RectVisible());
    // Only a zoom that changed the axes leaves an undo step, and ZoomRedo steps back to the start
    // ranges.
    EXPECT_EQ(zoom.IsZoomRedoPossible(), c.changed);
    if (c.changed) {
      zoom.ZoomRedo();
      EXPECT_EQ(Now(), start);
      EXPECT_FALSE(zoom.IsZoomRedoPossible());
    }
    zoom.SetbFixLeft(false);
  }
}

// With all three axes fixed there is nothing to zoom, so the drag reports no change, and
// ClearFixed lifts all three flags.
TEST_F(ZoomCursor, EveryAxisLeftOutZoomsNothing) {
  zoom.SetbFixLeft(true);
  zoom.SetbFixRight(true);
  zoom.SetbFixBottom(true);
  EXPECT_FALSE(Drag(L, {200, 149}, {400, 349}));
  EXPECT_EQ(Now(), (Ranges{0, 1000, 0, 100, 0, 10}));
  EXPECT_TRUE(zoom.IsFixed());
  zoom.ClearFixed();
  EXPECT_FALSE(zoom.IsFixed());
}

// The rectangle is drawn red while either side is under 10 pixels. Here 9 x 40 is red, 10 x 40 is
// not, and 5 x 40 is red again, and releasing a red rectangle zooms nothing. OnRectChanged fires
// at least on each of these steps.
TEST_F(ZoomCursor, RectangleRedWhileTooSmall) {
  int changes = 0;
  zoom.OnRectChanged = [&] { ++changes; };
  zoom.MouseDown(L, 200, 149);
  zoom.MouseMove(209, 189);  // 9 x 40
  EXPECT_TRUE(zoom.RectVisible());
  EXPECT_TRUE(zoom.RectRed());
  EXPECT_EQ(zoom.Rect(), QRect(QPoint(200, 149), QPoint(209, 189)));
  zoom.MouseMove(210, 189);
  EXPECT_FALSE(zoom.RectRed());
  zoom.MouseMove(205, 189);
  EXPECT_TRUE(zoom.RectRed());
  EXPECT_FALSE(zoom.MouseUp(L, 205, 189));
  EXPECT_FALSE(zoom.RectVisible());
  EXPECT_EQ(chart.BottomAxis().Maximum(), 1000);
  EXPECT_GE(changes, 4);
}

// A 50 pixel move right shifts the bottom axis by 50 * 1000 / 999 = 50.05 s downward. A 20 pixel
// move down raises the left axis by 20 * 0.2 = 4 and the right by 20 * 0.02 = 0.4, while each span
// stays the same.
TEST_F(ZoomCursor, RightDragScrolls) {
  zoom.MouseDown(R, 500, 300);
  EXPECT_TRUE(zoom.MouseMove(550, 320));  // 50 px right, 20 px down: the curves follow the mouse
  EXPECT_TRUE(zoom.MouseUp(R, 550, 320));
  const Ranges r = Now();
  EXPECT_NEAR(r.b0, -50.05, 0.1);  // 1000 s over 999 pixels of span
  EXPECT_NEAR(r.l0, 4.0, 0.05);
  EXPECT_NEAR(r.r0, 0.4, 0.005);
  EXPECT_NEAR(r.b1 - r.b0, 1000, 1e-9);
}

// A scroll that moves nothing, because all axes are fixed, returns false and keeps the zoom's undo
// step. Once bottom is free the scroll moves it, returns true and drops the undo, while the fixed
// left axis stays at its zoomed 40.
TEST_F(ZoomCursor, ScrollClearsUndoUnlessEverythingIsFixed) {
  ASSERT_TRUE(Drag(L, {200, 149}, {400, 349}));
  ASSERT_TRUE(zoom.IsZoomRedoPossible());
  zoom.SetbFixLeft(true);
  zoom.SetbFixRight(true);
  zoom.SetbFixBottom(true);
  EXPECT_FALSE(Drag(R, {500, 300}, {550, 320}));
  EXPECT_TRUE(zoom.IsZoomRedoPossible());
  zoom.SetbFixBottom(false);
  EXPECT_TRUE(Drag(R, {500, 300}, {550, 320}));
  EXPECT_FALSE(zoom.IsZoomRedoPossible());
  EXPECT_NEAR(chart.LeftAxis().Minimum(), 40, 1e-9);  // fixed axes did not move
}

// The first autoscale is run with nothing zoomed yet, so its undo restores plain ranges on every
// axis.
TEST_F(ZoomCursor, UndoAfterAutoscaleRestoresOnlyAxesThatWereFixed) {
  // the left axis starts automatic, bottom and right are fixed
  chart.LeftAxis().SetAutomatic(true);
  const double leftAutoMin = chart.LeftAxis().Minimum();
  const double leftAutoMax = chart.LeftAxis().Maximum();
  zoom.Autoscale(true);
  EXPECT_TRUE(chart.BottomAxis().Automatic());
  EXPECT_TRUE(chart.RightAxis().Automatic());
  EXPECT_TRUE(zoom.IsZoomRedoPossible());
  // the held automatic flags are those of the last zoom (none yet: all off), so every axis gets its range back
  zoom.ZoomRedo();
  EXPECT_EQ(chart.BottomAxis().Minimum(), 0);
  EXPECT_EQ(chart.BottomAxis().Maximum(), 1000);
  EXPECT_EQ(chart.RightAxis().Maximum(), 10);
  EXPECT_FALSE(zoom.IsZoomRedoPossible());

  // a zoom from automatic scaling holds "automatic" for its axes; the autoscale after it keeps that flag, so its
  // undo switches those axes back to automatic instead of restoring the zoomed range
  chart.BottomAxis().SetMinMax(0, 1000);
  chart.RightAxis().SetMinMax(0, 10);
  chart.LeftAxis().SetAutomatic(true);
  zoom.SetbFixRight(true);
  ASSERT_TRUE(Drag(L, {200, 149}, {400, 349}));  // left (automatic) and bottom (fixed) zoomed
  zoom.SetbFixRight(false);
  const double zoomedLeftMax = chart.LeftAxis().Maximum();
  EXPECT_NE(zoomedLeftMax, leftAutoMax);
  zoom.Autoscale(true);
  zoom.ZoomRedo();
  EXPECT_TRUE(chart.LeftAxis().Automatic());  // held automatic: back to automatic
  EXPECT_EQ(chart.LeftAxis().Minimum(), leftAutoMin);
  EXPECT_FALSE(chart.BottomAxis().Automatic());  // held fixed: the zoomed range comes back
  EXPECT_NEAR(chart.BottomAxis().Minimum(), 100, 1e-9);
  EXPECT_NEAR(chart.BottomAxis().Maximum(), 300, 1e-9);
  EXPECT_FALSE(chart.RightAxis().Automatic());  // held fixed (the zoom left it out, flag off)
}

// Autoscale(false) respects the fixed flags, so the fixed bottom axis stays manual while the left
// axis becomes automatic with rounded limits. Autoscale(true) clears the flags and makes bottom
// automatic as well.
TEST_F(ZoomCursor, AutoscaleLeavesFixedAxesAndTheirUndo) {
  zoom.SetbFixBottom(true);
  zoom.Autoscale(false);
  EXPECT_FALSE(chart.BottomAxis().Automatic());
  EXPECT_TRUE(chart.LeftAxis().Automatic());
  EXPECT_TRUE(chart.LeftAxis().RoundLimits());
  zoom.Autoscale(true);
  EXPECT_FALSE(zoom.IsFixed());
  EXPECT_TRUE(chart.BottomAxis().Automatic());
}

// Cursor 0 on the left axis lands at a third of each range (333.3 s, 33.3) and cursor 1 on the
// right axis at two thirds (666.7 s, 6.67). The 333.3 s line is on pixel 433, so a click there
// hits it, while one at 440 is too far away.
TEST_F(ZoomCursor, CursorsPlacedAtThirds) {
  cross.SetCursor(0, 0);
  cross.SetCursor(1, 1);
  EXPECT_EQ(cross.GetActive(0), 0);
  EXPECT_EQ(cross.GetActive(1), 0);
  EXPECT_TRUE(cross.IsVisible());
  EXPECT_NEAR(cross.Cursor(0)->XValue(), 1000.0 / 3, 1e-9);
  EXPECT_NEAR(cross.Cursor(0)->YValue(), 100.0 / 3, 1e-9);
  EXPECT_NEAR(cross.Cursor(1)->XValue(), 2000.0 / 3, 1e-9);
  EXPECT_NEAR(cross.Cursor(1)->YValue(), 20.0 / 3, 1e-9);
  EXPECT_EQ(cross.Cursor(0)->VertAxis(), &chart.LeftAxis());
  EXPECT_EQ(cross.Cursor(1)->VertAxis(), &chart.RightAxis());
  EXPECT_NEAR(cross.FXValue1, 2000.0 / 3, 1e-9);
  EXPECT_TRUE(cross.IsClicked(100 + 333, 300));
  EXPECT_FALSE(cross.IsClicked(100 + 340, 300));
}

// Labels 0 to 5 are X1, Y1, X2, Y2, X2-X1 and Y2-Y1. Cursor 1 is on the left axis here, so Y2 is
// 66.667 in the "0.000" format. A difference shows only while both cursors are on, and a cursor
// set to -1 empties its own readouts.
TEST_F(ZoomCursor, CursorLabels) {
  db.Cursor_FormatSet(0, "0.0");
  db.Cursor_FormatSet(1, "0.00");
  db.Cursor_FormatSet(2, "0.0");
  db.Cursor_FormatSet(3, "0.000");
  EXPECT_EQ(cross.Label(0), "X1=");
  EXPECT_EQ(cross.Label(4), "X2-X1=");
  cross.SetCursor(0, 0);
  EXPECT_EQ(cross.Label(0), "X1=333.3");
  EXPECT_EQ(cross.Label(1), "Y1=33.33");
  EXPECT_EQ(cross.Label(4), "X2-X1=");
  cross.SetCursor(1, 0);
  EXPECT_EQ(cross.Label(2), "X2=666.7");
  EXPECT_EQ(cross.Label(3), "Y2=66.667");
  EXPECT_EQ(cross.Label(4), "X2-X1=333.3");
  EXPECT_EQ(cross.Label(5), "Y2-Y1=33.33");
  cross.SetCursor(0, -1);
  EXPECT_EQ(cross.GetActive(0), -1);
  EXPECT_EQ(cross.Label(0), "X1=");
  EXPECT_EQ(cross.Label(1), "Y1=");
  EXPECT_EQ(cross.Label(2), "X2=666.7");
  EXPECT_EQ(cross.GetActive(5), -1);
}

// The x axis type 1 shows times as relative durations. 95 - 100 gives a minus sign ahead of a 5
// second span.
TEST_F(ZoomCursor, RelativeTimeDifferenceIsSigned) {
  db.Axis_XTypeSet(1);
  cross.SetCursor(0, 0);
  cross.SetCursor(1, 0);
  cross.Cursor(0)->SetXValue(100);
  cross.Cursor(1)->SetXValue(95);
  EXPECT_EQ(cross.Label(4), "X2-X1=-0+00:00:05.000");
}

// With no curve on the right axis, a cursor asked for that axis stays off, and so does one asked
// for axis 7. IsActive is false past the last cursor.
TEST_F(ZoomCursor, CursorOnAxisWithoutCurveStaysOff) {
  db.Curve_AxisSet(1, 1);  // nothing on the right axis any more
  cross.SetCursor(1, 1);
  EXPECT_EQ(cross.GetActive(1), -1);
  EXPECT_FALSE(cross.Cursor(1)->Active());
  cross.SetCursor(1, 7);
  EXPECT_EQ(cross.GetActive(1), -1);
  EXPECT_FALSE(cross.IsActive(1));
  EXPECT_TRUE(cross.IsActive(0));
  EXPECT_FALSE(cross.IsActive(2));
}

// Widths are clamped to 0..9 and the pen is drawn 2 wider. For example, -1 gives pen 2 and reads
// back as 0, and 12 gives pen 11 and reads back as 9.
TEST_F(ZoomCursor, WidthClamped) {
  struct Case {
    int number, pen, back;
  };
  for (const Case c : {Case{-1, 2, 0}, Case{0, 2, 0}, Case{5, 7, 5}, Case{9, 11, 9}, Case{12, 11, 9}}) {
    cross.SetWidth(1, c.number);
    EXPECT_EQ(cross.Cursor(1)->Pen().Width, c.pen) << c.number;
    EXPECT_EQ(cross.GetWidth(1), c.back) << c.number;
  }
  cross.SetWidth(0, 3);
  EXPECT_EQ(cross.GetWidth(0), 3);
  EXPECT_EQ(cross.Cursor(0)->Pen().Style, TPenStyle::psDash);
  EXPECT_EQ(cross.Cursor(1)->Pen().Style, TPenStyle::psDashDotDot);
  cross.SetCursorPrintColor(true);
  EXPECT_EQ(cross.Cursor(0)->Pen().Color, RGBColor(128, 128, 128));
  cross.SetCursorPrintColor(false);
  EXPECT_EQ(cross.Cursor(1)->Pen().Color, clBlack);
}

// While the zoom rectangle is dragged, the readouts show its corners. (200, 149) maps to 100 s and
// 80.0, and (400, 349) maps to 300 s and 40.0, giving differences of 200 and -40.0. After the
// release they follow cursor 0 again.
TEST_F(ZoomCursor, ReadoutsFollowTheRectangleNotTheCursors) {
  db.Cursor_FormatSet(0, "0");
  db.Axis_FormatSet(0, "0");
  db.Axis_FormatSet(1, "0.0");
  cross.SetCursor(0, 0);
  zoom.MouseDown(L, 200, 149);
  EXPECT_EQ(cross.Label(0), "X1=100");
  EXPECT_EQ(cross.Label(1), "Y1=80.0");
  cross.Cursor(0)->SetXValue(900);  // readouts do not follow the cursor now
  zoom.MouseMove(400, 349);
  EXPECT_EQ(cross.Label(0), "X1=100");
  EXPECT_EQ(cross.Label(2), "X2=300");
  EXPECT_EQ(cross.Label(3), "Y2=40.0");
  EXPECT_EQ(cross.Label(4), "X2-X1=200");
  EXPECT_EQ(cross.Label(5), "Y2-Y1=-40.0");
  zoom.MouseUp(L, 400, 349);
  EXPECT_EQ(cross.Label(0), "X1=900");  // the cursor's readouts again
}

// Cursor 0's line is at pixel 433. A press 20 pixels off misses it, while one a pixel off grabs
// the vertical line only, so dragging to x 600 gives 500 s and leaves y at a third. FXValue0
// follows the new x.
TEST_F(ZoomCursor, DraggingACursor) {
  cross.SetCursor(0, 0);
  const int px = 100 + 333;
  EXPECT_FALSE(cross.BeginDrag(px + 20, 120));
  ASSERT_TRUE(cross.BeginDrag(px + 1, 120));  // the vertical line only
  cross.DragTo(600, 300);
  cross.EndDrag();
  EXPECT_NEAR(cross.Cursor(0)->XValue(), 500, 1e-9);
  EXPECT_NEAR(cross.Cursor(0)->YValue(), 100.0 / 3, 1e-9);
  EXPECT_NEAR(cross.FXValue0, 500, 1e-9);
}

}  // namespace
