// Time texts of the model: relative times, absolute date-times and plain seconds of the X axis.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "DataBase.h"
#include "DataBlocks.h"
#include "KeldaDateTime.h"
#include "NumberFormat.h"

namespace tz8::viewer {

namespace {

// Milliseconds in a day: 24 * 60 * 60 * 1000.
constexpr int64_t cMSecsPerDay = 86400000;

// Two and Three zero-pad to their width; a value outside their range gives "?" rather than a wider
// field.
QString Two(int64_t v) {
  if (v < 0 || v > 99) return QStringLiteral("?");
  return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString Three(int64_t v) {
  if (v < 0 || v > 999) return QStringLiteral("?");
  return QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0'));
}

}  // namespace

// d is in days. D truncates toward zero and the remainder is taken as an absolute value, so a
// negative d above minus one day prints with no sign. signedRel in GetXValueStr therefore passes
// the magnitude and adds the '-' itself.
QString TDataBase::RelTimeStr(int Format, double d) {
  if (!std::isfinite(d)) return QStringLiteral("?");
  // Days and the time of day both come from the total rounded to the millisecond, so 23:59:59.9996 reads as the
  // next whole day and never as day 0 at 00:00:00.000.
  const int64_t total = std::llround(d * cMSecsPerDay);
  const int64_t D = total / cMSecsPerDay;
  int64_t rest = std::llabs(total % cMSecsPerDay);
  const int64_t Z = rest % 1000;
  rest /= 1000;
  const int64_t S = rest % 60;
  rest /= 60;
  const int64_t M = rest % 60;
  const int64_t H = rest / 60;
  const QString day = QString::number(D);
  // For example, d = 1.5 gives D 1 and H 12. Format 1 gives "36:00:00.000", format 3 "1+12:00:00",
  // and the default "1+12:00:00.000". Formats 1, 2, 4 and 5 print their leading count through
  // QString::number, so it is never cut to "?".
  switch (Format) {
    case 1:
      return QString::number(D * 24 + H) + u':' + Two(M) + u':' + Two(S) + u'.' + Three(Z);
    case 2:
      return QString::number(D * 1440 + H * 60 + M) + u':' + Two(S) + u'.' + Three(Z);
    case 3:
      return day + u'+' + Two(H) + u':' + Two(M) + u':' + Two(S);
    case 4:
      return QString::number(D * 24 + H) + u':' + Two(M) + u':' + Two(S);
    case 5:
      return QString::number(D * 1440 + H * 60 + M) + u':' + Two(S);
    case 6:
      return day + u'+' + Two(H) + u':' + Two(M);
    case 7:
      return day + u'+' + Two(H);
    default:
      return day + u'+' + Two(H) + u':' + Two(M) + u':' + Two(S) + u'.' + Three(Z);
  }
}

// Sec is converted to days. FXType 0 formats plain seconds, 1 a relative time, and any other value
// a date-time from cDATE_2000 + FStartTime. In case 0 with FXType 1, the axis format text is read
// as a RelTimeStr format number, for example "3" gives "1+12:00:00"; non-numeric text falls back
// to format 0.
QString TDataBase::GetXValueStr(int nType, double Sec) const {
  const double d = Sec / 24 / 60 / 60;
  auto signedRel = [d] { return d < 0 ? u'-' + RelTimeStr(0, -d) : RelTimeStr(0, d); };
  auto absolute = [this, d](const QString& pattern) { return FormatDateTime(pattern, cDATE_2000 + FStartTime + d); };
  const QString axisFormat = Axis_FormatGet(0);
  switch (nType) {
    case 0:
      if (FXType == 0) return FormatFloat(axisFormat, Sec, u'.');
      if (FXType == 1) {
        bool ok = false;
        const int format = axisFormat.trimmed().toInt(&ok);
        return RelTimeStr(ok ? format : 0, d);
      }
      return absolute(axisFormat);
    case 1:
    case 2:
    case 3:
      if (FXType == 0) {
        const QString& format = nType == 1 ? axisFormat : FCursor_Format[nType == 2 ? 0 : 2];
        return FormatFloat(format, Sec, u'.');
      }
      if (FXType == 1) return RelTimeStr(0, d);
      return FormatDateTimeByKind(1, cDATE_2000 + FStartTime + d);
    case 4:
      if (FXType == 0) return FormatFloat(FCursor_Format[0], Sec, u'.');
      return signedRel();
    case 5:
      if (FXType == 0) return FormatFloat(axisFormat, Sec, u'.');
      return signedRel();
    default:
      return {};
  }
}

// Only active series with points count. With none of them, Min and Max both stay 0.
void TDataBase::GetXMinXMax(double& Min, double& Max) const {
  bool any = false;
  Min = Max = 0;
  for (int c = 0; c < Curve_Count(); ++c) {
    const chart::TChartSeries* s = FChart->Series(c);
    if (!s->Active() || s->Count() == 0) continue;
    const double lo = s->MinXValue();
    const double hi = s->MaxXValue();
    if (!any || lo < Min) Min = lo;
    if (!any || hi > Max) Max = hi;
    any = true;
  }
}

}  // namespace tz8::viewer
