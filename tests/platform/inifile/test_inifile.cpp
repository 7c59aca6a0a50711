/*
 * Unit tests of TIniFile against a hand-written fixture that each test writes fresh into its own
 * temporary folder. Constructing a TIniFile loads the file, so tests that need other content
 * overwrite the fixture before building one. The tests check that loading and saving without
 * changes keeps every byte, and that reads match sections and keys without case after trimming and
 * strip one pair of matching quotes. They also check that integer texts parse in several
 * notations, that writes and deletions touch only their own lines, and that saving fails where no
 * file can be written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "IniFile.h"

using namespace tz8;

namespace {

// Odd case, both quote kinds, comments, blank lines, CRLF and LF mixed, keys before the first section, unknown
// keys, a Windows-1252 byte (0xE4 and 0x80) and no line end after the last line.
const QByteArray kFixture =
    "; written by hand\r\n"
    "orphan=before any section\r\n"
    "[General]\r\n"
    "Title = 'Kessel  4 '\r\n"
    "sHoWnAmE=1\n"
    "Foot=\"double \"\r\n"
    "# hash comment\r\n"
    "Unknown=keep me\r\n"
    "\r\n"
    "[ font title ]\n"
    "Name=Arial\n"
    "Size = 0x10\n"
    "Style=-3\n"
    "Umlaut=\xe4\x80\n"
    "Quote='\n"
    "Mixed='a\"\n"
    "Equals=a=b\n"
    "no equals sign here\n"
    "\n"
    "[Empty]\r\n"
    "[General]\r\n"
    "Title=second section of that name is not read\r\n"
    "[Last]\r\n"
    "Key=no line end";

// Each test gets a new QTemporaryDir, so no test sees another's writes.
class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The QFile closes when it goes out of scope, so the bytes are on disk before the test body
    // builds its TIniFile.
    f.write(kFixture);
  }
  QString path() const { return dir.filePath("fixture.mse"); }
  // Gives empty bytes when the file cannot be opened, so a missing file fails the comparison
  // instead of aborting the test.
  QByteArray onDisk() const {
    QFile f(path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir;
};

}  // namespace

// ToBytes is compared before the save and the disk after, so both the in-memory text and the
// written file are checked, mixed CRLF/LF and the missing final line end included.
TEST_F(IniFileTest, LoadAndSaveWithoutChangesKeepsEveryByte) {
  TIniFile ini(path());
  EXPECT_EQ(ini.ToBytes(), kFixture);
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(onDisk(), kFixture);
  // Writing a value equal to what the line says changes nothing either.
  ini.WriteString("GENERAL", "unknown", "keep me");
  // "GENERAL" and "unknown" differ in case from the file's spelling; the unchanged bytes show that
  // the match ignores case and that an equal value causes no rewrite.
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(onDisk(), kFixture);
}

TEST_F(IniFileTest, ReadsFollowTheProfileRules) {
  const TIniFile ini(path());
  struct Case {
    const char* section;
    const char* key;
    QString expected;
  };
  // Every read uses "<default>" as its default, so a missing key is told apart from an empty
  // value.
  const Case cases[] = {
      {"general", "TITLE", "Kessel  4 "},  // trimmed, single quotes stripped, inner blanks kept
      {"General", "Foot", "double "},
      {"General", "Unknown", "keep me"},
      {"Font Title", "name", "Arial"},  // section name trimmed and compared without case
      {"font title", "Umlaut", QString::fromUtf8("ä€")},
      {"font title", "Quote", "'"},     // a lone quote is no pair
      {"font title", "Mixed", "'a\""},  // quotes must match
      {"font title", "Equals", "a=b"},
      {"Last", "Key", "no line end"},
      {"General", "orphan", "<default>"},  // keys before the first section belong to none
      {"General", "hash comment", "<default>"},
      {"Nowhere", "Title", "<default>"},
  };
  for (const Case& c : cases) EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected) << c.key;

  // "0x10" is hexadecimal: 1*16 + 0 = 16.
  EXPECT_EQ(ini.ReadInteger("font title", "Size", 0), 16);
  EXPECT_EQ(ini.ReadInteger("font title", "Style", 0), -3);
  // "Arial" is no integer, so the default 42 comes back.
  EXPECT_EQ(ini.ReadInteger("font title", "Name", 42), 42);
  // "showname" finds "sHoWnAmE", whose value "1" reads as true.
  EXPECT_TRUE(ini.ReadBool("general", "showname", false));
  EXPECT_TRUE(ini.ReadBool("general", "missing", true));
  // With false as the default, this only shows that "keep me" is not read as true.
  EXPECT_FALSE(ini.ReadBool("general", "Unknown", false));

  // Sections come in file order, trimmed ("[ font title ]" gives "font title"); the second
  // [General] is not listed again, and the orphan key adds no section.
  EXPECT_EQ(ini.ReadSections(), (QStringList{"General", "font title", "Empty", "Last"}));
  // Keys keep their file spelling; comment lines, the blank line and the second [General]'s Title
  // are not part of the list.
  EXPECT_EQ(ini.ReadSection("GENERAL"), (QStringList{"Title", "sHoWnAmE", "Foot", "Unknown"}));
  const auto pairs = ini.ReadSectionValues("general");
  ASSERT_EQ(pairs.size(), 4);
  EXPECT_EQ(pairs[1], (QPair<QString, QString>("sHoWnAmE", "1")));
  // A section without keys still exists.
  EXPECT_TRUE(ini.SectionExists("EMPTY"));
  EXPECT_TRUE(ini.ReadSection("Empty").isEmpty());
  EXPECT_TRUE(ini.ValueExists("general", "FOOT"));
  EXPECT_FALSE(ini.ValueExists("empty", "Foot"));
}

// Each case rewrites the file and builds a fresh TIniFile, so every text is parsed from disk; -99
// is the default and marks a rejected text.
TEST_F(IniFileTest, IntegerTexts) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"12", 12},          {"-7", -7},
               {"+5", 5},           {"0x1F", 31},
               {"$ff", 255},        {"0xFFFFFFFF", -1},
               {"'9'", 9},          {"", -99},
               {"12a", -99},        {"1 2", -99},
               {"--1", -99},        {"0x", -99},
               {"4294967296", -99}, {"2147483647", 2147483647},
               {"1.5", -99}};
  // Worked cases: "0xFFFFFFFF" has all 32 bits set and reads as -1, while "4294967296" needs 33
  // bits and is rejected; "'9'" shows that quotes are stripped before parsing.
  for (const auto& c : cases) {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray("[S]\nV=") + c.text + "\n");
    f.close();
    // "s" and "v" are lower case, while the file says "S" and "V".
    EXPECT_EQ(TIniFile(path()).ReadInteger("s", "v", -99), c.expected) << c.text;
  }
}

TEST_F(IniFileTest, WritesChangeOnlyTheirLines) {
  TIniFile ini(path());
  ini.WriteString("general", "TITLE", "'New'");          // replaces the line, keeps the key's spelling
  ini.WriteInteger("Font Title", "Added", 5);            // after the section's last key
  ini.WriteBool("Empty", "Flag", true);                  // into an empty section
  ini.WriteString("Last", "Second", "x");                // the last line gets its line end first
  ini.WriteString("New Section", "A", "line\r\nbreak");  // a new section at the end; no line break injected
  ini.DeleteKey("GENERAL", "unknown");
  ini.EraseSection("font TITLE");
  ini.WriteString("Again", "B", "b");
  // All changes are made in memory and written by this one call.
  ASSERT_TRUE(ini.UpdateFile());

  // The first [General] loses Unknown but keeps its comment and blank line; "font title" goes with
  // its blank line; the second [General] is untouched; new lines end in CRLF; a new section
  // follows a blank line; the value's CRLF became two blanks.
  const QByteArray expected =
      "; written by hand\r\n"
      "orphan=before any section\r\n"
      "[General]\r\n"
      "Title='New'\r\n"
      "sHoWnAmE=1\n"
      "Foot=\"double \"\r\n"
      "# hash comment\r\n"
      "\r\n"
      "[Empty]\r\n"
      "Flag=1\r\n"
      "[General]\r\n"
      "Title=second section of that name is not read\r\n"
      "[Last]\r\n"
      "Key=no line end\r\n"
      "Second=x\r\n"
      "\r\n"
      "[New Section]\r\n"
      "A=line  break\r\n"
      "\r\n"
      "[Again]\r\n"
      "B=b\r\n";
  EXPECT_EQ(onDisk(), expected);
  const TIniFile back(path());
  // The read strips the single quotes that were written around New.
  EXPECT_EQ(back.ReadString("general", "title", ""), "New");
  EXPECT_FALSE(back.SectionExists("font title"));
}

// Both [General] blocks go, and the sections after them keep their keys.
TEST_F(IniFileTest, EraseSectionRemovesEveryCopy) {
  TIniFile ini(path());
  ini.EraseSection("general");
  EXPECT_FALSE(ini.SectionExists("General"));
  EXPECT_EQ(ini.ReadSections(), (QStringList{"font title", "Empty", "Last"}));
  EXPECT_EQ(ini.ReadString("Last", "Key", ""), "no line end");
}

TEST_F(IniFileTest, LongValuesAreCut) {
  TIniFile ini(path());
  ini.WriteString("S", "Long", QString(3000, 'x'));
  // Section "S" is new; the 3000-character value reads back cut to exactly cIniMaxValueLength
  // characters.
  EXPECT_EQ(ini.ReadString("S", "Long", "").size(), cIniMaxValueLength);
}

// The first save creates the file with CRLF line ends; "ü" becomes the Windows-1252 byte 0xFC, and
// the smiley, which Windows-1252 lacks, becomes '?'.
TEST(IniFileMissing, MissingFileReadsDefaultsAndIsCreatedOnSave) {
  QTemporaryDir dir;
  const QString path = dir.filePath("new.ini");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Settings", "Key", "unknown"), "unknown");
  EXPECT_TRUE(ini.ReadSections().isEmpty());
  ini.WriteString("Settings", "Key", QString::fromUtf8("Prüfstand ☺"));
  ASSERT_TRUE(ini.UpdateFile());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The literal is split after "\xfc" so that the following "f" is not read as part of the hex
  // escape.
  EXPECT_EQ(f.readAll(), QByteArray("[Settings]\r\nKey=Pr\xfc"
                                    "fstand ?\r\n"));
}

TEST(IniFileMissing, SaveIntoMissingFolderFails) {
  QTemporaryDir dir;
  TIniFile ini(dir.filePath("no/such/folder/x.ini"));
  ini.WriteInteger("S", "V", 1);
  // UpdateFile returns false instead of creating the missing parent folders.
  EXPECT_FALSE(ini.UpdateFile());
}

// A folder at the file's path reads as no file (default 3), and the save fails and leaves the
// folder in place.
TEST(IniFileMissing, AFolderInPlaceOfTheFileIsNotOverwritten) {
  QTemporaryDir dir;
  const QString path = dir.filePath("taken.ini");
  ASSERT_TRUE(QDir().mkdir(path));
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("S", "V", 3), 3);
  ini.WriteInteger("S", "V", 1);
  EXPECT_FALSE(ini.UpdateFile());
  EXPECT_TRUE(QFileInfo(path).isDir());
}
