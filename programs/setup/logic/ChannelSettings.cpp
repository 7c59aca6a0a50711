/*
 * Turns the device model's channel records into what the user-settings page and its dialogs show,
 * and writes confirmed dialogs back. Each channel carries a factory description (DeviceInfo) and
 * optional base and display descriptions, which count as in use by bit 7 of their format byte. The
 * list rows, the dialogs' starting data and the calibration scaling each pick from these layers in
 * their own order. Every per-channel function checks the channel number first and gives its
 * default result for one out of range.
 */
#include "ChannelSettings.h"

#include "SetupTexts.h"
#include "StandardCaptions.h"

namespace tz8::setup {

namespace {
// Out-of-range channels make the functions below return their defaults and ApplyFormatData do
// nothing.
bool ValidChannel(int ch) { return ch >= 0 && ch < cKELDA_CHANNELS; }
}  // namespace

std::vector<TChannelRow> ChannelRows(const TKelda& k) {
  std::vector<TChannelRow> rows;
  for (int ch = 0; ch < cKELDA_CHANNELS; ++ch) {
    const TKeldaChannel& c = k.CHANNELS[size_t(ch)];
    if (c.bEnabled && c.DeviceInfo.nOption < cOPTION_NOT_LISTED) rows.push_back(ChannelRow(k, ch));
  }
  return rows;
}

TChannelRow ChannelRow(const TKelda& k, int ch) {
  TChannelRow row;
  row.ch = ch;
  row.caption = QString::number(ch + 1);
  if (!ValidChannel(ch)) return row;
  const TKeldaChannel& c = k.CHANNELS[size_t(ch)];
  const TKeldaChannelInfo* info = &c.DeviceInfo;
  bool modified = false;
  // Display wins over base, base over factory; "modified" is yes as soon as either user layer is
  // in use.
  if (InfoInUse(c.DispInfo)) {
    info = &c.DispInfo;
    modified = true;
  } else if (InfoInUse(c.BaseInfo)) {
    info = &c.BaseInfo;
    modified = true;
  }
  row.name = info->sName;
  row.unit = info->sUnit;
  row.format = GetDisplayFormat(info->nDispFmt);
  row.modified = GetLanguageText(modified ? rsYes : rsNo);
  // A nonzero factory option shows "not changeable" whatever Cal.bEnabled holds, matching
  // CanCalibrate.
  if (c.DeviceInfo.nOption != 0)
    row.calibration = GetLanguageText(rsNotChangeable);
  else
    row.calibration = GetLanguageText(c.Cal.bEnabled ? rsYes : rsNo);
  return row;
}

uint16_t ClampPretime(long long value) {
  if (value > cMAX_ADC_PRETIME) return cMAX_ADC_PRETIME;
  if (value < 0) return 0;
  return uint16_t(value);
}

namespace {
void FillUserSide(TChannelFormatData& d, const TKeldaChannelInfo& user) {
  d.sUserName = user.sName;
  d.sUserUnit = user.sUnit;
  d.dGain = user.dGain;
  d.dOfs = user.dOfs;
  d.nUserFmt = user.nDispFmt;
  // Name, unit, gain and offset are copied even for an unused description, so the dialog shows the
  // last stored values.
  d.bUserName = InfoInUse(user);
}
void FillBaseSide(TChannelFormatData& d, const TKeldaChannelInfo& base) {
  d.sBaseName = base.sName;
  d.sBaseUnit = base.sUnit;
  d.nBaseFmt = base.nDispFmt;
}
}  // namespace

TChannelFormatData BaseFormatData(const TKelda& k, int ch) {
  TChannelFormatData d;
  d.mode = 0;
  d.channel = ch;
  if (!ValidChannel(ch)) return d;
  const TKeldaChannel& c = k.CHANNELS[size_t(ch)];
  FillBaseSide(d, c.DeviceInfo);
  FillUserSide(d, c.BaseInfo);
  return d;
}

TChannelFormatData DisplayFormatData(const TKelda& k, int ch) {
  TChannelFormatData d;
  d.mode = 1;
  d.channel = ch;
  if (!ValidChannel(ch)) return d;
  const TKeldaChannel& c = k.CHANNELS[size_t(ch)];
  // The display dialog builds on the base description when that is in use, otherwise on the
  // factory one.
  FillBaseSide(d, InfoInUse(c.BaseInfo) ? c.BaseInfo : c.DeviceInfo);
  FillUserSide(d, c.DispInfo);
  return d;
}

void ApplyFormatData(TKelda& k, const TChannelFormatData& d) {
  if (!ValidChannel(d.channel)) return;
  TKeldaChannel& c = k.CHANNELS[size_t(d.channel)];
  TKeldaChannelInfo& info = d.mode == 0 ? c.BaseInfo : c.DispInfo;
  // Only the low three format bits are kept; the unused bit is set when the user side is off,
  // while name, unit, gain and offset are still stored.
  info.nDispFmt = uint8_t((d.nUserFmt & 7) | (d.bUserName ? 0 : cINFO_UNUSED));
  info.sName = d.sUserName;
  info.sUnit = d.sUserUnit;
  info.dGain = d.dGain;
  info.dOfs = d.dOfs;
}

TCalScaling CalScaling(const TKelda& k, int ch) {
  TCalScaling s;
  if (!ValidChannel(ch)) return s;
  const TKeldaChannel& c = k.CHANNELS[size_t(ch)];
  s.name = c.DeviceInfo.sName;
  s.unit = c.DeviceInfo.sUnit;
  s.gain = c.DeviceInfo.dGain;
  s.ofs = c.DeviceInfo.dOfs;
  s.fmt = c.DeviceInfo.nDispFmt;
  if (InfoInUse(c.BaseInfo)) {
    s.name = c.BaseInfo.sName;
    s.unit = c.BaseInfo.sUnit;
    // The two scalings are chained: (raw * devGain + devOfs) * baseGain + baseOfs; e.g. device
    // gain 0.1, offset 0 and base gain 2, offset 5 give gain 0.2, offset 5.
    s.gain = c.DeviceInfo.dGain * c.BaseInfo.dGain;
    s.ofs = c.BaseInfo.dGain * c.DeviceInfo.dOfs + c.BaseInfo.dOfs;
    s.fmt = c.BaseInfo.nDispFmt;
  }
  return s;
}

bool CanCalibrate(const TKelda& k, int ch) {
  return ValidChannel(ch) && k.CHANNELS[size_t(ch)].DeviceInfo.nOption == 0;
}

uint16_t ChannelTaskMask(const TKelda& k, int ch) {
  if (!ValidChannel(ch)) return 0;
  const int task = k.CHANNELS[size_t(ch)].nTask;
  // Task 3 gives 0x0008; a task of 16 or more gives 0, since its bit would not fit the 16-bit
  // mask.
  return task < 16 ? uint16_t(1u << task) : uint16_t(0);
}

bool OffersFahrenheit(int ch) { return ch == 1 || ch == 6 || ch == 7 || ch == 8; }

}  // namespace tz8::setup
