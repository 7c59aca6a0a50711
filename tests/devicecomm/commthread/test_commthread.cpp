// The protocol thread against the logger simulator: one table of fault scripts, with the report lines, the window
// messages and the end of each command.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <chrono>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "CommThreadCrc8.h"
#include "LoggerSim.h"
#include "ProtocolClock.h"
#include "TestApplication.h"

using namespace tz8;
using namespace tz8::loggersim;

namespace {

// Every test in the file shares one application object, which the event processing in RunCommand
// needs.
QCoreApplication* App() { return &tz8::test::TestApplication<QCoreApplication>("test_commthread"); }

// One recorded window message: wParam is the message kind, and lParam carries the baud rate, the
// command number or the error code.
struct TMsg {
  int wParam;
  qintptr lParam;
  bool operator==(const TMsg&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TMsg& m) { return os << "{" << m.wParam << "," << m.lParam << "}"; }

// Stands in for a window: records WM_COMMTHREAD messages in its own thread.
class TRecordingWindow : public QObject {
 public:
  // Messages posted by the worker must arrive on the window's own thread; cMSG_DONE or cMSG_ERROR
  // ends the wait in RunCommand.
  bool event(QEvent* e) override {
    if (e->type() != TWindowMessage::EventType()) return QObject::event(e);
    auto* m = static_cast<TWindowMessage*>(e);
    EXPECT_EQ(m->Msg, WM_COMMTHREAD);
    EXPECT_EQ(QThread::currentThread(), thread());
    Messages.push_back({int(m->WParam), m->LParam});
    if (m->WParam == cMSG_DONE || m->WParam == cMSG_ERROR) bFinished = true;
    return true;
  }
  std::vector<TMsg> Messages;
  bool bFinished = false;
};

// Thread-safe record of the report lines (the callback runs in the worker thread).
class TReport {
 public:
  // Appends and reads share the mutex because Add runs on the worker thread while RunCommand polls
  // Lines on the main thread.
  void Add(const QString& line) {
    std::lock_guard lock(FMutex);
    FLines << line;
  }
  QStringList Lines() const {
    std::lock_guard lock(FMutex);
    return FLines;
  }

 private:
  mutable std::mutex FMutex;
  QStringList FLines;
};

// A command whose request sequence is a function.
class TScriptCommand : public TCommThread {
 public:
  using TBody = std::function<void(TScriptCommand&)>;
  TScriptCommand(QObject* window, TAddReport report, const QString& port, TBody body)
      : TCommThread(window, std::move(report), port), FBody(std::move(body)) {}
  TScriptCommand(QObject* window, TAddReport report, TComHandle port, TBody body)
      : TCommThread(window, std::move(report), port), FBody(std::move(body)) {}

 protected:
  // Without a body the base class's CmdExecute runs; BaseCommandIsUnknown shows that it ends with
  // error 4.
  void CmdExecute() override {
    if (FBody)
      FBody(*this);
    else
      TCommThread::CmdExecute();
  }

 private:
  TBody FBody;
};

// Command number passed to Start; cStart and cDone expect it back as lParam.
constexpr int cCMD = 7;
const TMsg cBaud9600{cMSG_BAUDRATE, 9600}, cBaud115200{cMSG_BAUDRATE, 115200}, cStart{cMSG_START, cCMD},
    cDone{cMSG_DONE, cCMD};
TMsg Error(int code) { return {cMSG_ERROR, code}; }

// What RunCommand saw. CancelToEnd is the time from the Terminate call to the end of the wait, and
// stays 0 when nothing was cancelled.
struct TRun {
  QStringList Report;
  std::vector<TMsg> Messages;
  bool bFinished = false;
  std::chrono::milliseconds CancelToEnd{0};
};

// Runs one command to its end; cancelAt: a report line on which the window cancels the command.
template <class TPort>
TRun RunCommand(const TPort& port, TScriptCommand::TBody body, const QString& cancelAt = QString(),
                TAddReport report = nullptr) {
  // Creates the shared application before any QObject is made.
  App();
  TRecordingWindow window;
  TReport lines;
  if (!report) report = [&lines](const QString& s) { lines.Add(s); };
  // The QPointer turns null once the thread object deletes itself, which is how the end of the
  // function tells that it freed itself.
  QPointer<TScriptCommand> thread = new TScriptCommand(&window, report, port, std::move(body));
  thread->Start(cCMD);
  // The run is given at most 60 seconds; the loop then falls through with bFinished still false.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::chrono::steady_clock::time_point cancelled{};
  while (!window.bFinished && std::chrono::steady_clock::now() < deadline) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Terminate is called only once: the zero time point marks that no cancel has happened yet,
    // and the first matching report line sets it.
    if (!cancelAt.isEmpty() && cancelled == std::chrono::steady_clock::time_point{} &&
        lines.Lines().contains(cancelAt)) {
      thread->Terminate();
      cancelled = std::chrono::steady_clock::now();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The results are copied now, before the cleanup below can run further events.
  TRun run{lines.Lines(), window.Messages, window.bFinished, {}};
  if (cancelled != std::chrono::steady_clock::time_point{})
    run.CancelToEnd =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - cancelled);
  // A command that did not end is stopped, so a failing case leaves no thread behind.
  if (!window.bFinished && thread) thread->Terminate();
  // The thread frees itself once it has ended.
  const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // DeferredDelete events are sent by hand because processEvents alone does not deliver them
  // outside a running event loop, so the object would never be freed.
  while (thread && std::chrono::steady_clock::now() < gone) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(thread.isNull()) << "the thread object did not free itself";
  return run;
}

// A failed ASSERT returns only from this helper; the calling test goes on and fails later on the
// missing replies.
void StartSim(TLoggerSim& sim, const QString& faults) {
  QString error;
  ASSERT_TRUE(sim.Open(&error)) << error.toStdString();
  ASSERT_TRUE(sim.AddFaults(faults, &error)) << error.toStdString();
  sim.SetIdleResetMs(0);  // the logger keeps its speed however long the machine stalls a test
  ASSERT_TRUE(sim.Start(&error)) << error.toStdString();
}

// Requests the simulator received (wake-ups and discarded bytes left out).
std::vector<std::vector<uint8_t>> ReceivedRequests(const TLoggerSim& sim) {
  std::vector<std::vector<uint8_t>> frames;
  for (const auto& e : sim.FrameLog())
    if (e.Kind == TSimLogKind::Rx && e.sText != "wake-up") frames.push_back(e.Bytes);
  return frames;
}

class CommThreadTest : public ::testing::Test {
 protected:
  // The protocol's fixed waits (speed change 100 ms, fall-back 2 s) shrink to a twentieth; the reply time-out grows
  // so that a simulator stalled on a loaded machine is not taken for a silent logger.
  static void SetUpTestSuite() {
    TProtocolClock::SetScale(0.05);
    TProtocolClock::SetTimeoutScale(3.0);
  }
  static void TearDownTestSuite() {
    TProtocolClock::SetScale(1.0);
    TProtocolClock::SetTimeoutScale(1.0);
  }
};

// One fault script and what it must produce: sFaults goes to the simulator, Body is the command's
// request sequence, and iLoggerSpeedAtEnd is the speed index the simulated logger holds at the end
// (0 is 9600 baud).
struct TFaultCase {
  const char* sName;
  const char* sFaults;
  TScriptCommand::TBody Body;
  QStringList Report;          // every report line after "Start.."
  std::vector<TMsg> Messages;  // every window message
  const char* sCancelAt = "";  // report line on which the window cancels
  int iLoggerSpeedAtEnd = 0;
};

// One exchange of function 1, sub 0, which is the frame 0x81 00 00 00 00 00 00 0xAA on the wire.
void Read10(TScriptCommand& t) { t.TxRx8(1, 0); }

void FastSession(TScriptCommand& t) {
  // Speed index 4 is 115200 baud by GetBaudRate; the change goes out as request 5/1 with argument
  // 4 and is followed by three exchanges at the new speed.
  t.SetSpeed(4);
  t.TxRx8(1, 0);
  t.TxRx8(2, 0);
  t.TxRx8(1, 3);
}

// The report lines of one failed exchange that the next try repairs: the attempt number, a zero
// sleep and "ok 1".
const QStringList cRetry1 = {"#1", "Sleep 0", "ok 1"};

std::vector<TFaultCase> FaultCases() {
  // At 9600 baud the attempt count climbs (#1 to #4) with no speed change. At 115200 baud the
  // fourth failure logs ">5", falls back to 9600, and returns to 115200 after the next success. A
  // trailing '*' repeats a fault without end, and an all-zero reply is retried without a report
  // line.
  return {
      {"clean", "", Read10, {}, {cBaud9600, cStart, cDone}},
      {"no reply", "drop", Read10, QStringList{"Timeout"} + cRetry1, {cBaud9600, cStart, cDone}},
      {"silent logger", "silence", Read10, QStringList{"Timeout"} + cRetry1, {cBaud9600, cStart, cDone}},
      {"short reply", "short=5", Read10, QStringList{"bad length"} + cRetry1, {cBaud9600, cStart, cDone}},
      {"bad crc", "crc", Read10, QStringList{"bad crc8"} + cRetry1, {cBaud9600, cStart, cDone}},
      {"all-zero reply is retried without a line", "zero", Read10, cRetry1, {cBaud9600, cStart, cDone}},
      {"four failures at 9600 stay at 9600",
       "crc,zero,short,drop",
       Read10,
       {"bad crc8", "#1", "Sleep 0", "#2", "Sleep 0", "bad length", "#3", "Sleep 0", "Timeout", "#4", "Sleep 0",
        "ok 4"},
       {cBaud9600, cStart, cDone}},
      {"failure count runs on over the command",
       "crc,ok,crc",
       [](TScriptCommand& t) {
         // The second exchange reports "#2": the failure count is not reset by the success in
         // between.
         t.TxRx8(1, 0);
         t.TxRx8(1, 3);
       },
       {"bad crc8", "#1", "Sleep 0", "ok 1", "bad crc8", "#2", "Sleep 0", "ok 1"},
       {cBaud9600, cStart, cDone}},
      {"status bit 5", "status=0x20", Read10, {"Exception 1", "Exception #15 : "}, {cBaud9600, cStart, Error(15)}},
      {"status bit 6", "status=0x40", Read10, {"Exception 1", "Exception #15 : "}, {cBaud9600, cStart, Error(15)}},
      {"status bit 7", "status=0x81", Read10, {"Exception 1", "Exception #15 : "}, {cBaud9600, cStart, Error(15)}},
      {"status bits 0-4 pass", "status=0x1F", Read10, {}, {cBaud9600, cStart, cDone}},
      {"status error after a retry",
       "crc,status=0x80",
       Read10,
       {"bad crc8", "#1", "Sleep 0", "Exception 1", "Exception #15 : "},
       {cBaud9600, cStart, Error(15)}},
      {"request without reply reads nothing",
       "",
       [](TScriptCommand& t) {
         // TxRx asks for no reply, so the next exchange must not read bytes left over from it.
         t.TxRx(2, 0);
         t.TxRx8(1, 0);
       },
       {},
       {cBaud9600, cStart, cDone}},
      {"speed change", "", FastSession, {}, {cBaud9600, cStart, cBaud115200, cDone}, "", 4},
      {"fall-back at 115200 and back up after the next success",
       "ok,crc*4",
       FastSession,
       {"bad crc8", "#1", "Sleep 0", "bad crc8", "#2", "Sleep 0", "bad crc8", "#3", "Sleep 0", "bad crc8", "#4", ">5",
        "ok 4"},
       {cBaud9600, cStart, cBaud115200, cBaud9600, cBaud115200, cDone},
       "",
       4},
      {"logger drops to 9600 on its own",
       "ok,speed=0",
       FastSession,
       {"Timeout", "#1", "Sleep 0", "Timeout", "#2", "Sleep 0", "Timeout", "#3", "Sleep 0", "Timeout", "#4", ">5",
        "ok 4"},
       {cBaud9600, cStart, cBaud115200, cBaud9600, cBaud115200, cDone},
       "",
       4},
      {"cancel during endless failures",
       "crc*",
       Read10,
       {"bad crc8", "#1", "Sleep 0", "bad crc8", "#2", "Sleep 0", "bad crc8", "#3", "Exception #3 : "},
       {cBaud9600, cStart, Error(3)},
       "#3"},
  };
}

// The fault cases run one after another inside a single test, each with its own simulator.
TEST_F(CommThreadTest, FaultScripts) {
  for (const TFaultCase& c : FaultCases()) {
    SCOPED_TRACE(c.sName);
    // Remembering the earlier state lets the frame log be printed only for the case that adds the
    // first failure.
    const bool failedBefore = HasFailure();
    TLoggerSim sim;
    StartSim(sim, c.sFaults);
    const TRun run = RunCommand(sim.PortName(), c.Body, c.sCancelAt);
    EXPECT_TRUE(run.bFinished);
    // An unfinished command may leave the thread behind, so the whole test stops here after
    // printing the frames and the report.
    if (!run.bFinished) {
      for (const auto& e : sim.FrameLog()) std::cerr << e.ToText().toStdString() << "\n";
      for (const QString& line : run.Report) std::cerr << "report: " << line.toStdString() << "\n";
      return;
    }
    ASSERT_FALSE(run.Report.isEmpty());
    EXPECT_EQ(run.Report.front(), "Start..");
    const QStringList report = run.Report.mid(1);
    // In a cancelled case only the lines before the last expected one and the final exception line
    // are compared, and the cancel must end the command within 10 seconds.
    if (*c.sCancelAt) {
      // Where the cancel lands after its report line depends on timing; what came before and the end do not.
      EXPECT_EQ(report.mid(0, c.Report.size() - 1), c.Report.mid(0, c.Report.size() - 1))
          << report.join(" | ").toStdString();
      EXPECT_EQ(report.back(), c.Report.back());
      EXPECT_LT(run.CancelToEnd, std::chrono::seconds(10));
    } else {
      EXPECT_EQ(report, c.Report) << report.join(" | ").toStdString();
    }
    EXPECT_EQ(run.Messages, c.Messages);
    EXPECT_EQ(sim.Logger().SpeedIndex(), c.iLoggerSpeedAtEnd);
    // Every scripted fault must have been used, except in an endless script ending in '*', which
    // always keeps one pending.
    EXPECT_FALSE(sim.FaultsPending() && !QString(c.sFaults).endsWith('*')) << "not every fault was used";
    if (!failedBefore && HasFailure())
      for (const auto& e : sim.FrameLog()) std::cerr << e.ToText().toStdString() << "\n";
  }
}

TEST_F(CommThreadTest, FramesOnTheWireAndReplyAccess) {
  TLoggerSim sim;
  sim.Logger().SetName("TZ8 LAB");
  StartSim(sim, "");
  uint16_t classWord = 0;
  uint8_t pcLow = 0;
  QChar nameChar;
  const TRun run = RunCommand(sim.PortName(), [&](TScriptCommand& t) {
    // The simulator records the speed-change frame first and the identification request second;
    // after SetSpeed both go to 115200.
    t.SetSpeed(4);
    t.TxRx8(1, 0);
    classWord = t.GetWord(2);
    // GetByte indexes the reply: byte 6 of the 1/0 reply is the low byte of the PC version 0x010C.
    pcLow = t.GetByte(6);
    // Request 3/5 with argument 0 fetches the first part of the logger name; reply byte 1 holds
    // its first character.
    t.TxRx8(3, 5, 0);
    nameChar = t.GetChar(1);
  });
  EXPECT_EQ(run.Messages, (std::vector<TMsg>{cBaud9600, cStart, cBaud115200, cDone}));
  const auto frames = ReceivedRequests(sim);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0], (std::vector<uint8_t>{0x85, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x76}));
  EXPECT_EQ(frames[1], (std::vector<uint8_t>{0x81, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAA}));
  EXPECT_EQ(classWord, 0x0E66);  // little-endian read of the big-endian class bytes 0x66 0x0E
  EXPECT_EQ(pcLow, 0x0C);
  EXPECT_EQ(nameChar, QChar('T'));
}

TEST_F(CommThreadTest, PortThatCannotBeOpenedEndsWithCode2) {
  // When the port cannot be opened, the command ends with error 2 before any baud-rate or start
  // message.
  const TRun run = RunCommand("/nonexistent/tty", Read10);
  EXPECT_EQ(run.Messages, (std::vector<TMsg>{Error(2)}));
  EXPECT_EQ(run.Report, (QStringList{"Start..", "Exception #2 : "}));
}

TEST_F(CommThreadTest, BaseCommandIsUnknown) {
  TLoggerSim sim;
  StartSim(sim, "");
  const TRun run = RunCommand(sim.PortName(), nullptr);
  EXPECT_EQ(run.Messages, (std::vector<TMsg>{cBaud9600, cStart, Error(4)}));
  // The port was closed on the way out: it opens again.
  TComHandle port = OpenComPort(sim.PortName(), 9600, 1);
  // Opening the simulator's port again succeeds, which shows the command released it.
  EXPECT_NE(port, INVALID_HANDLE_VALUE);
  CloseComPort(port);
}

// No exception leaves the worker thread: each one becomes its error message and the process goes on.
TEST_F(CommThreadTest, AnyExceptionBecomesTheErrorMessage) {
  TLoggerSim sim;
  StartSim(sim, "");
  struct TCase {
    const char* sName;
    TScriptCommand::TBody Body;
    int iCode;
    const char* sText;
  };
  const TCase cases[] = {
      {"device error with text", [](TScriptCommand&) { throw EKelda(5, QStringLiteral("ReadFile")); }, 5, "ReadFile"},
      {"library exception", [](TScriptCommand&) { throw std::runtime_error("out of range"); }, 0, "out of range"},
      {"foreign exception", [](TScriptCommand&) { throw 17; }, 0, "Unknown exception"},
      {"reply longer than the buffer", [](TScriptCommand& t) { t.TxRx(1, 2001); }, 0,
       "reply longer than the communication buffer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sName);
    const TRun run = RunCommand(sim.PortName(), c.Body);
    EXPECT_EQ(run.Messages, (std::vector<TMsg>{cBaud9600, cStart, Error(c.iCode)}));
    EXPECT_EQ(run.Report.back(), QStringLiteral("Exception #%1 : %2").arg(c.iCode).arg(c.sText));
    EXPECT_EQ(GetLastExceptionText(), c.sText);
    // For code 0 and for code 40, which has no text of its own, GetDeviceErrorText appends the
    // last exception text, so code 5 is checked through code 40.
    EXPECT_EQ(GetDeviceErrorText(c.iCode == 0 ? 0 : 40).endsWith(c.sText), true);
  }
  // Even a report callback that throws ends as an error message, not as the end of the process.
  const TRun run =
      RunCommand(sim.PortName(), Read10, QString(), [](const QString&) { throw std::logic_error("boom"); });
  EXPECT_EQ(run.Messages, (std::vector<TMsg>{Error(0)}));
  EXPECT_EQ(GetLastExceptionText(), "boom");
}

// A thread on a borrowed handle neither opens nor closes it; a speed change sets the line in place.
TEST_F(CommThreadTest, BorrowedHandleStaysTheCallers) {
  TLoggerSim sim;
  StartSim(sim, "");
  TComHandle port = OpenComPort(sim.PortName(), 9600, 1);
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  // RunCommand takes a TComHandle here, which selects the constructor that borrows the port
  // instead of opening one by name.
  const TRun run = RunCommand(port, FastSession);
  EXPECT_EQ(run.Messages, (std::vector<TMsg>{cBaud9600, cStart, cBaud115200, cDone}));
  EXPECT_TRUE(ComClearError(port)) << "the caller's handle was closed";
  EXPECT_EQ(sim.Logger().SpeedIndex(), 4);
  // Four requests arrive: the speed change and the three exchanges of FastSession.
  EXPECT_EQ(ReceivedRequests(sim).size(), 4u);
  CloseComPort(port);
}

TEST(CommThreadSpeed, SetSpeedMapsEveryNineSixHundredIndexToZero) {
  // This object is never started and lives on the stack, so it must not delete itself when
  // terminated.
  TScriptCommand t(nullptr, nullptr, "unused", nullptr);
  t.SetFreeOnTerminate(false);
  // Every index whose rate is 9600 baud (7, 0 and -3) is stored as 0, while the other indexes are
  // kept as they are.
  for (auto [index, stored] : {std::pair{7, 0}, {0, 0}, {4, 4}, {5, 5}, {-3, 0}, {1, 1}}) {
    t.SetSpeed(index);
    EXPECT_EQ(t.Speed(), stored) << index;
  }
  t.Terminate();
  // Once the thread is terminated, a speed change is refused with EKelda.
  EXPECT_THROW(t.SetSpeed(4), EKelda);
}

}  // namespace
