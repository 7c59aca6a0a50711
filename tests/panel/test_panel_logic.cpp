// The control panel's rules without a window: which programs the lists show for the files found beside the panel,
// the exact argument list each entry is started with, tool visibility in the settings, the value mappings of the
// settings pages, manuals, the backup script, closing the suite, "%n" titles, the administrator start and the
// three branches of the installation check at start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ChildFiles.h"
#include "KeldaReg.h"
#include "KeldaRegInstallation.h"
#include "KeldaRegSettings.h"
#include "PanelPrograms.h"
#include "QStringPrinter.h"
#include "TestApplication.h"

using namespace tz8;
using namespace tz8::panel;

namespace {

// The ten file names placed beside the panel in most tests; the lowercase "tz8csv" has no
// underscore, unlike the others, and the lists below depend on these exact spellings.
const QStringList cAllPrograms = {"LogTz8",     "tz8_loader", "tz8_viewer", "tz8_set_up", "tz8_reader",
                                  "tz8_online", "tz8_calc",   "tz8_concat", "tz8csv",     "tz8_cutter"};

// Creates an empty file. A failed open ends only this helper, not the calling test, though the
// failure is still recorded.
void Touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Turns entry indexes into their titles, in the given order, so a whole list can be compared as
// one string list.
QStringList Titles(const TProgramList& list, const QList<int>& indexes) {
  QStringList r;
  for (int i : indexes) r << list[i].sTitle;
  return r;
}

QStringList InfoTitles(const TProgramList& list) {
  QStringList r;
  for (int i : list.InfoEntries()) r << list[i].sInfo;
  return r;
}

// The registry is the file named by TZ8_REGISTRY_FILE. Truncating replaces its whole content, so
// the empty write in SetUp gives every test an empty registry.
void WriteRegistry(const QByteArray& text) {
  QFile f(QString::fromLocal8Bit(qgetenv("TZ8_REGISTRY_FILE")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

class PanelLogicTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureCoreApplication(); }
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    // The trailing slash lets file names be appended directly.
    Folder = FDir.path() + "/";
    WriteRegistry("");
  }
  // The touched files stay in the fixture's folder, so a later call with no names still sees the
  // earlier files and builds the same entries.
  TProgramList ListWith(const QStringList& files) {
    for (const QString& f : files) Touch(Folder + f);
    TProgramList list(Folder);
    list.BuildProgramList();
    return list;
  }
  QTemporaryDir FDir;
  QString Folder;
};

}  // namespace

// ---- the lists from the folder's contents ---------------------------------------------------------------------------

TEST_F(PanelLogicTest, FolderContentsGiveTheLauncherInfoAndCloseLists) {
  struct TCase {
    const char* name;
    QStringList files;
    QStringList prog, tools, info;
  };
  // Without tz8_loader, the Loader, Setup, Reader, Online and Format entries all vanish.
  // "tz8_csv_not_ours" matches no known name and is ignored. Without LogTz8, the "LOG-TZ8 " info
  // entry is dropped.
  const QList<TCase> cases = {
      {"everything",
       cAllPrograms,
       {"Viewer ", "Setup", "Reader", "Online"},
       {"Format", "Calc ", "Concat ", "Csv ", "Cutter "},
       {"LOG-TZ8 ", "Loader ", "Viewer ", "Setup ", "Reader ", "Online ", "Calc ", "Concat ", "Csv ", "Cutter "}},
      {"panel and viewer only", {"LogTz8", "tz8_viewer"}, {"Viewer "}, {}, {"LOG-TZ8 ", "Viewer "}},
      {"no device finder: its five entries go",
       {"LogTz8", "tz8_viewer", "tz8_reader", "tz8_csv_not_ours", "tz8csv"},
       {"Viewer "},
       {"Csv "},
       {"LOG-TZ8 ", "Viewer ", "Reader ", "Csv "}},
      {"panel under another name",
       {"tz8_loader", "tz8_cutter"},
       {"Setup", "Reader", "Online"},
       {"Format", "Cutter "},
       {"Loader ", "Cutter "}},
  };
  // Each case gets its own temporary folder, so files from one case never reach the next.
  for (const TCase& c : cases) {
    QTemporaryDir dir;
    for (const QString& f : c.files) Touch(dir.path() + "/" + f);
    TProgramList list(dir.path());
    list.BuildProgramList();
    EXPECT_EQ(Titles(list, list.ProgramListEntries()), c.prog) << c.name;
    EXPECT_EQ(Titles(list, list.ToolListEntries()), c.tools) << c.name;
    EXPECT_TRUE(list.AppListEntries().isEmpty()) << c.name;
    EXPECT_EQ(InfoTitles(list), c.info) << c.name;
    // In every case the close titles are exactly the info titles, in the same order.
    EXPECT_EQ(list.CloseTitles(), c.info) << c.name;
  }
}

// Ten files give 14 entries because the four Setup, Reader, Online and Format entries all start
// tz8_loader. In the rows, type 0 is the program list, 1 the tool list and -1 info only. The
// loader value is the one that appears as "a:" in the argument test; the entries with val 1 are
// the ones that gain "v:+" when validated.
TEST_F(PanelLogicTest, EntriesCarryTheirFieldsAndOnlyTheFinderRepeats) {
  TProgramList list = ListWith(cAllPrograms);
  ASSERT_EQ(list.Count(), 14);
  struct TRow {
    QString title, exe;
    int type, loader, cfg, val, icon;
    QString info;
  };
  const QList<TRow> rows = {
      {"LOG-TZ8 ", "LogTz8", -1, -1, 0, 0, -1, "LOG-TZ8 "},
      {"Loader ", "tz8_loader", -1, -1, -1, 0, -1, "Loader "},
      {"Viewer ", "tz8_viewer", 0, -1, -1, 0, -1, "Viewer "},
      {"Setup", "tz8_loader", 0, 2, 4, 1, 5, ""},
      {"Reader", "tz8_loader", 0, 0, 1, 1, 4, ""},
      {"Online", "tz8_loader", 0, 1, 3, 1, 3, ""},
      {"Format", "tz8_loader", 1, 3, -1, 1, 0, ""},
      {"Setup ", "tz8_set_up", -1, -1, -1, 0, -1, "Setup "},
      {"Reader ", "tz8_reader", -1, -1, -1, 0, -1, "Reader "},
      {"Online ", "tz8_online", -1, -1, -1, 0, -1, "Online "},
      {"Calc ", "tz8_calc", 1, -1, -1, 0, -1, "Calc "},
      {"Concat ", "tz8_concat", 1, -1, -1, 0, -1, "Concat "},
      {"Csv ", "tz8csv", 1, -1, -1, 0, -1, "Csv "},
      {"Cutter ", "tz8_cutter", 1, -1, -1, 0, -1, "Cutter "},
  };
  for (int i = 0; i < rows.size(); ++i) {
    const TProgram& p = list[i];
    const TRow& r = rows[i];
    EXPECT_EQ(p.sTitle, r.title) << i;
    EXPECT_EQ(p.sExe, r.exe) << i;
    EXPECT_EQ(p.nType, r.type) << i;
    EXPECT_EQ(p.nLoader, r.loader) << i;
    EXPECT_EQ(p.nCfg, r.cfg) << i;
    EXPECT_EQ(p.nVal, r.val) << i;
    EXPECT_EQ(p.nIcon, r.icon) << i;
    EXPECT_EQ(p.sInfo, r.info) << i;
    EXPECT_TRUE(p.bVisible);
    EXPECT_EQ(p.nBox, -1);
  }
  // A second entry for the same file is left out (names compare exactly); an empty title is the file's base name.
  Touch(Folder + "Tz8_Viewer");
  Touch(Folder + "extra.tool");
  // Refused because tz8_viewer already has an entry. "Tz8_Viewer" differs only in case and is
  // accepted; "extra.tool" gets the title "extra"; "not_there" is refused because no such file
  // exists. That leaves 14 + 2 = 16 entries.
  list.AddProgram("Again", "tz8_viewer", 1, {}, 0, -1, -1);
  list.AddProgram("", "Tz8_Viewer", 2, {}, 0, -1, -1);
  list.AddProgram("", "extra.tool", 2, "Info title", 0, -1, -1);
  list.AddProgram("Missing", "not_there", 1, {}, 0, -1, -1);
  ASSERT_EQ(list.Count(), 16);
  EXPECT_EQ(list[14].sTitle, "Tz8_Viewer");
  EXPECT_EQ(list[15].sTitle, "extra");
  EXPECT_EQ(list[15].sInfo, "Info title");
  // The Format entry at index 6 has loader 3, and no entry has loader 4. The cfg value 1 belongs
  // to Reader at index 4.
  EXPECT_EQ(list.FindLoaderEntry(3), 6);
  EXPECT_EQ(list.FindLoaderEntry(4), -1);
  EXPECT_EQ(list.FindCfgEntry(1), 4);
}

TEST_F(PanelLogicTest, AFolderInPlaceOfAProgramDoesNotCount) {
  // A directory named like the viewer gives no program entry. With no tz8_loader, the program list
  // is left empty.
  ASSERT_TRUE(QDir(Folder).mkdir("tz8_viewer"));
  TProgramList list = ListWith({"LogTz8"});
  EXPECT_TRUE(list.ProgramListEntries().isEmpty());
}

// ---- argument lists -------------------------------------------------------------------------------------------------

TEST_F(PanelLogicTest, EveryEntryStartsWithItsExactArgumentList) {
  // A folder with blanks shows that the path stays whole in Program, because arguments are passed
  // as a list.
  QTemporaryDir dir(QDir::tempPath() + "/panel with blanks-XXXXXX");
  for (const QString& f : cAllPrograms) Touch(dir.path() + "/" + f);
  TProgramList list(dir.path());
  list.BuildProgramList();
  const QString at = dir.path() + "/";
  struct TCase {
    QString title;
    QString program;
    QStringList plain, validated;
  };
  const QList<TCase> cases = {
      {"Viewer ", "tz8_viewer", {}, {}},
      {"Setup", "tz8_loader", {"r:s", "a:2"}, {"v:+", "r:s", "a:2"}},
      {"Reader", "tz8_loader", {"r:s", "a:0"}, {"v:+", "r:s", "a:0"}},
      {"Online", "tz8_loader", {"r:s", "a:1"}, {"v:+", "r:s", "a:1"}},
      {"Format", "tz8_loader", {"r:s", "a:3"}, {"v:+", "r:s", "a:3"}},
      {"Calc ", "tz8_calc", {}, {}},
      {"Concat ", "tz8_concat", {}, {}},
      {"Csv ", "tz8csv", {}, {}},
      {"Cutter ", "tz8_cutter", {}, {}},
  };
  for (const TCase& c : cases) {
    int index = -1;
    for (int i = 0; i < list.Count(); ++i)
      if (list[i].sTitle == c.title && list[i].nType >= 0) index = i;
    ASSERT_GE(index, 0) << c.title.toStdString();
    for (bool validated : {false, true}) {
      const auto command = StartCommandOf(list, index, validated);
      ASSERT_TRUE(command.has_value());
      EXPECT_EQ(command->Program, at + c.program);
      EXPECT_EQ(command->Arguments, validated ? c.validated : c.plain) << c.title.toStdString() << validated;
      EXPECT_FALSE(command->AsAdministrator);
    }
  }
  // The loader button uses "r:l" with no "a:" argument. Validation only prefixes "v:+".
  EXPECT_EQ(LoaderButtonCommand(list, false).Arguments, QStringList{"r:l"});
  EXPECT_EQ(LoaderButtonCommand(list, true).Arguments, QStringList({"v:+", "r:l"}));
  EXPECT_EQ(LoaderButtonCommand(list, false).Program, at + "tz8_loader");
  // Indexes below zero or at Count() give no command instead of failing.
  EXPECT_FALSE(StartCommandOf(list, -1, false).has_value());
  EXPECT_FALSE(StartCommandOf(list, list.Count(), false).has_value());
}

TEST_F(PanelLogicTest, AFourthDeviceProgramGetsTheClassFilterAndAnAdminToolGoesThroughTheAdminStart) {
  TProgramList list = ListWith(cAllPrograms);
  // tz8_loader may take another entry, unlike tz8_viewer above. A loader value of 4 lies beyond
  // the built-in 0 to 3 and adds the "t:" filter after "a:4".
  list.AddProgram("Special", "tz8_loader", 0, {}, 0, -1, 4);
  const auto special = StartCommandOf(list, list.Count() - 1, false);
  ASSERT_TRUE(special.has_value());
  EXPECT_EQ(special->Arguments, QStringList({"r:s", "a:4", "t:26118"}));
  // Admin tools are matched by file name. Index 12 is Csv, which keeps its empty argument list
  // even when validated, because it is not a loader entry.
  list.AdminTools << "tz8csv";
  const auto csv = StartCommandOf(list, 12, true);
  ASSERT_TRUE(csv.has_value());
  EXPECT_TRUE(csv->AsAdministrator);
  EXPECT_TRUE(csv->Arguments.isEmpty());
}

TEST(PanelAdminStart, AdministratorsStartDirectlyOthersThroughTheHelper) {
  struct TCase {
    bool isAdmin, starts;
    int result;
    QString program;
    QStringList arguments;
  };
  const QList<TCase> cases = {
      {true, true, cADMIN_DIRECT, "/p/tool", {"x y"}},
      {true, false, cADMIN_DIRECT, "/p/tool", {"x y"}},
      {false, true, cADMIN_ELEVATED, cPKEXEC, {"/p/tool", "x y"}},
      {false, false, cADMIN_NOT_STARTED, cPKEXEC, {"/p/tool", "x y"}},
  };
  for (const TCase& c : cases) {
    QString program;
    QStringList arguments;
    // For an administrator, the tool is started directly and the result is cADMIN_DIRECT whatever
    // the starter returns. Otherwise cPKEXEC is started with the tool path placed before its
    // arguments, and a failed start gives cADMIN_NOT_STARTED. "x y" stays one argument throughout.
    const int r = RunAsAdmin("/p/tool", {"x y"}, c.isAdmin, [&](const QString& p, const QStringList& a) {
      program = p;
      arguments = a;
      return c.starts;
    });
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(program, c.program);
    EXPECT_EQ(arguments, c.arguments);
  }
}

// ---- tool visibility ------------------------------------------------------------------------------------------------

TEST_F(PanelLogicTest, ToolVisibilityLivesUnderTheFileNameOrTheFinderToolsTitle) {
  TProgramList list = ListWith(cAllPrograms);
  // Format, which runs through the loader, is stored under its title; Calc is stored under its
  // file name.
  EXPECT_EQ(ToolValueName(list[6]), "Format");
  EXPECT_EQ(ToolValueName(list[10]), "tz8_calc");
  // "format" hides the "Format" entry, so names compare without case. Cutter has no value and
  // stays visible, while Calc's 1 keeps it shown.
  WriteRegistry(
      "[Software\\Tremalvix\\Kelda\\kelda.exe\\StandardTools]\n\"format\"=dword:00000000\n\"tz8csv\"=dword:00000000\n"
      "\"tz8_calc\"=dword:00000001\n");
  ReadToolVisibility(list);
  EXPECT_EQ(Titles(list, list.ToolListEntries()), QStringList({"Calc ", "Concat ", "Cutter "}));
  list[13].bVisible = false;  // Cutter
  list[6].bVisible = true;    // Format
  WriteToolVisibility(list);
  const QByteArray stored = test::ReadFile(QString::fromLocal8Bit(qgetenv("TZ8_REGISTRY_FILE")));
  EXPECT_TRUE(stored.contains("\"tz8_cutter\"=dword:00000000")) << stored.toStdString();
  // A fresh list read back from storage shows the written choices: Format now shown, Cutter
  // hidden, Csv still hidden. The checklist holds every standard tool whatever its visibility.
  TProgramList again = ListWith({});
  ReadToolVisibility(again);
  EXPECT_EQ(Titles(again, again.ToolListEntries()), QStringList({"Format", "Calc ", "Concat "}));
  EXPECT_EQ(Titles(again, again.ToolChecklistEntries(cTYPE_STANDARD)),
            QStringList({"Format", "Calc ", "Concat ", "Csv ", "Cutter "}));
  EXPECT_TRUE(again.ToolChecklistEntries(cTYPE_USER).isEmpty());
}

// ---- settings page values -------------------------------------------------------------------------------------------

TEST(PanelSettingsValues, MappingsBetweenSettingsAndControls) {
  // With 4 items, values 0 to 3 map to themselves and anything else, such as -1, 4 or 99, falls
  // back to item 0.
  for (auto [value, item] : {std::pair{-1, 0}, {0, 0}, {2, 2}, {3, 3}, {4, 0}, {99, 0}})
    EXPECT_EQ(SearchModeToItem(value, 4), item) << value;
  for (auto [language, item] : {std::pair{-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, -1}}) {
    EXPECT_EQ(LanguageToItem(language), item);
    // Items map back to the same number, including -1 for an unknown language.
    EXPECT_EQ(ItemToLanguage(item), item);
  }
  for (auto [mode, button] : {std::pair{0, 0}, {1, 1}, {2, 2}, {5, -1}, {-1, -1}})
    EXPECT_EQ(FileModeToButton(mode), button) << mode;
  // With no button checked, the mode is 0, the same as the first button.
  EXPECT_EQ(ButtonsToFileMode(false, false, false), 0);
  EXPECT_EQ(ButtonsToFileMode(true, false, false), 0);
  EXPECT_EQ(ButtonsToFileMode(false, true, false), 1);
  EXPECT_EQ(ButtonsToFileMode(false, false, true), 2);
  // Only the seven listed rates have items. Any other rate, such as 1500 or 0, shows item 0, and
  // items outside 0 to 6 read back as 1000.
  for (auto [rate, item] :
       {std::pair{1000, 0}, {2000, 1}, {5000, 2}, {10000, 3}, {20000, 4}, {30000, 5}, {60000, 6}, {1500, 0}, {0, 0}})
    EXPECT_EQ(RateToItem(rate), item) << rate;
  for (auto [item, rate] : {std::pair{0, 1000}, {1, 2000}, {6, 60000}, {7, 1000}, {-1, 1000}})
    EXPECT_EQ(ItemToRate(item), rate) << item;
  // With 7 pages, key k from 0 to 5 opens page k + 1. Key 6 would give page 7, past the end, so it
  // and any negative key fall back to page 0.
  for (auto [key, page] : {std::pair{-1, 0}, {0, 1}, {1, 2}, {5, 6}, {6, 0}, {-5, 0}})
    EXPECT_EQ(SettingsPageOf(key, 7), page) << key;
}

// ---- manuals, backup, closing ---------------------------------------------------------------------------------------

TEST_F(PanelLogicTest, ManualsComeFromTheDocFolderWhenThereIsOne) {
  Touch(Folder + "b.pdf");
  Touch(Folder + "a.pdf");
  Touch(Folder + ".hidden.pdf");
  Touch(Folder + "notes.txt");
  ASSERT_TRUE(QDir(Folder).mkdir("folder.pdf"));
  // With no doc folder, the panel's own folder, with a trailing slash, holds the manuals. Only
  // .pdf files are listed, sorted, hidden ones included, and a directory named "folder.pdf" is
  // left out.
  EXPECT_EQ(ManualFolder(FDir.path()), Folder);
  EXPECT_EQ(ListManuals(ManualFolder(Folder)), QStringList({".hidden.pdf", "a.pdf", "b.pdf"}));
  ASSERT_TRUE(QDir(Folder).mkdir("doc"));
  // Once doc exists it is used even while empty.
  EXPECT_EQ(ManualFolder(Folder), Folder + "doc/");
  EXPECT_TRUE(ListManuals(ManualFolder(Folder)).isEmpty());
  Touch(Folder + "doc/Handbuch Reader.pdf");
  EXPECT_EQ(ListManuals(ManualFolder(Folder)), QStringList{"Handbuch Reader.pdf"});
}

TEST(PanelBackup, TheScriptRunsThroughTheShellWithItsPathAsOneArgument) {
  // The folder name holds shell characters. The script path is handed to /bin/sh as one argument,
  // so those characters are never read by a shell as commands.
  QTemporaryDir dir(QDir::tempPath() + "/back up; rm -rf x-XXXXXX");
  int calls = 0;
  QString program;
  QStringList arguments;
  bool starts = true;
  const TStarter starter = [&](const QString& p, const QStringList& a) {
    ++calls;
    program = p;
    arguments = a;
    return starts;
  };
  EXPECT_EQ(RunBackupScript(dir.path(), starter), "don't run kelda_backup.sh");
  EXPECT_EQ(calls, 0);
  Touch(dir.path() + "/kelda_backup.sh");
  EXPECT_EQ(RunBackupScript(dir.path(), starter), "run kelda_backup.sh");
  EXPECT_EQ(program, "/bin/sh");
  EXPECT_EQ(arguments, QStringList{dir.path() + "/kelda_backup.sh"});
  starts = false;
  // A trailing slash on the folder still finds the script. When the starter fails, the "can't run"
  // text is returned.
  EXPECT_EQ(RunBackupScript(dir.path() + "/", starter), "can't run kelda_backup.sh");
}

TEST(PanelClosing, TheSuiteIsClosedInTwoPassesAndAFailureEndsOnlyItsPass) {
  QStringList asked;
  bool failOnce = true;
  // The exception from B ends the first pass after A and B. The second pass asks every title
  // again: A, B, C.
  CloseSuite({"A ", "B ", "C "}, [&](const QString& t) {
    asked << t;
    if (t == "B " && failOnce) {
      failOnce = false;
      throw std::runtime_error("gone");
    }
  });
  EXPECT_EQ(asked, QStringList({"A ", "B ", "A ", "B ", "C "}));
}

// ---- template titles ------------------------------------------------------------------------------------------------

TEST(PanelTemplateTitles, PercentNExpansion) {
  struct TCase {
    QString title;
    std::optional<int> channel;
    QString expanded;
  };
  // Before the first %n, "%%" becomes "%" and a lone "%" stays. The first %n takes the channel, or
  // nothing when there is none, and everything after it is copied unchanged. For example,
  // "a%xb%n%n %%" with 5 gives "a%xb5%n %%".
  const QList<TCase> cases = {
      {"Temp %n", 3, "Temp 3"},
      {"Temp %n", std::nullopt, "Temp "},
      {"100%% %n", 2, "100% 2"},
      {"100%% %n", std::nullopt, "100% "},
      {"a%xb%n%n %%", 5, "a%xb5%n %%"},
      {"%", 1, "%"},
      {"%%n", 1, "%n"},
      {"no marker", 1, "no marker"},
      {"%n", 12, "12"},
      {"", 1, ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(ExpandTitle(c.title, c.channel), c.expanded) << c.title.toStdString();
  // In these cases, a first value from zero up to the second is accepted.
  EXPECT_TRUE(IsChannelRangeValid(7, 7));
  EXPECT_TRUE(IsChannelRangeValid(0, 3));
  EXPECT_FALSE(IsChannelRangeValid(8, 7));
  EXPECT_FALSE(IsChannelRangeValid(-1, 3));
}

// ---- installation check at start ------------------------------------------------------------------------------------

namespace {

class PanelStartTest : public PanelLogicTest {
 protected:
  void WriteIni(const QByteArray& text) {
    QFile f(Folder + "LogTz8.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // keep is the answer to the keep-settings question, counted in Asked. Each language passed to
  // the apply callback is recorded and returned unchanged.
  int Run(bool keep) {
    Asked = 0;
    Applied.clear();
    return RunInstallationStart(
        Folder + "LogTz8.ini", "1.00.00",
        [&] {
          ++Asked;
          return keep;
        },
        [&](int language) {
          Applied << language;
          return language;
        });
  }
  QByteArray Stored() { return test::ReadFile(QString::fromLocal8Bit(qgetenv("TZ8_REGISTRY_FILE"))); }
  int Asked = 0;
  QList<int> Applied;
};

// CRLF line endings. Language 1 and installation 3, plus tool values that the first run and a
// reset copy into the registry.
constexpr char cIni[] = "[Settings]\r\nLanguage=1\r\nInstallation=3\r\n[StandardTools]\r\ntz8_calc=0\r\nFormat=1\r\n";

}  // namespace

// With no stored version this is a first run: it returns 2 without asking, applies and stores the
// INI language 1 over the registry's 2, stores the version and copies tz8_calc=0.
TEST_F(PanelStartTest, FirstRunResetsAppliesTheIniLanguageAndCopiesTheTools) {
  WriteIni(cIni);
  WriteRegistry("[Software\\Tremalvix\\Kelda]\n\"Language\"=dword:00000002\n");
  EXPECT_EQ(Run(true), 2);
  EXPECT_EQ(Asked, 0);
  EXPECT_EQ(Applied, QList<int>{1});
  EXPECT_EQ(RegGeneral.iRegLanguage, 1);
  const QByteArray stored = Stored();
  EXPECT_TRUE(stored.contains("\"Version\"=\"1.00.00\"")) << stored.toStdString();
  EXPECT_TRUE(stored.contains("\"Language\"=dword:00000001")) << stored.toStdString();
  EXPECT_TRUE(stored.contains("\"tz8_calc\"=dword:00000000")) << stored.toStdString();
}

// The same version and installation return 0 and apply the stored language 2, not the INI's 1.
TEST_F(PanelStartTest, SameInstallationLoadsTheSettingsAndTheirLanguage) {
  WriteIni(cIni);
  WriteRegistry(
      "[Software\\Tremalvix\\Kelda]\n\"Version\"=\"1.00.00\"\n\"Installation\"=dword:00000003\n"
      "\"Language\"=dword:00000002\n\"ComportSearch\"=dword:00000001\n");
  EXPECT_EQ(Run(true), 0);
  EXPECT_EQ(Asked, 0);
  EXPECT_EQ(Applied, QList<int>{2});
  EXPECT_EQ(RegGeneral.iRegPortSearch, 1);
  EXPECT_FALSE(Stored().contains("tz8_calc"));  // the tool lists are left alone
}

// An older version asks once and returns 1. Keeping leaves the stored language 2 and port search
// 1, and keeps the user's TZ8_CALC value while adding Format from the INI.
TEST_F(PanelStartTest, NewVersionAsksAndKeepsOrResets) {
  const QByteArray registry =
      "[Software\\Tremalvix\\Kelda]\n\"Version\"=\"0.09.00\"\n\"Language\"=dword:00000002\n"
      "\"ComportSearch\"=dword:00000001\n[Software\\Tremalvix\\Kelda\\kelda.exe\\StandardTools]\n"
      "\"TZ8_CALC\"=dword:00000001\n";
  WriteIni(cIni);
  WriteRegistry(registry);
  EXPECT_EQ(Run(true), 1);
  EXPECT_EQ(Asked, 1);
  EXPECT_EQ(Applied, QList<int>{1});  // the INI language, applied before the question, stays
  EXPECT_EQ(RegGeneral.iRegLanguage, 2);
  EXPECT_EQ(RegGeneral.iRegPortSearch, 1);
  QByteArray stored = Stored();
  EXPECT_TRUE(stored.contains("\"TZ8_CALC\"=dword:00000001")) << stored.toStdString();  // the user's choice kept
  EXPECT_TRUE(stored.contains("\"Format\"=dword:00000001")) << stored.toStdString();

  // The old registry is restored so the reset run starts from the same state. Resetting stores the
  // INI language 1, sets port search to its default 2 and copies the INI's zero tool value.
  WriteRegistry(registry);
  EXPECT_EQ(Run(false), 1);
  EXPECT_EQ(Applied, QList<int>{1});
  EXPECT_EQ(RegGeneral.iRegLanguage, 1);
  EXPECT_EQ(RegGeneral.iRegPortSearch, 2);  // reset to the default
  stored = Stored();
  EXPECT_TRUE(stored.contains("\"Language\"=dword:00000001")) << stored.toStdString();
  EXPECT_TRUE(stored.contains("=dword:00000000")) << stored.toStdString();
  EXPECT_TRUE(stored.contains("\"ComportSearch\"=dword:00000002")) << stored.toStdString();
}
