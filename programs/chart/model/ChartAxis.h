#pragma once
// A chart axis: its range (automatic or fixed), labels, title, grid and the conversion between pixels and values.
//
// Automatic scaling takes the range from the active series drawn on the axis (x of every active series for the
// bottom axis, non-null y of the active series on that side for the left and right axes) and stays on until the
// range is fixed (SetMinMax, Scroll, or switching an end's automatic flag off). With RoundLimits set, the automatic
// range is widened to whole multiples of a step: see RoundAutoLimits.
#include <QString>
#include <vector>

#include "ChartTypes.h"

namespace tz8::chart {

class TChart;

enum class TAxisKind { akBottom, akLeft, akRight, akTop };

class TChartAxis {
 public:
  TChartAxis(TChart* chart, TAxisKind kind);
  TChartAxis(const TChartAxis&) = delete;
  TChartAxis& operator=(const TChartAxis&) = delete;

  TAxisKind Kind() const { return FKind; }
  bool Horizontal() const { return FKind == TAxisKind::akBottom || FKind == TAxisKind::akTop; }

  // Range. Automatic() is true while both ends follow the data.
  bool Automatic() const { return FAutomatic && FAutomaticMinimum && FAutomaticMaximum; }
  void SetAutomatic(bool value);  // switches both ends
  bool AutomaticMinimum() const { return FAutomatic && FAutomaticMinimum; }
  void SetAutomaticMinimum(bool value);
  bool AutomaticMaximum() const { return FAutomatic && FAutomaticMaximum; }
  void SetAutomaticMaximum(bool value);
  bool RoundLimits() const { return FRoundLimits; }
  void SetRoundLimits(bool value);
  // The range in force (automatic ends computed from the data).
  double Minimum() const;
  double Maximum() const;
  // The fixed ends, used while an end is not automatic.
  void SetMinimum(double value);
  void SetMaximum(double value);
  // Fixes the range: automatic scaling off, limits accepted in either order.
  void SetMinMax(double a, double b);
  // Shifts the range by delta (the range becomes fixed).
  void Scroll(double delta);
  // The range the data of the axis's series spans, unrounded; false when no active series has data.
  bool DataLimits(double& min, double& max) const;

  // Labels: increment (0 automatic), number format, date-time format, first label rounded to the increment.
  double Increment() const { return FIncrement; }
  void SetIncrement(double value);
  QString ValueFormat() const { return FValueFormat; }
  void SetValueFormat(const QString& value);
  QString DateTimeFormat() const { return FDateTimeFormat; }
  void SetDateTimeFormat(const QString& value);
  bool RoundFirstLabel() const { return FRoundFirstLabel; }
  void SetRoundFirstLabel(bool value);
  // Automatic label steps of seconds, minutes, hours and days in place of 1, 2, 5 times a power of ten.
  bool TimeSteps() const { return FTimeSteps; }
  void SetTimeSteps(bool value);
  const TChartFont& LabelsFont() const { return FLabelsFont; }
  void SetLabelsFont(const TChartFont& value);
  int LabelsSize() const { return FLabelsSize; }
  void SetLabelsSize(int value);
  bool LabelsMultiLine() const { return FLabelsMultiLine; }
  void SetLabelsMultiLine(bool value);

  QString Title() const { return FTitle; }
  void SetTitle(const QString& value);
  const TChartFont& TitleFont() const { return FTitleFont; }
  void SetTitleFont(const TChartFont& value);

  bool GridVisible() const { return FGrid.Visible; }
  void SetGridVisible(bool value);
  const TChartPen& Grid() const { return FGrid; }
  void SetGrid(const TChartPen& value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);

  // Pixels of the chart's plot rectangle: value at a pixel and pixel of a value.
  double CalcPosPoint(double pixel) const;
  double CalcPosValue(double value) const;

  // The label step in force and the label positions within the range, ascending.
  double LabelStep() const;
  std::vector<double> LabelValues() const;
  // The label text of a value: the number format (general form when empty), then the chart's label hook.
  QString LabelText(double value) const;

  // The rounding rule of automatic limits: a span of zero is widened (by 10% of the value either way, or by 1
  // when the value is 0); the step is the smallest 1, 2 or 5 times a power of ten that is at least a tenth of the
  // span; the minimum is rounded down and the maximum up to whole multiples of the step.
  static void RoundAutoLimits(double& min, double& max);
  // The smallest 1, 2 or 5 times a power of ten that is >= value (value > 0).
  static double NiceStep(double value);
  static double NiceTimeStep(double seconds);

 private:
  void Modified();
  // A change of the range only (limits, automatic scaling): the drawing widget redraws without rebuilding.
  void RangeModified();
  void AutoLimits(double& min, double& max) const;
  double PixelLength() const;
  double MinLabelSpacing() const;

  TChart* FChart;
  TAxisKind FKind;
  bool FAutomatic = true;
  bool FAutomaticMinimum = true;
  bool FAutomaticMaximum = true;
  bool FRoundLimits = false;
  double FMinimum = 0;
  double FMaximum = 0;
  double FIncrement = 0;
  QString FValueFormat;
  QString FDateTimeFormat;
  bool FRoundFirstLabel = true;
  bool FTimeSteps = false;
  TChartFont FLabelsFont;
  int FLabelsSize = 0;
  bool FLabelsMultiLine = false;
  QString FTitle;
  TChartFont FTitleFont;
  TChartPen FGrid{clGray, 1, TPenStyle::psDot, false};
  bool FVisible = true;
};

}  // namespace tz8::chart
