#pragma once
// A suite program that a test runs as a child process lives in a folder of the test's own: its home (with
// Documents, where the data folder is made), its runtime folder (owner only, as the system makes it) and its
// settings file, so that a test never touches the user's settings or files.
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>

namespace tz8::test {

// Makes the home and runtime folders below root; false when they cannot be made.
inline bool MakeProgramSandbox(const QString& root) {
  const QDir dir(root);
  if (!dir.mkpath(QStringLiteral("home/Documents")) || !dir.mkpath(QStringLiteral("run"))) return false;
  return QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The child's environment: the offscreen platform, the sandbox's home, configuration and runtime folders, the
// settings file registry and the C locale.
inline QProcessEnvironment ProgramSandboxEnvironment(const QString& root, const QString& registry) {
  const QDir dir(root);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("TZ8_REGISTRY_FILE"), registry);
  env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("home/.config")));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
  return env;
}

}  // namespace tz8::test
