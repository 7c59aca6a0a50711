/*
 * Builds the panel's launcher list from the suite executables that exist in the panel's folder,
 * then answers which rows each list, checklist and the info page shows. StartCommandOf turns one
 * entry into a program path and argument list. Entries with a device-program number start the
 * device finder with "r:s" and "a:<n>"; the others start their own file. The free functions map
 * stored settings to list rows and back, and handle the exit work and the start as administrator.
 * RunInstallationStart decides whether settings are loaded or reset before the language is
 * applied.
 */
#include "PanelPrograms.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "KeldaReg.h"
#include "KeldaRegInstallation.h"
#include "KeldaRegSettings.h"
#include "ProcessStart.h"
#include "ProgramNames.h"

namespace tz8::panel {

QString LoaderExe() { return GetSuiteExeName(TSuiteProgram::Loader); }

TProgramList::TProgramList(QString folder) : FFolder(std::move(folder)) {
  // An empty folder stays empty, so GetProgramPath then answers the bare name.
  if (!FFolder.isEmpty() && !FFolder.endsWith(QLatin1Char('/'))) FFolder += QLatin1Char('/');
}

QString TProgramList::GetProgramPath(const QString& name) const { return FFolder + name; }

bool TProgramList::ProgramExists(const QString& name) const {
  const QFileInfo info(GetProgramPath(name));
  return info.exists() && info.isFile();
}

void TProgramList::BuildProgramList() {
  // Entries whose file is missing are skipped, so an entry's index depends on the folder contents
  // and must be looked up, never assumed. The device-program entries Setup, Reader, Online and
  // Format all name the finder's file and survive the duplicate check only because that file is
  // exempt.
  FItems.clear();
  // Titles with a trailing blank are the application titles of the programs started directly.
  const auto exe = [](TSuiteProgram p) { return GetSuiteExeName(p); };
  const QString loader = exe(TSuiteProgram::Loader);
  AddProgram(QStringLiteral("LOG-TZ8 "), exe(TSuiteProgram::Panel), cTYPE_NONE, {}, 0, cCFG_GENERAL, -1);
  AddProgram(QStringLiteral("Loader "), loader, cTYPE_NONE, {}, 0, -1, -1);
  AddProgram(QStringLiteral("Viewer "), exe(TSuiteProgram::Viewer), cTYPE_MAIN, {}, 0, -1, -1);
  AddProgram(QStringLiteral("Setup"), loader, cTYPE_MAIN, {}, 1, cCFG_SETUP, 2);
  AddProgram(QStringLiteral("Reader"), loader, cTYPE_MAIN, {}, 1, cCFG_READER, 0);
  AddProgram(QStringLiteral("Online"), loader, cTYPE_MAIN, {}, 1, cCFG_ONLINE, 1);
  AddProgram(QStringLiteral("Format"), loader, cTYPE_STANDARD, {}, 1, -1, 3);
  AddProgram(QStringLiteral("Setup "), exe(TSuiteProgram::SetUp), cTYPE_NONE, {}, 0, -1, -1);
  AddProgram(QStringLiteral("Reader "), exe(TSuiteProgram::Reader), cTYPE_NONE, {}, 0, -1, -1);
  AddProgram(QStringLiteral("Online "), exe(TSuiteProgram::Online), cTYPE_NONE, {}, 0, -1, -1);
  AddProgram(QStringLiteral("Calc "), exe(TSuiteProgram::Calc), cTYPE_STANDARD, {}, 0, -1, -1);
  AddProgram(QStringLiteral("Concat "), exe(TSuiteProgram::Concat), cTYPE_STANDARD, {}, 0, -1, -1);
  AddProgram(QStringLiteral("Csv "), exe(TSuiteProgram::Csv), cTYPE_STANDARD, {}, 0, -1, -1);
  AddProgram(QStringLiteral("Cutter "), exe(TSuiteProgram::Cutter), cTYPE_STANDARD, {}, 0, -1, -1);
}

void TProgramList::AddProgram(const QString& sTitle, const QString& sExe, int nType, const QString& sInfo, int nVal,
                              int nCfg, int nLoader) {
  if (!ProgramExists(sExe)) return;
  // Comparison is on the file name as given. Only the finder's file may appear in several entries.
  if (sExe != LoaderExe())
    for (const TProgram& p : FItems)
      if (p.sExe == sExe) return;
  TProgram p;
  p.sTitle = sTitle.isEmpty() ? QFileInfo(sExe).completeBaseName() : sTitle;
  p.sExe = sExe;
  p.nType = nType;
  p.nLoader = nLoader;
  p.nCfg = nCfg;
  p.nVal = nVal;
  // Every call from BuildProgramList passes an empty info, so only directly started entries
  // (nLoader < 0) get an info title. Example: "Online " gets "Online " and is closed at the end,
  // while the finder entry "Online" gets none.
  if (!sInfo.isEmpty())
    p.sInfo = sInfo;
  else if (nLoader < 0)
    p.sInfo = p.sTitle;
  // The icon follows the device-program number. Directly started entries get -1.
  switch (nLoader) {
    case 0:
      p.nIcon = cICON_READER;
      break;
    case 1:
      p.nIcon = cICON_ONLINE;
      break;
    case 2:
      p.nIcon = cICON_SETUP;
      break;
    case 3:
      p.nIcon = cICON_FORMAT;
      break;
    default:
      p.nIcon = -1;
      break;  // executables of this system carry no icon of their own
  }
  FItems.push_back(std::move(p));
}

int TProgramList::FindLoaderEntry(int nLoader) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[size_t(i)].nLoader == nLoader) return i;
  return -1;
}

int TProgramList::FindCfgEntry(int nCfg) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[size_t(i)].nCfg == nCfg) return i;
  return -1;
}

QList<int> TProgramList::ProgramListEntries() const {
  QList<int> r;
  for (int i = 0; i < Count(); ++i)
    if (FItems[size_t(i)].nType == cTYPE_MAIN) r << i;
  return r;
}

QList<int> TProgramList::AppListEntries() const {
  QList<int> r;
  for (int i = 0; i < Count(); ++i)
    if (FItems[size_t(i)].nType == cTYPE_APP) r << i;
  return r;
}

QList<int> TProgramList::ToolListEntries() const {
  QList<int> r;
  for (int i = 0; i < Count(); ++i) {
    const TProgram& p = FItems[size_t(i)];
    if ((p.nType == cTYPE_STANDARD || p.nType == cTYPE_USER) && p.bVisible) r << i;
  }
  return r;
}

QList<int> TProgramList::ToolChecklistEntries(int type) const {
  QList<int> r;
  for (int i = 0; i < Count(); ++i) {
    const TProgram& p = FItems[size_t(i)];
    if (p.nType != type) continue;
    // A device-finder tool is listed only at the first entry with its number. Example: a second
    // entry with nLoader 3 after "Format" gets no row.
    if (p.nLoader < 0 || FindLoaderEntry(p.nLoader) == i) r << i;
  }
  return r;
}

QList<int> TProgramList::InfoEntries() const {
  QList<int> r;
  for (int i = 0; i < Count(); ++i) {
    const TProgram& p = FItems[size_t(i)];
    // Existence is checked again on each call, so a file removed after BuildProgramList drops off
    // the info page.
    if (!p.sInfo.isEmpty() && ProgramExists(p.sExe)) r << i;
  }
  return r;
}

QStringList TProgramList::CloseTitles() const {
  QStringList r;
  for (const TProgram& p : FItems)
    if (!p.sInfo.isEmpty()) r << p.sInfo;
  return r;
}

std::optional<TStartCommand> StartCommandOf(const TProgramList& list, int index, bool validated) {
  if (index < 0 || index >= list.Count()) return std::nullopt;
  const TProgram& p = list[index];
  TStartCommand c;
  // An administrator tool is started as it is, with no validated switch and no finder arguments.
  if (list.AdminTools.contains(p.sExe)) {
    c.Program = list.GetProgramPath(p.sExe);
    c.AsAdministrator = true;
    return c;
  }
  // The validated switch comes before the finder arguments. Example: "Online" (nLoader 1) with
  // validated on gives the finder path with "v:+", "r:s", "a:1". A direct entry gets "v:+" only
  // when nVal is 1.
  if (validated && (p.nLoader >= 0 || p.nVal == 1)) c.Arguments << QStringLiteral("v:+");
  if (p.nLoader < 0) {
    c.Program = list.GetProgramPath(p.sExe);
    return c;
  }
  c.Program = list.GetProgramPath(LoaderExe());
  c.Arguments << QStringLiteral("r:s") << QStringLiteral("a:") + QString::number(p.nLoader);
  if (p.nLoader == 4) c.Arguments << QStringLiteral("t:26118");  // the finder's device-class filter 0x6606
  return c;
}

TStartCommand LoaderButtonCommand(const TProgramList& list, bool validated) {
  TStartCommand c;
  c.Program = list.GetProgramPath(LoaderExe());
  if (validated) c.Arguments << QStringLiteral("v:+");
  c.Arguments << QStringLiteral("r:l");
  return c;
}

QString ToolValueName(const TProgram& entry) {
  return (entry.nType == cTYPE_STANDARD && entry.nLoader >= 0) ? entry.sTitle : entry.sExe;
}

void ReadToolVisibility(TProgramList& list) {
  for (int type : {cTYPE_STANDARD, cTYPE_USER}) {
    // Each list kind opens its own key. On reading, a missing value counts as visible.
    TKeldaRegistry reg;
    reg.OpenKeyRead(QLatin1String(type == cTYPE_STANDARD ? cREG_STANDARD_TOOLS : cREG_USER_TOOLS));
    for (int i = 0; i < list.Count(); ++i)
      if (list[i].nType == type) list[i].bVisible = reg.ReadB(ToolValueName(list[i]), true);
  }
}

void WriteToolVisibility(const TProgramList& list) {
  for (int type : {cTYPE_STANDARD, cTYPE_USER}) {
    TKeldaRegistry reg;
    reg.OpenKeyWrite(QLatin1String(type == cTYPE_STANDARD ? cREG_STANDARD_TOOLS : cREG_USER_TOOLS));
    for (const TProgram& p : list.Items())
      if (p.nType == type) reg.WriteB(ToolValueName(p), p.bVisible);
    reg.CloseKey();
  }
}

int SearchModeToItem(int value, int count) { return (value < 0 || value >= count) ? 0 : value; }
int LanguageToItem(int language) { return (language >= 0 && language <= 2) ? language : -1; }
int ItemToLanguage(int item) { return (item >= 0 && item <= 2) ? item : -1; }
int FileModeToButton(int fileMode) { return (fileMode >= 0 && fileMode <= 2) ? fileMode : -1; }
// The first button is not looked at: third wins over second, and with neither set the mode is 0.
int ButtonsToFileMode(bool /*first*/, bool second, bool third) { return third ? 2 : (second ? 1 : 0); }

namespace {
constexpr int cRates[] = {1000, 2000, 5000, 10000, 20000, 30000, 60000};
}

int RateToItem(int rateMs) {
  // The loop starts at row 1, so 1000 and any rate not in the table both give row 0. Example: 5000
  // gives row 2, and 3000 gives row 0.
  for (int i = 1; i < 7; ++i)
    if (cRates[i] == rateMs) return i;
  return 0;
}

// Row 0 and any row outside 1..6 give 1000 ms.
int ItemToRate(int item) { return (item >= 1 && item <= 6) ? cRates[item] : 1000; }

int SettingsPageOf(int key, int pageCount) {
  // Example with pageCount 4: key -1 gives page 0, key 2 gives page 3, and key 3 gives 4, which is
  // out of range, so page 0.
  const int page = key + 1;
  return (page < 0 || page >= pageCount) ? 0 : page;
}

QString ManualFolder(const QString& panelFolder) {
  QString folder = panelFolder;
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  if (QFileInfo(folder + QStringLiteral("doc")).isDir()) folder += QStringLiteral("doc/");
  return folder;
}

QStringList ListManuals(const QString& manualFolder) {
  QDir dir(manualFolder);
  dir.setNameFilters({QStringLiteral("*.pdf")});
  dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
  dir.setSorting(QDir::Name);
  return dir.entryList();
}

QString RunBackupScript(const QString& panelFolder, const TStarter& starter) {
  const QString name = QLatin1String(cBACKUP_SCRIPT);
  QString folder = panelFolder;
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  const QFileInfo script(folder + name);
  // Without the file, the answer is "don't run kelda_backup.sh" and nothing is started.
  if (!script.isFile()) return QStringLiteral("don't run ") + name;
  // The script's path is one argument of the shell: blanks or shell characters in it stay part of the name.
  const bool started = starter(QStringLiteral("/bin/sh"), {script.absoluteFilePath()});
  return (started ? QStringLiteral("run ") : QStringLiteral("can't run ")) + name;
}

void CloseSuite(const QStringList& titles, const std::function<void(const QString&)>& closeOne) {
  // An exception from closeOne skips the rest of that pass's titles. The second pass goes through
  // every title again from the start.
  for (int pass = 0; pass < 2; ++pass) {
    try {
      for (const QString& t : titles) closeOne(t);
    } catch (...) {
      // a failure ends this pass only
    }
  }
}

// Example: "Ch %n (%%)" with channel 3 gives "Ch 3 (%%)". After the first "%n" the rest is copied
// raw, so its "%%" stays doubled. A "%" as the last character is copied as it is.
QString ExpandTitle(const QString& title, std::optional<int> channel) {
  QString out;
  for (qsizetype i = 0; i < title.size(); ++i) {
    const QChar c = title[i];
    if (c == QLatin1Char('%') && i + 1 < title.size()) {
      const QChar next = title[i + 1];
      if (next == QLatin1Char('%')) {
        out += QLatin1Char('%');
        ++i;
        continue;
      }
      if (next == QLatin1Char('n')) {
        if (channel) out += QString::number(*channel);
        out += title.mid(i + 2);
        return out;
      }
    }
    out += c;
  }
  return out;
}

bool IsChannelRangeValid(int from, int to) { return from >= 0 && to >= 0 && to >= from; }

bool IsUserAdmin() { return ::geteuid() == 0; }

int RunAsAdmin(const QString& program, const QStringList& arguments, bool isAdmin, const TStarter& starter) {
  if (isAdmin) {
    // The direct path reports cADMIN_DIRECT whatever the starter answers.
    starter(program, arguments);
    return cADMIN_DIRECT;
  }
  // The helper asks for an administrator's password in its own agent; the panel never sees it.
  QStringList helperArguments{program};
  helperArguments << arguments;
  return starter(QLatin1String(cPKEXEC), helperArguments) ? cADMIN_ELEVATED : cADMIN_NOT_STARTED;
}

int RunAsAdmin(const QString& program, const QStringList& arguments) {
  return RunAsAdmin(program, arguments, IsUserAdmin(),
                    [](const QString& p, const QStringList& a) { return StartDetachedProgram(p, a); });
}

int RunInstallationStart(const QString& iniFile, const QString& exeVersion,
                         const std::function<bool()>& askKeepSettings, const std::function<int(int)>& applyLanguage) {
  bool prototypeChanged = false;
  const int state = CheckInstallation(prototypeChanged, iniFile, exeVersion);
  const QString key = QLatin1String(cKEY_PANEL);
  // For a new installation, the ini language is applied before the question, so the question
  // appears in that language. Settings are then either loaded and kept (mode 1) or reset to the
  // ini language (mode 2).
  if (state == 1) {
    applyLanguage(IniLanguage);
    if (askKeepSettings()) {
      LoadSettings(key);
      UpdateInstallation(true, prototypeChanged, 1, iniFile);
    } else {
      ResetSettings();
      RegGeneral.iRegLanguage = IniLanguage;
      UpdateInstallation(true, prototypeChanged, 2, iniFile);
    }
  } else if (state == 2) {
    // On a first run, settings are reset and the language is applied only after the installation
    // is stored.
    ResetSettings();
    RegGeneral.iRegLanguage = IniLanguage;
    UpdateInstallation(true, prototypeChanged, 2, iniFile);
    applyLanguage(RegGeneral.iRegLanguage);
  } else {
    // For an unchanged installation, the stored settings are loaded first, so the stored language
    // is the one applied.
    LoadSettings(key);
    UpdateInstallation(false, prototypeChanged, 0, iniFile);
    applyLanguage(RegGeneral.iRegLanguage);
  }
  return state;
}

}  // namespace tz8::panel
