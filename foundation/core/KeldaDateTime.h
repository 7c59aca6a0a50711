#pragma once
// Date and time values and texts of the suite.
//
// A date-time value is a double counting days since 1899-12-30 00:00; its fraction is the time of day (for
// negative values the integer part is the day and the fraction's magnitude the time: -1.25 is 1899-12-29 06:00).
// Decoding rounds to the whole millisecond before splitting into fields, so 07:08:09 never becomes 07:08:08.
//
// Pattern letters (compared without case): yy / yyyy year; m, mm month (minutes right after an hour); mmm, mmmm
// short and long month name; d, dd day; ddd, dddd short and long day name; ddddd, dddddd short and long date
// format; h, hh hour (12-hour clock when an am/pm part follows); n, nn minute; s, ss second; z, zzz milliseconds;
// t, tt short and long time format; c short date and long time; am/pm, a/p, ampm; "/" the date separator,
// ":" the time separator; text in quotes and any other character literal. An empty pattern means "c".
#include <QString>
#include <QStringView>
#include <cstdint>

#include "FormatSettings.h"

namespace tz8 {

using TDateTime = double;

constexpr int cMSECS_PER_DAY = 86400000;

struct TDateTimeParts {
  int Year = 1899, Month = 12, Day = 30;
  int Hour = 0, Minute = 0, Second = 0, MSec = 0;
  int DayOfWeek = 7;  // 1 Sunday .. 7 Saturday
};

bool TryEncodeDate(int year, int month, int day, TDateTime& value);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& value);
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec, TDateTime& value);
// As above; 0 for fields that name no date or time.
TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0);

// false for values outside the years 1..9999 or no number.
bool TryDecodeDateTime(TDateTime value, TDateTimeParts& parts);

// The current local date and time.
TDateTime DateTimeNow();

// The value as text with a pattern (letters above); empty for a value that names no date.
QString FormatDateTime(QStringView pattern, TDateTime value, const TFormatSettings& settings);
QString FormatDateTime(QStringView pattern, TDateTime value);  // the program's settings

// Reads a date (in the order of the short date format, separated by the date separator; two numbers are month and
// day of this year), optionally followed by a time "h[:m[:s[<decimal separator>fraction]]]" with an optional
// am/pm suffix; or a time alone. Blanks around are allowed; anything else fails.
bool TryStrToDateTime(QStringView text, TDateTime& value, const TFormatSettings& settings);

// The patterns by kind, assembled from the settings:
// 0 date time, 1 date time with milliseconds, 2 time, 3 time with milliseconds, 4 date, 5 short time,
// 6 date short time, 7 empty, 8 "MM/dd/yyyy HH:mm:ss", others empty.
QString GetDateTimePattern(uint8_t kind, const TFormatSettings& settings);
QString GetDateTimePattern(uint8_t kind);

// The edit masks of the date and time input: 1 date and time with milliseconds, 7 an interval
// (days "+" time with milliseconds); others empty.
QString GetDateTimeMask(uint8_t kind, QChar decimalSeparator);
QString GetDateTimeMask(uint8_t kind);

// The value formatted with the kind's pattern and the program's settings.
QString FormatDateTimeByKind(int kind, TDateTime value);
QString FormatDateTimeByKind(int kind, TDateTime value, const TFormatSettings& settings);

// Reads a typed date and time: month names (long ones first, then short ones, first occurrence each, without
// case) become their numbers, then the text is read with the settings' date order and separators. true when it
// reads and the value is not before 1899-12-30.
bool ParseDateTimeText(const QString& text, TDateTime& value);
bool ParseDateTimeText(const QString& text, TDateTime& value, const TFormatSettings& settings);

}  // namespace tz8
