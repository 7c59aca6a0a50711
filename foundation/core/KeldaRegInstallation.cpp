/*
 * Reads the installed state from the settings and from the panel's INI file, compares the two, and
 * writes a new state back. CheckInstallation first fills the Installed... globals from the
 * settings and judges them against the INI and the executable's version. It then overwrites those
 * globals with the new state. UpdateInstallation stores whatever the globals hold, so it gives
 * meaningful results only after CheckInstallation. Every read and write uses a short-lived
 * TKeldaRegistry; its destructor calls CloseKey, which stores the queued writes.
 */
#include "KeldaRegInstallation.h"

#include <QStringList>

#include "Files.h"
#include "IniFile.h"
#include "KeldaReg.h"
#include "SelfPath.h"
#include "WinTools.h"

namespace tz8 {

QString InstalledVersion;
int InstalledNumber = 0;
int InstalledVersionPC = -1;
int IniLanguage = -1;

namespace {
const QString cSettings = QStringLiteral("Settings");
const QString cPrototype = QStringLiteral("Prototype");
}  // namespace

QString GetPanelIniFileName() { return ReplaceFileExt(SelfExecutablePath(), QStringLiteral(".ini")); }

void ReadRegInstallation(QString& version, int& installation, int& versionPC) {
  TKeldaRegistry reg;
  // The second OpenKeyRead closes the root key first. Missing keys or values give "", 0 and -1.
  reg.OpenKeyRead(QString());
  version = reg.ReadS(QLatin1String(cREG_VERSION), QString());
  installation = reg.ReadI(QLatin1String(cREG_INSTALLATION), 0);
  reg.OpenKeyRead(QLatin1String(cREG_PROTOTYPE));
  versionPC = reg.ReadI(QStringLiteral("VersionPC"), -1);
}

void ReadIniInstallation(int& installation, int& language, int& versionPC, const QString& iniFile) {
  const TIniFile ini(iniFile);
  installation = ini.ReadInteger(cSettings, QStringLiteral("Installation"), 0);
  language = ini.ReadInteger(cSettings, QStringLiteral("Language"), -1);
  versionPC = ini.ReadInteger(cPrototype, QStringLiteral("VersionPC"), -1);
}

void WriteRegInstallation(const QString& version, int installation) {
  TKeldaRegistry reg;
  reg.OpenKeyWrite(QString());
  // Nothing is stored until reg is destroyed at the end of this function.
  reg.WriteS(QLatin1String(cREG_VERSION), version);
  reg.WriteI(QLatin1String(cREG_INSTALLATION), installation);
}

void ReadIniPrototype(TRegPrototype& prototype, const QString& iniFile) {
  const TIniFile ini(iniFile);
  prototype.SetupExe = ini.ReadString(cPrototype, QStringLiteral("SetupExe"), QString());
  prototype.ReaderExe = ini.ReadString(cPrototype, QStringLiteral("ReaderExe"), QString());
  prototype.OnlineExe = ini.ReadString(cPrototype, QStringLiteral("OnlineExe"), QString());
  prototype.FormatExe = ini.ReadString(cPrototype, QStringLiteral("FormatExe"), QString());
}

void WriteRegPrototype(const TRegPrototype& prototype) {
  TKeldaRegistry reg;
  reg.OpenKeyWrite(QLatin1String(cREG_PROTOTYPE));
  reg.WriteI(QStringLiteral("VersionPC"), prototype.VersionPC);
  reg.WriteS(QStringLiteral("SetupExe"), prototype.SetupExe);
  reg.WriteS(QStringLiteral("ReaderExe"), prototype.ReaderExe);
  reg.WriteS(QStringLiteral("OnlineExe"), prototype.OnlineExe);
  reg.WriteS(QStringLiteral("FormatExe"), prototype.FormatExe);
}

// A stored "2.1" against exe "2.2" gives 1. Stored "2.2" against exe "2.2" with INI Installation 0
// gives 0, even when the stored number is 5, because 0 means the INI names no installation. With
// INI VersionPC -1, prototypeChanged stays false.
uint8_t CheckInstallation(bool& prototypeChanged, const QString& iniFile, const QString& exeVersion) {
  prototypeChanged = false;
  ReadRegInstallation(InstalledVersion, InstalledNumber, InstalledVersionPC);
  int iniInstallation = 0, iniVersionPC = -1;
  ReadIniInstallation(iniInstallation, IniLanguage, iniVersionPC, iniFile);
  uint8_t result = 0;
  if (InstalledVersion.isEmpty())
    result = 2;
  else if (InstalledVersion != exeVersion)
    result = 1;
  else if (iniInstallation > 0 && iniInstallation != InstalledNumber)
    result = 1;
  prototypeChanged = iniVersionPC >= 0 && iniVersionPC != InstalledVersionPC;
  // The globals now hold the INI's values, 0 and -1 included, so a later UpdateInstallation stores
  // those.
  InstalledVersion = exeVersion;
  InstalledNumber = iniInstallation;
  InstalledVersionPC = iniVersionPC;
  return result;
}

uint8_t CheckInstallation(bool& prototypeChanged) {
  return CheckInstallation(prototypeChanged, GetPanelIniFileName(), GetVersionString(SelfExecutablePath()));
}

void SyncToolList(bool standard, bool keepExisting, const QString& iniFile) {
  const QString section = standard ? QStringLiteral("StandardTools") : QStringLiteral("UserTools");
  const QString key = QLatin1String(standard ? cREG_STANDARD_TOOLS : cREG_USER_TOOLS);
  const auto lines = TIniFile(iniFile).ReadSectionValues(section);

  TKeldaRegistry reg;
  QStringList existing;
  // Names are collected before the empty-section check; a read open queues nothing.
  reg.OpenKeyRead(key);
  reg.GetValueNames(existing);
  // Returning before OpenKeyWrite leaves the key untouched.
  if (lines.isEmpty()) return;

  reg.OpenKeyWrite(key);
  auto named = [&lines](const QString& name) {
    for (const auto& line : lines)
      if (line.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  // Suppose the key holds "Calc" and "Old" and the section lists "calc=1" and "New=0". "Old" is
  // deleted. With keepExisting, "calc" is skipped and keeps the user's choice, and "New" is
  // written as false.
  for (const QString& name : existing)
    if (!named(name)) reg.DeleteValue(name);
  for (const auto& [name, value] : lines) {
    if (keepExisting && existing.contains(name, Qt::CaseInsensitive)) continue;
    // Any text other than exactly "1", "true" included, stores false.
    reg.WriteB(name, value == QLatin1String("1"));
  }
  reg.CloseKey();
}

void UpdateInstallation(bool storeVersion, bool storePrototype, uint8_t toolsMode, const QString& iniFile) {
  if (storeVersion) WriteRegInstallation(InstalledVersion, InstalledNumber);
  if (storePrototype) {
    // VersionPC comes from CheckInstallation's INI reading; ReadIniPrototype leaves it alone, so
    // the order of these lines does not matter for it.
    RegPrototype.VersionPC = InstalledVersionPC;
    ReadIniPrototype(RegPrototype, iniFile);
    WriteRegPrototype(RegPrototype);
  }
  // Mode 1 keeps the values already present and mode 2 overwrites them. Any other non-zero mode
  // syncs nothing but still saves.
  if (toolsMode == 1) {
    SyncToolList(true, true, iniFile);
    SyncToolList(false, true, iniFile);
  } else if (toolsMode == 2) {
    SyncToolList(true, false, iniFile);
    SyncToolList(false, false, iniFile);
  }
  // This writes the in-memory records of the panel key, such as RegGeneral, RegReader and
  // RegOnline, to the settings.
  if (toolsMode != 0) SaveSettings(QLatin1String(cKEY_PANEL));
}

void UpdateInstallation(bool storeVersion, bool storePrototype, uint8_t toolsMode) {
  UpdateInstallation(storeVersion, storePrototype, toolsMode, GetPanelIniFileName());
}

}  // namespace tz8
