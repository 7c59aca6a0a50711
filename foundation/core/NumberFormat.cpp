/*
 * Formats and parses double values as text. A format has up to three sections split by ';' outside
 * quotes: positive, negative and zero. Each section may hold '0' and '#' digit placeholders, '.',
 * ',' for grouping, quoted literals and an E+/E- exponent. All rounding runs through RoundDigits:
 * it takes correctly rounded digits from to_chars and rounds halves away from zero, checking exact
 * digits when a tie may hide. TFloatFormatter sorts a format into a kind once, in its constructor,
 * and appends bytes through fast to_chars paths. Non-finite values, possible halfway values and
 * unsupported formats go through FormatFloat instead.
 */
#include "NumberFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Win1252.h"

namespace tz8 {

namespace {

// A non-negative value as decimal digits: value = 0.Digits x 10^Exp. Empty digits mean zero.
struct TDigits {
  // Digits[0] is the first significant digit, so 123.45 is held as Digits "12345" and Exp 3.
  std::string Digits;
  int Exp = 0;
};

// The leading `precision`+1 significant digits of v (> 0, finite), correctly rounded by to_chars.
TDigits ScientificDigits(double v, int precision) {
  // Room for the precision+1 digits plus the point, the 'e', the exponent sign and the exponent
  // digits, with spare.
  std::vector<char> buf(size_t(precision) + 32);
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific, precision);
  TDigits out;
  const char* p = buf.data();
  const char* end = res.ptr;
  // Keeps only the digits before 'e' and skips the point: "1.25e+02" gives "125".
  for (; p < end && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') out.Digits.push_back(*p);
  int e = 0;
  // to_chars always writes a sign after 'e'; a '+' is skipped because from_chars does not take it.
  // d.dd x 10^e equals 0.ddd x 10^(e+1), so "1.25e+02" gives Exp 3.
  if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, e);
  out.Exp = e + 1;
  return out;
}

// Rounds v (>= 0, finite) half away from zero, either to `n` significant digits or to `n` decimals.
// The digit string of the result has exactly as many digits as were kept (possibly none: zero).
TDigits RoundDigits(double v, bool significant, int n) {
  // Zero is the empty digit string.
  if (v == 0) return {};
  constexpr int cEXACT = 780;  // more digits than the exact expansion of any double has
  // First try with 41 significant digits.
  TDigits d = ScientificDigits(v, 40);
  // In fixed mode, the digits to keep are the integer digits (Exp) plus n decimals: 123.456 with
  // n=2 gives Exp 3, keep 5, "12346", so 123.46.
  int keep = significant ? n : d.Exp + n;
  // Leaves at least 25 guard digits after the kept ones; otherwise it fetches more digits, up to
  // cEXACT.
  if (keep + 25 > 40) {
    d = ScientificDigits(v, std::min(keep + 25, cEXACT));
    keep = significant ? n : d.Exp + n;
  }
  // keep < 0 means v < 10^Exp <= 10^-(n+1), which is below half of the last kept place. Example:
  // 0.0004 with n=2 gives Exp -3 and keep -1.
  if (keep < 0) return {};
  // The digits at hand are not more than keep: they are padded with zeros to exactly keep digits,
  // and no rounding is needed.
  if (size_t(keep) >= d.Digits.size()) {
    d.Digits.resize(size_t(keep), '0');
    return d;
  }
  // The window was rounded once by to_chars; "5000..." may hide a true "4999...": decide on the exact digits.
  if (d.Digits[size_t(keep)] == '5' &&
      std::all_of(d.Digits.begin() + keep + 1, d.Digits.end(), [](char c) { return c == '0'; }) &&
      int(d.Digits.size()) < cEXACT) {
    d = ScientificDigits(v, cEXACT);
    keep = significant ? n : d.Exp + n;
    // The exact digits may have a lower Exp than the rounded ones (a carry such as 0.9999...
    // becoming 1.000), so keep is computed again.
    if (keep < 0) return {};
  }
  // The digit right after the window decides. Because ties were checked on the exact digits, a '5'
  // always rounds up, which is half away from zero.
  const bool up = d.Digits[size_t(keep)] >= '5';
  d.Digits.resize(size_t(keep));
  if (up) {
    // Carries through trailing nines: "199" rounded up becomes "200".
    int i = keep - 1;
    while (i >= 0 && d.Digits[size_t(i)] == '9') d.Digits[size_t(i--)] = '0';
    if (i >= 0) {
      ++d.Digits[size_t(i)];
    } else {
      // All nines roll over: "999" becomes "1000" and Exp grows by one. In fixed mode 9.996 with
      // n=2 (keep 3) becomes "1000" with Exp 2, which is 10.00.
      d.Digits.insert(d.Digits.begin(), '1');
      if (significant) d.Digits.pop_back();  // still n significant digits; fixed mode keeps one more
      ++d.Exp;
    }
  }
  // keep 0 with a first digit below 5 ends here as zero. With keep 0 and a first digit of 5 or
  // more, the result is "1" one place up: 0.006 with n=2 gives 0.01.
  if (std::all_of(d.Digits.begin(), d.Digits.end(), [](char c) { return c == '0'; })) return {};
  return d;
}

QString NonFinite(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// keepAtLeast protects the places a '0' placeholder requires.
void StripTrailingZeros(std::string& s, size_t keepAtLeast) {
  while (s.size() > keepAtLeast && s.back() == '0') s.pop_back();
}

// Callers pass a non-negative v. A width at or below the digit count leaves the text unchanged.
QString PadNumber(long long v, int width) {
  QString s = QString::number(v);
  if (s.size() < width) s.prepend(QString(width - s.size(), u'0'));
  return s;
}

// ---- FormatFloat ------------------------------------------------------------------------------------------------

struct TToken {
  enum Kind { Literal, Digit, Point, Exponent } kind = Literal;
  QString text{};        // Literal
  char16_t ph = 0;       // Digit: '0' or '#'
  QChar expChar{};       // Exponent: 'E' or 'e'
  bool expPlus = false;  // Exponent: "+" writes the sign always
  int expDigits = 0;
};

struct TSection {
  std::vector<TToken> tokens;
  // Placeholder counts before and after the point. intReq is the number of integer places from the
  // first '0' to the point; fracReq is the number of decimals up to the last '0'.
  int intPh = 0, fracPh = 0, intReq = 0, fracReq = 0;
  bool thousands = false, scientific = false;
};

// A quote of either kind is closed only by the same character, and ';' inside quotes is kept.
// Empty sections are kept too: ";;" gives three empty views.
std::vector<QStringView> SplitSections(QStringView format) {
  std::vector<QStringView> out;
  qsizetype start = 0;
  char16_t quote = 0;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const char16_t c = format[i].unicode();
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u';') {
      out.push_back(format.mid(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(format.mid(start));
  return out;
}

TSection ParseSection(QStringView s) {
  TSection sec;
  bool afterPoint = false;
  int firstIntZero = -1, lastFracZero = -1;
  auto literal = [&](const QString& t) {
    if (!sec.tokens.empty() && sec.tokens.back().kind == TToken::Literal)
      sec.tokens.back().text += t;
    else
      sec.tokens.push_back({TToken::Literal, t});
  };
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    if (c == u'\'' || c == u'"') {
      // An unclosed quote takes the rest of the section as literal text.
      const qsizetype close = s.indexOf(QChar(c), i + 1);
      const qsizetype end = close < 0 ? s.size() : close;
      literal(s.mid(i + 1, end - i - 1).toString());
      i = end;
    } else if ((c == u'0' || c == u'#') && !sec.scientific) {
      TToken t{TToken::Digit};
      t.ph = c;
      sec.tokens.push_back(t);
      if (afterPoint) {
        if (c == u'0') lastFracZero = sec.fracPh;
        ++sec.fracPh;
      } else {
        if (c == u'0' && firstIntZero < 0) firstIntZero = sec.intPh;
        ++sec.intPh;
      }
    } else if (c == u'.' && !afterPoint && !sec.scientific) {
      afterPoint = true;
      sec.tokens.push_back({TToken::Point});
    } else if (c == u',' && !sec.scientific) {
      if (!afterPoint) sec.thousands = true;
    } else if ((c == u'E' || c == u'e') && !sec.scientific && i + 1 < s.size() &&
               (s[i + 1] == u'+' || s[i + 1] == u'-')) {
      TToken t{TToken::Exponent};
      t.expChar = QChar(c);
      t.expPlus = s[i + 1] == u'+';
      i += 2;
      // Only '0' characters count toward the minimum exponent width.
      while (i < s.size() && s[i] == u'0') {
        ++t.expDigits;
        ++i;
      }
      // Steps back one so that the loop's ++i lands on the first character after the exponent.
      --i;
      sec.tokens.push_back(t);
      sec.scientific = true;
    } else {
      literal(QString(QChar(c)));
    }
  }
  // "#0.0#": firstIntZero 1 and intPh 2 give intReq 1; lastFracZero 0 gives fracReq 1.
  sec.intReq = firstIntZero < 0 ? 0 : sec.intPh - firstIntZero;
  sec.fracReq = lastFracZero + 1;
  return sec;
}

// Writes |value| (rounded already into intDigits / fracDigits / exponent) through the section's tokens.
QString Emit(const TSection& sec, const std::string& intDigits, const std::string& fracDigits, int exponent,
             QChar decimalSeparator) {
  // The grouping character is the opposite of the decimal separator: '.' when the separator is
  // ',', and ',' otherwise.
  const QChar thousandSep = decimalSeparator == u',' ? QChar(u'.') : QChar(u',');
  const int len = int(intDigits.size());
  QString out;
  auto emitIntDigit = [&](int j) {
    out += QChar(char16_t(intDigits[size_t(j)]));
    // A separator follows digit j when the digits left of it to the right form a multiple of
    // three: "1234567" gives 1,234,567.
    if (sec.thousands && j < len - 1 && (len - 1 - j) % 3 == 0) out += thousandSep;
  };
  auto emitAllInt = [&] {
    for (int j = 0; j < len; ++j) emitIntDigit(j);
  };
  int intIndex = 0, fracIndex = 0;
  // When there are no integer placeholders, the integer digits are written at the point or the
  // exponent instead.
  bool intWritten = sec.intPh > 0;
  for (const TToken& t : sec.tokens) {
    switch (t.kind) {
      case TToken::Literal:
        out += t.text;
        break;
      case TToken::Digit:
        // Integer placeholders are filled from the right. The first one also writes the leading
        // digits that have no placeholder: "12345" through "#0" writes "123", then "4" and "5".
        // Places past the digit count write nothing; required zeros were already padded into
        // intDigits.
        if (intIndex < sec.intPh) {
          const int r = sec.intPh - 1 - intIndex;  // position from the right
          if (intIndex == 0)
            for (int j = 0; j < len - sec.intPh; ++j) emitIntDigit(j);
          if (r < len) emitIntDigit(len - 1 - r);
          ++intIndex;
        } else {
          // fracDigits may be shorter after stripping, so the later placeholders write nothing.
          if (fracIndex < int(fracDigits.size())) out += QChar(char16_t(fracDigits[size_t(fracIndex)]));
          ++fracIndex;
        }
        break;
      case TToken::Point:
        if (!intWritten) {
          emitAllInt();
          intWritten = true;
        }
        // The separator appears only when decimals remain: "0.##" with 3 gives "3".
        if (!fracDigits.empty()) out += decimalSeparator;
        break;
      case TToken::Exponent: {
        if (!intWritten) {
          emitAllInt();
          intWritten = true;
        }
        out += t.expChar;
        if (exponent < 0)
          out += u'-';
        else if (t.expPlus)
          out += u'+';
        // The exponent is zero-padded to the count of '0' characters after the sign.
        out += PadNumber(std::abs(exponent), t.expDigits);
        break;
      }
    }
  }
  return out;
}

QString FormatSection(const TSection& sec, double absValue, QChar decimalSeparator, bool& isZero) {
  std::string intDigits, fracDigits;
  int exponent = 0;
  if (sec.scientific) {
    // In scientific mode every placeholder is a significant digit, with at least one.
    const int total = std::max(1, sec.intPh + sec.fracPh);
    const TDigits d = RoundDigits(absValue, true, total);
    isZero = d.Digits.empty();
    std::string digits = d.Digits;
    digits.resize(size_t(total), '0');
    if (isZero) {
      // Zero writes the required integer zeros, and decimal zeros that are stripped to fracReq
      // further down.
      intDigits = std::string(size_t(sec.intReq), '0');
      fracDigits = std::string(size_t(sec.fracPh), '0');
    } else {
      intDigits = digits.substr(0, size_t(sec.intPh));
      fracDigits = digits.substr(size_t(sec.intPh), size_t(sec.fracPh));
      // The value is 0.digits x 10^Exp, so intPh digits before the point shift the exponent by
      // intPh. Example: 1234.5 with "0.00E+00" gives digits "123" and Exp 4, so 1.23E+03.
      exponent = d.Exp - sec.intPh;
    }
  } else {
    const TDigits d = RoundDigits(absValue, false, sec.fracPh);
    isZero = d.Digits.empty();
    if (!isZero) {
      if (d.Exp > 0) {
        // Exp > 0: the first Exp digits are the integer part and the rest are decimals. 1200 with
        // no decimals gives "1200".
        intDigits = d.Digits.substr(0, std::min(d.Digits.size(), size_t(d.Exp)));
        intDigits.resize(size_t(d.Exp), '0');
        if (d.Digits.size() > size_t(d.Exp)) fracDigits = d.Digits.substr(size_t(d.Exp));
      } else {
        // A value below 1 needs -Exp zeros after the point: 0.05 with two decimals gives Digits
        // "5", Exp -1, so "05".
        fracDigits = std::string(size_t(-d.Exp), '0') + d.Digits;
      }
    }
    fracDigits.resize(size_t(sec.fracPh), '0');
    if (int(intDigits.size()) < sec.intReq) intDigits.insert(0, size_t(sec.intReq) - intDigits.size(), '0');
  }
  // Decimals past the last '0' placeholder are dropped when they are zero.
  StripTrailingZeros(fracDigits, size_t(sec.fracReq));
  return Emit(sec, intDigits, fracDigits, exponent, decimalSeparator);
}

bool HasDigitPlaceholder(const TSection& sec) { return sec.intPh + sec.fracPh > 0; }

// ---- parsing --------------------------------------------------------------------------------------------------

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// precision is clamped to 1..17 significant digits, and trailing zeros are stripped.
QString FloatToStrGeneral(double value, QChar decimalSeparator, int precision) {
  if (!std::isfinite(value)) return NonFinite(value);
  precision = std::clamp(precision, 1, 17);
  TDigits d = RoundDigits(std::fabs(value), true, precision);
  if (d.Digits.empty()) return QStringLiteral("0");
  StripTrailingZeros(d.Digits, 1);
  QString out = value < 0 ? QStringLiteral("-") : QString();
  const int n = int(d.Digits.size());
  auto digits = [&](int from, int count) { return QString::fromLatin1(d.Digits.data() + from, count); };
  // Exponent form is used when the rounded value has more integer digits than precision, or is
  // below 0.0001. Example: 1.5e-5 gives Digits "15" and Exp -4, so "1.5E-5", with no plus sign and
  // no padding.
  if (d.Exp > precision || d.Exp < -3) {
    out += QChar(char16_t(d.Digits[0]));
    if (n > 1) out += decimalSeparator + digits(1, n - 1);
    out += u'E';
    out += QString::number(d.Exp - 1);
  } else if (d.Exp <= 0) {
    out += u'0';
    out += decimalSeparator;
    out += QString(-d.Exp, u'0') + digits(0, n);
  } else if (n <= d.Exp) {
    out += digits(0, n) + QString(d.Exp - n, u'0');
  } else {
    out += digits(0, d.Exp) + decimalSeparator + digits(d.Exp, n - d.Exp);
  }
  return out;
}

QString FormatFloat(QStringView format, double value, QChar decimalSeparator) {
  if (!std::isfinite(value)) return NonFinite(value);
  const std::vector<QStringView> sections = SplitSections(format);
  auto sectionAt = [&](size_t i) -> QStringView { return i < sections.size() ? sections[i] : QStringView(); };
  // An empty format writes the general form.
  if (sectionAt(0).isEmpty() && sections.size() == 1) return FloatToStrGeneral(value, decimalSeparator);

  const bool negative = value < 0;
  // The negative section is used only when it is not empty; it then gets no minus sign added, so
  // any sign must come from its own literal text.
  const bool ownNegative = negative && !sectionAt(1).isEmpty();
  QStringView chosen = ownNegative ? sectionAt(1) : sectionAt(0);
  if (chosen.isEmpty()) return FloatToStrGeneral(value, decimalSeparator);
  TSection sec = ParseSection(chosen);
  // A section with no placeholder writes only its literal text, whatever the value.
  if (!HasDigitPlaceholder(sec)) {
    bool dummy = false;
    return FormatSection(sec, 0, decimalSeparator, dummy);
  }
  bool isZero = false;
  QString text = FormatSection(sec, std::fabs(value), decimalSeparator, isZero);
  if (isZero) {
    // A value that rounds to zero takes the zero section when there is one, and never a minus sign.
    QStringView zeroSection = sectionAt(2);
    // "0.0" with -0.04: the value rounds to zero and, with no zero section, the first section
    // gives "0.0" with no minus.
    if (zeroSection.isEmpty()) zeroSection = sectionAt(0);
    if (zeroSection.isEmpty()) return FloatToStrGeneral(0, decimalSeparator);
    const TSection zs = ParseSection(zeroSection);
    return FormatSection(zs, 0, decimalSeparator, isZero);
  }
  // The minus is added only when the first section formats a negative value.
  if (negative && !ownNegative) text.prepend(u'-');
  return text;
}

QString FormatCurveValue(QStringView format, double value, QChar decimalSeparator) {
  // An empty format gives cCurveValueDigits significant digits.
  if (!format.isEmpty()) return FormatFloat(format, value, decimalSeparator);
  return FloatToStrGeneral(value, decimalSeparator, cCurveValueDigits);
}

// Always 23 characters: a minus or a blank, one digit, '.', 14 digits, 'E', the exponent sign and
// 4 exponent digits. 1.5 gives " 1.50000000000000E+0000". A non-finite value writes the fallback
// instead.
void FloatToRegText(const QString& fallback, QString& text, double value) {
  if (!std::isfinite(value)) {
    text = fallback;
    return;
  }
  const TDigits d = RoundDigits(std::fabs(value), true, 15);
  std::string digits = d.Digits;
  digits.resize(15, '0');
  // Zero gets all zero digits and exponent +0000.
  const int exponent = d.Digits.empty() ? 0 : d.Exp - 1;
  QString out;
  out.reserve(23);
  out += value < 0 ? u'-' : u' ';
  out += QChar(char16_t(digits[0]));
  out += u'.';
  out += QString::fromLatin1(digits.data() + 1, 14);
  out += u'E';
  out += exponent < 0 ? u'-' : u'+';
  out += PadNumber(std::abs(exponent), 4);
  text = out;
}

QString FloatToRegText(double value) {
  QString text;
  FloatToRegText(QStringLiteral("0"), text, value);
  return text;
}

// Accepts optional leading blanks or tabs, a sign, digits with an optional separator and decimals
// (at least one mantissa digit), and an optional exponent with at least one digit. Nothing may
// follow, not even blanks. The text is rebuilt with '.' for from_chars: "-1,5e3" with ',' gives
// -1500. On failure, value keeps its old value.
bool TryTextToFloat(QStringView text, double& value, QChar decimalSeparator) {
  qsizetype i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  std::string s;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    // A '+' is dropped, because from_chars does not accept it.
    if (text[i] == u'-') s.push_back('-');
    ++i;
  }
  int mantissaDigits = 0;
  while (i < text.size() && IsDigit(text[i])) {
    s.push_back(char(text[i++].unicode()));
    ++mantissaDigits;
  }
  if (i < text.size() && text[i] == decimalSeparator) {
    s.push_back('.');
    ++i;
    while (i < text.size() && IsDigit(text[i])) {
      s.push_back(char(text[i++].unicode()));
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
    s.push_back('e');
    ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) s.push_back(char(text[i++].unicode()));
    int expDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
      s.push_back(char(text[i++].unicode()));
      ++expDigits;
    }
    if (expDigits == 0) return false;
  }
  if (i != text.size()) return false;
  double v = 0;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // Overflow beyond the double range is reported by from_chars as an error, and the call then
  // fails.
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
  value = v;
  return true;
}

bool TryRegTextToFloat(QStringView text, double& value) { return TryTextToFloat(text, value, u'.'); }

// ---- TFloatFormatter --------------------------------------------------------------------------------------------

namespace {

// The binary exponent of the lowest set bit of a (> 0, finite): a = odd * 2^result.
int LowestBitExponent(double a) {
  // A normal double is (2^52 + mantissa) x 2^(biased-1075); a subnormal one is mantissa x 2^-1074.
  // Example: 0.125 gives -3, so with two decimals IsFixedHalfway sees the tie between 0.12 and
  // 0.13.
  const uint64_t bits = std::bit_cast<uint64_t>(a);
  const int biased = int((bits >> 52) & 0x7FF);
  uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
  int e = -1074;
  if (biased != 0) {
    mantissa |= uint64_t(1) << 52;
    e = biased - 1075;
  }
  return e + std::countr_zero(mantissa);
}

// a (> 0) lies exactly halfway between two results with p decimals: 2 * a * 10^p is an odd integer, which holds
// exactly when the lowest set bit of a is 2^-(p+1). Only then may to_chars (halves to even) differ from the
// suite's rounding (halves away from zero).
bool IsFixedHalfway(double a, int p) { return a != 0 && LowestBitExponent(a) == -(p + 1); }

// The same for n significant digits, where x is the decimal exponent to_chars reported (a rounding carry may have
// raised it by one). Halfway needs lowest bit 2^-(n - x) (for large values also a factor 5^k): both exponents are
// sent the exact way.
bool MaybeSignificantHalfway(double a, int n, int x) {
  if (a == 0) return false;
  const int low = LowestBitExponent(a);
  // A true result only sends the value to AppendSlow, which rounds on exact digits, so extra true
  // results cost time but not correctness.
  return low == x - n || low == x - 1 - n;
}

// Splits the text of to_chars(scientific): first digit, fraction digits, decimal exponent.
struct TSciText {
  char first = '0';
  const char* frac = nullptr;
  int fracLen = 0;
  int exponent = 0;
};

// Expects unsigned to_chars text: "1.2345e+02" gives first '1', frac "2345" and exponent 2. With
// precision 0 ("1e+02") frac stays null and fracLen 0.
TSciText SplitScientific(const char* begin, const char* end) {
  TSciText t;
  t.first = *begin;
  const char* p = begin + 1;
  if (p < end && *p == '.') {
    t.frac = ++p;
    while (p < end && *p != 'e') ++p;
    t.fracLen = int(p - t.frac);
  }
  if (p < end && *p == 'e') {
    ++p;
    const bool negative = *p == '-';
    ++p;
    int e = 0;
    for (; p < end; ++p) e = e * 10 + (*p - '0');
    t.exponent = negative ? -e : e;
  }
  return t;
}

// Zero-pads the magnitude to `digits` places; a double's decimal exponent fits the 8-byte buffer.
void AppendExponent(std::string& out, int exponent, bool plus, int digits) {
  if (exponent < 0)
    out += '-';
  else if (plus)
    out += '+';
  char buf[8];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::abs(exponent));
  const int len = int(res.ptr - buf);
  if (len < digits) out.append(size_t(digits - len), '0');
  out.append(buf, res.ptr);
}

// Fixed and scientific formats with more decimals than this use FormatFloat.
constexpr int cMAX_FAST_DIGITS = 60;

}  // namespace

TFloatFormatter::TFloatFormatter(const QString& format, QChar decimalSeparator)
    : FFormat(format), FDecimalSeparator(decimalSeparator) {
  const QByteArray sep = ToWin1252(QString(decimalSeparator));
  // An empty conversion result falls back to '.'.
  FSeparatorByte = sep.isEmpty() ? '.' : sep[0];
  const std::vector<QStringView> sections = SplitSections(format);
  if (sections.size() != 1) return;  // fkOther
  if (sections[0].isEmpty()) {
    FKind = fkGeneral;
    return;
  }
  const TSection sec = ParseSection(sections[0]);
  // Grouping, formats without placeholders, more than 60 decimals or any literal text leave the
  // fast path unset.
  if (sec.thousands || !HasDigitPlaceholder(sec) || sec.fracPh > cMAX_FAST_DIGITS) return;
  if (std::any_of(sec.tokens.begin(), sec.tokens.end(), [](const TToken& t) { return t.kind == TToken::Literal; }))
    return;
  FFracDigits = sec.fracPh;
  FFracRequired = sec.fracReq;
  FIntRequired = sec.intReq;
  if (!sec.scientific) {
    FKind = fkFixed;
    return;
  }
  // Scientific: one integer digit, the fraction, and the exponent as the last token.
  if (sec.intPh != 1 || sec.tokens.back().kind != TToken::Exponent) return;
  const TToken& e = sec.tokens.back();
  FExpChar = char(e.expChar.unicode());
  FExpPlus = e.expPlus;
  FExpDigits = e.expDigits;
  FKind = fkScientific;
}

void TFloatFormatter::AppendSlow(double value, std::string& out) const {
  // The text of FormatFloat is converted to Win1252 bytes to match the fast paths.
  const QByteArray text = ToWin1252(FormatFloat(FFormat, value, FDecimalSeparator));
  out.append(text.constData(), size_t(text.size()));
}

void TFloatFormatter::Append(double value, std::string& out) const {
  if (FKind == fkOther || !std::isfinite(value)) return AppendSlow(value, out);
  const double a = std::fabs(value);
  char buf[400];
  switch (FKind) {
    case fkFixed: {
      // The 1e300 bound keeps fixed text within buf (about 301 integer digits, the point and 60
      // decimals). Ties go to FormatFloat because to_chars rounds halves to even: 0.125 with two
      // decimals would come out "0.12", where FormatFloat gives "0.13".
      if (a >= 1e300 || IsFixedHalfway(a, FFracDigits)) return AppendSlow(value, out);
      // For "0.000" and its kin, to_chars already writes the right text; begin starts one byte in
      // to leave room for a minus.
      if (FIntRequired == 1 && FFracRequired == FFracDigits) {
        // "0.000" and its kin: the text of to_chars with the separator, appended at once.
        char* begin = buf + 1;
        const auto res = std::to_chars(begin, buf + sizeof buf, a, std::chars_format::fixed, FFracDigits);
        if (FFracDigits > 0) res.ptr[-FFracDigits - 1] = FSeparatorByte;
        // No minus when every digit rounded to zero: -0.0004 through "0.000" gives "0.000", as
        // FormatFloat does.
        if (value < 0 && !std::all_of(begin, res.ptr, [this](char c) { return c == '0' || c == FSeparatorByte; }))
          *--begin = '-';
        out.append(begin, res.ptr);
        return;
      }
      const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, FFracDigits);
      const char* intEnd = FFracDigits > 0 ? res.ptr - FFracDigits - 1 : res.ptr;
      const char* frac = FFracDigits > 0 ? intEnd + 1 : res.ptr;
      const char* fracEnd = res.ptr;
      if (value < 0 && !std::all_of(buf, res.ptr, [](char c) { return c == '0' || c == '.'; })) out += '-';
      if (FFracRequired < FFracDigits)
        while (fracEnd - frac > FFracRequired && fracEnd[-1] == '0') --fracEnd;
      int intLen = int(intEnd - buf);
      // "#.##" with 0.5 gives ".5".
      if (FIntRequired == 0 && intLen == 1 && buf[0] == '0') intLen = 0;  // no integer digit unless required
      if (intLen < FIntRequired) out.append(size_t(FIntRequired - intLen), '0');
      out.append(intEnd - intLen, intEnd);
      if (fracEnd > frac) {
        out += FSeparatorByte;
        out.append(frac, fracEnd);
      }
      return;
    }
    case fkScientific: {
      // Zero goes to FormatFloat, which writes the zero layout.
      if (a == 0) return AppendSlow(value, out);
      // FFracDigits decimals are FFracDigits+1 significant digits.
      const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, FFracDigits);
      const TSciText t = SplitScientific(buf, res.ptr);
      if (MaybeSignificantHalfway(a, FFracDigits + 1, t.exponent)) return AppendSlow(value, out);
      int fracLen = t.fracLen;
      while (fracLen > FFracRequired && t.frac[fracLen - 1] == '0') --fracLen;
      // A nonzero value keeps nonzero significant digits, so the minus needs no zero check here.
      if (value < 0) out += '-';
      out += t.first;
      if (fracLen > 0) {
        out += FSeparatorByte;
        out.append(t.frac, size_t(fracLen));
      }
      out += FExpChar;
      AppendExponent(out, t.exponent, FExpPlus, FExpDigits);
      return;
    }
    // The layout of FloatToStrGeneral with 15 significant digits: 14 decimals in scientific form,
    // trailing zeros stripped, and exponent form outside 0.0001 up to 15 integer digits.
    case fkGeneral: {
      if (a == 0) {
        out += '0';
        return;
      }
      constexpr int cPRECISION = 15;
      const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, cPRECISION - 1);
      const TSciText t = SplitScientific(buf, res.ptr);
      if (MaybeSignificantHalfway(a, cPRECISION, t.exponent)) return AppendSlow(value, out);
      char digits[cPRECISION + 1];
      digits[0] = t.first;
      std::copy(t.frac, t.frac + t.fracLen, digits + 1);
      int n = 1 + t.fracLen;
      while (n > 1 && digits[n - 1] == '0') --n;
      // 123.5 gives "1.23500000000000e+02", so digits "1235" and exp 3, written as "123.5".
      const int exp = t.exponent + 1;  // value = 0.digits x 10^exp
      if (value < 0) out += '-';
      if (exp > cPRECISION || exp < -3) {
        out += digits[0];
        if (n > 1) {
          out += FSeparatorByte;
          out.append(digits + 1, size_t(n - 1));
        }
        out += 'E';
        AppendExponent(out, exp - 1, false, 1);
      } else if (exp <= 0) {
        out += '0';
        out += FSeparatorByte;
        out.append(size_t(-exp), '0');
        out.append(digits, size_t(n));
      } else if (n <= exp) {
        out.append(digits, size_t(n));
        out.append(size_t(exp - n), '0');
      } else {
        out.append(digits, size_t(exp));
        out += FSeparatorByte;
        out.append(digits + exp, size_t(n - exp));
      }
      return;
    }
    case fkOther:
      break;
  }
  AppendSlow(value, out);
}

// Unparsable text such as "" or "1.5x" gives defaultValue.
double RegTextToFloat(QStringView text, double defaultValue) {
  double v = 0;
  return TryRegTextToFloat(text, v) ? v : defaultValue;
}

}  // namespace tz8
