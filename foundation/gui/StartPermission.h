#pragma once
// The start rule of the validated edition, as the memory reader, the set-up program and the device finder apply
// it in their start-up, after the settings and the language and before any window: a refused start shows
// "Sie haben keine Berechtigung zum Start dieses Programms !" (translated) in a plain message box and ends the
// process with exit code 1 (normal edition started with "v:+") or 2 (validated edition started without it).
#include "KeldaValidateSW.h"

namespace tz8 {

// Reads the switch "v:" of this program's command line; returns only when the start is allowed.
void CheckStartPermission(bool validated = IsValidatedBuild);

}  // namespace tz8
