/*
 * Gives the set-up state its starting values and runs the logger's clock. TSimClock counts days
 * since its base, adding host time measured by QElapsedTimer unless frozen. The constructor copies
 * the factory default description of every channel into all four descriptions and sets tasks,
 * plausible raw values, timer 0, timer periods and views.
 */
#include "SimSetupState.h"

#include "KeldaDateTime.h"
#include "KeldaProtocol.h"
#include "KeldaT9.h"

namespace tz8::loggersim {

TSimClock::TSimClock() {
  FBase = DateTimeNow();
  FSince.start();
}

double TSimClock::Now() const {
  if (FFrozen) return FBase;
  // Elapsed milliseconds become days: 12 hours, 43,200,000 ms, add 0.5.
  return FBase + static_cast<double>(FSince.elapsed()) / 86400000.0;
}

void TSimClock::Set(double value) {
  FBase = value;
  FSince.restart();
}

void TSimClock::Freeze(double value) {
  FBase = value;
  // The timer is not restarted here, and no shown method clears the frozen flag once set.
  FFrozen = true;
}

namespace {
TSimChannelInfo FromModel(const TKeldaChannelInfo& i) {
  return {TextToBytes(i.sName, cCHANNEL_TEXT_LEN),
          TextToBytes(i.sUnit, cCHANNEL_TEXT_LEN),
          static_cast<float>(i.dGain),
          static_cast<float>(i.dOfs),
          i.nDispFmt,
          i.nOption};
}

// The task of each channel: pressure pair, acceleration, humidity pair 1, humidity pair 2, light, analog, battery.
constexpr uint8_t cChannelTask[15] = {0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 5, 5, 5, 5, 6};
// Plausible raw readings: 1013.2 mbar, 21.5 °C, 0 / 0 / 1 g, 45.0 %rH, 22.0 °C, ...
constexpr int16_t cRaw[15] = {10132, 215, 0, 0, 250, 450, 220, 500, 210, 1250, 1638, 3277, 0, -1, 2457};
}  // namespace

TSimSetupState::TSimSetupState() {
  TKelda factory;
  factory.SetDefault();
  for (int ch = 0; ch < 15; ++ch) {
    auto& c = Channels[ch];
    c.Device = FromModel(factory.CHANNELS[ch].DeviceInfo);
    // The description in force, the base and the display descriptions all start as copies of the
    // factory one.
    c.Info = c.Device;
    c.Base = c.Device;
    c.Disp = c.Device;
    c.Task = cChannelTask[ch];
    c.Raw = cRaw[ch];
  }
  // Bits 0..6 set: tasks 0 to 6 all run on timer 0, and every timer's period starts at 512 ticks,
  // one second.
  TimerTasks[0] = 0x007F;
  TimerUse[0] = 1;
  TimerPeriods.fill(512);
  Views.fill(cVIEW_EMPTY);
  Views[0] = 0;
  Views[1] = 5;
  StartTime = StopTime = Clock.Now();
}

}  // namespace tz8::loggersim
