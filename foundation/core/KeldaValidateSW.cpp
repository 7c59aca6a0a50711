/*
 * Decides from the "v:" switch whether a program may start, and puts ">" before window titles when
 * the validated edition runs in the internal mode.
 */
#include "KeldaValidateSW.h"

#include "KeldaRegSettings.h"

namespace tz8 {

TResString rsNoStartPermission{"Sie haben keine Berechtigung zum Start dieses Programms !"};

int GetStartRuleExitCode(bool validated, const QString& switchValue) {
  // Only exactly "+" counts; any other value acts like no switch.
  const bool fromPanel = switchValue == QLatin1String("+");
  if (fromPanel && !validated) return cSTART_REFUSED_NORMAL;
  if (!fromPanel && validated) return cSTART_REFUSED_VALIDATED;
  return 0;
}

QString MarkInternalTitle(const QString& title, bool validated, bool internalMode) {
  if (validated && internalMode) return QLatin1Char('>') + title;
  return title;
}

QString MarkInternalTitle(const QString& title) { return MarkInternalTitle(title, IsValidatedBuild, InternalMode()); }

}  // namespace tz8
