#pragma once
// TLoggerSim: a simulated Tz8 logger on a pseudo-terminal, for tests, benchmarks and trying the programs without
// a device.
//
// The simulator reads 8-byte request frames from its side of the pair, answers them through the request-handler
// table (SimRequests.h) from the logger state (SimLogger.h), and applies the fault script (SimFaults.h). It follows
// the line speed the program sets: bytes that arrive while the line is at another speed than the logger's are
// discarded, as a real logger would not understand them; when no valid frame arrives for a while (idle reset) the
// logger returns to 9600 baud. Every frame and event goes to the frame log with a time stamp.
//
// The line speed is sampled on the simulator's side of the pair, before and after the bytes arrive. When the two
// samples differ, the program changed its line while the bytes came in; as the program changes its line only right
// after a speed-change request (5/1), the bytes up to the end of the first such frame count as sent at the old
// speed and the rest at the new one.
//
// Use in a test:
//     TLoggerSim sim;
//     ASSERT_TRUE(sim.Open(&error));
//     sim.Logger().SetSerial(4711);
//     sim.AddFaults("crc,2/0:drop");
//     ASSERT_TRUE(sim.Start(&error));
//     ... open sim.PortName() like a serial port ...
//     sim.FrameLog() / sim.RequestCount(1, 0)
#include <QString>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "SimFaults.h"
#include "SimFrameLog.h"
#include "SimLogger.h"
#include "SimPty.h"
#include "SimRequests.h"

namespace tz8::loggersim {

class TLoggerSim {
 public:
  TLoggerSim();  // with every standard request handler
  TLoggerSim(const TLoggerSim&) = delete;
  TLoggerSim& operator=(const TLoggerSim&) = delete;
  ~TLoggerSim();

  // Creates the pseudo-terminal pair (and the link, when given).
  bool Open(QString* error, const QString& linkPath = QString());
  QString PortName() const { return FPty.PortName(); }

  // Runs the simulator in its own thread until Stop (or destruction).
  bool Start(QString* error = nullptr);
  void Stop();
  // Stops the simulator and closes its side of the pair: the program's port sees the line go away, as when the
  // cable or a USB adapter is pulled. The simulator cannot be started again.
  void HangUp();

  TSimLogger& Logger() { return FLogger; }
  // Register handlers before Start.
  TSimHandlerTable& Handlers() { return FHandlers; }

  bool AddFaults(const QString& script, QString* error = nullptr);
  void ClearFaults();
  bool FaultsPending() const;

  void SetPacing(bool bPace) { FbPace = bPace; }
  // Pause without valid frames after which the logger returns to 9600 baud; 0: never. Default 1000 ms.
  void SetIdleResetMs(int ms) { FiIdleResetMs = ms; }
  // Called for every log entry, in the simulator's thread.
  void SetFrameSink(std::function<void(const TSimFrameLogEntry&)> sink);

  std::vector<TSimFrameLogEntry> FrameLog() const;
  void ClearFrameLog();
  // Valid requests received so far; -1 matches any function or sub-function.
  int RequestCount(int func = -1, int sub = -1) const;

 private:
  using TClock = std::chrono::steady_clock;

  void Loop();
  // Returns the line speed the last frame taken from the input was sent at, 0 when it took none.
  int OnInput(const uint8_t* data, size_t length, int baudBefore, int baudNow);
  void OnRequest(const std::array<uint8_t, 8>& frame, int baud);
  void SendReply(const std::vector<uint8_t>& bytes, int baud, const QString& note);
  void CheckIdle();
  void Log(TSimLogKind kind, int baud, std::vector<uint8_t> bytes, const QString& text);

  TSimPty FPty;
  TSimLogger FLogger;
  TSimHandlerTable FHandlers;

  mutable std::mutex FFaultMutex;
  TSimFaultScript FFaults;

  mutable std::mutex FLogMutex;
  std::deque<TSimFrameLogEntry> FLog;
  std::map<std::pair<int, int>, int> FRequestCounts;
  std::function<void(const TSimFrameLogEntry&)> FSink;

  std::atomic<bool> FbPace{false};
  std::atomic<int> FiIdleResetMs{1000};
  std::atomic<bool> FbStop{false};
  int FhWake = -1;      // eventfd that wakes the loop for Stop
  int FiStartBaud = 0;  // line speed when Start was called
  std::thread FThread;

  // Loop state (simulator thread only).
  TClock::time_point FStartTime = TClock::now();
  TClock::time_point FLastByte{};
  TClock::time_point FLastValid{};
  TClock::time_point FSilentUntil{};
  std::vector<uint8_t> FPartial;
};

}  // namespace tz8::loggersim
