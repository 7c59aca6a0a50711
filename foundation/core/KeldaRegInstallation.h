#pragma once
// The installation check of the control panel: it compares the installed state stored in the settings (version
// text, installation number, prototype version) with its own file version and its INI file, and brings the
// settings into step with a new installation: the prototype record and the two tool lists.
//
// The control panel's INI file is its executable's path with ".ini" (GetPanelIniFileName); it is only read:
//   [Settings]      Installation (integer, 0), Language (integer, -1)
//   [Prototype]     VersionPC (integer, -1), SetupExe, ReaderExe, OnlineExe, FormatExe (texts)
//   [StandardTools] one line per tool: file name = "1" (shown) or anything else (hidden)
//   [UserTools]     as [StandardTools]
// A missing INI file reads as all defaults.
#include <QString>
#include <cstdint>

#include "KeldaRegSettings.h"

namespace tz8 {

// Root values of the installed state, and the tool-list keys below the base key.
inline constexpr char cREG_VERSION[] = "Version";
inline constexpr char cREG_INSTALLATION[] = "Installation";
inline constexpr char cREG_STANDARD_TOOLS[] = "\\kelda.exe\\StandardTools";
inline constexpr char cREG_USER_TOOLS[] = "\\kelda.exe\\UserTools";

// First the state found in the settings, then (after CheckInstallation) the new state that UpdateInstallation
// stores.
extern QString InstalledVersion;
extern int InstalledNumber;
extern int InstalledVersionPC;
// The INI language: the language of a new installation.
extern int IniLanguage;

// The running executable's path with its extension replaced by ".ini".
QString GetPanelIniFileName();

// 2 first run (no Version stored), 1 changed installation (another version text, or an INI installation number
// above 0 that differs from the stored one), 0 unchanged. prototypeChanged: the INI names a prototype version
// (0 or more) other than the stored one. exeVersion is the panel's GetVersionString.
uint8_t CheckInstallation(bool& prototypeChanged);
uint8_t CheckInstallation(bool& prototypeChanged, const QString& iniFile, const QString& exeVersion);

// Stores what CheckInstallation found: the version and installation number (storeVersion), the prototype record
// from the INI file (storePrototype), and the tool lists: toolsMode 0 leaves them, 1 adds the INI's tools keeping
// the user's choices, 2 overwrites every choice; a toolsMode other than 0 also saves the settings ("kelda.exe").
void UpdateInstallation(bool storeVersion, bool storePrototype, uint8_t toolsMode);
void UpdateInstallation(bool storeVersion, bool storePrototype, uint8_t toolsMode, const QString& iniFile);

void ReadRegInstallation(QString& version, int& installation, int& versionPC);
void ReadIniInstallation(int& installation, int& language, int& versionPC, const QString& iniFile);
void WriteRegInstallation(const QString& version, int installation);
// SetupExe, ReaderExe, OnlineExe, FormatExe of [Prototype] (VersionPC is not touched).
void ReadIniPrototype(TRegPrototype& prototype, const QString& iniFile);
void WriteRegPrototype(const TRegPrototype& prototype);

// Copies [StandardTools] (standard) or [UserTools] into its settings key: a section without lines changes nothing;
// otherwise values the section does not name are deleted, and each line is written as a Boolean (true only for
// the value "1"), skipping names the key held already when keepExisting. Names compare without case.
void SyncToolList(bool standard, bool keepExisting, const QString& iniFile);

}  // namespace tz8
