/*
 * Keeps the recording state in two logger bytes: the inactive bit of bState and the waiting and
 * recording bits of bRecCtrl, which SetState rewrites together. Start and stop requests, the
 * clock, the button and the input each check the current state and the set-up's start or stop mode
 * before moving it. StartRecording also stores the clock reading that AdvanceRecording compares
 * against, so a start time counts only when crossed after the start. StoredRecordSetup decodes the
 * timer task masks and the channel limits into a flat structure.
 */
#include "SimRecording.h"

#include "KeldaT9.h"

namespace tz8::loggersim {

namespace {

constexpr uint8_t cCTRL_BITS = cREC_CTRL_WAITING | cREC_CTRL_RECORDING;

// Both control bits are cleared before one is set, so waiting and recording are never set
// together; other bRecCtrl bits are kept.
void SetState(TSimLogger& l, TSimRecordState state) {
  l.bRecCtrl = uint8_t(l.bRecCtrl & ~cCTRL_BITS);
  switch (state) {
    case TSimRecordState::Idle:
      l.bState |= cSTATE_INACTIVE;
      break;
    case TSimRecordState::Waiting:
      l.bState &= uint8_t(~cSTATE_INACTIVE);
      l.bRecCtrl |= cREC_CTRL_WAITING;
      break;
    case TSimRecordState::Recording:
      l.bState &= uint8_t(~cSTATE_INACTIVE);
      l.bRecCtrl |= cREC_CTRL_RECORDING;
      break;
  }
}

// With the REC_OPT input-high bit a high level is active; otherwise a low level is.
bool InputActive(const TSimLogger& l, bool high) { return (l.Setup.RecOpt & cREC_OPT_INPUT_HIGH) ? high : !high; }

}  // namespace

TSimRecordState RecordState(const TSimLogger& l) {
  if (l.bRecCtrl & cREC_CTRL_RECORDING) return TSimRecordState::Recording;
  if (l.bRecCtrl & cREC_CTRL_WAITING) return TSimRecordState::Waiting;
  return TSimRecordState::Idle;
}

void StartRecording(TSimLogger& l) {
  // Sets the reference point for AdvanceRecording, so a start time already past at this moment is
  // never treated as reached.
  l.Setup.RecordClockSeen = l.Setup.Clock.Now();
  SetState(l, l.Setup.StartMode == cSTART_IMMEDIATELY ? TSimRecordState::Recording : TSimRecordState::Waiting);
}

void StopRecording(TSimLogger& l) { SetState(l, TSimRecordState::Idle); }

void AdvanceRecording(TSimLogger& l) {
  TSimSetupState& s = l.Setup;
  // Example: start time 100, last reading 90, now 105 starts the logger. Had the reading been 110
  // at the start, before is not below 100 and it keeps waiting.
  const double before = s.RecordClockSeen;
  const double now = s.Clock.Now();
  s.RecordClockSeen = now;
  // The logger starts when its clock reaches the start time; a start time already past when the recording was
  // started is never reached (the set-up program then starts such a logger at once).
  if (RecordState(l) == TSimRecordState::Waiting && s.StartMode == cSTART_AT_TIME && before < s.StartTime &&
      now >= s.StartTime)
    SetState(l, TSimRecordState::Recording);
  // This runs after the start check, so one call can start and then stop when both times have
  // come.
  if (RecordState(l) == TSimRecordState::Recording && s.StopMode == cSTOP_AT_TIME && now >= s.StopTime)
    SetState(l, TSimRecordState::Idle);
}

void PressButton(TSimLogger& l) {
  const TSimSetupState& s = l.Setup;
  // The else-if means one press makes at most one change; a press that starts a recording does not
  // also stop it.
  if (RecordState(l) == TSimRecordState::Waiting && s.StartMode == cSTART_BY_BUTTON)
    SetState(l, TSimRecordState::Recording);
  else if (RecordState(l) == TSimRecordState::Recording && s.StopMode == cSTOP_BY_BUTTON)
    SetState(l, TSimRecordState::Idle);
}

void SetControlInput(TSimLogger& l, bool high) {
  const TSimSetupState& s = l.Setup;
  const bool active = InputActive(l, high);
  // An active level only starts a waiting logger and an inactive one only stops a recording; other
  // states and modes ignore the input.
  if (active && RecordState(l) == TSimRecordState::Waiting && s.StartMode == cSTART_BY_INPUT)
    SetState(l, TSimRecordState::Recording);
  else if (!active && RecordState(l) == TSimRecordState::Recording && s.StopMode == cSTOP_BY_INPUT)
    SetState(l, TSimRecordState::Idle);
}

TSimRecordSetup StoredRecordSetup(const TSimLogger& l) {
  const TSimSetupState& s = l.Setup;
  TSimRecordSetup r;
  // Each timer's 16-bit task mask is turned into a timer number per task. When a task appears in
  // several masks, the highest timer wins. Bit 3 in the mask at index 2 gives Task[3] = 3.
  for (int t = 0; t < 8; ++t) {
    r.Tmr[size_t(t)] = s.TimerPeriods[size_t(t)];
    for (int task = 0; task < 16; ++task)
      if (s.TimerTasks[size_t(t)] & (1u << task)) r.Task[size_t(task)] = uint8_t(t + 1);
  }
  r.StartMode = s.StartMode;
  r.StopMode = s.StopMode;
  r.RecOpt = s.RecOpt;
  r.StartTime = s.StartTime;
  r.StopTime = s.StopTime;
  r.AccSpeed = s.AccSpeed;
  r.HumidityFast = s.HumidityFast;
  r.LimitMask = s.LimitMask;
  // Channels outside LimitMask keep zero limits.
  for (int ch = 0; ch < 15; ++ch) {
    if (!(s.LimitMask & (1u << ch))) continue;
    const TSimChannel& c = s.Channels[size_t(ch)];
    // LimitModes holds the record mode in bits 0..2 and the alarm mode in bits 3..5, matching
    // TLimit's Rec, Alarm order.
    r.Limits[size_t(ch)] = {uint8_t(c.LimitModes & 0x07), uint8_t((c.LimitModes >> 3) & 0x07), c.Limit1, c.Limit2};
  }
  return r;
}

}  // namespace tz8::loggersim
