#pragma once
// Waiting in a test for something the event loop brings about, without a fixed sleep.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

namespace tz8::test {

// Processes events until the condition holds or timeoutMs have passed; returns the condition.
inline bool ProcessEventsUntil(const std::function<bool()>& condition, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace tz8::test
