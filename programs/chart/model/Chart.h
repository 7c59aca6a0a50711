#pragma once
// The chart model shared by the viewer and the online display: an ordered series list (a series' index is its
// curve number), the bottom, left, right and top axes, the texts (title, subtitle, foot, subfoot), the legend, the
// tools, the plot rectangle in pixels, the print settings and the automatic-repaint flag. It draws nothing: a
// TChartWidget (library tz8_chart_widget) draws it and reports the plot rectangle back.
//
// Every change calls Modified(); while automatic repainting is on, the first change after the last
// AcknowledgeChanges() emits Changed() once, so a drawing widget can redraw after a burst of changes.
#include <QObject>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

#include "ChartAxis.h"
#include "ChartSeries.h"
#include "ChartTools.h"
#include "ChartTypes.h"

namespace tz8::chart {

struct TChartLegend {
  bool Visible = true;
  bool CheckBoxes = false;  // each entry has a check box that shows or hides its series
  TChartFont Font;
  TChartText Title;  // title lines above the entries
  int VertSpacing = 0;
  int TopPos = 5;
  bool Shadow = false;
};

class TChart : public QObject {
  Q_OBJECT

 public:
  explicit TChart(QObject* parent = nullptr);
  ~TChart() override;

  // Series.
  int SeriesCount() const { return static_cast<int>(FSeries.size()); }
  TChartSeries* Series(int index) const;
  TChartSeries* AddSeries(std::unique_ptr<TChartSeries> series);
  template <class T>
  T* AddSeries() {
    return static_cast<T*>(AddSeries(std::make_unique<T>()));
  }
  void DeleteSeries(int index);
  void FreeAllSeries();
  int SeriesIndexOf(const TChartSeries* series) const;
  // Replaces a series by one of another kind keeping its points and every setting; the result is the new series
  // (the old one is freed), or the series itself when it is already of that kind.
  TChartSeries* ChangeSeriesType(int index, TSeriesKind kind);

  // Axes.
  TChartAxis& BottomAxis() { return FBottom; }
  TChartAxis& LeftAxis() { return FLeft; }
  TChartAxis& RightAxis() { return FRight; }
  TChartAxis& TopAxis() { return FTop; }
  const TChartAxis& BottomAxis() const { return FBottom; }
  const TChartAxis& LeftAxis() const { return FLeft; }
  const TChartAxis& RightAxis() const { return FRight; }
  const TChartAxis& TopAxis() const { return FTop; }
  TChartAxis& Axis(TAxisKind kind);
  // The vertical axis a series is drawn on.
  TChartAxis& VertAxisOf(const TChartSeries& series);

  // Texts and legend. Change them through the Set functions so a drawing widget learns of it.
  const TChartText& Title() const { return FTitle; }
  const TChartText& SubTitle() const { return FSubTitle; }
  const TChartText& Foot() const { return FFoot; }
  const TChartText& SubFoot() const { return FSubFoot; }
  void SetTitle(const TChartText& value);
  void SetSubTitle(const TChartText& value);
  void SetFoot(const TChartText& value);
  void SetSubFoot(const TChartText& value);
  const TChartLegend& Legend() const { return FLegend; }
  void SetLegend(const TChartLegend& value);

  // Tools.
  int ToolCount() const { return static_cast<int>(FTools.size()); }
  TChartTool* Tool(int index) const;
  TChartTool* AddTool(std::unique_ptr<TChartTool> tool);
  template <class T>
  T* AddTool() {
    return static_cast<T*>(AddTool(std::make_unique<T>()));
  }
  void DeleteTool(int index);
  int ToolIndexOf(const TChartTool* tool) const;

  // Repainting.
  bool AutoRepaint() const { return FAutoRepaint; }
  void SetAutoRepaint(bool value);
  void Invalidate();
  void Modified();
  // A change of an axis range only; while every change since the last AcknowledgeChanges is one of these,
  // OnlyRangesChanged() is true and a drawing widget may take the ranges over without rebuilding everything.
  void RangeModified();
  bool OnlyRangesChanged() const { return FRangeChanged && !FOtherChanged; }
  void AcknowledgeChanges() {
    FNotified = false;
    FRangeChanged = FOtherChanged = false;
  }
  // A change of what the overlay layer shows (the cursors): the drawing widget redraws that layer only.
  void OverlayModified();
  void AcknowledgeOverlay() { FOverlayNotified = false; }

  // The plot rectangle in pixels (set by the drawing widget after its layout).
  QRect ChartRect() const { return FChartRect; }
  void SetChartRect(const QRect& rect) { FChartRect = rect; }

  // Print settings.
  const TChartMargins& PrintMargins() const { return FPrintMargins; }
  void SetPrintMargins(const TChartMargins& value) { FPrintMargins = value; }
  bool PrintProportional() const { return FPrintProportional; }
  void SetPrintProportional(bool value) { FPrintProportional = value; }

  // Hooks of the program: an axis label's text, a legend entry's text (index of the series).
  std::function<void(const TChartAxis& axis, double value, QString& text)> OnGetAxisLabel;
  std::function<void(int seriesIndex, QString& text)> OnGetLegendText;

  // The legend text of a series: its title, then the hook.
  QString LegendText(int seriesIndex) const;

 signals:
  void Changed();
  void OverlayChanged();

 private:
  TColor NextAutoColor();

  std::vector<std::unique_ptr<TChartSeries>> FSeries;
  std::vector<std::unique_ptr<TChartTool>> FTools;
  TChartAxis FBottom{this, TAxisKind::akBottom};
  TChartAxis FLeft{this, TAxisKind::akLeft};
  TChartAxis FRight{this, TAxisKind::akRight};
  TChartAxis FTop{this, TAxisKind::akTop};
  TChartText FTitle;
  TChartText FSubTitle;
  TChartText FFoot;
  TChartText FSubFoot;
  TChartLegend FLegend;
  bool FAutoRepaint = true;
  bool FNotified = false;
  bool FRangeChanged = false;
  bool FOtherChanged = false;
  bool FOverlayNotified = false;
  QRect FChartRect;
  TChartMargins FPrintMargins;
  bool FPrintProportional = false;
  int FColorIndex = 0;
};

}  // namespace tz8::chart
