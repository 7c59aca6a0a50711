/*
 * Paints each button symbol with QPainter on a 16-unit square and gathers the results into a
 * QIcon. SymbolIcon gets the drawing routine from DrawingOf, then for each of five pixel sizes
 * fills a transparent pixmap, scales a fresh painter so 16 units span it, and lets the routine
 * draw. Several symbols reuse one base drawing by changing the painter's transform first (Rotate,
 * Mirror); each pixmap has its own painter, so no transform carries over to the next size.
 */
#include "SymbolIcons.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QTransform>

namespace tz8 {

namespace {

// Every symbol is drawn on a square of 16 units.
constexpr qreal cUnits = 16;
const QColor cInk(40, 40, 40);
const QColor cLightInk(130, 130, 130);

void Triangle(QPainter& p, QPointF a, QPointF b, QPointF c) {
  // No outline, so the triangle ends exactly at its three points; the pen and brush stay set for
  // what is drawn next.
  p.setPen(Qt::NoPen);
  p.setBrush(cInk);
  p.drawPolygon(QPolygonF{a, b, c});
}

void Line(QPainter& p, QPointF from, QPointF to, qreal width, const QColor& color = cInk) {
  // Flat caps end the stroke exactly at its end points; the default square cap would add half the
  // width at each end.
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(from, to);
}

// Turns the square about its centre (degrees clockwise).
void Rotate(QPainter& p, qreal degrees) {
  // The centre is moved to the origin, turned, and moved back. Example: with 90 degrees the arrow
  // tip (14.5, 8) lands on (8, 14.5), so the right arrow points down.
  p.translate(cUnits / 2, cUnits / 2);
  p.rotate(degrees);
  p.translate(-cUnits / 2, -cUnits / 2);
}

// Mirrors the square left to right.
void Mirror(QPainter& p) {
  // x becomes 16 - x: the arrow tip at 14.5 lands on 1.5.
  p.translate(cUnits, 0);
  p.scale(-1, 1);
}

void DrawPrint(QPainter& p) {
  // Drawn back to front: the sheet in the tray, the body over its lower edge, the light, then the
  // printed sheet on top.
  p.setPen(QPen(cInk, 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4.5, 1.5, 7, 5));
  p.setPen(Qt::NoPen);
  p.setBrush(cInk);
  p.drawRoundedRect(QRectF(1, 5.5, 14, 6.5), 1.5, 1.5);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(12.5, 7.5), 0.8, 0.8);
  p.setPen(QPen(cInk, 1));
  p.drawRect(QRectF(4.5, 9.5, 7, 5.5));
  Line(p, {6, 11.5}, {10, 11.5}, 1);
  Line(p, {6, 13.5}, {10, 13.5}, 1);
}

void DrawSettings(QPainter& p) {
  const QPointF centre(cUnits / 2, cUnits / 2);
  QPainterPath wheel;
  wheel.addEllipse(centre, 5.2, 5.2);
  // Eight teeth 45 degrees apart, each reaching from inside the rim (radius 5.2) out to 7.5 from
  // the centre.
  for (int i = 0; i < 8; ++i) {
    QPainterPath tooth;
    tooth.addRect(QRectF(-1.4, -7.5, 2.8, 4));
    // QTransform applies the later call first: the tooth is turned about the origin, then moved to
    // the centre.
    wheel = wheel.united(QTransform().translate(centre.x(), centre.y()).rotate(i * 45.0).map(tooth));
  }
  QPainterPath hole;
  hole.addEllipse(centre, 2.2, 2.2);
  p.setPen(Qt::NoPen);
  p.setBrush(cInk);
  // The hole is cut out of the path, so the background shows through it.
  p.drawPath(wheel.subtracted(hole));
}

// The grid of one axis: a light frame, two grid lines and the axis side drawn strong. Drawn for the bottom axis;
// the left and right ones are turned.
void DrawGridBottom(QPainter& p) {
  p.setPen(QPen(cLightInk, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(1.5, 1.5, 13, 13));
  Line(p, {5.5, 1.5}, {5.5, 14}, 1);
  Line(p, {10.5, 1.5}, {10.5, 14}, 1);
  // This two-unit line covers y 13 to 15, hiding the frame's bottom edge.
  Line(p, {1, 14}, {15, 14}, 2);
}

void DrawGridLeft(QPainter& p) {
  // 90 degrees carries the strong bottom side to the left; -90 below carries it to the right.
  Rotate(p, 90);
  DrawGridBottom(p);
}

void DrawGridRight(QPainter& p) {
  Rotate(p, -90);
  DrawGridBottom(p);
}

// An arrow pointing right; the others are turned.
void DrawArrowRight(QPainter& p) {
  Line(p, {2, 8}, {10, 8}, 2);
  Triangle(p, {9, 3}, {14.5, 8}, {9, 13});
}

void DrawArrowDown(QPainter& p) {
  Rotate(p, 90);
  DrawArrowRight(p);
}

void DrawArrowLeft(QPainter& p) {
  Mirror(p);
  DrawArrowRight(p);
}

void DrawAutoscale(QPainter& p) {
  Rotate(p, -45);
  Line(p, {4, 8}, {12, 8}, 2);
  Triangle(p, {10.5, 4}, {15.5, 8}, {10.5, 12});
  Triangle(p, {5.5, 4}, {0.5, 8}, {5.5, 12});
}

void DrawUndo(QPainter& p) {
  QPainterPath arc;
  arc.moveTo(13.5, 10);
  // The arc starts at its right middle, where the path already stands, and runs 180 degrees over
  // the top to (3.5, 10), above the triangle.
  arc.arcTo(QRectF(3.5, 4, 10, 12), 0, 180);
  p.setPen(QPen(cInk, 2, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(arc);
  Triangle(p, {0, 9}, {7, 9}, {3.5, 14});
}

void DrawGoToTime(QPainter& p) {
  Line(p, {1.5, 8}, {8, 8}, 2);
  Triangle(p, {7, 3.5}, {12, 8}, {7, 12.5});
  Line(p, {13.5, 2.5}, {13.5, 13.5}, 2);
}

void DrawGoToStart(QPainter& p) {
  Mirror(p);
  DrawGoToTime(p);
}

void DrawNext(QPainter& p) { Triangle(p, {5, 3}, {12, 8}, {5, 13}); }

void DrawPrior(QPainter& p) {
  Mirror(p);
  DrawNext(p);
}

void DrawLast(QPainter& p) {
  Triangle(p, {3.5, 3}, {10.5, 8}, {3.5, 13});
  Line(p, {12, 3}, {12, 13}, 2);
}

void DrawFirst(QPainter& p) {
  Mirror(p);
  DrawLast(p);
}

void DrawUp(QPainter& p) { Triangle(p, {3, 11.5}, {8, 4.5}, {13, 11.5}); }

using TDraw = void (*)(QPainter&);

TDraw DrawingOf(TSymbol symbol) {
  switch (symbol) {
    case TSymbol::Print:
      return DrawPrint;
    case TSymbol::Settings:
      return DrawSettings;
    case TSymbol::GridBottom:
      return DrawGridBottom;
    case TSymbol::GridLeft:
      return DrawGridLeft;
    case TSymbol::GridRight:
      return DrawGridRight;
    case TSymbol::ArrowDown:
      return DrawArrowDown;
    case TSymbol::ArrowLeft:
      return DrawArrowLeft;
    case TSymbol::ArrowRight:
      return DrawArrowRight;
    case TSymbol::Autoscale:
      return DrawAutoscale;
    case TSymbol::Undo:
      return DrawUndo;
    case TSymbol::GoToTime:
      return DrawGoToTime;
    case TSymbol::GoToStart:
      return DrawGoToStart;
    case TSymbol::First:
      return DrawFirst;
    case TSymbol::Prior:
      return DrawPrior;
    case TSymbol::Next:
      return DrawNext;
    case TSymbol::Last:
      return DrawLast;
    case TSymbol::Up:
      return DrawUp;
  }
  // Every enumerator has a case; only a value outside them reaches this fallback.
  return DrawNext;
}

}  // namespace

QIcon SymbolIcon(TSymbol symbol) {
  const TDraw draw = DrawingOf(symbol);
  QIcon icon;
  for (int size : {16, 20, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // At 24 pixels the factor is 1.5, so the centre (8, 8) lands on pixel (12, 12).
    p.scale(size / cUnits, size / cUnits);
    draw(p);
    // Ended before the pixmap is copied into the icon, so the icon gets the finished drawing.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace tz8
