// The serial port over a real pseudo-terminal, with the logger simulator on the other side.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "CommThreadCrc8.h"
#include "LoggerSim.h"
#include "ProtocolClock.h"
#include "RS232c.h"

using namespace tz8;
using namespace tz8::loggersim;

namespace {

// Each test gets a freshly opened and started simulator on a pseudo-terminal, and a failure in
// either step stops the test in SetUp.
class SerialPortTest : public ::testing::Test {
 protected:
  // A simulator stalled on a loaded machine must not look like a silent logger.
  static void SetUpTestSuite() { TProtocolClock::SetTimeoutScale(3.0); }
  // Restores the default scale so that later suites in the same binary keep their normal
  // time-outs.
  static void TearDownTestSuite() { TProtocolClock::SetTimeoutScale(1.0); }

  void SetUp() override {
    QString error;
    ASSERT_TRUE(FSim.Open(&error)) << error.toStdString();
    ASSERT_TRUE(FSim.Start(&error)) << error.toStdString();
  }

  // One request written through the port and its 8-byte reply read back.
  std::vector<uint8_t> Exchange(TComHandle port, const std::array<uint8_t, 8>& frame) {
    // The purge comes first, so bytes left over from an earlier exchange cannot shift this reply.
    // The reply is cut to what ComRead delivered, so a time-out yields an empty vector, which
    // several tests check for.
    size_t written = 0, read = 0;
    EXPECT_TRUE(ComPurge(port));
    EXPECT_TRUE(ComWrite(port, frame.data(), frame.size(), &written));
    EXPECT_EQ(written, 8u);
    std::vector<uint8_t> reply(8);
    EXPECT_TRUE(ComRead(port, reply.data(), reply.size(), &read));
    reply.resize(read);
    return reply;
  }

  std::array<uint8_t, 8> Frame(std::array<uint8_t, 7> head) {
    std::array<uint8_t, 8> frame;
    std::copy(head.begin(), head.end(), frame.begin());
    frame[7] = CalcCrc8(frame.data(), 7);
    return frame;
  }

  TLoggerSim FSim;
};

TEST_F(SerialPortTest, ControlAndHighBytesPassBothWays) {
  // Reply direction: the name area holds the critical bytes; 3/5 with index 0 returns text bytes 0..5, 7 42..47.
  FSim.Logger().Locked([](TSimLogger& l) {
    // Zero, control and high values sit at both ends of the text area, so a port that translated
    // or dropped any of them would change the reply bytes.
    const uint8_t head[6] = {0x00, 0x0D, 0x11, 0x13, 0x7F, 0xFF};
    const uint8_t tail[6] = {0xFF, 0x7F, 0x13, 0x11, 0x0D, 0x00};
    std::copy(head, head + 6, l.acTextArea.begin());
    std::copy(tail, tail + 6, l.acTextArea.begin() + 42);
    return 0;
  });
  TComHandle port = OpenComPort(FSim.PortName(), 9600, 1);
  ASSERT_NE(port, INVALID_HANDLE_VALUE);

  // Request direction: the parameter bytes carry the same values; the simulator only answers intact frames.
  const auto first = Frame({0x83, 0x05, 0x00, 0x0D, 0x11, 0x13, 0x7F});
  // The index 0xFF is itself a high byte in the request direction, and this request is expected to
  // return text bytes 42 to 47.
  const auto second = Frame({0x83, 0x05, 0xFF, 0x13, 0x11, 0x0D, 0x00});
  const auto reply1 = Exchange(port, first);
  const auto reply2 = Exchange(port, second);
  CloseComPort(port);

  ASSERT_EQ(reply1.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(reply1.begin() + 1, reply1.begin() + 7),
            (std::vector<uint8_t>{0x00, 0x0D, 0x11, 0x13, 0x7F, 0xFF}));
  EXPECT_TRUE(IsReplyCrcOk(reply1.data(), reply1.size()));
  ASSERT_EQ(reply2.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(reply2.begin() + 1, reply2.begin() + 7),
            (std::vector<uint8_t>{0xFF, 0x7F, 0x13, 0x11, 0x0D, 0x00}));

  // The simulator must have received exactly these two frames, unchanged, which proves the request
  // direction byte for byte.
  std::vector<std::vector<uint8_t>> received;
  for (const auto& e : FSim.FrameLog())
    if (e.Kind == TSimLogKind::Rx) received.push_back(e.Bytes);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0], std::vector<uint8_t>(first.begin(), first.end()));
  EXPECT_EQ(received[1], std::vector<uint8_t>(second.begin(), second.end()));
}

// CloseComPort resets the caller's handle to INVALID_HANDLE_VALUE, so closing a second time
// changes nothing.
TEST_F(SerialPortTest, PortIsExclusiveAndCanBeReopened) {
  TComHandle port = OpenComPort(FSim.PortName(), 9600, 1);
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  TComHandle second = OpenComPort(FSim.PortName(), 9600, 1);
  EXPECT_EQ(second, INVALID_HANDLE_VALUE);
  CloseComPort(port);
  EXPECT_EQ(port, INVALID_HANDLE_VALUE);
  CloseComPort(port);  // a handle of -1 is left alone
  EXPECT_EQ(port, INVALID_HANDLE_VALUE);

  port = OpenComPort(FSim.PortName(), 115200, 1);
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  // The simulator stays at 9600 baud, so a request sent at 115200 gets no usable reply and
  // Exchange comes back empty. Reopening at 9600 then shows that the earlier closes left the port
  // usable.
  const auto reply = Exchange(port, BuildRequestFrame(1, 0));
  EXPECT_TRUE(reply.empty()) << "the logger still listens at 9600 baud";
  CloseComPort(port);
  port = OpenComPort(FSim.PortName(), 9600, 1);
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Exchange(port, BuildRequestFrame(1, 0)).size(), 8u);
  CloseComPort(port);
}

TEST(SerialPort, RefusesWhatIsNotATerminal) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile file(dir.filePath("plain"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("data");
  file.close();
  // A plain file, a missing path, a directory, /dev/null, an empty name and an unknown bare name
  // must each be refused, and closing the invalid handle must do no harm.
  for (const QString& path : {dir.filePath("plain"), dir.filePath("missing"), dir.path(), QString("/dev/null"),
                              QString(""), QString("ttyNoSuchPort99")}) {
    TComHandle port = OpenComPort(path, 9600, 1);
    EXPECT_EQ(port, INVALID_HANDLE_VALUE) << path.toStdString();
    CloseComPort(port);
  }
}

TEST(SerialPort, OpenModesSelectTimeouts) {
  struct Case {
    int mode, multiplier, constant;
    bool rts;
  };
  // Modes 1 and 3 use a per-byte multiplier of 1 plus a constant of 500, without RTS. Modes 0 and
  // 2 use a flat 1000 with RTS and the RTS wait, and mode 7 a flat 1000 without RTS. Every mode
  // writes with a constant of 100.
  for (const Case& c : {Case{1, 1, 500, false}, Case{3, 1, 500, false}, Case{2, 0, 1000, true}, Case{0, 0, 1000, true},
                        Case{7, 0, 1000, false}}) {
    const TComPortMode m = GetComPortMode(uint8_t(c.mode));
    EXPECT_EQ(m.Timeouts.ReadIntervalTimeout, 0) << c.mode;
    EXPECT_EQ(m.Timeouts.ReadTotalTimeoutMultiplier, c.multiplier) << c.mode;
    EXPECT_EQ(m.Timeouts.ReadTotalTimeoutConstant, c.constant) << c.mode;
    EXPECT_EQ(m.Timeouts.WriteTotalTimeoutMultiplier, 0) << c.mode;
    EXPECT_EQ(m.Timeouts.WriteTotalTimeoutConstant, 100) << c.mode;
    EXPECT_EQ(m.bRts, c.rts) << c.mode;
    EXPECT_EQ(m.bRtsWait, c.rts) << c.mode;
  }
  // Bare names get /dev/ in front, while a path already under /dev/ is kept as it is.
  EXPECT_EQ(ComPortDevicePath("ttyS0"), "/dev/ttyS0");
  EXPECT_EQ(ComPortDevicePath("/dev/pts/3"), "/dev/pts/3");
}

TEST_F(SerialPortTest, ReadWaitsForTheModeDeadline) {
  // The request goes unanswered, so the read can only end at mode 1's total time-out of 500, and
  // the elapsed time must reach it.
  FSim.AddFaults("drop");
  TComHandle port = OpenComPort(FSim.PortName(), 9600, 1);
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  TCommTimeouts t;
  ASSERT_TRUE(ComGetTimeouts(port, &t));
  EXPECT_EQ(t.ReadTotalTimeoutConstant, 500);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(Exchange(port, BuildRequestFrame(1, 0)).empty());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  CloseComPort(port);
}

// A user who is not root must be able to close and reopen the port while the simulator keeps its side open: the
// terminal's exclusive flag must not outlive the close.
TEST_F(SerialPortTest, CloseAndReopenWorksForAnUnprivilegedUser) {
  const QString helper = QStringLiteral(TZ8_PORT_REOPEN_HELPER);
  QProcess process;
  // As root, the child drops to group and user 65534 before it runs the helper. setgroups and
  // setgid must come before setuid, because after setuid the process can no longer change its
  // groups, and the terminal is opened to mode 0666 so that this user can reach it.
  if (::geteuid() == 0) {
    // Let the unprivileged user reach the terminal and the helper.
    ASSERT_EQ(::chmod(QFile::encodeName(FSim.PortName()).constData(), 0666), 0);
    process.setChildProcessModifier([] {
      const gid_t nobodyGroup = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGroup) != 0 || ::setuid(65534) != 0) ::_exit(99);
    });
  }
  process.start(helper, {FSim.PortName()});
  if (!process.waitForStarted(10000)) GTEST_SKIP() << "cannot start the helper as an unprivileged user";
  ASSERT_TRUE(process.waitForFinished(30000));
  // Exit code 99 marks a failed switch of user, and 126 or 127 a helper that could not run. None
  // of these comes from the port, so the test skips; the helper's own failures are 2 and 11 to 14.
  if (process.exitCode() == 99) GTEST_SKIP() << "cannot switch to an unprivileged user";
  if (process.exitCode() == 127 || process.exitCode() == 126)
    GTEST_SKIP() << "the unprivileged user cannot run the helper";
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

}  // namespace
