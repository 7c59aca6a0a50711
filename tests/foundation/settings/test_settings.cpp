/*
 * Tests SaveSettings, LoadSettings, SetDefaultSettings and ResetSettings. These move the global
 * settings records to and from a registry store, and each program key chooses which sections it
 * loads and which values it saves. The fixture points TZ8_REGISTRY_FILE at a temporary file and
 * HOME and XDG_CONFIG_HOME at a temporary home. A default-built TRegistryStore and the default
 * data folder therefore both land inside the test's own folder. The usual pattern is: move every
 * field away from its default with SetEveryValue, save under one key, inspect the stored value
 * names, reset, load under the same key and compare. Further tests cover wrongly typed values,
 * damaged store files, the window size rule, folder checks and concurrent saving processes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <vector>

#include "KeldaReg.h"
#include "KeldaRegSettings.h"
#include "NumberFormat.h"
#include "QStringPrinter.h"
#include "RegistryStore.h"
#include "SelfPath.h"

using namespace tz8;

namespace {

// The screen passed to every load; WindowSizeRule shows that stored sizes larger than it fall back
// to full screen.
const QSize cScreen(1920, 1080);

// Every test gets its own store file and its own home folder (the default data folder is created there).
class Settings : public ::testing::Test {
 protected:
  // The environment is saved first so TearDown can restore it, and it is changed before
  // SetDefaultSettings because the default data folder is computed below HOME. RecLimit is cleared
  // by hand because the defaults leave it untouched.
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FOld = {{"TZ8_REGISTRY_FILE", qgetenv("TZ8_REGISTRY_FILE")},
            {"HOME", qgetenv("HOME")},
            {"XDG_CONFIG_HOME", qgetenv("XDG_CONFIG_HOME")}};
    qputenv("TZ8_REGISTRY_FILE", QFile::encodeName(StoreFile()));
    qputenv("HOME", QFile::encodeName(FDir.filePath("home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FDir.filePath("home/.config")));
    QDir().mkpath(FDir.filePath("home"));
    SetDefaultSettings();
    RegSetup.RecLimit = false;
  }
  void TearDown() override {
    for (const auto& [name, value] : FOld) {
      // A variable that was unset, or set to an empty string, before the test comes back unset.
      if (value.isEmpty())
        qunsetenv(name);
      else
        qputenv(name, value);
    }
  }

  QString StoreFile() const { return FDir.filePath("registry.reg"); }
  QString DataFolder() const { return FDir.filePath("home/Documents/LOG-Tz8/data/"); }
  // An empty section gives the base key itself.
  static QString Key(const char* section) { return RegBasePath + QLatin1String(section); }
  // Each call loads the whole store afresh, so it sees every save made before it.
  static QStringList Names(const QString& key) { return TRegistryStore().Load().ValueNames(key); }

  QTemporaryDir FDir;
  std::map<const char*, QByteArray> FOld;
};

// Every value away from its default, so a round trip shows what was stored.
void SetEveryValue() {
  RegGeneral.iRegPortSearch = 5;
  RegGeneral.iRegPortDevice = 6;
  RegGeneral.sRegPort = "ttyUSB3";
  RegGeneral.bRegShowTools = true;
  RegGeneral.iRegLanguage = 2;
  // Quotes and a backslash in the text test escaping in the stored form.
  RegGeneral.sRegValReportFirma = "Labor \"Nord\" \\ GmbH";
  RegReader = {true, 2, 3, true};
  RegViewer.bRegViewerExtended = true;
  for (int i = 0; i < 10; ++i) RegViewer.sRegViewerFiles[size_t(i)] = "/d/f" + QString::number(i) + ".qlg";
  RegViewer.bRegViewerScreenFull = false;
  RegViewer.iRegViewerScreenWidth = 800;
  RegViewer.iRegViewerScreenHeight = 600;
  RegOnline = {250, true, true, 4, false, 1024, 700};
  RegCsv.iListSeparator = 2;
  RegCsv.iDecimalSeparator = 1;
  RegCsv.iNumberFormat = 3;
  RegCsv.iNanFormat = 2;
  RegCsv.iTimeColumn = 5;
  RegCsv.iDateFormat = -1;
  RegCsv.sDateFormat = "dd.mm.yyyy";
  RegCsv.iTimeFormat = 1;
  RegCsv.sTimeFormat = "hh:nn";
  RegCsv.iFileExt = -1;
  RegCsv.sFileExt = "txt2";
  RegSetup.Rec = {0, 3, 2, 0, 1, 0};
  RegSetup.Peak1 = true;
  RegSetup.RecRate1 = 90;
  RegSetup.RecRate2 = 3600;
  RegSetup.RecLimit = true;
  RegSetup.RecMode = 3;
  RegSetup.RecStop = true;
  RegSetup.RecLED = false;
  RegSetup.RecMem = true;
  RegSetup.RecLevelH = true;
  RegSetup.RecStartTime = 41000.5;
  RegSetup.RecStopTime = 41001.25;
  // Every channel gets different values, so values swapped between channels would fail the
  // comparison.
  for (int i = 0; i < cSETUP_CHANNELS; ++i) {
    RegSetup.Limit_RL_EXT[size_t(i)] = i % 5;
    RegSetup.Limit_AL_EXT[size_t(i)] = (i + 1) % 5;
    RegSetup.Limit_Value[size_t(i)] = -0.1f * float(i);
    RegSetup.Limit_ValueH[size_t(i)] = 1e6f + float(i);
  }
}

QStringList SetupWriteOrder() {
  QStringList names{"Rec0",   "Rec1",      "Rec2",         "Rec3",        "Rec4",    "Rec5",
                    "Peak1",  "RecRate1",  "RecRate2",     "RecMode",     "RecStop", "RecLED",
                    "RecMem", "RecLevelH", "RecStartTime", "RecStopTime", "RecLimit"};
  for (int i = 0; i < 15; ++i) {
    const QString n = QString::number(i);
    names << "Limit_RL_EXT" + n << "Limit_AL_EXT" + n << "Limit_Value" + n << "Limit_ValueH" + n;
  }
  return names;
}

}  // namespace

TEST_F(Settings, EmptyStoreGivesEveryDefaultAndCreatesNothing) {
  for (const char* key : {cKEY_VIEWER, cKEY_PANEL, cKEY_ONLINE, cKEY_SETUP, cKEY_READER, cKEY_CUTTER, cKEY_LOADER,
                          cKEY_CALC, cKEY_CONCAT, cKEY_CSV}) {
    // Setting every value before each load shows that the load brings each checked field back to
    // its default, including fields in sections that this key does not read.
    SetEveryValue();
    LoadSettings(key, cScreen);
    SCOPED_TRACE(key);
    const TRegGeneral& g = RegGeneral;
    EXPECT_EQ(g.iRegPortSearch, 2);
    EXPECT_EQ(g.iRegPortDevice, 0);
    EXPECT_EQ(g.sRegPort, "ttyS0");
    EXPECT_EQ(g.sRegFileDir, DataFolder());
    EXPECT_EQ(g.sRegFileExt, ".qlg");
    EXPECT_EQ(g.sRegTemplateFile, SelfExecutablePath() + ".mse");
    EXPECT_EQ(g.sRegTemplateExt, ".mse");
    EXPECT_EQ(g.sKelda, "LOG");
    EXPECT_FALSE(g.bRegShowTools);
    EXPECT_EQ(g.iRegLanguage, -1);
    EXPECT_FALSE(g.bRegMultipleInstances);
    EXPECT_EQ(g.iRegTest, 0);
    EXPECT_EQ(g.iRegIntern, 0);
    // No "intern" value is stored, so internal mode is off.
    EXPECT_FALSE(InternalMode());
    EXPECT_TRUE(g.bRegCheckRange);
    EXPECT_EQ(g.sRegValReportFirma, "Quentrix AG");
    EXPECT_TRUE(g.sRegValAuditDir.isEmpty());
    EXPECT_EQ(RegPrototype.VersionPC, -1);
    EXPECT_TRUE(RegPrototype.SetupExe.isEmpty() && RegPrototype.FormatExe.isEmpty());
    EXPECT_FALSE(RegReader.Report);
    EXPECT_EQ(RegReader.FileMode, 1);
    EXPECT_EQ(RegReader.OutputMode, 2);
    EXPECT_FALSE(RegReader.MultipleKelda);
    EXPECT_FALSE(RegViewer.bRegViewerExtended);
    EXPECT_TRUE(RegViewer.sRegViewerFiles[9].isEmpty());
    EXPECT_TRUE(RegViewer.bRegViewerScreenFull);
    EXPECT_EQ(RegViewer.iRegViewerScreenWidth, -1);
    EXPECT_EQ(RegOnline.Rate, 1000);
    EXPECT_FALSE(RegOnline.Autostart);
    EXPECT_TRUE(RegOnline.ScreenFull);
    EXPECT_EQ(RegOnline.ScreenHeight, -1);
    EXPECT_EQ(RegCsv.iListSeparator, 0);
    EXPECT_TRUE(RegCsv.sFileExt.isEmpty());
    EXPECT_EQ(RegSetup.Rec[5], 1);
    EXPECT_EQ(RegSetup.RecRate2, 1);
    EXPECT_TRUE(RegSetup.RecLED);
    EXPECT_FALSE(RegSetup.RecMem);
    EXPECT_EQ(RegSetup.RecStartTime, 0.0);
    EXPECT_EQ(RegSetup.Limit_ValueH[14], 0.0f);
    // SetEveryValue set RecLimit to true and the load did not reset it; it is cleared again for
    // the next key.
    EXPECT_TRUE(RegSetup.RecLimit) << "the defaults leave RecLimit alone";
    RegSetup.RecLimit = false;
  }
  EXPECT_TRUE(QFileInfo(DataFolder()).isDir()) << "the default data folder is created";
  // The load creates the data folder as a side effect, but no store file.
  EXPECT_FALSE(QFile::exists(StoreFile())) << "loading writes nothing";
}

// What each program key writes, value by value, and that a load under the same key reads it back.
TEST_F(Settings, SaveWritesExactlyTheKeysValuesAndLoadReadsThemBack) {
  struct Case {
    const char* key;
    // Names are compared as lists, so a change in write order fails just as a missing name does;
    // an empty map means the key saves nothing.
    std::map<const char*, QStringList> written;  // section -> value names in write order
    std::function<void()> check;                 // after a load with the same key
  };
  QStringList viewerNames;
  for (int i = 0; i < 10; ++i) viewerNames << "File" + QString::number(i);
  viewerNames << "ScreenFull"
              << "ScreenWidth"
              << "ScreenHeight";
  // The panel and loader cases differ in ComportDevice. The panel does not write it, so
  // iRegPortDevice reads back as the default 0. The loader writes only Comport and ComportDevice,
  // so its iRegPortSearch stays at the default 2.
  const std::vector<Case> cases = {
      {cKEY_PANEL,
       {{"", {"Comport", "ComportSearch", "FileDir", "TemplateFile", "ShowTools", "Language", "ValReportFirma"}},
        {cREG_READER, {"FileMode", "OutputMode"}},
        {cREG_ONLINE, {"Rate", "Autostart", "ShowServerError", "Port", "ScreenFull", "ScreenWidth", "ScreenHeight"}}},
       [] {
         EXPECT_EQ(RegGeneral.iRegPortSearch, 5);
         EXPECT_EQ(RegGeneral.sRegPort, "ttyUSB3");
         EXPECT_EQ(RegGeneral.iRegLanguage, 2);
         EXPECT_EQ(RegGeneral.sRegValReportFirma, "Labor \"Nord\" \\ GmbH");
         EXPECT_EQ(RegGeneral.iRegPortDevice, 0);  // not the panel's
         EXPECT_EQ(RegReader.FileMode, 2);
         EXPECT_EQ(RegReader.OutputMode, 3);
         EXPECT_FALSE(RegReader.MultipleKelda);
         EXPECT_EQ(RegOnline.Rate, 250);
         EXPECT_TRUE(RegOnline.Autostart);
         EXPECT_EQ(RegOnline.Port, 4);
         EXPECT_FALSE(RegOnline.ScreenFull);
         EXPECT_EQ(RegOnline.ScreenWidth, 1024);
       }},
      {cKEY_LOADER,
       {{"", {"Comport", "ComportDevice"}}},
       [] {
         EXPECT_EQ(RegGeneral.sRegPort, "ttyUSB3");
         EXPECT_EQ(RegGeneral.iRegPortDevice, 6);
         EXPECT_EQ(RegGeneral.iRegPortSearch, 2);
       }},
      {cKEY_READER,
       {{cREG_READER, {"MultipleKelda"}}},
       [] {
         EXPECT_TRUE(RegReader.MultipleKelda);
         EXPECT_EQ(RegReader.FileMode, 1);
       }},
      {cKEY_VIEWER,
       {{cREG_VIEWER, viewerNames}},
       [] {
         EXPECT_EQ(RegViewer.sRegViewerFiles[0], "/d/f0.qlg");
         EXPECT_EQ(RegViewer.sRegViewerFiles[9], "/d/f9.qlg");
         EXPECT_FALSE(RegViewer.bRegViewerExtended);  // never saved
         EXPECT_FALSE(RegViewer.bRegViewerScreenFull);
         EXPECT_EQ(RegViewer.iRegViewerScreenWidth, 800);
         EXPECT_EQ(RegViewer.iRegViewerScreenHeight, 600);
       }},
      {cKEY_ONLINE,
       {{cREG_ONLINE, {"Rate", "ScreenFull", "ScreenWidth", "ScreenHeight"}}},
       [] {
         EXPECT_EQ(RegOnline.Rate, 250);
         EXPECT_FALSE(RegOnline.Autostart);
         EXPECT_EQ(RegOnline.ScreenHeight, 700);
       }},
      {cKEY_CSV,
       {{cREG_CSV,
         {"iListSeparator", "iDecimalSeparator", "iNumberFormat", "iNanFormat", "iTimeColumn", "iDateFormat",
          "sDateFormat", "iTimeFormat", "sTimeFormat", "iFileExt", "sFileExt"}}},
       [] {
         EXPECT_EQ(RegCsv.iListSeparator, 2);
         EXPECT_EQ(RegCsv.iDateFormat, -1);
         EXPECT_EQ(RegCsv.sDateFormat, "dd.mm.yyyy");
         EXPECT_EQ(RegCsv.sTimeFormat, "hh:nn");
         EXPECT_EQ(RegCsv.iFileExt, -1);
         EXPECT_EQ(RegCsv.sFileExt, "txt2");
       }},
      {cKEY_SETUP,
       {{cREG_SETUP, SetupWriteOrder()}},
       [] {
         EXPECT_EQ(RegSetup.Rec, (std::array<int, 6>{0, 3, 2, 0, 1, 0}));
         EXPECT_TRUE(RegSetup.Peak1);
         EXPECT_EQ(RegSetup.RecRate2, 3600);
         EXPECT_TRUE(RegSetup.RecLimit);
         EXPECT_EQ(RegSetup.RecMode, 3);
         EXPECT_FALSE(RegSetup.RecLED);
         EXPECT_TRUE(RegSetup.RecLevelH);
         EXPECT_EQ(RegSetup.RecStartTime, 41000.5);
         EXPECT_EQ(RegSetup.RecStopTime, 41001.25);
         for (int i = 0; i < cSETUP_CHANNELS; ++i) {
           EXPECT_EQ(RegSetup.Limit_RL_EXT[size_t(i)], i % 5);
           EXPECT_EQ(RegSetup.Limit_AL_EXT[size_t(i)], (i + 1) % 5);
           EXPECT_EQ(RegSetup.Limit_Value[size_t(i)], -0.1f * float(i)) << "a 32-bit limit survives its text";
           EXPECT_EQ(RegSetup.Limit_ValueH[size_t(i)], 1e6f + float(i));
         }
       }},
      {cKEY_CUTTER, {}, [] {}},
      {cKEY_CALC, {}, [] {}},
      {cKEY_CONCAT, {}, [] {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The file is removed each round so that each case sees only its own save.
    QFile::remove(StoreFile());
    SetEveryValue();
    SaveSettings(c.key);
    const TRegistryData data = TRegistryStore().Load();
    size_t total = 0;
    for (const auto& [section, names] : c.written) {
      EXPECT_EQ(data.ValueNames(Key(section)), names) << section;
      total += size_t(names.size());
    }
    // Nothing else anywhere in the store.
    size_t all = 0;
    // The total across all known sections must equal the expected count, so a value written into
    // an unexpected section fails the test.
    for (const char* section : {"", cREG_PROTOTYPE, cREG_READER, cREG_VIEWER, cREG_ONLINE, cREG_CSV, cREG_SETUP})
      all += size_t(data.ValueNames(Key(section)).size());
    EXPECT_EQ(all, total);
    if (c.written.empty()) {
      EXPECT_FALSE(QFile::exists(StoreFile())) << "a key that saves nothing writes nothing";
    }

    // Defaults are restored before loading, so the check sees only what the store supplied.
    SetDefaultSettings();
    RegSetup.RecLimit = false;
    LoadSettings(c.key, cScreen);
    c.check();
  }
  // The set-up section: 77 values.
  EXPECT_EQ(SetupWriteOrder().size(), 77);
}

TEST_F(Settings, PanelLoadsEverySectionButCsvAndSavesNoSetUpValue) {
  SetEveryValue();
  // The set-up, viewer, reader and CSV values are stored by their own keys before the panel loads.
  for (const char* key : {cKEY_SETUP, cKEY_VIEWER, cKEY_READER, cKEY_CSV}) SaveSettings(key);
  SetDefaultSettings();
  LoadSettings(cKEY_PANEL, cScreen);
  EXPECT_EQ(RegSetup.RecRate1, 90);
  EXPECT_EQ(RegViewer.sRegViewerFiles[3], "/d/f3.qlg");
  EXPECT_TRUE(RegReader.MultipleKelda);
  EXPECT_EQ(RegCsv.sFileExt, "") << "only the CSV converter loads its section";

  RegSetup.RecRate1 = 5;
  // The panel's save does not write RecRate1, so the stored 90 outlives the in-memory 5.
  SaveSettings(cKEY_PANEL);
  SetDefaultSettings();
  LoadSettings(cKEY_SETUP, cScreen);
  EXPECT_EQ(RegSetup.RecRate1, 90);
  EXPECT_EQ(RegViewer.sRegViewerFiles[3], "") << "the set-up key does not load the viewer's section";
}

TEST_F(Settings, StoredValuesOfTheWrongKindKeepTheirDefaults) {
  TRegistryStore store;
  // A string stored where a Boolean or integer is expected, or an integer where a string is
  // expected, keeps the default.
  store.WriteInteger(Key(cREG_READER), "Report", 5);  // any non-zero integer is true
  store.WriteString(Key(cREG_READER), "MultipleKelda", "1");
  store.WriteString(Key(cREG_READER), "FileMode", "2");
  store.WriteInteger(Key(""), "Comport", 3);
  // The integer cINTERNAL_MODE_CODE under "intern" turns InternalMode on.
  store.WriteInteger(Key(""), "intern", cINTERNAL_MODE_CODE);
  store.WriteString(Key(cREG_SETUP), "RecStartTime", "abc");
  // Real numbers are stored as text; a leading space is accepted, and 4.10005E+4 is 41000.5.
  store.WriteString(Key(cREG_SETUP), "RecStopTime", " 4.10005000000000E+0004");
  store.WriteInteger(Key(cREG_SETUP), "Limit_Value3", 7);  // no text: the default, 0
  LoadSettings(cKEY_PANEL, cScreen);
  EXPECT_TRUE(RegReader.Report);
  EXPECT_FALSE(RegReader.MultipleKelda);
  EXPECT_EQ(RegReader.FileMode, 1);
  EXPECT_EQ(RegGeneral.sRegPort, "ttyS0");
  EXPECT_TRUE(InternalMode());
  EXPECT_EQ(RegSetup.RecStartTime, 0.0) << "a text that is no number reads as 0";
  EXPECT_EQ(RegSetup.RecStopTime, 41000.5);
  EXPECT_EQ(RegSetup.Limit_Value[3], 0.0f);
}

TEST_F(Settings, MissingUnreadableOrGarbledStoreGivesDefaults) {
  // Four kinds of damage: no file, a folder in the file's place, 4096 bytes of junk, and malformed
  // registry text. After each, the load must give defaults and the save must return.
  const std::vector<std::function<void()>> damage = {
      [&] { QFile::remove(StoreFile()); },
      [&] { QDir().mkpath(StoreFile()); },  // a folder where the file should be: unreadable even for root
      [&] {
        QFile f(StoreFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray junk;
        for (int i = 0; i < 4096; ++i) junk.append(char((i * 7919) & 0xFF));
        f.write(junk);
      },
      [&] {
        QFile f(StoreFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Malformed registry text: an unclosed bracket, a non-hex dword, an unterminated name, an
        // empty key line and a dword with no digits.
        f.write("[Software\\Tremalvix\\Kelda\\online\n\"Rate\"=dword:zz\n\"Rate\n=\"\\\n[]\n\"ScreenFull\"=dword:");
      },
  };
  for (size_t i = 0; i < damage.size(); ++i) {
    SCOPED_TRACE(i);
    // The folder and file left by the previous damage are removed so that damages do not
    // accumulate.
    QDir(StoreFile()).removeRecursively();
    QFile::remove(StoreFile());
    damage[i]();
    SetEveryValue();
    LoadSettings(cKEY_PANEL, cScreen);
    EXPECT_EQ(RegOnline.Rate, 1000);
    EXPECT_TRUE(RegOnline.ScreenFull);
    EXPECT_EQ(RegReader.FileMode, 1);
    EXPECT_EQ(RegGeneral.sRegFileDir, DataFolder());
    SaveSettings(cKEY_PANEL);  // never throws, never crashes
  }
}

TEST_F(Settings, WindowSizeRule) {
  struct Case {
    int width, height;
    bool full;
  };
  // Windowed sizes from 20x20 up to the screen's 1920x1080 are kept. A width of 10, a height of
  // 19, or one pixel beyond the screen forces full screen.
  const Case cases[] = {{10, 600, true},   {800, 19, true},   {800, 600, false}, {1920, 1080, false},
                        {1921, 600, true}, {800, 1081, true}, {20, 20, false}};
  for (const auto& c : cases) {
    TRegistryStore store;
    store.WriteInteger(Key(cREG_VIEWER), "ScreenFull", 0);
    store.WriteInteger(Key(cREG_VIEWER), "ScreenWidth", c.width);
    store.WriteInteger(Key(cREG_VIEWER), "ScreenHeight", c.height);
    LoadSettings(cKEY_VIEWER, cScreen);
    EXPECT_EQ(RegViewer.bRegViewerScreenFull, c.full) << c.width << "x" << c.height;
    // The stored width is still read back even when full screen is forced.
    EXPECT_EQ(RegViewer.iRegViewerScreenWidth, c.width);
  }
  // While ScreenFull is true the size is neither read nor written.
  TRegistryStore store;
  store.WriteInteger(Key(cREG_ONLINE), "ScreenFull", 1);
  store.WriteInteger(Key(cREG_ONLINE), "ScreenWidth", 500);
  LoadSettings(cKEY_ONLINE, cScreen);
  // A width of -1 is the default, so the stored 500 was skipped.
  EXPECT_EQ(RegOnline.ScreenWidth, -1);
  QFile::remove(StoreFile());
  RegOnline.ScreenFull = true;
  RegOnline.ScreenWidth = 640;
  SaveSettings(cKEY_ONLINE);
  // Rate is written whatever the screen mode, because the online key always saves it.
  EXPECT_EQ(Names(Key(cREG_ONLINE)), QStringList({"Rate", "ScreenFull"}));
}

TEST_F(Settings, FolderAndTemplateChecks) {
  QDir().mkpath(FDir.filePath("mine"));
  QFile tpl(FDir.filePath("mine/t.mse"));
  ASSERT_TRUE(tpl.open(QIODevice::WriteOnly));
  tpl.close();
  TRegistryStore store;
  store.WriteString(Key(""), "FileDir", FDir.filePath("mine"));
  store.WriteString(Key(""), "TemplateFile", FDir.filePath("mine/t.mse"));
  LoadSettings(cKEY_VIEWER, cScreen);
  // The stored folder and template are kept while they exist; once deleted, the load falls back to
  // the data folder and to the program path plus ".mse".
  EXPECT_EQ(RegGeneral.sRegFileDir, FDir.filePath("mine")) << "an existing folder is used exactly as stored";
  EXPECT_EQ(RegGeneral.sRegTemplateFile, FDir.filePath("mine/t.mse"));

  QFile::remove(FDir.filePath("mine/t.mse"));
  QDir(FDir.filePath("mine")).removeRecursively();
  LoadSettings(cKEY_VIEWER, cScreen);
  EXPECT_EQ(RegGeneral.sRegFileDir, DataFolder());
  EXPECT_EQ(RegGeneral.sRegTemplateFile, SelfExecutablePath() + ".mse");

  // No documents folder can be made: the data folder stays empty.
  QFile blocker(FDir.filePath("blocked"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // HOME is now a regular file, so no Documents folder can be created below it.
  qputenv("HOME", QFile::encodeName(FDir.filePath("blocked")));
  LoadSettings(cKEY_VIEWER, cScreen);
  EXPECT_EQ(RegGeneral.sRegFileDir, "");

  qputenv("HOME", QFile::encodeName(FDir.filePath("home")));
  SetEveryValue();
  // ResetSettings recomputes the data folder from the restored HOME and sets values such as Rate
  // back to their defaults.
  ResetSettings();
  EXPECT_EQ(RegGeneral.sRegFileDir, DataFolder());
  EXPECT_EQ(RegOnline.Rate, 1000);
}

// Several programs saving at the same time: each keeps the others' values, and a value that nobody of them
// writes survives all their saves.
TEST_F(Settings, ConcurrentSavesFromSeveralProcessesLoseNothing) {
  // This value is written by hand and by no child; losing it would mean a save rewrote the store
  // from stale contents.
  TRegistryStore().WriteInteger(Key(""), "intern", cINTERNAL_MODE_CODE);
  const char* keys[] = {cKEY_READER, cKEY_VIEWER, cKEY_ONLINE, cKEY_CSV, cKEY_SETUP, cKEY_LOADER};
  std::vector<std::unique_ptr<QProcess>> children;
  for (const char* key : keys) {
    auto p = std::make_unique<QProcess>();
    // Six helper processes run at once, each saving its own key 40 times with values marked by the
    // loop index.
    p->start(QStringLiteral(SETTINGS_SAVE_CHILD), {key, "40"});
    children.push_back(std::move(p));
  }
  for (auto& p : children) {
    // Each child gets up to 120000 ms, two minutes, to finish.
    ASSERT_TRUE(p->waitForFinished(120000)) << p->errorString().toStdString();
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0);
  }
  SetDefaultSettings();
  LoadSettings(cKEY_PANEL, cScreen);
  EXPECT_TRUE(InternalMode()) << "a value written by hand survives every save";
  EXPECT_TRUE(RegReader.MultipleKelda);
  // The last repetition, i = 39, gives child39, 2000 + 39 = 2039, 100 + 39 = 139 and ttyUSB39.
  EXPECT_EQ(RegViewer.sRegViewerFiles[0], "/data/child39.qlg");
  EXPECT_EQ(RegOnline.Rate, 2039);
  EXPECT_EQ(RegSetup.RecRate1, 139);
  EXPECT_EQ(RegSetup.Limit_Value[14], 1.5f);
  EXPECT_EQ(RegGeneral.sRegPort, "ttyUSB39");
  // Among the children only the loader key writes ComportDevice, so 7 proves its saves were kept.
  EXPECT_EQ(RegGeneral.iRegPortDevice, 7);
  // A separate CSV load is needed because the panel key does not read the CSV section.
  LoadSettings(cKEY_CSV, cScreen);
  EXPECT_EQ(RegCsv.sFileExt, "txt");
  // After the interleaved saves, the set-up section still holds exactly its 77 names in write
  // order.
  EXPECT_EQ(Names(Key(cREG_SETUP)), SetupWriteOrder());
}
