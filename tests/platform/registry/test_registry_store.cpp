/*
 * Tests TRegistryStore, a file-backed store of integer and text values under backslash-separated
 * key paths. The tests go through its typed writes and reads, the TRegistryData snapshot that Load
 * returns, and the text file it writes. Each fixture test starts in a fresh temporary folder.
 * fileName() points into a subfolder that does not exist yet, so the first write has to create it.
 * Some tests start this same executable again as a child process, using a gtest filter and passing
 * the target file in TZ8_TEST_CHILD_STORE, so that two processes write one store at once or a
 * writer is killed partway through a write. Other tests load hand-made or randomly generated
 * contents and compare what reads back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <random>

#include "RegistryStore.h"

using namespace tz8;

namespace {

// The key path most cases share; in the file it appears inside a "[...]" line, with its
// backslashes written as they are.
const QString kKey = QStringLiteral("Software\\Tremalvix\\Kelda\\reader");

// Returns an empty array when the file can't be opened, so a missing file reads the same as an
// empty one.
QByteArray ReadAll(const QString& fileName) {
  QFile f(fileName);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper returns only from this helper; the calling test goes on after a
// failed open.
void WriteAll(const QString& fileName, const QByteArray& bytes) {
  QFile f(fileName);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

class RegistryStoreTest : public ::testing::Test {
 protected:
  // Removed with its contents when the fixture ends, so each test starts with no store file.
  QTemporaryDir dir;
  // The "sub" folder is never created here, so the store must create it. The garbled-file test
  // strips "sub/" to write its input straight into the temporary folder.
  QString fileName() const { return dir.filePath(QStringLiteral("sub/registry.reg")); }
  // This test program again, in one of the RegistryStoreChild roles, writing into fileName().
  bool StartChild(QProcess& child, const char* role) const {
    // Keeps the full environment so the child runs as this process does, and adds the file name
    // that the RegistryStoreChild tests look for.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TZ8_TEST_CHILD_STORE", fileName());
    child.setProcessEnvironment(env);
    // /proc/self/exe resolves to this test binary, and the filter limits the run to the named
    // child test.
    child.start(QFile::symLinkTarget("/proc/self/exe"), {QString("--gtest_filter=RegistryStoreChild.") + role});
    // Waits only for the start; the caller then either waits for the child to end or kills it.
    return child.waitForStarted(30000);
  }
};

}  // namespace

TEST_F(RegistryStoreTest, RoundTripKeepsTypesEscapesAndSignedIntegers) {
  TRegistryStore store(fileName());
  // -2 is stored as a dword: its 32-bit two's complement is fffffffe, and reading it back gives -2
  // again.
  ASSERT_TRUE(store.WriteInteger(kKey, "FileMode", 10));
  ASSERT_TRUE(store.WriteInteger(kKey, "Minus", -2));
  ASSERT_TRUE(store.WriteString(kKey, "Path", "C:\\a \"b\""));
  // A line break followed by text that looks like a key line; it must be escaped, or the file
  // would gain a key.
  ASSERT_TRUE(store.WriteString(kKey, "Lines", "one\ntwo\r\n[Software\\Evil]"));
  ASSERT_TRUE(store.WriteString(kKey, QString::fromUtf8("Grüße"), QString::fromUtf8("Ä€")));

  const QByteArray text = ReadAll(fileName());
  EXPECT_TRUE(text.contains("[Software\\Tremalvix\\Kelda\\reader]\n")) << text.constData();
  EXPECT_TRUE(text.contains("\n\"FileMode\"=dword:0000000a\n")) << text.constData();
  EXPECT_TRUE(text.contains("\n\"Minus\"=dword:fffffffe\n")) << text.constData();
  // Each quote and backslash of the text is escaped with a backslash in the file.
  EXPECT_TRUE(text.contains("\n\"Path\"=\"C:\\\\a \\\"b\\\"\"\n")) << text.constData();
  EXPECT_FALSE(text.contains("\n[Software\\Evil]")) << "a line break in a text must not open a key";

  // A second store on the same file must get these values from the file, not from the first
  // store's memory.
  TRegistryStore again(fileName());
  EXPECT_EQ(again.ReadInteger(kKey, "FileMode"), 10);
  EXPECT_EQ(again.ReadInteger(kKey, "Minus"), -2);
  EXPECT_EQ(again.ReadString(kKey, "Path"), QString("C:\\a \"b\""));
  EXPECT_EQ(again.ReadString(kKey, "Lines"), QString("one\ntwo\r\n[Software\\Evil]"));
  // Upper-casing ß gives "SS", which does not match "ß"; only plain case differences such as Ü and
  // ü match.
  EXPECT_EQ(again.ReadString(kKey, QString::fromUtf8("GRÜSSE")), std::nullopt);  // no folding beyond case
  EXPECT_EQ(again.ReadString(kKey, QString::fromUtf8("grüße")), QString::fromUtf8("Ä€"));
  EXPECT_FALSE(again.Load().KeyExists("Software\\Evil"));
}

TEST_F(RegistryStoreTest, KeysAndNamesCompareWithoutCaseAndKeepTheirCase) {
  TRegistryStore store(fileName());
  // A leading or trailing backslash and a different case still name the same key. The second write
  // replaces FileMode, and the spelling written first stays.
  ASSERT_TRUE(store.WriteInteger("\\Software\\Tremalvix\\Kelda\\Reader", "FileMode", 1));
  ASSERT_TRUE(store.WriteInteger("SOFTWARE\\tremalvix\\KELDA\\reader\\", "FILEMODE", 2));
  ASSERT_TRUE(store.WriteString("software\\tremalvix\\kelda\\Online", "Rate", "x"));

  const TRegistryData data = store.Load();
  EXPECT_EQ(data.ValueNames("software\\TREMALVIX\\kelda\\READER"), QStringList{"FileMode"});
  // Doubled leading backslashes are dropped too; Integer holds the raw unsigned value.
  EXPECT_EQ(data.FindValue("\\\\Software\\Tremalvix\\Kelda\\reader", "filemode")->Integer, 2u);
  // Subkeys come back in the order they were created, not sorted: "Reader" comes before "Online".
  EXPECT_EQ(data.SubKeyNames("Software\\Tremalvix\\Kelda"), (QStringList{"Reader", "Online"}));
  // The empty path is the root; it exists and lists the top-level keys.
  EXPECT_EQ(data.SubKeyNames(""), QStringList{"Software"});
  EXPECT_TRUE(data.KeyExists("software\\tremalvix"));
  EXPECT_TRUE(data.KeyExists(""));
  // The start of a key's name is not a key; paths match only part by whole part.
  EXPECT_FALSE(data.KeyExists("Software\\Tremalvix\\Kel"));
  // The file keeps the key's first spelling.
  EXPECT_FALSE(ReadAll(fileName()).contains("[SOFTWARE"));
}

TEST_F(RegistryStoreTest, TypedReadOfTheOtherTypeFails) {
  TRegistryStore store(fileName());
  ASSERT_TRUE(store.WriteInteger(kKey, "Int", 5));
  ASSERT_TRUE(store.WriteString(kKey, "Text", "5"));
  EXPECT_EQ(store.ReadString(kKey, "Int"), std::nullopt);
  EXPECT_EQ(store.ReadInteger(kKey, "Text"), std::nullopt);
  EXPECT_EQ(store.ReadInteger(kKey, "Missing"), std::nullopt);
  EXPECT_EQ(store.ReadInteger("Software\\Nowhere", "Int"), std::nullopt);
  // A later write of the other type replaces the value and its type.
  ASSERT_TRUE(store.WriteString(kKey, "int", "now text"));
  EXPECT_EQ(store.ReadInteger(kKey, "Int"), std::nullopt);
  EXPECT_EQ(store.ReadString(kKey, "Int"), QString("now text"));
}

TEST_F(RegistryStoreTest, DeleteValueAndKey) {
  TRegistryStore store(fileName());
  // A\BB is a sibling whose name begins with "B"; it checks that deleting A\B does not also remove
  // keys that merely share its prefix.
  ASSERT_TRUE(store.WriteInteger("A\\B\\C", "x", 1));
  ASSERT_TRUE(store.WriteInteger("A\\B", "y", 2));
  ASSERT_TRUE(store.WriteInteger("A\\BB", "z", 3));
  ASSERT_TRUE(store.DeleteValue("a\\b", "Y"));
  EXPECT_EQ(store.ReadInteger("A\\B", "y"), std::nullopt);
  // Deleting a key's last value leaves the key itself in place.
  EXPECT_TRUE(store.Load().KeyExists("A\\B"));
  // Deleting a key also removes its subkeys.
  ASSERT_TRUE(store.DeleteKey("a\\b"));
  const TRegistryData data = store.Load();
  EXPECT_FALSE(data.KeyExists("A\\B"));
  EXPECT_FALSE(data.KeyExists("A\\B\\C"));
  EXPECT_EQ(data.FindValue("A\\BB", "z")->Integer, 3u);
}

TEST_F(RegistryStoreTest, GarbledAndCutFilesReadWhatIsWhole) {
  struct Case {
    const char* name;
    QByteArray text;
    std::optional<qint32> good;  // value "Good" of key K
    bool badSeen;                // whether value "Bad" was read anywhere
  };
  // A value line counts only when it is complete and ends at a line end. Values after a broken key
  // line, or before any key line, are dropped. CRLF line ends are accepted, a later duplicate
  // under a key that differs only in case replaces the earlier one, and a leading hive name is
  // stripped.
  const Case cases[] = {
      {"empty", "", std::nullopt, false},
      {"binary", QByteArray("\x00\xff\xfe[\x01]\n\"", 7), std::nullopt, false},
      {"plain", "[K]\r\n\"Good\"=dword:00000007\r\n", 7, false},
      {"cut dword", "[K]\n\"Good\"=dword:00000007\n\"Bad\"=dword:0000", 7, false},
      {"cut text", "[K]\n\"Good\"=dword:00000007\n\"Bad\"=\"abc", 7, false},
      {"cut name", "[K]\n\"Good\"=dword:00000007\n\"Ba", 7, false},
      {"trailing junk", "[K]\n\"Good\"=dword:00000007\n\"Bad\"=\"a\" x\n", 7, false},
      {"cut key line", "[K]\n\"Good\"=dword:00000007\n[K\\Sub\n\"Bad\"=dword:00000001\n", 7, false},
      {"value before key", "\"Bad\"=dword:00000001\n[K]\n\"Good\"=dword:00000002\n", 2, false},
      {"hex digits wrong", "[K]\n\"Bad\"=dword:0000000g\n", std::nullopt, false},
      {"last duplicate wins", "[K]\n\"Good\"=dword:00000001\n[k]\n\"GOOD\"=dword:00000003\n", 3, false},
      {"full key name", "[HKEY_CURRENT_USER\\K]\n\"Good\"=dword:00000004\n", 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes into the temporary folder itself; replace changes only the copy that fileName()
    // returns.
    WriteAll(fileName().replace("sub/", ""), c.text);
    TRegistryStore store(fileName().replace("sub/", ""));
    EXPECT_EQ(store.ReadInteger("K", "Good"), c.good);
    const TRegistryData data = store.Load();
    bool badSeen = data.FindValue("K", "Bad") || data.FindValue("K\\Sub", "Bad");
    EXPECT_EQ(badSeen, c.badSeen);
    // A store that starts garbled still takes writes and keeps what was whole.
    EXPECT_TRUE(store.WriteInteger("K", "New", 1));
    EXPECT_EQ(store.ReadInteger("K", "New"), 1);
    EXPECT_EQ(store.ReadInteger("K", "Good"), c.good);
  }
}

TEST_F(RegistryStoreTest, MissingFileReadsEmptyAndNoOpWriteCreatesNothing) {
  TRegistryStore store(fileName());
  EXPECT_EQ(store.ReadInteger(kKey, "x"), std::nullopt);
  EXPECT_FALSE(store.Load().KeyExists(kKey));
  // Apply with no changes reports success without creating the file.
  EXPECT_TRUE(store.Apply({}));
  EXPECT_FALSE(QFile::exists(fileName()));
}

TEST(RegistryStorePath, EnvironmentNamesTheFile) {
  // The old value is saved here and put back at the end so that other tests see the variable as
  // before.
  const QByteArray old = qgetenv("TZ8_REGISTRY_FILE");
  qputenv("TZ8_REGISTRY_FILE", "/tmp/some/where.reg");
  EXPECT_EQ(TRegistryStore::DefaultFileName(), QString("/tmp/some/where.reg"));
  qunsetenv("TZ8_REGISTRY_FILE");
  // Without the variable, the default falls back to a fixed file name inside an application
  // folder.
  EXPECT_TRUE(TRegistryStore::DefaultFileName().endsWith("/Tremalvix/registry.reg"));
  qputenv("TZ8_REGISTRY_FILE", old);
}

// Two processes write many values into one store at once; every value of both survives.
namespace {
// Values per writer; the concurrent test expects 2 * kWrites names in total.
constexpr int kWrites = 150;
// Each value is stored by its own WriteInteger call, so an update lost between the two processes
// shows up as a missing name.
void WriteMany(const QString& fileName, const QString& prefix) {
  TRegistryStore store(fileName);
  for (int i = 0; i < kWrites; ++i) store.WriteInteger(kKey, prefix + QString::number(i), i);
}
}  // namespace

TEST(RegistryStoreChild, WriteMany) {
  const QByteArray target = qgetenv("TZ8_TEST_CHILD_STORE");
  // The variable is set only by StartChild, so in a normal run this test is skipped.
  if (target.isEmpty()) GTEST_SKIP() << "runs only as the child of ConcurrentWritersLoseNothing";
  WriteMany(QString::fromLocal8Bit(target), "child");
}

// Writes without end until it is killed.
TEST(RegistryStoreChild, WriteUntilKilled) {
  const QByteArray target = qgetenv("TZ8_TEST_CHILD_STORE");
  if (target.isEmpty()) GTEST_SKIP() << "runs only as the child of AWriterKilledMidwayLeavesAWholeStore";
  TRegistryStore store(QString::fromLocal8Bit(target));
  // Each text is 200 characters. The loop runs far longer than the parent waits, so the kill is
  // what ends it.
  for (int i = 0; i < 1000000; ++i) store.WriteString(kKey, "v" + QString::number(i), QString(200, 'x'));
}

TEST_F(RegistryStoreTest, ConcurrentWritersLoseNothing) {
  QProcess child;
  ASSERT_TRUE(StartChild(child, "WriteMany"));
  WriteMany(fileName(), "parent");
  ASSERT_TRUE(child.waitForFinished(120000));
  // The child's output is printed on failure to show which of its assertions failed.
  ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().constData();

  const TRegistryData data = TRegistryStore(fileName()).Load();
  int missing = 0;
  for (int i = 0; i < kWrites; ++i) {
    for (const char* prefix : {"child", "parent"}) {
      const TRegValue* v = data.FindValue(kKey, prefix + QString::number(i));
      // Counts values that are absent or wrong; Integer is unsigned, so i is cast before
      // comparing.
      if (!v || v->Integer != static_cast<quint32>(i)) ++missing;
    }
  }
  EXPECT_EQ(missing, 0);
  // No extra names either: exactly kWrites from each process.
  EXPECT_EQ(data.ValueNames(kKey).size(), 2 * kWrites);
}

TEST_F(RegistryStoreTest, AWriterKilledMidwayLeavesAWholeStore) {
  QProcess child;
  ASSERT_TRUE(StartChild(child, "WriteUntilKilled"));
  TRegistryStore store(fileName());
  // Polls until the child has stored at least 20 values or 60 seconds pass, then kills it at
  // whatever point of a write it has reached.
  QDeadlineTimer deadline(60000);
  while (store.Load().ValueNames(kKey).size() < 20 && !deadline.hasExpired()) QThread::msleep(5);
  child.kill();
  ASSERT_TRUE(child.waitForFinished(60000));

  // Every value the killed writer got to store is there, in order, whole; nothing after a gap.
  const QStringList names = store.Load().ValueNames(kKey);
  ASSERT_GE(names.size(), 20);
  for (int i = 0; i < names.size(); ++i) {
    // Names must run v0, v1, ... with no gap, so what survives is exactly a prefix of the writes,
    // in the order they were written.
    ASSERT_EQ(names[i], "v" + QString::number(i));
    EXPECT_EQ(store.ReadString(kKey, names[i]), QString(200, 'x'));
  }
  // The dead writer's lock is gone: the next write goes through at once.
  EXPECT_TRUE(store.WriteInteger(kKey, "after", 1));
  EXPECT_EQ(store.ReadInteger(kKey, "after"), 1);
}

// Key paths that would read as something else in a plain "[<path>]" line (a deletion, the hive's name) carry the
// hive in front; a line break cannot stand in a key line, so such a key is refused and nothing changes.
TEST_F(RegistryStoreTest, KeysThatLookLikeOtherLinesReadBackTheSame) {
  TRegistryStore store(fileName());
  const QStringList keys{
      "-x", "-", "HKEY_CURRENT_USER", "hkey_current_user\\a", "HKEY_CURRENT_USERx", "[-y]", "a\\-b\\--c", " -z ",
      "[",  "]"};
  // Each key stores its own path as the text, so the read-back can be matched to it.
  for (const QString& key : keys) ASSERT_TRUE(store.WriteString(key, "v", key)) << key.toStdString();
  const QByteArray text = ReadAll(fileName());
  // A key beginning with "-" would read as a deletion line, so it is written with the hive name in
  // front.
  EXPECT_TRUE(text.contains("\n[HKEY_CURRENT_USER\\-x]\n")) << text.constData();
  EXPECT_TRUE(text.contains("\n[a\\-b\\--c]\n")) << "only a key line that needs it carries the hive";
  const TRegistryData data = store.Load();
  for (const QString& key : keys) {
    const TRegValue* v = data.FindValue(key, "v");
    ASSERT_NE(v, nullptr) << key.toStdString();
    EXPECT_EQ(v->Text, key);
  }
  // A line break in a key path makes the write fail, and CreateKey refuses the same.
  EXPECT_FALSE(store.WriteString("one\ntwo", "v", "x"));
  EXPECT_FALSE(store.CreateKey("a\\b\nc"));
  // Refused writes leave the file exactly as it was, byte for byte.
  EXPECT_EQ(ReadAll(fileName()), text);
  // Files as they were written before read as before: a "[-" line deletes, the hive is dropped.
  WriteAll(fileName(), "[-x]\n\"a\"=\"1\"\n[HKEY_CURRENT_USER\\Software\\k]\n\"b\"=\"2\"\n[x]\n\"c\"=\"3\"\n");
  const TRegistryData old = store.Load();
  EXPECT_FALSE(old.KeyExists("-x"));
  EXPECT_EQ(old.FindValue("Software\\k", "b")->Text, "2");
  EXPECT_EQ(old.FindValue("x", "c")->Text, "3");
  EXPECT_EQ(old.FindValue("x", "a"), nullptr);
}

// Random stores written and read back: every key and value that was written reads back the same, whatever
// characters the key paths, names and texts hold.
TEST_F(RegistryStoreTest, RandomStoresReadBackAsWritten) {
  // Includes the characters that mean something in the file format: brackets, quotes, backslash,
  // "=", "-", CR, LF, tab and comment marks.
  const QString alphabet = QString::fromUtf8("aB-[]\"\\= \t\r\n#;é€'x");
  // A fixed seed makes every run go through the same 40 rounds.
  std::mt19937 random(28017);
  // Returns a value in 0..n-1; n must be positive.
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  auto text = [&](int maxLength, bool withLineBreaks) {
    QString s;
    // The length is anywhere from 0 to maxLength.
    for (int i = pick(maxLength + 1); i > 0; --i) {
      QChar c = alphabet[pick(int(alphabet.size()))];
      if (!withLineBreaks && c == u'\n') c = u'-';
      s += c;
    }
    return s;
  };
  for (int round = 0; round < 40; ++round) {
    QFile::remove(fileName());
    TRegistryStore store(fileName());
    QList<TRegChange> changes;
    // The model: the last value of each name, by key path and name without case.
    QHash<QString, QHash<QString, TRegValue>> model;
    QHash<QString, QString> keyOf;
    for (int i = 0; i < 30; ++i) {
      QString key;
      do {
        key.clear();
        // One to three parts. Backslashes are removed from each part, and an empty part becomes
        // "-", so the parts never merge or vanish.
        for (int part = pick(3); part >= 0; --part) {
          if (!key.isEmpty()) key += u'\\';
          QString p = text(6, false).remove(u'\\');
          key += p.isEmpty() ? QStringLiteral("-") : p;
        }
      } while (TRegistryData::NormalizeKeyPath(key).isEmpty());
      // Names may hold line breaks; key paths may not.
      const QString name = text(6, true);
      // One change in three is an integer.
      TRegChange c = pick(3) == 0 ? TRegChange::MakeInteger(key, name, qint32(random()))
                                  : TRegChange::MakeString(key, name, text(12, true));
      changes << c;
      // Model keys are normalized, lower-cased paths, matching the store's case-insensitive
      // comparison; keyOf keeps one original spelling to query with.
      const QString k = TRegistryData::NormalizeKeyPath(key).toLower();
      keyOf.insert(k, key);
      // A later change to the same name overwrites the earlier one in the model, as it must in the
      // store.
      model[k][name.toLower()] = c.Value;
    }
    // All 30 changes go in as one Apply.
    ASSERT_TRUE(store.Apply(changes));
    const TRegistryData data = store.Load();
    for (auto key = model.cbegin(); key != model.cend(); ++key) {
      const QString path = keyOf[key.key()];
      ASSERT_TRUE(data.KeyExists(path)) << "round " << round << ": " << path.toStdString();
      // The counts must match as well, so no extra names and no wrongly merged names slip through.
      EXPECT_EQ(data.ValueNames(path).size(), key.value().size()) << path.toStdString();
      for (const TRegValue& want : key.value()) {
        const TRegValue* got = data.FindValue(path, want.Name);
        ASSERT_NE(got, nullptr) << path.toStdString() << " / " << want.Name.toStdString();
        EXPECT_EQ(got->Type, want.Type);
        EXPECT_EQ(got->Integer, want.Integer);
        EXPECT_EQ(got->Text, want.Text);
      }
    }
  }
}
