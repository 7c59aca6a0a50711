#pragma once
// The mouse wheel in widget tests, delivered as the window system delivers it: to the window under the pointer, which
// hands it to the widget there; a wheel event that widget does not take goes on to its parents, and the wheel gives
// the focus to a control that takes the focus from the wheel. (A wheel event sent straight to a widget skips all of
// that.) Needs Qt Test.
#include <QtTest/qtestspontaneevent.h>

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace tz8::test {

// Turns the wheel by notches (120 units each; positive away from the user, which scrolls up) with the pointer at
// pos of widget.
inline void TurnWheel(QWidget* widget, QPoint pos, int notches) {
  QWidget* top = widget->window();
  QWindow* window = top->windowHandle();
  if (window == nullptr) return;
  const QPoint global = widget->mapToGlobal(pos);
  QWheelEvent event(QPointF(top->mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, 120 * notches),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&event);
  QCoreApplication::instance()->notify(window, &event);  // sendEvent would mark it as not from the system
}

// The wheel over the middle of widget.
inline void TurnWheel(QWidget* widget, int notches) { TurnWheel(widget, widget->rect().center(), notches); }

}  // namespace tz8::test
