#pragma once
// The integration rules of the viewer: a curve integrated over a time range by the trapezoid rule, with linear
// interpolation where the range ends between two points. The range is the time axis's visible part, or the
// positions of the cross-hair cursors that are on. The flow variant takes a flow curve in litres per minute and
// gives a volume in litres.
#include <QString>
#include <functional>

#include "SeriesData.h"

namespace tz8::viewer {

// Where a range end comes from: the time axis, cursor 1 or cursor 2.
enum class TCalcSource { csAxis, csCursor0, csCursor1 };

// The state of the two cross-hair cursors as the integration sees it.
struct TCursorState {
  bool Active[2] = {false, false};
  double X[2] = {0, 0};  // the last X of each cursor (seconds)
};

struct TCalcRange {
  double XMin = 0;
  double XMax = 0;
  TCalcSource MinSource = TCalcSource::csAxis;
  TCalcSource MaxSource = TCalcSource::csAxis;
};

// The range: the axis's minimum and maximum, cursor 1's X as start and cursor 2's X as end when they are on; ends
// in the wrong order are swapped together with their sources.
TCalcRange CalcRange(double axisMin, double axisMax, const TCursorState& cursors);

// The source text after a range end: four blanks, "(", then the time-axis text and ")" or the cursor text and
// " 0)" / " 1)".
QString CalcSourceText(TCalcSource source);

// The trapezoid sum over [xMin, xMax] of the points (null points count with their stored y). progress, when
// given, receives each new percentage of the points examined (integer i * 100 / n).
double CalcIntegral(const chart::TSeriesData& data, double xMin, double xMax,
                    const std::function<void(int percent)>& progress = {});

// The result text: flow "<sum/60 as 0.00000E+00> l"; otherwise "<sum as 0.00000E+00> <unit trimmed> * s".
QString CalcResultText(double sum, bool flow, const QString& unit);

}  // namespace tz8::viewer
