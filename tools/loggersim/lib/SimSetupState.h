#pragma once
// The simulated logger's set-up state: everything the set-up, online and reader commands read and write besides
// the memory pages (text area, timers and task masks, start/stop modes, analog and acceleration settings, display
// block, the 15 channels with their descriptions, calibration and limits, service mode, clock, live raw values,
// formatting). Plain data with public fields, so tests set up a logger and assert what the program wrote.
#include <QByteArray>
#include <QElapsedTimer>

#include <array>
#include <cstdint>
#include <functional>

namespace tz8::sim {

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
  uint8_t Task = 0;        // measuring task that feeds the channel (7/1)
  uint8_t LimitModes = 0;  // recording mode bits 0..2, alarm mode bits 3..5
  int16_t Limit1 = 0, Limit2 = 0;  // raw limits
  int16_t Raw = 0;         // live raw value (2/2)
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

  // Identification (1/0, 1/3) and status (2/0, 2/1, 2/3).
  uint16_t Class = 0x660E;
  uint16_t Version = 0x0203;
  uint16_t VersionPC = 0x010C;
  uint32_t Serial = 1000;
  uint8_t State = 0;     // bit 0 set: inactive
  uint8_t RecCtrl = 0;   // bit 0 waiting, bit 1 recording
  uint16_t RecPage = 0;
  uint16_t RamFill = 0;
  uint16_t StartPage = 0;
  uint16_t StopPage = 8191;

  // Text area: NAME 0..11, calibration date 12..15, CAL_INFO 16..23, LOG_NAME 24..35, LOG_MODEL 36..47.
  std::array<uint8_t, 48> TextArea{};
  // Task mask of each timer (bit j = task j runs on it), the use byte last written, the periods (1/512 s).
  std::array<uint16_t, 8> TimerTasks{};
  std::array<uint8_t, 8> TimerUse{};
  std::array<uint32_t, 8> TimerPeriods{};
  uint8_t StartMode = 1, StopMode = 0, RecOpt = 0;
  double StartTime = 0, StopTime = 0;  // 13/2, 13/4 (whole minutes)
  uint8_t AdcMode = 1;                 // fast analog option present
  bool AdcFast = false;
  uint16_t AdcFastRate = 100;
  uint16_t AdcPretime = 0;
  uint8_t AccMode = 1;                 // acceleration speed option present
  uint8_t AccSpeed = 0;                // 0 slow, 1 fast, 2 peak
  uint8_t HumidityFast = 0;
  uint16_t UserCfg = 0;
  uint16_t Accu = 0xFFFF;              // battery capacity (1/4 word 1, 15/3 word 5)
  uint16_t IntCfg = 0;                 // internal configuration word (1/4 word 3, 15/3 word 3)
  uint16_t IntChannelHw = 0x7FFF;
  uint16_t IntChannelActive = 0x7FFF;
  uint8_t VwMode = 1;                  // display present
  uint8_t VwCtrl = 0, VwDmvView = 0, VwDmcChannel = 0;
  std::array<uint8_t, 16> Views{};
  uint16_t ChannelMask = 0x7FFF;
  uint16_t LimitMask = 0;
  std::array<TSimChannel, 15> Channels{};

  TSimClock Clock;
  bool InvalidClock = false;  // 12/0 answers with bytes that form no date-time

  // Sessions: the configuration block open (5/5 .. 5/4) and the service block open (15/7 .. 15/6); -1 none.
  int OpenBlock = -1;
  bool ServiceMode = false;
  int OpenServiceBlock = -1;

  // Formatting (10/1 .. 10/2): the erase of one unit n clears pages 8n .. 8n + 7 through the erase hook.
  bool Formatting = false;
  int PollsUntilReady = 0;    // 10/3 polls that answer "busy" after each erase
  bool NeverReady = false;    // fault: 10/3 never answers "ready"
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

// Fields of the text area as bytes.
QByteArray TextAreaBytes(const TSimSetupState& s, int pos, int len);
void SetTextAreaBytes(TSimSetupState& s, int pos, const QByteArray& bytes);

}  // namespace tz8::sim
