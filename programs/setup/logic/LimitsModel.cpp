/*
 * Moves the per-channel limit modes and limits L1/L2 between the settings record
 * (FromSettings/ToSettings), the device model (FromDevice/ToDevice) and the limits table.
 * ClampLimitMode is applied on each of these four paths, so a mode out of range arrives as 0 while
 * the float limits pass unchanged. ChannelHasLimitRow and ChannelMayHaveLimit decide which
 * channels get a table row, and LimitRowLayout sizes the rows. ToDevice writes the model first and
 * then builds each channel's audit-log text with LimitModeLogText from the values just written.
 */
#include "LimitsModel.h"

#include <algorithm>

#include "KeldaRegSettings.h"
#include "SetupLog.h"

namespace tz8::setup {

// Record modes run 0..6 and alarm modes 0..4; anything else, negative included, becomes 0
// ("inactive"). For example, record 5 stays 5, alarm 5 becomes 0 and -1 becomes 0.
int ClampLimitMode(TLimitKind kind, int value) {
  const int high = kind == TLimitKind::Alarm ? 4 : 6;
  return value >= 0 && value <= high ? value : 0;
}

QString LimitModeLogText(TLimitKind kind, int mode, TLimitMode tableMode) {
  // Outside cLM_EXT both kinds share the two single-limit texts, so record modes 3..6 and alarm
  // modes 3..4 get an empty text here.
  if (tableMode != cLM_EXT) {
    if (mode == 1) return QStringLiteral("<L1");
    if (mode == 2) return QStringLiteral(">L1");
    return QString();
  }
  // In the extended table the single-limit record modes 1 and 2 compare with L2, while the alarm
  // modes 1 and 2 below compare with L1. Modes 5 and 6 exist only for records.
  if (kind == TLimitKind::Record) {
    switch (mode) {
      case 1:
        return QStringLiteral("<L2");
      case 2:
        return QStringLiteral(">L2");
      case 3:
        return QStringLiteral(">L1 and <L2");
      case 4:
        return QStringLiteral("<L1 or >L2");
      case 5:
        return QStringLiteral("start>L1 stop<L2");
      case 6:
        return QStringLiteral("start<L1 stop>L2");
      default:
        return QString();
    }
  }
  switch (mode) {
    case 1:
      return QStringLiteral("<L1");
    case 2:
      return QStringLiteral(">L1");
    case 3:
      return QStringLiteral(">L1 and <L2");
    case 4:
      return QStringLiteral("<L1 or >L2");
    default:
      return QString();
  }
}

bool ChannelHasLimitRow(int ch, bool quentrixEdition) {
  // Channel 14 and negative numbers never get a row, and channel 8 gets one only in the quentrix
  // edition.
  if (ch < 0 || ch > 13) return false;
  return quentrixEdition || ch != 8;
}

bool ChannelMayHaveLimit(const TKelda& kelda, int ch, bool quentrixEdition) {
  // The row check comes first, so CHANNELS is only indexed for channels 0..13.
  return ChannelHasLimitRow(ch, quentrixEdition) && kelda.CHANNELS[size_t(ch)].bEnabled;
}

TLimitRowLayout LimitRowLayout(int clientHeight, int shownRows) {
  // A negative row count counts as 0. Example: a height of 240 with 5 rows gives 200 / 6 = 33,
  // capped to 30 with no scroll bar. A height of 190 with 6 rows gives 150 / 7 = 21, raised to 25
  // with a scroll bar. A height below 40 gives a negative h and therefore also 25 with a scroll
  // bar.
  const int h = (clientHeight - 40) / (std::max(shownRows, 0) + 1);
  if (h > 30) return {30, false};
  if (h < 25) return {25, true};
  return {h, false};
}

// Mode (the table mode) is left untouched, and the limits are copied without any check.
void TLimitsEdit::FromSettings(const TRegSetup& s) {
  for (size_t i = 0; i < cLIMIT_CHANNELS; ++i) {
    RL_EXT[i] = ClampLimitMode(TLimitKind::Record, s.Limit_RL_EXT[i]);
    AL_EXT[i] = ClampLimitMode(TLimitKind::Alarm, s.Limit_AL_EXT[i]);
    Value1[i] = s.Limit_Value[i];
    Value2[i] = s.Limit_ValueH[i];
  }
}

void TLimitsEdit::ToSettings(TRegSetup& s) const {
  for (size_t i = 0; i < cLIMIT_CHANNELS; ++i) {
    s.Limit_RL_EXT[i] = ClampLimitMode(TLimitKind::Record, RL_EXT[i]);
    s.Limit_AL_EXT[i] = ClampLimitMode(TLimitKind::Alarm, AL_EXT[i]);
    s.Limit_Value[i] = Value1[i];
    s.Limit_ValueH[i] = Value2[i];
  }
}

void TLimitsEdit::FromDevice(const TKelda& kelda) {
  // A logger flagged inactive keeps whatever the edit already held, typically the values
  // FromSettings loaded.
  if (kelda.STATE & cSTATE_INACTIVE) return;
  for (size_t i = 0; i < cLIMIT_CHANNELS; ++i) {
    const TKeldaChannel& c = kelda.CHANNELS[i];
    RL_EXT[i] = ClampLimitMode(TLimitKind::Record, c.lmRec);
    AL_EXT[i] = ClampLimitMode(TLimitKind::Alarm, c.lmAlarm);
    Value1[i] = c.lmValue1;
    Value2[i] = c.lmValue2;
  }
}

bool TLimitsEdit::ChannelHasLimit(const TKelda& kelda, int ch) const {
  // This judges the edit's modes, not the model's, so it reflects unsaved table changes for any
  // enabled channel 0..14.
  if (ch < 0 || ch >= cLIMIT_CHANNELS) return false;
  return kelda.CHANNELS[size_t(ch)].bEnabled && (RL_EXT[size_t(ch)] != 0 || AL_EXT[size_t(ch)] != 0);
}

void TLimitsEdit::ToDevice(TKelda& kelda, bool limitsActive, TSetupLog& log) const {
  for (size_t i = 0; i < cLIMIT_CHANNELS; ++i) {
    TKeldaChannel& c = kelda.CHANNELS[i];
    // With limits off, or for a disabled channel, the else branch zeroes modes, values and bLimit,
    // so no stale limit stays in the model.
    if (c.bEnabled && limitsActive) {
      c.lmAlarm = uint8_t(ClampLimitMode(TLimitKind::Alarm, AL_EXT[i]));
      c.lmRec = uint8_t(ClampLimitMode(TLimitKind::Record, RL_EXT[i]));
      c.bLimit = c.lmAlarm != 0 || c.lmRec != 0;
      c.lmValue1 = Value1[i];
      c.lmValue2 = Value2[i];
    } else {
      c.bLimit = false;
      c.lmRec = c.lmAlarm = 0;
      c.lmValue1 = c.lmValue2 = 0;
    }
  }
  // The second pass reads back the model just written, so disabled channels and channels with both
  // modes 0 get no log text.
  for (size_t i = 0; i < cLIMIT_CHANNELS; ++i) {
    const TKeldaChannel& c = kelda.CHANNELS[i];
    if (c.lmRec == 0 && c.lmAlarm == 0) continue;
    const uint8_t ch = uint8_t(i);
    QString text;
    if (c.lmRec != 0) text += QStringLiteral(", RL:") + LimitModeLogText(TLimitKind::Record, c.lmRec, Mode);
    if (c.lmAlarm != 0) text += QStringLiteral(", AL:") + LimitModeLogText(TLimitKind::Alarm, c.lmAlarm, Mode);
    // L1 is logged for any alarm mode, because all alarm modes use L1, and for record modes 3..6.
    // Record modes 1 and 2 use only L2, as in LimitModeLogText.
    if (c.lmAlarm != 0 || c.lmRec > 2) text += QStringLiteral(", L1=") + kelda.GetValueStr(ch, c.lmValue1);
    // L2 is logged for any record mode and for alarm modes 3 and 4. Example: alarm 1 with record 0
    // gives ", AL:<L1, L1=…" and no L2.
    if (c.lmAlarm > 2 || c.lmRec != 0) text += QStringLiteral(", L2=") + kelda.GetValueStr(ch, c.lmValue2);
    // Channel i goes to log slot i + 1; channel 14 is still within LogAdd's accepted range.
    log.LogAdd(int(i), text);
  }
}

}  // namespace tz8::setup
