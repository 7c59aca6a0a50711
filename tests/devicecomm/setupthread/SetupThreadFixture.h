#pragma once
// Runs set-up commands against the logger simulator over a real pseudo-terminal, with the protocol's fixed waits
// scaled down, and collects the messages the command thread posts to its window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>
#include <functional>
#include <utility>
#include <vector>

#include "KeldaDateTime.h"
#include "KeldaT9.h"
#include "LoggerSim.h"
#include "ProtocolClock.h"
#include "SetupCommThreadKeldaT9.h"
#include "TestApplication.h"
#include "WindowMessage.h"

namespace tz8::testing {

// A date-time that must exist.
inline double Dt(int y, int mo, int d, int h, int mi, int s) {
  double v = 0;
  EXPECT_TRUE(TryEncodeDateTime(y, mo, d, h, mi, s, 0, v));
  return v;
}

// The window: records every WM_COMMTHREAD message in arrival order.
class TMessageWindow : public QObject {
 public:
  std::vector<std::pair<qintptr, qintptr>> Messages;

  bool event(QEvent* e) override {
    if (e->type() != TWindowMessage::EventType()) return QObject::event(e);
    const auto* m = static_cast<TWindowMessage*>(e);
    if (m->Msg == WM_COMMTHREAD) Messages.emplace_back(m->WParam, m->LParam);
    return true;
  }
  bool Ended() const {
    for (const auto& [w, l] : Messages)
      if (w == cMSG_DONE || w == cMSG_ERROR) return true;
    return false;
  }
};

struct TCommandResult {
  std::vector<std::pair<qintptr, qintptr>> Messages;

  // The error code, or -1 when the command ended with cMSG_DONE.
  int Error() const {
    for (const auto& [w, l] : Messages)
      if (w == cMSG_ERROR) return static_cast<int>(l);
    return -1;
  }
  bool Done(int cmd) const {
    for (const auto& [w, l] : Messages)
      if (w == cMSG_DONE) return l == cmd;
    return false;
  }
  std::vector<int> Progress() const {
    std::vector<int> p;
    for (const auto& [w, l] : Messages)
      if (w == cMSG_PROGRESS) p.push_back(static_cast<int>(l));
    return p;
  }
};

// A request the simulator received: function, sub-function and frame bytes 2..6.
struct TReceived {
  int Func, Sub;
  std::array<uint8_t, 5> P;
};

class SetupThreadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tz8::test::EnsureCoreApplication();
    TProtocolClock::SetScale(0.01);
  }

  void SetUp() override {
    QString error;
    ASSERT_TRUE(Sim.Open(&error)) << error.toStdString();
    ASSERT_TRUE(Sim.Start(&error)) << error.toStdString();
    KeldaList.Clear();
    CurrentKelda = KeldaList.Add();
    CurrentKelda->bNEW = true;
  }
  void TearDown() override {
    Sim.Stop();
    CurrentKelda = nullptr;
    KeldaList.Clear();
  }

  int SimRestarts() {
    return Sim.Logger().Locked([](loggersim::TSimLogger& l) { return l.Setup.Restarts; });
  }

  // Runs one command to its end (bounded wait) and returns the thread's messages.
  TCommandResult Run(int cmd, const std::function<void(TSetupCommThread_KeldaT9&)>& prepare = {}) {
    Window.Messages.clear();
    auto* thread = new TSetupCommThread_KeldaT9(&Window, nullptr, Sim.PortName());
    if (Now) thread->SetNowFunction(Now);
    if (prepare) prepare(*thread);
    QPointer<TSetupCommThread_KeldaT9> alive(thread);
    const int restartsBefore = SimRestarts();
    thread->Start(cmd);
    QDeadlineTimer deadline(LimitMs);
    while (!(Window.Ended() && alive.isNull()) && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QThread::msleep(1);
    }
    EXPECT_TRUE(Window.Ended()) << "command " << cmd << " did not end";
    EXPECT_TRUE(alive.isNull()) << "the thread of command " << cmd << " did not end";
    TCommandResult result{Window.Messages};
    // A command that ends with the restart request (no reply) is done as soon as the frame is written: wait until
    // the simulator has taken it.
    if (result.Error() < 0 && IsRestartingCommand(cmd))
      while (SimRestarts() == restartsBefore && !deadline.hasExpired()) QThread::msleep(1);
    return result;
  }

  static bool IsRestartingCommand(int cmd) {
    return cmd == cCMD_WRITE_CONFIG || cmd == cCMD_WRITE_DISPLAY || cmd == cCMD_FORMAT || cmd == cCMD_WRITE_INTERNAL ||
           cmd == cCMD_REWRITE_GENERAL || cmd == cCMD_WRITE_FACTORY;
  }

  // Reads the logger into the model (command 1) and clears bNEW as the set-up window does after showing it.
  void ReadLogger() {
    ASSERT_TRUE(Run(cCMD_READ_INFO).Done(cCMD_READ_INFO));
    CurrentKelda->bNEW = false;
  }

  template <class F>
  auto Logger(F&& f) {
    return Sim.Logger().Locked(std::forward<F>(f));
  }

  // The requests received since the last ClearFrameLog, wake-ups left out.
  std::vector<TReceived> Received() const {
    std::vector<TReceived> out;
    for (const auto& e : Sim.FrameLog()) {
      if (e.Kind != loggersim::TSimLogKind::Rx || e.Bytes.size() != 8 || !(e.Bytes[0] & 0x80)) continue;
      out.push_back({e.Bytes[0] & 0x3F, e.Bytes[1], {e.Bytes[2], e.Bytes[3], e.Bytes[4], e.Bytes[5], e.Bytes[6]}});
    }
    return out;
  }

  TKelda& Model() { return *CurrentKelda; }

  // Mutable: FrameLog and RequestCount are const-correct, Logger() is not.
  mutable loggersim::TLoggerSim Sim;
  TMessageWindow Window;
  std::function<double()> Now;
  int LimitMs = 120000;  // how long Run waits for the command's end
};

}  // namespace tz8::testing
