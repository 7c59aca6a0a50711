/*
 * Derives the integration range from the axis and the cursors, integrates a series over it by
 * trapezoids, and formats the range-end and result texts. CalcIntegral scans the points once,
 * starting from the first point at or after the start. It adds partial trapezoids at both ends by
 * interpolating along the neighbouring segments.
 */
#include "CalcIntegral.h"

#include <utility>

#include "LanguageText.h"
#include "NumberFormat.h"

namespace tz8::viewer {

TCalcRange CalcRange(double axisMin, double axisMax, const TCursorState& cursors) {
  TCalcRange r;
  r.XMin = axisMin;
  r.XMax = axisMax;
  // Each active cursor replaces only its own end. Example: axis 0..100 with only cursor 1 at 150
  // gives 150..100, and the swap turns it into 100..150 with sources axis, then cursor 0.
  if (cursors.Active[0]) {
    r.XMin = cursors.X[0];
    r.MinSource = TCalcSource::csCursor0;
  }
  if (cursors.Active[1]) {
    r.XMax = cursors.X[1];
    r.MaxSource = TCalcSource::csCursor1;
  }
  if (r.XMin > r.XMax) {
    std::swap(r.XMin, r.XMax);
    std::swap(r.MinSource, r.MaxSource);
  }
  return r;
}

QString CalcSourceText(TCalcSource source) {
  switch (source) {
    case TCalcSource::csAxis:
      return QStringLiteral("    (") + GetLanguageText(rsCalcTimeAxis) + u')';
    case TCalcSource::csCursor0:
      return QStringLiteral("    (") + GetLanguageText(rsCalcCursor) + QStringLiteral(" 0)");
    case TCalcSource::csCursor1:
      return QStringLiteral("    (") + GetLanguageText(rsCalcCursor) + QStringLiteral(" 1)");
  }
  return {};
}

double CalcIntegral(const chart::TSeriesData& data, double xMin, double xMax,
                    const std::function<void(int percent)>& progress) {
  const int n = data.Count();
  if (n == 0) return 0;
  int lastPercent = -1;
  auto report = [&](int i) {
    if (!progress) return;
    // long long keeps i * 100 from overflowing int on large series; the callback fires only when
    // the integer percentage changes.
    const int percent = static_cast<int>(static_cast<long long>(i) * 100 / n);
    if (percent != lastPercent) {
      lastPercent = percent;
      progress(percent);
    }
  };
  // The first point at or after the start.
  const int f = data.LowerBound(xMin);
  // Progress is reported even when no point lies at or after the start, clamped to the last index.
  report(f < n ? f : n - 1);
  if (f >= n) return 0;

  double x = data.X(f);
  double y = data.Y(f);
  if (x > xMax) {
    // The whole range lies before point f: only the part of the segment before it that the range covers counts
    // (nothing when the range lies before the first point).
    if (f == 0 || xMax <= xMin) return 0;
    const double xa = data.X(f - 1);
    const double ya = data.Y(f - 1);
    // Both ends are interpolated on the segment from point f-1 to point f, and a single trapezoid
    // spans xMin..xMax.
    const double y0 = ya + (y - ya) / (x - xa) * (xMin - xa);
    const double y1 = ya + (y - ya) / (x - xa) * (xMax - xa);
    return (y0 + y1) / 2 * (xMax - xMin);
  }
  double sum = 0;
  // When the start falls between points f-1 and f, the piece from xMin to point f is added.
  // Nothing is added when f is 0 or point f lies exactly at xMin.
  if (f > 0 && x > xMin) {
    const double xa = data.X(f - 1);
    const double ya = data.Y(f - 1);
    const double y0 = ya + (y - ya) / (x - xa) * (xMin - xa);
    sum = (y + y0) / 2 * (x - xMin);
  }
  double xp = x, yp = y;
  bool endFound = false;
  // Whole segments ending at or before xMax are added; the first point past xMax stops the loop
  // without adding its segment.
  for (int e = f + 1; e < n; ++e) {
    report(e);
    xp = x;
    yp = y;
    x = data.X(e);
    y = data.Y(e);
    if (x > xMax) {
      endFound = true;
      break;
    }
    sum += (y + yp) / 2 * (x - xp);
  }
  // If no point lies past xMax, the sum stops at the last point, so the range is cut at the end of
  // the data.
  if (endFound) {
    const double y1 = yp + (y - yp) / (x - xp) * (xMax - xp);
    sum += (y1 + yp) / 2 * (xMax - xp);
  }
  return sum;
}

QString CalcResultText(double sum, bool flow, const QString& unit) {
  static const QString format = QStringLiteral("0.00000E+00");
  // Flow sums are litres per minute times seconds, so dividing by 60 gives litres. Example: a sum
  // of 120 gives "2.00000E+00 l".
  if (flow) return FormatFloat(format, sum / 60, u'.') + QStringLiteral(" l");
  return FormatFloat(format, sum, u'.') + u' ' + unit.trimmed() + QStringLiteral(" * s");
}

}  // namespace tz8::viewer
