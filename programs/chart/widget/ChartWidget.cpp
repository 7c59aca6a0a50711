/*
 * Draws a TChart model with QCustomPlot. TImpl copies the model's axes, series, tools, texts and
 * legend into plot objects. Plottables read points directly from the series' shared point storage,
 * and custom legend items draw check boxes and line samples. Change signals from the model are
 * merged into one zero-delay timer call each. That call either resyncs only the axes, when just
 * ranges changed, or rebuilds everything, while cursor and zoom-rectangle changes replot only the
 * buffered overlay layer. Clicks are forwarded as widget signals, and the render methods lay the
 * chart out at the target size before drawing an image or picture.
 */
#include "ChartWidget.h"

#include <qcustomplot.h>

#include <QBitArray>
#include <QPicture>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tz8::chart {

namespace {

QColor ToQColor(TColor c) {
  // Both the none colour and the automatic colour become transparent; other values are unpacked
  // from the stored integer.
  if (c == clNone || c == clTeeColor) return Qt::transparent;
  return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

QFont ToQFont(const TChartFont& f) {
  QFont font(f.Name);
  // Sizes below 1 point are raised to 1, since QFont ignores point sizes of zero or less.
  font.setPointSize(std::max(1, f.Size));
  font.setBold(f.Bold);
  font.setItalic(f.Italic);
  font.setUnderline(f.Underline);
  font.setStrikeOut(f.StrikeOut);
  return font;
}

Qt::PenStyle ToQtPenStyle(TPenStyle s) {
  switch (s) {
    case TPenStyle::psSolid:
      return Qt::SolidLine;
    case TPenStyle::psDash:
      return Qt::DashLine;
    case TPenStyle::psDot:
      return Qt::DotLine;
    case TPenStyle::psDashDot:
      return Qt::DashDotLine;
    case TPenStyle::psDashDotDot:
      return Qt::DashDotDotLine;
    case TPenStyle::psClear:
      return Qt::NoPen;
  }
  // Reached only for values outside the enumeration.
  return Qt::SolidLine;
}

QPen ToQPen(const TChartPen& p) {
  // An invisible pen draws nothing, whatever its colour or width.
  if (!p.Visible) return Qt::NoPen;
  QPen pen(ToQColor(p.Color), std::max(1, p.Width), ToQtPenStyle(p.Style));
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

// Labels and their positions come from the model's axis.
class TModelTicker final : public QCPAxisTicker {
 public:
  TModelTicker(const TChartAxis* axis, QCPAxis* plotAxis) : FAxis(axis), FPlotAxis(plotAxis) {}
  void generate(const QCPRange&, const QLocale&, QChar, int, QVector<double>& ticks, QVector<double>* subTicks,
                QVector<QString>* tickLabels) override {
    // The range and locale that QCustomPlot offers are ignored. The model axis supplies both the
    // tick positions and their texts, so the plot shows exactly the model's labels.
    const std::vector<double> values = FAxis->LabelValues();
    ticks = QVector<double>(values.begin(), values.end());
    if (subTicks) subTicks->clear();
    if (tickLabels) {
      tickLabels->clear();
      for (double v : values) tickLabels->append(FAxis->LabelText(v));
    }
    Q_UNUSED(FPlotAxis);
  }

 private:
  const TChartAxis* FAxis;
  QCPAxis* FPlotAxis;
};

// A series drawn from the model's shared point storage. Lines are reduced to the first, lowest, highest and last
// point of each pixel column, so drawing costs one pass over the visible points and a few lines per column.
// Where a point's mark (label) is drawn: centred above the point, above its arrow line when that is shown.
QRectF MarkRect(const QFontMetrics& fm, const QString& text, QPointF p, bool arrowVisible) {
  // Leaves 8 pixels between the point and the box for the arrow line.
  const double arrow = arrowVisible ? 8 : 0;
  // Measures text that may span several lines, then pads the box by 3 pixels left and right and 2
  // pixels above and below.
  QRectF box = fm.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft, text);
  box.adjust(-3, -2, 3, 2);
  // Centres the box horizontally on the point, with its bottom edge at the top of the arrow.
  box.moveCenter(QPointF(p.x(), p.y() - arrow - box.height() / 2));
  return box;
}

class TSeriesPlottable final : public QCPAbstractPlottable {
 public:
  // Copies the series' drawing settings at construction, so changes to them show only after
  // SyncSeries recreates the plottable. The point data is held through a shared pointer, so point
  // changes show on the next replot.
  TSeriesPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis, const TChartSeries& series, int index)
      : QCPAbstractPlottable(keyAxis, valueAxis),
        FIndex(index),
        FData(series.Data()),
        FKind(series.Kind()),
        FColor(series.SeriesColor()),
        FPen(series.LinePen()),
        FPointer(series.Pointer()),
        FMarks(series.Marks()),
        FBreaks(series.BreaksAtNulls()),
        FDrawNulls(series.TreatNulls() == TTreatNulls::tnIgnore &&
                   !(series.Kind() == TSeriesKind::skFastLine && series.IgnoreNulls())) {
    // Lines are drawn in the series' colour, overriding the colour of the pen.
    FPen.Color = FColor;
    setName(series.Title());
  }

  int SeriesIndex() const { return FIndex; }

  // The distance of a pixel to the nearest point drawn within 4 pixels of it across (-1: none near), so that a
  // click on a curve is reported as a click on its series.
  double selectTest(const QPointF& pos, bool, QVariant*) const override {
    const TSeriesData& d = *FData;
    if (d.Count() == 0 || !mKeyAxis || !mValueAxis) return -1;
    // Looks at the x window 4 pixels either side of the click, widened by one point at each end.
    // At most 20000 points are checked, so a very dense series answers quickly.
    const double k0 = mKeyAxis->pixelToCoord(pos.x() - 4);
    const double k1 = mKeyAxis->pixelToCoord(pos.x() + 4);
    const int first = std::max(0, d.LowerBound(std::min(k0, k1)) - 1);
    const int last = std::min(d.Count() - 1, d.UpperBound(std::max(k0, k1)));
    double best = -1;
    for (int i = first; i <= last && i - first < 20000; ++i) {
      // Null points count only where they are drawn.
      if (d.IsNull(i) && !FDrawNulls) continue;
      const QPointF p(mKeyAxis->coordToPixel(d.X(i)), mValueAxis->coordToPixel(d.Y(i)));
      const double dist = std::hypot(p.x() - pos.x(), p.y() - pos.y());
      // Keeps the smallest distance within 4 pixels; -1 tells QCustomPlot the series was not hit.
      if (dist <= 4 && (best < 0 || dist < best)) best = dist;
    }
    return best;
  }

  QCPRange getKeyRange(bool& foundRange, QCP::SignDomain) const override {
    double min = 0, max = 0;
    // Ranges come from the model's x ends and cached y limits, so rescaling scans the points only
    // after a change invalidated them.
    foundRange = FData->XRange(min, max);
    return QCPRange(min, max);
  }

  QCPRange getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const override {
    double min = 0, max = 0;
    foundRange = FData->YRange(min, max);
    return QCPRange(min, max);
  }

 protected:
  void draw(QCPPainter* painter) override {
    const TSeriesData& d = *FData;
    const int n = d.Count();
    if (n == 0) return;
    const QCPRange kr = mKeyAxis->range();
    const QCPRange vr = mValueAxis->range();
    // The value-to-pixel mapping pixel = k * value + b is worked out once here, so the loops need
    // no call per point. Example: a range of 0 to 10 over pixels 100 to 600 gives kx 50 and bx
    // 100, so the value 4 lands at pixel 300.
    const double kx = (mKeyAxis->coordToPixel(kr.upper) - mKeyAxis->coordToPixel(kr.lower)) / kr.size();
    const double bx = mKeyAxis->coordToPixel(kr.lower) - kx * kr.lower;
    const double ky = (mValueAxis->coordToPixel(vr.upper) - mValueAxis->coordToPixel(vr.lower)) / vr.size();
    const double by = mValueAxis->coordToPixel(vr.lower) - ky * vr.lower;
    // One point beyond each end of the visible range is included, so lines run on to the plot
    // edges.
    const int first = std::max(0, d.LowerBound(kr.lower) - 1);
    const int last = std::min(n - 1, d.UpperBound(kr.upper));
    if (first > last) return;
    // Drawing order is lines, then pointers, then marks on top.
    if (FKind != TSeriesKind::skPoint) DrawLines(painter, first, last, kx, bx, ky, by);
    if (FPointer.Visible) DrawPointers(painter, first, last, kx, bx, ky, by);
    if (FMarks.Visible && d.HasLabels()) DrawMarks(painter, first, last, kx, bx, ky, by);
  }

  void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override {
    applyDefaultAntialiasingHint(painter);
    if (FKind != TSeriesKind::skPoint) {
      painter->setPen(ToQPen(FPen));
      painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
    }
    if (FPointer.Visible) DrawPointer(painter, rect.center(), FColor);
  }

 private:
  // Pixel coordinates are clamped to plus or minus 1e7, so points far outside a zoomed range still
  // give finite line ends.
  static constexpr double cPixelLimit = 1e7;

  static double Clamp(double v) { return std::clamp(v, -cPixelLimit, cPixelLimit); }

  // One pixel column of a line: its first, lowest, highest and last point, drawn in the order they came, so the
  // reduced line is a part of the full line and keeps its shape and its extent.
  struct TColumn {
    QPointF Point[4];  // first, lowest, highest, last
    int Order[4];      // the points' positions within the column
    // Number of points seen in the column; each new point takes the current count as its order
    // number.
    int Count = 0;
  };

  void DrawLines(QCPPainter* painter, int first, int last, double kx, double bx, double ky, double by) const {
    QPen pen = ToQPen(FPen);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    applyDefaultAntialiasingHint(painter);
    QVector<QPointF> line;
    line.reserve(4096);
    TColumn col;
    bool haveCol = false;
    int64_t colIndex = 0;
    auto flushCol = [&] {
      if (!haveCol) return;
      int order[4] = {0, 1, 2, 3};
      // Sorts the four slots by arrival order. Slots holding the same point share an order number
      // and are emitted once, so a column whose first point is also its lowest emits three points.
      std::sort(order, order + 4, [&](int a, int b) { return col.Order[a] < col.Order[b]; });
      int lastOrder = -1;
      for (int k : order) {
        if (col.Order[k] == lastOrder) continue;
        lastOrder = col.Order[k];
        line.append(col.Point[k]);
      }
      haveCol = false;
    };
    auto flushLine = [&] {
      flushCol();
      // A polyline needs two points, so a lone point is drawn as a point.
      if (line.size() == 1) {
        painter->drawPoint(line.first());
      } else if (line.size() > 1) {
        painter->drawPolyline(line.constData(), static_cast<int>(line.size()));
      }
      line.clear();
    };
    const TSeriesData& d = *FData;
    const int c0 = first >> cChunkBits;
    const int c1 = last >> cChunkBits;
    // Walks the chunks directly, so each point costs one read from each array. c0 and c1 are the
    // chunks that contain first and last.
    for (int c = c0; c <= c1; ++c) {
      const TSeriesData::TChunk& chunk = d.ChunkAt(c);
      const int k0 = c == c0 ? (first & cChunkMask) : 0;
      const int k1 = c == c1 ? (last & cChunkMask) : chunk.Size - 1;
      const double* xs = d.ChunkX(c);
      const float* ys = d.ChunkY(c);
      for (int k = k0; k <= k1; ++k) {
        if (chunk.IsNull(k)) {
          // With breaks, a null point ends the current polyline. Without breaks it is skipped, or
          // treated like any other point when nulls are drawn.
          if (FBreaks) {
            flushLine();
            continue;
          }
          if (!FDrawNulls) continue;
        }
        const QPointF p(Clamp(kx * xs[k] + bx), Clamp(ky * ys[k] + by));
        // Points are grouped by the integer pixel column of their x.
        const int64_t pc = static_cast<int64_t>(std::floor(p.x()));
        if (haveCol && pc == colIndex) {
          const int n = col.Count++;
          // Slot 1 keeps the smallest pixel y and slot 2 the largest, while slot 3 always takes
          // the newest point.
          if (p.y() < col.Point[1].y()) {
            col.Point[1] = p;
            col.Order[1] = n;
          }
          if (p.y() > col.Point[2].y()) {
            col.Point[2] = p;
            col.Order[2] = n;
          }
          col.Point[3] = p;
          col.Order[3] = n;
          continue;
        }
        flushCol();
        // Splits only between columns, once more than 60000 points are queued. The joint is
        // repeated so the drawn line stays continuous.
        if (line.size() > 60000) {
          // keep polylines short; the next one starts where this one ends
          const QPointF joint = line.last();
          flushLine();
          line.append(joint);
        }
        haveCol = true;
        colIndex = pc;
        for (int i = 0; i < 4; ++i) {
          col.Point[i] = p;
          col.Order[i] = 0;
        }
        col.Count = 1;
      }
    }
    // Draws whatever remains after the last point.
    flushLine();
  }

  void DrawPointer(QCPPainter* painter, const QPointF& p, TColor color) const {
    // Sizes are half-extents: a size of 3 gives a 6 by 6 pixel shape centred on the point. Sizes
    // below 1 count as 1.
    const double w = std::max(1, FPointer.HorizSize);
    const double h = std::max(1, FPointer.VertSize);
    painter->setPen(QPen(ToQColor(color).darker(150), 1));
    painter->setBrush(ToQColor(color));
    const QRectF r(p.x() - w, p.y() - h, 2 * w, 2 * h);
    switch (FPointer.Style) {
      case TPointerStyle::psCircle:
        painter->drawEllipse(r);
        break;
      case TPointerStyle::psTriangle: {
        const QPointF pts[] = {{p.x(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}};
        painter->drawPolygon(pts, 3);
        break;
      }
      case TPointerStyle::psDiamond: {
        const QPointF pts[] = {{p.x(), r.top()}, {r.right(), p.y()}, {p.x(), r.bottom()}, {r.left(), p.y()}};
        painter->drawPolygon(pts, 4);
        break;
      }
      case TPointerStyle::psCross:
        painter->drawLine(QLineF(r.topLeft(), r.bottomRight()));
        painter->drawLine(QLineF(r.topRight(), r.bottomLeft()));
        break;
      case TPointerStyle::psRectangle:
        painter->drawRect(r);
        break;
    }
  }

  void DrawPointers(QCPPainter* painter, int first, int last, double kx, double bx, double ky, double by) const {
    applyDefaultAntialiasingHint(painter);
    const QRect clip = clipRect();
    if (clip.isEmpty()) return;
    // one pointer per pixel is enough; later points on the same pixel are skipped
    QBitArray drawn(clip.width() * clip.height());
    const TSeriesData& d = *FData;
    for (int i = first; i <= last; ++i) {
      // Pointers are never drawn on null points, whatever the null settings for lines.
      if (d.IsNull(i)) continue;
      const double px = kx * d.X(i) + bx;
      const double py = ky * d.Y(i) + by;
      const int ix = static_cast<int>(std::floor(px)) - clip.left();
      const int iy = static_cast<int>(std::floor(py)) - clip.top();
      // Points outside the clip area are skipped here, although lines still run past it.
      if (ix < 0 || iy < 0 || ix >= clip.width() || iy >= clip.height()) continue;
      const int bit = iy * clip.width() + ix;
      if (drawn.testBit(bit)) continue;
      drawn.setBit(bit);
      // A point's own colour wins over the series colour.
      DrawPointer(painter, QPointF(px, py), d.PointColor(i, FColor));
    }
  }

  void DrawMarks(QCPPainter* painter, int first, int last, double kx, double bx, double ky, double by) const {
    const TSeriesData& d = *FData;
    painter->setFont(ToQFont(FMarks.Font));
    const QFontMetrics fm(ToQFont(FMarks.Font));
    for (int i = first; i <= last; ++i) {
      const QString text = d.Label(i);
      // Only points that have a label get a mark.
      if (text.isEmpty()) continue;
      const QPointF p(kx * d.X(i) + bx, ky * d.Y(i) + by);
      const QRectF box = MarkRect(fm, text, p, FMarks.ArrowVisible);
      if (FMarks.ArrowVisible) {
        painter->setPen(QPen(Qt::black, 1));
        // The arrow runs from the point up to the bottom edge of the box.
        painter->drawLine(QLineF(p, QPointF(p.x(), box.bottom())));
      }
      if (!FMarks.Transparent) {
        painter->setPen(QPen(Qt::black, 1));
        painter->setBrush(QColor(255, 255, 225));
        painter->drawRect(box);
      }
      // Text is drawn in the mark font's colour, after the box so it stays on top.
      painter->setPen(ToQColor(FMarks.Font.Color));
      painter->drawText(box, Qt::AlignCenter, text);
    }
  }

  int FIndex;
  std::shared_ptr<const TSeriesData> FData;
  TSeriesKind FKind;
  TColor FColor;
  TChartPen FPen;
  TSeriesPointer FPointer;
  TSeriesMarks FMarks;
  bool FBreaks;
  bool FDrawNulls;
};

// Pixel sizes of the check box and of the line sample in legend entries.
constexpr int cCheckBoxSize = 10;
constexpr int cLegendIconWidth = 24;

// A legend entry: check box (when the legend has them), line sample and text.
class TLegendSeriesItem final : public QCPAbstractLegendItem {
 public:
  TLegendSeriesItem(QCPLegend* legend, int seriesIndex, const TChartSeries& series, QString text, bool checkBox,
                    int vertSpacing)
      : QCPAbstractLegendItem(legend),
        FSeriesIndex(seriesIndex),
        FColor(series.SeriesColor()),
        FPen(series.LinePen()),
        FKind(series.Kind()),
        FPointer(series.Pointer()),
        FActive(series.Active()),
        FText(std::move(text)),
        FCheckBox(checkBox),
        FVertSpacing(vertSpacing) {
    // The line sample uses the series' colour, matching the plotted curve.
    FPen.Color = FColor;
    setSelectable(false);
  }

  int SeriesIndex() const { return FSeriesIndex; }
  // The check box with a little room around it; empty without check boxes.
  QRect CheckBoxHitRect() const {
    // Enlarged by 2 pixels on each side so the box is easier to hit.
    if (!FCheckBox) return {};
    const QFontMetrics fm(mFont);
    // Vertical centre of the first text row, matching the position draw uses.
    const int cy = mRect.top() + std::max(fm.height(), cCheckBoxSize) / 2;
    return QRect(mRect.left() - 2, cy - cCheckBoxSize / 2 - 2, cCheckBoxSize + 4, cCheckBoxSize + 4);
  }

 protected:
  QSize minimumOuterSizeHint() const override {
    const QFontMetrics fm(mFont);
    // a second line of the text (after a line break) is drawn in the vertical spacing below the entry
    const QStringList lines = FText.split(QLatin1Char('\n'));
    int textW = 0;
    for (const QString& line : lines) textW = std::max(textW, fm.horizontalAdvance(line));
    const int w = (FCheckBox ? cCheckBoxSize + 4 : 0) + cLegendIconWidth + 4 + textW;
    // Height is one row, at least as tall as the check box, plus the larger of the configured
    // spacing and, for text with a line break, one more text row.
    const int h = std::max(fm.height(), cCheckBoxSize) + std::max(FVertSpacing, lines.size() > 1 ? fm.height() : 0);
    return QSize(w + mMargins.left() + mMargins.right(), h + mMargins.top() + mMargins.bottom());
  }

  void draw(QCPPainter* painter) override {
    const QRect r = mRect;
    const QFontMetrics fm(mFont);
    const int textH = std::max(fm.height(), cCheckBoxSize);
    int x = r.left();
    const int cy = r.top() + textH / 2;
    if (FCheckBox) {
      const QRect box(x, cy - cCheckBoxSize / 2, cCheckBoxSize, cCheckBoxSize);
      painter->setPen(QPen(Qt::black, 1));
      painter->setBrush(Qt::white);
      painter->drawRect(box);
      if (FActive) {
        painter->setPen(QPen(Qt::black, 2));
        painter->drawLine(QPointF(box.left() + 2, box.center().y()), QPointF(box.center().x(), box.bottom() - 2));
        painter->drawLine(QPointF(box.center().x(), box.bottom() - 2), QPointF(box.right() - 1, box.top() + 2));
      }
      x += cCheckBoxSize + 4;
    }
    if (FKind != TSeriesKind::skPoint) {
      QPen pen = ToQPen(FPen);
      // Line samples in the legend are at most 4 pixels wide.
      pen.setWidth(std::min(pen.width(), 4));
      painter->setPen(pen);
      painter->drawLine(QPointF(x, cy), QPointF(x + cLegendIconWidth, cy));
    }
    if (FPointer.Visible) {
      painter->setPen(QPen(ToQColor(FColor).darker(150), 1));
      painter->setBrush(ToQColor(FColor));
      // The legend shows every pointer as a circle of radius 3, whatever the pointer's style.
      painter->drawEllipse(QPointF(x + cLegendIconWidth / 2.0, cy), 3, 3);
    }
    x += cLegendIconWidth + 4;
    painter->setFont(mFont);
    painter->setPen(mTextColor);
    const QStringList lines = FText.split(QLatin1Char('\n'));
    painter->drawText(QRect(x, r.top(), r.right() - x, textH), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                      lines.front());
    if (lines.size() > 1) {
      // Every line after the first is joined with spaces into a single second row.
      painter->drawText(QRect(x, r.top() + textH, r.right() - x, fm.height()),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, lines.mid(1).join(QLatin1Char(' ')));
    }
  }

 private:
  int FSeriesIndex;
  TColor FColor;
  TChartPen FPen;
  TSeriesKind FKind;
  TSeriesPointer FPointer;
  bool FActive;
  QString FText;
  bool FCheckBox;
  int FVertSpacing;
};

// The legend's title lines.
class TLegendTitleItem final : public QCPAbstractLegendItem {
 public:
  TLegendTitleItem(QCPLegend* legend, QString text) : QCPAbstractLegendItem(legend), FText(std::move(text)) {
    setSelectable(false);
  }

 protected:
  QSize minimumOuterSizeHint() const override {
    const QFontMetrics fm(mFont);
    // A zero rectangle with TextDontClip measures multi-line text at its natural size.
    const QRect text = fm.boundingRect(0, 0, 0, 0, Qt::TextDontClip, FText);
    return QSize(text.width() + mMargins.left() + mMargins.right(), text.height() + mMargins.top() + mMargins.bottom());
  }
  void draw(QCPPainter* painter) override {
    painter->setFont(mFont);
    painter->setPen(mTextColor);
    painter->drawText(mRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, FText);
  }

 private:
  QString FText;
};

}  // namespace

// Holds the plot, the layout grids built by the constructor, the flags for pending timer calls and
// the overlay items; the chart itself is only referred to.
struct TChartWidget::TImpl {
  TChartWidget* Owner = nullptr;
  TChart* Chart = nullptr;
  QCustomPlot* Plot = nullptr;
  QCPLayoutGrid* TopTexts = nullptr;
  QCPLayoutGrid* BottomTexts = nullptr;
  QCPLayoutGrid* LegendColumn = nullptr;
  // Axis rectangle seen at the last layout, used to notice size changes.
  QRect LastRect;
  // Each flag holds back further timer calls until the pending one has run.
  bool RefreshPending = false;
  bool OverlayPending = false;
  QCPLayer* Overlay = nullptr;
  std::vector<QCPItemStraightLine*> OverlayLines;
  QCPItemRect* ZoomRectItem = nullptr;
  bool ZoomRectVisible = false;
  QRect ZoomRect;
  bool ZoomRectRed = false;

  // Null and the left axis map to the left plot axis; any axis not matched falls to the bottom
  // plot axis.
  QCPAxis* PlotAxis(const TChartAxis* axis) const {
    if (!axis || axis == &Chart->LeftAxis()) return Plot->yAxis;
    if (axis == &Chart->RightAxis()) return Plot->yAxis2;
    if (axis == &Chart->TopAxis()) return Plot->xAxis2;
    return Plot->xAxis;
  }

  void SyncAxis(QCPAxis* plotAxis, const TChartAxis& axis) {
    plotAxis->setVisible(axis.Visible());
    double min = axis.Minimum();
    double max = axis.Maximum();
    // A range whose max is not above its min is widened by 10% of the absolute min on each side,
    // or by 1 when min is 0. So 50 to 50 becomes 45 to 55, and 0 to 0 becomes -1 to 1.
    if (!(max > min)) {
      const double d = min != 0 ? std::fabs(min) * 0.1 : 1.0;
      min -= d;
      max += d;
    }
    plotAxis->setRange(min, max);
    plotAxis->setLabel(axis.Title());
    plotAxis->setLabelFont(ToQFont(axis.TitleFont()));
    plotAxis->setLabelColor(ToQColor(axis.TitleFont().Color));
    plotAxis->setTickLabelFont(ToQFont(axis.LabelsFont()));
    plotAxis->setTickLabelColor(ToQColor(axis.LabelsFont().Color));
    plotAxis->setSubTicks(false);
    // The grid is hidden together with its axis.
    plotAxis->grid()->setVisible(axis.GridVisible() && axis.Visible());
    plotAxis->grid()->setPen(ToQPen(axis.Grid()));
    plotAxis->grid()->setSubGridVisible(false);
    if (axis.LabelsSize() > 0 && !axis.Horizontal()) plotAxis->setPadding(0);
  }

  QCPTextElement* AddText(QCPLayoutGrid* grid, const TChartText& text) {
    // Hidden texts, and texts made only of blank lines, add no element.
    if (!text.Visible || text.Text.isEmpty() || text.Text.join(QString()).trimmed().isEmpty()) return nullptr;
    auto* element = new QCPTextElement(Plot, text.Text.join(QLatin1Char('\n')), ToQFont(text.Font));
    element->setTextColor(ToQColor(text.Font.Color));
    int flags = Qt::AlignVCenter;
    switch (text.Alignment) {
      case TTextAlignment::taLeft:
        flags |= Qt::AlignLeft;
        break;
      case TTextAlignment::taCenter:
        flags |= Qt::AlignHCenter;
        break;
      case TTextAlignment::taRight:
        flags |= Qt::AlignRight;
        break;
    }
    element->setTextFlags(flags);
    element->setMargins(QMargins(6, 2, 6, 2));
    // Each text goes into a new row below the earlier ones.
    grid->addElement(grid->rowCount(), 0, element);
    return element;
  }

  void SyncTexts() {
    TopTexts->clear();
    BottomTexts->clear();
    if (QCPTextElement* title = AddText(TopTexts, Chart->Title())) {
      // Only the title reports clicks.
      QObject::connect(title, &QCPTextElement::clicked, Owner,
                       [this](QMouseEvent* e) { emit Owner->TitleClicked(e ? e->modifiers() : Qt::NoModifier); });
    }
    AddText(TopTexts, Chart->SubTitle());
    AddText(BottomTexts, Chart->Foot());
    AddText(BottomTexts, Chart->SubFoot());
    // an empty grid would limit the width of its column to nothing: hold a flat placeholder instead
    for (QCPLayoutGrid* grid : {TopTexts, BottomTexts}) {
      if (grid->elementCount() > 0) continue;
      auto* placeholder = new QCPLayoutElement(Plot);
      placeholder->setMinimumSize(0, 0);
      placeholder->setMaximumSize(QWIDGETSIZE_MAX, 0);
      grid->addElement(0, 0, placeholder);
    }
  }

  void SyncLegend() {
    QCPLegend* legend = Plot->legend;
    // The legend is refilled from scratch on every sync.
    legend->clearItems();
    const TChartLegend& model = Chart->Legend();
    legend->setVisible(model.Visible);
    legend->setFont(ToQFont(model.Font));
    legend->setTextColor(ToQColor(model.Font.Color));
    legend->setBorderPen(QPen(Qt::black, 1));
    legend->setBrush(Qt::white);
    if (model.Title.Visible) {
      for (const QString& line : model.Title.Text) {
        auto* item = new TLegendTitleItem(legend, line);
        item->setFont(ToQFont(model.Title.Font));
        item->setTextColor(ToQColor(model.Title.Font.Color));
        legend->addItem(item);
      }
    }
    for (int i = 0; i < Chart->SeriesCount(); ++i) {
      const TChartSeries* s = Chart->Series(i);
      if (!s->ShowInLegend()) continue;
      // Without check boxes, inactive series leave the legend. With check boxes they stay, so they
      // can be switched back on.
      if (!model.CheckBoxes && !s->Active()) continue;
      auto* item = new TLegendSeriesItem(legend, i, *s, Chart->LegendText(i), model.CheckBoxes, model.VertSpacing);
      item->setFont(ToQFont(model.Font));
      item->setTextColor(ToQColor(model.Font.Color));
      legend->addItem(item);
    }
    // Fixing the legend to its own minimum size, and the column to the legend's width, stops the
    // layout from stretching the legend; a hidden legend gives the column zero width.
    legend->setMaximumSize(legend->minimumOuterSizeHint());
    legend->setMinimumSize(legend->minimumOuterSizeHint());
    LegendColumn->setMinimumSize(model.Visible ? legend->minimumOuterSizeHint().width() : 0, 0);
    LegendColumn->setMaximumSize(model.Visible ? legend->minimumOuterSizeHint().width() : 0, QWIDGETSIZE_MAX);
    // TopPos moves the legend down by that many pixels, and 4 pixels separate it from the right
    // edge.
    LegendColumn->setMargins(QMargins(0, model.TopPos, 4, 0));
  }

  void SyncSeries() {
    // A plottable is made for each active series only. Each keeps the model index, so clicks can
    // be mapped back even when earlier series are inactive.
    Plot->clearPlottables();
    for (int i = 0; i < Chart->SeriesCount(); ++i) {
      const TChartSeries* s = Chart->Series(i);
      if (!s->Active()) continue;
      // Series on any vertical axis except the right one draw against the left plot axis.
      QCPAxis* valueAxis = s->VertAxis() == TVertAxis::aRightAxis ? Plot->yAxis2 : Plot->yAxis;
      new TSeriesPlottable(Plot->xAxis, valueAxis, *s, i);
    }
  }

  QCPItemStraightLine* AddStraightLine(QCPAxis* keyAxis, QCPAxis* valueAxis, bool vertical, double value,
                                       const TChartPen& pen) {
    auto* line = new QCPItemStraightLine(Plot);
    line->setPen(ToQPen(pen));
    line->point1->setAxes(keyAxis, valueAxis);
    line->point2->setAxes(keyAxis, valueAxis);
    if (vertical) {
      // A straight line passes through two points, so a vertical line at a value goes through
      // (value, 0) and (value, 1).
      line->point1->setCoords(value, 0);
      line->point2->setCoords(value, 1);
    } else {
      line->point1->setCoords(0, value);
      line->point2->setCoords(1, value);
    }
    return line;
  }

  // The overlay layer: the cursors and the zoom rectangle. It has a paint buffer of its own, so redrawing it leaves
  // the buffers of the curves as they are. Its items are made once and then only moved, shown or hidden: adding or
  // removing an item would invalidate the buffers and cost a full redraw.
  QCPItemStraightLine* OverlayLine(size_t index) {
    // Grows the pool on demand; new lines start hidden on the overlay layer and are never removed.
    while (OverlayLines.size() <= index) {
      auto* line = new QCPItemStraightLine(Plot);
      line->setLayer(Overlay);
      line->setVisible(false);
      OverlayLines.push_back(line);
    }
    return OverlayLines[index];
  }

  void SyncOverlay() {
    size_t used = 0;
    auto place = [&](QCPAxis* keyAxis, QCPAxis* valueAxis, bool vertical, double value, const TChartPen& pen) {
      // used counts the lines placed in this pass, and pool lines beyond it are hidden afterwards.
      QCPItemStraightLine* line = OverlayLine(used++);
      line->setPen(ToQPen(pen));
      line->point1->setAxes(keyAxis, valueAxis);
      line->point2->setAxes(keyAxis, valueAxis);
      if (vertical) {
        line->point1->setCoords(value, 0);
        line->point2->setCoords(value, 1);
      } else {
        line->point1->setCoords(0, value);
        line->point2->setCoords(1, value);
      }
      line->setVisible(true);
    };
    for (int i = 0; i < Chart->ToolCount(); ++i) {
      auto* cursor = dynamic_cast<TCursorTool*>(Chart->Tool(i));
      if (!cursor || !cursor->Active()) continue;
      if (cursor->Style() != TCursorToolStyle::cssHorizontal) {
        // Vertical cursor lines always use the bottom axis.
        place(Plot->xAxis, Plot->yAxis, true, cursor->XValue(), cursor->Pen());
      }
      if (cursor->Style() != TCursorToolStyle::cssVertical) {
        place(Plot->xAxis, PlotAxis(cursor->VertAxis()), false, cursor->YValue(), cursor->Pen());
      }
    }
    for (size_t i = used; i < OverlayLines.size(); ++i) OverlayLines[i]->setVisible(false);
    // Created once on first use and then reused, like the lines.
    if (!ZoomRectItem) {
      ZoomRectItem = new QCPItemRect(Plot);
      ZoomRectItem->setLayer(Overlay);
      ZoomRectItem->setClipToAxisRect(false);
      // Positioned in widget pixels rather than axis values, and not clipped to the plot area.
      ZoomRectItem->topLeft->setType(QCPItemPosition::ptAbsolute);
      ZoomRectItem->bottomRight->setType(QCPItemPosition::ptAbsolute);
      ZoomRectItem->setBrush(Qt::NoBrush);
    }
    ZoomRectItem->topLeft->setCoords(ZoomRect.left(), ZoomRect.top());
    ZoomRectItem->bottomRight->setCoords(ZoomRect.right(), ZoomRect.bottom());
    ZoomRectItem->setPen(QPen(ZoomRectRed ? Qt::red : Qt::black, 1));
    ZoomRectItem->setVisible(ZoomRectVisible);
  }

  void ReplotOverlay() {
    // Touches only overlay items, so the curves keep their buffered drawing.
    Chart->AcknowledgeOverlay();
    SyncOverlay();
    Overlay->replot();
  }

  void SyncTools() {
    // every item but the overlay's (which stay and are moved)
    for (int i = Plot->itemCount() - 1; i >= 0; --i) {
      // Walks backwards so that removing an item does not shift the items still to be visited.
      if (Plot->item(i)->layer() != Overlay) Plot->removeItem(i);
    }
    for (int i = 0; i < Chart->ToolCount(); ++i) {
      TChartTool* tool = Chart->Tool(i);
      if (!tool->Active()) continue;
      if (auto* colorLine = dynamic_cast<TColorLineTool*>(tool)) {
        const TChartAxis* axis = colorLine->Axis() ? colorLine->Axis() : &Chart->LeftAxis();
        QCPAxis* plotAxis = PlotAxis(axis);
        // A colour line on a hidden vertical axis is skipped, while one on a horizontal axis is
        // drawn regardless.
        if (!plotAxis->visible() && !axis->Horizontal()) continue;
        if (axis->Horizontal()) {
          AddStraightLine(plotAxis, Plot->yAxis, true, colorLine->Value(), colorLine->Pen());
        } else {
          AddStraightLine(Plot->xAxis, plotAxis, false, colorLine->Value(), colorLine->Pen());
        }
      } else if (auto* note = dynamic_cast<TAnnotationTool*>(tool)) {
        auto* text = new QCPItemText(Plot);
        text->setClipToAxisRect(false);
        text->position->setType(QCPItemPosition::ptAbsolute);
        // Annotation positions are widget pixels, independent of the axes.
        text->position->setCoords(note->Left(), note->Top());
        text->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setTextAlignment(Qt::AlignLeft);
        text->setText(note->Text());
        text->setFont(ToQFont(note->Font()));
        text->setColor(ToQColor(note->Font().Color));
        text->setPen(QPen(Qt::black, 1));
        text->setBrush(QColor(255, 255, 225));
        text->setPadding(QMargins(3, 2, 3, 2));
      }
    }
  }

  // After range changes only: the axes take their new ranges and labels; series, legend, texts and tools stay.
  void SyncRanges() {
    Chart->AcknowledgeChanges();
    SyncAxis(Plot->xAxis, Chart->BottomAxis());
    SyncAxis(Plot->yAxis, Chart->LeftAxis());
    SyncAxis(Plot->yAxis2, Chart->RightAxis());
    SyncAxis(Plot->xAxis2, Chart->TopAxis());
    SyncOverlay();
  }

  void TakeChanges() {
    // Only a pure range change avoids recreating series, tools, texts and legend.
    if (Chart->OnlyRangesChanged()) {
      SyncRanges();
    } else {
      Rebuild();
    }
  }

  void Rebuild() {
    // Both change flags are acknowledged, since the rebuild also resyncs the overlay.
    Chart->AcknowledgeChanges();
    Chart->AcknowledgeOverlay();
    SyncAxis(Plot->xAxis, Chart->BottomAxis());
    SyncAxis(Plot->yAxis, Chart->LeftAxis());
    SyncAxis(Plot->yAxis2, Chart->RightAxis());
    SyncAxis(Plot->xAxis2, Chart->TopAxis());
    SyncSeries();
    SyncTools();
    SyncOverlay();
    // Texts and legend are rebuilt in full; SyncTexts clears and refills both text grids.
    SyncTexts();
    SyncLegend();
  }
};

// Builds the plot and its layout once, connects the signals, and then syncs everything. Only a
// pointer to the chart is kept.
TChartWidget::TChartWidget(TChart* chart, QWidget* parent) : QWidget(parent), FImpl(std::make_unique<TImpl>()) {
  FImpl->Chart = chart;
  FImpl->Owner = this;
  auto* plot = new QCustomPlot(this);
  FImpl->Plot = plot;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(plot);
  // Legend entries come from SyncLegend only, not from each plottable added.
  plot->setAutoAddPlottableToLegend(false);
  plot->setBackground(Qt::white);
  // Antialiasing is turned off while the user drags, so dragging redraws faster.
  plot->setNoAntialiasingOnDrag(true);
  plot->setPlottingHint(QCP::phCacheLabels, false);
  if (!plot->layer(QStringLiteral("overlay"))) plot->addLayer(QStringLiteral("overlay"));
  FImpl->Overlay = plot->layer(QStringLiteral("overlay"));
  // Buffered mode gives the overlay a paint buffer of its own, so Overlay->replot redraws only
  // this layer.
  FImpl->Overlay->setMode(QCPLayer::lmBuffered);

  // Layout: texts above, plot and legend column, texts below.
  QCPLayoutGrid* main = plot->plotLayout();
  QCPAxisRect* rect = plot->axisRect();
  // The axis rect is taken out and put back into a grid of three rows and two columns: texts
  // above, then the plot with the legend column, then texts below.
  main->take(rect);
  main->simplify();
  FImpl->TopTexts = new QCPLayoutGrid;
  FImpl->BottomTexts = new QCPLayoutGrid;
  FImpl->LegendColumn = new QCPLayoutGrid;
  main->addElement(0, 0, FImpl->TopTexts);
  main->addElement(1, 0, rect);
  main->addElement(1, 1, FImpl->LegendColumn);
  main->addElement(2, 0, FImpl->BottomTexts);
  // Tiny stretch factors give the text rows and the legend column only their minimum size, leaving
  // the rest to the plot.
  main->setRowStretchFactor(0, 0.001);
  main->setRowStretchFactor(2, 0.001);
  main->setColumnStretchFactor(1, 0.001);
  main->setRowSpacing(0);
  // The legend leaves its default place inside the axis rect and goes to the top of the column. An
  // empty, stretching element below it takes up the remaining height.
  rect->insetLayout()->take(plot->legend);
  FImpl->LegendColumn->addElement(0, 0, plot->legend);
  FImpl->LegendColumn->addElement(1, 0, new QCPLayoutElement(plot));
  FImpl->LegendColumn->setRowStretchFactor(0, 0.001);
  FImpl->LegendColumn->setRowSpacing(0);

  for (QCPAxis* axis : {plot->xAxis, plot->yAxis, plot->yAxis2, plot->xAxis2}) {
    const TChartAxis* model = &chart->BottomAxis();
    if (axis == plot->yAxis) model = &chart->LeftAxis();
    if (axis == plot->yAxis2) model = &chart->RightAxis();
    if (axis == plot->xAxis2) model = &chart->TopAxis();
    // Each plot axis gets a ticker that reads the model axis of the same side.
    axis->setTicker(QSharedPointer<QCPAxisTicker>(new TModelTicker(model, axis)));
  }

  connect(plot, &QCustomPlot::afterLayout, this, [this] {
    const QRect r = FImpl->Plot->axisRect()->rect();
    // Gives the model the current plot area, which tools such as the cursor use to map pixels.
    FImpl->Chart->SetChartRect(r);
    if (r != FImpl->LastRect) {
      // the label positions depend on the plot size; draw once more with the new size
      FImpl->LastRect = r;
      // The comparison with LastRect ends the cycle: the second layout finds the same rectangle
      // and schedules nothing more.
      QTimer::singleShot(0, this, [this] { FImpl->Plot->replot(QCustomPlot::rpQueuedReplot); });
    }
  });
  connect(plot, &QCustomPlot::legendClick, this, [this](QCPLegend*, QCPAbstractLegendItem* item, QMouseEvent* e) {
    auto* entry = dynamic_cast<TLegendSeriesItem*>(item);
    if (!entry) return;
    const int index = entry->SeriesIndex();
    bool switched = false;
    // Only a click inside the check box toggles the series. LegendClicked is emitted for every
    // click on an entry, and switched tells which kind it was.
    if (e && entry->CheckBoxHitRect().contains(e->position().toPoint())) {
      if (TChartSeries* s = FImpl->Chart->Series(index)) {
        s->SetActive(!s->Active());
        switched = true;
      }
    }
    emit LegendClicked(index, e ? e->modifiers() : Qt::NoModifier, switched);
  });
  connect(plot, &QCustomPlot::axisClick, this, [this](QCPAxis* axis, QCPAxis::SelectablePart, QMouseEvent* e) {
    // Axis kinds: 0 is bottom, 1 left, 2 right and 3 top.
    int kind = 0;
    if (axis == FImpl->Plot->yAxis) kind = 1;
    if (axis == FImpl->Plot->yAxis2) kind = 2;
    if (axis == FImpl->Plot->xAxis2) kind = 3;
    emit AxisClicked(kind, e ? e->modifiers() : Qt::NoModifier);
  });
  connect(plot, &QCustomPlot::plottableClick, this, [this](QCPAbstractPlottable* p, int, QMouseEvent* e) {
    auto* series = dynamic_cast<TSeriesPlottable*>(p);
    if (series) emit SeriesClicked(series->SeriesIndex(), e ? e->modifiers() : Qt::NoModifier);
  });
  connect(plot, &QCustomPlot::mouseDoubleClick, this, &TChartWidget::MouseDoubleClicked);
  connect(plot, &QCustomPlot::mousePress, this, &TChartWidget::MousePressed);
  connect(plot, &QCustomPlot::mouseMove, this, &TChartWidget::MouseMoved);
  connect(plot, &QCustomPlot::mouseRelease, this, &TChartWidget::MouseReleased);
  connect(chart, &TChart::Changed, this, [this] {
    // Any number of model changes within one event-loop turn gives a single refresh.
    if (FImpl->RefreshPending) return;
    FImpl->RefreshPending = true;
    QTimer::singleShot(0, this, [this] {
      FImpl->RefreshPending = false;
      // With AutoRepaint off, changes wait until Refresh or one of the replot methods is called.
      if (FImpl->Chart->AutoRepaint()) Refresh();
    });
  });
  connect(chart, &TChart::OverlayChanged, this, [this] {
    if (FImpl->OverlayPending) return;
    FImpl->OverlayPending = true;
    QTimer::singleShot(0, this, [this] {
      FImpl->OverlayPending = false;
      // A pending full refresh also syncs the overlay, so the overlay-only replot is skipped then.
      if (FImpl->Chart->AutoRepaint() && !FImpl->RefreshPending) FImpl->ReplotOverlay();
    });
  });
  // The first sync, so the widget shows the model at once.
  FImpl->Rebuild();
}

TChartWidget::~TChartWidget() = default;

void TChartWidget::SetZoomRect(bool visible, const QRect& rect, bool red) {
  FImpl->ZoomRectVisible = visible;
  FImpl->ZoomRect = rect;
  FImpl->ZoomRectRed = red;
  // Goes through the model's overlay signal, so it joins the same merged overlay replot.
  FImpl->Chart->OverlayModified();
}

void TChartWidget::ReplotOverlayNow() {
  FImpl->ReplotOverlay();
  // repaint paints at once rather than waiting for the event loop.
  FImpl->Plot->repaint();
}

TChart* TChartWidget::Chart() const { return FImpl->Chart; }

QRect TChartWidget::LegendEntryRect(int seriesIndex) const {
  QCPLegend* legend = FImpl->Plot->legend;
  for (int i = 0; i < legend->itemCount(); ++i) {
    auto* entry = dynamic_cast<TLegendSeriesItem*>(legend->item(i));
    // Series hidden from the legend have no entry and give an empty rectangle.
    if (entry && entry->SeriesIndex() == seriesIndex) return entry->rect();
  }
  return {};
}

QWidget* TChartWidget::PlotWidget() const { return FImpl->Plot; }

QRect TChartWidget::LegendRect() const {
  QCPLegend* legend = FImpl->Plot->legend;
  return legend->visible() ? legend->outerRect() : QRect();
}

QRect TChartWidget::MarkRectOf(int seriesIndex, int pointIndex) const {
  const TChartSeries* s = FImpl->Chart->Series(seriesIndex);
  // Inactive series draw no marks, so they have no rectangle either.
  if (!s || !s->Active() || pointIndex < 0 || pointIndex >= s->Count()) return {};
  const QString text = s->MarkText(pointIndex);
  if (text.isEmpty()) return {};
  // Uses the same axis choice and box geometry as DrawMarks, so the rectangle matches what is
  // painted.
  QCPAxis* valueAxis = s->VertAxis() == TVertAxis::aRightAxis ? FImpl->Plot->yAxis2 : FImpl->Plot->yAxis;
  const QPointF p(FImpl->Plot->xAxis->coordToPixel(s->XValue(pointIndex)),
                  valueAxis->coordToPixel(s->YValue(pointIndex)));
  const QFontMetrics fm(ToQFont(s->Marks().Font));
  return MarkRect(fm, text, p, s->Marks().ArrowVisible).toAlignedRect();
}

int TChartWidget::MarkAt(int seriesIndex, const QPoint& pos) const {
  const TChartSeries* s = FImpl->Chart->Series(seriesIndex);
  if (!s || !s->Marks().Visible) return -1;
  for (int i = s->Count() - 1; i >= 0; --i) {  // the last drawn lies on top
    if (MarkRectOf(seriesIndex, i).contains(pos)) return i;
  }
  return -1;
}

void TChartWidget::Refresh() {
  FImpl->TakeChanges();
  // A queued replot merges with other replots requested in the same turn.
  FImpl->Plot->replot(QCustomPlot::rpQueuedReplot);
}

void TChartWidget::ReplotChangesNow() {
  FImpl->TakeChanges();
  // Redraws at once, taking only the changes the model reports.
  FImpl->Plot->replot(QCustomPlot::rpImmediateRefresh);
}

void TChartWidget::ReplotNow() {
  // Rebuilds everything, even when only ranges changed, then redraws at once.
  FImpl->Rebuild();
  FImpl->Plot->replot(QCustomPlot::rpImmediateRefresh);
}

QImage TChartWidget::RenderImage(int width, int height) {
  // Rebuilds first, so the image shows the model as it stands, pending changes included.
  FImpl->Rebuild();
  // The first pass lays the chart out at the new size, the second draws with labels placed for it.
  const QRect widgetRect = FImpl->Plot->axisRect()->rect();
  FImpl->Plot->toPixmap(width, height);
  QImage image = FImpl->Plot->toPixmap(width, height).toImage();
  // Pixel positions go on referring to the widget on screen; a widget never drawn keeps those of the image.
  if (FImpl->Plot->isVisible() && !widgetRect.isEmpty()) {
    // Resets the model's plot rectangle and LastRect to the on-screen values captured before
    // rendering.
    FImpl->Chart->SetChartRect(widgetRect);
    FImpl->LastRect = widgetRect;
  }
  return image;
}

bool TChartWidget::SaveImage(const QString& fileName, int width, int height, const char* format) {
  const QImage image = RenderImage(width, height);
  // False when rendering gave a null image or when saving fails.
  return !image.isNull() && image.save(fileName, format);
}

namespace {

// Plays a picture back at the painter's origin in the painter's units: a picture otherwise plays back enlarged by the
// ratio of the device's resolution to its own (a printer's 600 dpi against the screen's 96).
void PlayPicture(QPainter* painter, const QPicture& picture) {
  const QPaintDevice* device = painter->device();
  // Ratio of the picture's resolution to the device's: a 96 dpi picture played on a 600 dpi
  // printer is scaled by 0.16.
  const double sx = device && device->logicalDpiX() > 0 ? double(picture.logicalDpiX()) / device->logicalDpiX() : 1.0;
  const double sy = device && device->logicalDpiY() > 0 ? double(picture.logicalDpiY()) / device->logicalDpiY() : 1.0;
  painter->save();
  painter->scale(sx, sy);
  painter->drawPicture(0, 0, picture);
  painter->restore();
}

}  // namespace

void TChartWidget::Render(QPainter* painter, const QRect& target) {
  const QPicture picture = RenderPicture(target.width(), target.height());
  painter->save();
  // Picture coordinates start at 0,0, so the painter is first moved to the target's top left
  // corner.
  painter->translate(target.topLeft());
  PlayPicture(painter, picture);
  painter->restore();
}

QPicture TChartWidget::RenderPicture(int width, int height) {
  FImpl->Rebuild();
  const QRect widgetRect = FImpl->Plot->axisRect()->rect();
  {
    // a first pass lays the chart out at the target size
    QPicture scratch;
    QCPPainter p(&scratch);
    FImpl->Plot->toPainter(&p, width, height);
  }
  QPicture picture;
  {
    QCPPainter p(&picture);
    // The second pass draws with labels placed for the target size.
    FImpl->Plot->toPainter(&p, width, height);
  }
  // Pixel positions go on referring to the widget on screen; a widget never drawn keeps those of the picture.
  if (FImpl->Plot->isVisible() && !widgetRect.isEmpty()) {
    // Resets the model's plot rectangle and LastRect to the on-screen values captured before
    // rendering.
    FImpl->Chart->SetChartRect(widgetRect);
    FImpl->LastRect = widgetRect;
  }
  return picture;
}

}  // namespace tz8::chart
