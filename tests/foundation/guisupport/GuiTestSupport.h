#pragma once
// Shared helpers of the foundation's widget tests: one QApplication per test program, bounded waits, answering a
// modal dialog from inside its own event loop (the colour dialog through its own buttons), and screenshots into the
// build tree (build/screenshots/).
#include <QApplication>
#include <QColorDialog>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "EventWait.h"
#include "TestApplication.h"

namespace tz8::test {

inline QApplication& EnsureApplication() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  return TestApplication<QApplication>("tz8_gui_test");
}

// Processes events until the condition holds or the time is up; returns the condition.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
  return ProcessEventsUntil(condition, timeoutMs);
}

// Runs action on the next modal widget as soon as it is shown (the caller then opens the modal dialog).
inline void WhenModalShown(std::function<void(QWidget*)> action, int timeoutMs = 10000) {
  auto* timer = new QTimer;
  auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, deadline, action]() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->isVisible()) {
      timer->stop();
      timer->deleteLater();
      action(modal);
    } else if (deadline->hasExpired()) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start();
}

// Runs action from inside an event loop, as the loop delivers a user's click: a modal dialog the action opens then
// runs a nested loop, as it does in the program.
inline void RunFromEventLoop(const std::function<void()>& action) {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&] {
    action();
    loop.quit();
  });
  loop.exec();
}

// Answers the next modal colour dialog as a user does: once it is shown and has taken the focus, picks the colour,
// then presses OK (accept) or Cancel through its own button from the dialog's own event loop. The flag returned
// turns true once it has pressed the button.
inline std::shared_ptr<bool> AnswerColorDialog(const QColor& pick, bool accept) {
  auto answered = std::make_shared<bool>(false);
  WhenModalShown([pick, accept, answered](QWidget* modal) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    auto* buttons = dialog != nullptr ? dialog->findChild<QDialogButtonBox*>() : nullptr;
    QPushButton* button =
        buttons != nullptr ? buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel) : nullptr;
    if (button == nullptr) return;
    WaitFor([dialog] {
      const QWidget* focus = QApplication::focusWidget();
      return focus != nullptr && dialog->isAncestorOf(focus);
    });
    dialog->setCurrentColor(pick);
    QTimer::singleShot(0, button, [button, answered] {
      *answered = true;
      button->click();
    });
  });
  return answered;
}

inline QString ScreenshotFolder() {
  QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
  dir.mkpath(QStringLiteral("."));
  return dir.absolutePath();
}

// Renders the widget (shown offscreen when it is not visible yet) into build/screenshots/<name>.png.
inline bool SaveScreenshot(QWidget* widget, const QString& name) {
  if (!widget->isVisible()) {
    widget->show();
    QCoreApplication::processEvents();
  }
  return widget->grab().save(ScreenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace tz8::test
