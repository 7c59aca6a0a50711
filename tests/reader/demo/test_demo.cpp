// scripts/demo end to end: without a display (the build folder named by an absolute path (BUILD_DIR), its own demo
// folder (DEMO_DIR); the simulated logger is found, read, saved and converted, and the script says so), and with
// one (its windows offscreen): the demo lasts as long as the control panel, whatever the programs started beside it
// do, and then stops the simulator.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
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

void StartDemo(QProcess& script, const QProcessEnvironment& env) {
  script.setProcessEnvironment(env);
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

// The first instance under the title, once there is one; 0 when none appears in time.
qint64 WaitForTitle(const QString& title, int timeoutMs) {
  qint64 pid = 0;
  WaitUntil([&] { return (pid = FindTitleInstances(title).value(0)) != 0; }, timeoutMs);
  return pid;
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
  QTemporaryDir demo;
  QTemporaryDir runtime;
  ASSERT_TRUE(demo.isValid() && runtime.isValid());
  ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  // The programs' title sockets lie in this runtime folder, where this test looks for them too.
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  TDemoGuard guard{demo.path()};
  QProcessEnvironment env = DemoEnvironment(demo.path());
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":tz8-offscreen"));  // the demo with a display ...
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));  // ... whose windows are offscreen
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  QProcess script;
  StartDemo(script, env);
  ASSERT_TRUE(script.waitForStarted());
  QString output;
  ASSERT_TRUE(WaitForOutput(script, output, QStringLiteral("close button"), 400000)) << output.toStdString();
  const QString port = output.section(QStringLiteral("Simulated logger 12345 on "), 1).section(u'\n', 0, 0);
  ASSERT_FALSE(port.isEmpty()) << output.toStdString();
  const qint64 panel = WaitForTitle(QStringLiteral("LOG-TZ8 "), 60000);
  ASSERT_NE(panel, 0) << output.toStdString();

  QProcess finder;
  QProcessEnvironment programEnv = env;
  programEnv.insert(QStringLiteral("TZ8_REGISTRY_FILE"), demo.path() + QStringLiteral("/registry.reg"));
  programEnv.insert(QStringLiteral("TZ8_EXTRA_PORTS"), port);
  programEnv.insert(QStringLiteral("TZ8_NO_SYSTEM_PORTS"), QStringLiteral("1"));
  finder.setProcessEnvironment(programEnv);
  finder.start(QStringLiteral(TZ8_BINARY_DIR) + QStringLiteral("/bin/tz8_loader"),
               {QStringLiteral("r:s"), QStringLiteral("a:0")});
  ASSERT_TRUE(finder.waitForStarted());
  // While the reader reads the logger its title shows the progress instead: the request is sent until it is taken.
  qint64 reader = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        reader = FindTitleInstances(QStringLiteral("Reader ")).value(0);
        return reader != 0 &&
               SendTitleRequest(QStringLiteral("Reader "), reader, QString::fromLatin1(cTitleRequestQuit), 30000);
      },
      60000))
      << "the reader took no request to close";
  ASSERT_TRUE(WaitUntil([&] { return ::kill(pid_t(reader), 0) != 0; }, 30000)) << "the reader did not close";

  // The closed reader ends nothing: the panel and the demo go on.
  EXPECT_FALSE(WaitForOutput(script, output, QStringLiteral("The control panel has ended"), 3000))
      << output.toStdString();
  EXPECT_EQ(script.state(), QProcess::Running);
  EXPECT_TRUE(FindTitleInstances(QStringLiteral("LOG-TZ8 ")).contains(panel));

  // Closing the panel (as its close button does) ends the demo.
  ASSERT_TRUE(SendTitleRequest(QStringLiteral("LOG-TZ8 "), panel, QString::fromLatin1(cTitleRequestQuit), 30000));
  const bool finished = script.waitForFinished(120000);
  output += QString::fromLocal8Bit(script.readAll());
  ASSERT_TRUE(finished) << output.toStdString();
  EXPECT_EQ(script.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(script.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("The control panel has ended.\n"))) << output.toStdString();
  EXPECT_FALSE(output.contains(QStringLiteral("ended with status"))) << output.toStdString();  // its own exit
  EXPECT_TRUE(output.contains(QStringLiteral("The simulated logger is stopped.")));
  EXPECT_TRUE(output.contains(QStringLiteral("No data file was saved; the data folder is ") + demo.path() +
                              QStringLiteral("/data")))
      << output.toStdString();
  EXPECT_TRUE(finder.waitForFinished(30000));
  EXPECT_TRUE(DemoProcesses(demo.path()).isEmpty());  // nothing left running, the simulator neither
}
