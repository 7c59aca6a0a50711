#pragma once
// Shared helpers of the foundation's widget tests: one QApplication per test program, bounded waits, answering a
// modal dialog from inside its own event loop, and screenshots into the build tree (build/screenshots/).
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <functional>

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
