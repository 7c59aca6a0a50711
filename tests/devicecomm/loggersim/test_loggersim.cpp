// The logger simulator: its program, fault scripts, request handlers, speed rules and pacing.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "CommThreadCrc8.h"
#include "LoggerSim.h"
#include "ProtocolClock.h"
#include "RS232c.h"
#include "SimOptions.h"

using namespace tz8;
using namespace tz8::loggersim;

namespace {

using TBytes = std::vector<uint8_t>;

// One raw exchange: the request frame out, up to `back` reply bytes in.
TBytes Exchange(TComHandle port, const std::array<uint8_t, 8>& frame, size_t back = 8) {
  // Purges the port first so bytes from an earlier exchange are not read as this reply. With back
  // 0 nothing is read, for requests that get no answer. The reply is shrunk to the bytes actually
  // read, so a time-out gives an empty vector.
  size_t written = 0, read = 0;
  EXPECT_TRUE(ComPurge(port));
  EXPECT_TRUE(ComWrite(port, frame.data(), frame.size(), &written));
  TBytes reply(back);
  if (back > 0) {
    EXPECT_TRUE(ComRead(port, reply.data(), reply.size(), &read));
  }
  reply.resize(read);
  return reply;
}

template <class Pred>
bool WaitUntil(Pred pred, std::chrono::seconds limit = std::chrono::seconds(10)) {
  // Polls every 5 ms; returns false once the limit has passed without the predicate holding.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class LoggerSimTest : public ::testing::Test {
 protected:
  // Longer reply time-outs keep a slow simulator from looking like a silent logger.
  static void SetUpTestSuite() { TProtocolClock::SetTimeoutScale(3.0); }
  static void TearDownTestSuite() { TProtocolClock::SetTimeoutScale(1.0); }

  void StartSim() {
    QString error;
    ASSERT_TRUE(FSim.Open(&error)) << error.toStdString();
    ASSERT_TRUE(FSim.Start(&error)) << error.toStdString();
    FPort = OpenComPort(FSim.PortName(), 9600, 1);
    ASSERT_NE(FPort, INVALID_HANDLE_VALUE);
  }
  void TearDown() override { CloseComPort(FPort); }

  TLoggerSim FSim;
  TComHandle FPort = INVALID_HANDLE_VALUE;
};

TEST(LoggerSimProgram, HelpDocumentsEveryOption) {
  QProcess process;
  // TZ8_LOGGERSIM_EXE is the path of the simulator program, supplied at build time.
  process.start(TZ8_LOGGERSIM_EXE, {"--help"});
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 0);
  const QString help = QString::fromLocal8Bit(process.readAllStandardOutput());
  for (const char* word : {"--link", "--serial", "--name", "--fault", "--pace", "--idle-reset", "--log", "--quiet",
                           "--help", "0x660E", "0x010C", "drop", "short", "crc", "zero", "status", "silence", "speed"})
    EXPECT_TRUE(help.contains(word)) << word;

  process.start(TZ8_LOGGERSIM_EXE, {"--fault", "explode"});
  ASSERT_TRUE(process.waitForFinished(30000));
  // An unknown fault kind makes the program exit with code 2 and name the bad word on standard
  // error.
  EXPECT_EQ(process.exitCode(), 2);
  EXPECT_TRUE(process.readAllStandardError().contains("explode"));
}

// The simulator as a process of its own, reached through its link like a serial port.
TEST(LoggerSimProgram, AnswersAsALoggerThroughItsLink) {
  // This test does not use the fixture, so it sets the time-out scale itself and restores it at
  // the end.
  TProtocolClock::SetTimeoutScale(3.0);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString link = dir.filePath("ttyLOGGER");
  const QString log = dir.filePath("frames.log");
  QProcess process;
  process.start(TZ8_LOGGERSIM_EXE,
                {"--link", link, "--serial", "0x12345678", "--name", "LAB 7", "--fault", "1/3:crc", "--log", log});
  ASSERT_TRUE(process.waitForStarted(30000));
  // The program prints the path of its pseudo-terminal as its first output line, and the link must
  // point at it.
  ASSERT_TRUE(WaitUntil([&] {
    process.waitForReadyRead(50);
    return process.canReadLine();
  })) << "no terminal path on the first line";
  const QString terminal = QString::fromLocal8Bit(process.readLine()).trimmed();
  EXPECT_TRUE(terminal.startsWith("/dev/pts/")) << terminal.toStdString();
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), terminal);

  TComHandle port = OpenComPort(link, 9600, 1);
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  const TBytes ident = Exchange(port, BuildRequestFrame(1, 0));
  ASSERT_EQ(ident.size(), 8u);
  EXPECT_TRUE(IsReplyCrcOk(ident.data(), ident.size()));
  EXPECT_NE(ident[0], 0);
  EXPECT_FALSE(IsStatusError(ident[0]));
  EXPECT_EQ((ident[2] << 8) | ident[3], 0x660E);                     // class
  EXPECT_EQ((ident[1] << 8) | ident[6], 0x010C);                     // PC version
  // The "1/3:crc" fault spoils only the first 1/3 reply; the repeat of the same request is
  // answered cleanly.
  const TBytes badSerial = Exchange(port, BuildRequestFrame(1, 3));  // the scripted fault
  ASSERT_EQ(badSerial.size(), 8u);
  EXPECT_FALSE(IsReplyCrcOk(badSerial.data(), badSerial.size()));
  const TBytes serial = Exchange(port, BuildRequestFrame(1, 3));
  ASSERT_EQ(serial.size(), 8u);
  EXPECT_TRUE(IsReplyCrcOk(serial.data(), serial.size()));
  // The serial number is little-endian in reply bytes 1 to 4.
  EXPECT_EQ(uint32_t(serial[1] | serial[2] << 8 | serial[3] << 16 | uint32_t(serial[4]) << 24), 0x12345678u);
  // The program may close and reopen the port while the simulator runs.
  CloseComPort(port);
  port = OpenComPort(link, 9600, 1);
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  QByteArray name;
  for (uint8_t part : {0, 1}) {
    // The name comes back in two parts of 6 bytes each from reply byte 1, giving 12 characters:
    // "LAB 7" padded with seven spaces.
    const TBytes text = Exchange(port, BuildRequestFrame(3, 5, part));
    ASSERT_EQ(text.size(), 8u);
    name.append(reinterpret_cast<const char*>(text.data() + 1), 6);
  }
  EXPECT_EQ(name, QByteArray("LAB 7       "));
  CloseComPort(port);

  process.terminate();
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
  // After a normal end the simulator has removed its link.
  EXPECT_FALSE(QFileInfo::exists(link) || QFileInfo(link).isSymLink()) << "the link outlived the simulator";

  QFile file(log);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  // A log line holds the elapsed seconds, the direction, the baud rate, the eight frame bytes in
  // hex and the function/sub pair.
  const QRegularExpression identLine(R"(^\[\s+\d+\.\d{3}\] RX   9600  81 00 00 00 00 00 00 AA  1/0$)");
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(identLine); }))
      << lines.join('\n').toStdString();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.contains("bad CRC-8"); }));
  TProtocolClock::SetTimeoutScale(1.0);
}

TEST(SimFaultScript, ParsesEntriesAndRefusesBadOnes) {
  struct Case {
    const char* sText;
    bool bValid;
    const char* sFirst;  // ToText of the first entry
  };
  // Entries are separated by comma, semicolon or newline. "*n" repeats an entry, a bare "*"
  // repeats it without end, and "*0" is refused. "f/s:" ties an entry to one request, with "*" for
  // any sub. A status value is shown in decimal (0x40 as 64), and the repeat count is not part of
  // ToText.
  const Case cases[] = {
      {"drop", true, "drop"},
      {"2/0:short=3", true, "2/0:short=3"},
      {"status=0x40*2, crc", true, "status=64"},
      {"11/*:zero*", true, "11/*:zero"},
      {"silence=1500;speed=0", true, "silence=1500"},
      {"ok*3\nspeed", true, "ok"},
      {"explode", false, ""},
      {"drop=", false, ""},
      {"2/x:drop", false, ""},
      {"crc*0", false, ""},
      {"status=-1", false, ""},
  };
  for (const auto& c : cases) {
    TSimFaultScript script;
    QString error;
    EXPECT_EQ(script.Append(c.sText, &error), c.bValid) << c.sText;
    EXPECT_EQ(script.IsEmpty(), !c.bValid) << c.sText;
    if (!c.bValid) {
      EXPECT_FALSE(error.isEmpty()) << c.sText;
      continue;
    }
    TSimRequest any;
    const auto all = QString(c.sText);
    any.Frame = BuildRequestFrame(all.startsWith("11/") ? 11 : 2, 0);
    EXPECT_EQ(script.Take(any, true).ToText(), c.sFirst) << c.sText;
  }
}

TEST(SimFaultScript, EntriesWaitForTheirRequestAndCount) {
  TSimFaultScript script;
  ASSERT_TRUE(script.Append("2/0:drop*2, crc"));
  TSimRequest ident, state, speed;
  ident.Frame = BuildRequestFrame(1, 0);
  state.Frame = BuildRequestFrame(2, 0);
  speed.Frame = BuildRequestFrame(5, 1, 4);
  // The second argument of Take says whether the request expects a reply; the 5/1 speed change
  // does not.
  EXPECT_EQ(script.Take(ident, true).Kind, TSimFaultKind::Ok);  // waits for 2/0
  EXPECT_EQ(script.Take(state, true).Kind, TSimFaultKind::Drop);
  EXPECT_EQ(script.Take(state, true).Kind, TSimFaultKind::Drop);
  EXPECT_EQ(script.Take(speed, false).Kind, TSimFaultKind::Ok);  // no reply: skipped by a plain entry
  EXPECT_EQ(script.Take(ident, true).Kind, TSimFaultKind::BadCrc);
  EXPECT_TRUE(script.IsEmpty());
}

TEST_F(LoggerSimTest, ExtraHandlersAndUnknownRequests) {
  // A handler registered from outside answers its request; one without a handler gets the error flag.
  FSim.Handlers().Register(14, 2, [](TSimLogger& logger, const TSimRequest& request, TSimReply& reply) {
    // Request.Word(2) reads bytes 2 and 3 little-endian, 0x34 0x12 giving 0x1234. Its successor
    // 0x1235 lands as 0x35 0x12 in reply bytes 1 and 2, and 1.0f as 00 00 80 3F in bytes 3 to 6.
    reply.SetWord(1, uint16_t(request.Word(2) + 1));
    reply.SetSingle(3, 1.0f);
    logger.bState = 9;
  });
  StartSim();
  const TBytes extra = Exchange(FPort, BuildRequestFrame(14, 2, 0x34, 0x12));
  ASSERT_EQ(extra.size(), 8u);
  EXPECT_TRUE(IsReplyCrcOk(extra.data(), 8));
  EXPECT_EQ(TBytes(extra.begin(), extra.begin() + 7), (TBytes{0x01, 0x35, 0x12, 0x00, 0x00, 0x80, 0x3F}));
  // Locked runs the lambda on the logger state under the simulator's lock, so the handler's change
  // is read safely.
  EXPECT_EQ(FSim.Logger().Locked([](TSimLogger& l) { return l.bState; }), 9);

  // There is no handler for 14/7: the reply still has a valid CRC but its status byte carries an
  // error bit.
  const TBytes unknown = Exchange(FPort, BuildRequestFrame(14, 7));
  ASSERT_EQ(unknown.size(), 8u);
  EXPECT_TRUE(IsReplyCrcOk(unknown.data(), 8));
  EXPECT_TRUE(IsStatusError(unknown[0]));
  // The per-function count covers both subs, while the (14, 2) count covers only the handled one.
  EXPECT_EQ(FSim.RequestCount(14), 2);
  EXPECT_EQ(FSim.RequestCount(14, 2), 1);
}

TEST_F(LoggerSimTest, EveryGoodReplyHasAGoodStatusByte) {
  StartSim();
  for (auto [func, sub] : {std::pair{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 0}, {2, 1}, {2, 3}, {3, 5}}) {
    const TBytes reply = Exchange(FPort, BuildRequestFrame(uint8_t(func), uint8_t(sub)));
    ASSERT_EQ(reply.size(), 8u) << func << "/" << sub;
    EXPECT_TRUE(IsReplyCrcOk(reply.data(), 8)) << func << "/" << sub;
    EXPECT_NE(reply[0], 0) << func << "/" << sub;
    EXPECT_FALSE(IsStatusError(reply[0])) << func << "/" << sub;
  }
}

TEST_F(LoggerSimTest, FollowsTheSpeedAndReturnsTo9600AfterAPause) {
  // An idle reset of 0 keeps the logger at its speed until the test sets a limit further down.
  FSim.SetIdleResetMs(0);
  StartSim();
  // 5/1 index 4: no reply; from now on the logger listens at 115200 baud only.
  EXPECT_TRUE(Exchange(FPort, BuildRequestFrame(5, 1, 4), 0).empty());
  ASSERT_TRUE(WaitUntil([&] { return FSim.Logger().SpeedIndex() == 4; }));
  // The logger now listens at 115200 baud only, so this 9600 frame is logged as discarded and gets
  // no reply.
  EXPECT_TRUE(Exchange(FPort, BuildRequestFrame(1, 0)).empty()) << "bytes at 9600 baud must be discarded";
  CloseComPort(FPort);
  FPort = OpenComPort(FSim.PortName(), 115200, 1);
  ASSERT_NE(FPort, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Exchange(FPort, BuildRequestFrame(1, 0)).size(), 8u);
  // No valid frame for the idle time: back to 9600.
  FSim.SetIdleResetMs(300);
  // After 300 ms with no valid frame the logger drops to index 0, so the port still at 115200 gets
  // no answer.
  ASSERT_TRUE(WaitUntil([&] { return FSim.Logger().SpeedIndex() == 0; }));
  EXPECT_TRUE(Exchange(FPort, BuildRequestFrame(1, 0)).empty());
  const auto log = FSim.FrameLog();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const TSimFrameLogEntry& e) {
    return e.sText.startsWith("discarded: sent at 9600 baud, logger at 115200 baud");
  }));
  EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                          [](const TSimFrameLogEntry& e) { return e.sText.contains("back to 9600 baud"); }));
}

TEST_F(LoggerSimTest, FollowsASpeedChangeTheProgramMakesRightAfterItsRequest) {
  // The program sends the speed change and sets its line at once: the frame may still be in the terminal's buffer
  // when the line has its new speed. It was sent at the old speed, so the logger must take it, every time.
  FSim.SetIdleResetMs(0);
  StartSim();
  int speed = 0;
  // Alternates 400 times between index 0 and index 4; on the first lost reply the last 12 log
  // entries are printed and the test stops.
  for (int i = 0; i < 400; ++i) {
    const int next = speed == 0 ? 4 : 0;
    EXPECT_TRUE(Exchange(FPort, BuildRequestFrame(5, 1, uint8_t(next)), 0).empty());
    ASSERT_TRUE(ComSetBaudRate(FPort, GetBaudRate(next)));
    speed = next;
    if (Exchange(FPort, BuildRequestFrame(1, 0)).size() != 8u) {
      ADD_FAILURE() << "change " << i + 1 << " to index " << next;
      const auto log = FSim.FrameLog();
      for (size_t k = log.size() > 12 ? log.size() - 12 : 0; k < log.size(); ++k)
        std::cerr << log[k].ToText().toStdString() << "\n";
      return;
    }
  }
  const auto log = FSim.FrameLog();
  // No frame may have been thrown away as sent at the wrong speed.
  EXPECT_FALSE(
      std::any_of(log.begin(), log.end(), [](const TSimFrameLogEntry& e) { return e.sText.startsWith("discarded"); }));
}

TEST_F(LoggerSimTest, PacedRepliesTakeTheirLineTime) {
  FSim.SetPacing(true);
  // A reply of 98 bytes from a handler registered before the start; the CRC check below runs over
  // all 98.
  FSim.Handlers().Register(11, 1, [](TSimLogger&, const TSimRequest&, TSimReply& reply) { reply.SetLength(98); });
  StartSim();
  // 98 bytes at 9600 baud: 10 bit times each, 102 ms on the line.
  const auto start = std::chrono::steady_clock::now();
  const TBytes reply = Exchange(FPort, BuildRequestFrame(11, 1), 98);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(reply.size(), 98u);
  EXPECT_TRUE(IsReplyCrcOk(reply.data(), reply.size()));
  // The limit of 100 ms leaves a little slack below the 102 ms of line time.
  EXPECT_GE(elapsed, std::chrono::milliseconds(100));
}

TEST(LoggerSimOptions, CommandLine) {
  TSimOptions options;
  QString error;
  // The serial number is given in decimal here and in hex in the program test; --fault may repeat
  // and each one is kept in order.
  ASSERT_TRUE(ParseSimOptions({"--serial", "4711", "--name", "ABC", "--fault", "drop", "--fault", "crc*2", "--pace",
                               "--idle-reset", "0", "--quiet"},
                              &options, &error))
      << error.toStdString();
  EXPECT_EQ(options.dwSerial, 4711u);
  EXPECT_EQ(options.sName, "ABC");
  EXPECT_EQ(options.Faults, (QStringList{"drop", "crc*2"}));
  EXPECT_TRUE(options.bPace);
  EXPECT_EQ(options.iIdleResetMs, 0);
  EXPECT_TRUE(options.bQuiet);
  for (const QStringList& bad :
       {QStringList{"--serial"}, QStringList{"--serial", "x"}, QStringList{"--name", "THIRTEEN CHAR"},
        QStringList{"--what"}, QStringList{"--serial", "0x100000000"}}) {
    TSimOptions o;
    EXPECT_FALSE(ParseSimOptions(bad, &o, &error)) << bad.join(' ').toStdString();
  }
}

TEST(LoggerSimOptions, FormatReadiness) {
  TSimOptions options;
  QString error;
  // By default the format is reported ready at once.
  EXPECT_EQ(options.iFormatBusyPolls, 0);
  EXPECT_FALSE(options.bFormatNeverReady);
  ASSERT_TRUE(ParseSimOptions({"--format-busy", "19", "--format-never-ready"}, &options, &error))
      << error.toStdString();
  EXPECT_EQ(options.iFormatBusyPolls, 19);
  EXPECT_TRUE(options.bFormatNeverReady);
  for (const QStringList& bad :
       {QStringList{"--format-busy"}, QStringList{"--format-busy", "-1"}, QStringList{"--format-busy", "1001"}}) {
    TSimOptions o;
    EXPECT_FALSE(ParseSimOptions(bad, &o, &error)) << bad.join(' ').toStdString();
  }
}

}  // namespace
