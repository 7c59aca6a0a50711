/*
 * Implements the logger model's helpers: scaling between raw 16-bit channel values and physical
 * values, channel names, units and display formats, value range checks, conversion of
 * configuration words to flag sets, the factory channel state, and the check of which device
 * classes and PC versions are supported. The scaling functions are static and stateless, while the
 * per-channel methods read the gain and offset of the description in force (CHANNELS[ch].Info).
 * The QuentrixEdition flag picks the variant in several places: the value ranges, the factory
 * rows, the extra TD1/TD2 channels and the accepted device.
 */
#include "KeldaT9.h"

#include <QLocale>
#include <cmath>
#include <limits>

#include "KeldaID.h"
#include "KeldaRegSettings.h"

namespace tz8 {

// The shared device list, the current device (null until one is set) and the demo flag, all
// global.
TKeldaList KeldaList;
TKelda* CurrentKelda = nullptr;
bool DemoMode = false;

namespace {
// Every per-channel accessor below tests this first, so an unknown channel yields 0 or an empty
// text instead of indexing CHANNELS.
bool ChannelOk(uint8_t ch) { return ch < cKELDA_CHANNELS; }

// 2000-01-01 in days since 1899-12-30.
constexpr double cDate2000 = 36526.0;

struct TRange {
  bool bRange;
  float Lo, Hi;
};

// Plausible range per channel, limits inclusive. bRange false means no check: channels 9..13,
// channels above 14, and channel 8 outside the edition.
TRange GetRange(uint8_t ch, bool quentrixEdition) {
  switch (ch) {
    case 0:
      return {true, 0, 14000};
    case 1:
      return {true, -40, 125};
    case 2:
    case 3:
    case 4:
      return {true, -20, 20};
    case 5:
      return {true, 0, 100};
    case 6:
      return quentrixEdition ? TRange{true, -150, 250} : TRange{true, -40, 123.8f};
    case 7:
      return quentrixEdition ? TRange{true, 0, 100} : TRange{true, -55, 125};
    case 8:
      return quentrixEdition ? TRange{true, -150, 250} : TRange{false, 0, 0};
    case 14:
      return {true, 0, 10};
    default:
      return {false, 0, 0};
  }
}

// One factory description: Gain, the display format Fmt and the Option byte; the offset is 0 for
// every row.
struct TFactoryRow {
  const char* Name;
  const char* Unit;
  double Gain;
  uint8_t Fmt;
  uint8_t Option;
};

// Factory channel descriptions of the Tz8 variant (offset always 0).
constexpr TFactoryRow cFactoryTz8[cKELDA_CHANNELS] = {
    {"p", "mbar", 0.1, 1, 0},     {"T_p", "°C", 0.1, 1, 0},     {"ACCx", "g", 0.004, 2, 0},
    {"ACCy", "g", 0.004, 2, 0},   {"ACCz", "g", 0.004, 2, 0},   {"RH1", "%rH", 0.1, 1, 2},
    {"T1", "°C", 0.1, 1, 2},      {"RH2", "%rH", 0.1, 1, 2},    {"T2", "°C", 0.1, 1, 2},
    {"L", "kLux", 0.004, 2, 0},   {"A1", "V", 0.0006104, 2, 0}, {"A2", "V", 0.0006104, 2, 0},
    {"A3", "V", 0.0006104, 2, 0}, {"A4", "V", 0.0006104, 2, 0}, {"BAT", "V", 0.001465, 2, 3},
};
// Rows of the other variant where it differs.
constexpr TFactoryRow cFactoryOther5to8[4] = {
    {"RH", "%rH", 0.01, 2, 0}, {"T_RH", "°C", 0.01, 2, 0}, {"T", "°C", 0.0625, 2, 0}, {"", "", 1, 0, 0}};
}  // namespace

// ---- scaling -----------------------------------------------------------------------------------------------

float TKelda::CalcValue(int16_t x, float gain, float ofs) {
  // Computed in double, then narrowed: x = 1234, gain 0.1, ofs 0 gives 123.4.
  return static_cast<float>(static_cast<double>(x) * gain + ofs);
}

int16_t TKelda::CalcInvValue(float value, float gain, float ofs) {
  // A zero gain makes q infinite or NaN, which the next check turns into 0.
  const double q = (static_cast<double>(value) - ofs) / static_cast<double>(gain);
  // Rounding needs an integer to round to: no number, infinity and values beyond 64 bits fail.
  if (!std::isfinite(q) || std::fabs(q) >= 9.2e18) return 0;
  const double r = std::nearbyint(q);  // the default rounding mode: to nearest, halves to even
  // Only the low 16 bits are kept, so out-of-range results wrap: q = 40000 gives -25536.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(r) & 0xFFFF));
}

float TKelda::CalcChValue(uint8_t ch, int16_t x) const {
  if (!ChannelOk(ch)) return 0;
  const auto& info = CHANNELS[ch].Info;
  return CalcValue(x, static_cast<float>(info.dGain), static_cast<float>(info.dOfs));
}

float TKelda::GetChValue(uint8_t ch) const {
  if (!ChannelOk(ch)) return 0;
  return CalcChValue(ch, CHANNELS[ch].iValue);
}

int16_t TKelda::CalcInvChValue(uint8_t ch, float value) const {
  if (!ChannelOk(ch)) return 0;
  const auto& info = CHANNELS[ch].Info;
  return CalcInvValue(value, static_cast<float>(info.dGain), static_cast<float>(info.dOfs));
}

// Note the parameter order: offset before gain.
float TKelda::CalcY(int16_t x, float ofs, float gain) { return static_cast<float>(x) * gain + ofs; }
float TKelda::CalcY(float x, float ofs, float gain) { return x * gain + ofs; }
float TKelda::CalcX(float y, float ofs, float gain) { return (y - ofs) / gain; }

float TKelda::CalcY(float x, float X0, float Y0, float X1, float Y1) {
  // All four points zero means no calibration, so x is returned unchanged. Example: points (0, 10)
  // and (100, 110) give gain 1 and offset 10, so x = 5 gives 15.
  if (X0 == 0 && Y0 == 0 && X1 == 0 && Y1 == 0) return x;
  const float gain = (Y1 - Y0) / (X1 - X0);
  const float ofs = Y0 - X0 * gain;
  return x * gain + ofs;
}

float TKelda::CalcX(float y, float X0, float Y0, float X1, float Y1) {
  // Inverse of the same two-point line.
  if (X0 == 0 && Y0 == 0 && X1 == 0 && Y1 == 0) return y;
  const float gain = (Y1 - Y0) / (X1 - X0);
  const float ofs = Y0 - X0 * gain;
  return (y - ofs) / gain;
}

bool TKelda::ConvertSMB(int16_t& ret, int16_t inp) {
  const uint16_t u = static_cast<uint16_t>(inp);
  // Bits 0..13 form a signed 14-bit value, with bit 13 copied into bits 14 and 15. 0x3FFF gives -1
  // and 0x4005 gives 5. The result is bit 14; bit 15 is ignored.
  uint16_t v = u & 0x3FFF;
  if (v & 0x2000) v |= 0xC000;
  ret = static_cast<int16_t>(v);
  return (u & 0x4000) != 0;
}

// ---- names, formats, checks --------------------------------------------------------------------------------

QString TKelda::GetChName(uint8_t ch) const {
  if (ChannelOk(ch)) return CHANNELS[ch].Info.sName;
  // Past the real channels, only the edition knows the two extra channel numbers.
  if (QuentrixEdition && ch == cCH_TD1) return QStringLiteral("TD1");
  if (QuentrixEdition && ch == cCH_TD2) return QStringLiteral("TD2");
  return {};
}

QString TKelda::GetChUnit(uint8_t ch) const {
  if (ChannelOk(ch)) return CHANNELS[ch].Info.sUnit;
  if (QuentrixEdition && (ch == cCH_TD1 || ch == cCH_TD2)) return QStringLiteral("°C");
  return {};
}

// An unknown channel gets format 0, which shows no decimals.
uint8_t TKelda::GetChFmt(uint8_t ch) const { return ChannelOk(ch) ? CHANNELS[ch].Info.nDispFmt : 0; }

QString TKelda::GetValueStr(uint8_t ch, float value) const {
  return FormatDisplayValue(ChannelOk(ch) ? CHANNELS[ch].Info.nDispFmt : 0, value);
}

bool TKelda::IsValidValue(uint8_t ch, float value, bool checkRange, bool quentrixEdition) {
  // NaN is always invalid. Infinity passes when no range applies.
  if (std::isnan(value)) return false;
  if (!checkRange) return true;
  const TRange r = GetRange(ch, quentrixEdition);
  return !r.bRange || (value >= r.Lo && value <= r.Hi);
}

bool TKelda::IsValidValue(uint8_t ch, float value) const {
  // Whether the range is checked comes from the stored general settings.
  return IsValidValue(ch, value, RegGeneral.bRegCheckRange, QuentrixEdition);
}

// LOG_NAME is used only when the internal configuration has the user-name flag; otherwise the
// model name of the class is used.
QString TKelda::GetTypeName() const { return FM_INT_CFG.Contains(cINT_USER_NAME) ? LOG_NAME : GetModelName(ID_CLASS); }

TINT_CFG_SET TKelda::Word2Cfg(uint16_t w) {
  // Only these four bits survive; every other bit of the word is dropped.
  return TINT_CFG_SET::FromBits(
      w & ((1u << cINT_MS_14BAR) | (1u << cINT_MS_TC) | (1u << cINT_MS_NEG) | (1u << cINT_USER_NAME)));
}
uint16_t TKelda::Cfg2Word(TINT_CFG_SET cfg) { return static_cast<uint16_t>(cfg.Bits()); }
// Only the power-down bit is kept.
TUSR_CFG_SET TKelda::Word2UserCfg(uint16_t w) { return TUSR_CFG_SET::FromBits(w & (1u << cUSR_POWER_DOWN)); }
uint16_t TKelda::UserCfg2Word(TUSR_CFG_SET cfg) { return static_cast<uint16_t>(cfg.Bits()); }

// ---- factory state -------------------------------------------------------------------------------------------

void TKelda::SetDefault(bool quentrixEdition) {
  NAME = QString(12, QLatin1Char(' '));
  CAL_INFO = QString(12, QLatin1Char(' '));
  CAL_DATE = cDate2000;
  ADC_PRETIME = 0;
  USR_CFG = {};
  for (int ch = 0; ch < cKELDA_CHANNELS; ++ch) {
    auto& c = CHANNELS[ch];
    // Base and display descriptions get gain 1, offset 0 and format 0xFF. The description in force
    // (Info) is not touched here.
    const TKeldaChannelInfo blank{QString(), QString(), 1.0, 0.0, 0xFF, 0};
    c.BaseInfo = blank;
    c.DispInfo = blank;
    c.Cal = TKeldaChannelCal{};
    TFactoryRow row = cFactoryTz8[ch];
    // Outside the edition, rows 5..8 come from the other table and A1..A4 show three decimals.
    if (!quentrixEdition) {
      if (ch >= 5 && ch <= 8) row = cFactoryOther5to8[ch - 5];
      if (ch >= 10 && ch <= 13) row.Fmt = 3;
    }
    c.DeviceInfo =
        TKeldaChannelInfo{QString::fromUtf8(row.Name), QString::fromUtf8(row.Unit), row.Gain, 0.0, row.Fmt, row.Option};
  }
}

void TKelda::SetDefault() { SetDefault(QuentrixEdition); }

TKelda* TKeldaList::Add() {
  // The list owns each device; the returned pointer stays valid while the list holds it.
  FItems.push_back(std::make_unique<TKelda>());
  return FItems.back().get();
}

// ---- module functions ---------------------------------------------------------------------------------------

bool IsSupportedDevice(uint16_t deviceClass, uint16_t versionPC, bool quentrixEdition) {
  // The edition accepts exactly PC version 0x010C. Otherwise the high byte must be 1 and the low
  // byte at most 14: 0x010E passes, 0x010F and 0x0201 fail.
  if (quentrixEdition) return deviceClass == cCLASS_TZ8 && versionPC == 0x010C;
  return deviceClass == cCLASS_KELDAT9 && (versionPC >> 8) == 1 && (versionPC & 0xFF) <= 14;
}

bool IsSupportedDevice(uint16_t deviceClass, uint16_t versionPC) {
  return IsSupportedDevice(deviceClass, versionPC, QuentrixEdition);
}

QString GetDisplayFormat(uint8_t fmt) {
  // Only the low three bits count; 0 and 5..7 give no decimals.
  switch (fmt & 7) {
    case 1:
      return QStringLiteral("0.0");
    case 2:
      return QStringLiteral("0.00");
    case 3:
      return QStringLiteral("0.000");
    case 4:
      return QStringLiteral("0.0000");
    default:
      return QStringLiteral("0");
  }
}

QString FormatDisplayValue(uint8_t fmt, double value) {
  const int f = fmt & 7;
  const int decimals = (f >= 1 && f <= 4) ? f : 0;
  // The C locale always gives '.' as the decimal point and no group separators.
  QString s = QLocale::c().toString(value, 'f', decimals);
  // A value that rounds to zero shows no sign.
  if (s.startsWith(QLatin1Char('-')) && s.count(QLatin1Char('0')) == s.size() - 1 - (decimals > 0 ? 1 : 0))
    s.remove(0, 1);
  return s;
}

}  // namespace tz8
