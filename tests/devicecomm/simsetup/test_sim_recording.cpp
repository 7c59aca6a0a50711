// The simulated logger's recording state machine: how each start mode waits and starts, how each stop mode ends a
// recording, and the decoded view of the stored set-up that the set-up program's tests read.
#include <gtest/gtest.h>

#include "KeldaDateTime.h"
#include "KeldaProtocol.h"
#include "KeldaT9.h"
#include "SimRecording.h"
#include "SimSetupRequests.h"

using namespace tz8;
using namespace tz8::loggersim;

namespace {

// Sends one request through the set-up handler and returns only the kind of answer; the reply
// itself is dropped.
TSimAnswer Ask(TSimLogger& l, const TKeldaRequest& rq) {
  TKeldaReply reply;
  return HandleSetupRequest(l, rq, reply);
}

// Writes start mode, stop mode and option in one modes request, then sends the start request. A
// failed ASSERT_EQ here ends only this helper, not the calling test.
void Start(TSimLogger& l, uint8_t startMode, uint8_t stopMode, uint8_t opt = 0) {
  ASSERT_EQ(Ask(l, TKeldaRequest(cRQ_SET_REC_MODES)
                       .Set(cFLD_START_MODE, startMode)
                       .Set(cFLD_STOP_MODE, stopMode)
                       .Set(cFLD_REC_OPT, opt)),
            TSimAnswer::Reply);
  ASSERT_EQ(Ask(l, TKeldaRequest(cRQ_START)), TSimAnswer::Reply);
}

// Treats base as a count of days, with 1440 minutes in a day, so Minutes(t0, 5) is t0 + 5/1440,
// about t0 + 0.00347.
double Minutes(double base, int m) { return base + m / 1440.0; }

}  // namespace

// With the clock frozen at t0 and the start time five minutes later, every mode has to wait. The
// start request clears cSTATE_INACTIVE, yet the state stays Waiting until the case's own trigger
// arrives.
TEST(SimRecording, EachStartModeWaitsForItsCondition) {
  const double t0 = EncodeDateTime(2026, 3, 1, 10, 0, 0);
  struct Case {
    const char* what;
    uint8_t startMode;
    uint8_t opt;
    std::function<void(TSimLogger&)> trigger;  // what makes a waiting logger record
  };
  const Case cases[] = {
      {"at a time", cSTART_AT_TIME, 0, [t0](TSimLogger& l) { l.Setup.Clock.Freeze(Minutes(t0, 5)); }},
      {"push-button", cSTART_BY_BUTTON, 0, [](TSimLogger& l) { PressButton(l); }},
      {"input active low", cSTART_BY_INPUT, 0, [](TSimLogger& l) { SetControlInput(l, false); }},
      {"input active high", cSTART_BY_INPUT, cREC_OPT_INPUT_HIGH, [](TSimLogger& l) { SetControlInput(l, true); }},
  };
  for (const auto& c : cases) {
    TSimLogger l;
    // The logger begins inactive so that the test can see the start request clear the flag.
    l.bState = cSTATE_INACTIVE;
    l.Setup.Clock.Freeze(t0);
    l.Setup.StartTime = Minutes(t0, 5);
    Start(l, c.startMode, cSTOP_NONE, c.opt);
    AdvanceRecording(l);
    EXPECT_EQ(RecordState(l), TSimRecordState::Waiting) << c.what;
    EXPECT_EQ(l.bState & cSTATE_INACTIVE, 0) << c.what;
    // The wrong triggers do nothing.
    if (c.startMode != cSTART_BY_BUTTON) PressButton(l);
    // For the button and time modes, the input is raised and lowered again; neither edge may start
    // a recording.
    if (c.startMode != cSTART_BY_INPUT) SetControlInput(l, true), SetControlInput(l, false);
    // For input modes, the input is set to its inactive level: high when active low, and low when
    // active high.
    if (c.startMode == cSTART_BY_INPUT) SetControlInput(l, !(c.opt & cREC_OPT_INPUT_HIGH));
    AdvanceRecording(l);
    EXPECT_EQ(RecordState(l), TSimRecordState::Waiting) << c.what;
    c.trigger(l);
    AdvanceRecording(l);
    EXPECT_EQ(RecordState(l), TSimRecordState::Recording) << c.what;
    // Only the low two bits of bRecCtrl are compared with cREC_CTRL_RECORDING.
    EXPECT_EQ(l.bRecCtrl & 0x03, cREC_CTRL_RECORDING) << c.what;
  }
}

// An immediate start is already Recording after the start request, without any AdvanceRecording.
// With cSTOP_NONE only the stop request returns the logger to Idle and sets cSTATE_INACTIVE again.
TEST(SimRecording, ImmediateStartRecordsAndStopRequestEndsIt) {
  TSimLogger l;
  l.bState = cSTATE_INACTIVE;
  Start(l, cSTART_IMMEDIATELY, cSTOP_NONE);
  EXPECT_EQ(RecordState(l), TSimRecordState::Recording);
  EXPECT_EQ(l.bState & cSTATE_INACTIVE, 0);
  PressButton(l);  // no stop mode: the button does nothing
  EXPECT_EQ(RecordState(l), TSimRecordState::Recording);
  ASSERT_EQ(Ask(l, TKeldaRequest(cRQ_STOP)), TSimAnswer::Reply);
  EXPECT_EQ(RecordState(l), TSimRecordState::Idle);
  EXPECT_EQ(l.bState & cSTATE_INACTIVE, cSTATE_INACTIVE);
}

// Each case reaches Recording through its start trigger, then its stop trigger must leave the
// logger Idle and inactive. In the time case the clock jumps to 65 minutes, past the stop time at
// 60.
TEST(SimRecording, EachStopModeEndsARecording) {
  const double t0 = EncodeDateTime(2026, 3, 1, 10, 0, 0);
  struct Case {
    const char* what;
    uint8_t startMode, stopMode, opt;
    std::function<void(TSimLogger&)> start, stop;
  };
  const auto press = [](TSimLogger& l) { PressButton(l); };
  const Case cases[] = {
      {"stop at a time", cSTART_AT_TIME, cSTOP_AT_TIME, 0,
       [t0](TSimLogger& l) { l.Setup.Clock.Freeze(Minutes(t0, 5)); },
       [t0](TSimLogger& l) { l.Setup.Clock.Freeze(Minutes(t0, 65)); }},
      {"push-button", cSTART_BY_BUTTON, cSTOP_BY_BUTTON, 0, press, press},
      {"input, active high", cSTART_BY_INPUT, cSTOP_BY_INPUT, cREC_OPT_INPUT_HIGH,
       [](TSimLogger& l) { SetControlInput(l, true); }, [](TSimLogger& l) { SetControlInput(l, false); }},
  };
  for (const auto& c : cases) {
    TSimLogger l;
    // The stop time lies 55 minutes after the start time.
    l.Setup.Clock.Freeze(t0);
    l.Setup.StartTime = Minutes(t0, 5);
    l.Setup.StopTime = Minutes(t0, 60);
    Start(l, c.startMode, c.stopMode, c.opt);
    c.start(l);
    AdvanceRecording(l);
    ASSERT_EQ(RecordState(l), TSimRecordState::Recording) << c.what;
    c.stop(l);
    AdvanceRecording(l);
    EXPECT_EQ(RecordState(l), TSimRecordState::Idle) << c.what;
    EXPECT_EQ(l.bState & cSTATE_INACTIVE, cSTATE_INACTIVE) << c.what;
  }
  // "nur Start": a push-button start without a stop mode keeps recording when the button is pressed again.
  TSimLogger l;
  Start(l, cSTART_BY_BUTTON, cSTOP_NONE);
  PressButton(l);
  PressButton(l);
  EXPECT_EQ(RecordState(l), TSimRecordState::Recording);
}

// Task is indexed by the bits of the timer task masks, and each entry holds the timer number plus
// one. For example, timer 0 with mask 0x0003 sets tasks 0 and 1 to 1. Timer 1 with mask 0x0044
// sets tasks 2 and 6 to 2. Timer 6 with mask 0x0010 sets task 4 to 7. Timer 7 with mask 0x8000
// sets task 15 to 8.
TEST(SimRecording, StoredSetupDecodesTimersTasksAndLimits) {
  TSimLogger l;
  TSimSetupState& s = l.Setup;
  s.TimerTasks = {0x0003, 0x0044, 0, 0, 0, 0, 0x0010, 0x8000};
  s.TimerPeriods = {512, 1024, 0, 0, 0, 0, 153600, 512};
  s.StartMode = cSTART_BY_BUTTON;
  s.StopMode = cSTOP_NONE;
  s.RecOpt = cREC_OPT_RING_OFF;
  // Bits 0 and 5 are set, so only channels 0 and 5 take part.
  s.LimitMask = 0x0021;
  // As the expected values show, the remainder of LimitModes divided by 8 is Rec and the quotient
  // is Alarm. Here 2 + 8 * 1 gives Rec 2 and Alarm 1, and 3 + 8 * 4 gives Rec 3 and Alarm 4.
  s.Channels[0].LimitModes = 2 + 8 * 1;
  s.Channels[0].Limit1 = -5;
  s.Channels[0].Limit2 = 700;
  s.Channels[5].LimitModes = 3 + 8 * 4;
  s.Channels[7].LimitModes = 1;  // not in the mask: not part of the stored set-up
  const TSimRecordSetup r = StoredRecordSetup(l);
  EXPECT_EQ(r.Task, (std::array<uint8_t, 16>{1, 1, 2, 0, 7, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 8}));
  // The timer periods pass through unchanged, including 153600.
  EXPECT_EQ(r.Tmr, s.TimerPeriods);
  EXPECT_EQ(r.StartMode, cSTART_BY_BUTTON);
  EXPECT_EQ(r.RecOpt, cREC_OPT_RING_OFF);
  EXPECT_EQ(r.Limits[0].Rec, 2);
  EXPECT_EQ(r.Limits[0].Alarm, 1);
  EXPECT_EQ(r.Limits[0].Raw1, -5);
  EXPECT_EQ(r.Limits[0].Raw2, 700);
  EXPECT_EQ(r.Limits[5].Rec, 3);
  EXPECT_EQ(r.Limits[5].Alarm, 4);
  EXPECT_EQ(r.Limits[7].Rec, 0);
}
