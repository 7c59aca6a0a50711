#pragma once
// Where the running program lies. Programs start their siblings, find files beside themselves ("kelda_reg.ini",
// their INI file, their default template) and name themselves in files through these.
#include <QString>

namespace tz8 {

// The absolute path of the running executable; usable before the application object exists.
QString SelfExecutablePath();

// The folder of the running executable with a trailing "/".
QString SelfExecutableFolder();

}  // namespace tz8
