// The user at the keyboard of a real program, for tests that need a program in a state only a user's key press
// brings about (for example a viewer holding unsaved changes). A test loads this library into the program with
// LD_PRELOAD and sets:
//   TZ8_KEYBOARD_WAIT  a text that the caption of a shown top-level window must contain (the program is ready)
//   TZ8_KEYBOARD_KEYS  the key sequence to press once in that window, as QKeySequence writes it ("Ctrl+C")
//   TZ8_KEYBOARD_DONE  a file written after the press; it holds the window's caption then
// The keys go through the window's shortcuts and key handling as a real press does. Without the three variables the
// library does nothing.
#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

void PressWhenReady() {
  const QString wait = QString::fromLocal8Bit(qgetenv("TZ8_KEYBOARD_WAIT"));
  const QKeySequence keys = QKeySequence::fromString(QString::fromLocal8Bit(qgetenv("TZ8_KEYBOARD_KEYS")));
  const QString done = QString::fromLocal8Bit(qgetenv("TZ8_KEYBOARD_DONE"));
  if (wait.isEmpty() || keys.isEmpty() || done.isEmpty()) return;
  auto* timer = new QTimer(QCoreApplication::instance());
  timer->setInterval(50);
  QObject::connect(timer, &QTimer::timeout, [timer, wait, keys, done] {
    if (QApplication::activeModalWidget() != nullptr) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || !w->windowTitle().contains(wait)) continue;
      if (QApplication::activeWindow() != w) {
        w->activateWindow();  // a user clicks into the window first
        return;
      }
      timer->stop();
      QTest::keySequence(w, keys);
      QFile file(done);
      if (file.open(QIODevice::WriteOnly)) file.write(w->windowTitle().toUtf8());
      return;
    }
  });
  timer->start();
}

// Runs once the application object exists; the timer starts with its event loop.
void Install() { QMetaObject::invokeMethod(QCoreApplication::instance(), &PressWhenReady, Qt::QueuedConnection); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
