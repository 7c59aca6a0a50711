/*
 * Implements chart series whose points live in a shared TSeriesData, so a series and the drawing
 * widget read the same storage. Each point or setting change calls Modified, which forwards to the
 * owning chart only once AddSeries has set FChart. ChangeSeriesType builds a new series with
 * CreateSeries and copies the old one over it with AssignFrom, and the series kinds differ only in
 * Kind and their default pointer.
 */
#include "ChartSeries.h"

#include <algorithm>

#include "Chart.h"

namespace tz8::chart {

TChartSeries::TChartSeries() : FData(std::make_shared<TSeriesData>()) {}

void TChartSeries::Modified() {
  if (FChart) FChart->Modified();
}

int TChartSeries::AddXY(double x, double y, const QString& label, TColor color) {
  // InsertSorted places the point by x and returns where it landed, so the index can shift the
  // points after it.
  const int index = FData->InsertSorted(x, y, false);
  if (!label.isEmpty()) FData->SetLabel(index, label);
  // A point given clTeeColor keeps no colour of its own, so PointColor falls back to the series
  // colour.
  if (color != clTeeColor) FData->SetPointColor(index, color);
  Modified();
  return index;
}

int TChartSeries::AddNullXY(double x, double y, const QString& label) {
  const int index = FData->InsertSorted(x, y, true);
  if (!label.isEmpty()) FData->SetLabel(index, label);
  Modified();
  return index;
}

void TChartSeries::Delete(int index) {
  FData->Delete(index);
  Modified();
}

void TChartSeries::Clear() {
  FData->Clear();
  Modified();
}

void TChartSeries::SetXY(int index, double x, double y) {
  FData->SetXY(index, x, y);
  Modified();
}

double TChartSeries::MinXValue() const {
  double min = 0, max = 0;
  // With no point, or for y only null points, the range reports false and the result is 0.
  return FData->XRange(min, max) ? min : 0;
}

double TChartSeries::MaxXValue() const {
  double min = 0, max = 0;
  return FData->XRange(min, max) ? max : 0;
}

double TChartSeries::MinYValue() const {
  double min = 0, max = 0;
  return FData->YRange(min, max) ? min : 0;
}

double TChartSeries::MaxYValue() const {
  double min = 0, max = 0;
  return FData->YRange(min, max) ? max : 0;
}

void TChartSeries::SetMarkText(int index, const QString& text) {
  FData->SetLabel(index, text);
  Modified();
}

void TChartSeries::AdoptData(std::shared_ptr<TSeriesData> data) {
  // A null argument becomes fresh empty storage, so FData is never null and Count and the other
  // readers need no check.
  FData = data ? std::move(data) : std::make_shared<TSeriesData>();
  Modified();
}

void TChartSeries::SetActive(bool value) {
  // Setting the same value again returns early and calls no Modified, so no repaint is requested.
  if (FActive == value) return;
  FActive = value;
  Modified();
}

void TChartSeries::SetVertAxis(TVertAxis value) {
  if (FVertAxis == value) return;
  FVertAxis = value;
  Modified();
}

void TChartSeries::SetSeriesColor(TColor value) {
  FSeriesColor = value;
  // The line pen follows the series colour; a later SetLinePen can give the line another colour.
  FLinePen.Color = value;
  Modified();
}

void TChartSeries::SetTitle(const QString& value) {
  FTitle = value;
  Modified();
}

void TChartSeries::SetValueFormat(const QString& value) {
  FValueFormat = value;
  Modified();
}

void TChartSeries::SetLinePen(const TChartPen& value) {
  FLinePen = value;
  Modified();
}

void TChartSeries::SetLineWidth(int width) {
  FLinePen.Width = width;
  Modified();
}

void TChartSeries::SetPointer(const TSeriesPointer& value) {
  FPointer = value;
  Modified();
}

void TChartSeries::SetTreatNulls(TTreatNulls value) {
  FTreatNulls = value;
  Modified();
}

void TChartSeries::SetIgnoreNulls(bool value) {
  FIgnoreNulls = value;
  Modified();
}

void TChartSeries::SetMarks(const TSeriesMarks& value) {
  FMarks = value;
  Modified();
}

void TChartSeries::SetShowInLegend(bool value) {
  FShowInLegend = value;
  Modified();
}

bool TChartSeries::BreaksAtNulls() const {
  // With the defaults (IgnoreNulls true, TreatNulls tnSkip) this is false for every kind. A fast
  // line with IgnoreNulls never breaks, and otherwise only tnDontPaint breaks the line.
  if (Kind() == TSeriesKind::skFastLine && FIgnoreNulls) return false;
  return FTreatNulls == TTreatNulls::tnDontPaint;
}

void TChartSeries::AssignFrom(TChartSeries& other) {
  // The pointer is shared, not the points copied: both series use the same storage after this.
  // FChart is left alone for the caller to set.
  FData = other.FData;
  FActive = other.FActive;
  FVertAxis = other.FVertAxis;
  FSeriesColor = other.FSeriesColor;
  FTitle = other.FTitle;
  FValueFormat = other.FValueFormat;
  FLinePen = other.FLinePen;
  FPointer = other.FPointer;
  FTreatNulls = other.FTreatNulls;
  FIgnoreNulls = other.FIgnoreNulls;
  FMarks = other.FMarks;
  FShowInLegend = other.FShowInLegend;
  FTag = other.FTag;
}

TPointSeries::TPointSeries() {
  TSeriesPointer pointer;
  pointer.Visible = true;
  // FChart is still null here, so the Modified call this triggers does nothing.
  SetPointer(pointer);
}

std::unique_ptr<TChartSeries> CreateSeries(TSeriesKind kind) {
  switch (kind) {
    case TSeriesKind::skFastLine:
      return std::make_unique<TFastLineSeries>();
    case TSeriesKind::skLine:
      return std::make_unique<TLineSeries>();
    case TSeriesKind::skPoint:
      return std::make_unique<TPointSeries>();
  }
  // A value outside the enum gives a fast line, so the result is never null.
  return std::make_unique<TFastLineSeries>();
}

}  // namespace tz8::chart
