#include "Options.h"

#include "ConvertThread.h"
#include "Files.h"
#include "FormatSettings.h"
#include "KeldaRegSettings.h"
#include "WinTools.h"

namespace tz8::csv {

TCsvChoices StoredChoices() {
  TCsvChoices c;
  c.iListSeparator = RegCsv.iListSeparator;
  c.iDecimalSeparator = RegCsv.iDecimalSeparator;
  c.iNumberFormat = RegCsv.iNumberFormat;
  c.iNanFormat = RegCsv.iNanFormat;
  c.iTimeColumn = RegCsv.iTimeColumn;
  c.iDateFormat = RegCsv.iDateFormat;
  c.sDateFormat = RegCsv.sDateFormat;
  c.iTimeFormat = RegCsv.iTimeFormat;
  c.sTimeFormat = RegCsv.sTimeFormat;
  c.iFileExt = RegCsv.iFileExt;
  c.sFileExt = RegCsv.sFileExt;
  return c;
}

QChar ListSeparatorOf(int choice) {
  switch (choice) {
    case 1: return u';';
    case 2: return u'\t';
    case 3: return u',';
    default: return GetSystemListSeparator();
  }
}

void ApplySettings(const TCsvChoices& c) {
  RegCsv.iListSeparator = c.iListSeparator;
  RegCsv.iDecimalSeparator = c.iDecimalSeparator;
  RegCsv.iNumberFormat = c.iNumberFormat;
  RegCsv.iNanFormat = c.iNanFormat;
  RegCsv.iTimeColumn = c.iTimeColumn;
  RegCsv.iDateFormat = c.iDateFormat;
  if (c.iDateFormat != 0) RegCsv.sDateFormat = c.sDateFormat;
  RegCsv.iTimeFormat = c.iTimeFormat;
  if (c.iTimeFormat != 0) RegCsv.sTimeFormat = c.sTimeFormat;
  RegCsv.iFileExt = c.iFileExt;
  RegCsv.sFileExt = c.sFileExt;

  TFormatSettings& fs = FormatSettings();
  if (c.iDecimalSeparator == 1) fs.DecimalSeparator = u'.';
  if (c.iDecimalSeparator == 2) fs.DecimalSeparator = u',';

  CsvOptions.cSeparator = ListSeparatorOf(c.iListSeparator);
  CsvOptions.iNumberFormat = c.iNumberFormat;
  CsvOptions.iNanFormat = c.iNanFormat;
  CsvOptions.iTimeColumn = c.iTimeColumn;
  CsvOptions.sDatePattern = c.iDateFormat == 0 ? fs.ShortDateFormat : c.sDateFormat;
  CsvOptions.sTimePattern = c.iTimeFormat == 0 ? fs.LongTimeFormat : c.sTimeFormat;
}

QString InteractiveOutputName(const QString& sInput, const QString& sExtension) {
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
    cl.bHidden = GetSwitchValue(arguments, QStringLiteral("q:"), QString()) == QLatin1String("y");
    cl.sInput = arguments[1];
    cl.sOutput = arguments[2];
  }
  return cl;
}

}  // namespace tz8::csv
