/*
 * Turns the window's option indices into the characters and patterns a conversion uses, keeps
 * RegCsv and CsvOptions in step, and reads the command line. ApplySettings sets the program's
 * decimal separator first and only then derives the column separator from it, so the ";" rule of
 * ColumnSeparatorOf sees the separator in effect. SeparatorsClash works out the same pair without
 * changing anything, so choices can be checked before they are applied.
 */
#include "Options.h"

#include "ConvertThread.h"
#include "Files.h"
#include "FormatSettings.h"
#include "KeldaRegSettings.h"
#include "WinTools.h"

namespace tz8::csv {

TCsvChoices StoredChoices() { return RegCsv; }

QChar ListSeparatorOf(int choice) {
  switch (choice) {
    case 1:
      return u';';
    case 2:
      return u'\t';
    case 3:
      return u',';
    default:
      return GetSystemListSeparator();
  }
}

QChar ColumnSeparatorOf(int choice, QChar decimalSeparator) {
  // Only the system choice is redirected: with decimal "," it gives ";" even when the system list
  // separator is ",". Choice 3 (",") with decimal "," passes through unchanged and is left to
  // SeparatorsClash.
  if (choice == 0 && decimalSeparator == u',') return u';';
  return ListSeparatorOf(choice);
}

QChar DecimalSeparatorOf(int choice) {
  if (choice == 1) return u'.';
  if (choice == 2) return u',';
  // Choice 0, or any value other than 1 and 2, reads the program's present separator, which an
  // earlier ApplySettings may have set.
  return FormatSettings().DecimalSeparator;
}

bool SeparatorsClash(const TCsvChoices& c) {
  const QChar decimal = DecimalSeparatorOf(c.iDecimalSeparator);
  // Example: iListSeparator 3 with iDecimalSeparator 2 gives "," against "," and clashes;
  // iListSeparator 0 with iDecimalSeparator 2 gives ";" against "," and does not.
  return ColumnSeparatorOf(c.iListSeparator, decimal) == decimal;
}

void ApplySettings(const TCsvChoices& c) {
  // The pattern texts are stored only when the control holds a typed or chosen pattern (index not 0).
  const QString date = c.iDateFormat != 0 ? c.sDateFormat : RegCsv.sDateFormat;
  const QString time = c.iTimeFormat != 0 ? c.sTimeFormat : RegCsv.sTimeFormat;
  // iRegCsvFormat is kept from the stored record, so whatever the choices carry in that field is
  // dropped.
  const int format = RegCsv.iRegCsvFormat;
  RegCsv = c;
  RegCsv.sDateFormat = date;
  RegCsv.sTimeFormat = time;
  RegCsv.iRegCsvFormat = format;

  // The decimal separator must be set before the column separator is derived below, which reads
  // fs.DecimalSeparator.
  TFormatSettings& fs = FormatSettings();
  if (c.iDecimalSeparator == 1) fs.DecimalSeparator = u'.';
  if (c.iDecimalSeparator == 2) fs.DecimalSeparator = u',';

  CsvOptions.cSeparator = ColumnSeparatorOf(c.iListSeparator, fs.DecimalSeparator);
  CsvOptions.iNumberFormat = c.iNumberFormat;
  CsvOptions.iNanFormat = c.iNanFormat;
  CsvOptions.iTimeColumn = c.iTimeColumn;
  // A pattern index of 0 takes the program's short date or long time pattern as it is at this
  // call.
  CsvOptions.sDatePattern = c.iDateFormat == 0 ? fs.ShortDateFormat : c.sDateFormat;
  CsvOptions.sTimePattern = c.iTimeFormat == 0 ? fs.LongTimeFormat : c.sTimeFormat;
}

QString InteractiveOutputName(const QString& sInput, const QString& sExtension) {
  // The extension text is given without its dot, which is added here.
  return ReplaceFileExt(sInput, QLatin1Char('.') + sExtension);
}

TCommandLine ParseCommandLine(const QStringList& arguments) {
  TCommandLine cl;
  if (arguments.size() == 2) {
    cl.bAutomatic = true;
    cl.bStatusOnly = true;
    cl.sInput = arguments[0];
    cl.sOutput = arguments[1];
  } else if (arguments.size() == 3) {
    cl.bAutomatic = true;
    // The switch is searched among all three arguments, but input and output always come from
    // positions 1 and 2, so the switch must be first; bStatusOnly stays false in this mode.
    cl.bHidden = GetSwitchValue(arguments, QStringLiteral("q:"), QString()) == QLatin1String("y");
    cl.sInput = arguments[1];
    cl.sOutput = arguments[2];
  }
  return cl;
}

}  // namespace tz8::csv
