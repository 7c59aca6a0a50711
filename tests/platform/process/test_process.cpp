// Process start, the single-instance lock and the application-title endpoint, each checked against a child
// process: this test program started again in a child role (ProcessChild.Run, chosen by TZ8_TEST_CHILD_MODE).
#include <gtest/gtest.h>

#include "ChildFiles.h"
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <csignal>

#include "InstanceLock.h"
#include "ProcessStart.h"
#include "SelfPath.h"
#include "TitleEndpoint.h"

using namespace tz8;

namespace {

// This gtest filter makes a started copy of this program run only ProcessChild.Run, whose role
// comes from TZ8_TEST_CHILD_MODE.
const char kChildFilter[] = "--gtest_filter=ProcessChild.Run";

using tz8::test::AppendFile;
using tz8::test::MakeSocketFile;
using tz8::test::ReadFile;
using tz8::test::WaitForText;


// Ended: gone, or a zombie that its parent has not reaped yet.
bool Ended(qint64 pid) {
  // Signal 0 only checks that the pid can be signalled; a failure counts as ended.
  if (::kill(static_cast<pid_t>(pid), 0) != 0) return true;
  const QByteArray stat = ReadFile(QStringLiteral("/proc/%1/stat").arg(pid));
  // The state letter follows ") " after the command name, and the search takes the last ')'
  // because a name may contain one; for "12 (a) Z", paren is 5 and index 7 holds 'Z'.
  const qsizetype paren = stat.lastIndexOf(')');
  return paren > 0 && paren + 2 < stat.size() && stat[paren + 2] == 'Z';
}

// Polls every 10 ms and gives false once the deadline (60 s by default) has passed.
bool WaitForProcessEnd(qint64 pid, int timeoutMs = 60000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!Ended(pid)) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(10);
  }
  return true;
}

// Every test gets its own runtime folder and output file; children inherit both through the environment.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime.isValid());
    oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    // Lock files and title sockets go to XDG_RUNTIME_DIR, so each test works in its own folder;
    // the old value is restored in TearDown.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    out = runtime.filePath("child.out");
    // Children write their reports to the path in TZ8_TEST_OUT.
    qputenv("TZ8_TEST_OUT", QFile::encodeName(out));
  }
  void TearDown() override {
    // Children still running end by themselves once the runtime folder is gone (ChildLinger).
    qunsetenv("TZ8_TEST_CHILD_MODE");
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
  }
  qint64 StartChild(const char* mode, QStringList extra = {}) {
    // The mode is set only around the start, so the child inherits it and this process drops it
    // afterwards; the bare file name is resolved to this program's folder, as ProgramPathRule
    // shows.
    qputenv("TZ8_TEST_CHILD_MODE", mode);
    qint64 pid = 0;
    EXPECT_TRUE(
        StartDetachedProgram(QFileInfo(SelfExecutablePath()).fileName(), QStringList{kChildFilter} + extra, &pid));
    qunsetenv("TZ8_TEST_CHILD_MODE");
    return pid;
  }
  QTemporaryDir runtime;
  QByteArray oldRuntime;
  QString out;
};

// A child that has to stay alive waits until its test's runtime folder is removed (bounded).
void ChildLinger() {
  // QTemporaryDir deletes this folder when the test's fixture is destroyed, which ends the wait;
  // otherwise the wait stops after 120 s.
  const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
  QDeadlineTimer deadline(120000);
  while (QFileInfo::exists(runtime) && !deadline.hasExpired()) QThread::msleep(20);
}

}  // namespace

// ---- the child roles --------------------------------------------------------------------------------------------

TEST(ProcessChild, Run) {
  const QByteArray mode = qgetenv("TZ8_TEST_CHILD_MODE");
  // An empty mode means the ordinary test run, where this role is skipped.
  if (mode.isEmpty()) GTEST_SKIP() << "runs only as a child of the other tests";
  const QString out = QFile::decodeName(qgetenv("TZ8_TEST_OUT"));
  if (mode == "echo") {
    // /proc/self/cmdline holds each argument followed by a NUL byte.
    QByteArray args = ReadFile("/proc/self/cmdline");
    // Writing to a .tmp name and renaming it makes the whole text appear at once for the parent's
    // wait; the _exit that follows ends the child without the rest of the gtest run.
    AppendFile(out + ".tmp", args);
    QFile::rename(out + ".tmp", out);
    ::_exit(0);
  }
  // qEnvironmentVariableIntValue gives 0 when the variable is unset or no number.
  if (mode == "exit") ::_exit(qEnvironmentVariableIntValue("TZ8_TEST_CODE"));
  if (mode == "sleep") {
    ChildLinger();
    ::_exit(0);
  }
  if (mode == "lock") {
    TInstanceLock lock;
    const bool held = lock.TryLock(QString::fromUtf8(qgetenv("TZ8_TEST_NAME")));
    AppendFile(out, held ? "locked\n" : "busy\n");
    // A holding child lingers, so the lock stays taken until it is killed or the runtime folder
    // goes.
    if (held) ChildLinger();
    ::_exit(0);
  }
  if (mode == "endpoint") {
    // QCoreApplication keeps a reference to argc and argv, so both stay alive for the whole role;
    // argv needs writable char arrays.
    int argc = 1;
    char name[] = "child";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    TTitleEndpoint endpoint;
    QObject::connect(&endpoint, &TTitleEndpoint::FrontRequested, [&] { AppendFile(out, "front\n"); });
    QObject::connect(&endpoint, &TTitleEndpoint::QuitRequested, &app, &QCoreApplication::quit);
    QTimer linger;  // never outlive the test
    QObject::connect(&linger, &QTimer::timeout, [] {
      if (!QFileInfo::exists(QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")))) ::_exit(3);
    });
    // Every 50 ms the timer checks for the runtime folder and exits with 3 once it is gone.
    linger.start(50);
    const bool listening = endpoint.Listen(QString::fromUtf8(qgetenv("TZ8_TEST_NAME")));
    // "ready" is written only after Listen returns, so the parent's wait for it means the endpoint
    // is listening.
    AppendFile(out, listening ? "ready\n" : "failed\n");
    const int code = app.exec();
    // "quit" appears only after QuitRequested has ended the event loop.
    AppendFile(out, "quit\n");
    ::_exit(code);
  }
  FAIL() << "unknown child mode " << mode.constData();
}

// ---- process start ------------------------------------------------------------------------------------------------

TEST_F(ProcessTest, EachArgumentReachesTheChildWhole) {
  // The arguments hold quotes, shell syntax, an empty string, non-ASCII text and backslashes; had
  // any of them passed through a shell, the touch would create /tmp/tz8_never.
  const QStringList args = {"a \"quoted\" arg with  two blanks", "$(touch /tmp/tz8_never); `id` | * ; 'x'", "",
                            QString::fromUtf8("Grüße ☺"), "\\back\\slash\\"};
  StartChild("echo", args);
  // The filter text is in the file only once the rename has put the whole command line there.
  ASSERT_TRUE(WaitForText(out, kChildFilter));
  QList<QByteArray> received = ReadFile(out).split('\0');
  ASSERT_FALSE(received.isEmpty());
  received.removeLast();  // after the final NUL
  // Besides the arguments there are two more entries: the program name and the gtest filter.
  ASSERT_EQ(received.size(), args.size() + 2);
  EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(received[0])).fileName(), QFileInfo(SelfExecutablePath()).fileName());
  for (int i = 0; i < args.size(); ++i) EXPECT_EQ(QString::fromUtf8(received[i + 2]), args[i]);
  EXPECT_FALSE(QFile::exists("/tmp/tz8_never"));
}

TEST_F(ProcessTest, ProgramPathRule) {
  // A bare name is looked up in this program's folder; a name with a slash stays as given.
  EXPECT_EQ(ProgramPath("tz8_viewer"), SelfExecutableFolder() + "tz8_viewer");
  EXPECT_EQ(ProgramPath("/usr/bin/x"), "/usr/bin/x");
  EXPECT_EQ(ProgramPath("sub/x"), "sub/x");
  EXPECT_TRUE(SelfExecutableFolder().endsWith('/'));
}

TEST_F(ProcessTest, MissingProgramIsNotStarted) {
  qint64 pid = -5;
  EXPECT_FALSE(StartDetachedProgram("tz8_no_such_program", {}, &pid));
  // An empty name fails too, here without asking for the pid.
  EXPECT_FALSE(StartDetachedProgram("", {}));
  // The code is preset to 77 to show that a start that fails resets it to 0.
  int code = 77;
  EXPECT_EQ(StartProgramAndWait("tz8_no_such_program", {}, 1000, code), TWaitResult::NotStarted);
  EXPECT_EQ(code, 0);
}

TEST_F(ProcessTest, WaitGivesTheExitCodeOrKillsOnTimeout) {
  const QString self = SelfExecutablePath();
  int code = 0;
  qputenv("TZ8_TEST_CHILD_MODE", "exit");
  qputenv("TZ8_TEST_CODE", "42");
  EXPECT_EQ(StartProgramAndWait(self, {kChildFilter}, 60000, code), TWaitResult::Finished);
  EXPECT_EQ(code, 42);
  qputenv("TZ8_TEST_CHILD_MODE", "sleep");
  // The sleeping child outlives 300 ms, so it is killed and reported with code 1.
  EXPECT_EQ(StartProgramAndWait(self, {kChildFilter}, 300, code), TWaitResult::TimedOut);
  EXPECT_EQ(code, 1);
  // A timeout of 0 does not wait: the result is Started and the code 0, and the child lingers
  // until the runtime folder goes.
  EXPECT_EQ(StartProgramAndWait(self, {kChildFilter}, 0, code), TWaitResult::Started);  // lingers, then ends
  EXPECT_EQ(code, 0);
  qunsetenv("TZ8_TEST_CHILD_MODE");
}

// ---- single-instance lock -------------------------------------------------------------------------------------

TEST_F(ProcessTest, InstanceLockHeldAndReleased) {
  // The trailing blank is part of the name, so "Viewer" without it is another lock.
  const QString name = "Viewer ";
  TInstanceLock first;
  ASSERT_TRUE(first.TryLock(name));
  EXPECT_TRUE(first.IsHeld());
  EXPECT_TRUE(TInstanceLock::LockFileName(name).startsWith(runtime.path() + "/"));
  EXPECT_NE(TInstanceLock::LockFileName("viewer "), TInstanceLock::LockFileName(name));  // names keep their case

  TInstanceLock second;
  // A second object in the same process is refused as well, so the lock is taken per object and
  // not per process.
  EXPECT_FALSE(second.TryLock(name));
  TInstanceLock other;
  EXPECT_TRUE(other.TryLock("Viewer"));  // another name

  qputenv("TZ8_TEST_NAME", name.toUtf8());
  StartChild("lock");
  ASSERT_TRUE(WaitForText(out, "\n"));
  EXPECT_EQ(ReadFile(out), "busy\n");

  first.Release();
  EXPECT_FALSE(first.IsHeld());
  ASSERT_TRUE(second.TryLock(name));
  second.Release();

  // A child holds the lock until it dies; its death frees it.
  QFile::remove(out);
  // The output file was removed before this start, so the wait sees only the new child's report.
  const qint64 pid = StartChild("lock");
  ASSERT_TRUE(WaitForText(out, "\n"));
  ASSERT_EQ(ReadFile(out), "locked\n");
  EXPECT_FALSE(first.TryLock(name));
  ::kill(static_cast<pid_t>(pid), SIGKILL);
  // SIGKILL gives the child no chance to release; the lock is freed by the process's end alone.
  ASSERT_TRUE(WaitForProcessEnd(pid));
  // TryLock is retried every 10 ms up to the deadline instead of once.
  QDeadlineTimer deadline(60000);
  while (!first.TryLock(name) && !deadline.hasExpired()) QThread::msleep(10);
  EXPECT_TRUE(first.IsHeld());
}

TEST_F(ProcessTest, StartedProgramsDoNotInheritTheLock) {
  TInstanceLock lock;
  ASSERT_TRUE(lock.TryLock("Panel"));
  const qint64 pid = StartChild("sleep");
  ASSERT_GT(pid, 0);
  // The lock was held while the child started; taking it again while the child still sleeps shows
  // that the child has no copy of it.
  lock.Release();
  TInstanceLock again;
  EXPECT_TRUE(again.TryLock("Panel"));  // the sleeping child does not keep it
}

// ---- application-title endpoint -----------------------------------------------------------------------------

TEST_F(ProcessTest, FindByTitleAndAskToComeToFrontAndQuit) {
  const QString title = "Reader ";
  EXPECT_TRUE(FindTitleInstances(title).isEmpty());
  qputenv("TZ8_TEST_NAME", title.toUtf8());
  const qint64 pid = StartChild("endpoint");
  ASSERT_TRUE(WaitForText(out, "ready\n")) << ReadFile(out).constData();

  // The search finds exactly the child, by its pid.
  EXPECT_EQ(FindTitleInstances(title), QList<qint64>{pid});
  EXPECT_TRUE(FindTitleInstances("Reader").isEmpty());  // exactly this title
  // Titles match exactly, in case and in the trailing blank.
  EXPECT_TRUE(FindTitleInstances("reader ").isEmpty());

  // A request the endpoint does not know gives false.
  EXPECT_FALSE(SendTitleRequest(title, pid, "format", 30000));  // unknown requests are refused
  EXPECT_TRUE(SendTitleRequest(title, pid, cTitleRequestFront, 30000));
  ASSERT_TRUE(WaitForText(out, "front\n"));
  EXPECT_TRUE(SendTitleRequest(title, pid, cTitleRequestQuit, 30000));
  ASSERT_TRUE(WaitForText(out, "quit\n"));
  ASSERT_TRUE(WaitForProcessEnd(pid));
  EXPECT_TRUE(FindTitleInstances(title).isEmpty());
  // Once the child has ended, the request fails within 1 s.
  EXPECT_FALSE(SendTitleRequest(title, pid, cTitleRequestQuit, 1000));
}

TEST_F(ProcessTest, SocketsOfDeadProcessesAreDroppedAndOwnIsSkipped) {
  const QString title = "Online ";
  qputenv("TZ8_TEST_NAME", title.toUtf8());
  const qint64 pid = StartChild("endpoint");
  ASSERT_TRUE(WaitForText(out, "ready\n"));
  ::kill(static_cast<pid_t>(pid), SIGKILL);
  ASSERT_TRUE(WaitForProcessEnd(pid));

  // The killed program left its socket behind.
  const qint64 dead = pid;
  ASSERT_TRUE(QFileInfo::exists(TTitleEndpoint::ServerName(title, dead)));
  // The search drops the dead process's socket file as it scans.
  EXPECT_TRUE(FindTitleInstances(title).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(TTitleEndpoint::ServerName(title, dead)));

  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  TTitleEndpoint own;
  ASSERT_TRUE(own.Listen(title));
  EXPECT_TRUE(QFile::exists(TTitleEndpoint::ServerName(title, QCoreApplication::applicationPid())));
  EXPECT_TRUE(FindTitleInstances(title).isEmpty());  // this process is left out
  // Listening under a new title removes the socket of the old one.
  ASSERT_TRUE(own.Listen("Online 2"));               // a new title replaces the old socket
  EXPECT_FALSE(QFile::exists(TTitleEndpoint::ServerName(title, QCoreApplication::applicationPid())));
  own.Close();
  // Close removes the socket file of the current title.
  EXPECT_FALSE(QFile::exists(TTitleEndpoint::ServerName("Online 2", QCoreApplication::applicationPid())));
}

// At a program's start every socket of this user's ended programs goes, whatever its title; the sockets of running
// programs, this program's own, and files that are no title socket of this user stay.
TEST_F(ProcessTest, StartRemovesTheSocketsOfEndedProgramsOfEveryTitle) {
  // The "exit" child takes its exit code from this variable.
  qputenv("TZ8_TEST_CODE", "0");
  const qint64 dead = StartChild("exit");
  ASSERT_GT(dead, 0);
  ASSERT_TRUE(WaitForProcessEnd(dead));
  const qint64 live = StartChild("sleep");
  ASSERT_GT(live, 0);
  const qint64 own = QCoreApplication::applicationPid();
  const QString folder = runtime.path() + "/";

  // The ended child's sockets go under every title, the empty one included.
  const QStringList gone = {TTitleEndpoint::ServerName("Online ", dead), TTitleEndpoint::ServerName("Reader ", dead),
                            TTitleEndpoint::ServerName("", dead)};
  // These stay: the live child's and this process's sockets, and names that differ from
  // ServerName's form (no middle part, a middle part of 40 'g', a trailing extra character,
  // another prefix).
  const QStringList stay = {TTitleEndpoint::ServerName("Viewer ", live),
                            TTitleEndpoint::ServerName("Calc ", own),
                            folder + "tz8-title-nohash-" + QString::number(dead),
                            folder + "tz8-title-" + QString(40, 'g') + "-" + QString::number(dead),
                            TTitleEndpoint::ServerName("Concat ", dead) + "x",
                            folder + "other-" + QString::number(dead)};
  for (const QString& path : gone + stay) ASSERT_TRUE(MakeSocketFile(path)) << path.toStdString();
  // A plain file that carries a socket's name is no socket.
  const QString plain = TTitleEndpoint::ServerName("Cutter ", dead);
  AppendFile(plain, "not a socket");
  // Another user's socket (only a privileged test run can make one).
  const QString foreign = TTitleEndpoint::ServerName("Csv ", dead);
  ASSERT_TRUE(MakeSocketFile(foreign));
  // chown to another user works only when run as root; otherwise the socket stays this user's and
  // goes with the ended program, so the expectation follows foreignMade.
  const bool foreignMade = ::geteuid() == 0 && ::chown(QFile::encodeName(foreign).constData(), 4242, 4242) == 0;

  RemoveEndedTitleSockets();

  for (const QString& path : gone) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
  for (const QString& path : stay) EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
  EXPECT_TRUE(QFileInfo::exists(plain));
  EXPECT_EQ(QFileInfo::exists(foreign), foreignMade);
}
