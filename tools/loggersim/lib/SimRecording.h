#pragma once
// The simulated logger's recording: the state machine that the start and stop requests, the logger's clock, the
// push-button and the control input drive, and a decoded view of the stored recording set-up for tests.
//
// States (STATE bit 0 and REC_CTRL bits 0, 1):
//   idle       STATE inactive, neither waiting nor recording
//   waiting    a start was requested and its condition has not come yet (a start time, the button, the input)
//   recording  the logger records; a stop request, the stop time, the button or the input ends it
// A start (6/0) with start mode 1 records at once; modes 2, 3, 4 wait. A stop (6/1) returns to idle.
// Every request first lets the clock act (AdvanceRecording), so a start or stop time that has come is seen by the
// next request (a start time counts when the clock reaches it, a stop time once it has passed). Functions here expect
// the logger's lock to be held (they are called from handlers, or by tests inside TSimLogger::Locked).
#include <array>
#include <cstdint>

#include "SimLogger.h"

namespace tz8::loggersim {

enum class TSimRecordState { Idle, Waiting, Recording };

TSimRecordState RecordState(const TSimLogger& l);

// 6/0 and 6/1.
void StartRecording(TSimLogger& l);
void StopRecording(TSimLogger& l);
// Start and stop times reached by the logger's clock.
void AdvanceRecording(TSimLogger& l);
// The push-button was pressed: starts a logger waiting for it (start mode 3), stops a recording stopped by it
// (stop mode 3).
void PressButton(TSimLogger& l);
// The control input changes its level (true = high). With REC_OPT bit 1 the input is active high, else active low:
// becoming active starts a logger waiting for it (start mode 4), becoming inactive stops a recording stopped by it
// (stop mode 4).
void SetControlInput(TSimLogger& l, bool high);

// The stored recording set-up, decoded as the device model holds it.
struct TSimRecordSetup {
  std::array<uint8_t, 16> Task{};  // 1-based timer number of each task, 0 = off (from the timers' task masks)
  std::array<uint32_t, 8> Tmr{};   // timer periods, 1/512 s
  uint8_t StartMode = 0, StopMode = 0, RecOpt = 0;
  double StartTime = 0, StopTime = 0;
  uint8_t AccSpeed = 0;
  uint8_t HumidityFast = 0;
  uint16_t LimitMask = 0;
  struct TLimit {
    uint8_t Rec = 0, Alarm = 0;  // modes
    int16_t Raw1 = 0, Raw2 = 0;  // raw limits
  };
  std::array<TLimit, 15> Limits{};  // only channels of LimitMask hold values
};
TSimRecordSetup StoredRecordSetup(const TSimLogger& l);

}  // namespace tz8::loggersim
