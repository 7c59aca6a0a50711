// scripts/demo end to end without a display: the build folder named by an absolute path (BUILD_DIR), its own demo
// folder (DEMO_DIR); the simulated logger is found, read, saved and converted, and the script says so.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "QStringPrinter.h"

TEST(Demo, RunsWithAnAbsoluteBuildFolder) {
  QTemporaryDir demo;
  ASSERT_TRUE(demo.isValid());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));  // the unattended chain, never windows waiting for a user
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.remove(QStringLiteral("TZ8_REGISTRY_FILE"));
  env.insert(QStringLiteral("BUILD_DIR"), QDir(QStringLiteral(TZ8_BINARY_DIR)).absolutePath());
  env.insert(QStringLiteral("JOBS"), QStringLiteral("2"));
  env.insert(QStringLiteral("DEMO_DIR"), demo.path());
  QProcess script;
  script.setProcessEnvironment(env);
  script.setWorkingDirectory(QDir::tempPath());  // the script finds the repository itself
  script.setProcessChannelMode(QProcess::MergedChannels);
  script.start(QStringLiteral("bash"), {QStringLiteral(TZ8_SOURCE_DIR) + QStringLiteral("/scripts/demo")});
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
