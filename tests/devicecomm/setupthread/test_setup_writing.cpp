// Set-up command thread against the simulated logger: write-then-read round trips of the configuration, display,
// internal and factory blocks, the recording start, limits on another logger, and formatting.
#include <algorithm>

#include "KeldaDateTime.h"
#include "KeldaProtocol.h"
#include "SetupThreadFixture.h"
#include "SimMemory.h"
#include "SimSetupRequests.h"

using namespace tz8;
using namespace tz8::testing;
using loggersim::TSimChannelInfo;
using loggersim::TSimLogger;

namespace {
// Converts a model channel description to the simulator's layout, with name and unit cut or padded
// to six bytes and gain and offset narrowed to float, so tests can compare whole channel records
// against the simulated logger.
TSimChannelInfo SimInfo(const TKeldaChannelInfo& i) {
  return {TextToBytes(i.sName, 6), TextToBytes(i.sUnit, 6), float(i.dGain), float(i.dOfs), i.nDispFmt, i.nOption};
}

// Descriptions whose gains and offsets survive the way through a single.
TKeldaChannelInfo Info(const char* prefix, int ch, int variant) {
  // Example: Info("B", 2, 1) gives name "B2", unit "u3", gain 0.5*3+1 = 2.5, offset -0.5, display
  // format 3%5 = 3 and option 3%3 = 0.
  return {QString("%1%2").arg(prefix).arg(ch), QString("u%1").arg(ch + variant), 0.5 * (ch + 1) + variant, -0.25 * ch,
          uint8_t((ch + variant) % 5),         uint8_t((ch + variant) % 3)};
}

// Keeps the received frames whose function and sub code both match, in the order they were sent,
// so tests can count or inspect one kind of request.
std::vector<TReceived> Only(const std::vector<TReceived>& all, int func, int sub) {
  std::vector<TReceived> out;
  std::copy_if(all.begin(), all.end(), std::back_inserter(out),
               [&](const TReceived& r) { return r.Func == func && r.Sub == sub; });
  return out;
}

// Bits 0 to 14 set except bit 3 (0x7FFF minus 0x0008), so channel 3 is absent from the logger's
// channel mask.
constexpr uint16_t cChannelsWithout3 = 0x7FF7;
}  // namespace

class SetupWriteTest : public SetupThreadTest {
 protected:
  // The mask is changed before ReadLogger so the model learns that channel 3 is absent; the tests
  // below rely on that to check that channel 3 is skipped.
  void SetUp() override {
    SetupThreadTest::SetUp();
    Logger([](TSimLogger& l) { l.Setup.ChannelMask = cChannelsWithout3; });
    ReadLogger();
  }
  // Counts the restarts the simulated logger has seen, so a test can check that a write ended with
  // exactly one.
  int Restarts() {
    return Logger([](TSimLogger& l) { return l.Setup.Restarts; });
  }
};

TEST_F(SetupWriteTest, ConfigurationRoundTrip) {
  TKelda& k = Model();
  k.NAME = "Cold store 3";
  k.CAL_DATE = Dt(2021, 3, 15, 0, 0, 0);
  k.CAL_INFO = "Lab A-17";
  k.ADC_PRETIME = 1500;
  k.USR_CFG = {cUSR_POWER_DOWN};
  // Each channel gets distinct base and display descriptions (variant 0 and 1) and alternating
  // calibration enablement, so a swap between channels or between the two blocks would fail the
  // checks.
  for (int ch = 0; ch < 15; ++ch) {
    auto& c = k.CHANNELS[ch];
    c.BaseInfo = Info("B", ch, 0);
    c.DispInfo = Info("D", ch, 1);
    c.Cal = {ch % 2 == 0, 1.5f * ch, 1.25f * ch, 100.0f + ch, 99.5f + ch};
  }
  // Channel 3's base record is captured before the write, to show that the write leaves it
  // unchanged.
  const TSimChannelInfo untouched = Logger([](TSimLogger& l) { return l.Setup.Channels[3].Base; });
  ASSERT_TRUE(Run(cCMD_WRITE_CONFIG).Done(cCMD_WRITE_CONFIG));
  const TKelda written = k;

  Logger([&](TSimLogger& l) {
    const auto& s = l.Setup;
    // The first 24 bytes of the text area hold the name, the encoded calibration date and the
    // calibration text, in that order.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(l.acTextArea.data()), 24),
              QByteArray("Cold store 3") + QByteArray("\x15\x02\x0E\x00", 4) + QByteArray("Lab A-17"));
    EXPECT_EQ(s.AdcPretime, 1500);
    // A user configuration containing only power-down is expected to reach the logger as the value
    // 1.
    EXPECT_EQ(s.UserCfg, 1);
    for (int ch = 0; ch < 15; ++ch) {
      if (ch == 3) continue;
      EXPECT_EQ(s.Channels[ch].Base, SimInfo(k.CHANNELS[ch].BaseInfo)) << ch;
      EXPECT_EQ(s.Channels[ch].Disp, SimInfo(k.CHANNELS[ch].DispInfo)) << ch;
      EXPECT_EQ(s.Channels[ch].CalOn, k.CHANNELS[ch].Cal.bEnabled) << ch;
      EXPECT_EQ(s.Channels[ch].P2I, k.CHANNELS[ch].Cal.P2I) << ch;
    }
    EXPECT_EQ(s.Channels[3].Base, untouched);  // a missing channel is not written
    EXPECT_EQ(s.Restarts, 1);
    // -1 means no block is left open on the logger after the write.
    EXPECT_EQ(s.OpenBlock, -1);
  });
  EXPECT_TRUE(k.bNEW);  // every restart

  // Read back into a cleared model: configuration (command 4), then name and pre-trigger time (command 1).
  for (auto& c : k.CHANNELS) {
    c.BaseInfo = {};
    c.DispInfo = {};
    c.Cal = {};
  }
  k.NAME.clear();
  k.CAL_DATE = 0;
  k.CAL_INFO.clear();
  k.ADC_PRETIME = 0;
  k.USR_CFG = {};
  // Configuration is read before info because, per the comment above, the name and pre-trigger
  // time come back only through the info command.
  ASSERT_TRUE(Run(cCMD_READ_CONFIG).Done(cCMD_READ_CONFIG));
  ASSERT_TRUE(Run(cCMD_READ_INFO).Done(cCMD_READ_INFO));
  EXPECT_EQ(k.NAME, written.NAME);
  EXPECT_EQ(k.CAL_DATE, written.CAL_DATE);
  EXPECT_EQ(k.CAL_INFO, written.CAL_INFO);
  EXPECT_EQ(k.ADC_PRETIME, written.ADC_PRETIME);
  EXPECT_EQ(k.USR_CFG, written.USR_CFG);
  for (int ch = 0; ch < 15; ++ch) {
    if (ch == 3) continue;
    EXPECT_EQ(k.CHANNELS[ch].BaseInfo, written.CHANNELS[ch].BaseInfo) << ch;
    EXPECT_EQ(k.CHANNELS[ch].DispInfo, written.CHANNELS[ch].DispInfo) << ch;
    EXPECT_EQ(k.CHANNELS[ch].Cal, written.CHANNELS[ch].Cal) << ch;
  }
}

TEST_F(SetupWriteTest, CalibrationDatesOutsideTheCenturyAreWrittenAsZeros) {
  // Both dates lie just outside 2000..2099; each is expected to be stored as four zero bytes at
  // text offset 12 and to read back as 2000-01-01.
  for (double date : {Dt(1999, 12, 31, 0, 0, 0), Dt(2100, 1, 1, 0, 0, 0)}) {
    Model().CAL_DATE = date;
    ASSERT_TRUE(Run(cCMD_WRITE_CONFIG).Done(cCMD_WRITE_CONFIG));
    EXPECT_EQ(Logger([](TSimLogger& l) { return QByteArray(reinterpret_cast<const char*>(&l.acTextArea[12]), 4); }),
              QByteArray(4, '\0'));
    ASSERT_TRUE(Run(cCMD_READ_CONFIG).Done(cCMD_READ_CONFIG));
    EXPECT_EQ(Model().CAL_DATE, Dt(2000, 1, 1, 0, 0, 0));
  }
}

TEST_F(SetupWriteTest, DisplayRoundTrip) {
  // The display block is read first so the model starts from the logger's state; view mode 1 is a
  // precondition for the values written below.
  ASSERT_TRUE(Run(cCMD_READ_DISPLAY).Done(cCMD_READ_DISPLAY));
  TKelda& k = Model();
  ASSERT_EQ(k.VW_MODE, 1);
  k.VW_CTRL = 0x03;
  k.VW_DMV_VIEW = 2;
  k.VW_DMC_CHANNEL = 9;
  // The view list mixes high-bit entries, empty slots and plain indices so the whole 16-entry
  // array is compared, not just a prefix.
  k.VW_VIEWS = {0x80, 0x45, 14, cVIEW_EMPTY, 1, 2, 3, 4, 0x8E, 0x4E, cVIEW_EMPTY, 7, 8, 9, 10, 11};
  const auto views = k.VW_VIEWS;
  ASSERT_TRUE(Run(cCMD_WRITE_DISPLAY).Done(cCMD_WRITE_DISPLAY));
  Logger([&](TSimLogger& l) {
    EXPECT_EQ(l.Setup.VwCtrl, 0x03);
    EXPECT_EQ(l.Setup.VwDmvView, 2);
    EXPECT_EQ(l.Setup.VwDmcChannel, 9);
    EXPECT_EQ(l.Setup.Views, views);
    EXPECT_EQ(l.Setup.Restarts, 1);
  });
  // The display fields are cleared so the read below can only pass if the values come back from
  // the logger.
  k.VW_CTRL = k.VW_DMV_VIEW = k.VW_DMC_CHANNEL = 0;
  k.VW_VIEWS.fill(0);
  ASSERT_TRUE(Run(cCMD_READ_DISPLAY).Done(cCMD_READ_DISPLAY));
  EXPECT_EQ(k.VW_CTRL, 0x03);
  EXPECT_EQ(k.VW_DMV_VIEW, 2);
  EXPECT_EQ(k.VW_DMC_CHANNEL, 9);
  EXPECT_EQ(k.VW_VIEWS, views);
}

TEST_F(SetupWriteTest, InternalBlockRoundTripWithANewSerialNumber) {
  ASSERT_TRUE(Run(cCMD_READ_INTERNAL).Done(cCMD_READ_INTERNAL));
  TKelda& k = Model();
  k.FM_INT_CHANNEL_HW = 0x7FF7;
  k.FM_INT_CHANNEL_ACTIVE = 0x0FF3;
  k.FM_INT_CFG = {cINT_MS_14BAR, cINT_USER_NAME};
  k.FM_ACCU = 2400;
  k.FM_SN = 8765432;
  k.LOG_NAME = "Freezer";
  k.LOG_MODEL = "TZ8-P14";
  // The frame log is cleared so the frame checks below see only the frames of this write.
  Sim.ClearFrameLog();
  ASSERT_TRUE(Run(cCMD_WRITE_INTERNAL).Done(cCMD_WRITE_INTERNAL));
  // The model's serial number takes the new factory serial as soon as the write completes.
  EXPECT_EQ(k.SN, 8765432u);
  Logger([](TSimLogger& l) {
    EXPECT_EQ(l.Setup.IntChannelHw, 0x7FF7);
    EXPECT_EQ(l.Setup.IntChannelActive, 0x0FF3);
    EXPECT_EQ(l.wCfgWord, 0x0021);
    EXPECT_EQ(l.wAccu, 2400);
    EXPECT_EQ(l.dwSerial, 8765432u);
    // Logger name and model are each padded with spaces to 12 bytes, starting at text offset 24.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&l.acTextArea[24]), 24), QByteArray("Freezer     TZ8-P14     "));
    EXPECT_FALSE(l.Setup.ServiceMode);  // the restart ends service mode
    EXPECT_EQ(l.Setup.Restarts, 1);
  });
  // Without bDefault only the internal block is written.
  const auto all = Received();
  // No 5/5 or 15/11 frames are allowed here; those appear only when bDefault is set, as the next
  // test shows.
  EXPECT_TRUE(Only(all, 5, 5).empty());
  EXPECT_TRUE(Only(all, 15, 11).empty());
  EXPECT_EQ(all.back().Func, 5);
  EXPECT_EQ(all.back().Sub, 2);

  const TKelda written = k;
  k.FM_INT_CHANNEL_HW = k.FM_INT_CHANNEL_ACTIVE = k.FM_ACCU = 0;
  k.FM_INT_CFG = {};
  k.LOG_NAME.clear();
  k.LOG_MODEL.clear();
  ASSERT_TRUE(Run(cCMD_READ_INTERNAL).Done(cCMD_READ_INTERNAL));
  EXPECT_EQ(k.FM_INT_CHANNEL_HW, written.FM_INT_CHANNEL_HW);
  EXPECT_EQ(k.FM_INT_CHANNEL_ACTIVE, written.FM_INT_CHANNEL_ACTIVE);
  EXPECT_EQ(k.FM_INT_CFG, written.FM_INT_CFG);
  EXPECT_EQ(k.FM_ACCU, written.FM_ACCU);
  EXPECT_EQ(k.SN, written.SN);
  EXPECT_EQ(k.LOG_NAME, written.LOG_NAME);
  EXPECT_EQ(k.LOG_MODEL, written.LOG_MODEL);
}

TEST_F(SetupWriteTest, InternalWriteWithDefaultsRestoresTheFactoryState) {
  TKelda& k = Model();
  // The factory serial is set to the current one so only the default restoration differs from a
  // plain internal write.
  k.FM_SN = k.SN;
  k.bDefault = true;
  for (auto& c : k.CHANNELS) {
    // The model's own channel texts are filled with non-factory values; the checks compare against
    // a freshly defaulted model, so these values must not reach the logger.
    c.BaseInfo = Info("X", 1, 1);
    c.DeviceInfo = Info("Y", 2, 2);
  }
  Sim.ClearFrameLog();
  ASSERT_TRUE(Run(cCMD_WRITE_INTERNAL).Done(cCMD_WRITE_INTERNAL));
  TKelda factory;
  factory.SetDefault();
  Logger([&](TSimLogger& l) {
    // After restoring defaults the first 12 text bytes are spaces and the next four are zero.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(l.acTextArea.data()), 16),
              QByteArray(12, ' ') + QByteArray(4, '\0'));
    for (int ch = 0; ch < 15; ++ch) {
      // Device descriptions are written for all 15 channels, including channel 3, while base
      // descriptions skip it.
      EXPECT_EQ(l.Setup.Channels[ch].Device, SimInfo(factory.CHANNELS[ch].DeviceInfo)) << ch;  // every channel
      if (ch == 3) continue;
      EXPECT_EQ(l.Setup.Channels[ch].Base, SimInfo(factory.CHANNELS[ch].BaseInfo)) << ch;
      EXPECT_EQ(l.Setup.Channels[ch].Base.Fmt, 0xFF);
      EXPECT_FALSE(l.Setup.Channels[ch].CalOn);
    }
  });
  const auto all = Received();
  std::vector<int> blocks;
  for (const auto& r : Only(all, 5, 5)) blocks.push_back(r.P[0]);
  // With bDefault the 5/5 frames cover blocks 0, 2, 3 and 4, in that order.
  EXPECT_EQ(blocks, (std::vector<int>{0, 2, 3, 4}));
  std::vector<int> serviceBlocks;
  for (const auto& r : Only(all, 15, 7)) serviceBlocks.push_back(r.P[0]);
  EXPECT_EQ(serviceBlocks, (std::vector<int>{1, 2}));
  // One 15/11 frame per channel, 15 in all, matching the device writes for every channel above.
  EXPECT_EQ(Only(all, 15, 11).size(), 15u);
}

TEST_F(SetupWriteTest, FactoryChannelRoundTrip) {
  TKelda& k = Model();
  // Variant 3 keeps these factory descriptions distinct from the base and display ones used in the
  // other tests.
  for (int ch = 0; ch < 15; ++ch) k.CHANNELS[ch].DeviceInfo = Info("F", ch, 3);
  const TKelda written = k;
  ASSERT_TRUE(Run(cCMD_WRITE_FACTORY).Done(cCMD_WRITE_FACTORY));
  Logger([&](TSimLogger& l) {
    for (int ch = 0; ch < 15; ++ch) EXPECT_EQ(l.Setup.Channels[ch].Device, SimInfo(written.CHANNELS[ch].DeviceInfo));
    EXPECT_EQ(l.Setup.Restarts, 1);
  });
  for (auto& c : k.CHANNELS) c.DeviceInfo = {};
  ASSERT_TRUE(Run(cCMD_READ_FACTORY).Done(cCMD_READ_FACTORY));
  for (int ch = 0; ch < 15; ++ch) EXPECT_EQ(k.CHANNELS[ch].DeviceInfo, written.CHANNELS[ch].DeviceInfo) << ch;
}

TEST_F(SetupWriteTest, RecordingSetupRoundTrip) {
  // The PC clock is fixed and the logger's clock frozen at a different date, so the check on
  // s.Clock.Now() shows that the start sets the clock.
  const double pcNow = Dt(2014, 5, 7, 12, 34, 56);
  Now = [pcNow] { return pcNow; };
  Logger([](TSimLogger& l) { l.Setup.Clock.Freeze(Dt(2014, 1, 1, 0, 0, 0)); });
  TKelda& k = Model();
  // Entry i names the timer of task i plus one, with 0 meaning unused: tasks 0 and 1 use timer 0
  // (mask 0x0003), tasks 2 and 6 timer 1 (0x0044), task 3 timer 2 (0x0008), and task 4 timer 7
  // (0x0010).
  k.TASK = {1, 1, 2, 3, 8, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  k.TMR = {512, 256, 5120, 1, 2, 3, 4, 60 * 512};
  k.REC_STARTMODE = cSTART_BY_BUTTON;
  k.REC_STOPMODE = cSTOP_BY_BUTTON;
  k.REC_OPT = cREC_OPT_RING_OFF;
  k.ADC_SPEED = cADC_FAST;
  k.ADC_FASTRATE = 1600;
  k.ACC_SPEED = cACC_FAST;
  k.Quentrix_SPEED = cQuentrix_FAST;
  // All limits are cleared first so only channels 0, 5 and the absent channel 3 carry limits.
  for (auto& c : k.CHANNELS) c.bLimit = false;
  auto& p = k.CHANNELS[0];
  p.bLimit = true;
  p.lmRec = 2;
  p.lmAlarm = 1;
  p.lmValue1 = 900.0f;
  p.lmValue2 = 1100.0f;
  auto& rh = k.CHANNELS[5];
  rh.bLimit = true;
  rh.lmRec = 7;
  rh.lmAlarm = 7;
  rh.lmValue1 = 30.0f;
  rh.lmValue2 = 70.0f;
  k.CHANNELS[3].bLimit = true;  // a missing channel gets no limits
  Sim.ClearFrameLog();
  ASSERT_TRUE(Run(cCMD_START_RECORD).Done(cCMD_START_RECORD));

  Logger([&](TSimLogger& l) {
    const auto& s = l.Setup;
    // These masks are the ones implied by the task table above.
    EXPECT_EQ(s.TimerTasks, (std::array<uint16_t, 8>{0x0003, 0x0044, 0x0008, 0, 0, 0, 0, 0x0010}));
    EXPECT_EQ(s.TimerUse, (std::array<uint8_t, 8>{1, 1, 1, 0, 0, 0, 0, 2}));  // timer 7 with tasks: 2
    EXPECT_EQ(s.TimerPeriods, k.TMR);
    EXPECT_EQ(s.StartMode, cSTART_BY_BUTTON);
    EXPECT_EQ(s.StopMode, cSTOP_BY_BUTTON);
    EXPECT_EQ(s.RecOpt, cREC_OPT_RING_OFF);
    EXPECT_TRUE(s.AdcFast);
    EXPECT_EQ(s.AdcFastRate, 1600);
    EXPECT_EQ(s.AccSpeed, 1);
    EXPECT_EQ(s.HumidityFast, 1);
    // Bits 0 and 5 are set for channels 0 and 5; bit 3 stays clear because channel 3 is absent.
    EXPECT_EQ(s.LimitMask, 0x0021);
    // With this model's scaling the raw limits come out as ten times the values: 900 becomes 9000,
    // 1100 becomes 11000 and 30 becomes 300.
    EXPECT_EQ(s.Channels[0].Limit1, 9000);
    EXPECT_EQ(s.Channels[0].Limit2, 11000);
    // The mode byte combines the recording mode with eight times the alarm mode: 2 + 8*1 = 10 for
    // channel 0, 7 + 8*7 = 63 for channel 5.
    EXPECT_EQ(s.Channels[0].LimitModes, 2 + 8 * 1);
    EXPECT_EQ(s.Channels[5].Limit1, 300);
    EXPECT_EQ(s.Channels[5].LimitModes, 63);
    EXPECT_DOUBLE_EQ(s.Clock.Now(), pcNow);  // the logger's clock is set on every start
    EXPECT_EQ(l.bRecCtrl, cREC_CTRL_WAITING);
  });
  // The 4/0 frames: [3] 0 for a timer without tasks, 2 for timer 7 with tasks.
  const auto timerFrames = Only(Received(), 4, 0);
  ASSERT_EQ(timerFrames.size(), 8u);
  // P[0] is the timer index and P[1] its use: timer 3 has no tasks, timer 7 carries use 2 and mask
  // byte 0x10.
  EXPECT_EQ(timerFrames[3].P, (std::array<uint8_t, 5>{3, 0, 0, 0, 0}));
  EXPECT_EQ(timerFrames[7].P, (std::array<uint8_t, 5>{7, 2, 0, 0x10, 0}));
  EXPECT_TRUE(Only(Received(), 7, 4).empty());  // the same logger: the model's own scaling

  // Read back.
  const TKelda written = k;
  // The recording state is reset so the info read below is not done on a logger still waiting to
  // record.
  Logger([](TSimLogger& l) { l.bRecCtrl = 0; });
  k.TASK.fill(0);
  k.TMR.fill(0);
  k.REC_STARTMODE = k.REC_STOPMODE = k.REC_OPT = 0;
  k.ADC_SPEED = cADC_SLOW;
  k.ADC_FASTRATE = 0;
  k.ACC_SPEED = cACC_SLOW;
  for (auto& c : k.CHANNELS) {
    c.bLimit = false;
    c.lmValue1 = c.lmValue2 = 0;
    c.lmRec = c.lmAlarm = 0;
  }
  // bNEW is set so the info read fills the model again instead of keeping the cleared values.
  k.bNEW = true;
  ASSERT_TRUE(Run(cCMD_READ_INFO).Done(cCMD_READ_INFO));
  EXPECT_EQ(k.TASK, written.TASK);
  EXPECT_EQ(k.TMR, written.TMR);
  EXPECT_EQ(k.REC_STARTMODE, written.REC_STARTMODE);
  EXPECT_EQ(k.REC_STOPMODE, written.REC_STOPMODE);
  EXPECT_EQ(k.REC_OPT, written.REC_OPT);
  EXPECT_EQ(k.ADC_SPEED, written.ADC_SPEED);
  EXPECT_EQ(k.ADC_FASTRATE, written.ADC_FASTRATE);
  EXPECT_EQ(k.ACC_SPEED, written.ACC_SPEED);
  for (int ch : {0, 5}) {
    EXPECT_TRUE(k.CHANNELS[ch].bLimit);
    EXPECT_EQ(k.CHANNELS[ch].lmRec, written.CHANNELS[ch].lmRec);
    EXPECT_EQ(k.CHANNELS[ch].lmAlarm, written.CHANNELS[ch].lmAlarm);
    EXPECT_EQ(k.CHANNELS[ch].lmValue1, written.CHANNELS[ch].lmValue1);
    EXPECT_EQ(k.CHANNELS[ch].lmValue2, written.CHANNELS[ch].lmValue2);
  }
  // Channel 3 had bLimit set before the start; reading back false shows that no limit was stored
  // for it.
  EXPECT_FALSE(k.CHANNELS[3].bLimit);
}

TEST_F(SetupWriteTest, StartTimeAlreadyPassedStartsAtOnce) {
  const double pcNow = Dt(2014, 5, 7, 12, 0, 30);
  Now = [pcNow] { return pcNow; };
  struct Case {
    double start;
    uint8_t stopMode;
    double stop;
    bool startsNow;
  };
  // The present is 12:00:30; the first two cases start in the past with no stop or a future stop
  // and start at once, the third fails because its stop time has passed too, the fourth lies an
  // hour ahead.
  const Case cases[] = {
      {pcNow - 1.0 / 24, cSTOP_NONE, 0, true},                     // an hour ago
      {Dt(2014, 5, 7, 12, 0, 0), cSTOP_AT_TIME, pcNow + 1, true},  // this minute, stop tomorrow
      {pcNow - 1.0 / 24, cSTOP_AT_TIME, pcNow - 1.0 / 48, false},  // the stop time has passed too
      {pcNow + 1.0 / 24, cSTOP_NONE, 0, false},                    // still to come
  };
  for (const auto& c : cases) {
    // Logger state is reset each pass so the cases do not depend on one another.
    Logger([](TSimLogger& l) {
      l.bRecCtrl = 0;
      l.Setup.StartMode = 1;
    });
    TKelda& k = Model();
    k.REC_CTRL = 0;
    k.REC_STARTMODE = cSTART_AT_TIME;
    k.REC_STARTTIME = c.start;
    k.REC_STOPMODE = c.stopMode;
    k.REC_STOPTIME = c.stop;
    Sim.ClearFrameLog();
    ASSERT_TRUE(Run(cCMD_START_RECORD).Done(cCMD_START_RECORD));
    EXPECT_EQ(k.REC_STARTMODE, cSTART_AT_TIME);  // the model keeps start mode 2
    const auto codes = Received();
    Logger([&](TSimLogger& l) {
      EXPECT_EQ(l.bRecCtrl, c.startsNow ? cREC_CTRL_RECORDING : cREC_CTRL_WAITING) << c.start;
      EXPECT_EQ(l.Setup.StartMode, c.startsNow ? cSTART_IMMEDIATELY : cSTART_AT_TIME);
      TDateTimeParts f;
      ASSERT_TRUE(TryDecodeDateTime(c.start, f));
      // The logger keeps the start time cut down to the whole minute, so 12:00:30 would be stored
      // as 12:00:00.
      const double minute = EncodeDateTime(f.Year, f.Month, f.Day, f.Hour, f.Minute);
      EXPECT_DOUBLE_EQ(l.Setup.StartTime, minute);
    });
    if (c.startsNow) {
      EXPECT_EQ(k.REC_CTRL & cREC_CTRL_RECORDING, cREC_CTRL_RECORDING);
      // After the first start: stop, start mode 1, start again, status.
      const auto modes = Only(codes, 4, 2);
      ASSERT_EQ(modes.size(), 2u);
      EXPECT_EQ(modes[1].P[0], cSTART_IMMEDIATELY);
      EXPECT_EQ(modes[1].P[1], c.stopMode);
      EXPECT_EQ(Only(codes, 6, 1).size(), 1u);
      EXPECT_EQ(Only(codes, 6, 0).size(), 2u);
    } else {
      // A logger that only waits receives no 6/1 frame.
      EXPECT_EQ(Only(codes, 6, 1).size(), 0u);
    }
  }
}

TEST_F(SetupWriteTest, LimitsOnAnotherLoggerUseItsOwnScaling) {
  Logger([](TSimLogger& l) {
    // The logger's own channel 0 scale is gain 0.1 with zero offset, different from both model
    // gains used below.
    l.Setup.Channels[0].Info.Gain = 0.1f;
    l.Setup.Channels[0].Info.Ofs = 0;
  });
  struct Case {
    bool otherLogger;
    double modelGain;
    int16_t raw1, raw2;
  };
  // For another logger the limits 10 and 20 are scaled by the logger's gain 0.1 into 100 and 200;
  // for the same logger by the model's gain 0.5 into 20 and 40.
  const Case cases[] = {{true, 1.0, 100, 200}, {false, 0.5, 20, 40}};
  for (const auto& c : cases) {
    const uint32_t serial = Logger([](TSimLogger& l) { return l.dwSerial; });
    TKelda& k = Model();
    // A serial one off from the logger's makes the model describe a different logger.
    k.SN = c.otherLogger ? serial + 1 : serial;
    for (auto& ch : k.CHANNELS) ch.bLimit = false;
    k.CHANNELS[0].bEnabled = true;
    k.CHANNELS[0].bLimit = true;
    k.CHANNELS[0].Info.dGain = c.modelGain;
    k.CHANNELS[0].Info.dOfs = 0;
    k.CHANNELS[0].lmValue1 = 10.0f;
    k.CHANNELS[0].lmValue2 = 20.0f;
    Logger([](TSimLogger& l) { l.bRecCtrl = 0; });
    Sim.ClearFrameLog();
    ASSERT_TRUE(Run(cCMD_START_RECORD).Done(cCMD_START_RECORD));
    Logger([&](TSimLogger& l) {
      EXPECT_EQ(l.Setup.Channels[0].Limit1, c.raw1) << c.otherLogger;
      EXPECT_EQ(l.Setup.Channels[0].Limit2, c.raw2) << c.otherLogger;
    });
    // The target's gain and offset are asked before the first limit is written.
    const auto all = Received();
    // The first 9/21 frame marks the first limit write; only frames before it count as asking in
    // advance.
    const auto firstLimit =
        std::find_if(all.begin(), all.end(), [](const TReceived& r) { return r.Func == 9 && r.Sub == 21; });
    // A 7/4 request for channel 0 is expected only when the model belongs to another logger.
    const bool askedGain = std::any_of(all.begin(), firstLimit,
                                       [](const TReceived& r) { return r.Func == 7 && r.Sub == 4 && r.P[0] == 0; });
    EXPECT_EQ(askedGain, c.otherLogger);
  }
}

TEST_F(SetupWriteTest, FormattingErasesEveryUnitAndRestarts) {
  std::vector<int> erased;
  Logger([&](TSimLogger& l) {
    // With one busy answer per unit each unit needs two 10/3 polls, giving 2048 in total.
    l.Setup.PollsUntilReady = 1;  // every unit answers "busy" once
    l.Setup.EraseHook = [&erased](uint16_t unit) { erased.push_back(unit); };
  });
  Sim.ClearFrameLog();
  const TCommandResult r = Run(cCMD_FORMAT);
  ASSERT_TRUE(r.Done(cCMD_FORMAT));
  Logger([](TSimLogger& l) { l.Setup.EraseHook = nullptr; });

  ASSERT_EQ(erased.size(), 1024u);
  // Units are erased from 1023 down to 0.
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(erased[i], 1023 - i);
  const auto all = Received();
  const auto erases = Only(all, 10, 6);
  ASSERT_EQ(erases.size(), 1024u);
  for (const auto& e : erases) {
    // Each erase frame carries both guard bytes in parameters 3 and 4.
    ASSERT_EQ(e.P[3], cFORMAT_GUARD[0]);
    ASSERT_EQ(e.P[4], cFORMAT_GUARD[1]);
  }
  EXPECT_EQ(Only(all, 10, 3).size(), 2048u);
  const std::vector<int> progress = r.Progress();
  ASSERT_EQ(progress.size(), 1024u);
  EXPECT_EQ(progress.front(), 0);
  // Progress is reported once per unit; index 512 of 1024 is half way, 50.
  EXPECT_EQ(progress[512], 50);
  EXPECT_EQ(progress.back(), 100);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  // 10/1 first after the guards; 10/2 and the restart last.
  ASSERT_GE(all.size(), 3u);
  // The second-to-last frame is 10/2, the last the 5/2 restart.
  EXPECT_EQ(std::make_pair(all.end()[-2].Func, all.end()[-2].Sub), std::make_pair(10, 2));
  EXPECT_EQ(std::make_pair(all.back().Func, all.back().Sub), std::make_pair(5, 2));
  EXPECT_EQ(Restarts(), 1);
  EXPECT_TRUE(Model().bNEW);
  // The window hears of the end only after the last progress.
  EXPECT_EQ(r.Messages.back(), std::make_pair(qintptr(cMSG_DONE), qintptr(cCMD_FORMAT)));
}

TEST_F(SetupWriteTest, ALoggerThatNeverGetsReadyGivesCode41) {
  Logger([](TSimLogger& l) { l.Setup.NeverReady = true; });
  Sim.ClearFrameLog();
  const TCommandResult r = Run(cCMD_FORMAT);
  EXPECT_EQ(r.Error(), cERR_FORMAT);
  const auto all = Received();
  // A unit that never becomes ready is polled 20 times after the first erase, then the command
  // fails with no further erase, end or restart.
  EXPECT_EQ(Only(all, 10, 6).size(), 1u);
  EXPECT_EQ(Only(all, 10, 3).size(), 20u);
  EXPECT_TRUE(Only(all, 10, 2).empty());  // neither ended nor restarted
  EXPECT_TRUE(Only(all, 5, 2).empty());
  EXPECT_EQ(Restarts(), 0);
  // Only the initial progress of 0 is reported before the failure.
  EXPECT_EQ(r.Progress(), std::vector<int>{0});
}

TEST_F(SetupWriteTest, FormattingClearsTheMemoryPages) {
  loggersim::TSimMemory memory;
  const std::vector<uint8_t> data(loggersim::cSIM_PAGE_SIZE, 0x5A);
  // Pages at both ends and around the 8-page unit boundaries are filled with 0x5A so erased and
  // kept pages can be told apart.
  for (uint16_t page : {0, 7, 8, 4095, 8183, 8184, 8191}) memory.WritePage(page, data);
  // Format erase requests now clear pages in this memory; 1024 units over 8192 pages puts 8 pages
  // in each unit.
  loggersim::ConnectFormatToMemory(Sim.Logger(), memory);
  auto erased = [&](uint16_t page) {
    const auto p = memory.Page(page);
    return std::all_of(p.begin(), p.end(), [](uint8_t b) { return b == loggersim::cSIM_ERASED; });
  };

  // A logger that stops answering "ready" after the first unit: only pages 8184..8191 are gone.
  Logger([](TSimLogger& l) { l.Setup.NeverReady = true; });
  EXPECT_EQ(Run(cCMD_FORMAT).Error(), cERR_FORMAT);
  Logger([&](TSimLogger&) {
    // Unit 1023 is erased first and covers pages 8184 to 8191; page 8183 belongs to unit 1022 and
    // stays filled.
    EXPECT_TRUE(erased(8184));
    EXPECT_TRUE(erased(8191));
    EXPECT_FALSE(erased(8183));
    EXPECT_FALSE(erased(0));
  });

  Logger([](TSimLogger& l) { l.Setup.NeverReady = false; });
  // A second, complete format must also clear the pages the failed run left.
  ASSERT_TRUE(Run(cCMD_FORMAT).Done(cCMD_FORMAT));
  Logger([&](TSimLogger& l) {
    for (uint16_t page : {0, 7, 8, 4095, 8183}) EXPECT_TRUE(erased(page)) << page;
    // The erase hook is cleared here, inside the logger call, so nothing captured by it outlives
    // the test.
    l.Setup.EraseHook = nullptr;
  });
}

TEST_F(SetupWriteTest, RewritingTheGeneralBlockKeepsThePowerDownChoiceOfTheModel) {
  // Each pass gives the logger the opposite power-down setting to the model's, so the result shows
  // which one is written.
  for (bool powerDown : {true, false}) {
    Logger([&](TSimLogger& l) {
      l.Setup.UserCfg = powerDown ? 0 : 1;
      l.SetName("Logger 9");
    });
    Model().USR_CFG = powerDown ? TUSR_CFG_SET{cUSR_POWER_DOWN} : TUSR_CFG_SET{};
    const int before = Restarts();
    ASSERT_TRUE(Run(cCMD_REWRITE_GENERAL).Done(cCMD_REWRITE_GENERAL));
    Logger([&](TSimLogger& l) {
      EXPECT_EQ(l.Setup.UserCfg, powerDown ? 1 : 0);
      // The logger name keeps its text and is padded with spaces to 12 bytes.
      EXPECT_EQ(l.Name(), QByteArray("Logger 9    "));
      EXPECT_EQ(l.Setup.Restarts, before + 1);
    });
  }
}
