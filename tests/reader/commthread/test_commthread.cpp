// The reader command thread end to end: READ INFO and READ DATA against the simulated logger on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <mutex>
#include <optional>

#include "KeldaProtocol.h"
#include "LineHangUp.h"
#include "LoggerSim.h"
#include "MessageSink.h"
#include "Modul.h"
#include "ProtocolClock.h"
#include "ReaderCommThreadB.h"
#include "ReaderTestSupport.h"
#include "SimMemoryHandlers.h"
#include "SimScanFixtures.h"
#include "TestApplication.h"
#include "WindowMessage.h"

using namespace tz8;
using namespace tz8::reader;
using namespace tz8::loggersim;
using tz8::loggersim::TLoggerSim;
using tz8::loggersim::TSimLogKind;
using tz8::reader::test::ChannelsOf;
using tz8::reader::test::ExpectedChannels;
using tz8::reader::test::TChannels;

namespace {

constexpr uint32_t cSERIAL = 4711;

// The window: collects the thread's messages in the test's (GUI) thread.
using TWindow = tz8::reader::test::TMessageSink;

struct TCommandResult {
  bool done = false;
  int error = -1;  // the code of cMSG_ERROR
};

// One simulated logger with its memory, a window and the window's list of loggers.
class TSession {
 public:
  explicit TSession(TSimScanFixture fixture) {
    tz8::test::EnsureCoreApplication("test_reader_commthread");
    TProtocolClock::SetScale(0.05);  // the fixed waits of speed changes and stops, shortened
    KeldaList.Clear();
    CurrentKelda = nullptr;
    QString error;
    opened = sim.Open(&error);
    EXPECT_TRUE(opened) << error.toStdString();
    sim.Logger().Locked([](loggersim::TSimLogger& l) {
      l.SetSerial(cSERIAL);
      l.bMaxSpeed = 5;  // 230400 baud
      SetFactoryChannels(l);
    });
    RegisterMemoryHandlers(sim.Handlers(), device);
    BuildScanFixture(device.Recorder, fixture);
  }
  ~TSession() { sim.Stop(); }

  static void SetFactoryChannels(loggersim::TSimLogger& l);

  bool StartSim() {
    QString error;
    const bool started = opened && sim.Start(&error);
    EXPECT_TRUE(started) << error.toStdString();
    return started;
  }

  // Runs one command to its end; the window answers the stop-recording question with `stop`.
  TCommandResult Run(int command, bool baseSpeed = false, std::optional<bool> stop = std::nullopt) {
    window.messages.clear();
    auto thread = std::make_unique<TReaderCommThread>(
        &window,
        [this](const QString& line) {
          std::lock_guard lock(reportMutex);
          report << line;
        },
        sim.PortName());
    thread->SetFreeOnTerminate(false);
    thread->bBaseSpeed = baseSpeed;
    if (now) thread->SetNowFunction(now);
    if (stop) {
      thread->SetAskStopRecord(&window, [this, answer = *stop](const QString& question) {
        questions << question;
        return answer;
      });
    }
    thread->Start(command, &moduls);
    QElapsedTimer timer;
    timer.start();
    TCommandResult result;
    while (timer.elapsed() < limitMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (!window.Params(cMSG_DONE).empty()) {
        result.done = true;
        break;
      }
      if (const auto errors = window.Params(cMSG_ERROR); !errors.empty()) {
        result.error = int(errors.front());
        break;
      }
    }
    if (!result.done && result.error < 0) thread->Terminate();
    if (!thread->wait(30000)) {
      // A thread that neither ends nor heeds the cancel cannot be destroyed: leave it to the end of the process.
      ADD_FAILURE() << "the command thread did not end, not even after the cancel";
      thread.release();
    }
    QCoreApplication::processEvents();
    return result;
  }

  QStringList Report() {
    std::lock_guard lock(reportMutex);
    return report;
  }

  // Request frames the simulator received since the log was cleared. The back-to-base frame has no reply, so the
  // command may end before the simulator has read it: wait (bounded) until a last frame is a speed frame.
  std::vector<std::vector<uint8_t>> Requests() {
    std::vector<std::vector<uint8_t>> result;
    QElapsedTimer timer;
    timer.start();
    do {
      result.clear();
      for (const auto& e : sim.FrameLog())
        if (e.Kind == TSimLogKind::Rx && e.Bytes.size() == 8 && (e.Bytes[0] & 0x80)) result.push_back(e.Bytes);
      if (!result.empty() && result.back()[0] == 0x85) break;
      QThread::msleep(10);
    } while (timer.elapsed() < 10000);
    return result;
  }

  int PageReads() {
    return sim.Logger().Locked([&](auto&) { return device.PageReads; });
  }
  int RamReads() {
    return sim.Logger().Locked([&](auto&) { return device.RamReads; });
  }

  void SelectAll() {
    TModul& modul = *moduls.GetItem(moduls.Count() - 1);
    for (int i = 0; i < modul.Count(); ++i) modul.GetItem(i)->SetSelected(true);
  }

  TModul& LastModul() { return *moduls.GetItem(moduls.Count() - 1); }

  TChannels Expected(const TSimRecording& recording, size_t samples) {
    TSimRecording part = recording;
    part.samples.resize(samples);
    return ExpectedChannels(part, TKeldaScaler(*LastModul().Kelda()));
  }

  std::function<double()> now;  // the computer's clock for the thread, when set
  int limitMs = 120000;         // how long Run waits for the command's end before it cancels
  bool opened = false;
  TLoggerSim sim;
  TSimMemoryDevice device;  // read or changed under the logger's lock while the simulator runs
  TWindow window;
  TModuls moduls;
  std::mutex reportMutex;
  QStringList report;
  QStringList questions;
};

// The factory gains of the channels, an offset on the pressure channel, limits on RH1 and T1.
void TSession::SetFactoryChannels(loggersim::TSimLogger& l) {
  const float gains[15] = {0.1f, 0.1f,   0.004f,     0.004f,     0.004f,     0.1f,       0.1f,     0.1f,
                           0.1f, 0.004f, 0.0006104f, 0.0006104f, 0.0006104f, 0.0006104f, 0.001465f};
  for (int ch = 0; ch < 15; ++ch) {
    l.Setup.Channels[size_t(ch)].Info.Gain = gains[ch];
    l.Setup.Channels[size_t(ch)].Info.Ofs = ch == 0 ? 0.5f : 0.0f;
  }
}

}  // namespace

TEST(ReaderCommThread, ReadInfoThenReadDataAtSpeedIndex5) {
  TSession s(TSimScanFixture::BackToBack);
  ASSERT_TRUE(s.StartSim());

  ASSERT_TRUE(s.Run(cCMD_READER_INFO).done);
  ASSERT_EQ(s.moduls.Count(), 1);
  TModul& modul = s.LastModul();
  EXPECT_EQ(modul.Kelda()->SN, cSERIAL);
  EXPECT_EQ(modul.LastPageNo(), 9);
  ASSERT_EQ(modul.Count(), 3);
  EXPECT_EQ(s.PageReads(), 6);  // the scan reads one or two page headers per pass
  const QStringList info = s.Report();
  EXPECT_TRUE(info.contains("**** READ INFO ****"));
  EXPECT_TRUE(info.contains(QString("M1: ID= %1.%2 %3").arg(0x660E).arg(s.sim.Logger().wVersion).arg(0x010C)));
  EXPECT_TRUE(info.contains("MODUL: 1"));
  EXPECT_TRUE(info.contains("M1: Actual page= 9"));
  EXPECT_TRUE(info.contains("M1: Add modul"));
  EXPECT_EQ(s.window.Params(cMSG_PROGRESS).back(), 100);

  s.SelectAll();
  s.sim.ClearFrameLog();
  ASSERT_TRUE(s.Run(cCMD_READER_DATA).done);
  EXPECT_EQ(s.window.Params(cMSG_SERIAL), (std::vector<qintptr>{cSERIAL, cSERIAL}));
  EXPECT_EQ(s.window.Params(cMSG_BAUDRATE), (std::vector<qintptr>{9600, 230400}));
  const auto progress = s.window.Params(cMSG_PROGRESS);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 100);

  // Newest first: the scan's order; each record holds exactly what the simulator recorded, with its limits.
  const auto& recordings = s.device.Recorder.Recordings();
  for (int i = 0; i < 3; ++i) {
    const TSimRecording& recording = recordings[size_t(2 - i)];
    const TRecord& rec = *modul.GetItem(i);
    EXPECT_EQ(ChannelsOf(rec), s.Expected(recording, recording.samples.size())) << i;
    for (int ch = 0; ch < 15; ++ch) {
      const auto limit = std::find_if(recording.limits.begin(), recording.limits.end(),
                                      [&](const TSimLimit& l) { return l.channel == ch; });
      const TKeldaLimit& decoded = rec.GetItem(ch)->Limit();
      EXPECT_EQ(decoded.READ, limit != recording.limits.end() ? 1 : 0) << i << " " << ch;
      if (limit == recording.limits.end()) continue;
      EXPECT_EQ(decoded.AL, limit->AL);
      EXPECT_EQ(decoded.RL, limit->RL);
      EXPECT_EQ(decoded.VALUE1, modul.Kelda()->CalcChValue(uint8_t(ch), limit->raw1));
      EXPECT_EQ(decoded.VALUE2, modul.Kelda()->CalcChValue(uint8_t(ch), limit->raw2));
    }
  }
  EXPECT_FLOAT_EQ(modul.Kelda()->CalcChValue(0, 100), 10.5f);  // the logger's own scaling was read

  // One speed change to index 5 before the first channel request; the back-to-base frame last.
  const auto requests = s.Requests();
  ASSERT_FALSE(requests.empty());
  auto isSpeed = [](const std::vector<uint8_t>& f) { return f[0] == 0x85 && f[1] == 0x01; };
  const auto firstChannel = std::find_if(requests.begin(), requests.end(), [](const auto& f) { return f[0] == 0x87; });
  ASSERT_NE(firstChannel, requests.end());
  EXPECT_EQ(std::count_if(requests.begin(), firstChannel, isSpeed), 1);
  const auto speed = std::find_if(requests.begin(), firstChannel, isSpeed);
  ASSERT_NE(speed, firstChannel);
  EXPECT_EQ((*speed)[2], 5);
  EXPECT_EQ(std::count_if(firstChannel, requests.end(), isSpeed), 1);
  EXPECT_TRUE(isSpeed(requests.back()));
  EXPECT_EQ(requests.back()[2], 0);
  EXPECT_EQ(s.PageReads(), 6 + 10);
}

TEST(ReaderCommThread, BaseSpeedSwitchKeeps9600) {
  TSession s(TSimScanFixture::OneRecording);
  ASSERT_TRUE(s.StartSim());
  ASSERT_TRUE(s.Run(cCMD_READER_INFO).done);
  s.SelectAll();
  s.sim.ClearFrameLog();
  ASSERT_TRUE(s.Run(cCMD_READER_DATA, /*baseSpeed=*/true).done);
  EXPECT_EQ(s.window.Params(cMSG_BAUDRATE), (std::vector<qintptr>{9600}));
  const auto requests = s.Requests();
  const auto speedFrames =
      std::count_if(requests.begin(), requests.end(), [](const auto& f) { return f[0] == 0x85 && f[1] == 0x01; });
  EXPECT_EQ(speedFrames, 1);  // the back-to-base frame only
  EXPECT_EQ(requests.back()[0], 0x85);
  EXPECT_EQ(ChannelsOf(*s.LastModul().GetItem(0)),
            s.Expected(s.device.Recorder.Recordings()[0], s.device.Recorder.Recordings()[0].samples.size()));
}

TEST(ReaderCommThread, AnotherLoggerBetweenTheCommandsGives42BeforeAnyPage) {
  TSession s(TSimScanFixture::OneRecording);
  ASSERT_TRUE(s.StartSim());
  ASSERT_TRUE(s.Run(cCMD_READER_INFO).done);
  s.SelectAll();
  const int pagesBefore = s.PageReads();
  s.sim.Logger().Locked([](auto& l) { l.SetSerial(cSERIAL + 1); });
  const TCommandResult result = s.Run(cCMD_READER_DATA);
  EXPECT_EQ(result.error, cERR_OTHER_SERIAL);
  EXPECT_EQ(s.PageReads(), pagesBefore);
  EXPECT_EQ(s.LastModul().GetItem(0)->GetItem(0)->Count(), 0);
}

TEST(ReaderCommThread, RunningRecordingIncludesTheRamPage) {
  TSession s(TSimScanFixture::RunningRecording);
  ASSERT_TRUE(s.StartSim());
  ASSERT_TRUE(s.Run(cCMD_READER_INFO, false, /*stop=*/false).done);
  EXPECT_EQ(s.questions, QStringList{GetLanguageText(rsAskStopRecord)});
  EXPECT_TRUE(s.Report().contains("M1: Record active, RAM saved"));
  EXPECT_TRUE(s.Report().contains("M1: Actual page= 7"));
  EXPECT_TRUE(s.device.Recorder.Recording());  // answered No: still recording
  EXPECT_EQ(s.RamReads(), 1);
  ASSERT_EQ(s.LastModul().Count(), 2);
  EXPECT_EQ(s.LastModul().GetItem(0)->LastPage(), 7);

  s.SelectAll();
  ASSERT_TRUE(s.Run(cCMD_READER_DATA).done);
  const auto& recordings = s.device.Recorder.Recordings();
  EXPECT_EQ(ChannelsOf(*s.LastModul().GetItem(0)), s.Expected(recordings[1], recordings[1].samples.size()));
  EXPECT_EQ(ChannelsOf(*s.LastModul().GetItem(1)), s.Expected(recordings[0], recordings[0].samples.size()));
  EXPECT_EQ(s.RamReads(), 1);  // READ DATA took the RAM page from the saved copy
}

TEST(ReaderCommThread, StoppedRecordingEndsOnItsLastFlashPage) {
  TSession s(TSimScanFixture::RunningRecording);
  ASSERT_TRUE(s.StartSim());
  ASSERT_TRUE(s.Run(cCMD_READER_INFO, false, /*stop=*/true).done);
  EXPECT_FALSE(s.device.Recorder.Recording());
  EXPECT_EQ(s.RamReads(), 0);
  EXPECT_TRUE(s.Report().contains("M1: Actual page= 7"));  // the stop wrote the RAM page to flash
  s.SelectAll();
  ASSERT_TRUE(s.Run(cCMD_READER_DATA).done);
  const auto& running = s.device.Recorder.Recordings()[1];
  EXPECT_EQ(ChannelsOf(*s.LastModul().GetItem(0)), s.Expected(running, running.samples.size()));
}

TEST(ReaderCommThread, PageFlushedBetweenTheStatusReadsTakesTheFlashOnlyPath) {
  TSession s(TSimScanFixture::RunningRecording);
  s.device.OnRamRead = [&s] { s.device.Recorder.FlushPage(); };
  ASSERT_TRUE(s.StartSim());
  ASSERT_TRUE(s.Run(cCMD_READER_INFO, false, false).done);
  EXPECT_TRUE(s.Report().contains("M1: Record inactive or page changed, no RAM used"));
  EXPECT_TRUE(s.Report().contains("M1: Actual page= 7"));  // the logger's new current page
  s.sim.Logger().Locked([&](auto&) { s.device.OnRamRead = nullptr; });
  s.SelectAll();
  ASSERT_TRUE(s.Run(cCMD_READER_DATA).done);
  const auto& running = s.device.Recorder.Recordings()[1];
  EXPECT_EQ(ChannelsOf(*s.LastModul().GetItem(0)), s.Expected(running, running.samples.size()));
}

// A RAM fill that cannot be a page (no header, more than a page) leaves the RAM alone: the scan reads flash only.
TEST(ReaderCommThread, ImplausibleRamFillReadsFlashOnly) {
  for (const uint16_t words : {uint16_t(0), uint16_t(3), uint16_t(529), uint16_t(0xFFFF)}) {
    SCOPED_TRACE(words);
    TSession s(TSimScanFixture::RunningRecording);
    const auto status = s.sim.Handlers().Find(2, 1)->Handler;
    s.sim.Handlers().Register(2, 1, [status, words](auto& l, const auto& q, auto& r) {
      status(l, q, r);
      r.SetWord(5, words);
    });
    ASSERT_TRUE(s.StartSim());
    ASSERT_TRUE(s.Run(cCMD_READER_INFO, false, false).done);
    EXPECT_EQ(s.RamReads(), 0);
    EXPECT_TRUE(s.Report().contains("M1: Record inactive or page changed, no RAM used"));
    EXPECT_TRUE(s.Report().contains("M1: Actual page= 6"));
    s.SelectAll();
    ASSERT_TRUE(s.Run(cCMD_READER_DATA).done);
    const auto& running = s.device.Recorder.Recordings()[1];
    EXPECT_EQ(ChannelsOf(*s.LastModul().GetItem(0)),
              s.Expected(running, running.samples.size() - size_t(s.device.Recorder.RamSamples())));
  }
}

TEST(ReaderCommThread, ReadDataWithoutSelectionVisitsNoPage) {
  TSession s(TSimScanFixture::OneRecording);
  ASSERT_TRUE(s.StartSim());
  ASSERT_TRUE(s.Run(cCMD_READER_INFO).done);
  const int pagesBefore = s.PageReads();
  ASSERT_TRUE(s.Run(cCMD_READER_DATA).done);
  EXPECT_EQ(s.PageReads(), pagesBefore);
  EXPECT_EQ(s.window.Params(cMSG_PROGRESS), (std::vector<qintptr>{0, 100}));
}

TEST(ReaderCommThread, ClockDifferenceOfTheLogger) {
  // 2014-05-06 06:00:00.4 (days since 1899-12-30); the logger's clock reads whole seconds.
  const double pcNow = 41765.25 + 0.4 / 86400;
  struct Case {
    double loggerOffsetSeconds;  // logger clock minus the computer's
    bool invalidBytes;
    int32_t diff;
    bool valid;
  };
  const Case cases[] = {
      {-12, false, 12, true},         {7, false, -6, true},  // truncated towards zero: 12.4 and -6.6
      {-99999, false, 99999, true},   {-100000, false, 100000, false},
      {100001, false, 100000, false}, {0, true, 100000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loggerOffsetSeconds);
    TSession s(TSimScanFixture::Formatted);
    s.now = [pcNow] { return pcNow; };
    s.sim.Logger().Locked([&](auto& l) {
      l.Setup.Clock.Freeze(pcNow + c.loggerOffsetSeconds / 86400.0);
      l.Setup.InvalidClock = c.invalidBytes;
    });
    ASSERT_TRUE(s.StartSim());
    ASSERT_TRUE(s.Run(cCMD_READER_INFO).done);
    EXPECT_EQ(s.LastModul().Kelda()->DIFFTIME, c.diff);
    EXPECT_EQ(s.LastModul().Kelda()->VALID_DIFFTIME, c.valid);
    EXPECT_EQ(s.LastModul().Count(), 0);  // a formatted memory holds no recording
  }
}

TEST(ReaderCommThread, UnsupportedLoggerGives30AfterItsIdentification) {
  TSession s(TSimScanFixture::OneRecording);
  s.sim.Logger().Locked([](auto& l) { l.wVersionPC = 0x0106; });
  ASSERT_TRUE(s.StartSim());
  EXPECT_EQ(s.Run(cCMD_READER_INFO).error, cERR_UNKNOWN_VERSION);
  EXPECT_TRUE(s.Report().contains(QString("M1: ID= %1.%2 %3").arg(0x660E).arg(s.sim.Logger().wVersion).arg(0x0106)));
  EXPECT_EQ(s.moduls.Count(), 1);  // the logger's entry stays; the window removes it
  EXPECT_EQ(s.PageReads(), 0);
}

TEST(ReaderCommThread, FailureAfterTheGeometryIsReportedAsModulError) {
  TSession s(TSimScanFixture::OneRecording);
  ASSERT_TRUE(s.sim.AddFaults("11/0:status"));
  ASSERT_TRUE(s.StartSim());
  EXPECT_EQ(s.Run(cCMD_READER_INFO).error, cERR_LOGGER_EXCEPTION);
  EXPECT_TRUE(s.Report().contains("M1: Modul error"));
}

TEST(ReaderCommThread, DamagedPageRepliesAreRetriedAndTheDataStayExact) {
  TSession s(TSimScanFixture::BackToBack);
  ASSERT_TRUE(s.StartSim());
  ASSERT_TRUE(s.Run(cCMD_READER_INFO).done);
  s.SelectAll();
  ASSERT_TRUE(s.sim.AddFaults("11/0:crc, 11/0:short=500, 11/0:zero, 11/0:drop"));
  ASSERT_TRUE(s.Run(cCMD_READER_DATA).done);
  const QStringList lines = s.Report();
  EXPECT_TRUE(lines.contains("bad crc8"));
  EXPECT_TRUE(lines.contains("bad length"));
  EXPECT_TRUE(lines.contains("Timeout"));
  const auto& recordings = s.device.Recorder.Recordings();
  for (int i = 0; i < 3; ++i) {
    const TSimRecording& recording = recordings[size_t(2 - i)];
    EXPECT_EQ(ChannelsOf(*s.LastModul().GetItem(i)), s.Expected(recording, recording.samples.size())) << i;
  }
}

TEST(ReaderCommThread, PageRequestLongerThanTheReplyBufferIsRefused) {
  TReaderCommThread thread(nullptr, nullptr, QStringLiteral("/dev/null"));
  thread.SetFreeOnTerminate(false);
  EXPECT_THROW(thread.ReadPage(0, cCOMBUFFER_SIZE - 1), EKelda);  // length + status + CRC would not fit
}

// The line goes away in the middle of reading the memory (the simulator's side closed while the thread waits for
// a page): the command ends at once with the serial-port error instead of waiting or spinning for good.
TEST(ReaderCommThread, LostLineEndsTheReadWithTheSerialPortError) {
  TSession s(TSimScanFixture::BackToBack);
  ASSERT_TRUE(s.StartSim());
  ASSERT_TRUE(s.Run(cCMD_READER_INFO).done);
  s.SelectAll();
  tz8::test::TLineHangUp hangUp(s.sim, 12);
  s.limitMs = 20000;
  const TCommandResult result = s.Run(cCMD_READER_DATA);
  EXPECT_TRUE(hangUp.HungUp());
  EXPECT_FALSE(result.done);
  EXPECT_EQ(result.error, cERR_SERIAL_IO);
}
