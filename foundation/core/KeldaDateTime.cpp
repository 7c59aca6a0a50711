/*
 * Converts between calendar parts and TDateTime, a double counting days from 1899-12-30 with the
 * time of day as its fraction, and between TDateTime and text. Encoding and decoding go through
 * day numbers relative to 1970-01-01 (DaysFromCivil, CivilFromDays), shifted by cDAY_ZERO.
 * TFormatter walks a pattern and expands its tokens from decoded parts and a TFormatSettings,
 * recursing where a token stands for a whole pattern of the settings; TScanner reads date and time
 * text in the field order of ShortDateFormat. Each public function has an overload that uses the
 * program-wide FormatSettings().
 */
#include "KeldaDateTime.h"

#include <QDateTime>
#include <cmath>

namespace tz8 {

namespace {

// Days of the proleptic Gregorian calendar relative to 1970-01-01.
constexpr long long DaysFromCivil(int y, int m, int d) {
  // The year starts in March so the leap day comes last; January and February count to the year
  // before.
  y -= m <= 2;
  // Floored division, so negative years land in the right 400-year cycle.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // doy counts days from March 1: m = 3, d = 1 gives 0; the 153/5 step spreads the 30- and 31-day
  // months.
  const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The offset makes 1970-01-01 day 0: for it era is 4 and doe 135080, which adds up to 719468.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil: doe is the day in the 400-year era (0..146096), yoe the year in
// the era with its leap days taken out, mp the month counted from March (0..11).
void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// TDateTime day numbers are DaysFromCivil minus this value: 1899-12-30 gives 0, 1900-01-01 gives
// 2.
constexpr long long cDAY_ZERO = DaysFromCivil(1899, 12, 30);

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

QString Pad(int v, int width) {
  QString s = QString::number(v);
  // Pads with zeros but never cuts: Pad(5, 2) is "05", Pad(2013, 2) stays "2013".
  if (s.size() < width) s.prepend(QString(width - s.size(), u'0'));
  return s;
}

// ASCII letters only; other characters pass unchanged.
char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

bool StartsWithNoCase(QStringView text, qsizetype pos, QStringView word) {
  // An empty word never matches, so an empty am/pm text in the settings cannot match at every
  // position.
  return !word.isEmpty() && text.mid(pos).startsWith(word, Qt::CaseInsensitive);
}

// ---- formatting -----------------------------------------------------------------------------------------------

class TFormatter {
 public:
  TFormatter(const TDateTimeParts& p, const TFormatSettings& fs) : P(p), Fs(fs) {}

  // Appends the expansion of f to Out. level stops nesting at three levels (0 to 2), so a settings
  // pattern that contains "ddddd", "t" or "c" itself cannot recurse without end.
  void Append(QStringView f, int level) {
    if (level >= 3) return;
    // lastToken keeps the last letter (non-letters do not reset it), so an M directly after an H
    // reads as minutes: in "HH:mm" the m becomes N, in "yyyy-MM" it stays the month.
    char16_t lastToken = u' ';
    qsizetype i = 0;
    // count compares the exact character, so runs are case-sensitive: "Mm" is two one-letter
    // tokens.
    auto count = [&](char16_t c) {
      qsizetype n = 1;
      while (i + n < f.size() && f[i + n].unicode() == c) ++n;
      return int(n);
    };
    while (i < f.size()) {
      const char16_t c = f[i].unicode();
      char16_t token = Upper(c);
      if (token >= u'A' && token <= u'Z') {
        if (token == u'M' && lastToken == u'H') token = u'N';
        lastToken = token;
      }
      int n = 1;
      switch (token) {
        case u'Y':
          n = count(c);
          // One or two y give the last two digits (2013 gives "13"), three or more give four
          // digits.
          Out += n <= 2 ? Pad(P.Year % 100, 2) : Pad(P.Year, 4);
          break;
        case u'M':
          n = count(c);
          // m and mm give the number (5 gives "5" or "05"), mmm the short name and longer runs the
          // long name; Month is 1-based.
          if (n <= 2)
            Out += Pad(P.Month, n);
          else
            Out += n == 3 ? Fs.ShortMonthNames[size_t(P.Month - 1)] : Fs.LongMonthNames[size_t(P.Month - 1)];
          break;
        case u'D':
          n = count(c);
          // d and dd give the day number, ddd and dddd the day name (DayOfWeek 1 is Sunday), ddddd
          // the short date pattern and six or more the long one.
          if (n <= 2)
            Out += Pad(P.Day, n);
          else if (n == 3)
            Out += Fs.ShortDayNames[size_t(P.DayOfWeek - 1)];
          else if (n == 4)
            Out += Fs.LongDayNames[size_t(P.DayOfWeek - 1)];
          else
            Append(n == 5 ? Fs.ShortDateFormat : Fs.LongDateFormat, level + 1);
          break;
        case u'H': {
          n = count(c);
          int hour = P.Hour;
          // Only when an am/pm part follows before the next hour: 13 gives 1, 0 and 12 give 12.
          if (Uses12HourClock(f, i + n)) hour = hour % 12 == 0 ? 12 : hour % 12;
          // Width is capped at two, so "hhh" is one token padded to two digits.
          Out += Pad(hour, std::min(n, 2));
          break;
        }
        case u'N':
          n = count(c);
          Out += Pad(P.Minute, std::min(n, 2));
          break;
        case u'S':
          n = count(c);
          Out += Pad(P.Second, std::min(n, 2));
          break;
        case u'Z':
          n = count(c);
          // "z" gives unpadded milliseconds; "zzz" or longer three digits.
          Out += Pad(P.MSec, std::min(n, 3));
          break;
        case u'T':
          n = count(c);
          Append(n == 1 ? Fs.ShortTimeFormat : Fs.LongTimeFormat, level + 1);
          break;
        case u'C':
          n = count(c);
          Append(Fs.ShortDateFormat, level + 1);
          // The long time is added only when the time is not exactly midnight.
          if (P.Hour != 0 || P.Minute != 0 || P.Second != 0 || P.MSec != 0) {
            Out += u' ';
            Append(Fs.LongTimeFormat, level + 1);
          }
          break;
        case u'A':
          if (StartsWithNoCase(f, i, u"AM/PM")) {
            // The pattern's own letters are copied in their case: from hour 12 on, the two
            // characters from offset 3 ("PM" or "pm"); A/P likewise takes one letter.
            Out += f.mid(i + (P.Hour >= 12 ? 3 : 0), 2);
            n = 5;
          } else if (StartsWithNoCase(f, i, u"A/P")) {
            Out += f[i + (P.Hour >= 12 ? 2 : 0)];
            n = 3;
          } else if (StartsWithNoCase(f, i, u"AMPM")) {
            Out += P.Hour >= 12 ? Fs.TimePMString : Fs.TimeAMString;
            n = 4;
          } else {
            // An a that starts none of the three forms is copied as it is.
            Out += f[i];
          }
          break;
        case u'/':
          // "/" and ":" in a pattern stand for the separators of the settings.
          Out += Fs.DateSeparator;
          break;
        case u':':
          Out += Fs.TimeSeparator;
          break;
        case u'\'':
        case u'"': {
          // Text between a quote and the next same quote is copied without the quotes; an unclosed
          // quote copies the rest of the pattern and the step then leaves the loop.
          const qsizetype close = f.indexOf(QChar(c), i + 1);
          const qsizetype end = close < 0 ? f.size() : close;
          Out += f.mid(i + 1, end - i - 1);
          n = int(end - i + 1);
          break;
        }
        default:
          Out += f[i];
          break;
      }
      i += n;
    }
  }

  QString Out;

 private:
  // An hour is on the 12-hour clock when an am/pm part follows before the next hour.
  static bool Uses12HourClock(QStringView f, qsizetype from) {
    // Quoted text is skipped, so an "h" or "am/pm" inside quotes does not count.
    char16_t quote = 0;
    for (qsizetype i = from; i < f.size(); ++i) {
      const char16_t c = f[i].unicode();
      if (quote) {
        if (c == quote) quote = 0;
        continue;
      }
      if (c == u'\'' || c == u'"') quote = c;
      if (Upper(c) == u'H') return false;
      if (Upper(c) == u'A' &&
          (StartsWithNoCase(f, i, u"AM/PM") || StartsWithNoCase(f, i, u"A/P") || StartsWithNoCase(f, i, u"AMPM")))
        return true;
    }
    return false;
  }

  const TDateTimeParts& P;
  const TFormatSettings& Fs;
};

// ---- scanning -------------------------------------------------------------------------------------------------

class TScanner {
 public:
  TScanner(QStringView text, const TFormatSettings& fs) : S(text), Fs(fs) {}

  void SkipBlanks() {
    while (Pos < S.size() && S[Pos] == u' ') ++Pos;
  }
  bool AtEnd() const { return Pos >= S.size(); }

  // Up to four digits (so "20130521" is never one number).
  bool Number(int& value, int& length) {
    // length reports the digits read, so the date scanner can tell "13" from "0013" for the
    // two-digit year rule.
    value = 0;
    length = 0;
    while (Pos < S.size() && S[Pos] >= u'0' && S[Pos] <= u'9' && length < 4) {
      value = value * 10 + (S[Pos].unicode() - u'0');
      ++Pos;
      ++length;
    }
    return length > 0;
  }

  bool Char(QChar c) {
    if (Pos < S.size() && S[Pos] == c) {
      ++Pos;
      return true;
    }
    return false;
  }

  bool Word(QStringView w) {
    if (!StartsWithNoCase(S, Pos, w)) return false;
    Pos += w.size();
    return true;
  }

  bool Date(TDateTime& value) {
    // The field order comes from the first y, m or d letter of ShortDateFormat, MDY when there is
    // none: "yyyy-MM-dd" gives YMD.
    enum { MDY, DMY, YMD } order = MDY;
    for (QChar c : Fs.ShortDateFormat) {
      const char16_t u = Upper(c.unicode());
      if (u == u'Y' || u == u'M' || u == u'D') {
        order = u == u'Y' ? YMD : u == u'M' ? MDY : DMY;
        break;
      }
    }
    int n1, n2, n3 = 0, l1, l2, l3 = 0;
    if (!Number(n1, l1) || !Char(Fs.DateSeparator) || !Number(n2, l2)) return false;
    int y, m, d, yl;
    // Without a third number the year is the current one and the two numbers are month and day,
    // day first only for DMY.
    if (Char(Fs.DateSeparator)) {
      if (!Number(n3, l3)) return false;
      switch (order) {
        case YMD:
          y = n1, yl = l1, m = n2, d = n3;
          break;
        case MDY:
          m = n1, d = n2, y = n3, yl = l3;
          break;
        default:
          d = n1, m = n2, y = n3, yl = l3;
          break;
      }
    } else {
      y = QDate::currentDate().year();
      yl = 4;
      if (order == DMY)
        d = n1, m = n2;
      else
        m = n1, d = n2;
    }
    // Years written with at most two digits move into the century window: in 2025 with window 50
    // the base is 1975; "13" gives 1913, below the base, so 2013, while "80" gives 1980.
    if (y <= 99 && yl <= 2) {
      const int base = QDate::currentDate().year() - Fs.TwoDigitYearCenturyWindow;
      y += base / 100 * 100;
      if (Fs.TwoDigitYearCenturyWindow > 0 && y < base) y += 100;
    }
    // TryEncodeDate checks the day against its month, so "2013-02-30" fails.
    return TryEncodeDate(y, m, d, value);
  }

  // Reads hour[:minute[:second[.fraction]]] with the separators of the settings, then an optional
  // am/pm word.
  bool Time(TDateTime& value) {
    int hour, minute = 0, second = 0, msec = 0, len;
    if (!Number(hour, len)) return false;
    if (Char(Fs.TimeSeparator)) {
      if (!Number(minute, len)) return false;
      if (Char(Fs.TimeSeparator)) {
        if (!Number(second, len)) return false;
        if (Char(Fs.DecimalSeparator)) {
          // The digits after the separator are a fraction of the second: ".5" is 500 ms, ".250" 250 ms.
          int fraction;
          // Number reads up to four digits, so a fourth fraction digit fails here.
          if (!Number(fraction, len) || len > 3) return false;
          msec = fraction * (len == 1 ? 100 : len == 2 ? 10 : 1);
        }
      }
    }
    SkipBlanks();
    int baseHour = -1;
    // The texts of the settings are tried first, then "AM" and "PM", ignoring case.
    if (Word(Fs.TimeAMString) || Word(u"AM"))
      baseHour = 0;
    else if (Word(Fs.TimePMString) || Word(u"PM"))
      baseHour = 12;
    if (baseHour >= 0) {
      // With am/pm the hour must be 1..12: 12 AM becomes 0, 12 PM stays 12, 1 PM becomes 13.
      if (hour == 0 || hour > 12) return false;
      if (hour == 12) hour = 0;
      hour += baseHour;
    }
    return TryEncodeTime(hour, minute, second, msec, value);
  }

  qsizetype Pos = 0;

 private:
  QStringView S;
  const TFormatSettings& Fs;
};

}  // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& value) {
  // Years 1..9999 only; the result is whole days from 1899-12-30, negative before it (1899-12-29
  // is -1).
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  value = double(DaysFromCivil(year, month, day) - cDAY_ZERO);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& value) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
    return false;
  // The product is at most 86399999 (23:59:59.999), which fits an int.
  value = double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / cMSECS_PER_DAY;
  return true;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec, TDateTime& value) {
  TDateTime date, time;
  if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, msec, time)) return false;
  // Before 1899-12-30 the time is subtracted, so the fraction's magnitude is still the time of
  // day.
  value = date < 0 ? date - time : date + time;
  return true;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  TDateTime v = 0;
  // Invalid parts give 0, the value of 1899-12-30 00:00.
  return TryEncodeDateTime(year, month, day, hour, minute, second, msec, v) ? v : 0;
}

bool TryDecodeDateTime(TDateTime value, TDateTimeParts& parts) {
  // NaN, infinities and values outside this range fail; the year check below also limits the
  // result to 1..9999.
  if (!std::isfinite(value) || value < -693594.0 || value >= 2958466.0) return false;
  // Round the time of day to the whole millisecond first, then split it.
  long long day = (long long)std::trunc(value);
  // trunc and fabs fit the negative-date rule of TryEncodeDateTime; a time that rounds up to a
  // whole day is carried into the day number, so Hour never reaches 24.
  long long ms = std::llround(std::fabs(value - double(day)) * cMSECS_PER_DAY);
  if (ms >= cMSECS_PER_DAY) {
    ms -= cMSECS_PER_DAY;
    ++day;
  }
  CivilFromDays(day + cDAY_ZERO, parts.Year, parts.Month, parts.Day);
  if (parts.Year < 1 || parts.Year > 9999) return false;
  parts.Hour = int(ms / 3600000);
  parts.Minute = int(ms / 60000 % 60);
  parts.Second = int(ms / 1000 % 60);
  parts.MSec = int(ms % 1000);
  // Day 0 gives (0 + 13) % 7 + 1 = 7, Saturday with Sunday as 1; the added 7 keeps negative days
  // positive: day -1 gives 6.
  parts.DayOfWeek = int(((day % 7) + 7 + 6) % 7) + 1;  // 1899-12-30 was a Saturday
  return true;
}

TDateTime DateTimeNow() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  return EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

QString FormatDateTime(QStringView pattern, TDateTime value, const TFormatSettings& settings) {
  TDateTimeParts parts;
  // Values that cannot be decoded give an empty string.
  if (!TryDecodeDateTime(value, parts)) return {};
  TFormatter f(parts, settings);
  // An empty pattern formats as "C", the short date plus the time unless it is midnight.
  f.Append(pattern.isEmpty() ? QStringView(u"C") : pattern, 0);
  return f.Out;
}

QString FormatDateTime(QStringView pattern, TDateTime value) {
  return FormatDateTime(pattern, value, FormatSettings());
}

// A date first, optionally followed by a time; when no date is read, the text is scanned again
// from its start as a time alone, since a failed Date may have moved Pos. Blanks around the parts
// are allowed; any other leftover text fails.
bool TryStrToDateTime(QStringView text, TDateTime& value, const TFormatSettings& settings) {
  TScanner dateScan(text, settings);
  dateScan.SkipBlanks();
  TDateTime date = 0, time = 0;
  if (dateScan.Date(date)) {
    dateScan.SkipBlanks();
    if (!dateScan.AtEnd()) {
      if (!dateScan.Time(time)) return false;
      dateScan.SkipBlanks();
      if (!dateScan.AtEnd()) return false;
    }
    value = date < 0 ? date - time : date + time;
    return true;
  }
  TScanner timeScan(text, settings);
  timeScan.SkipBlanks();
  if (!timeScan.Time(time)) return false;
  timeScan.SkipBlanks();
  if (!timeScan.AtEnd()) return false;
  value = time;
  return true;
}

QString GetDateTimePattern(uint8_t kind, const TFormatSettings& fs) {
  // The fraction suffix: the decimal separator and "zzz", so kind 1 with the defaults gives
  // "yyyy-MM-dd HH:mm:ss.zzz".
  const QString ms = QString(fs.DecimalSeparator) + QStringLiteral("zzz");
  switch (kind) {
    case 0:
      return fs.ShortDateFormat + u' ' + fs.LongTimeFormat;
    case 1:
      return fs.ShortDateFormat + u' ' + fs.LongTimeFormat + ms;
    case 2:
      return fs.LongTimeFormat;
    case 3:
      return fs.LongTimeFormat + ms;
    case 4:
      return fs.ShortDateFormat;
    case 5:
      return fs.ShortTimeFormat;
    case 6:
      return fs.ShortDateFormat + u' ' + fs.ShortTimeFormat;
    case 8:
      // Kind 8 ignores the settings; kind 7 and kinds above 8 give an empty pattern.
      return QStringLiteral("MM/dd/yyyy HH:mm:ss");
    default:
      return {};
  }
}

QString GetDateTimePattern(uint8_t kind) { return GetDateTimePattern(kind, FormatSettings()); }

QString GetDateTimeMask(uint8_t kind, QChar decimalSeparator) {
  switch (kind) {
    case 1:
      return QStringLiteral("0000\\-00\\-00 00\\:00\\:00\\") + decimalSeparator + QStringLiteral("000;1;_");
    case 7:
      return QStringLiteral("000\\+00\\:00\\:00\\") + decimalSeparator + QStringLiteral("000;1;_");
    default:
      return {};
  }
}

QString GetDateTimeMask(uint8_t kind) { return GetDateTimeMask(kind, FormatSettings().DecimalSeparator); }

QString FormatDateTimeByKind(int kind, TDateTime value, const TFormatSettings& settings) {
  // Kinds outside 0..255 become 255, whose empty pattern FormatDateTime formats as "C".
  const uint8_t k = kind >= 0 && kind <= 255 ? uint8_t(kind) : uint8_t(255);
  return FormatDateTime(GetDateTimePattern(k, settings), value, settings);
}

QString FormatDateTimeByKind(int kind, TDateTime value) { return FormatDateTimeByKind(kind, value, FormatSettings()); }

bool ParseDateTimeText(const QString& text, TDateTime& value, const TFormatSettings& settings) {
  QString s = text;
  auto replaceFirst = [&s](const QString& name, int month) {
    if (name.isEmpty()) return;
    const qsizetype at = s.indexOf(name, 0, Qt::CaseInsensitive);
    if (at >= 0) s.replace(at, name.size(), QString::number(month));
  };
  // Long names are replaced first, so a short name that begins a long name cannot replace only its
  // start; only the first match of each name is replaced.
  for (int m = 0; m < 12; ++m) replaceFirst(settings.LongMonthNames[size_t(m)], m + 1);
  for (int m = 0; m < 12; ++m) replaceFirst(settings.ShortMonthNames[size_t(m)], m + 1);
  TDateTime v = -1;
  if (!TryStrToDateTime(s, v, settings)) return false;
  // Values before 1899-12-30 are refused; on failure value keeps its old content.
  if (v < 0) return false;
  value = v;
  return true;
}

bool ParseDateTimeText(const QString& text, TDateTime& value) {
  return ParseDateTimeText(text, value, FormatSettings());
}

}  // namespace tz8
