/*
 * Tests the date-time helpers: encoding a calendar date and time as a day count with the time of
 * day as a fraction, writing a value by numbered kind or by pattern letters, reading text back
 * into a value, and choosing the list separator from a locale. Most checks run under fixed
 * settings built by German() or English(). They compare against cSample, 2013-05-21 14:30:05.250.
 * The German settings give German month and day names, but still the "yyyy-MM-dd" date and the
 * 24-hour time that the English ones give.
 */
#include <gtest/gtest.h>

#include "FormatSettings.h"
#include "KeldaDateTime.h"
#include "Language.h"
#include "QStringPrinter.h"

using namespace tz8;

namespace {

TFormatSettings German() { return TFormatSettings::Fixed(QLocale(QLocale::German, QLocale::Germany)); }
TFormatSettings English() { return TFormatSettings::Fixed(QLocale(QLocale::English, QLocale::UnitedStates)); }

const TDateTime cSample = EncodeDateTime(2013, 5, 21, 14, 30, 5, 250);

}  // namespace

// Day 0 is 1899-12-30, so 1900-01-01 is two days later, and each day adds 1.0.
TEST(DateTime, EncodesDaysSince18991230) {
  EXPECT_EQ(EncodeDateTime(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDateTime(1900, 1, 1), 2.0);
  EXPECT_EQ(EncodeDateTime(2000, 1, 1), 36526.0);
  // Before day 0 the sign covers the whole value: day -1 at 06:00 is -1 - 0.25 = -1.25, not -1 +
  // 0.25.
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6), -1.25);
  TDateTime v = 0;
  // 2013 is no leap year, and 2012 is.
  EXPECT_FALSE(TryEncodeDate(2013, 2, 29, v));
  EXPECT_TRUE(TryEncodeDate(2012, 2, 29, v));
  // Hour 24 is out of range and does not wrap into the next day.
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, v));
  // Year 0 is refused.
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, v));
}

// Each kind number selects a pattern, and FormatDateTimeByKind writes the value with it.
TEST(DateTime, KindsWithTheFixedSettings) {
  const TFormatSettings fs = English();
  struct Case {
    int kind;
    const char* text;
  };
  const Case cases[] = {
      {0, "2013-05-21 14:30:05"},
      {1, "2013-05-21 14:30:05.250"},
      {2, "14:30:05"},
      {3, "14:30:05.250"},
      {4, "2013-05-21"},
      {5, "14:30"},
      {6, "2013-05-21 14:30"},
      {8, "05-21-2013 14:30:05"},  // "/" and ":" are the settings' separators
      {7, "2013-05-21 14:30:05"},  // an empty pattern writes short date and long time
  };
  // Streaming the kind makes a failing row name itself.
  for (const auto& c : cases) EXPECT_EQ(FormatDateTimeByKind(c.kind, cSample, fs), c.text) << c.kind;
  EXPECT_EQ(GetDateTimePattern(1, fs), "yyyy-MM-dd HH:mm:ss.zzz");
  // The "/" and ":" in the pattern are replaced by the settings' separators, so this pattern
  // writes "05-21-2013 14:30:05".
  EXPECT_EQ(GetDateTimePattern(8, fs), "MM/dd/yyyy HH:mm:ss");
  EXPECT_EQ(GetDateTimePattern(7, fs), "");
  // A kind past the table gives an empty pattern, as kind 7 does.
  EXPECT_EQ(GetDateTimePattern(9, fs), "");
  TFormatSettings comma = fs;
  // The character before the milliseconds is the decimal separator, so a comma changes both the
  // pattern and the text.
  comma.DecimalSeparator = u',';
  EXPECT_EQ(GetDateTimePattern(3, comma), "HH:mm:ss,zzz");
  EXPECT_EQ(FormatDateTimeByKind(3, cSample, comma), "14:30:05,250");
}

TEST(DateTime, AfterSetLanguageTheProgramFormatsAreFixed) {
  // After SetFixedFormats, the overloads without settings use the fixed formats.
  SetFixedFormats();
  EXPECT_EQ(FormatDateTimeByKind(1, cSample), "2013-05-21 14:30:05.250");
  // Literal characters in the edit mask are escaped with a backslash, and the mask ends in ";1;_".
  EXPECT_EQ(GetDateTimeMask(1), "0000\\-00\\-00 00\\:00\\:00\\.000;1;_");
  EXPECT_EQ(GetDateTimeMask(7), "000\\+00\\:00\\:00\\.000;1;_");
  // The second argument replaces the "." before the milliseconds.
  EXPECT_EQ(GetDateTimeMask(7, u','), "000\\+00\\:00\\:00\\,000;1;_");
  // Kind 0 has no mask.
  EXPECT_EQ(GetDateTimeMask(0), "");
}

// The time of day is rounded to the millisecond before it is split: no second is ever lost to a truncation.
TEST(DateTime, EverySecondOfADaySurvivesFormatting) {
  // 3 days times 86400 seconds; ASSERT_EQ stops at the first wrong second instead of reporting
  // thousands.
  const TFormatSettings fs = English();
  for (double day : {0.0, 41000.0, 47000.0}) {
    for (int sec = 0; sec < 86400; ++sec) {
      // sec / 86400.0 is not exact in binary, so truncating the fraction could give the second
      // before.
      const TDateTime v = day + sec / 86400.0;
      const QString expected = QString("%1:%2:%3")
                                   .arg(sec / 3600, 2, 10, QChar('0'))
                                   .arg(sec / 60 % 60, 2, 10, QChar('0'))
                                   .arg(sec % 60, 2, 10, QChar('0'));
      ASSERT_EQ(FormatDateTime(u"hh:nn:ss", v, fs), expected) << day << " " << sec;
    }
  }
  // Three fractions summed: 7 hours, 8 minutes and 9 seconds.
  EXPECT_EQ(FormatDateTime(u"hh:nn:ss", 7.0 / 24 + 8.0 / 1440 + 9.0 / 86400, fs), "07:08:09");
  // 23:59:59.9996 rounds into the next day.
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", 41000 + 86399.9996 / 86400, fs), "2012-04-02 00:00:00.000");
  // Writing follows the same sign rule as encoding, so -1.25 reads back as 06:00 on day -1.
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn", -1.25, fs), "1899-12-29 06:00");
}

TEST(DateTime, PatternLetters) {
  const TFormatSettings de = German();
  struct Case {
    const char16_t* pattern;
    const char16_t* text;
  };
  // "/" writes the date separator "-". "m" right after an "h" is the minute. A pattern written in
  // lower or upper case gives the same case of am/pm. Quoted text is copied as it stands.
  const Case cases[] = {
      {u"dd.mm.yyyy hh:mm:ss", u"21.05.2013 14:30:05"},  // m after h is the minute
      {u"d/m/yy", u"21-5-13"},
      {u"h:n:s.z", u"14:30:5.250"},
      {u"mmm mmmm", u"Mai Mai"},
      {u"ddd dddd", u"Di Dienstag"},
      {u"hh:nn am/pm", u"02:30 pm"},
      {u"hh:nn AM/PM", u"02:30 PM"},
      {u"h a/p", u"2 p"},
      {u"'Tag' d \"hh\"", u"Tag 21 hh"},
      {u"ddddd", u"2013-05-21"},
      {u"tt", u"14:30:05"},
      {u"t", u"14:30"},
      {u"c", u"2013-05-21 14:30:05"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatDateTime(c.pattern, cSample, de), QString::fromUtf16(c.text))
        << QString::fromUtf16(c.pattern).toStdString();
  // "c" leaves out the time when the time of day is zero.
  EXPECT_EQ(FormatDateTime(u"c", EncodeDateTime(2013, 5, 21), de), "2013-05-21");
  // 1e9 days lies past any year the encoding handles, so nothing is written.
  EXPECT_EQ(FormatDateTime(u"yyyy", 1e9, de), "");  // no date
}

TEST(ParseDateTimeText, Table) {
  const TFormatSettings de = German();
  const TFormatSettings en = English();
  struct Case {
    const char16_t* text;
    const TFormatSettings* fs;
    bool ok;
    TDateTime value;
  };
  // Month names follow the settings' language and match in any case. "Juni" parses only because
  // the long name is tried before "Jun"; otherwise "i" would be left over. Spaces around the text
  // are dropped, one fractional digit counts as tenths, four digits are refused, and a time alone
  // lands on day 0.
  const Case cases[] = {
      {u"2013-Mai-21", &de, true, EncodeDateTime(2013, 5, 21)},
      {u"2013-mai-21", &de, true, EncodeDateTime(2013, 5, 21)},
      {u"2013-März-3", &de, true, EncodeDateTime(2013, 3, 3)},
      {u"2013-Juni-3", &de, true, EncodeDateTime(2013, 6, 3)},  // the long name goes first
      {u"2013-May-21", &en, true, EncodeDateTime(2013, 5, 21)},
      {u"2013-september-2", &en, true, EncodeDateTime(2013, 9, 2)},
      {u"2013-05-21 10:00", &de, true, EncodeDateTime(2013, 5, 21, 10)},
      {u"2013-5-21", &de, true, EncodeDateTime(2013, 5, 21)},
      {u" 2013-05-21 14:30:05.250 ", &de, true, cSample},
      {u"2013-05-21 14:30:05.5", &de, true, EncodeDateTime(2013, 5, 21, 14, 30, 5, 500)},
      {u"2013-05-21 07:08:09", &de, true, EncodeDateTime(2013, 5, 21, 7, 8, 9)},
      {u"2013-05-21 2:30 PM", &en, true, EncodeDateTime(2013, 5, 21, 14, 30)},
      {u"1899-12-30", &de, true, 0.0},
      {u"10:30", &de, true, EncodeDateTime(1899, 12, 30, 10, 30)},
      {u"abc", &de, false, 0},
      {u"", &de, false, 0},
      {u"1899-12-29", &de, false, 0},  // before the zero date
      {u"2013-02-30", &de, false, 0},
      {u"2013-05-21 25:00", &de, false, 0},
      {u"2013-05-21 10:00 x", &de, false, 0},
      {u"2013-05-21 10:00:00.2505", &de, false, 0},
      {u"20130521", &de, false, 0},
  };
  for (const auto& c : cases) {
    // -99 is a sentinel: a failing parse must leave the output untouched.
    TDateTime v = -99;
    EXPECT_EQ(ParseDateTimeText(QString::fromUtf16(c.text), v, *c.fs), c.ok)
        << QString::fromUtf16(c.text).toStdString();
    if (c.ok) {
      // The millisecond fraction is not exact in binary, hence the tolerance.
      EXPECT_NEAR(v, c.value, 1e-9) << QString::fromUtf16(c.text).toStdString();
    } else {
      EXPECT_EQ(v, -99) << "the value is left alone on failure";
    }
  }
}

TEST(ParseDateTimeText, ReadsBackWhatKindOneWrites) {
  const TFormatSettings fs = English();
  for (TDateTime v : {cSample, EncodeDateTime(2000, 1, 1), EncodeDateTime(2099, 12, 31, 23, 59, 59, 999),
                      EncodeDateTime(1999, 7, 8, 7, 8, 9, 1)}) {
    TDateTime back = 0;
    // The kind-1 text comes first and the value is read back from it, so the two texts must match
    // exactly. The numeric check only allows the rounding of the millisecond text.
    ASSERT_TRUE(ParseDateTimeText(FormatDateTimeByKind(1, v, fs), back, fs));
    EXPECT_EQ(FormatDateTimeByKind(1, back, fs), FormatDateTimeByKind(1, v, fs));
    EXPECT_NEAR(back, v, 0.5 / cMSECS_PER_DAY);
  }
}

// A comma decimal separator (German, French) gives ";" as the list separator; otherwise it is ",".
TEST(FormatSettings, ListSeparatorFollowsTheDecimalSeparator) {
  EXPECT_EQ(GetListSeparator(QLocale(QLocale::German, QLocale::Germany)), u';');
  EXPECT_EQ(GetListSeparator(QLocale(QLocale::French, QLocale::France)), u';');
  EXPECT_EQ(GetListSeparator(QLocale(QLocale::English, QLocale::UnitedStates)), u',');
  EXPECT_EQ(GetListSeparator(QLocale::c()), u',');
}
