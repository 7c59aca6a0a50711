/*
 * Checks number-to-text and text-to-number conversions against fixed vectors: the 23-character Reg
 * float text and its parsers, pattern formatting with FormatFloat, the 15-digit general text, the
 * 7-digit curve value text and the prepared TFloatFormatter. The vector tables and the helpers
 * that run them are shared, so the same expectations run again under German locale settings to
 * show that the separator argument, not the locale, decides the output. TFloatFormatter must match
 * FormatFloat byte for byte, both on the pattern vectors and on many generated values.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "NumberFormat.h"
#include "QStringPrinter.h"

using namespace tz8;

namespace {

struct RegCase {
  double value;
  const char* text;
};

// Each text is 23 characters long: a blank or minus, one digit, a point, fourteen decimals, E, the
// exponent's sign and four exponent digits, as when 41000.5 gives ' 4.10005000000000E+0004'.
const RegCase cRegCases[] = {
    {41000.5, " 4.10005000000000E+0004"},
    {-0.00123, "-1.23000000000000E-0003"},
    {0.0, " 0.00000000000000E+0000"},
    {1.5, " 1.50000000000000E+0000"},
    {-1.0, "-1.00000000000000E+0000"},
    {1e300, " 1.00000000000000E+0300"},
    {2.5e-308, " 2.50000000000000E-0308"},
    {1000000000000005.0, " 1.00000000000001E+0015"},  // an exact half rounds away from zero
    {9.9999999999999999e22, " 1.00000000000000E+0023"},
    {double(0.1f), " 1.00000001490116E-0001"},  // a 32-bit limit as the set-up section holds it
    {123456789012345678.0, " 1.23456789012346E+0017"},
};

// For each vector the text must match, be 23 characters long, parse back to within a relative
// 1e-14 (exactly, for 0) and write again to the same text; the ASSERT on parsing ends only this
// helper and skips the remaining vectors.
void ExpectRegVectors() {
  for (const auto& c : cRegCases) {
    const QString text = FloatToRegText(c.value);
    EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(text.size(), 23);
    double back = 0;
    ASSERT_TRUE(TryRegTextToFloat(text, back)) << c.text;
    EXPECT_NEAR(back, c.value, std::fabs(c.value) * 1e-14) << c.text;
    EXPECT_EQ(FloatToRegText(back), text);  // reading and writing again is stable
  }
  // RegTextToFloat, the form with a default, must return these two values exactly, not just
  // nearly.
  EXPECT_EQ(RegTextToFloat(u" 4.10005000000000E+0004", 0), 41000.5);
  EXPECT_EQ(RegTextToFloat(u"-1.23000000000000E-0003", 0), -0.00123);
}

struct FmtCase {
  const char16_t* format;
  double value;
  const char16_t* dot;    // with "."
  const char16_t* comma;  // with ","
};

// Digits after the point set the decimals, and an exact half rounds away from zero; '#' digits are
// optional, so 0 with '#.#' gives an empty text. E+ always signs the exponent and e- signs it only
// when negative, with as many exponent digits as zeros; two integer zeros shift the mantissa, so
// 1234.5 becomes 12.3E+2. ';' splits positive, negative and zero sections, a ',' in the pattern
// groups thousands with whichever character is not the decimal separator, and an empty pattern
// gives 15 significant digits.
const FmtCase cFmtCases[] = {
    {u"0.000", 3.14159, u"3.142", u"3,142"},
    {u"0.000", -2.0, u"-2.000", u"-2,000"},
    {u"0.000", -0.0004, u"0.000", u"0,000"},  // rounds to zero: no minus sign
    {u"0.000E+00", 1234.5, u"1.235E+03", u"1,235E+03"},
    {u"0.000E+00", 0.000123, u"1.230E-04", u"1,230E-04"},
    {u"0.000E+00", 0.0, u"0.000E+00", u"0,000E+00"},
    {u"0.000E+00", -5.0, u"-5.000E+00", u"-5,000E+00"},
    {u"0.000E+00", 9.9996, u"1.000E+01", u"1,000E+01"},
    {u"0.0E+00", 12345.0, u"1.2E+04", u"1,2E+04"},
    {u"00.0E+0", 1234.5, u"12.3E+2", u"12,3E+2"},
    {u"0.0e-00", 1234.0, u"1.2e03", u"1,2e03"},
    {u"0.0e-00", 0.00123, u"1.2e-03", u"1,2e-03"},
    {u"0.000000", 1.5, u"1.500000", u"1,500000"},
    {u"0.000000", 86399.9999996, u"86400.000000", u"86400,000000"},
    {u"0", 99999.6, u"100000", u"100000"},
    {u"0", 0.5, u"1", u"1"},
    {u"0", -0.5, u"-1", u"-1"},
    {u"0", 2.5, u"3", u"3"},
    {u"0", 1e-300, u"0", u"0"},
    {u"0.0", 1000.5, u"1000.5", u"1000,5"},
    {u"0.0", -1000.25, u"-1000.3", u"-1000,3"},  // exact half: away from zero
    {u"0.00", 0.125, u"0.13", u"0,13"},          // exact half in binary: away from zero
    {u"0.00", 2.675, u"2.67", u"2,67"},          // 2.67499999... in binary
    {u"0.00", 1e20, u"100000000000000000000.00", u"100000000000000000000,00"},
    {u"#.#", 0.0, u"", u""},
    {u"#.#", 0.5, u".5", u",5"},
    {u"#.#", 12.0, u"12", u"12"},
    {u"#.0", 3.0, u"3.0", u"3,0"},
    {u"#,##0.00", 1234567.891, u"1,234,567.89", u"1.234.567,89"},
    {u"0.00;(0.00);'zero'", -1.5, u"(1.50)", u"(1,50)"},
    {u"0.00;(0.00);'zero'", 0.0, u"zero", u"zero"},
    {u"0.00;(0.00);'zero'", 2.0, u"2.00", u"2,00"},
    {u"0.000 \"V\"", 1.5, u"1.500 V", u"1,500 V"},
    {u"", 1.0 / 3.0, u"0.333333333333333", u"0,333333333333333"},
    {u"", 1e20, u"1E20", u"1E20"},
};

}  // namespace

TEST(FloatToRegText, Vectors) { ExpectRegVectors(); }

// This overload writes the fallback text into its output when the value is NaN or infinite,
// replacing whatever the string held.
TEST(FloatToRegText, NoNumberGivesTheFallback) {
  QString text = "old";
  FloatToRegText("0", text, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(text, "0");
  FloatToRegText("0", text, std::numeric_limits<double>::infinity());
  EXPECT_EQ(text, "0");
}

// Only one whole number is accepted: leading blanks, a sign, a bare leading or trailing point and
// a four-digit exponent are fine. Trailing blanks or letters, a comma, inf, nan, a lone exponent
// or sign, a doubled sign and an overflowing 1e999 all fail, and on failure RegTextToFloat returns
// the given default, here -3.
TEST(RegTextToFloat, AcceptsOnlyOneCompleteNumber) {
  struct Case {
    const char16_t* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {u"  -1.5e3", true, -1500}, {u"+2", true, 2},     {u"0", true, 0},    {u".5", true, 0.5}, {u"7.", true, 7},
      {u"1E+0004", true, 1e4},    {u"abc", false, 0},   {u"", false, 0},    {u" ", false, 0},   {u"1,5", false, 0},
      {u"1.5 ", false, 0},        {u"1.5x", false, 0},  {u"inf", false, 0}, {u"nan", false, 0}, {u"1e", false, 0},
      {u"-", false, 0},           {u"1e999", false, 0}, {u"--1", false, 0},
  };
  for (const auto& c : cases) {
    double v = -77;
    EXPECT_EQ(TryRegTextToFloat(c.text, v), c.ok) << QString::fromUtf16(c.text).toStdString();
    if (c.ok) {
      EXPECT_EQ(v, c.value) << QString::fromUtf16(c.text).toStdString();
    }
    EXPECT_EQ(RegTextToFloat(c.text, -3), c.ok ? c.value : -3);
  }
  // TryTextToFloat takes the decimal separator as an argument: with ',' the comma form parses and
  // the point form is rejected.
  double v = 0;
  EXPECT_TRUE(TryTextToFloat(u"1,25", v, u','));
  EXPECT_EQ(v, 1.25);
  EXPECT_FALSE(TryTextToFloat(u"1.25", v, u','));
}

TEST(FormatFloat, Patterns) {
  for (const auto& c : cFmtCases) {
    const QString f = QString::fromUtf16(c.format);
    EXPECT_EQ(FormatFloat(f, c.value, u'.'), QString::fromUtf16(c.dot)) << f.toStdString() << " " << c.value;
    EXPECT_EQ(FormatFloat(f, c.value, u','), QString::fromUtf16(c.comma)) << f.toStdString() << " " << c.value;
  }
  // NaN and infinity ignore the pattern and come out as NAN and -INF.
  EXPECT_EQ(FormatFloat(u"0.000", std::numeric_limits<double>::quiet_NaN(), u'.'), "NAN");
  EXPECT_EQ(FormatFloat(u"0.000", -std::numeric_limits<double>::infinity(), u'.'), "-INF");
}

// The text keeps 15 significant digits and drops trailing zeros and a trailing point. The exponent
// form starts below 0.0001 and at 1e15 and is written without a plus sign or leading exponent
// zeros (1E-5, 1E15), and negative zero prints as 0.
TEST(FloatToStrGeneral, FifteenSignificantDigits) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.1, "0.1"},
      {1.0 / 3.0, "0.333333333333333"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1.5e-7, "1.5E-7"},
      {-2.5, "-2.5"},
      {double(0.1f), "0.100000001490116"},
      {100.0, "100"},
      {1234567.125, "1234567.125"},
      {0.0, "0"},
      {-0.0, "0"},
      {-1.25e300, "-1.25E300"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStrGeneral(c.value, u'.'), QString::fromLatin1(c.text)) << c.text;
  EXPECT_EQ(FloatToStrGeneral(-2.5, u','), "-2,5");
}

// Values of a curve. Without a pattern: at most 7 significant digits, no trailing zeros or point, the exponent form
// only below 0.0001 and from 10^7 on. A logger keeps its values as counts times a step in single precision
// (10136 * 0.1f is the single 1013.6000366..., whose shortest text is "1013.60004"): they read as the decimal they
// stand for. With a pattern the value takes the pattern as FormatFloat writes it.
struct CurveValueCase {
  const char* format;
  double value;
  const char* text;
};

// As a worked case, double(10136 * 0.1f) is 1013.6000366..., which is 1013.600 at 7 significant
// digits and 1013.6 once trailing zeros are dropped; 9999999.9 rounds to 10000000, which reaches
// 10^7 and so takes the exponent form 1E7.
const CurveValueCase cCurveValueCases[] = {
    {"", double(10136 * 0.1f), "1013.6"},  // shortest text 1013.60004
    {"", double(218 * 0.1f), "21.8"},      // 21.800001
    {"", double(408 * 0.001f), "0.408"},   // 0.40800002
    {"", double(451 * 0.1f), "45.1"},      // 45.100002
    {"", double(10231 * 0.1f), "1023.1"},  // 1023.10004
    {"", double(1013.6f), "1013.6"},
    {"", double(21.8f), "21.8"},
    {"", double(0.408f), "0.408"},
    {"", double(45.1f), "45.1"},
    {"", double(1023.1f), "1023.1"},
    {"", 1018.00754114099, "1018.008"},  // a computed average
    {"", 0.0, "0"},
    {"", -0.0, "0"},
    {"", double(-218 * 0.1f), "-21.8"},
    {"", double(-23.45f), "-23.45"},
    {"", -1018.00754114099, "-1018.008"},
    {"", 1e-9, "1E-9"},
    {"", double(1e-9f), "1E-9"},
    {"", 0.0001, "0.0001"},
    {"", 0.00012345678, "0.0001234568"},
    {"", 0.000099999999, "0.0001"},  // rounds up into the plain form
    {"", 0.00001234567, "1.234567E-5"},
    {"", 1.5e12, "1.5E12"},
    {"", 1234567.8, "1234568"},
    {"", 12345678, "1.234568E7"},
    {"", double(16777216.0f), "1.677722E7"},
    {"", 9999999.4, "9999999"},
    {"", 9999999.9, "1E7"},  // rounds up into the exponent form
    {"", 9.9999999, "10"},
    {"", -9.9999999, "-10"},
    {"", 0.99999999, "1"},
    {"", 1.00000049, "1"},
    {"", 2.5, "2.5"},
    {"", 100.0, "100"},
    {"", 1.0 / 3.0, "0.3333333"},
    {"", double(3.4028235e38f), "3.402823E38"},
    {"", -1.25e300, "-1.25E300"},
    {"", std::numeric_limits<double>::quiet_NaN(), "NAN"},
    {"", -std::numeric_limits<double>::infinity(), "-INF"},
    // a pattern is used as it is
    {"0.000", double(10136 * 0.1f), "1013.600"},
    {"0.0", 1018.00754114099, "1018.0"},
    {"0.00000000000", double(1013.6f), "1013.59997558594"},
    {"0.000E+00", 12345678, "1.235E+07"},
    {"#.#", 0.0, ""},
};

// A non-empty pattern must give exactly FormatFloat's text, so only the empty pattern has
// behaviour of its own.
void ExpectCurveValueVectors() {
  for (const auto& c : cCurveValueCases) {
    const QString format = QString::fromLatin1(c.format);
    EXPECT_EQ(FormatCurveValue(format, c.value, u'.'), QString::fromLatin1(c.text)) << c.format << " " << c.text;
    if (!format.isEmpty()) {
      EXPECT_EQ(FormatCurveValue(format, c.value, u'.'), FormatFloat(format, c.value, u'.'));
    }
  }
}

TEST(FormatCurveValue, SevenSignificantDigitsWithoutPattern) {
  ExpectCurveValueVectors();
  // The separator argument alone decides the decimal character, inside the exponent form as well.
  EXPECT_EQ(FormatCurveValue(u"", double(10136 * 0.1f), u','), "1013,6");
  EXPECT_EQ(FormatCurveValue(u"", 1.5e12, u','), "1,5E12");
  // the general form without a pattern keeps 15 digits (the CSV converter's text)
  EXPECT_EQ(FormatFloat(u"", double(1013.6f), u'.'), "1013.59997558594");
}

// Nothing depends on the user's locale: the same vectors under German settings.
TEST(NumberTexts, GermanLocaleChangesNothing) {
  // The current Qt default and the C locale are saved first and set back at the end; if
  // de_DE.UTF-8 is not installed, setlocale returns null, the C locale stays as it was, and the
  // test only logs this.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const std::string savedC = std::setlocale(LC_ALL, nullptr);
  const bool haveGerman = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  ExpectRegVectors();
  for (const auto& c : cFmtCases)
    EXPECT_EQ(FormatFloat(QString::fromUtf16(c.format), c.value, u'.'), QString::fromUtf16(c.dot));
  EXPECT_EQ(FloatToStrGeneral(1234.5, u'.'), "1234.5");
  ExpectCurveValueVectors();
  EXPECT_EQ(RegTextToFloat(u" 1.50000000000000E+0000", 0), 1.5);
  std::setlocale(LC_ALL, savedC.c_str());
  QLocale::setDefault(saved);
  if (!haveGerman) GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed: only the Qt default locale was German";
}

// The prepared formatter writes exactly what FormatFloat writes: the pattern vectors, then many values of every
// scale (with exact halves, which take the exact path) for the plain patterns the CSV columns use.
TEST(FloatFormatter, SameTextAsFormatFloat) {
  // out starts as 'x' so the check also shows that Append adds at the end and leaves earlier
  // content alone; the first byte is skipped before comparing.
  for (const auto& c : cFmtCases) {
    for (const QChar sep : {QChar(u'.'), QChar(u',')}) {
      const QString f = QString::fromUtf16(c.format);
      const TFloatFormatter fmt(f, sep);
      std::string out = "x";
      fmt.Append(c.value, out);
      EXPECT_EQ(QString::fromLatin1(out.data() + 1, qsizetype(out.size() - 1)), FormatFloat(f, c.value, sep))
          << f.toStdString() << " " << c.value;
    }
  }
  const char16_t* patterns[] = {u"",       u"0.000",     u"0.000000", u"0",        u"0.0",        u"#.##",
                                u"000.0#", u"0.000E+00", u"0.0e-0",   u"#.#E+000", u"0.00##E+00", u"0.0 \"V\""};
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                1.5,
                                2.5,
                                -2.5,
                                0.125,
                                0.0625,
                                -0.0625,
                                1e-7,
                                9.9995,
                                99999.6,
                                0.0005,
                                -0.0005,
                                1e15,
                                1e16,
                                123456789012345678.0,
                                5e-324,
                                1e300,
                                -1e-300};
  // A xorshift generator with a fixed seed, so every run tests the same values.
  uint64_t seed = 0x9E3779B97F4A7C15ull;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  for (int i = 0; i < 20000; ++i) {
    // scale runs from -15 to 14, and mantissa from -1000 to 1000 in steps of 0.001.
    const int scale = int(next() % 30) - 15;
    const double mantissa = double(int64_t(next() % 2000001) - 1000000) / 1000.0;
    values.push_back(mantissa * std::pow(10.0, scale));
    values.push_back(double(float(mantissa)));                // 32-bit samples as the data files hold them
    // next() % 100000 / 16 gives multiples of 1/16 from 0 to 6249.9375, all exact in binary, so
    // rounding to few decimals often meets an exact half.
    values.push_back(double(int64_t(next() % 100000)) / 16);  // exact binary fractions: many halves
  }
  // Each pair of pattern and separator runs over 60020 values: the 20 fixed ones plus three per
  // loop pass.
  for (const char16_t* p : patterns) {
    const QString f = QString::fromUtf16(p);
    for (const QChar sep : {QChar(u'.'), QChar(u',')}) {
      const TFloatFormatter fmt(f, sep);
      for (double v : values) {
        std::string out;
        fmt.Append(v, out);
        // ASSERT stops at the first mismatch, so one bad pattern does not flood the log with
        // thousands of failures.
        ASSERT_EQ(QString::fromLatin1(out.data(), qsizetype(out.size())), FormatFloat(f, v, sep))
            << f.toStdString() << " " << v;
      }
    }
  }
}

// The degree sign in the pattern's literal must come out as the single byte 0xB0, not as UTF-8,
// and 21.25, an exact half, rounds away from zero to 21.3.
TEST(FloatFormatter, LiteralsAreWindows1252) {
  const TFloatFormatter fmt(QStringLiteral("0.0 \"°C\""), u'.');
  std::string out;
  fmt.Append(21.25, out);
  EXPECT_EQ(out,
            "21.3 \xB0"
            "C");
}
