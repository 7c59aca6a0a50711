#pragma once
// Chart tools: colour line, cursor, annotation, drag tool for point marks and the legend scroll bar.
#include <QString>
#include <functional>

#include "ChartTypes.h"

namespace tz8::chart {

class TChart;
class TChartAxis;
class TChartSeries;

class TChartTool {
 public:
  virtual ~TChartTool() = default;
  TChartTool(const TChartTool&) = delete;
  TChartTool& operator=(const TChartTool&) = delete;

  TChart* ParentChart() const { return FChart; }
  bool Active() const { return FActive; }
  void SetActive(bool value);

 protected:
  TChartTool() = default;
  void Modified();
  // True for tools drawn on the widget's overlay layer: their changes redraw that layer only.
  virtual bool OnOverlay() const { return false; }
  // Called by the chart before a series is freed, so no tool keeps a pointer to it.
  virtual void SeriesRemoved(const TChartSeries*) {}

 private:
  friend class TChart;
  TChart* FChart = nullptr;
  bool FActive = true;
};

// A line across the plot at a value of an axis (horizontal for the left or right axis).
class TColorLineTool final : public TChartTool {
 public:
  TColorLineTool() = default;
  double Value() const { return FValue; }
  void SetValue(double value);
  // The axis the value belongs to; null means the left axis.
  TChartAxis* Axis() const { return FAxis; }
  void SetAxis(TChartAxis* axis);
  const TChartPen& Pen() const { return FPen; }
  void SetPen(const TChartPen& pen);
  bool AllowDrag() const { return FAllowDrag; }
  void SetAllowDrag(bool value) { FAllowDrag = value; }
  // The pen is the tool's own (not the axis's grid pen).
  bool CustomStyle() const { return FCustomStyle; }
  void SetCustomStyle(bool value) { FCustomStyle = value; }

 private:
  double FValue = 0;
  TChartAxis* FAxis = nullptr;
  TChartPen FPen;
  bool FAllowDrag = true;
  bool FCustomStyle = false;
};

enum class TCursorToolStyle { cssHorizontal, cssVertical, cssBoth };
enum class TCursorClicked { ccNone, ccHorizontal, ccVertical, ccBoth };

// A cross-hair: a vertical line at XValue and a horizontal line at YValue of the vertical axis.
class TCursorTool final : public TChartTool {
 public:
  using TChangeEvent = std::function<void(TCursorTool& sender, double x, double y)>;
  TCursorTool() = default;

  double XValue() const { return FXValue; }
  double YValue() const { return FYValue; }
  // Moves the cursor and reports the move with the new values.
  void SetXY(double x, double y);
  void SetXValue(double x) { SetXY(x, FYValue); }
  void SetYValue(double y) { SetXY(FXValue, y); }
  // Moves the cursor to a pixel of the plot.
  void MoveToPixel(double px, double py);

  TChartSeries* Series() const { return FSeries; }
  void SetSeries(TChartSeries* series);
  bool Snap() const { return FSnap; }
  void SetSnap(bool value) { FSnap = value; }
  TCursorToolStyle Style() const { return FStyle; }
  void SetStyle(TCursorToolStyle value);
  const TChartPen& Pen() const { return FPen; }
  void SetPen(const TChartPen& pen);
  // The vertical axis of the horizontal line: the series' axis when a series is set, else this one.
  TChartAxis* VertAxis() const;
  void SetVertAxis(TChartAxis* axis);
  TChangeEvent OnChange;

  // Which of the cursor's lines lie within 3 pixels of a pixel of the chart.
  TCursorClicked Clicked(double px, double py) const;

 protected:
  bool OnOverlay() const override { return true; }
  void SeriesRemoved(const TChartSeries* series) override;

 private:
  double FXValue = 0;
  double FYValue = 0;
  TChartSeries* FSeries = nullptr;
  TChartAxis* FVertAxis = nullptr;
  bool FSnap = false;
  TCursorToolStyle FStyle = TCursorToolStyle::cssBoth;
  TChartPen FPen{clBlack, 1, TPenStyle::psSolid, true};
};

// A text box on the chart at a pixel position.
class TAnnotationTool final : public TChartTool {
 public:
  TAnnotationTool() = default;
  QString Text() const { return FText; }
  void SetText(const QString& value);
  const TChartFont& Font() const { return FFont; }
  void SetFont(const TChartFont& value);
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  void SetPosition(int left, int top);

 private:
  QString FText;
  TChartFont FFont;
  int FLeft = 10;
  int FTop = 10;
};

// Lets the user drag the marks of a series; reports the dragged point.
class TDragMarksTool final : public TChartTool {
 public:
  TDragMarksTool() = default;
  TChartSeries* Series() const { return FSeries; }
  void SetSeries(TChartSeries* series) { FSeries = series; }
  std::function<void(int index)> OnDraggedMark;

 protected:
  void SeriesRemoved(const TChartSeries* series) override;

 private:
  TChartSeries* FSeries = nullptr;
};

// A scroll bar for a legend that has more entries than fit.
class TChartScrollBar final : public TChartTool {
 public:
  TChartScrollBar() = default;
  int Size() const { return FSize; }
  void SetSize(int value) { FSize = value; }

 private:
  int FSize = 12;
};

}  // namespace tz8::chart
