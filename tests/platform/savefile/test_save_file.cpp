// The shared save path: a file appears under its name only when it is complete, with either kind of temporary
// file (unnamed where the file system offers it, named elsewhere); a failed, abandoned or killed save leaves the
// old file as it was and, with an unnamed temporary file, nothing else behind. A short-lived name carries its
// writer's process id: the next save under the name removes the files of writers that no longer run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// A process id that no longer runs: a child that ended and was waited for.
pid_t EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// A child process that saves "held" under path and is held between the link under the short-lived name and the
// rename over the old file; *tempName gets that name (empty when the child did not get there).
pid_t StartHeldWriter(const QString& path, QString* tempName) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    TSaveFile::SetBeforeRenameHook([&](const QString& name) {
      const QByteArray line = QFile::encodeName(name) + '\n';
      (void)!::write(ready[1], line.constData(), size_t(line.size()));
      for (;;) ::pause();
    });
    TSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write("held") == 4) file.Commit();
    ::_exit(3);  // only when the hook was not reached
  }
  ::close(ready[1]);
  QByteArray line;
  char c = 0;
  while (::read(ready[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(ready[0]);
  *tempName = c == '\n' ? QFile::decodeName(line) : QString();
  return child;
}

void KillAndWait(pid_t child) {
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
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

// A writer killed after its whole file took the short-lived name and before the rename: the file stays under that
// name, which shows the writer; the next save under the name removes it and leaves only its output.
TEST_P(SaveFileTest, AWriterKilledBeforeTheRenameLeavesNothingAfterTheNextSave) {
  const QString path = Path("a.txt");
  WriteBytes(path, "old");
  QString temp;
  const pid_t child = StartHeldWriter(path, &temp);
  ASSERT_GT(child, 0);
  ASSERT_FALSE(temp.isEmpty());
  KillAndWait(child);
  const QString tempName = QFileInfo(temp).fileName();
  EXPECT_TRUE(tempName.startsWith(QStringLiteral("a.txt.tmp-%1-").arg(child))) << tempName.toStdString();
  EXPECT_EQ(ReadAll(temp), "held");
  EXPECT_EQ(Files(), QStringList({"a.txt", tempName}));
  EXPECT_EQ(ReadAll(path), "old");

  ASSERT_TRUE(SaveWholeFile(path, "new"));
  EXPECT_EQ(Files(), QStringList{"a.txt"});
  EXPECT_EQ(ReadAll(path), "new");
}

// The short-lived file of a writer that still runs stays through another save under the name; once the writer is
// gone, the next save removes it.
TEST_P(SaveFileTest, AShortLivedFileOfARunningWriterStays) {
  const QString path = Path("a.txt");
  WriteBytes(path, "old");
  QString temp;
  const pid_t child = StartHeldWriter(path, &temp);
  ASSERT_GT(child, 0);
  ASSERT_FALSE(temp.isEmpty());
  EXPECT_TRUE(SaveWholeFile(path, "new"));
  EXPECT_EQ(ReadAll(temp), "held");
  EXPECT_EQ(Files().size(), 2);
  {
    TSaveFile open(path);  // a save of this process, still writing: its own name (if any) stays too
    ASSERT_TRUE(open.open(QIODevice::WriteOnly));
    EXPECT_TRUE(SaveWholeFile(path, "newer"));
    EXPECT_EQ(Files().size(), GetParam() ? 2 : 3);
  }
  KillAndWait(child);
  EXPECT_TRUE(SaveWholeFile(path, "last"));
  EXPECT_EQ(Files(), QStringList{"a.txt"});
  EXPECT_EQ(ReadAll(path), "last");
}

// Only this save path's short-lived names of the name being saved, with a writer that no longer runs, go.
TEST_P(SaveFileTest, ASaveRemovesNoOtherFile) {
  const QString ended = QString::number(EndedProcessId());
  const QString running = QString::number(::getpid());
  const struct {
    QString Name;
    bool Removed;
  } cases[] = {
      {"a.txt.tmp-" + ended + "-1x", true},
      {"a.txt.tmp-" + ended + "-zzzzzzz", true},
      {"a.txt.tmp-" + running + "-1x", false},  // its writer runs
      {"a.txt.tmp1x", false},                   // no writer in the name
      {"a.txt.tmp-" + ended + "-1X", false},
      {"a.txt.tmp-" + ended + "-1x.bak", false},
      {"a.txt.tmp-" + ended + "-", false},
      {"a.txt.tmp-" + ended + "-12345678", false},
      {"a.txt.tmp-0" + ended + "-1x", false},
      {"a.txt.tmp--1x", false},
      {"a.txt.tmp-" + ended, false},
      {"b.txt.tmp-" + ended + "-1x", false},  // another name
      {"xa.txt.tmp-" + ended + "-1x", false},
      {"a.txt.tmp-" + ended + "-1x.tmp-" + ended + "-1x", false},
  };
  QStringList kept = {"a.txt"};
  for (const auto& c : cases) {
    WriteBytes(Path(c.Name), "left");
    if (!c.Removed) kept << c.Name;
  }
  ASSERT_TRUE(QDir(FDir.path()).mkdir("a.txt.tmp-" + ended + "-d1r"));  // a folder is never removed
  ASSERT_TRUE(SaveWholeFile(Path("a.txt"), "new"));
  QStringList files = Files();
  files.sort();
  kept.sort();
  EXPECT_EQ(files, kept);
  EXPECT_TRUE(QFileInfo(Path("a.txt.tmp-" + ended + "-d1r")).isDir());

  // A save under a free name removes those of its name too.
  WriteBytes(Path("auto.qlg.tmp-" + ended + "-1x"), "left");
  TSaveFile free(Path("auto.qlg"), TSaveName::NextFree);
  ASSERT_TRUE(free.open(QIODevice::WriteOnly));
  ASSERT_TRUE(free.Commit());
  EXPECT_FALSE(QFile::exists(Path("auto.qlg.tmp-" + ended + "-1x")));
}

INSTANTIATE_TEST_SUITE_P(Temporary, SaveFileTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });
