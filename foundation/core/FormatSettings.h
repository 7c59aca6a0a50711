#pragma once
// The program's formatting settings: the date, time and number conventions every conversion of the program uses.
// Language switching fixes the date and time patterns and the separators to one form on every machine; month and
// day names stay those of the user's language.
#include <QChar>
#include <QLocale>
#include <QString>
#include <array>

namespace tz8 {

struct TFormatSettings {
  QString ShortDateFormat = QStringLiteral("yyyy-MM-dd");
  QString LongDateFormat = QStringLiteral("dddd, d. mmmm yyyy");
  QString ShortTimeFormat = QStringLiteral("HH:mm");
  QString LongTimeFormat = QStringLiteral("HH:mm:ss");
  QChar DateSeparator = u'-';
  QChar TimeSeparator = u':';
  QChar DecimalSeparator = u'.';
  QString TimeAMString = QStringLiteral("AM");
  QString TimePMString = QStringLiteral("PM");
  std::array<QString, 12> ShortMonthNames;  // January first
  std::array<QString, 12> LongMonthNames;
  std::array<QString, 7> ShortDayNames;  // Sunday first
  std::array<QString, 7> LongDayNames;
  int TwoDigitYearCenturyWindow = 50;

  // Fixed patterns and separators with the month and day names of the given language.
  static TFormatSettings Fixed(const QLocale& namesLocale);
};

// The program's settings (fixed patterns; names of the user's language until SetFixedFormats runs again).
// Written only by the GUI thread before worker threads read it.
TFormatSettings& FormatSettings();

// The system list separator: ";" when the locale writes decimals with ",", else ",".
QChar GetSystemListSeparator();
QChar GetListSeparator(const QLocale& locale);

}  // namespace tz8
