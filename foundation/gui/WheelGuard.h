#pragma once
// The mouse wheel over pages and tables with editors: a combo box or number field (spin box) that does not have the
// keyboard focus never takes the wheel, so turning it to scroll a page cannot change a value that passes under the
// pointer; the wheel goes on to the page or table around it, which scrolls. A focused control still takes it, and
// the wheel no longer gives a control the focus (a click or Tab does).
//
// One guard serves the whole program: Guard(root) covers every such control inside root, also those created later
// (table cell editors, pages built when first shown, controls placed in the root afterwards).
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace tz8 {

class TWheelGuard : public QObject {
  Q_OBJECT
 public:
  // Covers every combo box and spin box inside root (root itself included), now and later.
  static void Guard(QWidget* root);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit TWheelGuard(QObject* parent) : QObject(parent) {}
  static TWheelGuard* Instance();
  bool InGuardedRoot(const QWidget* widget) const;
  static bool IsValueControl(const QWidget* widget);
  static void DropWheelFocus(QWidget* widget);

  QList<QPointer<QWidget>> FRoots;
};

}  // namespace tz8
