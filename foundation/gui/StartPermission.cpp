/*
 * Any non-zero exit code from the start rule shows the refusal message, then ends the process with
 * that code.
 */
#include "StartPermission.h"

#include <cstdlib>

#include "KeldaDlg.h"
#include "WinTools.h"

namespace tz8 {

void CheckStartPermission(bool validated) {
  const int exitCode = GetStartRuleExitCode(validated, GetSwitchValue(QStringLiteral("v:"), QString()));
  if (exitCode == 0) return;
  KeldaDlg.ShowMsgBox(GetLanguageText(rsNoStartPermission), mtCustom, {mbOK}, mbOK);
  std::exit(exitCode);
}

}  // namespace tz8
