/*
 * Tests the installation check and update against a registry file and an INI file that both live
 * in a temporary folder, reached by pointing the TZ8_REGISTRY_FILE and HOME environment variables
 * there. Each test seeds a stored version and installation number, writes an INI file, calls
 * CheckInstallation, UpdateInstallation, SyncToolList or ReadIniInstallation, and reads the
 * results back through TRegistryStore or the globals those calls fill. In the table test,
 * CheckInstallation gives 2 when nothing is stored. It gives 1 when the stored version text
 * differs from the running one, or when a nonzero INI number differs from the stored number.
 * Otherwise it gives 0.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "KeldaReg.h"
#include "KeldaRegInstallation.h"
#include "KeldaRegSettings.h"
#include "QStringPrinter.h"
#include "RegistryStore.h"
#include "SelfPath.h"
#include "VersionRecord.h"
#include "WinTools.h"

using namespace tz8;

namespace {

// SetUp redirects the store and home folder before SetDefaultSettings, so globals changed by an
// earlier test, such as RegGeneral, start over. TearDown restores both variables for later tests
// in the same process.
class Installation : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops SetUp before any environment variable is touched when the temporary folder could not
    // be made.
    ASSERT_TRUE(FDir.isValid());
    FOldStore = qgetenv("TZ8_REGISTRY_FILE");
    FOldHome = qgetenv("HOME");
    qputenv("TZ8_REGISTRY_FILE", QFile::encodeName(FDir.filePath("registry.reg")));
    qputenv("HOME", QFile::encodeName(FDir.filePath("home")));
    FIni = FDir.filePath("LogTz8.ini");
    SetDefaultSettings();
  }
  void TearDown() override {
    qputenv("TZ8_REGISTRY_FILE", FOldStore);
    qputenv("HOME", FOldHome);
  }
  // Truncates, so each call replaces the whole INI file rather than appending.
  void WriteIni(const QByteArray& text) {
    QFile f(FIni);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }
  // Key("") yields the base key itself, where top-level values such as Comport live.
  static QString Key(const char* section) { return RegBasePath + QLatin1String(section); }

  QTemporaryDir FDir;
  QByteArray FOldStore, FOldHome;
  QString FIni;
};

}  // namespace

// Every row starts without a registry file or INI file. prototypeChanged starts true, and every
// call must clear it because no row has a [Prototype] section.
TEST_F(Installation, CheckTable) {
  struct Case {
    const char* storedVersion;  // nullptr: never installed
    int storedInstallation;
    QByteArray ini;
    uint8_t expected;
  };
  const Case cases[] = {
      {nullptr, 0, "[Settings]\r\nInstallation=7\r\n", 2},  // first run whatever the file says
      {nullptr, 0, "", 2},
      {"1.00.00", 5, "[Settings]\r\nInstallation=0\r\n", 0},
      {"1.00.00", 7, "[Settings]\r\nInstallation=7\r\n", 0},
      {"1.00.00", 6, "[Settings]\r\nInstallation=7\r\n", 1},
      {"0.09.00", 7, "[Settings]\r\nInstallation=7\r\n", 1},  // another version text
      {"1.00.00", 3, "", 0},                                  // no INI file: number 0
  };
  for (const auto& c : cases) {
    QFile::remove(FDir.filePath("registry.reg"));
    QFile::remove(FIni);
    // A null version means no stored record at all, and an empty ini means the file is absent.
    if (c.storedVersion) WriteRegInstallation(c.storedVersion, c.storedInstallation);
    if (!c.ini.isEmpty()) WriteIni(c.ini);
    bool prototypeChanged = true;
    EXPECT_EQ(CheckInstallation(prototypeChanged, FIni, "1.00.00"), c.expected)
        << (c.storedVersion ? c.storedVersion : "none") << " " << c.ini.constData();
    EXPECT_FALSE(prototypeChanged);
  }
}

// The stored number 6 against INI 7 gives 1. The INI values land in IniLanguage, InstalledNumber
// and InstalledVersionPC. VersionPC 262 counts as a prototype change.
TEST_F(Installation, UpdateStoresTheNewStateAndThePrototype) {
  WriteRegInstallation("1.00.00", 6);
  WriteIni(
      "[Settings]\r\nInstallation=7\r\nLanguage=2\r\n"
      "[Prototype]\r\nVersionPC=262\r\nSetupExe=proto_setup\r\nReaderExe = \"proto reader\"\r\nFormatExe=fmt\r\n");
  bool prototypeChanged = false;
  EXPECT_EQ(CheckInstallation(prototypeChanged, FIni, "1.00.00"), 1);
  EXPECT_TRUE(prototypeChanged);
  EXPECT_EQ(IniLanguage, 2);
  EXPECT_EQ(InstalledNumber, 7);
  EXPECT_EQ(InstalledVersionPC, 262);

  UpdateInstallation(true, true, 0, FIni);
  QString version;
  int installation = 0, versionPC = 0;
  ReadRegInstallation(version, installation, versionPC);
  EXPECT_EQ(version, "1.00.00");
  EXPECT_EQ(installation, 7);
  EXPECT_EQ(versionPC, 262);
  // The prototype key holds all five names in this order even though the INI file lacks OnlineExe,
  // which reads back empty.
  const TRegistryData data = TRegistryStore().Load();
  EXPECT_EQ(data.ValueNames(Key(cREG_PROTOTYPE)),
            QStringList({"VersionPC", "SetupExe", "ReaderExe", "OnlineExe", "FormatExe"}));
  LoadSettings(cKEY_PANEL, QSize(1920, 1080));
  EXPECT_EQ(RegPrototype.VersionPC, 262);
  EXPECT_EQ(RegPrototype.SetupExe, "proto_setup");
  // The quoted value with spaces around "=" reads back without quotes.
  EXPECT_EQ(RegPrototype.ReaderExe, "proto reader");
  EXPECT_EQ(RegPrototype.OnlineExe, "");
  EXPECT_EQ(RegPrototype.FormatExe, "fmt");
  EXPECT_FALSE(data.ValueNames(Key("")).contains("Comport")) << "tool mode 0 saves no settings";

  // Unchanged now; an INI prototype version of -1 never counts as a change.
  WriteIni("[Settings]\r\nInstallation=7\r\n[Prototype]\r\nVersionPC=-1\r\n");
  EXPECT_EQ(CheckInstallation(prototypeChanged, FIni, "1.00.00"), 0);
  EXPECT_FALSE(prototypeChanged);
}

// The INI spells A.EXE in capitals, yet a.exe keeps its 0 and is not deleted, so names match
// regardless of case. Only a trimmed "1" shows a tool: "01" and "true" give 0, while " 1 " gives
// 1.
TEST_F(Installation, ToolListsKeepOrOverwriteTheUsersChoices) {
  const QString key = Key(cREG_STANDARD_TOOLS);
  auto prepare = [&] {
    QFile::remove(FDir.filePath("registry.reg"));
    TRegistryStore store;
    store.WriteInteger(key, "a.exe", 0);
    store.WriteInteger(key, "c.exe", 1);
    store.WriteInteger(Key(cREG_USER_TOOLS), "mine", 1);
    WriteIni("[StandardTools]\r\nA.EXE=1\r\nb.exe=0\r\nd.exe=01\r\ne.exe=true\r\nf.exe= 1 \r\n");
  };
  auto read = [&](const QString& name) { return TRegistryStore().ReadInteger(key, name); };

  prepare();
  SyncToolList(true, true, FIni);
  EXPECT_EQ(read("a.exe"), 0) << "an existing choice is kept";
  EXPECT_EQ(read("b.exe"), 0);
  EXPECT_FALSE(read("c.exe").has_value()) << "a tool the INI file does not name is deleted";
  EXPECT_EQ(read("d.exe"), 0) << "only \"1\" shows a tool";
  EXPECT_EQ(read("e.exe"), 0);
  EXPECT_EQ(read("f.exe"), 1) << "the value is trimmed";
  EXPECT_EQ(TRegistryStore().ReadInteger(Key(cREG_USER_TOOLS), "mine"), 1) << "[UserTools] is missing: unchanged";

  prepare();
  // With the second flag false, the INI value 1 replaces the stored 0.
  SyncToolList(true, false, FIni);
  EXPECT_EQ(read("a.exe"), 1) << "overwritten from the INI file";
  EXPECT_FALSE(read("c.exe").has_value());

  // Through UpdateInstallation: mode 2 overwrites both lists and saves the panel's settings.
  prepare();
  RegGeneral.sRegPort = "ttyUSB1";
  UpdateInstallation(false, false, 2, FIni);
  EXPECT_EQ(read("a.exe"), 1);
  EXPECT_EQ(TRegistryStore().ReadString(Key(""), "Comport"), "ttyUSB1");
}

// A missing INI file gives 0, -1 and -1, and UpdateInstallation in mode 1 then leaves the stored
// tool list alone.
TEST_F(Installation, MissingIniFileReadsAsDefaults) {
  int installation = 9, language = 9, versionPC = 9;
  ReadIniInstallation(installation, language, versionPC, FDir.filePath("none.ini"));
  EXPECT_EQ(installation, 0);
  EXPECT_EQ(language, -1);
  EXPECT_EQ(versionPC, -1);
  TRegistryStore().WriteInteger(Key(cREG_STANDARD_TOOLS), "x.exe", 1);
  UpdateInstallation(true, true, 1, FDir.filePath("none.ini"));
  EXPECT_EQ(TRegistryStore().ReadInteger(Key(cREG_STANDARD_TOOLS), "x.exe"), 1);

  // A garbled INI file too.
  WriteIni(QByteArray("\x00\xff[Set\ntings]\n=\n[Settings\nInstallation=abc\n", 42));
  ReadIniInstallation(installation, language, versionPC, FIni);
  EXPECT_EQ(installation, 0);
}

// Without arguments, the INI path is the executable path plus ".ini". The empty temporary store
// then gives 2, and InstalledVersion is the executable's own version formatted.
TEST_F(Installation, DefaultsNameThePanelsOwnFiles) {
  EXPECT_EQ(GetPanelIniFileName(), SelfExecutablePath() + ".ini");
  bool prototypeChanged = false;
  EXPECT_EQ(CheckInstallation(prototypeChanged), 2);
  const TVersionRecord own = OwnVersionRecord();
  EXPECT_EQ(InstalledVersion, FormatVersionString(own.Major, own.Minor, own.Release));
}
