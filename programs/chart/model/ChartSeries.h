#pragma once
// Chart series: the fast line, the line with points and the point series. A series holds its points in one
// TSeriesData that the drawing widget shares (it never copies them); a point is either a value or a null point,
// which carries its y but is not drawn.
#include <QString>
#include <memory>

#include "ChartTypes.h"
#include "SeriesData.h"

namespace tz8::chart {

class TChart;

enum class TSeriesKind { skFastLine, skLine, skPoint };

// How null points act on the line: tnDontPaint breaks the line at a null point (no line joins it), tnSkip joins
// the neighbours across it, tnIgnore draws it like a value.
enum class TTreatNulls { tnDontPaint, tnSkip, tnIgnore };

enum class TVertAxis { aLeftAxis, aRightAxis };

enum class TPointerStyle { psRectangle, psCircle, psTriangle, psDiamond, psCross };

struct TSeriesPointer {
  TPointerStyle Style = TPointerStyle::psRectangle;
  bool Visible = false;
  int HorizSize = 3;
  int VertSize = 3;
};

// The marks (labels) of a series' points.
struct TSeriesMarks {
  bool Visible = false;
  bool Transparent = false;
  bool Shadow = true;
  bool ArrowVisible = true;
  TChartFont Font;
};

class TChartSeries {
 public:
  virtual ~TChartSeries() = default;
  TChartSeries(const TChartSeries&) = delete;
  TChartSeries& operator=(const TChartSeries&) = delete;

  virtual TSeriesKind Kind() const = 0;
  TChart* ParentChart() const { return FChart; }

  // Add a point keeping the points ordered by ascending x; the result is the point's index.
  int AddXY(double x, double y, const QString& label = {}, TColor color = clTeeColor);
  int AddNullXY(double x, double y, const QString& label = {});
  void Delete(int index);
  void Clear();
  // Moves a point (x and y); the caller keeps the order of x.
  void SetXY(int index, double x, double y);

  int Count() const { return FData->Count(); }
  double XValue(int index) const { return FData->X(index); }
  double YValue(int index) const { return FData->Y(index); }
  bool IsNull(int index) const { return FData->IsNull(index); }
  // 0 when the series has no (non-null, for y) point.
  double MinXValue() const;
  double MaxXValue() const;
  double MinYValue() const;
  double MaxYValue() const;
  QString MarkText(int index) const { return FData->Label(index); }
  void SetMarkText(int index, const QString& text);
  TColor PointColor(int index) const { return FData->PointColor(index, FSeriesColor); }

  // The point storage, shared with the drawing widget.
  std::shared_ptr<const TSeriesData> Data() const { return FData; }
  // Takes prepared points over as they are (nothing is copied); the series' old points are dropped.
  void AdoptData(std::shared_ptr<TSeriesData> data);

  bool Active() const { return FActive; }
  void SetActive(bool value);
  TVertAxis VertAxis() const { return FVertAxis; }
  void SetVertAxis(TVertAxis value);
  TColor SeriesColor() const { return FSeriesColor; }
  void SetSeriesColor(TColor value);
  QString Title() const { return FTitle; }
  void SetTitle(const QString& value);
  QString ValueFormat() const { return FValueFormat; }
  void SetValueFormat(const QString& value);
  const TChartPen& LinePen() const { return FLinePen; }
  void SetLinePen(const TChartPen& value);
  void SetLineWidth(int width);
  const TSeriesPointer& Pointer() const { return FPointer; }
  void SetPointer(const TSeriesPointer& value);
  TTreatNulls TreatNulls() const { return FTreatNulls; }
  void SetTreatNulls(TTreatNulls value);
  // Fast line series: with IgnoreNulls set, null points do not break the line whatever TreatNulls says.
  bool IgnoreNulls() const { return FIgnoreNulls; }
  void SetIgnoreNulls(bool value);
  const TSeriesMarks& Marks() const { return FMarks; }
  void SetMarks(const TSeriesMarks& value);
  bool ShowInLegend() const { return FShowInLegend; }
  void SetShowInLegend(bool value);
  int Tag() const { return FTag; }
  void SetTag(int value) { FTag = value; }

  // Whether null points break the line when drawn.
  bool BreaksAtNulls() const;

 protected:
  TChartSeries();
  // Takes points and every setting of another series (used when a series changes its class).
  void AssignFrom(TChartSeries& other);

 private:
  friend class TChart;
  void Modified();

  TChart* FChart = nullptr;
  std::shared_ptr<TSeriesData> FData;
  bool FActive = true;
  TVertAxis FVertAxis = TVertAxis::aLeftAxis;
  TColor FSeriesColor = clTeeColor;
  QString FTitle;
  QString FValueFormat;
  TChartPen FLinePen;
  TSeriesPointer FPointer;
  TTreatNulls FTreatNulls = TTreatNulls::tnSkip;
  bool FIgnoreNulls = true;
  TSeriesMarks FMarks;
  bool FShowInLegend = true;
  int FTag = 0;
};

class TFastLineSeries final : public TChartSeries {
 public:
  TFastLineSeries() = default;
  TSeriesKind Kind() const override { return TSeriesKind::skFastLine; }
};

class TLineSeries : public TChartSeries {
 public:
  TLineSeries() = default;
  TSeriesKind Kind() const override { return TSeriesKind::skLine; }
};

class TPointSeries : public TChartSeries {
 public:
  TPointSeries();
  TSeriesKind Kind() const override { return TSeriesKind::skPoint; }
};

// A new series of the kind, without points and with default settings.
std::unique_ptr<TChartSeries> CreateSeries(TSeriesKind kind);

}  // namespace tz8::chart
