/*
 * Implements the chart model: it owns its series and tools through unique_ptr, hands out raw
 * pointers, and keeps series indices contiguous. Adding, deleting or replacing a series or tool,
 * and every Set function, ends in Modified. Modified, RangeModified and OverlayModified record
 * what changed and emit at most one signal until the widget acknowledges it. Tools are told about
 * a removed series, or are pointed at its replacement, before the old series object is freed.
 */
#include "Chart.h"

namespace tz8::chart {

namespace {

// The automatic series colours, in the order series are added.
constexpr TColor cSeriesColors[] = {
    RGBColor(255, 0, 0),   RGBColor(0, 128, 0),  RGBColor(0, 0, 255),   RGBColor(255, 128, 0), RGBColor(128, 0, 128),
    RGBColor(0, 160, 160), RGBColor(160, 0, 80), RGBColor(128, 128, 0), RGBColor(0, 96, 192),  RGBColor(96, 48, 0),
    RGBColor(255, 0, 255), RGBColor(64, 64, 64), RGBColor(0, 192, 96),  RGBColor(192, 96, 96), RGBColor(96, 96, 192),
};

}  // namespace

TChart::TChart(QObject* parent) : QObject(parent) {
  // The vertical axes round their automatic range; the bottom and top axes keep the raw data
  // range.
  FLeft.SetRoundLimits(true);
  FRight.SetRoundLimits(true);
  FRight.SetVisible(false);
  FTop.SetVisible(false);
  FSubTitle.Visible = false;
  FSubFoot.Visible = false;
  FNotified = false;
}

TChart::~TChart() {
  // With AutoRepaint off, any Modified call reached while members are torn down only sets flags
  // and emits nothing.
  FAutoRepaint = false;
  // Tools are cleared before the series, so no tool outlives a series it points to.
  FTools.clear();
  FSeries.clear();
}

TChartSeries* TChart::Series(int index) const {
  if (index < 0 || index >= SeriesCount()) return nullptr;
  return FSeries[index].get();
}

TColor TChart::NextAutoColor() {
  const int n = static_cast<int>(std::size(cSeriesColors));
  // The colour index only grows, so the colours repeat: with 15 entries, the sixteenth series
  // added gets the first colour again.
  return cSeriesColors[FColorIndex++ % n];
}

TChartSeries* TChart::AddSeries(std::unique_ptr<TChartSeries> series) {
  if (!series) return nullptr;
  series->FChart = this;
  // clTeeColor marks a series with no colour of its own; only such a series takes the next
  // automatic colour.
  if (series->SeriesColor() == clTeeColor) series->SetSeriesColor(NextAutoColor());
  FSeries.push_back(std::move(series));
  Modified();
  return FSeries.back().get();
}

void TChart::DeleteSeries(int index) {
  if (index < 0 || index >= SeriesCount()) return;
  // Each tool hears of the removal while the pointer is still valid, before erase destroys the
  // series.
  for (auto& tool : FTools) tool->SeriesRemoved(FSeries[index].get());
  FSeries.erase(FSeries.begin() + index);
  Modified();
}

void TChart::FreeAllSeries() {
  // Deleting from the end keeps the remaining indices valid, and each tool is notified through
  // DeleteSeries.
  for (int i = SeriesCount() - 1; i >= 0; --i) DeleteSeries(i);
  // Reset the cycle so the next series added gets the first colour again.
  FColorIndex = 0;
}

int TChart::SeriesIndexOf(const TChartSeries* series) const {
  for (int i = 0; i < SeriesCount(); ++i) {
    if (FSeries[i].get() == series) return i;
  }
  return -1;
}

TChartSeries* TChart::ChangeSeriesType(int index, TSeriesKind kind) {
  TChartSeries* old = Series(index);
  if (!old) return nullptr;
  if (old->Kind() == kind) return old;
  std::unique_ptr<TChartSeries> replacement = CreateSeries(kind);
  // AssignFrom shares the old series' point storage, so no points are copied.
  replacement->AssignFrom(*old);
  replacement->FChart = this;
  // Cursor and drag-marks tools are moved to the replacement before the assignment below frees the
  // old series.
  for (auto& tool : FTools) {
    if (auto* cursor = dynamic_cast<TCursorTool*>(tool.get()); cursor && cursor->Series() == old) {
      cursor->SetSeries(replacement.get());
    } else if (auto* drag = dynamic_cast<TDragMarksTool*>(tool.get()); drag && drag->Series() == old) {
      drag->SetSeries(replacement.get());
    }
  }
  FSeries[index] = std::move(replacement);
  Modified();
  return FSeries[index].get();
}

TChartAxis& TChart::Axis(TAxisKind kind) {
  switch (kind) {
    case TAxisKind::akLeft:
      return FLeft;
    case TAxisKind::akRight:
      return FRight;
    case TAxisKind::akTop:
      return FTop;
    case TAxisKind::akBottom:
      // akBottom, and any value outside the enum, fall through to the bottom axis.
      break;
  }
  return FBottom;
}

TChartAxis& TChart::VertAxisOf(const TChartSeries& series) {
  return series.VertAxis() == TVertAxis::aRightAxis ? FRight : FLeft;
}

void TChart::SetTitle(const TChartText& value) {
  FTitle = value;
  Modified();
}

void TChart::SetSubTitle(const TChartText& value) {
  FSubTitle = value;
  Modified();
}

void TChart::SetFoot(const TChartText& value) {
  FFoot = value;
  Modified();
}

void TChart::SetSubFoot(const TChartText& value) {
  FSubFoot = value;
  Modified();
}

void TChart::SetLegend(const TChartLegend& value) {
  FLegend = value;
  Modified();
}

TChartTool* TChart::Tool(int index) const {
  if (index < 0 || index >= ToolCount()) return nullptr;
  return FTools[index].get();
}

TChartTool* TChart::AddTool(std::unique_ptr<TChartTool> tool) {
  if (!tool) return nullptr;
  tool->FChart = this;
  FTools.push_back(std::move(tool));
  Modified();
  return FTools.back().get();
}

void TChart::DeleteTool(int index) {
  if (index < 0 || index >= ToolCount()) return;
  FTools.erase(FTools.begin() + index);
  Modified();
}

int TChart::ToolIndexOf(const TChartTool* tool) const {
  for (int i = 0; i < ToolCount(); ++i) {
    if (FTools[i].get() == tool) return i;
  }
  return -1;
}

void TChart::SetAutoRepaint(bool value) {
  FAutoRepaint = value;
  // Invalidate clears the latch, so the changes made while repainting was off lead to one Changed.
  if (value) Invalidate();
}

void TChart::Invalidate() {
  // Clearing the latch forces a new Changed even when the widget has not yet acknowledged the last
  // one.
  FNotified = false;
  Modified();
}

void TChart::Modified() {
  // Any change other than a range change makes OnlyRangesChanged false until AcknowledgeChanges.
  FOtherChanged = true;
  // FNotified latches: a burst of changes emits Changed only for the first one.
  if (!FAutoRepaint || FNotified) return;
  FNotified = true;
  emit Changed();
}

void TChart::RangeModified() {
  // Only the range flag is set, so a burst made up of range changes alone still allows the cheaper
  // redraw.
  FRangeChanged = true;
  if (!FAutoRepaint || FNotified) return;
  FNotified = true;
  emit Changed();
}

void TChart::OverlayModified() {
  // The overlay has its own latch, cleared by AcknowledgeOverlay, so it is independent of Changed.
  if (!FAutoRepaint || FOverlayNotified) return;
  FOverlayNotified = true;
  emit OverlayChanged();
}

QString TChart::LegendText(int seriesIndex) const {
  const TChartSeries* series = Series(seriesIndex);
  // An index out of range gives an empty text, and the hook is not called.
  if (!series) return {};
  QString text = series->Title();
  if (OnGetLegendText) OnGetLegendText(seriesIndex, text);
  return text;
}

}  // namespace tz8::chart
