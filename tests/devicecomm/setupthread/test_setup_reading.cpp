// Set-up command thread against the simulated logger: dispatch, guards, identification, status, clock, channel
// settings, recording set-up and live values.
#include "Exceptions.h"
#include "KeldaDateTime.h"
#include "KeldaProtocol.h"
#include "LineHangUp.h"
#include "SetupThreadFixture.h"

using namespace tz8;
using namespace tz8::testing;
using loggersim::TSimLogger;

namespace {
using TCodes = std::vector<std::pair<int, int>>;

// Reduces the received requests to function/sub-function pairs, so that sequences can be compared
// without their parameter bytes.
TCodes Codes(const std::vector<TReceived>& r) {
  TCodes out;
  for (const auto& x : r) out.emplace_back(x.Func, x.Sub);
  return out;
}

// Identification 1/0 and serial 1/3 open the commands below, before their own steps or their
// refusal. A refused module version stops after the first of the two.
const TCodes cPrologue{{1, 0}, {1, 3}};

TCodes Concat(TCodes a, const TCodes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
}  // namespace

// Every implemented command must post exactly three messages: the baud rate, its start and its
// done message, with no progress or error.
TEST_F(SetupThreadTest, EveryCommandRunsToDone) {
  ReadLogger();
  Model().FM_SN = Model().SN;
  // In an order that keeps the guards open: the recording start comes last.
  for (int cmd : {1, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 17, 20, 21, 16, 2}) {
    // Command 2 leaves the logger recording, and the guard cases show 16 refused with code 7 while
    // the recording control byte is 2. So 16 has to run before 2.
    const TCommandResult r = Run(cmd);
    const std::vector<std::pair<qintptr, qintptr>> expected{{cMSG_BAUDRATE, 9600}, {cMSG_START, cmd}, {cMSG_DONE, cmd}};
    EXPECT_EQ(r.Messages, expected) << "command " << cmd;
  }
  EXPECT_TRUE(Logger([](TSimLogger& l) { return l.Setup.SwitchedOff; }));
  EXPECT_EQ(Logger([](TSimLogger& l) { return l.bRecCtrl; }), cREC_CTRL_RECORDING);
}

TEST_F(SetupThreadTest, CommandsWithoutSequenceEndWithCode4AfterThePrologue) {
  ReadLogger();
  // Numbers with no command sequence, including the out-of-range 100, end with
  // cERR_UNKNOWN_COMMAND, and the prologue is still sent first.
  for (int cmd : {0, 8, 9, 18, 19, 22, 100}) {
    Sim.ClearFrameLog();
    EXPECT_EQ(Run(cmd).Error(), cERR_UNKNOWN_COMMAND) << cmd;
    EXPECT_EQ(Codes(Received()), cPrologue) << cmd;
  }
}

TEST_F(SetupThreadTest, GuardsStopBeforeAnythingElseIsSent) {
  struct Case {
    int cmd;
    bool otherLogger;
    uint8_t recCtrl;
    bool freeze;
    int expected;  // error code, -1 done
  };
  // Code 42 comes when the model's serial number is not the logger's, and code 7 when the logger's
  // recording control byte is 1 or 2. The refusal for 42 follows the prologue alone, while the one
  // for 7 follows one more request, 2/1. Commands 1 and 3 pass both checks, 2 and 16 skip only the
  // serial check, and 12, 14 and 15 skip only the recording check. With bFreeze set, command 7
  // skips the serial check.
  const Case cases[] = {
      {4, true, 0, false, 42},
      {5, true, 0, false, 42},
      {6, true, 0, false, 42},
      {7, true, 0, false, 42},
      {10, true, 0, false, 42},
      {11, true, 0, false, 42},
      {12, true, 0, false, 42},
      {13, true, 0, false, 42},
      {14, true, 0, false, 42},
      {15, true, 0, false, 42},
      {5, true, 2, false, 42},  // 42 is tested first
      {2, false, 2, false, 7},
      {4, false, 1, false, 7},
      {5, false, 2, false, 7},
      {6, false, 2, false, 7},
      {7, false, 1, false, 7},
      {10, false, 2, false, 7},
      {11, false, 2, false, 7},
      {13, false, 2, false, 7},
      {16, false, 2, false, 7},
      {17, false, 1, false, 7},
      {20, false, 2, false, 7},
      {21, false, 2, false, 7},
      {7, true, 0, true, -1},
      {7, true, 2, true, 7},  // freeze: the display goes to any logger, not to a recording
                              // one
      {11, false, 0, false, -1},
      {12, false, 2, false, -1},
      {14, false, 2, false, -1},
      {15, false, 2, false, -1},
      {1, true, 2, false, -1},
      {3, true, 2, false, -1},
      {16, true, 0, false, -1},
      {2, true, 0, false, -1},
  };
  // The serial number is read once; otherLogger uses serial + 1, which can never match it.
  const uint32_t serial = Sim.Logger().Serial();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "command " << c.cmd << " other " << c.otherLogger << " rec "
                                      << int(c.recCtrl));
    // A fresh model for each case, so no field written by the previous case decides this one.
    Model() = TKelda();
    Model().SN = c.otherLogger ? serial + 1 : serial;
    Model().FM_SN = Model().SN;
    Logger([&](TSimLogger& l) { l.bRecCtrl = c.recCtrl; });
    Sim.ClearFrameLog();
    const TCommandResult r = Run(c.cmd, [&](TSetupCommThread_KeldaT9& t) { t.bFreeze = c.freeze; });
    EXPECT_EQ(r.Error(), c.expected);
    if (c.expected == 42) {
      EXPECT_EQ(Codes(Received()), cPrologue);
    } else if (c.expected == 7) {
      EXPECT_EQ(Codes(Received()), Concat(cPrologue, {{2, 1}}));
    }
  }
}

TEST_F(SetupThreadTest, UnsupportedDevicesGiveCode30) {
  // English texts, so that the error text can be compared by its opening words.
  SetLanguage(ExceptionTextsTable, cLANG_ENGLISH);
  struct Case {
    uint16_t cls, pc;
    int expected;
  };
  // Of these pairs, only class 0x660E with PC version 0x010C is accepted; the neighbouring PC
  // versions and another class give code 30.
  const Case cases[] = {
      {0x660E, 0x0106, 30}, {0x660E, 0x010D, 30}, {0x660E, 0x010B, 30}, {0x6605, 0x010C, 30}, {0x660E, 0x010C, -1},
  };
  for (const auto& c : cases) {
    Logger([&](TSimLogger& l) {
      l.wClass = c.cls;
      l.wVersionPC = c.pc;
      l.wVersion = 0x0A00;
    });
    Model().SN = 77;
    Sim.ClearFrameLog();
    const TCommandResult r = Run(cCMD_READ_INFO);
    EXPECT_EQ(r.Error(), c.expected) << c.pc;
    // The identification words already hold the connected logger's values.
    EXPECT_EQ(Model().ID_CLASS, c.cls);
    EXPECT_EQ(Model().ID_VER_PC, c.pc);
    EXPECT_EQ(Model().ID_VER, 0x0A00);
    if (c.expected == 30) {
      // A refused version stops right after 1/0, and the unchanged serial number shows that
      // nothing beyond the identification words was stored.
      EXPECT_EQ(Codes(Received()), TCodes({{1, 0}}));
      EXPECT_EQ(Model().SN, 77u);  // nothing else changed
      EXPECT_TRUE(GetDeviceErrorText(r.Error()).startsWith("Unknown module version!"));
    }
  }
}

TEST_F(SetupThreadTest, ReadInfoReadsEverythingOnlyForANewLogger) {
  // The model holds serial 1 and the logger 4711, so the reading counts as another logger: bNEW is
  // set, SN is taken over, and the full read sends at least the listed requests.
  Logger([](TSimLogger& l) { l.SetSerial(4711); });
  Model().SN = 1;
  Model().bNEW = false;
  ASSERT_TRUE(Run(cCMD_READ_INFO).Done(cCMD_READ_INFO));
  EXPECT_TRUE(Model().bNEW);  // another serial number
  EXPECT_EQ(Model().SN, 4711u);
  const TCodes all = Codes(Received());
  for (std::pair<int, int> code : TCodes{{12, 0}, {7, 0}, {8, 20}, {3, 1}, {3, 2}, {3, 8}, {3, 10}, {1, 4}})
    EXPECT_NE(std::find(all.begin(), all.end(), code), all.end()) << code.first << "/" << code.second;

  // The same logger again, its reading shown: status and live values only.
  Model().bNEW = false;
  Sim.ClearFrameLog();
  ASSERT_TRUE(Run(cCMD_READ_INFO).Done(cCMD_READ_INFO));
  EXPECT_FALSE(Model().bNEW);
  // A known logger gets the prologue, the status requests 2/0, 2/1 and 2/3, the measurement 6/3,
  // and five 2/2 requests. Each 2/2 reply carries three live values, and 15 channels / 3 = 5.
  const TCodes expected = Concat(cPrologue, {{2, 0}, {2, 1}, {2, 3}, {6, 3}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}});
  EXPECT_EQ(Codes(Received()), expected);
}

TEST_F(SetupThreadTest, ReadsStatusChannelsAndRecordingSetup) {
  Logger([](TSimLogger& l) {
    l.bState = 0x04;
    l.bRecCtrl = cREC_CTRL_MEMORY_FULL;
    l.wRecPage = 1234;
    l.wStartPage = 17;
    l.wStopPage = 8000;
    l.SetName("  Tank 7  ");
    l.wAccu = 1800;
    l.wCfgWord = 0x0021;  // 14 bar and the user's type name
    const QByteArray logName = "MyType      ";
    std::copy(logName.begin(), logName.end(), l.acTextArea.begin() + cTEXT_LOG_NAME_POS);
    auto& s = l.Setup;
    s.TimerTasks = {0x0001, 0x0002, 0x0201, 0, 0, 0x0200, 0, 0x8000};  // task 0 on timers 0 and 2; task 9 on 2 and 5
    s.TimerPeriods = {512, 1024, 2048, 4096, 1, 2, 3, 0xFFFFFFFF};
    s.StartMode = 3;
    s.StopMode = 4;
    s.RecOpt = 3;
    s.AdcMode = 1;
    s.AdcFast = true;
    s.AdcFastRate = 3200;
    s.AdcPretime = 250;
    s.AccMode = 1;
    s.AccSpeed = 2;
    l.Setup.Channels[6].Info.Name = " T1   ";  // a leading blank is dropped from the name in force
    l.Setup.Channels[6].Info.Unit =
        "\xB0"
        "C    ";
    s.Channels[0].Info.Gain = 0.1f;
    s.Channels[0].Info.Ofs = 0;
    s.Channels[0].LimitModes = PackLimitModes(3, 5);
    s.Channels[0].Limit1 = 100;
    s.Channels[0].Limit2 = -200;
    s.Channels[9].Info.Gain = 0.5f;
    s.Channels[9].Info.Ofs = 1.0f;
    s.Channels[9].Limit1 = 4;
    s.Channels[9].Limit2 = 6;
    s.LimitMask = 0x0201;    // channel 0 in word 3, channel 9 in word 5
    s.ChannelMask = 0x7FF7;  // channel 3 missing
    s.Channels[2].Task = 9;
    s.Channels[2].Device.Option = 4;
  });
  Model().CHANNELS[3].Info.sName = "old";
  Model().CHANNELS[5].lmValue1 = 7;
  Model().CHANNELS[5].bLimit = true;
  ASSERT_TRUE(Run(cCMD_READ_INFO).Done(cCMD_READ_INFO));
  const TKelda& k = Model();
  EXPECT_EQ(k.STATE, 0x04);
  EXPECT_EQ(k.REC_CTRL, cREC_CTRL_MEMORY_FULL);
  EXPECT_EQ(k.REC_PAGE, 1234);
  EXPECT_EQ(k.START_PAGE, 17);
  EXPECT_EQ(k.STOP_PAGE, 8000);
  // The stored name is trimmed at both ends, so "  Tank 7  " becomes "Tank 7".
  EXPECT_EQ(k.NAME, "Tank 7");
  EXPECT_EQ(k.ACCU, 1800);
  EXPECT_TRUE(k.FM_INT_CFG.Contains(cINT_MS_14BAR));
  EXPECT_EQ(k.LOG_NAME, "MyType");
  EXPECT_EQ(k.GetTypeName(), "MyType");
  // TASK[n] is one more than the first timer whose mask has bit n. Bit 9 first appears in timer
  // 2's 0x0201, giving 3; bit 15 appears only in timer 7's 0x8000, giving 8; no timer has bit 4,
  // giving 0.
  EXPECT_EQ(k.TASK[0], 1);  // timers 0 and 2: the first one counts
  EXPECT_EQ(k.TASK[1], 2);
  EXPECT_EQ(k.TASK[9], 3);  // timer 5 is not asked
  EXPECT_EQ(k.TASK[15], 8);
  EXPECT_EQ(k.TASK[4], 0);
  EXPECT_EQ(k.TMR[2], 2048u);
  EXPECT_EQ(k.TMR[7], 0xFFFFFFFFu);
  EXPECT_EQ(k.REC_STARTMODE, 3);
  EXPECT_EQ(k.REC_STOPMODE, 4);
  EXPECT_EQ(k.REC_OPT, 3);
  EXPECT_EQ(k.ADC_MODE, 1);
  EXPECT_EQ(k.ADC_SPEED, cADC_FAST);
  EXPECT_EQ(k.ADC_FASTRATE, 3200);
  EXPECT_EQ(k.ADC_PRETIME, 250);
  EXPECT_EQ(k.ACC_SPEED, cACC_PEAK);
  EXPECT_EQ(k.Quentrix_MODE, 1);
  // Mask 0x7FF7 sets bits 0 to 14 except bit 3, so channel 3 is disabled and keeps the name the
  // model held before.
  EXPECT_EQ(k.CHANNEL_MASK, 0x7FF7);
  EXPECT_FALSE(k.CHANNELS[3].bEnabled);
  EXPECT_EQ(k.CHANNELS[3].Info.sName, "old");  // a missing channel keeps what the model held
  EXPECT_EQ(k.CHANNELS[2].nTask, 9);
  EXPECT_EQ(k.CHANNELS[2].DeviceInfo.nOption, 4);
  EXPECT_EQ(k.CHANNELS[6].Info.sName, "T1");
  EXPECT_EQ(k.CHANNELS[6].Info.sUnit, "°C");
  EXPECT_EQ(k.CHANNELS[14].Info.sName, "BAT");
  EXPECT_EQ(k.LIMIT_MASK, 0x0201);
  EXPECT_TRUE(k.CHANNELS[0].bLimit);
  EXPECT_EQ(k.CHANNELS[0].lmRec, 3);
  EXPECT_EQ(k.CHANNELS[0].lmAlarm, 5);
  // Raw limits are scaled by the channel's gain and offset. For channel 0, 100 * 0.1 = 10 and -200
  // * 0.1 = -20; for channel 9, 4 * 0.5 + 1 = 3 and 6 * 0.5 + 1 = 4.
  EXPECT_FLOAT_EQ(k.CHANNELS[0].lmValue1, 10.0f);
  EXPECT_FLOAT_EQ(k.CHANNELS[0].lmValue2, -20.0f);
  EXPECT_FLOAT_EQ(k.CHANNELS[9].lmValue1, 3.0f);
  EXPECT_FLOAT_EQ(k.CHANNELS[9].lmValue2, 4.0f);
  EXPECT_FALSE(k.CHANNELS[5].bLimit);  // limit bit clear: flag off, old values kept
  EXPECT_EQ(k.CHANNELS[5].lmValue1, 7.0f);
}

// DIFFTIME is PC time minus logger time in seconds, truncated toward zero, and it is stored only
// while its magnitude is below ten days (864000 s). From 12:00:00.700, 11:58:20 gives 100.7,
// stored as 100, and 12:01:40 gives -99.3, stored as -99. 27 April 12:00:01 gives 863999.7, stored
// as 863999, while 12:00:00 gives 864000.7 and is refused.
TEST_F(SetupThreadTest, ClockDifferenceTruncatesTowardZeroAndRefusesTenDays) {
  const double pcNow = Dt(2014, 5, 7, 12, 0, 0) + 0.7 / 86400;  // 12:00:00.700
  Now = [pcNow] { return pcNow; };
  struct Case {
    double logger;  // logger clock
    bool invalidBytes;
    bool valid;
    int32_t diff;
  };
  const double day = 1.0;
  const Case cases[] = {
      {Dt(2014, 5, 7, 11, 58, 20), false, true, 100},  // 100.7 s behind
      {Dt(2014, 5, 7, 12, 1, 40), false, true, -99},   // 99.3 s ahead: toward zero, not -100
      {Dt(2014, 5, 7, 12, 0, 0), false, true, 0},
      {Dt(2014, 5, 7, 12, 0, 1), false, true, 0},        // -0.3 s
      {Dt(2014, 4, 27, 12, 0, 1), false, true, 863999},  // just under ten days
      {Dt(2014, 4, 27, 12, 0, 0), false, false, 1234},   // ten days: not stored
      {Dt(2014, 5, 17, 12, 0, 1), false, false, 1234},   // ten days ahead
      {Dt(2014, 5, 7, 12, 0, 0) - 400 * day, false, false, 1234},
      {Dt(2014, 5, 7, 11, 0, 0), true, false, 1234},  // no date in the bytes
  };
  for (const auto& c : cases) {
    Logger([&](TSimLogger& l) {
      l.Setup.Clock.Freeze(c.logger);
      l.Setup.InvalidClock = c.invalidBytes;
    });
    // Preset to a value that no case yields, so a refused difference shows as 1234 left unchanged
    // with VALID_DIFFTIME cleared.
    Model().bNEW = true;
    Model().DIFFTIME = 1234;
    Model().VALID_DIFFTIME = true;
    ASSERT_TRUE(Run(cCMD_READ_INFO).Done(cCMD_READ_INFO));
    EXPECT_EQ(Model().VALID_DIFFTIME, c.valid) << c.diff;
    EXPECT_EQ(Model().DIFFTIME, c.diff);
    // Start mode 1: the start and stop times show the logger's clock, or the PC's when it cannot be read.
    EXPECT_DOUBLE_EQ(Model().REC_STARTTIME, c.invalidBytes ? pcNow : c.logger);
    EXPECT_DOUBLE_EQ(Model().REC_STOPTIME, c.invalidBytes ? pcNow : c.logger);
  }
}

// With start at time the model shows the logger's start time, and otherwise the logger's clock;
// the stop time follows the same rule for stop at time. An inactive logger shows its clock for
// both times, whatever the modes.
TEST_F(SetupThreadTest, StartAndStopTimesOfAnActiveLogger) {
  const double clock = Dt(2014, 5, 7, 12, 0, 0);
  const double start = Dt(2014, 6, 1, 8, 30, 0);
  const double stop = Dt(2014, 6, 2, 9, 45, 0);
  struct Case {
    uint8_t startMode, stopMode, state;
    double expectedStart, expectedStop;
  };
  const Case cases[] = {
      {cSTART_AT_TIME, cSTOP_AT_TIME, 0, start, stop},
      {cSTART_AT_TIME, cSTOP_NONE, 0, start, clock},
      {cSTART_BY_BUTTON, cSTOP_AT_TIME, 0, clock, stop},
      {cSTART_AT_TIME, cSTOP_AT_TIME, cSTATE_INACTIVE, clock, clock},  // an inactive logger: its clock
  };
  for (const auto& c : cases) {
    Logger([&](TSimLogger& l) {
      l.Setup.Clock.Freeze(clock);
      l.Setup.StartMode = c.startMode;
      l.Setup.StopMode = c.stopMode;
      l.Setup.StartTime = start;
      l.Setup.StopTime = stop;
      l.bState = c.state;
    });
    // A logger read for the first time: its own start mode decides, not the one of the model before.
    Model() = TKelda();
    Model().bNEW = true;
    ASSERT_TRUE(Run(cCMD_READ_INFO).Done(cCMD_READ_INFO));
    EXPECT_DOUBLE_EQ(Model().REC_STARTTIME, c.expectedStart) << int(c.startMode) << " " << int(c.state);
    EXPECT_DOUBLE_EQ(Model().REC_STOPTIME, c.expectedStop) << int(c.stopMode) << " " << int(c.state);
  }
}

TEST_F(SetupThreadTest, LiveValuesAndMeasurements) {
  // The extremes check that the 16-bit sign survives, and the values differ per channel so that a
  // shifted channel would show.
  const std::array<int16_t, 15> raw{-32768, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 32767};
  Logger([&](TSimLogger& l) {
    for (int ch = 0; ch < 15; ++ch) l.Setup.Channels[ch].Raw = raw[ch];
  });
  ReadLogger();
  // 99 matches none of the raw values, so every channel must be written by the read.
  for (auto& c : Model().CHANNELS) c.iValue = 99;
  ASSERT_TRUE(Run(cCMD_LIVE_VALUES).Done(cCMD_LIVE_VALUES));
  for (int ch = 0; ch < 15; ++ch) EXPECT_EQ(Model().CHANNELS[ch].iValue, raw[ch]) << ch;
  // The live-value command measures with task mask 0x00FF. The measure command uses the thread's
  // TaskMask, here 0x0024, and then picks up channel 4's new raw value 444.
  EXPECT_EQ(Logger([](TSimLogger& l) { return l.Setup.LastMeasureMask; }), 0x00FF);

  Logger([](TSimLogger& l) { l.Setup.Channels[4].Raw = 444; });
  ASSERT_TRUE(Run(cCMD_MEASURE, [](TSetupCommThread_KeldaT9& t) { t.TaskMask = 0x0024; }).Done(cCMD_MEASURE));
  EXPECT_EQ(Logger([](TSimLogger& l) { return l.Setup.LastMeasureMask; }), 0x0024);
  EXPECT_EQ(Model().CHANNELS[4].iValue, 444);
}

TEST_F(SetupThreadTest, StopRecordingAndSwitchOff) {
  ReadLogger();
  // Stopping clears the recording control byte both in the logger and in the model.
  Logger([](TSimLogger& l) { l.bRecCtrl = cREC_CTRL_RECORDING; });
  ASSERT_TRUE(Run(cCMD_STOP_RECORD).Done(cCMD_STOP_RECORD));
  EXPECT_EQ(Logger([](TSimLogger& l) { return l.bRecCtrl; }), 0);
  EXPECT_EQ(Model().REC_CTRL, 0);

  Sim.ClearFrameLog();
  ASSERT_TRUE(Run(cCMD_CHECK).Done(cCMD_CHECK));
  EXPECT_EQ(Codes(Received()), Concat(cPrologue, {{2, 1}}));  // the guards alone

  ASSERT_TRUE(Run(cCMD_SWITCH_OFF).Done(cCMD_SWITCH_OFF));
  EXPECT_TRUE(Logger([](TSimLogger& l) { return l.Setup.SwitchedOff; }));
}

// The line goes away while the command thread waits for a reply (the simulator's side closed): the command ends
// with the serial-port error, and the thread ends too.
TEST_F(SetupThreadTest, LostLineEndsTheCommandWithTheSerialPortError) {
  // The line is cut while the command waits for a reply. A bound shorter than the default 120000
  // ms keeps a stuck thread from holding up the run.
  tz8::test::TLineHangUp hangUp(Sim, 4);
  LimitMs = 20000;
  const TCommandResult result = Run(cCMD_READ_INFO);
  EXPECT_TRUE(hangUp.HungUp());
  EXPECT_EQ(result.Error(), cERR_SERIAL_IO);
}
