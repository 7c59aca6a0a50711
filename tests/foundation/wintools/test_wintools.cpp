#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <csignal>

#include "ChildFiles.h"
#include "ProgramNames.h"
#include "QStringPrinter.h"
#include "SelfPath.h"
#include "TitleEndpoint.h"
#include "VersionRecord.h"
#include "WinTools.h"

using namespace tz8;

TEST(GetSwitchValue, Table) {
  struct Case {
    QStringList args;
    const char* prefix;
    const char* def;
    QString expected;
  };
  const Case cases[] = {
      {{"P:COM7"}, "p:", "", "COM7"},                  // prefix compared without case
      {{"p:"}, "p:", "", ""},                          // too short: equal to the prefix
      {{"p:"}, "p:", "dflt", "dflt"},                  //
      {{"xp:COM7"}, "p:", "", ""},                     // the prefix must stand at the start
      {{"v:+", "v:-"}, "v:", "", "+"},                 // first match wins
      {{"a", "r:s", "p:ttyS1"}, "p:", "x", "ttyS1"},   // any position
      {{}, "r:", "none", "none"},                      // no arguments
      {{"-I:in file.qlg"}, "-i:", "", "in file.qlg"},  // blanks inside one argument
      {{QString::fromUtf8("N:Gerät ä")}, "n:", "", QString::fromUtf8("Gerät ä")},
      {{QString::fromUtf8("ä:1")}, QString::fromUtf8("Ä:").toUtf8().constData(), "d", "d"},  // only ASCII folds
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetSwitchValue(c.args, QString::fromUtf8(c.prefix), QString::fromUtf8(c.def)), c.expected)
        << c.args.join(' ').toStdString() << " / " << c.prefix;
}

TEST(GetSwitchValue, ValueIsCutTo1000Characters) {
  const QString value(1500, u'x');
  EXPECT_EQ(GetSwitchValue({"n:" + value}, "n:", ""), QString(1000, u'x'));
  EXPECT_EQ(GetSwitchValue({"n:" + QString(1000, u'y')}, "n:", "").size(), 1000);
  // A character outside the basic plane is never split in half at the cut.
  const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
  const QString cut = GetSwitchValue({"n:" + QString(999, u'z') + clef + "tail"}, "n:", "");
  EXPECT_EQ(cut, QString(999, u'z'));
}

TEST(VersionString, PadsMinorAndRelease) {
  EXPECT_EQ(FormatVersionString(1, 2, 3), "1.02.03");
  EXPECT_EQ(FormatVersionString(1, 12, 105), "1.12.105");
  EXPECT_EQ(FormatVersionString(2, 0, 10), "2.00.10");
  EXPECT_EQ(FormatVersionString(0, 0, 0), "0.00.00");
}

TEST(PortList, CompletesAnEmptyListAndAddsTheWantedPort) {
  QStringList empty;
  CompletePortList(empty, "ttyS9");
  EXPECT_EQ(empty, QStringList({"ttyS0", "ttyS1", "ttyS2", "ttyS3", "ttyS9"}));
  QStringList one{"ttyUSB0"};
  CompletePortList(one, "ttyUSB0");
  EXPECT_EQ(one, QStringList({"ttyUSB0"}));
}

TEST(WindowsVersion, OnlyCodesOneToFiveAreOld) {
  EXPECT_EQ(GetWindowsVersionCode(), 0);
  EXPECT_FALSE(IsOldWindowsVersion(GetWindowsVersionCode()));
  for (int code = -1; code <= 11; ++code) EXPECT_EQ(IsOldWindowsVersion(code), code >= 1 && code <= 5) << code;
}

TEST(ProgramNames, TableHoldsTheTenExecutables) {
  EXPECT_EQ(GetSuiteExeName(TSuiteProgram::Viewer), "tz8_viewer");
  EXPECT_EQ(GetSuiteExeName(TSuiteProgram::Csv), "tz8csv");
  EXPECT_EQ(GetSuiteExeName(TSuiteProgram::Panel), "LogTz8");
  EXPECT_EQ(MapSuiteExeName("TZ8_LOADER.EXE"), "tz8_loader");
  EXPECT_EQ(MapSuiteExeName("tz8_set_up.exe"), "tz8_set_up");
  EXPECT_EQ(MapSuiteExeName("other.exe"), "other.exe");
  QStringList names;
  for (const auto& e : SuiteExeTable) names << QString::fromLatin1(e.Name.data(), qsizetype(e.Name.size()));
  names.removeDuplicates();
  EXPECT_EQ(names.size(), 10);
}

// ---- programs, instances and titles, checked against real child processes -------------------------------------
// The children are this test program started again in a child role (InstanceChild.Run, chosen by
// TZ8_TEST_CHILD_MODE); they report through the file named in TZ8_TEST_OUT.

namespace {

const char kChildFilter[] = "--gtest_filter=InstanceChild.Run";

using tz8::test::AppendFile;
using tz8::test::ReadFile;
using tz8::test::WaitForText;

// A child that has to stay alive ends once its test's runtime folder is gone (bounded).
bool RuntimeGone() { return !QFileInfo::exists(QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"))); }

class ProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FRuntime.isValid());
    FOldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FRuntime.path()));
    FOut = FRuntime.filePath("child.out");
    qputenv("TZ8_TEST_OUT", QFile::encodeName(FOut));
  }
  void TearDown() override {
    qunsetenv("TZ8_TEST_CHILD_MODE");
    qputenv("XDG_RUNTIME_DIR", FOldRuntime);
  }
  // Starts a child role without waiting; its pid.
  qint64 StartChild(const char* mode, const QString& lockName = {}, const QString& title = {}) {
    qputenv("TZ8_TEST_CHILD_MODE", mode);
    qputenv("TZ8_TEST_LOCK", lockName.toUtf8());
    qputenv("TZ8_TEST_TITLE", title.toUtf8());
    uint32_t code = 99;
    EXPECT_TRUE(StartAndWait(SelfExecutablePath(), {kChildFilter}, cSW_SHOWNORMAL, 0, code));
    qunsetenv("TZ8_TEST_CHILD_MODE");
    EXPECT_EQ(code, 0u);
    QDeadlineTimer deadline(60000);
    while (FindTitleInstances(title).isEmpty() && !title.isEmpty() && !deadline.hasExpired()) QThread::msleep(10);
    const QList<qint64> found = FindTitleInstances(title);
    return found.isEmpty() ? 0 : found.first();
  }
  // Runs a child role to its end; its exit code (-1 when it did not end in time).
  int RunChild(const char* mode, const QString& lockName = {}, const QString& title = {}) {
    qputenv("TZ8_TEST_CHILD_MODE", mode);
    qputenv("TZ8_TEST_LOCK", lockName.toUtf8());
    qputenv("TZ8_TEST_TITLE", title.toUtf8());
    uint32_t code = 0;
    const bool ended = StartAndWait(SelfExecutablePath(), {kChildFilter}, cSW_HIDE, 120000, code);
    qunsetenv("TZ8_TEST_CHILD_MODE");
    return ended ? int(code) : -1;
  }

  QTemporaryDir FRuntime;
  QByteArray FOldRuntime;
  QString FOut;
};

}  // namespace

TEST(InstanceChild, Run) {
  const QByteArray mode = qgetenv("TZ8_TEST_CHILD_MODE");
  if (mode.isEmpty()) GTEST_SKIP() << "runs only as a child of the other tests";
  const QString out = QFile::decodeName(qgetenv("TZ8_TEST_OUT"));
  if (mode == "echo") {
    AppendFile(out + ".tmp", ReadFile("/proc/self/cmdline"));
    QFile::rename(out + ".tmp", out);
    ::_exit(42);
  }
  if (mode == "sleep") {
    QDeadlineTimer deadline(120000);
    while (!RuntimeGone() && !deadline.hasExpired()) QThread::msleep(20);
    ::_exit(0);
  }
  if (mode == "instance") {
    int argc = 1;
    char name[] = "child";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // The start-up order of a program: the single-instance rule first, then the application title.
    CheckSingleInstance(QString::fromUtf8(qgetenv("TZ8_TEST_LOCK")));
    SetApplicationTitle(QString::fromUtf8(qgetenv("TZ8_TEST_TITLE")), nullptr);
    auto* endpoint = app.findChild<TTitleEndpoint*>();
    if (endpoint == nullptr) ::_exit(3);
    QObject::connect(endpoint, &TTitleEndpoint::FrontRequested, [&] { AppendFile(out, "front\n"); });
    QTimer linger;
    QObject::connect(&linger, &QTimer::timeout, [] {
      if (RuntimeGone()) ::_exit(4);
    });
    linger.start(50);
    AppendFile(out, "first\n");
    const int code = app.exec();
    AppendFile(out, "quit\n");
    ::_exit(code + 10);
  }
  FAIL() << "unknown child mode " << mode.constData();
}

// Programs get their arguments one list element each: blanks, quotes and shell characters stay inside one.
TEST_F(ProgramsTest, ArgumentsArriveWholeAndTheExitCodeIsRead) {
  const QStringList args = {"in file.qlg", "\"quoted\" ; $(touch /tmp/tz8_never) | `id`", "", "p:ttyS0"};
  qputenv("TZ8_TEST_CHILD_MODE", "echo");
  uint32_t code = 0;
  ASSERT_TRUE(StartAndWait(SelfExecutablePath(), QStringList{kChildFilter} + args, cSW_HIDE, 60000, code));
  qunsetenv("TZ8_TEST_CHILD_MODE");
  EXPECT_EQ(code, 42u);
  QList<QByteArray> received = ReadFile(FOut).split('\0');
  ASSERT_EQ(received.size(), args.size() + 3);  // program, filter, the arguments, and the final empty piece
  for (int i = 0; i < args.size(); ++i) EXPECT_EQ(QString::fromUtf8(received[i + 2]), args[i]);
  EXPECT_FALSE(QFile::exists("/tmp/tz8_never"));
}

TEST_F(ProgramsTest, WaitingRules) {
  uint32_t code = 5;
  EXPECT_FALSE(StartAndWait("/no/such/program", {}, cSW_SHOWNORMAL, 0, code));
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(StartProgram("/no/such/program", {}, cSW_SHOWNORMAL, 0));
  qputenv("TZ8_TEST_CHILD_MODE", "sleep");
  // Waiting for the end of a program that does not end: it is ended, exit code 1, result false.
  EXPECT_FALSE(StartAndWait(SelfExecutablePath(), {kChildFilter}, cSW_HIDE, 300, code));
  EXPECT_EQ(code, 1u);
  // Waiting until it is ready: it still runs.
  EXPECT_TRUE(StartAndWait(SelfExecutablePath(), {kChildFilter}, cSW_HIDE, -2000, code));
  EXPECT_EQ(code, cSTILL_ACTIVE);
  qunsetenv("TZ8_TEST_CHILD_MODE");
}

TEST_F(ProgramsTest, SecondInstanceEndsWithExitCodeZeroAndRaisesTheFirst) {
  const qint64 first = StartChild("instance", "KELDA ", "KELDA ");
  ASSERT_GT(first, 0);
  ASSERT_TRUE(WaitForText(FOut, "first\n"));

  EXPECT_EQ(RunChild("instance", "KELDA ", "KELDA "), 0);
  EXPECT_TRUE(WaitForText(FOut, "front\n"));
  EXPECT_EQ(ReadFile(FOut).count("first\n"), 1) << "the second instance never got past the rule";

  CloseOtherInstances("KELDA ");
  ASSERT_TRUE(WaitForText(FOut, "quit\n"));
  QDeadlineTimer deadline(60000);
  while (!FindTitleInstances("KELDA ").isEmpty() && !deadline.hasExpired()) QThread::msleep(10);
  EXPECT_TRUE(FindTitleInstances("KELDA ").isEmpty());
}

// The set-up program's lock name differs from its application title: a second start ends silently.
TEST_F(ProgramsTest, SecondInstanceWithAnotherTitleEndsSilently) {
  const qint64 first = StartChild("instance", "KeldaT9 Setup ", "Setup ");
  ASSERT_GT(first, 0);
  ASSERT_TRUE(WaitForText(FOut, "first\n"));
  EXPECT_EQ(RunChild("instance", "KeldaT9 Setup ", "Setup "), 0);
  EXPECT_FALSE(ReadFile(FOut).contains("front")) << "nobody has the searched title";
  // Another lock name is another program: it runs.
  const qint64 other = StartChild("instance", "KELDA ", "LOG-TZ8 ");
  EXPECT_GT(other, 0);
  CloseOtherInstances("Setup ");
  CloseOtherInstances("LOG-TZ8 ");
  QDeadlineTimer deadline(60000);
  while (ReadFile(FOut).count("quit\n") < 2 && !deadline.hasExpired()) QThread::msleep(10);
  EXPECT_EQ(ReadFile(FOut).count("quit\n"), 2);
}

// A program's start removes the sockets that killed programs of any title left in this user's runtime folder; the
// socket of a program that still runs stays.
TEST_F(ProgramsTest, AProgramsStartRemovesTheSocketsOfEndedPrograms) {
  const qint64 killed = StartChild("instance", "KELDA ", "Reader ");
  ASSERT_GT(killed, 0);
  ::kill(static_cast<pid_t>(killed), SIGKILL);
  // gone, or a zombie nobody has reaped yet
  const auto ended = [killed] {
    if (::kill(static_cast<pid_t>(killed), 0) != 0) return true;
    const QByteArray stat = ReadFile(QStringLiteral("/proc/%1/stat").arg(killed));
    const qsizetype paren = stat.lastIndexOf(')');
    return paren > 0 && paren + 2 < stat.size() && stat[paren + 2] == 'Z';
  };
  QDeadlineTimer deadline(60000);
  while (!ended() && !deadline.hasExpired()) QThread::msleep(10);
  ASSERT_TRUE(ended());
  const QString left = TTitleEndpoint::ServerName("Reader ", killed);
  ASSERT_TRUE(QFileInfo::exists(left));
  // This test program runs: a socket in its name stays.
  const QString running = TTitleEndpoint::ServerName("Online ", QCoreApplication::applicationPid());
  ASSERT_TRUE(tz8::test::MakeSocketFile(running));

  const qint64 started = StartChild("instance", "KeldaT9 Setup ", "Setup ");
  ASSERT_GT(started, 0);
  EXPECT_FALSE(QFileInfo::exists(left));
  EXPECT_TRUE(QFileInfo::exists(running));
  EXPECT_TRUE(QFileInfo::exists(TTitleEndpoint::ServerName("Setup ", started)));
  CloseOtherInstances("Setup ");
  ASSERT_TRUE(WaitForText(FOut, "quit\n"));
}

TEST(Versions, FromTheVersionRecord) {
  const TVersionRecord own = OwnVersionRecord();
  ASSERT_TRUE(own.Found);
  EXPECT_EQ(GetVersionString(SelfExecutablePath()), FormatVersionString(own.Major, own.Minor, own.Release));
  EXPECT_EQ(GetFileVersionMajorMinor(SelfExecutablePath()), (uint32_t(own.Major) << 16) | own.Minor);
  QTemporaryDir dir;
  QFile plain(dir.filePath("plain"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.write("no record here");
  plain.close();
  EXPECT_EQ(GetVersionString(plain.fileName()), "0.00.00");
  EXPECT_EQ(GetFileVersionMajorMinor(plain.fileName()), 0u);
  EXPECT_EQ(GetVersionString(dir.filePath("missing")), "0.00.00");
  EXPECT_TRUE(LoadProgramIcon(SelfExecutablePath()).isNull());
}

TEST(Ports, SystemPortsThenTheExtraOnes) {
  const QByteArray old = qgetenv("TZ8_EXTRA_PORTS");
  qputenv("TZ8_EXTRA_PORTS", "/tmp/tz8-a:/tmp/tz8-b");
  QStringList list{"stale"};
  ReadSerialPorts(list);
  qputenv("TZ8_EXTRA_PORTS", old);
  ASSERT_GE(list.size(), 2);
  EXPECT_FALSE(list.contains("stale"));
  EXPECT_EQ(list.mid(list.size() - 2), QStringList({"/tmp/tz8-a", "/tmp/tz8-b"}));
}
