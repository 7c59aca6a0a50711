#pragma once
// The answer callback of the work threads (the tools' conversion threads, the viewer's loading thread): the
// worker hands an index and a text to its window, the callback runs in the GUI thread, and the worker waits until
// it has run. Index 0 carries a status text; a non-zero index is the final result of a run.
//
// TAnswerLink carries these calls. The worker never touches the window: it queues a call into the GUI thread and
// waits, bounded, for it to finish. The window closes the link before it goes away; from then on no call reaches
// the callback, and a worker waiting for one is released at once. The GUI thread never waits for the worker.
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class QObject;

namespace tz8 {

using TAnswerProc = std::function<void(uint32_t Index, const QString& sText)>;

class TAnswerLink {
 public:
  // How long a worker waits for one answer to run before it goes on without it (the answer still runs later, in
  // order, unless the link is closed by then).
  static constexpr std::chrono::milliseconds cDefaultWait{60000};

  // The callback runs in the thread of context (default: the application object's thread, the GUI thread).
  explicit TAnswerLink(TAnswerProc proc, QObject* context = nullptr);
  ~TAnswerLink();
  TAnswerLink(const TAnswerLink&) = delete;
  TAnswerLink& operator=(const TAnswerLink&) = delete;

  // Worker side: runs the callback with (index, text) in the context's thread and waits until it has run, the link
  // is closed, the queued call is dropped (the context went away) or the wait ends. Called in the context's own
  // thread it runs the callback at once. True when the callback ran.
  bool Call(uint32_t index, const QString& text, std::chrono::milliseconds wait = cDefaultWait);

  // GUI side: no callback runs from now on; waiting workers return. Call from the context's thread.
  void Close();
  bool IsClosed() const;

  struct TState;  // shared with the queued calls

 private:
  std::shared_ptr<TState> FState;
};

}  // namespace tz8
