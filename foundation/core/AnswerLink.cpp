#include "AnswerLink.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace tz8 {

struct TAnswerLink::TState {
  TAnswerProc Proc;
  QPointer<QObject> Context;
  std::mutex Mutex;
  std::condition_variable Done;
  bool Closed = false;
  uint64_t Posted = 0;    // calls queued so far
  uint64_t Finished = 0;  // calls that ran or were dropped
};

namespace {

// Marks one queued call as finished when it is destroyed: after it ran, and also when Qt drops it unrun because
// its context object was destroyed.
class TFinishGuard {
 public:
  explicit TFinishGuard(std::shared_ptr<TAnswerLink::TState> state) : FState(std::move(state)) {}
  TFinishGuard(const TFinishGuard&) = delete;
  TFinishGuard& operator=(const TFinishGuard&) = delete;
  ~TFinishGuard();

 private:
  std::shared_ptr<TAnswerLink::TState> FState;
};

}  // namespace

TAnswerLink::TAnswerLink(TAnswerProc proc, QObject* context) : FState(std::make_shared<TState>()) {
  FState->Proc = std::move(proc);
  FState->Context = context ? context : QCoreApplication::instance();
}

TAnswerLink::~TAnswerLink() { Close(); }

TFinishGuard::~TFinishGuard() {
  if (!FState) return;
  {
    std::lock_guard lock(FState->Mutex);
    ++FState->Finished;
  }
  FState->Done.notify_all();
}

bool TAnswerLink::Call(uint32_t index, const QString& text, std::chrono::milliseconds wait) {
  const std::shared_ptr<TState> state = FState;
  QObject* context = nullptr;
  uint64_t ticket = 0;
  {
    std::unique_lock lock(state->Mutex);
    if (state->Closed || !state->Proc) return false;
    context = state->Context.data();
    if (!context || context->thread() == QThread::currentThread()) {
      lock.unlock();
      state->Proc(index, text);
      return true;
    }
    ticket = ++state->Posted;
    // Queued while the mutex is held: Close() (GUI thread) cannot slip between the check and the post, and the
    // context (the application object or a window) is destroyed only after the link is closed.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    QMetaObject::invokeMethod(
        context,
        [state, ran, guard = std::make_shared<TFinishGuard>(state), index, text]() {
          bool closed = false;
          {
            std::lock_guard l(state->Mutex);
            closed = state->Closed;
          }
          if (!closed) {
            state->Proc(index, text);
            *ran = true;
          }
        },
        Qt::QueuedConnection);
    state->Done.wait_for(lock, wait, [&] { return state->Closed || state->Finished >= ticket; });
    return *ran && state->Finished >= ticket;
  }
}

void TAnswerLink::Close() {
  {
    std::lock_guard lock(FState->Mutex);
    FState->Closed = true;
  }
  FState->Done.notify_all();
}

bool TAnswerLink::IsClosed() const {
  std::lock_guard lock(FState->Mutex);
  return FState->Closed;
}

}  // namespace tz8
