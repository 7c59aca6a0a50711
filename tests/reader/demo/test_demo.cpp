// scripts/demo end to end: without a display (the build folder named by an absolute path (BUILD_DIR), its own demo
// folder (DEMO_DIR); the simulated logger is found, read, saved and converted, and the script says so), and with
// one (its windows offscreen): the demo lasts as long as the control panel, whatever the programs started beside it
// do, and then stops the simulator; Ctrl+C and the other ending signals end it as closing the panel does; two demos
// run side by side under the desktop's runtime folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "QStringPrinter.h"
#include "TitleEndpoint.h"

using namespace tz8;

namespace {

QProcessEnvironment DemoEnvironment(const QString& demoFolder) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.remove(QStringLiteral("TZ8_REGISTRY_FILE"));
  env.remove(QStringLiteral("TZ8_DIALOG_ANSWERS"));
  env.insert(QStringLiteral("BUILD_DIR"), QDir(QStringLiteral(TZ8_BINARY_DIR)).absolutePath());
  env.insert(QStringLiteral("JOBS"), QStringLiteral("2"));
  env.insert(QStringLiteral("DEMO_DIR"), demoFolder);
  return env;
}

// The script starts in a process group of its own, as a terminal's foreground job does, so that a test can send a
// signal to the group as a terminal sends Ctrl+C.
void StartDemo(QProcess& script, const QProcessEnvironment& env) {
  script.setProcessEnvironment(env);
  script.setChildProcessModifier([] { ::setpgid(0, 0); });
  script.setWorkingDirectory(QDir::tempPath());  // the script finds the repository itself
  script.setProcessChannelMode(QProcess::MergedChannels);
  script.start(QStringLiteral("bash"), {QStringLiteral(TZ8_SOURCE_DIR) + QStringLiteral("/scripts/demo")});
}

// The processes that use the demo's settings store (the simulator and every program of the demo inherit it).
QList<qint64> DemoProcesses(const QString& demoFolder) {
  const QByteArray mark = "TZ8_REGISTRY_FILE=" + QFile::encodeName(demoFolder) + "/registry.reg";
  QList<qint64> pids;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool ok = false;
    const qint64 pid = entry.toLongLong(&ok);
    if (!ok) continue;
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly)) continue;
    if (environ.readAll().split('\0').contains(mark)) pids << pid;
  }
  return pids;
}

// Ends whatever of the demo still runs when the test ends (after a failure).
struct TDemoGuard {
  QString Folder;
  ~TDemoGuard() {
    for (qint64 pid : DemoProcesses(Folder)) ::kill(pid_t(pid), SIGKILL);
  }
};

// Reads the script's output until it holds the text, the script ends or the time runs out.
bool WaitForOutput(QProcess& script, QString& output, const QString& text, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!output.contains(text)) {
    if (deadline.hasExpired() || script.state() == QProcess::NotRunning) return false;
    script.waitForReadyRead(100);
    output += QString::fromLocal8Bit(script.readAll());
  }
  return true;
}

// Looks every 100 ms until the condition holds; false when the time runs out first.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(100);
  }
  return true;
}

// The programs of a demo find each other in its own runtime folder; this test looks there too.
QString RuntimeFolder(const QString& demoFolder) { return demoFolder + QStringLiteral("/runtime"); }

QList<qint64> TitleInstances(const QString& runtimeFolder, const QString& title) {
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder));
  return FindTitleInstances(title);
}

// The first instance under the title, once there is one; 0 when none appears in time.
qint64 WaitForTitle(const QString& runtimeFolder, const QString& title, int timeoutMs) {
  qint64 pid = 0;
  WaitUntil([&] { return (pid = TitleInstances(runtimeFolder, title).value(0)) != 0; }, timeoutMs);
  return pid;
}

// The title sockets in a runtime folder.
QStringList TitleSockets(const QString& runtimeFolder) {
  return QDir(runtimeFolder).entryList({QStringLiteral("tz8-title-*")}, QDir::System | QDir::Files);
}

const QString cPanelTitle = QStringLiteral("LOG-TZ8 ");

// A demo with a display (its windows offscreen) under the desktop's runtime folder, started up to its control panel.
// Whatever of it still runs at the test's end is ended then.
struct TDisplayDemo {
  QTemporaryDir Folder;
  TDemoGuard Guard{Folder.path()};
  QTemporaryDir DesktopRuntime;  // the desktop's XDG_RUNTIME_DIR unless Start is given another
  QProcess Script;
  QString Output;
  QString Port;
  qint64 Panel = 0;

  // False (with the reason in Output) when the panel does not come up.
  bool Start(QString desktopRuntime = QString()) {
    if (desktopRuntime.isEmpty()) desktopRuntime = DesktopRuntime.path();
    if (!Folder.isValid() || !DesktopRuntime.isValid()) return false;
    QProcessEnvironment env = DemoEnvironment(Folder.path());
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":tz8-offscreen"));  // the demo with a display ...
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));  // ... whose windows are offscreen
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), desktopRuntime);
    StartDemo(Script, env);
    if (!Script.waitForStarted() || !WaitForOutput(Script, Output, QStringLiteral("close button"), 400000))
      return false;
    Port = Output.section(QStringLiteral("Simulated logger 12345 on "), 1).section(u'\n', 0, 0);
    Panel = WaitForTitle(RuntimeFolder(Folder.path()), cPanelTitle, 60000);
    return !Port.isEmpty() && Panel != 0;
  }

  // The environment of a program the panel starts.
  QProcessEnvironment ProgramEnvironment() const {
    QProcessEnvironment env = Script.processEnvironment();
    env.insert(QStringLiteral("TZ8_REGISTRY_FILE"), Folder.path() + QStringLiteral("/registry.reg"));
    env.insert(QStringLiteral("TZ8_EXTRA_PORTS"), Port);
    env.insert(QStringLiteral("TZ8_NO_SYSTEM_PORTS"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder(Folder.path()));
    return env;
  }

  // Starts the device finder as the panel's "Reader" entry does (r:s a:0): it finds the simulated logger and starts
  // the reader on it.
  bool StartFinder(QProcess& finder) const {
    finder.setProcessEnvironment(ProgramEnvironment());
    finder.start(QStringLiteral(TZ8_BINARY_DIR) + QStringLiteral("/bin/tz8_loader"),
                 {QStringLiteral("r:s"), QStringLiteral("a:0")});
    return finder.waitForStarted();
  }

  // Waits for the script's end; false when it does not end in time.
  bool Finish(int timeoutMs) {
    const bool finished = Script.waitForFinished(timeoutMs);
    Output += QString::fromLocal8Bit(Script.readAll());
    return finished;
  }
};

// Waits until the file has not grown for quietMs (it exists and has some content); false when it still grows when
// the time runs out.
bool WaitForQuietFile(const QString& path, int quietMs, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  qint64 size = -1;
  QDeadlineTimer quiet(quietMs);
  while (!deadline.hasExpired()) {
    const qint64 now = QFileInfo(path).size();
    if (now != size) {
      size = now;
      quiet.setRemainingTime(quietMs);
    } else if (size > 0 && quiet.hasExpired()) {
      return true;
    }
    QThread::msleep(50);
  }
  return false;
}

}  // namespace

TEST(Demo, RunsWithAnAbsoluteBuildFolder) {
  QTemporaryDir demo;
  ASSERT_TRUE(demo.isValid());
  TDemoGuard guard{demo.path()};
  QProcess script;
  StartDemo(script, DemoEnvironment(demo.path()));  // the unattended chain, never windows waiting for a user
  ASSERT_TRUE(script.waitForStarted());
  const bool finished = script.waitForFinished(500000);
  if (!finished) script.kill();
  const QString output = QString::fromLocal8Bit(script.readAll());
  ASSERT_TRUE(finished) << output.toStdString();
  EXPECT_EQ(script.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(script.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("Saved data files:"))) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("as CSV text: ") + demo.path() + QStringLiteral("/data/")))
      << output.toStdString();
  EXPECT_FALSE(QDir(demo.path() + QStringLiteral("/data")).entryList({QStringLiteral("*.qlg")}).isEmpty());
}

// With a display the demo starts the control panel. A reader started beside it (here as the panel's "Reader" entry
// starts it: the device finder with r:s a:0) and closed again ends neither the demo nor the panel; closing the panel
// ends the demo, which then stops the simulator, says where the files are and leaves no process behind.
TEST(Demo, WithADisplayLastsAsLongAsTheControlPanel) {
  TDisplayDemo demo;
  ASSERT_TRUE(demo.Start()) << demo.Output.toStdString();
  const QString runtime = RuntimeFolder(demo.Folder.path());

  QProcess finder;
  ASSERT_TRUE(demo.StartFinder(finder));
  // While the reader reads the logger its title shows the progress instead: the request is sent until it is taken.
  qint64 reader = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        reader = TitleInstances(runtime, QStringLiteral("Reader ")).value(0);
        return reader != 0 &&
               SendTitleRequest(QStringLiteral("Reader "), reader, QString::fromLatin1(cTitleRequestQuit), 30000);
      },
      60000))
      << "the reader took no request to close";
  ASSERT_TRUE(WaitUntil([&] { return ::kill(pid_t(reader), 0) != 0; }, 30000)) << "the reader did not close";

  // The closed reader ends nothing: the panel and the demo go on.
  EXPECT_FALSE(WaitForOutput(demo.Script, demo.Output, QStringLiteral("The control panel has ended"), 3000))
      << demo.Output.toStdString();
  EXPECT_EQ(demo.Script.state(), QProcess::Running);
  EXPECT_TRUE(TitleInstances(runtime, cPanelTitle).contains(demo.Panel));

  // Closing the panel (as its close button does) ends the demo.
  ASSERT_TRUE(SendTitleRequest(cPanelTitle, demo.Panel, QString::fromLatin1(cTitleRequestQuit), 30000));
  ASSERT_TRUE(demo.Finish(120000)) << demo.Output.toStdString();
  const std::string output = demo.Output.toStdString();
  EXPECT_EQ(demo.Script.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(demo.Script.exitCode(), 0) << output;
  EXPECT_TRUE(demo.Output.contains(QStringLiteral("The control panel has ended.\n"))) << output;
  EXPECT_FALSE(demo.Output.contains(QStringLiteral("ended with status"))) << output;  // its own exit
  EXPECT_TRUE(demo.Output.contains(QStringLiteral("The simulated logger is stopped."))) << output;
  EXPECT_TRUE(demo.Output.contains(QStringLiteral("No data file was saved; the data folder is ") +
                                   demo.Folder.path() + QStringLiteral("/data")))
      << output;
  EXPECT_TRUE(finder.waitForFinished(30000));
  EXPECT_TRUE(DemoProcesses(demo.Folder.path()).isEmpty());  // nothing left running, the simulator neither
}

// Ctrl+C in the terminal (SIGINT to the demo's process group) while a reader started from the panel waits on its
// record list: the demo closes the panel as its close button does, whose exit closes the reader through its own
// close; then the simulator stops and the demo prints its end. No program of the demo, and no socket of one, is left.
TEST(Demo, CtrlCEndsItAsClosingThePanelDoes) {
  TDisplayDemo demo;
  ASSERT_TRUE(demo.Start()) << demo.Output.toStdString();
  const QString runtime = RuntimeFolder(demo.Folder.path());

  QProcess finder;
  ASSERT_TRUE(demo.StartFinder(finder));
  const qint64 reader = WaitForTitle(runtime, QStringLiteral("Reader "), 60000);
  ASSERT_NE(reader, 0) << "no reader started";
  // The reader has read the logger's record list once the simulator's log stops growing.
  ASSERT_TRUE(WaitForQuietFile(demo.Folder.path() + QStringLiteral("/loggersim.log"), 1500, 60000));
  ASSERT_TRUE(TitleInstances(runtime, QStringLiteral("Reader ")).contains(reader));

  ASSERT_EQ(::kill(-pid_t(demo.Script.processId()), SIGINT), 0);
  ASSERT_TRUE(demo.Finish(120000)) << demo.Output.toStdString();
  const std::string output = demo.Output.toStdString();
  EXPECT_EQ(demo.Script.exitStatus(), QProcess::NormalExit) << output;
  EXPECT_EQ(demo.Script.exitCode(), 128 + SIGINT) << output;
  for (const char* line : {"Closing the control panel as its close button does", "The control panel has ended.\n",
                           "The simulated logger is stopped.", "No data file was saved; the data folder is "})
    EXPECT_TRUE(demo.Output.contains(QLatin1String(line))) << line << "\n" << output;
  EXPECT_FALSE(demo.Output.contains(QStringLiteral("ended with status"))) << output;
  EXPECT_FALSE(demo.Output.contains(QStringLiteral("Still open"))) << output;
  EXPECT_TRUE(finder.waitForFinished(30000));
  EXPECT_TRUE(DemoProcesses(demo.Folder.path()).isEmpty());  // the reader, the panel and the simulator have ended
  EXPECT_TRUE(TitleSockets(runtime).isEmpty()) << TitleSockets(runtime).join(u' ').toStdString();
}

// Where the desktop sets XDG_RUNTIME_DIR, a second demo beside a running one gets its own control panel: each demo's
// programs find each other in a runtime folder of that demo, and the desktop's folder is left alone. SIGTERM ends
// one demo as its panel's close does and leaves the other running; SIGHUP then ends that one, whose last lines go to
// its log (the terminal may be gone).
TEST(Demo, TwoRunSideBySideUnderTheDesktopsRuntimeFolder) {
  QTemporaryDir desktopRuntime;
  ASSERT_TRUE(desktopRuntime.isValid());
  ASSERT_TRUE(QFile::setPermissions(desktopRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  TDisplayDemo first;
  TDisplayDemo second;
  ASSERT_TRUE(first.Start(desktopRuntime.path())) << first.Output.toStdString();
  ASSERT_TRUE(second.Start(desktopRuntime.path())) << second.Output.toStdString();
  EXPECT_NE(first.Panel, second.Panel);
  EXPECT_EQ(first.Script.state(), QProcess::Running) << first.Output.toStdString();
  EXPECT_EQ(second.Script.state(), QProcess::Running) << second.Output.toStdString();
  EXPECT_TRUE(QDir(desktopRuntime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());

  ASSERT_EQ(::kill(pid_t(second.Script.processId()), SIGTERM), 0);
  ASSERT_TRUE(second.Finish(120000)) << second.Output.toStdString();
  EXPECT_EQ(second.Script.exitCode(), 128 + SIGTERM) << second.Output.toStdString();
  EXPECT_TRUE(second.Output.contains(QStringLiteral("The control panel has ended.\n"))) << second.Output.toStdString();
  EXPECT_TRUE(DemoProcesses(second.Folder.path()).isEmpty());
  // The first demo and its panel go on.
  EXPECT_EQ(first.Script.state(), QProcess::Running) << first.Output.toStdString();
  EXPECT_TRUE(TitleInstances(RuntimeFolder(first.Folder.path()), cPanelTitle).contains(first.Panel));

  ASSERT_EQ(::kill(pid_t(first.Script.processId()), SIGHUP), 0);
  ASSERT_TRUE(first.Finish(120000)) << first.Output.toStdString();
  EXPECT_EQ(first.Script.exitCode(), 128 + SIGHUP) << first.Output.toStdString();
  QFile log(first.Folder.path() + QStringLiteral("/demo.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString lines = QString::fromLocal8Bit(log.readAll());
  EXPECT_TRUE(lines.contains(QStringLiteral("The control panel has ended.\n"))) << lines.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("The simulated logger is stopped."))) << lines.toStdString();
  EXPECT_TRUE(DemoProcesses(first.Folder.path()).isEmpty());
}
