/*
 * Each setter stores its value and then calls Modified, which reports the change to the owning
 * chart; a tool not yet attached to a chart reports nothing. Tools whose OnOverlay answers true,
 * such as the cursor, signal only an overlay change, and every other tool signals a full change.
 * The cursor converts pixels into axis values through the bottom axis and its vertical axis, and
 * can snap to the nearest point of its series. It can also say which of its lines lies near a
 * pixel. Tools that hold a series pointer clear it when the chart announces that series' removal.
 */
#include "ChartTools.h"

#include <cmath>

#include "Chart.h"

namespace tz8::chart {

namespace {
// Hit distance used by Clicked, both for each cursor line and as the margin around the plot
// rectangle.
constexpr double cHitTolerance = 3;  // pixels
}

void TChartTool::Modified() {
  if (!FChart) return;
  if (OnOverlay()) {
    FChart->OverlayModified();
  } else {
    FChart->Modified();
  }
}

void TChartTool::SetActive(bool value) {
  // Setting the same state again sends no change notification and causes no redraw.
  if (FActive == value) return;
  FActive = value;
  Modified();
}

void TColorLineTool::SetValue(double value) {
  FValue = value;
  Modified();
}

void TColorLineTool::SetAxis(TChartAxis* axis) {
  FAxis = axis;
  Modified();
}

void TColorLineTool::SetPen(const TChartPen& pen) {
  FPen = pen;
  Modified();
}

void TCursorTool::SetXY(double x, double y) {
  FXValue = x;
  FYValue = y;
  Modified();
  // OnChange fires after the redraw request, with the values as stored, and it fires even when x
  // and y did not change.
  if (OnChange) OnChange(*this, x, y);
}

void TCursorTool::MoveToPixel(double px, double py) {
  TChart* chart = ParentChart();
  if (!chart) return;
  double x = chart->BottomAxis().CalcPosPoint(px);
  double y = VertAxis() ? VertAxis()->CalcPosPoint(py) : FYValue;
  if (FSnap && FSeries && FSeries->Count() > 0) {
    // the nearest point of the series in x
    const auto& data = *FSeries->Data();
    int i = data.LowerBound(x);
    // LowerBound gives the first point with x >= target. Step back one when that runs past the
    // end, or when the previous point is strictly nearer. Example: points at 1 and 3 with target
    // 1.8 give i = 1; since 0.8 < 1.2, i becomes 0 and the cursor snaps to x 1. On a tie the later
    // point is kept.
    if (i >= data.Count() || (i > 0 && x - data.X(i - 1) < data.X(i) - x)) --i;
    x = data.X(i);
    y = data.Y(i);
  }
  SetXY(x, y);
}

void TCursorTool::SetSeries(TChartSeries* series) {
  FSeries = series;
  Modified();
}

void TCursorTool::SetStyle(TCursorToolStyle value) {
  FStyle = value;
  Modified();
}

void TCursorTool::SetPen(const TChartPen& pen) {
  FPen = pen;
  Modified();
}

TChartAxis* TCursorTool::VertAxis() const {
  TChart* chart = ParentChart();
  if (!chart) return nullptr;
  // A set series overrides FVertAxis, so the horizontal line follows that series' axis.
  if (FSeries) return &chart->VertAxisOf(*FSeries);
  return FVertAxis ? FVertAxis : &chart->LeftAxis();
}

void TCursorTool::SetVertAxis(TChartAxis* axis) {
  FVertAxis = axis;
  Modified();
}

TCursorClicked TCursorTool::Clicked(double px, double py) const {
  TChart* chart = ParentChart();
  if (!chart || !Active()) return TCursorClicked::ccNone;
  const QRect r = chart->ChartRect();
  // An empty chart rectangle skips this bounds test, so the lines alone decide the hit.
  if (!r.isEmpty() && (px < r.left() - cHitTolerance || px > r.right() + cHitTolerance ||
                       py < r.top() - cHitTolerance || py > r.bottom() + cHitTolerance)) {
    return TCursorClicked::ccNone;
  }
  // A line is tested only if the style draws it, and the comparison is made in pixels after
  // converting the cursor value through its axis.
  const bool vertical = FStyle != TCursorToolStyle::cssHorizontal &&
                        std::fabs(chart->BottomAxis().CalcPosValue(FXValue) - px) <= cHitTolerance;
  const TChartAxis* axis = VertAxis();
  const bool horizontal =
      FStyle != TCursorToolStyle::cssVertical && axis && std::fabs(axis->CalcPosValue(FYValue) - py) <= cHitTolerance;
  if (vertical && horizontal) return TCursorClicked::ccBoth;
  if (vertical) return TCursorClicked::ccVertical;
  if (horizontal) return TCursorClicked::ccHorizontal;
  return TCursorClicked::ccNone;
}

void TCursorTool::SeriesRemoved(const TChartSeries* series) {
  // Only clears the pointer; no redraw is requested.
  if (FSeries == series) FSeries = nullptr;
}

void TAnnotationTool::SetText(const QString& value) {
  FText = value;
  Modified();
}

void TAnnotationTool::SetFont(const TChartFont& value) {
  FFont = value;
  Modified();
}

void TAnnotationTool::SetPosition(int left, int top) {
  FLeft = left;
  FTop = top;
  Modified();
}

void TDragMarksTool::SeriesRemoved(const TChartSeries* series) {
  if (FSeries == series) FSeries = nullptr;
}

}  // namespace tz8::chart
