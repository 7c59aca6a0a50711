#pragma once
// The converter's options as the window shows and stores them (settings section "\kelda2csv.exe"), how they become
// the conversion options, the command line and the output name of an interactive run.
#include <QString>
#include <QStringList>

#include "KeldaRegSettings.h"

namespace tz8::csv {

// The choices of the option controls, in the layout of the settings section: indices into the lists the window
// shows (-1: a typed text in an editable control) and the texts of the three editable controls.
//   iListSeparator 0 system list separator, 1 ";", 2 TAB, 3 ","; iDecimalSeparator 0 leave it, 1 ".", 2 ",";
//   iNumberFormat 0 by template, 1 "0.000", 2 "0.000E+00", 3 complete; iNanFormat 0 empty, 1 "0", 2 "NaN";
//   iTimeColumn 0..5; iDateFormat / iTimeFormat 0 the program's short date / long time pattern, else the text
//   sDateFormat / sTimeFormat; iFileExt 0 "csv", 1 "txt", -1 typed, with the text in sFileExt.
using TCsvChoices = TRegCsv;

// The stored choices (RegCsv, as LoadSettings filled it).
TCsvChoices StoredChoices();

// Copies the choices into RegCsv and into the conversion options (CsvOptions), and sets the program's decimal
// separator ("." or ","; choice 0 leaves it as it is, so an earlier "," stays until the program ends). Call it
// before each run and before saving; the settings store is written only by SaveSettings.
void ApplySettings(const TCsvChoices& choices);

// The separator character of a list-separator choice (0: the system list separator).
QChar ListSeparatorOf(int choice);
// The column separator a run uses: the choice's character, except that the system choice gives ";" whenever the
// decimal separator in effect is "," (a "," between columns would split every number in two).
QChar ColumnSeparatorOf(int choice, QChar decimalSeparator);
// The decimal separator in effect after a decimal-separator choice (0: the program's present one).
QChar DecimalSeparatorOf(int choice);
// True when the choices would write the same character between columns and inside numbers: such a text cannot be
// read back, so the window neither saves nor runs them.
bool SeparatorsClash(const TCsvChoices& choices);

// The output of an interactive run: the input with its extension replaced by "." and the extension text.
QString InteractiveOutputName(const QString& sInput, const QString& sExtension);

// How the program was started.
struct TCommandLine {
  bool bAutomatic = false;   // convert at once with the stored options and close
  bool bStatusOnly = false;  // the window shows only its status group (two arguments)
  bool bHidden = false;      // the window is never shown ("q:y")
  QString sInput, sOutput;
};
// Two arguments: input and output. Three: the switch "q:" (value "y" hides the window), input and output. Any
// other number: the interactive window.
TCommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace tz8::csv
