#pragma once
// What the suite's worker threads share: an object that frees itself when its thread ends, and a thread body that
// no exception leaves.
#include <QThread>

namespace tz8 {

// true: the thread object deletes itself (deleteLater in its owner's thread) when the thread has ended;
// false: its owner deletes it.
void SetThreadFreeOnTerminate(QThread& thread, bool bFree);

// Runs a thread body that reports its failures itself; whatever it still throws ends here, never the process.
template <typename TBody>
void RunThreadBody(TBody&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace tz8
