#pragma once
// The control panel's rules, without a window: the program list built from the programs found beside the panel,
// the argument list each entry is started with, the tool visibility, the value mappings of the settings pages,
// the manuals, the exit work (backup script, closing the suite), the template editor's title expansion and the
// start as administrator.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tz8::panel {

// List kinds of an entry (nType).
constexpr int cTYPE_NONE = -1;     // in no launcher list (info page and closing the suite only)
constexpr int cTYPE_MAIN = 0;      // main programs (ListProg)
constexpr int cTYPE_STANDARD = 1;  // standard tools (ListTools)
constexpr int cTYPE_USER = 2;      // user tools (ListTools)
constexpr int cTYPE_APP = 3;       // application list (ListApp)

// Settings-page keys (nCfg).
constexpr int cCFG_GENERAL = 0, cCFG_READER = 1, cCFG_VIEWER = 2, cCFG_ONLINE = 3, cCFG_SETUP = 4, cCFG_CSV = 5;

// One entry of the program list.
struct TProgram {
  QString sTitle;        // title in the lists; the application title of directly started programs
  QString sExe;          // executable file name in the panel's folder; the device finder's for device programs
  int nType = -1;        // list kind (cTYPE_*)
  int nLoader = -1;      // -1 start sExe directly; 0..4 start the device finder with "a:<nLoader>"
  int nCfg = -1;         // settings-page key, -1 none
  bool bVisible = true;  // tool shown in the tool list
  int nBox = -1;         // row in its tool checklist, -1 none
  int nIcon = -1;        // image in the program icons, -1 none
  int nVal = 0;          // 1: a direct start also gets the validated-edition switch
  QString sInfo;         // title on the info page and for closing the program at the panel's end; empty: none
};

// Icons of the built-in image list, by the device-program number.
constexpr int cICON_FORMAT = 0, cICON_ONLINE = 3, cICON_READER = 4, cICON_SETUP = 5;
constexpr int cBUILTIN_ICONS = 6;

// The device finder's file name; its entries never count as duplicates.
QString LoaderExe();

class TProgramList {
 public:
  // folder: the panel's own folder (a trailing "/" is added when missing).
  explicit TProgramList(QString folder);

  const QString& Folder() const { return FFolder; }
  // The folder followed by the name.
  QString GetProgramPath(const QString& name) const;
  // Whether that path is an existing file.
  bool ProgramExists(const QString& name) const;

  // Empties the list and fills it with the suite's programs found in the folder.
  void BuildProgramList();
  // Adds one entry, only when its executable exists and (except for the device finder's file) no entry names the
  // same file already (exact comparison). An empty title becomes the file name without extension.
  void AddProgram(const QString& sTitle, const QString& sExe, int nType, const QString& sInfo, int nVal, int nCfg,
                  int nLoader);

  int Count() const { return int(FItems.size()); }
  TProgram& operator[](int index) { return FItems[size_t(index)]; }
  const TProgram& operator[](int index) const { return FItems[size_t(index)]; }
  const std::vector<TProgram>& Items() const { return FItems; }

  // Index of the first entry with that device-program number, -1 when none.
  int FindLoaderEntry(int nLoader) const;
  // Index of the first entry with that settings-page key, -1 when none.
  int FindCfgEntry(int nCfg) const;
  // Indexes of the entries of ListProg (type 0), ListApp (type 3) and ListTools (types 1 and 2, visible only).
  QList<int> ProgramListEntries() const;
  QList<int> AppListEntries() const;
  QList<int> ToolListEntries() const;
  // Rows of a tool checklist (type 1 or 2): directly started tools, and device-finder tools that are the first
  // entry of their device-program number.
  QList<int> ToolChecklistEntries(int type) const;
  // Indexes of the entries whose executable exists and whose info title is not empty (the info page's rows).
  QList<int> InfoEntries() const;
  // Titles of the programs the panel ends when it ends, in list order (entries with an info title).
  QStringList CloseTitles() const;

  // Executables that need administrator rights (none of the suite's own programs; kept for such tools).
  QStringList AdminTools;

 private:
  QString FFolder;
  std::vector<TProgram> FItems;
};

// How one entry is started: a program path and its arguments (one list element each).
struct TStartCommand {
  QString Program;
  QStringList Arguments;
  bool AsAdministrator = false;
};

// The command of an entry; nullopt for an index outside the list. validated: the validated edition is on.
std::optional<TStartCommand> StartCommandOf(const TProgramList& list, int index, bool validated);
// The device-finder button: the finder in list mode.
TStartCommand LoaderButtonCommand(const TProgramList& list, bool validated);

// ---- tool visibility --------------------------------------------------------------------------------------------

// The value name of a tool's visibility: the title for a device-finder tool of type 1 ("Format"), else the file.
QString ToolValueName(const TProgram& entry);
// Reads bVisible of every tool entry from the settings (a missing value is true) / writes them.
void ReadToolVisibility(TProgramList& list);
void WriteToolVisibility(const TProgramList& list);

// ---- settings page values ---------------------------------------------------------------------------------------

// The stored port-search mode as a list row: outside 0..count-1 the first row.
int SearchModeToItem(int value, int count);
// The language as a list row (0, 1, 2; anything else no row, -1) and back.
int LanguageToItem(int language);
int ItemToLanguage(int item);
// The reader's save mode as one of three buttons (-1: none) and back from the three button states.
int FileModeToButton(int fileMode);
int ButtonsToFileMode(bool first, bool second, bool third);
// The online poll period in ms as a row of "1 s".."60 s" and back.
int RateToItem(int rateMs);
int ItemToRate(int item);
// Settings page of a tree key: key + 1, outside 0..pageCount-1 the empty page 0.
int SettingsPageOf(int key, int pageCount);

// ---- manuals ----------------------------------------------------------------------------------------------------

// The "doc" folder beside the panel when it exists, else the panel's folder (with a trailing "/").
QString ManualFolder(const QString& panelFolder);
// The PDF files of that folder (hidden files included, folders left out), sorted by name.
QStringList ListManuals(const QString& manualFolder);

// ---- exit -------------------------------------------------------------------------------------------------------

constexpr const char* cBACKUP_SCRIPT = "kelda_backup.sh";

// Runs the backup script beside the panel when it exists ("/bin/sh <path>", not waited for). Returns the audit
// text: "run ..." when it was started, "can't run ..." when the start failed, "don't run ..." without the file.
using TStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
QString RunBackupScript(const QString& panelFolder, const TStarter& starter);

// Asks every other running program with one of the titles to end; the whole pass runs twice.
void CloseSuite(const QStringList& titles, const std::function<void(const QString&)>& closeOne);

// ---- template editor --------------------------------------------------------------------------------------------

// A title with "%n": "%%" gives "%"; the first "%n" gives the channel number (nothing without one) and the rest
// is copied unchanged; any other "%" is copied as it is.
QString ExpandTitle(const QString& title, std::optional<int> channel);
// A channel range is usable when both ends are 0 or more and to is not below from.
bool IsChannelRangeValid(int from, int to);

// ---- administrator start ----------------------------------------------------------------------------------------

constexpr int cADMIN_NOT_STARTED = 0, cADMIN_DIRECT = 1, cADMIN_ELEVATED = 2;
constexpr const char* cPKEXEC = "/usr/bin/pkexec";

// Starts a program with administrator rights: directly when this process already runs as the administrator
// (user id 0), else through the system's elevation helper (pkexec), which asks for the password itself.
// Result: 0 not started, 1 started directly, 2 started through the helper.
int RunAsAdmin(const QString& program, const QStringList& arguments, bool isAdmin, const TStarter& starter);
int RunAsAdmin(const QString& program, const QStringList& arguments);
// Whether this process runs with user id 0.
bool IsUserAdmin();

// ---- start of the panel -----------------------------------------------------------------------------------------

// The installation check and what follows it (settings loaded, reset or kept, installation stored, language
// applied). askKeepSettings is asked only for a new installation; applyLanguage switches the language. Returns the
// check's result (0 same installation, 1 new version or installation number, 2 first run).
int RunInstallationStart(const QString& iniFile, const QString& exeVersion,
                         const std::function<bool()>& askKeepSettings, const std::function<int(int)>& applyLanguage);

}  // namespace tz8::panel
