// The rules that decide whether a recording set-up may be written, in their order, with the exact refusal texts;
// what a passing check writes into the device model; the audit-log line; the copies from a logger and from the
// settings into the page.
#include <gtest/gtest.h>

#include "KeldaDateTime.h"
#include "KeldaRegSettings.h"
#include "QStringPrinter.h"
#include "RecordSetup.h"
#include "SetupLog.h"
#include "SetupTexts.h"

using namespace tz8;
using namespace tz8::setup;

namespace {

// A fixed current time, passed to every check as "now", so the start and stop rules are measured
// against a known moment.
const double cNow = EncodeDateTime(2026, 6, 15, 10, 0, 0);

// A logger with pressure, acceleration, humidity, light, analog inputs and battery.
TKelda Logger() {
  TKelda k;
  // Channels 6 and 8 stay disabled, and channel 9 is the light sensor that a later test switches
  // off.
  for (int ch : {0, 1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14}) k.CHANNELS[size_t(ch)].bEnabled = true;
  return k;
}

// Pressure on t1 at 1 s, start immediately.
TRecordPageValues Page() {
  TRecordPageValues p;
  // Six sensor groups: the first five are enabled on the page, and groupItem 1 in group 0 puts
  // pressure on t1.
  p.groupEnabled = {true, true, true, true, true, false};
  p.groupItem = {1, 0, 0, 0, 0, 0};
  return p;
}

void SetStart(TRecordPageValues& p, double at) { p.startDate = p.startTime = at; }
void SetStop(TRecordPageValues& p, double at) { p.stopDate = p.stopTime = at; }

// Date-time values count days, so seconds are divided by 86400, and adding 28 moves a time by 28
// days.
double Seconds(int s) { return s / 86400.0; }

}  // namespace

TEST(CheckRecordSetup, RefusalsWithTheirTexts) {
  struct Case {
    const char* what;
    std::function<void(TRecordPageValues&)> change;
    const TResString* message;  // null: accepted
  };
  // Each case changes the accepted default page in one way; the expected message pointer names the
  // refusal, and null means accepted.
  const Case cases[] = {
      {"t1 0h0m0s",
       [](TRecordPageValues& p) {
         // A t1 of 0 s in total is refused, while 1 s (next case) is accepted.
         p.t1 = {"0", "0", "0"};
       },
       &rsErrRate},
      {"t1 0h0m1s",
       [](TRecordPageValues& p) {
         p.t1 = {"0", "0", "1"};
       },
       nullptr},
      {"t1 hour 13",
       [](TRecordPageValues& p) {
         // 13 hours, 60 minutes, a negative field and an empty field are each refused for t1.
         p.t1 = {"13", "0", "0"};
       },
       &rsErrRate},
      {"t1 minutes 60",
       [](TRecordPageValues& p) {
         p.t1 = {"0", "60", "0"};
       },
       &rsErrRate},
      {"t1 negative",
       [](TRecordPageValues& p) {
         p.t1 = {"0", "-1", "5"};
       },
       &rsErrRate},
      {"t1 not a number",
       [](TRecordPageValues& p) {
         p.t1 = {"0", "", "5"};
       },
       &rsErrRate},
      {"no t2 (0 s)",
       [](TRecordPageValues& p) {
         // t2 must not be 0 s even though no group of the default page uses it.
         p.t2 = {"0", "0", "0"};
       },
       &rsErrRate},
      {"t2 75 s (t2 fields not checked)",
       [](TRecordPageValues& p) {
         // 75 s is accepted for t2, so its fields are not range-checked the way t1's are.
         p.t2 = {"0", "0", "75"};
       },
       nullptr},
      {"start 30 s from now",
       [](TRecordPageValues& p) {
         p.startMode = 1;
         // A start only 30 s ahead is refused, while 120 s ahead is accepted; 28 days and 1 hour
         // ahead is refused.
         SetStart(p, cNow + Seconds(30));
       },
       &rsErrStartTime},
      {"start in the past",
       [](TRecordPageValues& p) {
         p.startMode = 1;
         SetStart(p, cNow - 1);
       },
       &rsErrStartTime},
      {"start 2 min from now",
       [](TRecordPageValues& p) {
         p.startMode = 1;
         SetStart(p, cNow + Seconds(120));
       },
       nullptr},
      {"start 28 days and 1 hour from now",
       [](TRecordPageValues& p) {
         p.startMode = 1;
         SetStart(p, cNow + 28 + 1.0 / 24);
       },
       &rsErrStartTime},
      {"stop equal to start",
       [](TRecordPageValues& p) {
         // With "Stopp am" ticked, a stop equal to the start or 29 days ahead is refused, while a
         // stop one day after the start is accepted.
         p.startMode = 1;
         p.stopTicked = true;
         SetStart(p, cNow + 1);
         SetStop(p, cNow + 1);
       },
       &rsErrStopTime},
      {"stop beyond 28 days",
       [](TRecordPageValues& p) {
         p.startMode = 1;
         p.stopTicked = true;
         SetStart(p, cNow + 1);
         SetStop(p, cNow + 29);
       },
       &rsErrStopTime},
      {"stop after start",
       [](TRecordPageValues& p) {
         p.startMode = 1;
         p.stopTicked = true;
         SetStart(p, cNow + 1);
         SetStop(p, cNow + 2);
       },
       nullptr},
      {"stop time ignored without \"Stopp am\"",
       [](TRecordPageValues& p) {
         p.startMode = 1;
         SetStart(p, cNow + 1);
         // A stop before now passes because stopTicked stays false.
         SetStop(p, cNow - 5);
       },
       nullptr},
      {"no sensor", [](TRecordPageValues& p) { p.groupItem = {0, 0, 0, 0, 0, 0}; }, &rsErrNoSensor},
      {"a choice in a group the logger lacks", [](TRecordPageValues& p) { p.groupItem = {0, 0, 0, 0, 0, 1}; },
       &rsErrNoSensor},
      {"only fast peak", [](TRecordPageValues& p) { p.groupItem = {0, cITEM_FAST_PEAK, 0, 0, 0, 0}; }, nullptr},
  };
  for (const auto& c : cases) {
    TKelda k = Logger();
    TSetupLog log;
    TRecordPageValues p = Page();
    c.change(p);
    const TRecordCheck r = CheckRecordSetup(p, k, cNow, log);
    // The message is compared by address with the TResString objects, so each refusal must return
    // exactly that object.
    EXPECT_EQ(r.ok, c.message == nullptr) << c.what;
    EXPECT_EQ(r.message, c.message) << c.what;
  }
  // The exact texts (German built in).
  EXPECT_STREQ(rsErrRate.BuiltIn(), "Abbruch, da die Speicherrate t1 oder t2 ungültig ist!");
  EXPECT_STREQ(rsErrNoSensor.BuiltIn(), "Abbruch, da kein Sensor gewählt ist!");
  EXPECT_STREQ(rsErrStartTime.BuiltIn(),
               "Abbruch, da die Startzeit ungültig ist!\r\n(Die Startzeit ist kleiner als die aktuelle Zeit oder die "
               "Zeitspanne ist grösser als 28 Tage.)");
  EXPECT_STREQ(rsErrStopTime.BuiltIn(),
               "Abbruch, da die Stoppzeit ungültig ist!\r\n(Die Stoppzeit ist kleiner als die Startzeit oder die "
               "Zeitspanne ist grösser als 28 Tage.)");
}

// Each case must pass the check; its check function then reads what CheckRecordSetup wrote into k.
TEST(CheckRecordSetup, ModesOptionsTasksAndTimers) {
  struct Case {
    const char* what;
    std::function<void(TRecordPageValues&, TKelda&)> change;
    std::function<void(const TKelda&)> check;
  };
  const Case cases[] = {
      {"push-button, only start", [](TRecordPageValues& p, TKelda&) { p.startMode = 2, p.onlyStart = true; },
       [](const TKelda& k) {
         // Start mode 2 is the push-button; "only start" gives no stop mode, otherwise the stop is
         // by button too (next case).
         EXPECT_EQ(k.REC_STARTMODE, cSTART_BY_BUTTON);
         EXPECT_EQ(k.REC_STOPMODE, cSTOP_NONE);
       }},
      {"push-button", [](TRecordPageValues& p, TKelda&) { p.startMode = 2; },
       [](const TKelda& k) { EXPECT_EQ(k.REC_STOPMODE, cSTOP_BY_BUTTON); }},
      {"control input H, ring unticked",
       [](TRecordPageValues& p, TKelda&) {
         p.startMode = 3;
         p.levelItem = 1;
         p.ringTicked = false;
       },
       [](const TKelda& k) {
         EXPECT_EQ(k.REC_STARTMODE, cSTART_BY_INPUT);
         EXPECT_EQ(k.REC_STOPMODE, cSTOP_BY_INPUT);
         // Start mode 3 uses the control input for start and stop; levelItem 1 adds the input-high
         // bit and the unticked ring adds the ring-off bit, while a ticked ring with level 0
         // leaves REC_OPT at 0.
         EXPECT_EQ(k.REC_OPT, cREC_OPT_RING_OFF | cREC_OPT_INPUT_HIGH);
       }},
      {"ring memory ticked, L active", [](TRecordPageValues& p, TKelda&) { p.ringTicked = true; },
       [](const TKelda& k) {
         EXPECT_EQ(k.REC_STARTMODE, cSTART_IMMEDIATELY);
         EXPECT_EQ(k.REC_OPT, 0);
       }},
      {"humidity on t1 = 3 s",
       [](TRecordPageValues& p, TKelda&) {
         p.groupItem = {0, 0, 1, 0, 0, 0};
         p.t1 = {"0", "0", "3"};
       },
       [](const TKelda& k) {
         EXPECT_EQ(k.TASK[2], 1);
         // Humidity at 3 s gets the fast speed and at 4 s the slow one; on t2 at 2 s it is fast
         // again, so the speed follows the rate of the timer the humidity uses.
         EXPECT_EQ(k.Quentrix_SPEED, cQuentrix_FAST);
       }},
      {"humidity on t1 = 4 s",
       [](TRecordPageValues& p, TKelda&) {
         p.groupItem = {0, 0, 1, 0, 0, 0};
         p.t1 = {"0", "0", "4"};
       },
       [](const TKelda& k) { EXPECT_EQ(k.Quentrix_SPEED, cQuentrix_SLOW); }},
      {"humidity on t2 = 2 s",
       [](TRecordPageValues& p, TKelda&) {
         p.groupItem = {0, 0, 2, 0, 0, 0};
         p.t1 = {"0", "1", "0"};
         p.t2 = {"0", "0", "2"};
       },
       [](const TKelda& k) {
         EXPECT_EQ(k.TASK[2], 2);
         EXPECT_EQ(k.Quentrix_SPEED, cQuentrix_FAST);
       }},
      {"battery, t1 = 10 s",
       [](TRecordPageValues& p, TKelda&) {
         p.t1 = {"0", "0", "10"};
       },
       [](const TKelda& k) {
         // With the battery channel enabled, task 4 gets 7. With t1 at 10 s the timers hold 153600
         // ticks (300 s) and 5120 ticks (10 s); with t1 at 1 h, TMR[6] gets 1843200 ticks (1 h).
         EXPECT_EQ(k.TASK[4], 7);
         EXPECT_EQ(k.TMR[6], 153600u);
         EXPECT_EQ(k.TMR[7], 5120u);
       }},
      {"battery, t1 = 1 h",
       [](TRecordPageValues& p, TKelda&) {
         p.t1 = {"1", "0", "0"};
       },
       [](const TKelda& k) { EXPECT_EQ(k.TMR[6], 1843200u); }},
      {"no battery channel",
       [](TRecordPageValues&, TKelda& k) {
         k.CHANNELS[14].bEnabled = false;
         k.TMR[6] = 77;
       },
       [](const TKelda& k) {
         // Without the battery channel, task 4 is cleared and TMR[6] keeps its earlier 77.
         EXPECT_EQ(k.TASK[4], 0);
         EXPECT_EQ(k.TMR[6], 77u);
       }},
      {"LED, all groups",
       [](TRecordPageValues& p, TKelda&) {
         p.ledTicked = true;
         p.groupItem = {2, 1, 2, 1, 2, 0};
       },
       [](const TKelda& k) {
         // A ticked LED sets task 15 to 8; groups 0 to 5 land on tasks 0, 1, 2, 3, 5 and 7, and
         // acceleration choice 1 sets ACC_SPEED to cACC_SLOW.
         EXPECT_EQ(k.TASK[15], 8);
         EXPECT_EQ((std::array<uint8_t, 6>{k.TASK[0], k.TASK[1], k.TASK[2], k.TASK[3], k.TASK[5], k.TASK[7]}),
                   (std::array<uint8_t, 6>{2, 1, 2, 1, 2, 0}));
         EXPECT_EQ(k.ACC_SPEED, cACC_SLOW);
       }},
      {"fast peak", [](TRecordPageValues& p, TKelda&) { p.groupItem = {0, cITEM_FAST_PEAK, 0, 0, 0, 0}; },
       [](const TKelda& k) {
         // Fast peak leaves task 1 at 0 and uses ACC_SPEED cACC_PEAK instead.
         EXPECT_EQ(k.TASK[1], 0);
         EXPECT_EQ(k.ACC_SPEED, cACC_PEAK);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TKelda k = Logger();
    k.TASK.fill(5);  // tasks of the page start from 0; tasks 6 and 8..14 stay
    TSetupLog log;
    TRecordPageValues p = Page();
    c.change(p, k);
    ASSERT_TRUE(CheckRecordSetup(p, k, cNow, log).ok);
    c.check(k);
    EXPECT_EQ(k.TASK[6], 5);
    EXPECT_EQ(k.TASK[10], 5);
  }
}

TEST(CheckRecordSetup, AuditLogLine) {
  TKelda k = Logger();
  TSetupLog log;
  TRecordPageValues p = Page();
  p.t1 = {"0", "1", "30"};
  p.t2 = {"1", "0", "0"};
  p.groupItem = {1, cITEM_FAST_PEAK, 2, 0, 0, 0};
  p.startMode = 1;
  SetStart(p, EncodeDateTime(2026, 6, 16, 8, 5, 0));
  p.stopTicked = true;
  SetStop(p, EncodeDateTime(2026, 6, 17, 9, 30, 0));
  p.ledTicked = true;
  ASSERT_TRUE(CheckRecordSetup(p, k, cNow, log).ok);
  const QString line =
      log.LogText([](int ch) { return QStringLiteral("N%1").arg(ch); }, [](int) { return QStringLiteral("u"); });
  // Rates are written as hms; start and stop show only the time of day. Group 0 lists CHANNEL0 and
  // CHANNEL1 at t1, the fast peak CHANNEL2 to CHANNEL4 as Peak, and group 2 CHANNEL5 and CHANNEL6
  // at t2.
  EXPECT_EQ(line.toStdString(),
            "RATE:t1=0h1m30s,t2=1h0m0s, RECORD:start:at08:05, stop:at09:30, LED:on"
            ", CHANNEL0: N0/u, t1, CHANNEL1: N1/u, t1, CHANNEL2: N2/u, Peak, CHANNEL3: N3/u, Peak, CHANNEL4: N4/u, Peak"
            ", CHANNEL5: N5/u, t2, CHANNEL6: N6/u, t2");
  EXPECT_EQ(RecordModeText([] {
              TKelda m;
              m.REC_STARTMODE = cSTART_BY_INPUT;
              m.REC_STOPMODE = cSTOP_BY_INPUT;
              // With only the input-high bit set, the ring-off bit is clear and reads as ring
              // buffer; the start is by H-input and the stop by L-input.
              m.REC_OPT = cREC_OPT_INPUT_HIGH;
              return m;
            }())
                .toStdString(),
            "start:by_H-input, stop:by_L-input, options:ring_buffer");
  // 512 timer ticks are one second.
  EXPECT_EQ(RateText(512).toStdString(), "0h0m1s");
}

TEST(RecordPage, DeviceAndSettingsToPage) {
  TKelda k = Logger();
  k.CHANNELS[9].bEnabled = false;  // no light sensor
  k.STATE = 0;
  k.REC_STARTMODE = cSTART_BY_BUTTON;
  k.REC_STOPMODE = cSTOP_AT_TIME;
  k.REC_OPT = cREC_OPT_INPUT_HIGH;
  k.TASK = {1, 9, 2, 1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8};
  k.ACC_SPEED = cACC_PEAK;
  k.TMR[0] = 46080;  // 90 s
  k.TMR[1] = 1843200;
  // Button start reads back as startMode 2 and stop at a time as ticked. TASK[1] = 9 with
  // ACC_SPEED peak reads as fast peak, TASK[15] = 8 as LED on, and 46080 and 1843200 ticks as
  // 0h1m30s and 1h0m0s. TASK[3] = 1 still reads as 0 because the light channel is disabled.
  const TRecordPageValues d = DeviceToRecordValues(k);
  EXPECT_EQ(d.startMode, 2);
  EXPECT_TRUE(d.stopTicked);
  EXPECT_TRUE(d.ringTicked);  // bit 0 clear: ring memory chosen
  EXPECT_EQ(d.levelItem, 1);
  EXPECT_EQ(d.groupItem, (std::array<int, 6>{1, cITEM_FAST_PEAK, 2, 0, 0, 0}));
  EXPECT_TRUE(d.ledTicked);
  EXPECT_EQ(d.t1, (std::array<QString, 3>{"0", "1", "30"}));
  EXPECT_EQ(d.t2, (std::array<QString, 3>{"1", "0", "0"}));
  k.TASK[0] = 3;  // a task value other than 1 and 2 shows "aus"
  EXPECT_EQ(DeviceToRecordValues(k).groupItem[0], 0);

  TRegSetup s;
  s.Rec = {7, 3, 2, 2, -1, 1};
  s.RecRate1 = 90;
  s.RecRate2 = 3600;
  s.RecMode = 3;
  s.RecStartTime = cNow - 1;
  s.RecStopTime = cNow - 2;
  // Stored group values outside a group's choices (7, -1), a choice for the missing light sensor,
  // and a choice in group 5 all become 0, while 3 in group 1 becomes the fast peak. Start and stop
  // times before now are raised to now inside s itself.
  const TRecordPageValues f = SettingsToRecordValues(s, k, cNow);
  EXPECT_EQ(f.groupItem, (std::array<int, 6>{0, cITEM_FAST_PEAK, 2, 0, 0, 0}));
  EXPECT_EQ(f.t1, (std::array<QString, 3>{"0", "1", "30"}));
  EXPECT_EQ(f.startMode, 3);
  EXPECT_DOUBLE_EQ(s.RecStartTime, cNow);
  EXPECT_DOUBLE_EQ(s.RecStopTime, cNow);

  TRegSetup back;
  // Rates go back as seconds, and RecMode 3 is kept only while inputStartEnabled is set; once it
  // is cleared the mode becomes 0.
  RecordValuesToSettings(f, back);
  EXPECT_EQ(back.RecRate1, 90);
  EXPECT_EQ(back.RecRate2, 3600);
  EXPECT_EQ(back.Rec[5], 0);
  EXPECT_EQ(back.RecMode, 3);
  TRecordPageValues noInput = f;
  noInput.inputStartEnabled = false;
  RecordValuesToSettings(noInput, back);
  EXPECT_EQ(back.RecMode, 0);
}
