#pragma once
// The widget that draws a TChart. It holds no data of its own: each series is drawn straight from the point
// storage the model's series holds (shared, never copied), and axes, texts, legend and tools are rebuilt from the
// model whenever the model reports a change while its automatic repainting is on.
//
// The drawing library stays inside this widget's source file, so windows that use the widget compile without it.
#include <QImage>
#include <QPicture>
#include <QWidget>
#include <memory>

#include "Chart.h"

class QPainter;
class QMouseEvent;

namespace tz8::chart {

class TChartWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TChartWidget(TChart* chart, QWidget* parent = nullptr);
  ~TChartWidget() override;

  TChart* Chart() const;
  // The surface that receives the mouse (for zoom, scroll, cursors and notes).
  QWidget* PlotWidget() const;

  // Takes the model's state over and draws it at the next event loop pass.
  void Refresh();
  // Takes the model's state over and draws it at once.
  void ReplotNow();
  // Takes the model's changes over as a refresh after a change does (after range changes only, the axes alone) and
  // draws at once.
  void ReplotChangesNow();
  // Redraws only the overlay layer (cursors, zoom rectangle) at once; the curves' buffers stay as they are.
  void ReplotOverlayNow();
  // The zoom rectangle drawn on the overlay layer, in the widget's pixels (one-pixel pen, red or black).
  void SetZoomRect(bool visible, const QRect& rect, bool red);
  // Draws the chart into an image of the given size (the widget itself keeps its size).
  QImage RenderImage(int width, int height);
  // Saves RenderImage in the format the file name's extension names (or the given one); false on failure.
  bool SaveImage(const QString& fileName, int width, int height, const char* format = nullptr);
  // Draws the chart into a painter's rectangle (printing, reports).
  void Render(QPainter* painter, const QRect& target);
  // The chart as vector drawing commands, laid out at width by height pixels of the picture's resolution
  // (QPicture::logicalDpiX(), in which the fonts' point sizes are measured), with labels placed for that size; the
  // widget on screen keeps its layout.
  QPicture RenderPicture(int width, int height);
  // Where the legend shows a series' entry on the widget as last drawn (its check box at the left); empty when the
  // legend does not show it.
  QRect LegendEntryRect(int seriesIndex) const;
  // The legend's rectangle as last drawn (empty when hidden).
  QRect LegendRect() const;
  // The rectangle of a point's mark (label) as drawn (empty when the mark is not drawn), and the point whose mark
  // lies under a pixel (-1: none).
  QRect MarkRectOf(int seriesIndex, int pointIndex) const;
  int MarkAt(int seriesIndex, const QPoint& pos) const;

 signals:
  // A legend entry was clicked (index of its series); a click on its check box has already switched the series
  // (switched tells which).
  void LegendClicked(int seriesIndex, Qt::KeyboardModifiers modifiers, bool switched);
  // An axis was clicked: 0 bottom, 1 left, 2 right, 3 top.
  void AxisClicked(int axis, Qt::KeyboardModifiers modifiers);
  void TitleClicked(Qt::KeyboardModifiers modifiers);
  // A series' line was clicked (index of its series).
  void SeriesClicked(int seriesIndex, Qt::KeyboardModifiers modifiers);
  void MouseDoubleClicked(QMouseEvent* event);
  void MousePressed(QMouseEvent* event);
  void MouseMoved(QMouseEvent* event);
  void MouseReleased(QMouseEvent* event);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace tz8::chart
