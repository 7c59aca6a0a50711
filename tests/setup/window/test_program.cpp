// The program as a process: a second start while the first runs ends at once with exit code 0.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "TestApplication.h"

TEST(SetupProgram, SecondStartEndsWithCodeZero) {
  tz8::test::EnsureCoreApplication();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_RUNTIME_DIR", dir.path());
  env.insert("TZ8_REGISTRY_FILE", dir.filePath("registry.reg"));
  env.insert("TZ8_NO_SYSTEM_PORTS", "1");
  env.insert("TZ8_EXTRA_PORTS", "");
  env.insert("TZ8_DIALOG_ANSWERS", dir.filePath("answers.txt"));  // no answers: any dialog is cancelled

  QProcess first;
  first.setProcessEnvironment(env);
  first.start(QStringLiteral(TZ8_SET_UP_EXE), {"r:x"});
  ASSERT_TRUE(first.waitForStarted(10000));
  // Give it time to take the instance lock.
  for (int i = 0; i < 30 && first.state() == QProcess::Running; ++i) QThread::msleep(100);
  ASSERT_EQ(first.state(), QProcess::Running);

  QProcess second;
  second.setProcessEnvironment(env);
  second.start(QStringLiteral(TZ8_SET_UP_EXE), {"r:x"});
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);

  first.terminate();
  if (!first.waitForFinished(10000)) {
    first.kill();
    first.waitForFinished(5000);
  }
}
