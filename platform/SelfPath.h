#pragma once
// Where the running program lies. Programs start their siblings, find files beside themselves ("kelda_reg.ini",
// their INI file, their default template) and name themselves in files through these.
#include <QString>

namespace tz8 {

// The absolute path of the running executable; usable before the application object exists.
QString SelfExecutablePath();

// The folder of the running executable with a trailing "/".
QString SelfExecutableFolder();

// The user's private runtime folder (XDG_RUNTIME_DIR, else a private folder Qt creates), without a trailing "/".
// Lock files and local sockets that only this user may reach live here.
QString UserRuntimeFolder();

}  // namespace tz8
