// The shared save path: a file appears under its name only when it is complete, with either kind of temporary
// file (unnamed where the file system offers it, named elsewhere); a failed, abandoned or killed save leaves the
// old file as it was and, with an unnamed temporary file, nothing else behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "FileSizeLimit.h"
#include "QStringPrinter.h"
#include "SaveFile.h"

using namespace tz8;

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

unsigned ModeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0xFFFF;
}

// True when this folder's file system offers unnamed temporary files.
bool UnnamedAvailable(const QString& folder) {
  TSaveFile probe(folder + "/probe");
  return probe.open(QIODevice::WriteOnly) && probe.IsUnnamed();
}

// Every case runs with unnamed temporary files (where offered) and with named ones, as elsewhere.
class SaveFileTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    TSaveFile::SetUnnamedAllowed(GetParam());
    if (GetParam() && !UnnamedAvailable(FDir.path())) GTEST_SKIP() << "no unnamed temporary files here";
  }
  void TearDown() override { TSaveFile::SetUnnamedAllowed(true); }
  QString Path(const QString& name) const { return FDir.filePath(name); }
  QStringList Files() const { return QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden); }
  QTemporaryDir FDir;
};

}  // namespace

TEST_P(SaveFileTest, TheKindOfTemporaryFileFollowsTheSwitch) {
  TSaveFile file(Path("a.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  EXPECT_EQ(file.IsUnnamed(), GetParam());
  EXPECT_EQ(Files().size(), GetParam() ? 0 : 1);  // a named one shows as "a.txt.tmp<random>"
}

TEST_P(SaveFileTest, CommitReplacesAndKeepsTheOldRights) {
  const QString path = Path("a.txt");
  WriteBytes(path, "old");
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
  TSaveFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write("new content"), 11);
  EXPECT_EQ(ReadAll(path), "old");  // untouched until the commit
  ASSERT_TRUE(file.Commit()) << file.errorString().toStdString();
  EXPECT_EQ(ReadAll(path), "new content");
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_EQ(Files(), QStringList{"a.txt"});
}

TEST_P(SaveFileTest, CancelledOrAbandonedSavesChangeNothing) {
  const QString path = Path("a.txt");
  WriteBytes(path, "old");
  {
    TSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new");
    file.Cancel();
    EXPECT_FALSE(file.Commit());
  }
  {
    TSaveFile file(Path("fresh.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new");
  }  // destroyed without a commit
  EXPECT_EQ(ReadAll(path), "old");
  EXPECT_EQ(Files(), QStringList{"a.txt"});
}

TEST_P(SaveFileTest, SetRightsHoldWhateverTheUmask) {
  for (const mode_t mask : {mode_t(0), mode_t(022), mode_t(0277)}) {
    const mode_t before = ::umask(mask);
    const QString path = Path(QStringLiteral("private%1").arg(mask));
    WriteBytes(path, "readable by all");
    ::chmod(QFile::encodeName(path).constData(), 0644);
    EXPECT_TRUE(SaveWholeFile(path, "secret", nullptr, 0600));
    ::umask(before);
    EXPECT_EQ(ModeOf(path), 0600u) << "umask " << mask;
    EXPECT_EQ(ReadAll(path), "secret");
  }
}

TEST_P(SaveFileTest, AFreeNameMovesOnWhenTakenMeanwhile) {
  const QString name = Path("auto.qlg");
  TSaveFile first(name, TSaveName::NextFree), second(name, TSaveName::NextFree);
  ASSERT_TRUE(first.open(QIODevice::WriteOnly));
  ASSERT_TRUE(second.open(QIODevice::WriteOnly));
  first.write("1");
  second.write("2");
  WriteBytes(Path("auto_1.qlg"), "other");
  ASSERT_TRUE(second.Commit());
  ASSERT_TRUE(first.Commit());
  EXPECT_EQ(second.FileName(), name);
  EXPECT_EQ(first.FileName(), Path("auto_2.qlg"));
  EXPECT_EQ(ReadAll(name), "2");
  EXPECT_EQ(ReadAll(Path("auto_1.qlg")), "other");
  EXPECT_EQ(ReadAll(Path("auto_2.qlg")), "1");
  EXPECT_EQ(Files(), (QStringList{"auto.qlg", "auto_1.qlg", "auto_2.qlg"}));
}

TEST_P(SaveFileTest, AFullDiskFailsTheSaveAndLeavesNothing) {
  const QString path = Path("a.txt");
  WriteBytes(path, "old");
  {
    tz8::test::FileSizeLimit limit(4096);
    TSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(QByteArray(8192, 'x')), -1);
    EXPECT_EQ(file.Error(), EFBIG);
    EXPECT_FALSE(file.Commit());
    QString error;
    EXPECT_FALSE(SaveWholeFile(Path("b.txt"), QByteArray(8192, 'x'), &error));
    EXPECT_FALSE(error.isEmpty());
  }
  EXPECT_EQ(ReadAll(path), "old");
  EXPECT_EQ(Files(), QStringList{"a.txt"});
  // An unwritable folder: the save fails at once.
  EXPECT_FALSE(SaveWholeFile(Path("no/such/folder/a.txt"), "x"));
}

// A writer killed in the middle of a big file: nothing under the name; with an unnamed temporary file nothing at
// all, with a named one only that file (the one thing left for the user to clean up where the system offers no
// unnamed files).
TEST_P(SaveFileTest, AKilledWriterLeavesNothingBehind) {
  for (const TSaveName saveName : {TSaveName::Replace, TSaveName::NextFree}) {
    const QString path = Path("big.qlg");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TSaveFile file(path, saveName);
      if (!file.open(QIODevice::WriteOnly)) ::_exit(1);
      const QByteArray chunk(1 << 20, 'x');
      for (int i = 0;; ++i) {
        if (file.write(chunk) != chunk.size()) ::_exit(2);
        if (i == 8) (void)!::write(ready[1], "r", 1);  // 9 MB written, and still writing
      }
    }
    ::close(ready[1]);
    char c = 0;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(QFile::exists(path));
    const QStringList left = Files();
    if (GetParam()) {
      EXPECT_EQ(left, QStringList{});
    } else {
      ASSERT_EQ(left.size(), 1);
      EXPECT_TRUE(left[0].startsWith("big.qlg.tmp")) << left[0].toStdString();
      QFile::remove(Path(left[0]));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Temporary, SaveFileTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });
