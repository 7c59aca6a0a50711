#pragma once
// Number texts of the suite. Every function takes the decimal separator to use, so no text depends on the user's
// locale; digits come from std::to_chars and are rounded half away from zero on the exact binary value.
//
// FormatFloat patterns (as the data files, ".mse" files and windows use them):
//   "0"           digit, shown also when it is a leading or trailing zero
//   "#"           digit, left out when it is a leading or trailing zero
//   "."           the place of the decimal separator (left out when no fraction digit follows)
//   ","           anywhere in the integer part: group thousands
//   "E+0" "E-0"   scientific form ("e" also); "+" always writes the exponent's sign, "-" only a minus; the zeros
//                 after the sign are the exponent's least number of digits
//   'x' "x"       literal text; any other character is literal too
//   "a;b;c"       sections for positive values, negative values (written without a sign) and zero
//   ""            the general form with 15 significant digits
// Examples with ".": "0.000" of 3.14159 is "3.142", "0.000E+00" of 1234.5 is "1.235E+03", "#.#" of 0 is "".
#include <QString>
#include <QStringView>
#include <string>

namespace tz8 {

// The value with a pattern as above; "NAN", "INF" and "-INF" for values that are no finite number.
QString FormatFloat(QStringView format, double value, QChar decimalSeparator);

// A value of a curve (a measured value, or a minimum, maximum or average computed from them) with its curve's
// pattern. Without a pattern the general form with at most 7 significant digits (cCurveValueDigits): a single-
// precision value shows as the decimal it stands for, without the noise of its binary form (1013.6, not
// 1013.60004), and a computed average shows as 1018.008, not 1018.00754114099; the exponent form only below 0.0001
// and from 10^7 on (1E-9, 1.234568E7).
inline constexpr int cCurveValueDigits = 7;
QString FormatCurveValue(QStringView format, double value, QChar decimalSeparator);

// The general form: up to `precision` significant digits, no trailing zeros, fixed notation for magnitudes from
// 0.0001 up to 10^precision, otherwise "1.5E-7" / "1E20". 0 gives "0".
QString FloatToStrGeneral(double value, QChar decimalSeparator, int precision = 15);

// The 23-character scientific text of settings and ".mse" files: a blank (or "-"), one digit, ".", fourteen
// digits, "E", the exponent's sign and four exponent digits, rounded to 15 significant digits.
// 41000.5 -> " 4.10005000000000E+0004"; -0.00123 -> "-1.23000000000000E-0003".
// A value that is no finite number gives the fallback text.
void FloatToRegText(const QString& fallback, QString& text, double value);
QString FloatToRegText(double value);

// Reads a number written with "." (leading blanks, a sign and an exponent accepted); the default when the text is
// not one complete number.
double RegTextToFloat(QStringView text, double defaultValue);
bool TryRegTextToFloat(QStringView text, double& value);

// The same grammar with another decimal separator.
bool TryTextToFloat(QStringView text, double& value, QChar decimalSeparator);

// A FormatFloat pattern prepared once for many values (CSV columns, tables). Append writes exactly the text of
// FormatFloat(format, value, decimalSeparator), as Windows-1252 bytes. The plain forms ("0.000", "#.##",
// "0.000E+00" and the general form) are written straight from std::to_chars; values that lie exactly halfway
// between two results, and every other pattern, take the path of FormatFloat.
class TFloatFormatter {
 public:
  TFloatFormatter() : TFloatFormatter(QString(), u'.') {}
  TFloatFormatter(const QString& format, QChar decimalSeparator);

  void Append(double value, std::string& out) const;
  QString Format(double value) const { return FormatFloat(FFormat, value, FDecimalSeparator); }
  const QString& Pattern() const { return FFormat; }

 private:
  enum TKind { fkGeneral, fkFixed, fkScientific, fkOther };
  void AppendSlow(double value, std::string& out) const;

  QString FFormat;
  QChar FDecimalSeparator;
  char FSeparatorByte = '.';
  TKind FKind = fkOther;
  int FFracDigits = 0;    // fixed and scientific: digits after the point
  int FIntRequired = 0;   // fixed: least number of integer digits
  int FFracRequired = 0;  // fixed and scientific: least number of fraction digits
  char FExpChar = 'E';    // scientific
  bool FExpPlus = false;  // scientific: "+" writes the sign always
  int FExpDigits = 0;     // scientific: least number of exponent digits
};

}  // namespace tz8
