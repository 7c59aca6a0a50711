#pragma once
// Losing the serial line in the middle of a conversation: the simulated logger answers a number of requests, then
// leaves the next one unanswered, and while the program waits for that reply the simulator's side of the line is
// closed (as when the cable or a USB adapter is pulled). For tests of every command thread and probe.
//
// Use: start the simulator, make a TLineHangUp, run the command; HungUp() says whether the line was taken away.
// Link tz8_loggersim_lib.
#include <QString>
#include <atomic>
#include <chrono>
#include <thread>

#include "LoggerSim.h"

namespace tz8::test {

class TLineHangUp {
 public:
  // The hang-up comes after answeredRequests further requests with a reply have been answered.
  TLineHangUp(loggersim::TLoggerSim& sim, int answeredRequests) : FSim(sim) {
    FSim.SetFrameSink([this](const loggersim::TSimFrameLogEntry& e) {
      if (e.Kind == loggersim::TSimLogKind::Note && e.sText.startsWith(QStringLiteral("fault silence")))
        FbUnanswered = true;
    });
    FSim.AddFaults(answeredRequests > 0 ? QStringLiteral("ok*%1,silence*").arg(answeredRequests)
                                        : QStringLiteral("silence*"));
    FWatcher = std::thread([this] {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!FbUnanswered && !FbStop && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (!FbUnanswered) return;
      // Set first: the command ends as soon as the line is gone, and its test may ask at once, while this thread
      // has not yet come back from the hang-up.
      FbHungUp = true;
      FSim.HangUp();
    });
  }
  ~TLineHangUp() {
    FbStop = true;
    FWatcher.join();
    FSim.SetFrameSink({});
  }
  TLineHangUp(const TLineHangUp&) = delete;
  TLineHangUp& operator=(const TLineHangUp&) = delete;

  bool HungUp() const { return FbHungUp; }

 private:
  loggersim::TLoggerSim& FSim;
  std::atomic<bool> FbUnanswered{false}, FbStop{false}, FbHungUp{false};
  std::thread FWatcher;
};

}  // namespace tz8::test
