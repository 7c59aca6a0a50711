/*
 * Computes an axis's range in force from its fixed ends or from the data of the active series
 * drawn on it. Optionally it rounds that range to nice steps, and it converts between values and
 * pixels of the chart's plot rectangle. It also picks a label step from the pixel room a label
 * needs. Every read goes through Minimum and Maximum, which recompute automatic ends from the data
 * on each call. Range setters call RangeModified and the other setters call Modified, so the
 * owning chart can tell a range-only change from a full one.
 */
#include "ChartAxis.h"

#include <algorithm>
#include <cmath>

#include "Chart.h"
#include "NumberFormat.h"

namespace tz8::chart {

namespace {

// 10^e exactly as a double for the exponents a step can have.
double Pow10(int e) { return std::pow(10.0, e); }

// k * (m * 10^e) computed so that decimal steps give the nearest double (0.1 * 3 gives 0.3, not 0.30000000000000004).
double StepMultiple(double k, int m, int e) {
  if (e < 0) return (k * m) / Pow10(-e);
  return k * m * Pow10(e);
}

// Splits a step into m times 10^e. It expects a step that is 1, 2 or 5 times a power of ten, as
// NiceStep returns, and maps any mantissa above 2 to 5.
void Decompose(double step, int& m, int& e) {
  e = static_cast<int>(std::floor(std::log10(step)));
  double mant = step / Pow10(e);
  // guard against log10 rounding just below a power of ten
  if (mant >= 9.999999) {
    ++e;
    mant /= 10;
  } else if (mant < 0.999999) {
    --e;
    mant *= 10;
  }
  m = mant <= 1.000001 ? 1 : (mant <= 2.000001 ? 2 : 5);
}

}  // namespace

TChartAxis::TChartAxis(TChart* chart, TAxisKind kind) : FChart(chart), FKind(kind) {}

void TChartAxis::Modified() {
  if (FChart) FChart->Modified();
}

void TChartAxis::RangeModified() {
  if (FChart) FChart->RangeModified();
}

void TChartAxis::SetAutomatic(bool value) {
  FAutomatic = value;
  FAutomaticMinimum = value;
  FAutomaticMaximum = value;
  RangeModified();
}

void TChartAxis::SetAutomaticMinimum(bool value) {
  if (value) FAutomatic = true;
  FAutomaticMinimum = value;
  RangeModified();
}

void TChartAxis::SetAutomaticMaximum(bool value) {
  if (value) FAutomatic = true;
  FAutomaticMaximum = value;
  RangeModified();
}

void TChartAxis::SetRoundLimits(bool value) {
  FRoundLimits = value;
  RangeModified();
}

bool TChartAxis::DataLimits(double& min, double& max) const {
  bool any = false;
  // FChart must be set: the series list comes from the owning chart.
  for (int i = 0; i < FChart->SeriesCount(); ++i) {
    const TChartSeries* s = FChart->Series(i);
    if (!s->Active()) continue;
    double lo = 0, hi = 0;
    bool has = false;
    if (Horizontal()) {
      // The top axis never collects data, so its automatic range comes from the no-data case in
      // AutoLimits.
      if (FKind == TAxisKind::akTop) continue;
      has = s->Data()->XRange(lo, hi);
    } else {
      const bool onRight = s->VertAxis() == TVertAxis::aRightAxis;
      // A left axis takes only series on the left, and a right axis only series on the right.
      if (onRight != (FKind == TAxisKind::akRight)) continue;
      has = s->Data()->YRange(lo, hi);
    }
    if (!has) continue;
    if (!any) {
      min = lo;
      max = hi;
      any = true;
    } else {
      min = std::min(min, lo);
      max = std::max(max, hi);
    }
  }
  return any;
}

void TChartAxis::AutoLimits(double& min, double& max) const {
  // With no data the range starts as 0..0; rounding then widens it to -1..1 (step 0.2).
  if (!DataLimits(min, max)) min = max = 0;
  if (FRoundLimits) RoundAutoLimits(min, max);
}

double TChartAxis::Minimum() const {
  if (!AutomaticMinimum()) return FMinimum;
  double min = 0, max = 0;
  AutoLimits(min, max);
  // A fixed maximum below the automatic minimum caps it. With data 100..200 and a fixed maximum of
  // 50, both ends become 50 and the range is not inverted.
  if (!AutomaticMaximum() && min > FMaximum) return FMaximum;
  return min;
}

double TChartAxis::Maximum() const {
  if (!AutomaticMaximum()) return FMaximum;
  double min = 0, max = 0;
  AutoLimits(min, max);
  if (!AutomaticMinimum() && max < FMinimum) return FMinimum;
  return max;
}

void TChartAxis::SetMinimum(double value) {
  FMinimum = value;
  RangeModified();
}

void TChartAxis::SetMaximum(double value) {
  FMaximum = value;
  RangeModified();
}

void TChartAxis::SetMinMax(double a, double b) {
  FMinimum = std::min(a, b);
  FMaximum = std::max(a, b);
  FAutomatic = false;
  FAutomaticMinimum = false;
  FAutomaticMaximum = false;
  RangeModified();
}

void TChartAxis::Scroll(double delta) {
  // The range in force is read before SetMinMax clears the automatic flags, so an automatic range
  // scrolls from where it is shown.
  const double min = Minimum();
  const double max = Maximum();
  SetMinMax(min + delta, max + delta);
}

void TChartAxis::RoundAutoLimits(double& min, double& max) {
  if (!std::isfinite(min) || !std::isfinite(max)) return;
  // Example: 3..47 gives span 44 and a tenth of 4.4; NiceStep gives 5, so kMin is 0 and kMax is
  // 10, and the range becomes 0..50.
  if (max < min) std::swap(min, max);
  if (max == min) {
    // For 20..20, d is 2, which gives 18..22 and a step of 0.5, so the limits stay 18 and 22.
    const double d = min != 0 ? std::fabs(min) * 0.1 : 1.0;
    min -= d;
    max += d;
  }
  const double step = NiceStep((max - min) / 10);
  int m = 1, e = 0;
  Decompose(step, m, e);
  // Round with a little tolerance so that a limit already on a multiple stays where it is.
  const double kMin = std::floor(min / step + 1e-9);
  const double kMax = std::ceil(max / step - 1e-9);
  min = StepMultiple(kMin, m, e);
  max = StepMultiple(kMax, m, e);
}

double TChartAxis::NiceStep(double value) {
  // A zero, negative, NaN or infinite value gives 1.
  if (!(value > 0) || !std::isfinite(value)) return 1;
  int e = static_cast<int>(std::floor(std::log10(value)));
  // Tries 1, 2 and 5 times 10^e, then 10^(e+1) and 10^(e+2); for 0.3 this gives 0.1, then 0.2,
  // then 0.5. The tolerance keeps 0.2 for an input of 0.2 that log10 rounding pushed just above
  // it.
  for (int round = 0; round < 3; ++round, ++e) {
    for (int m : {1, 2, 5}) {
      const double step = StepMultiple(1, m, e);
      if (step >= value * (1 - 1e-12)) return step;
    }
  }
  return StepMultiple(1, 1, e);
}

double TChartAxis::NiceTimeStep(double seconds) {
  static constexpr double cSteps[] = {1,   2,   5,    10,   15,   30,    60,    120,   300,
                                      600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};
  if (!(seconds > 0)) return 1;
  // Below one second the step is decimal, not a time unit.
  if (seconds < 1) return NiceStep(seconds);
  for (double s : cSteps) {
    if (s >= seconds) return s;
  }
  // Beyond a day the step is whole days: 200000 s is about 2.31 days, NiceStep gives 5, and the
  // result is 432000 s.
  return NiceStep(seconds / 86400) * 86400;
}

void TChartAxis::SetIncrement(double value) {
  FIncrement = value;
  Modified();
}

void TChartAxis::SetValueFormat(const QString& value) {
  FValueFormat = value;
  Modified();
}

void TChartAxis::SetDateTimeFormat(const QString& value) {
  FDateTimeFormat = value;
  Modified();
}

void TChartAxis::SetRoundFirstLabel(bool value) {
  FRoundFirstLabel = value;
  Modified();
}

void TChartAxis::SetTimeSteps(bool value) {
  FTimeSteps = value;
  Modified();
}

void TChartAxis::SetLabelsFont(const TChartFont& value) {
  FLabelsFont = value;
  Modified();
}

void TChartAxis::SetLabelsSize(int value) {
  FLabelsSize = value;
  Modified();
}

void TChartAxis::SetLabelsMultiLine(bool value) {
  FLabelsMultiLine = value;
  Modified();
}

void TChartAxis::SetTitle(const QString& value) {
  FTitle = value;
  Modified();
}

void TChartAxis::SetTitleFont(const TChartFont& value) {
  FTitleFont = value;
  Modified();
}

void TChartAxis::SetGridVisible(bool value) {
  FGrid.Visible = value;
  Modified();
}

void TChartAxis::SetGrid(const TChartPen& value) {
  FGrid = value;
  Modified();
}

void TChartAxis::SetVisible(bool value) {
  FVisible = value;
  Modified();
}

double TChartAxis::PixelLength() const {
  const QRect r = FChart->ChartRect();
  // Before the widget has set a plot rectangle, fixed lengths of 800 or 400 pixels keep the
  // conversions and label steps usable.
  if (r.isEmpty()) return Horizontal() ? 800 : 400;
  return Horizontal() ? r.width() : r.height();
}

double TChartAxis::CalcPosPoint(double pixel) const {
  const QRect r = FChart->ChartRect();
  const double min = Minimum();
  // A zero span is treated as 1, which avoids a division by zero.
  double span = Maximum() - min;
  if (span == 0) span = 1;
  const double len = std::max(1.0, PixelLength());
  if (Horizontal()) return min + (pixel - r.left()) / len * span;
  // Pixel y grows downwards, so vertical values are measured up from the rectangle's bottom. For a
  // rectangle with left 50, width 500 and range 0..100, horizontal pixel 300 gives 50.
  return min + (r.bottom() - pixel) / len * span;
}

double TChartAxis::CalcPosValue(double value) const {
  const QRect r = FChart->ChartRect();
  const double min = Minimum();
  double span = Maximum() - min;
  if (span == 0) span = 1;
  const double len = PixelLength();
  if (Horizontal()) return r.left() + (value - min) / span * len;
  return r.bottom() - (value - min) / span * len;
}

double TChartAxis::MinLabelSpacing() const {
  const int h = FLabelsFont.HeightPixels();
  // Vertical labels need two font heights of room each.
  if (!Horizontal()) return h * 2.0;
  const double min = Minimum();
  const double max = Maximum();
  qsizetype chars = 0;
  // The width is estimated from the widest line among the labels at both ends and the middle: 0.6
  // of a font height per character plus two heights of gap. With a height of 10 and 5 characters
  // this gives 50.
  for (double v : {min, max, (min + max) / 2}) {
    const QStringList lines = LabelText(v).split(QLatin1Char('\n'));
    for (const QString& line : lines) chars = std::max(chars, line.size());
  }
  return chars * h * 0.6 + h * 2;
}

double TChartAxis::LabelStep() const {
  const double span = Maximum() - Minimum();
  if (!(span > 0)) return FIncrement > 0 ? FIncrement : 1;
  // raw is the value span that one label's pixel room covers: a span of 100 with 50 pixels each on
  // 500 pixels gives 10.
  const double raw = span * MinLabelSpacing() / std::max(1.0, PixelLength());
  if (FIncrement > 0) {
    // keep the increment, or whole 1, 2, 5, 10 ... multiples of it when its labels would overlap
    if (FIncrement >= raw) return FIncrement;
    // Example: with an increment of 2 and raw of 5, NiceStep(2.5) is 5 and the step becomes 10.
    return FIncrement * NiceStep(raw / FIncrement);
  }
  return FTimeSteps ? NiceTimeStep(raw) : NiceStep(raw);
}

std::vector<double> TChartAxis::LabelValues() const {
  std::vector<double> values;
  const double min = Minimum();
  const double max = Maximum();
  if (!std::isfinite(min) || !std::isfinite(max)) return values;
  if (!(max > min)) {
    values.push_back(min);
    return values;
  }
  const double step = LabelStep();
  // This caps the label count, so a tiny step on a huge range cannot loop without end.
  constexpr int cMaxLabels = 1000;
  const double eps = step * 1e-9;
  if (FRoundFirstLabel) {
    // This is the index of the first step multiple at or above the minimum: 0.05..0.5 with step
    // 0.1 gives index 1 and labels 0.1 to 0.5.
    const double first = std::ceil(min / step - 1e-9);
    int m = 1, e = 0;
    // Only a 1-2-5 decimal step goes through StepMultiple for exact decimals. Time steps such as
    // 900, or an increment of 3, are multiplied plainly.
    const bool decimal = step == NiceStep(step);
    if (decimal) Decompose(step, m, e);
    for (int k = 0; k < cMaxLabels; ++k) {
      const double v = decimal ? StepMultiple(first + k, m, e) : (first + k) * step;
      if (v > max + eps) break;
      values.push_back(v);
    }
  } else {
    // labelled from the maximum downwards, so the labels fall on the given end value
    for (int k = 0; k < cMaxLabels; ++k) {
      const double v = max - k * step;
      if (v < min - eps) break;
      values.push_back(v);
    }
    std::reverse(values.begin(), values.end());
  }
  return values;
}

QString TChartAxis::LabelText(double value) const {
  // The decimal separator is always '.'; the chart's hook may then rewrite the text.
  QString text = tz8::FormatFloat(FValueFormat, value, u'.');
  if (FChart->OnGetAxisLabel) FChart->OnGetAxisLabel(*this, value, text);
  return text;
}

}  // namespace tz8::chart
