#pragma once
// The validated edition. A build of the suite for regulated use lets only the control panel start the device
// programs, logs users in and reports events to an audit trail. This suite is built without it: the flag below
// is false and everything behind it stays dormant. The rules take the flag as a parameter so that both branches
// can be run and tested; the programs pass IsValidatedBuild.
#include <QString>

#include "Language.h"

namespace tz8 {

// The build flag of the validated edition: false in every program of this suite.
inline constexpr bool IsValidatedBuild = false;

// "Sie haben keine Berechtigung zum Start dieses Programms !": the message of a refused start.
extern TResString rsNoStartPermission;

// Exit codes of a refused start.
inline constexpr int cSTART_REFUSED_NORMAL = 1;     // the normal edition was started with "v:+"
inline constexpr int cSTART_REFUSED_VALIDATED = 2;  // the validated edition was started without "v:+"

// The start rule of the memory reader, the set-up program and the device finder. switchValue is the value of the
// command-line switch "v:" (empty without it). Only the control panel of a validated edition passes "v:+", so the
// normal edition refuses a start with it and the validated edition refuses every start without it.
// Returns 0 when the program may start, else the exit code it ends with.
int GetStartRuleExitCode(bool validated, const QString& switchValue);

// The window title with ">" in front when the validated edition runs in the internal mode; otherwise unchanged.
QString MarkInternalTitle(const QString& title, bool validated, bool internalMode);
// The same for this build and the internal mode of the settings.
QString MarkInternalTitle(const QString& title);

}  // namespace tz8
