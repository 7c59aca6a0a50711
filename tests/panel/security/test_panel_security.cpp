// The security layer without windows: the container and its checksum, the data packet, password hashes, the
// user store and login rules, the audit trail, and the audit-log server with a second process as client.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include "AuditServer.h"
#include "AuditTrail.h"
#include "DataPacket.h"
#include "EventWait.h"
#include "PasswordHash.h"
#include "SecurityFile.h"
#include "SecurityLayer.h"
#include "TestApplication.h"
#include "UserStore.h"

using namespace tz8;
using namespace tz8::panel;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty file look
// the same to callers; tests that need to tell them apart check existence separately.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates before writing, so shorter content fully replaces a longer file. Success requires the
// whole byte count written, not just an open file.
bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Turns hex text into raw bytes. Expected file images are built from it, with multi-byte values
// written low byte first as they appear on disk.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// ---- security file ---------------------------------------------------------------------------------------------

TEST(SecurityFile, CrcVectors) {
  QByteArray big(70000, '\0');
  // Fills the large payload with a varying byte pattern rather than zeros, so a checksum that
  // skipped or repeated any stretch of it would differ.
  for (int i = 0; i < big.size(); ++i) big[i] = char((i * 7 + 3) & 0xFF);
  QByteArray all(256, '\0');
  // Every byte value occurs once, in ascending order.
  for (int i = 0; i < 256; ++i) all[i] = char(i);
  const struct {
    QByteArray payload;
    uint16_t crc;
  } cases[] = {
      {QByteArray(), 0xFFFF}, {QByteArray(1, '\0'), 0x40BF}, {"A", 0x707F}, {"123456789", 0x4B37}, {all, 0xDE6C},
      {big, 0x5AA1},  // over 65535 bytes: every byte folded
  };
  // Streams the payload size on failure, so a mismatch names which case failed. The empty payload
  // must give the starting value 0xFFFF untouched.
  for (const auto& c : cases) EXPECT_EQ(TSecurityFile::Checksum(c.payload), c.crc) << c.payload.size();
}

TEST(SecurityFile, LayoutIsPayloadThenLittleEndianCrc) {
  QTemporaryDir dir;
  TSecurityFile file;
  file.Data() = "123456789";
  // Save writes the payload followed by the checksum.
  ASSERT_EQ(file.Save(dir.filePath("a.mus")), cSF_OK);
  // After a save the position stands at the end of the payload, here 9 bytes.
  EXPECT_EQ(file.Position(), 9);
  // The checksum 0x4B37 is stored low byte first, as the bytes 37 4B.
  EXPECT_EQ(ReadAll(dir.filePath("a.mus")), QByteArray("123456789") + Hex("374B"));
  // Three bytes: one payload byte and its checksum.
  ASSERT_TRUE(WriteAll(dir.filePath("three"), QByteArray("A") + Hex("7F70")));
  TSecurityFile three;
  // Load treats the last two bytes as the checksum and the rest as payload.
  ASSERT_EQ(three.Load(dir.filePath("three")), cSF_OK);
  EXPECT_EQ(three.Data(), QByteArray("A"));
  // Unlike Save, Load leaves the position at the start of the payload.
  EXPECT_EQ(three.Position(), 0);
}

// Files of fewer than three bytes are refused for their size even when the two bytes are a correct
// checksum of nothing. A wrong checksum gives cSF_UNKNOWN, not a size or open error.
TEST(SecurityFile, ResultCodes) {
  QTemporaryDir dir;
  ASSERT_TRUE(WriteAll(dir.filePath("empty"), QByteArray()));
  ASSERT_TRUE(WriteAll(dir.filePath("two"), Hex("FFFF")));  // an empty payload as Save writes it
  ASSERT_TRUE(WriteAll(dir.filePath("bad"), QByteArray("123456789") + Hex("374C")));
  ASSERT_TRUE(WriteAll(dir.filePath("good"), QByteArray("123456789") + Hex("374B")));
  const struct {
    const char* name;
    TResSF result;
  } cases[] = {{"missing", cSF_ERR_OPEN},
               {"empty", cSF_ERR_SIZE},
               {"two", cSF_ERR_SIZE},
               {"bad", cSF_UNKNOWN},
               {"good", cSF_OK}};
  for (const auto& c : cases) {
    TSecurityFile file;
    // Data is preset so that each failing load can be shown to leave the buffer as it was.
    file.Data() = "kept";
    EXPECT_EQ(file.Load(dir.filePath(c.name)), c.result) << c.name;
    if (c.result != cSF_OK) {
      EXPECT_EQ(file.Data(), QByteArray("kept")) << c.name;  // unchanged after a failure
    }
  }
  // Unwritable: a folder that does not exist, and a name that is a folder.
  TSecurityFile file;
  file.Data() = "x";
  // Save does not create missing parent folders.
  EXPECT_EQ(file.Save(dir.filePath("no/such/folder/a.mus")), cSF_ERR_SAVE);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  // A path naming an existing folder cannot be opened as a file.
  EXPECT_EQ(file.Save(dir.filePath("folder")), cSF_ERR_SAVE);
  // An empty stream saves as two bytes, which a load refuses.
  TSecurityFile none;
  // Saving an empty payload succeeds and writes only the checksum of nothing, so Save accepts what
  // Load later refuses.
  ASSERT_EQ(none.Save(dir.filePath("none")), cSF_OK);
  EXPECT_EQ(ReadAll(dir.filePath("none")), Hex("FFFF"));
  EXPECT_EQ(none.Load(dir.filePath("none")), cSF_ERR_SIZE);
}

// Flips the lowest bit of each byte in turn, the two checksum bytes included, and expects every
// single-bit change to be caught as cSF_UNKNOWN.
TEST(SecurityFile, AnyChangedByteIsDetected) {
  QTemporaryDir dir;
  TSecurityFile file;
  file.Data() = "users and passwords";
  ASSERT_EQ(file.Save(dir.filePath("f")), cSF_OK);
  const QByteArray saved = ReadAll(dir.filePath("f"));
  for (int i = 0; i < saved.size(); ++i) {
    QByteArray changed = saved;
    // XOR with 0x01 changes exactly one bit per case.
    changed[i] = char(changed[i] ^ 0x01);
    ASSERT_TRUE(WriteAll(dir.filePath("g"), changed));
    TSecurityFile g;
    EXPECT_EQ(g.Load(dir.filePath("g")), cSF_UNKNOWN) << i;
  }
}

// ---- data packet -----------------------------------------------------------------------------------------------

TEST(DataPacket, FixedVector) {
  // Each field is given as name, type and width; fixed-size types use width 0. The encoded header
  // repeats these descriptors, so the reader can match fields by name.
  TDataPacket packet({{"Name", TFieldType::Text, 4}, {"N", TFieldType::Word, 0}, {"T", TFieldType::DateTime, 0}});
  // Append returns the new row's index, used by the setters below.
  const int row = packet.Append();
  packet.SetText(row, "name", "abcdef");  // cut to 4 characters; names match without case
  packet.SetWord(row, "N", 0x1234);
  packet.SetDateTime(row, "T", 1.5);
  // clang-format off
  const QByteArray expected = QByteArray("TZ8D") + Hex("0100" "0300")  // magic, version 1, three fields
                              + Hex("01" "0400" "04") + "Name"          // text, width 4
                              + Hex("02" "0000" "01") + "N"             // word
                              + Hex("03" "0000" "01") + "T"             // date-time
                              + Hex("01000000")                         // one record
                              + Hex("0400") + "abcd" + Hex("3412") + Hex("000000000000F83F");
  // clang-format on
  EXPECT_EQ(packet.Encode(), expected);

  // The reader's schema lists fields in another order, gives the text a wider width and adds a
  // field the data lacks. Decoding still works because fields are matched by name and type, not
  // position.
  TDataPacket read({{"T", TFieldType::DateTime, 0}, {"NAME", TFieldType::Text, 10}, {"Extra", TFieldType::Word, 0}});
  ASSERT_TRUE(read.Decode(expected));
  ASSERT_EQ(read.RecordCount(), 1);
  // The stored text is the 4 characters that survived the write-time cut; the wider read width
  // does not pad it.
  EXPECT_EQ(read.Text(0, "Name"), "abcd");
  EXPECT_EQ(read.DateTime(0, "T"), 1.5);
  EXPECT_EQ(read.Word(0, "Extra"), 0);  // a field the file lacks reads empty; "N" is skipped
  // Every truncation and a byte too many are refused, and the rows stay as they were.
  for (int n = 0; n < expected.size(); ++n) EXPECT_FALSE(read.Decode(expected.left(n))) << n;
  // A single trailing byte after the last record also fails, so a decode must consume the packet
  // exactly.
  EXPECT_FALSE(read.Decode(expected + "x"));
  // Failed decodes leave the row from the earlier successful decode in place.
  EXPECT_EQ(read.RecordCount(), 1);
  // A field of the same name with another type is not this packet.
  TDataPacket wrongType({{"N", TFieldType::Text, 0}});
  // A field named "N" stored as a word cannot be read as text; the type mismatch fails the whole
  // decode.
  EXPECT_FALSE(wrongType.Decode(expected));
}

// ---- passwords -------------------------------------------------------------------------------------------------

TEST(Passwords, Pbkdf2Vectors) {
  // Known-answer cases. They cover one and many iterations, an output of 40 bytes that needs only
  // part of a second SHA-256 block, 64 bytes spanning two full blocks, and a 100-byte password.
  // That password is longer than the 64-byte HMAC block, so HMAC first hashes it to key size.
  const struct {
    QByteArray password, salt;
    int iterations, length;
    const char* hex;
  } cases[] = {
      {"passwd", "salt", 1, 64,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e3"
       "0bd509112041d3a19783"},
      {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
      {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
       "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
      {QByteArray(100, 'K'), "salt", 3, 32, "8520d4fe91e588fcf0991efb128b6b085b83714edb235ea32155da699bfc8bc7"},
  };
  // Compares as hex text, so a failure prints readable digits.
  for (const auto& c : cases)
    EXPECT_EQ(Pbkdf2HmacSha256(c.password, c.salt, c.iterations, c.length).toHex(), QByteArray(c.hex))
        << c.password.constData() << " " << c.iterations;
}

// Equal strings, including two empty ones, compare true. A length difference alone makes the
// result false.
TEST(Passwords, ConstantTimeEqual) {
  EXPECT_TRUE(ConstantTimeEqual("", ""));
  EXPECT_TRUE(ConstantTimeEqual("abc", "abc"));
  EXPECT_FALSE(ConstantTimeEqual("abc", "abd"));
  EXPECT_FALSE(ConstantTimeEqual("abc", "Abc"));
  EXPECT_FALSE(ConstantTimeEqual("abc", "abcd"));
  // The NUL bytes are compared as data: the arrays differ only in their third byte, after the NUL.
  EXPECT_FALSE(ConstantTimeEqual(QByteArray("a\0b", 3), QByteArray("a\0c", 3)));
}

TEST(Passwords, StoredHashes) {
  // A low iteration count keeps these hashes quick to compute. Verification reads the count back
  // from the stored text.
  const QString a = HashPassword("Secret1", 1000), b = HashPassword("Secret1", 1000);
  // The same password and count give different texts because each hash gets its own salt, yet both
  // verify below.
  EXPECT_NE(a, b);  // fresh salt each time
  EXPECT_TRUE(a.startsWith("pbkdf2-sha256$1000$"));
  EXPECT_FALSE(a.contains("Secret1"));
  EXPECT_TRUE(IsPasswordHash(a));
  EXPECT_TRUE(VerifyPassword("Secret1", a));
  EXPECT_TRUE(VerifyPassword("Secret1", b));
  // Verification is case-sensitive and does not trim: a changed letter or an added space fails.
  EXPECT_FALSE(VerifyPassword("secret1", a));
  EXPECT_FALSE(VerifyPassword("Secret1 ", a));
  // Malformed hashes: empty, plain text, zero or non-numeric iterations, another scheme name, and
  // a salt field that does not decode. Each must be rejected by both the format check and
  // verification.
  for (const char* bad : {"", "Secret1", "pbkdf2-sha256$0$AAAA$AAAA", "pbkdf2-sha256$x$AAAA$AAAA", "md5$1$AAAA$AAAA",
                          "pbkdf2-sha256$1000$!!$AAAA"}) {
    EXPECT_FALSE(IsPasswordHash(bad)) << bad;
    EXPECT_FALSE(VerifyPassword("Secret1", bad)) << bad;
    // An empty password never matches a malformed hash.
    EXPECT_FALSE(VerifyPassword("", bad)) << bad;
  }
}

// ---- user store and login --------------------------------------------------------------------------------------

const TDateTime cNOW = EncodeDateTime(2026, 3, 14, 15, 9, 26);

// Each test gets a new temporary folder and a store whose master login is set before Open. No
// users file exists at first, which the first-user test depends on.
class Users : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    store = std::make_unique<TUserStore>(dir.filePath("LogTz8.mus"));
    store->Master = {cMASTER_DEFAULT_NAME, HashPassword("PXT5817")};
    // Open succeeds even though the users file does not exist yet.
    ASSERT_TRUE(store->Open());
  }
  // By default the helper creates an active record (state 1) without administrator rights
  // (privilege 0). Tests pass 0 as state for an inactive user and 1 as privilege for an
  // administrator.
  TUserData NewUser(const QString& name, const QString& password, uint16_t days, uint16_t state = 1,
                    uint16_t privilege = 0) {
    TUserData d;
    d.Name = name;
    d.NewPW = password;
    d.ValidDays = days;
    d.State = state;
    d.Privilege = privilege;
    return d;
  }
  QTemporaryDir dir;
  std::unique_ptr<TUserStore> store;
};

TEST_F(Users, LoginTable) {
  ASSERT_EQ(store->AddUser(NewUser("anna.m", "apple1", 30), cNOW - 10), cSF_OK);   // valid till cNOW + 20 days
  ASSERT_EQ(store->AddUser(NewUser("bernd1", "banana", 30), cNOW - 40), cSF_OK);   // expired 10 days ago
  ASSERT_EQ(store->AddUser(NewUser("carla1", "cherry", 0), cNOW - 4000), cSF_OK);  // never expires
  ASSERT_EQ(store->AddUser(NewUser("dieter", "durian", 30, 0), cNOW), cSF_OK);     // inactive
  ASSERT_EQ(store->AddUser(NewUser("eva.ad", "elder1", 30, 1, 1), cNOW), cSF_OK);  // administrator
  const struct {
    const char *user, *password;
    int result;
    bool admin;
  } cases[] = {
      {"anna.m", "apple1", cLOGIN_VALID, false},       {"anna.m", "apple2", cLOGIN_REFUSED, false},
      {"Anna.m", "apple1", cLOGIN_REFUSED, false},     {"anna.m", "APPLE1", cLOGIN_REFUSED, false},
      {"anna.m", "", cLOGIN_REFUSED, false},           {"nobody", "apple1", cLOGIN_REFUSED, false},
      {"bernd1", "banana", cLOGIN_EXPIRED, false},     {"carla1", "cherry", cLOGIN_VALID, false},
      {"dieter", "durian", cLOGIN_REFUSED, false},     {"eva.ad", "elder1", cLOGIN_VALID, true},
      {"Vorquill", "PXT5817", cLOGIN_VALID, true},     {"Vorquill", "pxt5817", cLOGIN_REFUSED, false},
      {"vorquill", "PXT5817", cLOGIN_REFUSED, false},  {"", "", cLOGIN_REFUSED, false},
      {"Bitte OK drücken", "", cLOGIN_REFUSED, false},  // the users file exists
  };
  // Each case reopens the store from the saved file, so no current-user state carries over from an
  // earlier case and what is checked is what was written.
  for (const auto& c : cases) {
    TUserStore fresh(store->FileName());
    fresh.Master = store->Master;
    ASSERT_TRUE(fresh.Open());
    EXPECT_EQ(fresh.IsValidLogin(c.user, c.password, cNOW), c.result) << c.user << " / " << c.password;
    // An expired login still names the user, since the caller needs to know whose password must
    // change. Only a refused login leaves the name empty.
    if (c.result != cLOGIN_REFUSED) {
      EXPECT_EQ(fresh.CurrentUserName, QString(c.user));
      EXPECT_EQ(fresh.CurrentUserIsAdmin, c.admin) << c.user;
    } else {
      EXPECT_TRUE(fresh.CurrentUserName.isEmpty()) << c.user;
    }
  }
  // The master login never expires and carries no validity; it is marked so that its use can be recorded.
  TUserStore master(store->FileName());
  master.Master = store->Master;
  master.Open();
  // The master login still passes 100000 days after the base time.
  EXPECT_EQ(master.IsValidLogin("Vorquill", "PXT5817", cNOW + 100000), cLOGIN_VALID);
  EXPECT_TRUE(master.MasterLoginUsed);
  // A validity end of 0 means no end.
  EXPECT_EQ(master.CurrentUserValidTill, 0);
}

// While no users file exists, the store offers an initial name. Logging in with that name and an
// empty password gives cLOGIN_FIRST_USER and the placeholder user name.
TEST_F(Users, FirstUserOnlyWithoutUsersFile) {
  EXPECT_EQ(store->GetInitialName(), QString::fromUtf8("Bitte OK drücken"));
  EXPECT_EQ(store->IsValidLogin("Bitte OK drücken", "", cNOW), cLOGIN_FIRST_USER);
  EXPECT_EQ(store->CurrentUserName, "new user");
  // AddFirstUser writes the users file and makes the new user current.
  ASSERT_EQ(store->AddFirstUser(NewUser("firstu", "first1", cFIRST_USER_VALID_DAYS), cNOW), cSF_OK);
  EXPECT_EQ(store->CurrentUserName, "firstu");
  EXPECT_FALSE(store->CurrentUserIsAdmin);
  // The first user's validity end matches the 60-day row of Ageing for the same base time.
  EXPECT_EQ(store->CurrentUserValidTill, EncodeDateTime(2026, 5, 13));
  // Once the users file exists, the initial name is no longer offered and its login is refused.
  EXPECT_TRUE(store->GetInitialName().isEmpty());
  EXPECT_EQ(store->IsValidLogin("Bitte OK drücken", "", cNOW), cLOGIN_REFUSED);
}

TEST_F(Users, MasterLoginFromSettings) {
  // The settings file named by TZ8_REGISTRY_FILE is removed, so LoadMasterLogin has to fall back
  // to its defaults and write them.
  QFile::remove(QString::fromLocal8Bit(qgetenv("TZ8_REGISTRY_FILE")));
  const TMasterLogin defaults = LoadMasterLogin();
  EXPECT_EQ(defaults.Name, "Vorquill");
  EXPECT_TRUE(VerifyPassword("PXT5817", defaults.Hash));
  const QByteArray stored = ReadAll(QString::fromLocal8Bit(qgetenv("TZ8_REGISTRY_FILE")));
  // The settings store the master password under the key "MasterPassword", and only as a hash.
  EXPECT_TRUE(stored.contains("MasterPassword")) << stored.constData();
  EXPECT_FALSE(stored.contains("PXT5817"));
  EXPECT_EQ(LoadMasterLogin().Hash, defaults.Hash);  // created once, then kept
  // After saving new credentials the store must be given them again, because Master holds its own
  // value and is not reread.
  SaveMasterLogin("Chief.1", "Other99");
  store->Master = LoadMasterLogin();
  EXPECT_EQ(store->IsValidLogin("Vorquill", "PXT5817", cNOW), cLOGIN_REFUSED);
  EXPECT_EQ(store->IsValidLogin("Chief.1", "Other99", cNOW), cLOGIN_VALID);
  // The new password is not written as plain text.
  EXPECT_FALSE(ReadAll(QString::fromLocal8Bit(qgetenv("TZ8_REGISTRY_FILE"))).contains("Other99"));
}

// The cases mark the accepted length as 6 to 12 characters. Leading or trailing blanks are
// refused. Reuse is found by verifying the candidate against every hash in the history, so it is
// case-sensitive, as the last two rows show.
TEST_F(Users, PasswordRules) {
  const QStringList history = {HashPassword("current1", 1000), HashPassword("older2", 1000),
                               HashPassword("older3", 1000), HashPassword("older4", 1000),
                               HashPassword("older5", 1000)};
  const struct {
    const char* password;
    TPasswordRule rule;
  } cases[] = {
      {"abcdef", TPasswordRule::Ok},
      {"abcde", TPasswordRule::TooShort},
      {"", TPasswordRule::TooShort},
      {"abcdefghijkl", TPasswordRule::Ok},
      {"abcdefghijklm", TPasswordRule::TooLong},
      {" abcdef", TPasswordRule::NotTrimmed},
      {"abcdef ", TPasswordRule::NotTrimmed},
      {"current1", TPasswordRule::Reused},
      {"older2", TPasswordRule::Reused},
      {"older5", TPasswordRule::Reused},
      {"Older5", TPasswordRule::Ok},
      {"older6", TPasswordRule::Ok},
  };
  // Each case prints the candidate on failure.
  for (const auto& c : cases) EXPECT_EQ(CheckNewPassword(c.password, history), c.rule) << c.password;
}

// One password is set at creation, then five changes follow, ending on pass06. The history then
// holds the current password and the four before it, pass02 to pass05.
TEST_F(Users, HistoryOfFourPreviousPasswords) {
  ASSERT_EQ(store->AddUser(NewUser("hanna1", "pass01", 30), cNOW), cSF_OK);
  // The arguments (2, 10, '0') zero-pad the number to two decimal digits, so 2 becomes "pass02".
  for (int i = 2; i <= 6; ++i)
    ASSERT_EQ(store->ChangePassword(0, QString("pass%1").arg(i, 2, 10, QChar('0')), cNOW, false), cSF_OK);
  // The current and the four previous passwords are refused.
  for (const char* used : {"pass06", "pass05", "pass04", "pass03"})
    EXPECT_EQ(CheckNewPassword(used, store->RecordToUserData(0).History()), TPasswordRule::Reused) << used;
  // pass01 was replaced five changes ago: accepted again.
  EXPECT_EQ(CheckNewPassword("pass01", store->RecordToUserData(0).History()), TPasswordRule::Ok);
  EXPECT_EQ(CheckNewPassword("pass02", store->RecordToUserData(0).History()), TPasswordRule::Reused);
  EXPECT_EQ(store->IsValidLogin("hanna1", "pass06", cNOW), cLOGIN_VALID);
  // Only the current password logs in; the one before it is refused.
  EXPECT_EQ(store->IsValidLogin("hanna1", "pass05", cNOW), cLOGIN_REFUSED);
}

// CheckUserDialog returns one flag per field, true where that field is wrong. The rows show the
// following rules. Names of fewer than six characters, with trailing blanks, or already taken, are
// wrong. The confirmation must match exactly. A validity of 1000 days or an empty one is wrong
// where validity is checked. A required password may not be empty.
TEST_F(Users, DialogRules) {
  const struct {
    TUserDlgMode mode;
    const char *name, *password, *confirm, *validity;
    bool changed, exists;
    bool nameWrong, passwordWrong, confirmWrong, validityWrong;
  } cases[] = {
      {udmUserNew, "newuser", "secret", "secret", "60", true, false, false, false, false, false},
      {udmUserNew, "short", "secret", "secret", "60", true, false, true, false, false, false},
      {udmUserNew, "trailing ", "secret", "secret", "60", true, false, true, false, false, false},
      {udmAdminNew, "taken1", "secret", "secret", "0", true, true, true, false, false, false},
      {udmAdminNew, "newuser", "secret", "secreT", "0", true, false, false, false, true, false},
      {udmAdminNew, "newuser", "short", "short", "0", true, false, false, true, false, false},
      {udmAdminNew, "newuser", "secret", "secret", "1000", true, false, false, false, false, true},
      {udmAdminNew, "newuser", "secret", "secret", "", true, false, false, false, false, true},
      {udmAdminEdit, "", "", "", "999", false, false, false, false, false, false},  // OK keeps the password
      {udmUserEdit, "", "", "", "abc", false, false, false, false, false, false},   // validity not checked
      {udmUserPwd, "", "", "", "", true, false, false, true, false, false},         // a password is required
  };
  for (const auto& c : cases) {
    // The last argument is an empty password history, so no row is refused for reuse.
    const TUserDlgCheck check =
        CheckUserDialog(c.mode, c.name, c.exists, c.changed, c.password, c.confirm, c.validity, {});
    EXPECT_EQ(check.Name, c.nameWrong) << c.name;
    EXPECT_EQ(check.Password, c.passwordWrong) << c.password;
    EXPECT_EQ(check.Confirm, c.confirmWrong) << c.confirm;
    EXPECT_EQ(check.Validity, c.validityWrong) << c.validity;
  }
}

// Zero days gives an end of 0, meaning unlimited. Otherwise the time of day is dropped and the day
// count added, so the end falls on a midnight. For example, from 15:09 with 1 day the end is the
// next midnight. The last millisecond of a day plus 1 day gives the midnight right after it.
TEST_F(Users, Ageing) {
  const struct {
    TDateTime now;
    uint16_t days;
    TDateTime validTill;
  } cases[] = {
      {cNOW, 0, 0},
      {cNOW, 1, EncodeDateTime(2026, 3, 15)},
      {cNOW, 60, EncodeDateTime(2026, 5, 13)},
      {EncodeDateTime(2026, 12, 31, 23, 59, 59, 999), 1, EncodeDateTime(2027, 1, 1)},
      {EncodeDateTime(2026, 3, 14), 999, EncodeDateTime(2028, 12, 7)},
  };
  for (const auto& c : cases) EXPECT_EQ(AgeingValidTill(c.days, c.now), c.validTill) << c.days;
  TUserRecord user;
  user.VALID_DAYS = 10;
  user.VALID_TILL = EncodeDateTime(2026, 3, 14);
  // At the end moment itself the password is still valid; one millisecond later it has expired.
  EXPECT_FALSE(IsPasswordExpired(user, EncodeDateTime(2026, 3, 14)));
  EXPECT_TRUE(IsPasswordExpired(user, EncodeDateTime(2026, 3, 14, 0, 0, 0, 1)));
  user.VALID_DAYS = 0;  // unlimited, whatever VALID_TILL holds
  // A day count of 0 overrides VALID_TILL, however far in the past it lies.
  EXPECT_FALSE(IsPasswordExpired(user, EncodeDateTime(2099, 1, 1)));
}

TEST_F(Users, AdminEditAndDelete) {
  ASSERT_EQ(store->AddUser(NewUser("admin1", "admin1pw", 0, 1, 1), cNOW), cSF_OK);
  ASSERT_EQ(store->AddUser(NewUser("worker", "worker1", 30), cNOW), cSF_OK);
  // Logging in makes record 0 the current user, which is what CanDelete checks against.
  ASSERT_EQ(store->IsValidLogin("admin1", "admin1pw", cNOW), cLOGIN_VALID);
  EXPECT_FALSE(store->CanDelete(0));  // the own record
  EXPECT_TRUE(store->CanDelete(1));
  // No new password and unchanged days: the validity stays.
  const TDateTime till = store->Users()[1].VALID_TILL;
  TUserData edit = store->RecordToUserData(1);
  edit.State = 0;
  // No new password and an unchanged day count leave VALID_TILL alone, even though the edit time
  // is 5 days later.
  ASSERT_EQ(store->ApplyAdminEdit(1, edit, cNOW + 5), cSF_OK);
  EXPECT_EQ(store->Users()[1].VALID_TILL, till);
  EXPECT_EQ(store->Users()[1].STATE, 0);
  edit.ValidDays = 10;
  // Changing the day count recomputes the end from the edit time. With 10 days counted from cNOW +
  // 5, the end is the midnight 15 days after cNOW's date.
  ASSERT_EQ(store->ApplyAdminEdit(1, edit, cNOW + 5), cSF_OK);
  EXPECT_EQ(store->Users()[1].VALID_TILL, EncodeDateTime(2026, 3, 29));
  edit.NewPW = "worker2";
  ASSERT_EQ(store->ApplyAdminEdit(1, edit, cNOW), cSF_OK);
  // Setting a new password moves the previous hash into PW2, the first history slot.
  EXPECT_TRUE(VerifyPassword("worker1", store->Users()[1].PW2));
  // Deleting the current user's own record reports OK but removes nothing.
  ASSERT_EQ(store->DeleteUser(0), cSF_OK);  // refused: nothing changes
  EXPECT_EQ(store->Users().size(), 2);
  ASSERT_EQ(store->DeleteUser(1), cSF_OK);
  // A separate store reading the same file confirms the deletion was saved.
  TUserStore reread(store->FileName());
  reread.Open();
  ASSERT_EQ(reread.Users().size(), 1);
  EXPECT_EQ(reread.Users()[0].USER, "admin1");
}

TEST_F(Users, FileHoldsNoPassword) {
  ASSERT_EQ(store->AddUser(NewUser("hanna1", "Geheim1", 30), cNOW), cSF_OK);
  ASSERT_EQ(store->ChangePassword(0, "Geheim2", cNOW, false), cSF_OK);
  // After a creation and a change, no part of either password appears in the file, only the user
  // name and hashes in their text format.
  const QByteArray file = ReadAll(store->FileName());
  EXPECT_TRUE(file.contains("hanna1"));
  EXPECT_FALSE(file.contains("Geheim"));
  EXPECT_TRUE(file.contains("pbkdf2-sha256$"));
}

TEST_F(Users, DamagedUsersFileIsSetAsideAndKept) {
  ASSERT_EQ(store->AddUser(NewUser("hanna1", "Geheim1", 30), cNOW), cSF_OK);
  QByteArray damaged = ReadAll(store->FileName());
  // XOR with 0x20 flips one bit inside the payload, so the checksum no longer fits.
  damaged[10] = char(damaged[10] ^ 0x20);
  ASSERT_TRUE(WriteAll(store->FileName(), damaged));
  // Three kinds of bad content: a changed byte, a file too short to hold a checksum, and bytes
  // that are not a packet. Each reopen has to move the file aside and start over.
  for (const QByteArray& bad : {damaged, QByteArray("x"), QByteArray("not a packet") + Hex("0000")}) {
    ASSERT_TRUE(WriteAll(store->FileName(), bad));
    TUserStore reopened(store->FileName());
    reopened.Master = store->Master;
    // Open still succeeds, so a damaged file does not lock users out of the master login.
    ASSERT_TRUE(reopened.Open());
    ASSERT_FALSE(reopened.SetAsideName().isEmpty());
    EXPECT_EQ(ReadAll(reopened.SetAsideName()), bad);  // kept byte for byte
    EXPECT_TRUE(reopened.Users().isEmpty());
    // A new, empty users file: no first-user login, only the master login works.
    EXPECT_TRUE(reopened.GetInitialName().isEmpty());
    EXPECT_EQ(reopened.IsValidLogin("hanna1", "Geheim1", cNOW), cLOGIN_REFUSED);
    EXPECT_EQ(reopened.IsValidLogin("Vorquill", "PXT5817", cNOW), cLOGIN_VALID);
    // Adding a user writes a fresh users file at the original name, and the next loop pass
    // overwrites it with bad bytes again.
    ASSERT_EQ(reopened.AddUser(NewUser("newone", "Secret1", 30), cNOW), cSF_OK);
    EXPECT_EQ(ReadAll(reopened.SetAsideName()), bad);  // never overwritten
  }
  // Each of the three passes set aside its file under its own name.
  EXPECT_EQ(QDir(dir.path()).entryList({"LogTz8.mus.damaged-*"}).size(), 3);
}

TEST_F(Users, FailedSaveIsReported) {
  TUserStore lost(dir.filePath("no/folder/LogTz8.mus"));
  lost.Open();
  QStringList reported;
  // The handler gets the result and the file name; the message text is built from ResSFName.
  lost.OnSaveFailed = [&](TResSF result, const QString& file) { reported << file + ": " + ResSFName(result); };
  TUserData d;
  d.Name = "hanna1";
  d.NewPW = "Geheim1";
  // Saving into a missing folder fails and is returned to the caller as well as reported.
  EXPECT_EQ(lost.AddUser(d, cNOW), cSF_ERR_SAVE);
  ASSERT_EQ(reported.size(), 1);
  EXPECT_TRUE(reported[0].endsWith("LogTz8.mus: cannot be written"));
  // The report does not carry the password that was being saved.
  EXPECT_FALSE(reported[0].contains("Geheim1"));
}

// ---- audit trail -----------------------------------------------------------------------------------------------

TEST(AuditText, Split) {
  // Splitting needs a non-empty program, a second semicolon and only digits between the first two
  // semicolons. Otherwise the whole text becomes the message and the other parts are empty.
  // Semicolons after the second stay in the message.
  const struct {
    const char *text, *program, *sn, *message;
  } cases[] = {
      {"Setup;123;Open", "Setup", "123", "Open"},
      {"Viewer;;Close", "Viewer", "", "Close"},
      {"Reader;;", "Reader", "", ""},
      {"Close", "", "", "Close"},
      {";123;x", "", "", ";123;x"},
      {"Setup;x", "", "", "Setup;x"},
      {"Setup;12", "", "", "Setup;12"},
      {"Setup;1;", "Setup", "1", ""},
      {"A;1;a;b", "A", "1", "a;b"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    // The outputs are preset to "?" to show that every part is written, even when it ends up
    // empty.
    QString program = "?", sn = "?", message = "?";
    SplitAuditText(c.text, program, sn, message);
    EXPECT_EQ(program, QString(c.program)) << c.text;
    EXPECT_EQ(sn, QString(c.sn)) << c.text;
    EXPECT_EQ(message, QString(c.message)) << c.text;
  }
}

TEST(AuditText, FilterExpressionAndMatch) {
  // With no field selected the expression is empty.
  TAuditFilter filter;
  EXPECT_EQ(filter.Expression(), "");
  filter.bUser = true;
  filter.sUser = "O'Brien";
  // A single quote inside a value is doubled, and the value is enclosed in single quotes.
  EXPECT_EQ(filter.Expression(), "USER = 'O''Brien'");
  filter.bProgram = filter.bSN = true;
  filter.sProgram = "setup";
  filter.sSN = "12";
  // Selected conditions are joined with AND in the order user, program, serial number.
  EXPECT_EQ(filter.Expression(), "USER = 'O''Brien' AND PROGRAM = 'setup' AND SN = '12'");
  // The fields in order are time, user, program, message and serial number. The user and program
  // match without regard to case, while the serial number must match in full: "123" is not "12".
  EXPECT_TRUE(filter.Matches({0, "o'brien", "Setup", "x", "12"}));
  EXPECT_FALSE(filter.Matches({0, "obrien", "Setup", "x", "12"}));
  EXPECT_FALSE(filter.Matches({0, "o'brien", "Setup", "x", "123"}));
}

TEST(AuditTrailTest, OneMillisecondStep) {
  QTemporaryDir dir;
  TAuditTrail trail;
  ASSERT_TRUE(trail.Open(dir.path(), cNOW));
  // One millisecond as a fraction of a day, the unit of TDateTime.
  const double ms = 1.0 / cMSECS_PER_DAY;
  trail.Add(cNOW, "u", "KELDA", "", "first");          // the first entry keeps its time
  trail.Add(cNOW, "u", "KELDA", "", "same time");      // gains 1 ms
  // An entry not later than the one before it gets 1 ms added to its own time, not to the previous
  // entry's time. So cNOW - 5 ms is stored as cNOW - 4 ms, even though that is still before the
  // previous entry.
  trail.Add(cNOW - 5 * ms, "u", "KELDA", "", "back");  // more than 1 ms before: only gains 1 ms
  trail.Add(cNOW + 1, "u", "KELDA", "", "later");
  const QList<TAuditEntry>& e = trail.Entries();
  ASSERT_EQ(e.size(), 4);
  EXPECT_EQ(e[0].TIMEMARK, cNOW);
  EXPECT_NEAR(e[1].TIMEMARK, cNOW + ms, ms / 100);
  EXPECT_NEAR(e[2].TIMEMARK, cNOW - 4 * ms, ms / 100);
  EXPECT_EQ(e[3].TIMEMARK, cNOW + 1);
  // Saved at once, read back in the same order; newest first when shown.
  QList<TAuditEntry> read;
  // The file name is built from the program and the year and month of the time passed to Open.
  // Each Add has already saved the trail.
  ASSERT_TRUE(TAuditTrail::LoadFile(dir.filePath("KELDA-2026-03.mat"), read));
  ASSERT_EQ(read.size(), 4);
  EXPECT_EQ(read[1].MSG, "same time");
  // With false, entries come out by time, newest first. "later" leads and "back", the earliest at
  // cNOW - 4 ms, is last, although it was stored third.
  const QList<TAuditEntry> shown = FilterAuditEntries(read, {}, false);
  EXPECT_EQ(shown[0].MSG, "later");
  EXPECT_EQ(shown[3].MSG, "back");
  // With true the order is oldest first, so "back" leads.
  EXPECT_EQ(FilterAuditEntries(read, {}, true)[0].MSG, "back");
}

TEST(AuditTrailTest, MonthFilesAndHistory) {
  QTemporaryDir dir;
  EXPECT_EQ(AuditFileName(EncodeDateTime(2026, 1, 31, 23, 59)), "KELDA-2026-01.mat");
  EXPECT_EQ(AuditFileName(EncodeDateTime(2026, 12, 1)), "KELDA-2026-12.mat");
  TAuditTrail missing;
  // Open fails when the folder does not exist.
  EXPECT_FALSE(missing.Open(dir.filePath("none"), cNOW));
  for (const char* name : {"KELDA-2026-01.mat", "KELDA-2025-12.mat", "KELDA-2026-03.mat", "x.MAT", "y.mat.bak",
                           "KELDA-2026-02.mat.damaged-20260301-100000"})
    ASSERT_TRUE(WriteAll(dir.filePath(name), "x"));
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.mat"));
  // Only the month files of the trail's pattern are listed. Other extensions, names in upper case,
  // backup and set-aside names, folders and the current month are left out, and the list is sorted
  // ascending.
  EXPECT_EQ(ListHistoryFiles(dir.path(), "KELDA-2026-03.mat"), QStringList({"KELDA-2025-12.mat", "KELDA-2026-01.mat"}));
  // Long texts are cut to their field widths.
  TAuditTrail trail;
  // A trailing slash on the folder gives the same file name as without one.
  ASSERT_TRUE(trail.Open(dir.path() + "/", EncodeDateTime(2026, 4, 1)));
  EXPECT_EQ(trail.FileName(), dir.filePath("KELDA-2026-04.mat"));
  trail.Add(cNOW, QString(30, 'u'), QString(30, 'p'), QString(30, 's'), QString(600, 'm'));
  QList<TAuditEntry> read;
  ASSERT_TRUE(TAuditTrail::LoadFile(trail.FileName(), read));
  // User, program and serial number are cut to 20 characters, and the message to 500.
  EXPECT_EQ(read[0].USER.size(), 20);
  EXPECT_EQ(read[0].PROGRAM.size(), 20);
  EXPECT_EQ(read[0].SN.size(), 20);
  EXPECT_EQ(read[0].MSG.size(), 500);
}

TEST(AuditTrailTest, DamagedFileIsSetAsideAndKept) {
  QTemporaryDir dir;
  {
    TAuditTrail trail;
    ASSERT_TRUE(trail.Open(dir.path(), cNOW));
    trail.Add(cNOW, "anna.m", "KELDA", "", "login");
  }
  const QString file = dir.filePath("KELDA-2026-03.mat");
  QByteArray damaged = ReadAll(file);
  // Flips one bit in the last payload byte, just before the two checksum bytes.
  damaged[damaged.size() - 3] = char(damaged[damaged.size() - 3] ^ 0x40);
  ASSERT_TRUE(WriteAll(file, damaged));
  TAuditTrail trail;
  // Opening the same month again finds the damage, moves the file aside and still succeeds.
  ASSERT_TRUE(trail.Open(dir.path(), cNOW + 0.1));
  ASSERT_FALSE(trail.SetAsideName().isEmpty());
  EXPECT_EQ(ReadAll(trail.SetAsideName()), damaged);
  // The new trail starts with the note of it, saved at once.
  ASSERT_EQ(trail.Entries().size(), 1);
  // The first entry of the new trail names the set-aside file, so the trail itself records the
  // loss.
  EXPECT_EQ(trail.Entries()[0].MSG, "damaged audit trail set aside as " + QFileInfo(trail.SetAsideName()).fileName());
  EXPECT_EQ(trail.Entries()[0].PROGRAM, "KELDA");
  trail.Add(cNOW + 0.2, "anna.m", "KELDA", "", "logout");
  EXPECT_EQ(ReadAll(trail.SetAsideName()), damaged);  // never overwritten
  QList<TAuditEntry> read;
  ASSERT_TRUE(TAuditTrail::LoadFile(file, read));
  // The new file holds the note and the added entry, without the damaged entry.
  EXPECT_EQ(read.size(), 2);
  // The set-aside file is not offered as an earlier month.
  EXPECT_TRUE(ListHistoryFiles(dir.path(), "KELDA-2026-03.mat").isEmpty());
}

TEST(AuditTrailTest, FailedSaveIsReported) {
  QTemporaryDir dir;
  TAuditTrail trail;
  ASSERT_TRUE(trail.Open(dir.path(), cNOW));
  // A folder now holds the month's file name, so every later save fails.
  ASSERT_TRUE(QDir(dir.path()).mkdir("KELDA-2026-03.mat"));  // the month's name taken by a folder
  int failures = 0;
  trail.OnSaveFailed = [&](TResSF result, const QString&) { failures += result == cSF_ERR_SAVE; };
  EXPECT_EQ(trail.Add(cNOW, "u", "KELDA", "", "login"), cSF_ERR_SAVE);
  EXPECT_EQ(failures, 1);
  // The failed entry stays in memory, so a later successful save can still write it.
  EXPECT_EQ(trail.Entries().size(), 1);  // kept in memory for the next save
}

// ---- audit-log server ------------------------------------------------------------------------------------------

class Server : public ::testing::Test {
 protected:
  // Local sockets and the event waits need a core application. It is created once for the whole
  // suite.
  static void SetUpTestSuite() { test::EnsureCoreApplication(); }
};

TEST_F(Server, ListensOnlyInTheValidatedEdition) {
  QTemporaryDir dir;
  TAuditServer normal;
  // Outside the validated edition, Start succeeds without listening and creates no socket file.
  EXPECT_TRUE(normal.Start(false, dir.filePath("audit")));
  EXPECT_FALSE(normal.IsListening());
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("audit")));
  TAuditServer validated;
  ASSERT_TRUE(validated.Start(true, dir.filePath("audit")));
  EXPECT_TRUE(validated.IsListening());
  // Reachable by this user only.
  EXPECT_EQ(QFileInfo(dir.filePath("audit")).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
}

// Runs the client program as a second process (as uid, when given) and waits for its end.
QString RunClient(const QString& server, const QStringList& events, int uid = -1) {
  QProcess child;
  if (uid >= 0) {
    // The modifier runs in the child between fork and exec. The group is dropped first, because
    // after setuid the process could no longer change it. Exit code 99 marks a failed switch.
    child.setChildProcessModifier([uid]() {
      if (::setgid(gid_t(uid)) != 0 || ::setuid(uid_t(uid)) != 0) ::_exit(99);
    });
  }
  // The client program comes from TZ8_AUDIT_CHILD and is given the socket path, the program name
  // and the events to send.
  child.start(qEnvironmentVariable("TZ8_AUDIT_CHILD"), QStringList{server, "Setup"} + events);
  // The server answers in this thread's event loop while the child runs.
  test::ProcessEventsUntil([&] { return child.state() == QProcess::NotRunning; }, 20000);
  // Combines the child's trimmed output with its exit code, so one comparison checks both.
  return QString::fromLatin1(child.readAllStandardOutput()).trimmed() + QString(" exit %1").arg(child.exitCode());
}

TEST_F(Server, MessageOfASecondProcessAppearsInTheTrail) {
  QTemporaryDir dir;
  TAuditTrail trail;
  ASSERT_TRUE(trail.Open(dir.path(), DateTimeNow()));
  TAuditServer server;
  server.OnMessage = [&](const QString& text) {
    QString program, sn, message;
    SplitAuditText(text, program, sn, message);
    trail.Add(DateTimeNow(), "anna.m", program, sn, message);
  };
  ASSERT_TRUE(server.Start(true, dir.filePath("audit")));
  // A client that connects and exits cleanly prints "open".
  EXPECT_EQ(RunClient(dir.filePath("audit"), {"12345;Read settings"}), "open exit 0");
  // The client's own open and close messages surround the given event, so three entries are
  // expected.
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return trail.Entries().size() >= 3; }, 10000));
  QList<TAuditEntry> read;
  ASSERT_TRUE(TAuditTrail::LoadFile(trail.FileName(), read));
  ASSERT_EQ(read.size(), 3);
  // The field order is time, user, program, message and serial number. Only the middle message
  // carries a serial number, taken from the text before its semicolon.
  const TAuditEntry expected[] = {{0, "anna.m", "Setup", "Open", ""},
                                  {0, "anna.m", "Setup", "Read settings", "12345"},
                                  {0, "anna.m", "Setup", "Close", ""}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(read[i].USER, expected[i].USER);
    EXPECT_EQ(read[i].PROGRAM, expected[i].PROGRAM);
    EXPECT_EQ(read[i].SN, expected[i].SN);
    EXPECT_EQ(read[i].MSG, expected[i].MSG);
  }
  EXPECT_EQ(server.RefusedPeers(), 0);
}

TEST_F(Server, PeerOfAnotherUserIsRefused) {
  // Switching the child to uid 65534 needs root rights.
  if (::getuid() != 0) GTEST_SKIP() << "runs the client as uid 65534, which needs the test to run as root";
  QTemporaryDir dir;
  // The socket is made reachable for everybody, so that only the peer check can keep the other user out.
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
  QStringList received;
  TAuditServer server;
  server.OnMessage = [&](const QString& text) { received << text; };
  ASSERT_TRUE(server.Start(true, dir.filePath("audit")));
  // The socket itself is opened to others as well, so that file rights cannot be what refuses the
  // other user.
  ASSERT_TRUE(QFile::setPermissions(dir.filePath("audit"),
                                    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
  const QString result = RunClient(dir.filePath("audit"), {"666;Forged entry"}, 65534);
  // Any other output means the child never reached the server, and the test is skipped rather than
  // failed.
  if (!result.startsWith("open") && !result.startsWith("closed"))
    GTEST_SKIP() << "the client cannot run as uid 65534 here (" << result.toStdString() << ")";
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return server.RefusedPeers() > 0; }, 10000));
  // Waits a further 300 ms, so that a message arriving after the refusal would still be seen.
  test::ProcessEventsUntil([] { return false; }, 300);
  EXPECT_TRUE(received.isEmpty()) << received.join("|").toStdString();
  // The same user still gets through.
  EXPECT_EQ(RunClient(dir.filePath("audit"), {"1;ok"}), "open exit 0");
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return received.size() >= 3; }, 10000));
  // The handler receives the full text, program prefix included, and the event is the second of
  // the three messages.
  EXPECT_EQ(received[1], "Setup;1;ok");
  // The second client does not add to the refused count.
  EXPECT_EQ(server.RefusedPeers(), 1);
}

}  // namespace

// ---- rights of the security files --------------------------------------------------------------------------------

unsigned ModeOf(const QString& path) {
  struct stat st {};
  // Keeps the permission and special bits. A failed stat gives 0xFFFF, which no expected mode
  // equals.
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0xFFFF;
}

// The users file holds the password hashes and the audit trail who did what: both are the owner's only, and so is
// the audit folder the panel makes, whatever the umask; a users file of earlier, readable rights is made private on
// its next save.
TEST(SecurityRights, UsersAndAuditFilesAndTheAuditFolderAreTheOwnersOnly) {
  // Runs once with no umask and once with 022, so the expected modes cannot come from the umask.
  for (const mode_t mask : {mode_t(0), mode_t(022)}) {
    // The previous umask is restored at the end of each pass.
    const mode_t before = ::umask(mask);
    QTemporaryDir dir;
    TUserStore users(dir.filePath("LogTz8.mus"));
    users.Master = {cMASTER_DEFAULT_NAME, HashPassword("PXT5817")};
    ASSERT_TRUE(users.Open());
    TUserData d;
    d.Name = "hanna1";
    d.NewPW = "Geheim1";
    d.ValidDays = 30;
    EXPECT_EQ(users.AddUser(d, cNOW), cSF_OK);
    EXPECT_EQ(ModeOf(users.FileName()), 0600u) << "umask " << mask;
    // Loosens the users file to 0644; the next save must make it 0600 again.
    ASSERT_EQ(::chmod(QFile::encodeName(users.FileName()).constData(), 0644), 0);
    d.Name = "anna.m";
    EXPECT_EQ(users.AddUser(d, cNOW), cSF_OK);
    EXPECT_EQ(ModeOf(users.FileName()), 0600u) << "umask " << mask;

    TAuditTrail trail;
    ASSERT_TRUE(trail.Open(dir.path(), cNOW));
    EXPECT_EQ(trail.Add(cNOW, "hanna1", "LogTz8", QString(), "login"), cSF_OK);
    EXPECT_EQ(ModeOf(trail.FileName()), 0600u) << "umask " << mask;

    // The default audit folder, below the user's data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    const QString audit = LoadAuditDir();
    qunsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(audit.startsWith(dir.filePath("data"))) << audit.toStdString();
    EXPECT_EQ(ModeOf(audit), 0700u) << "umask " << mask;
    // The nested path's parents do not exist yet, and the expected mode is checked on the new
    // folder.
    EXPECT_TRUE(MakePrivateFolder(dir.filePath("more/audit")));
    EXPECT_EQ(ModeOf(dir.filePath("more/audit")), 0700u) << "umask " << mask;
    ::umask(before);
  }
}
