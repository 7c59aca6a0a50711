/*
 * Tests TKeldaRegistry, TRegistryStore and ChooseRegBasePath against a registry-style text file in
 * a temporary folder. The fixture points the global RegBasePath at cRegBaseKey for each test and
 * restores it afterwards. The tests check several behaviours: reads on an empty store give the
 * caller's defaults and create no file; key paths and value names match regardless of case; writes
 * after OpenKeyWrite are held, seen by the same object's reads and stored only when the key
 * closes; a store that cannot be written drops writes without error. They also check how a
 * kelda_reg.ini beside the program picks a branch as the base key.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "KeldaReg.h"

using namespace tz8;

namespace {

class KeldaRegTest : public ::testing::Test {
 protected:
  // The old RegBasePath is kept because BaseKeyChoice assigns a branch to it; TearDown puts it
  // back so other tests see the value chosen at start-up.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    oldBase = RegBasePath;
    RegBasePath = cRegBaseKey;
  }
  void TearDown() override { RegBasePath = oldBase; }
  // The file does not exist until something is stored, so the tests use its existence as proof
  // that a write reached the disk.
  QString storeFile() const { return dir.filePath("registry.reg"); }
  // Each call builds a fresh store on the same file, so a second TKeldaRegistry sees only what the
  // first one actually stored.
  TRegistryStore store() const { return TRegistryStore(storeFile()); }
  QTemporaryDir dir;
  QString oldBase;
};

// An ASSERT inside a void helper returns only from the helper: a failed open skips the write, and
// the test goes on.
void WriteText(const QString& fileName, const QByteArray& text) {
  QFile f(fileName);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

}  // namespace

TEST(KeldaRegInit, BaseKeyIsChosenBeforeMain) {
  // No "kelda_reg.ini" lies beside the test program, and the validated edition is off.
  EXPECT_EQ(RegBasePath, QString(cRegBaseKey));
}

TEST_F(KeldaRegTest, EmptyStoreGivesDefaultsAndCreatesNothing) {
  {
    // The inner scope destroys reg before the file check, so anything stored on destruction would
    // make the check fail.
    TKeldaRegistry reg(store());
    EXPECT_FALSE(reg.KeyExists(""));
    reg.OpenKeyRead("");
    EXPECT_EQ(reg.ReadI("ComportSearch", 2), 2);
    EXPECT_EQ(reg.ReadS("Comport", "COM1"), "COM1");
    EXPECT_TRUE(reg.ReadB("CheckRange", true));
    // The list starts non-empty to show that GetValueNames replaces its contents rather than
    // appending.
    QStringList names{"stale"};
    reg.GetValueNames(names);
    EXPECT_TRUE(names.isEmpty());
    reg.OpenKeyRead("\\reader");
    EXPECT_EQ(reg.ReadI("FileMode", 1), 1);
  }
  EXPECT_FALSE(QFile::exists(storeFile()));
}

TEST_F(KeldaRegTest, ReadsOfStoredValuesByType) {
  // The text uses registry export syntax: a bracketed key path, then name=dword:hex or
  // name="text"; the test opens "\\READER" in capitals and asks for "five" in lower case.
  WriteText(storeFile(),
            "[Software\\Tremalvix\\Kelda\\reader]\n"
            "\"Five\"=dword:00000005\n"
            "\"Zero\"=dword:00000000\n"
            "\"Minus\"=dword:ffffffff\n"
            "\"Text\"=\"1\"\n");
  TKeldaRegistry reg(store());
  reg.OpenKeyRead("\\READER");
  const struct {
    const char* name;
    int i;      // ReadI with default -7
    QString s;  // ReadS with default "def"
    bool b;     // ReadB with default true
  } cases[] = {
      {"Five", 5, "def", true},                                  // a Boolean stored as 5 is true
      {"Zero", 0, "def", false},    {"Minus", -1, "def", true},  // integers read back signed
      {"Text", -7, "1", true},                                   // a text never reads as integer or Boolean
      {"Missing", -7, "def", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(reg.ReadI(c.name, -7), c.i);
    EXPECT_EQ(reg.ReadS(c.name, "def"), c.s);
    EXPECT_EQ(reg.ReadB(c.name, true), c.b);
  }
  // With default false the text "1" still reads false, so ReadB returns the default instead of
  // converting text.
  EXPECT_FALSE(reg.ReadB("Text", false));
  EXPECT_TRUE(reg.ValueExists("five"));
  QStringList names;
  reg.GetValueNames(names);
  // Names come back in file order and in their stored spelling.
  EXPECT_EQ(names, (QStringList{"Five", "Zero", "Minus", "Text"}));
}

TEST_F(KeldaRegTest, WritesAreStoredAtCloseAndSeenByOwnReads) {
  {
    TKeldaRegistry reg(store());
    reg.OpenKeyWrite("\\kelda.exe\\StandardTools");
    reg.WriteB("a.exe", true);
    reg.WriteI("Count", -3);
    reg.WriteS("Name", "x \"y\"");
    EXPECT_TRUE(reg.ReadB("A.EXE", false));  // pending writes are visible
    EXPECT_EQ(reg.ReadI("count", 0), -3);
    EXPECT_FALSE(QFile::exists(storeFile()));
    reg.DeleteValue("Count");
    reg.OpenKeyWrite("");  // closes the first key, which stores it
    // This second key is stored when reg is destroyed at the end of the scope.
    reg.WriteS("Comport", "ttyS1");
  }
  TKeldaRegistry reg(store());
  EXPECT_TRUE(reg.KeyExists(""));
  // The intermediate key exists although only its subkey "StandardTools" received values.
  EXPECT_TRUE(reg.KeyExists("\\kelda.exe"));
  reg.OpenKeyRead("");
  EXPECT_EQ(reg.ReadS("Comport", ""), "ttyS1");
  QStringList keys;
  reg.GetKeyNames(keys);
  // Only direct subkeys are listed: "kelda.exe" and not the deeper "StandardTools".
  EXPECT_EQ(keys, QStringList{"kelda.exe"});
  reg.OpenKeyRead("\\kelda.exe\\standardtools");
  EXPECT_TRUE(reg.ReadB("a.exe", false));
  EXPECT_FALSE(reg.ValueExists("Count"));
  EXPECT_EQ(reg.ReadS("Name", ""), "x \"y\"");
}

TEST_F(KeldaRegTest, OpenKeyWriteCreatesTheKeyEvenWithoutValues) {
  {
    TKeldaRegistry reg(store());
    reg.OpenKeyWrite("\\online");
  }
  TKeldaRegistry reg(store());
  EXPECT_TRUE(reg.KeyExists("\\online"));
  EXPECT_FALSE(reg.KeyExists("\\reader"));
}

TEST_F(KeldaRegTest, WritesWithoutAnOpenKeyAreIgnored) {
  TKeldaRegistry reg(store());
  reg.WriteI("x", 1);
  reg.OpenKeyRead("");  // a key opened for reading takes no writes
  reg.WriteI("x", 1);
  reg.CloseKey();
  EXPECT_FALSE(QFile::exists(storeFile()));
}

TEST_F(KeldaRegTest, AnUnwritableStoreLosesWritesSilently) {
  WriteText(dir.filePath("plainfile"), "x");
  // The path lies below a regular file, so its folder cannot be made; the read of 7 afterwards
  // shows that nothing was kept and that no error surfaced.
  TKeldaRegistry reg(TRegistryStore(dir.filePath("plainfile/registry.reg")));
  reg.OpenKeyWrite("");
  reg.WriteI("x", 1);
  reg.CloseKey();
  reg.OpenKeyRead("");
  EXPECT_EQ(reg.ReadI("x", 7), 7);
}

TEST_F(KeldaRegTest, BaseKeyChoice) {
  const QString folder = dir.filePath("bin");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString ini = folder + "/kelda_reg.ini";

  // The first argument selects the validated edition; with it set, the ini file is ignored and
  // cRegBaseKeyValidated is returned.
  EXPECT_EQ(ChooseRegBasePath(false, folder, store()), QString(cRegBaseKey));  // no file
  EXPECT_FALSE(QFile::exists(storeFile()));

  WriteText(ini, "[Settings]\r\nOther=1\r\n");
  EXPECT_EQ(ChooseRegBasePath(true, folder, store()), QString(cRegBaseKeyValidated));  // file ignored
  EXPECT_FALSE(QFile::exists(storeFile()));

  const QString unknown = QString(cRegPrototypeBranches) + "unknown";
  // A trailing slash on the folder is accepted; an ini without a Key entry selects the branch
  // "unknown" and creates it in the store.
  EXPECT_EQ(ChooseRegBasePath(false, folder + "/", store()), unknown);  // no Key: "unknown", created
  EXPECT_TRUE(store().Load().KeyExists(unknown));

  // The section name matches in lower case, and the spaces around "=" and the single quotes are
  // dropped from the value.
  WriteText(ini, "[settings]\r\nkey = 'Proto A'\r\n");
  EXPECT_EQ(ChooseRegBasePath(false, folder, store()), QString(cRegPrototypeBranches) + "Proto A");

  // The branch cannot be created: the normal base key.
  WriteText(dir.filePath("plainfile"), "x");
  EXPECT_EQ(ChooseRegBasePath(false, folder, TRegistryStore(dir.filePath("plainfile/r.reg"))), QString(cRegBaseKey));

  // A program moved to a branch reads and writes below it.
  RegBasePath = ChooseRegBasePath(false, folder, store());
  {
    TKeldaRegistry reg(store());
    reg.OpenKeyWrite("\\reader");
    reg.WriteI("FileMode", 2);
  }
  // The branch prefix plus "Proto A" plus the "\\reader" section gives the full key path that the
  // write used.
  EXPECT_EQ(store().ReadInteger("Software\\Tremalvix\\Kelda_Prototypes\\Proto A\\reader", "FileMode"), 2);
}
