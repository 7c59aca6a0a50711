#include "SimSetupState.h"

#include "KeldaProtocol.h"
#include "KeldaT9.h"
#include "Win1252.h"

namespace tz8::sim {

TSimClock::TSimClock() {
  FBase = NowDateTime();
  FSince.start();
}

double TSimClock::Now() const {
  if (FFrozen) return FBase;
  return FBase + static_cast<double>(FSince.elapsed()) / 86400000.0;
}

void TSimClock::Set(double value) {
  FBase = value;
  FSince.restart();
}

void TSimClock::Freeze(double value) {
  FBase = value;
  FFrozen = true;
}

namespace {
TSimChannelInfo FromModel(const TKeldaChannelInfo& i) {
  return {TextToBytes(i.sName, cCHANNEL_TEXT_LEN), TextToBytes(i.sUnit, cCHANNEL_TEXT_LEN),
          static_cast<float>(i.dGain), static_cast<float>(i.dOfs), i.nDispFmt, i.nOption};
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
    c.Info = c.Device;
    c.Base = c.Device;
    c.Disp = c.Device;
    c.Task = cChannelTask[ch];
    c.Raw = cRaw[ch];
  }
  TimerTasks[0] = 0x007F;
  TimerUse[0] = 1;
  TimerPeriods.fill(512);
  Views.fill(cVIEW_EMPTY);
  Views[0] = 0;
  Views[1] = 5;
  TextArea.fill(' ');
  SetTextAreaBytes(*this, cTEXT_NAME_POS, TextToBytes("SIM", cTEXT_NAME_LEN));
  const auto date = CalDateToBytes(BytesToCalDate(14, 4, 6));
  SetTextAreaBytes(*this, cTEXT_CAL_DATE_POS, QByteArray(reinterpret_cast<const char*>(date.data()), 4));
  SetTextAreaBytes(*this, cTEXT_CAL_INFO_POS, TextToBytes("FACTORY", cTEXT_CAL_INFO_LEN));
  SetTextAreaBytes(*this, cTEXT_LOG_NAME_POS, TextToBytes("LOG-TZ8", cTEXT_NAME_LEN));
  SetTextAreaBytes(*this, cTEXT_LOG_MODEL_POS, TextToBytes("TZ8-SIM", cTEXT_NAME_LEN));
  StartTime = StopTime = Clock.Now();
}

QByteArray TextAreaBytes(const TSimSetupState& s, int pos, int len) {
  return QByteArray(reinterpret_cast<const char*>(s.TextArea.data() + pos), len);
}

void SetTextAreaBytes(TSimSetupState& s, int pos, const QByteArray& bytes) {
  for (int i = 0; i < bytes.size() && pos + i < cTEXT_AREA_SIZE; ++i)
    s.TextArea[pos + i] = static_cast<uint8_t>(bytes[i]);
}

}  // namespace tz8::sim
