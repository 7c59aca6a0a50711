#pragma once
// The simulated logger's set-up state, a part of TSimLogger (its field Setup): timers and task masks, start/stop
// modes, analog and acceleration settings, display block, the 15 channels with their descriptions, calibration
// and limits, service mode, clock, live raw values and formatting. Identification, status and the text area are
// TSimLogger's own fields. Plain data under the logger's lock, so tests set up a logger and assert what the
// program wrote.
#include <QByteArray>
#include <QElapsedTimer>
#include <array>
#include <cstdint>
#include <functional>

#include "SimLiveValues.h"

namespace tz8::loggersim {

// Erase units of the memory: formatting erases units 1023 down to 0, each unit clears eight pages.
constexpr int cSIM_ERASE_UNITS = 1024;
constexpr int cSIM_PAGES_PER_ERASE_UNIT = 8;

// A channel description as the logger stores it: name and unit 6 bytes each.
struct TSimChannelInfo {
  QByteArray Name = QByteArray(6, ' ');
  QByteArray Unit = QByteArray(6, ' ');
  float Gain = 1.0f;
  float Ofs = 0.0f;
  uint8_t Fmt = 0;
  uint8_t Option = 0;
  friend bool operator==(const TSimChannelInfo&, const TSimChannelInfo&) = default;
};

struct TSimChannel {
  TSimChannelInfo Info;    // description in force (7/2..7/5)
  TSimChannelInfo Device;  // factory description (7/6..7/9, written in service block 2)
  TSimChannelInfo Base;    // user's base description (block 2)
  TSimChannelInfo Disp;    // description for the display (block 4)
  bool CalOn = false;      // calibration (block 3)
  float P1S = 0, P1I = 0, P2S = 0, P2I = 0;
  uint8_t Task = 0;                // measuring task that feeds the channel (7/1)
  uint8_t LimitModes = 0;          // recording mode bits 0..2, alarm mode bits 3..5
  int16_t Limit1 = 0, Limit2 = 0;  // raw limits
  int16_t Raw = 0;                 // live raw value (2/2) unless Live scripts the channel
};

// The logger's clock: runs from a set value at host speed, or stands still.
class TSimClock {
 public:
  TSimClock();
  // Days since 1899-12-30.
  double Now() const;
  void Set(double value);
  // A standing clock keeps the value last set (tests that need exact differences).
  void Freeze(double value);
  bool Frozen() const { return FFrozen; }

 private:
  double FBase = 0;
  bool FFrozen = false;
  QElapsedTimer FSince;
};

struct TSimSetupState {
  TSimSetupState();

  // Task mask of each timer (bit j = task j runs on it), the use byte last written, the periods (1/512 s).
  std::array<uint16_t, 8> TimerTasks{};
  std::array<uint8_t, 8> TimerUse{};
  std::array<uint32_t, 8> TimerPeriods{};
  uint8_t StartMode = 1, StopMode = 0, RecOpt = 0;
  double StartTime = 0, StopTime = 0;  // 13/2, 13/4 (whole minutes)
  double RecordClockSeen = 0;          // the logger's clock when the recording state machine last looked
  uint8_t AdcMode = 1;                 // fast analog option present
  bool AdcFast = false;
  uint16_t AdcFastRate = 100;
  uint16_t AdcPretime = 0;
  uint8_t AccMode = 1;   // acceleration speed option present
  uint8_t AccSpeed = 0;  // 0 slow, 1 fast, 2 peak
  uint8_t HumidityFast = 0;
  uint16_t UserCfg = 0;
  uint16_t IntChannelHw = 0x7FFF;
  uint16_t IntChannelActive = 0x7FFF;
  uint8_t VwMode = 1;  // display present
  uint8_t VwCtrl = 0, VwDmvView = 0, VwDmcChannel = 0;
  std::array<uint8_t, 16> Views{};
  uint16_t ChannelMask = 0x7FFF;
  uint16_t LimitMask = 0;
  std::array<TSimChannel, 15> Channels{};
  TSimLiveValues Live;  // scripted live values (constant, sequence, out of range) per channel

  TSimClock Clock;
  bool InvalidClock = false;  // 12/0 answers with bytes that form no date-time

  // Sessions: the configuration block open (5/5 .. 5/4) and the service block open (15/7 .. 15/6); -1 none.
  int OpenBlock = -1;
  bool ServiceMode = false;
  int OpenServiceBlock = -1;

  // Formatting (10/1 .. 10/2): the erase of one unit n clears pages 8n .. 8n + 7 through the erase hook.
  bool Formatting = false;
  int PollsUntilReady = 0;  // 10/3 polls that answer "busy" after each erase
  bool NeverReady = false;  // fault: 10/3 never answers "ready"
  int BusyPolls = 0;
  std::function<void(uint16_t unit)> EraseHook;
  int EraseCount = 0;
  int LastErasedUnit = -1;

  // Counters and flags of control requests, for tests.
  int Restarts = 0;
  int Starts = 0;
  int Stops = 0;
  bool SwitchedOff = false;
  uint16_t LastMeasureMask = 0;
  int Measurements = 0;
  int TimerWrites = 0;
};

}  // namespace tz8::loggersim
