/*
 * Fills the format settings with fixed patterns and the month and day names of one locale, keeps
 * one program-wide instance of them, and picks the list separator from a locale's decimal point.
 */
#include "FormatSettings.h"

namespace tz8 {

TFormatSettings TFormatSettings::Fixed(const QLocale& namesLocale) {
  TFormatSettings fs;
  for (int m = 0; m < 12; ++m) {
    fs.ShortMonthNames[size_t(m)] = namesLocale.standaloneMonthName(m + 1, QLocale::ShortFormat);
    fs.LongMonthNames[size_t(m)] = namesLocale.standaloneMonthName(m + 1, QLocale::LongFormat);
  }
  for (int d = 0; d < 7; ++d) {
    // The day arrays start with Sunday, so d = 0 takes Qt's 7 and d = 1..6 take Monday..Saturday.
    const int qtDay = d == 0 ? 7 : d;  // Qt counts Monday = 1 .. Sunday = 7
    fs.ShortDayNames[size_t(d)] = namesLocale.standaloneDayName(qtDay, QLocale::ShortFormat);
    fs.LongDayNames[size_t(d)] = namesLocale.standaloneDayName(qtDay, QLocale::LongFormat);
  }
  // A locale with an empty am or pm text keeps the defaults "AM" and "PM".
  if (!namesLocale.amText().isEmpty()) fs.TimeAMString = namesLocale.amText();
  if (!namesLocale.pmText().isEmpty()) fs.TimePMString = namesLocale.pmText();
  return fs;
}

TFormatSettings& FormatSettings() {
  // Built from the system locale on the first call only; C++ initialises such a local static once,
  // even when threads race.
  static TFormatSettings settings = TFormatSettings::Fixed(QLocale::system());
  return settings;
}

QChar GetListSeparator(const QLocale& locale) {
  return locale.decimalPoint() == QStringLiteral(",") ? QChar(u';') : QChar(u',');
}

QChar GetSystemListSeparator() { return GetListSeparator(QLocale::system()); }

}  // namespace tz8
