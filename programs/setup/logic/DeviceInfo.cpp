/*
 * Derives the information area's texts from the device model after a command. Channel label
 * positions are counted over enabled channels, the state and free-memory texts follow fixed
 * priorities over the STATE and REC_CTRL flags, and the free-memory text uses the memory forecast
 * with the task rates read through their timers. The clock difference, version and channel value
 * are formatted from single fields.
 */
#include "DeviceInfo.h"

#include <cstdlib>

#include "Forecast.h"
#include "KeldaDateTime.h"
#include "KeldaID.h"
#include "SetupTexts.h"

namespace tz8::setup {

std::array<uint8_t, 16> ChannelPositions(const TKelda& kelda, bool quentrixEdition) {
  std::array<uint8_t, 16> pos;
  pos.fill(cNO_POSITION);
  uint8_t next = 0;
  for (int ch = 0; ch <= 13; ++ch) {
    // In the other variant channel 8 gets no position, and later enabled channels move up; e.g.
    // enabled 0, 2, 9 give positions 0, 1, 2.
    if (!quentrixEdition && ch == 8) continue;
    if (kelda.CHANNELS[size_t(ch)].bEnabled) pos[size_t(ch)] = next++;
  }
  // Channel 14 always sits at 14, however many channels precede it.
  if (kelda.CHANNELS[14].bEnabled) pos[14] = 14;
  return pos;
}

TStateText StateText(const TKelda& kelda) {
  TStateText t;
  // Inactive is checked before recording, recording before waiting; a logger neither recording nor
  // waiting also reads as inactive.
  if (kelda.STATE & cSTATE_INACTIVE) {
    t.state = GetLanguageText(rsInactive);
  } else if (kelda.REC_CTRL & cREC_CTRL_RECORDING) {
    t.state = GetLanguageText(rsRecordActive);
  } else if (kelda.REC_CTRL & cREC_CTRL_WAITING) {
    switch (kelda.REC_STARTMODE) {
      case cSTART_AT_TIME:
        t.state = GetLanguageText(rsRecordStarts);
        t.stateEx = GetLanguageText(rsStartsOn) + FormatDateTime(u" yyyy-MM-dd HH:mm", kelda.REC_STARTTIME);
        break;
      case cSTART_BY_BUTTON:
        t.state = GetLanguageText(rsRecordStarts);
        t.stateEx = GetLanguageText(rsByPushButton);
        break;
      case cSTART_BY_INPUT:
        t.state = GetLanguageText(rsRecordStarts);
        t.stateEx = GetLanguageText(rsByControlInput);
        break;
      default:
        t.state = QStringLiteral("?");
        break;
    }
  } else {
    t.state = GetLanguageText(rsInactive);
  }
  return t;
}

uint32_t TaskRate(const TKelda& kelda, int task) {
  if (task < 0 || task >= cKELDA_TASKS) return 0;
  const uint8_t t = kelda.TASK[size_t(task)];
  if (t == 0 || t > cKELDA_TIMERS) return 0;  // a timer number the logger does not have drives nothing
  return kelda.TMR[size_t(t - 1)];
}

QString MemoryForecastText(const TKelda& kelda, int pages) {
  TForecastData data;
  const auto rate = [&kelda](int task) {
    const uint32_t r = TaskRate(kelda, task);
    // TForecastData holds ints, so rates above INT32_MAX are clamped rather than wrapped negative.
    return r > uint32_t(INT32_MAX) ? INT32_MAX : int(r);
  };
  // Tasks 0, 1, 2, 3 and 5 feed the forecast groups; task 4 is not read.
  data.RATE_P = rate(0);
  data.RATE_ACC = rate(1);
  data.RATE_RH = rate(2);
  data.RATE_LIGHT = rate(3);
  data.RATE_AN = rate(5);
  data.SIZE_P = 2;
  data.SIZE_ACC = 3;
  data.SIZE_RH = 4;
  data.SIZE_LIGHT = 1;
  data.SIZE_AN = 4;
  // The full-memory time is scaled by the share of pages; e.g. 4096 pages give half of it.
  const double seconds = GetForecastMemory(data) * pages / cFORECAST_PAGES;
  return QLatin1Char('[') + FormatForecast(seconds) + QLatin1Char(']');
}

QString FreeMemoryText(const TKelda& kelda) {
  if (kelda.STATE & cSTATE_INACTIVE) return QStringLiteral("100%");
  if (kelda.REC_CTRL & cREC_CTRL_MEMORY_FULL) return QStringLiteral("0%");
  // Only the waiting flag among the low two bits means the whole memory is still free.
  if ((kelda.REC_CTRL & 0x03) == cREC_CTRL_WAITING)
    return QStringLiteral("100% ") + MemoryForecastText(kelda, cFORECAST_PAGES);
  int free;
  // The record pointer runs round the ring of 8192 pages; e.g. STOP 100 and REC 8000 give 292 free
  // pages, 292 * 100 / 8192 = 3 in integer division, so "3% ".
  if (kelda.STOP_PAGE > kelda.REC_PAGE)
    free = int(kelda.STOP_PAGE) - int(kelda.REC_PAGE);
  else
    free = int(kelda.STOP_PAGE) - int(kelda.REC_PAGE) + cFORECAST_PAGES;
  return QString::number(free * 100 / cFORECAST_PAGES) + QStringLiteral("% ") + MemoryForecastText(kelda, free);
}

QString TimeDiffText(const TKelda& kelda) {
  if (!kelda.VALID_DIFFTIME) return QStringLiteral("?");
  const int64_t d = kelda.DIFFTIME;
  const int64_t a = std::llabs(d);
  if (a < 100) return QString::number(d) + QLatin1Char('s');
  // From a day upwards the signed difference is shown in whole hours, truncated toward zero; e.g.
  // -90000 s gives ">-25h".
  if (a >= 86400) return QLatin1Char('>') + QString::number(d / 3600) + QLatin1Char('h');
  // From 100 s to under a day the magnitude goes to format kind 2 as a fraction of a day, and the
  // sign is added in front separately.
  const QString time = FormatDateTimeByKind(2, double(a) / 86400.0);
  return d < 0 ? QLatin1Char('-') + time : time;
}

QString VersionText(const TKelda& kelda) {
  return FormatVersionWord(kelda.ID_VER) + QStringLiteral(" [") + QString::number(kelda.ID_CLASS) + QLatin1Char(']');
}

QString ChannelValueText(const TKelda& kelda, int ch) {
  const uint8_t c = uint8_t(ch);
  const float v = kelda.GetChValue(c);
  QString text = QStringLiteral("?");
  // Both a channel name and a valid value are needed; otherwise the text stays "= ?".
  if (!kelda.GetChName(c).isEmpty() && kelda.IsValidValue(c, v))
    text = kelda.GetValueStr(c, v) + QLatin1Char(' ') + kelda.GetChUnit(c);
  return QStringLiteral("= ") + text;
}

}  // namespace tz8::setup
