#include "WheelGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace tz8 {

TWheelGuard* TWheelGuard::Instance() {
  static QPointer<TWheelGuard> instance;
  if (!instance) {
    instance = new TWheelGuard(QCoreApplication::instance());
    // The application's filter sees every widget's events, so controls created after Guard are covered as well.
    QCoreApplication::instance()->installEventFilter(instance);
  }
  return instance;
}

void TWheelGuard::Guard(QWidget* root) {
  if (root == nullptr || QCoreApplication::instance() == nullptr) return;
  TWheelGuard* guard = Instance();
  guard->FRoots.removeAll(QPointer<QWidget>());
  if (!guard->FRoots.contains(root)) guard->FRoots.append(root);
  if (IsValueControl(root)) DropWheelFocus(root);
  for (QWidget* child : root->findChildren<QWidget*>()) {
    if (IsValueControl(child) && guard->InGuardedRoot(child)) DropWheelFocus(child);  // not a dialog's own
  }
}

bool TWheelGuard::IsValueControl(const QWidget* widget) {
  return qobject_cast<const QComboBox*>(widget) != nullptr || qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

bool TWheelGuard::InGuardedRoot(const QWidget* widget) const {
  for (const QPointer<QWidget>& root : FRoots) {
    if (root && (root == widget || root->isAncestorOf(widget))) return true;
  }
  return false;
}

void TWheelGuard::DropWheelFocus(QWidget* widget) {
  // Combo boxes and spin boxes take the focus from the wheel before any filter sees it; they keep Tab and click.
  if ((widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) widget->setFocusPolicy(Qt::StrongFocus);
}

bool TWheelGuard::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Polish:
    case QEvent::Show:
    case QEvent::Wheel:
      break;
    default:
      return false;
  }
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (!IsValueControl(widget) || !InGuardedRoot(widget)) return false;
  if (event->type() != QEvent::Wheel) {
    DropWheelFocus(widget);
    return false;
  }
  if (widget->hasFocus()) return false;
  // Not taken: the item view or scroll area around the control receives the wheel and scrolls.
  event->ignore();
  return true;
}

}  // namespace tz8
