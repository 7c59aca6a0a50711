#pragma once
// The command line of the calculated-channels tool: "-i:" input file, "-o:" output file, "-t:" template file.
// When the "-i:" file exists (anything but a folder: a named pipe or a device is refused by the run as no data
// file), the calculation list is read from the "-t:" file when it exists; when the list is still
// empty, from the input's name with the template extension when that file exists; when still empty, from the
// template setting when that file exists. Only a list with at least one entry starts the automatic run (read the
// input, calculate into the "-o:" file, close); otherwise the window opens for the user.
#include <QString>
#include <QStringList>

namespace tz8 {
class TMseSettings;
}

namespace tz8::calc {

struct TCalcStart {
  bool bAutoRun = false;
  QString sInput;   // the "-i:" file (empty unless it exists and is no folder)
  QString sOutput;  // the "-o:" value
};

// Applies the rule; the calculation sections found are appended to settings' calculation list.
TCalcStart ResolveCommandLine(const QStringList& arguments, TMseSettings& settings, const QString& sTemplateExt,
                              const QString& sTemplateFileSetting);

}  // namespace tz8::calc
