#pragma once
// Shared pieces of the control panel's tests: a private runtime folder (so that the title endpoints of the panel
// and its stand-ins never meet another test's programs), the settings store reset, and a folder of program files.
#include <stdlib.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace tz8::test {

// Makes a runtime folder of this test program's own (mode 0700) and points XDG_RUNTIME_DIR at it; call before the
// first lock or endpoint is made.
inline bool UsePrivateRuntimeFolder() {
  QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/tz8-panel-rt-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return false;
  return qputenv("XDG_RUNTIME_DIR", pattern);
}

inline void WriteRegistry(const QByteArray& text) {
  QFile f(QString::fromLocal8Bit(qgetenv("TZ8_REGISTRY_FILE")));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text);
}

inline QByteArray StoredRegistry() {
  QFile f(QString::fromLocal8Bit(qgetenv("TZ8_REGISTRY_FILE")));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline const QStringList& AllProgramFiles() {
  static const QStringList files = {"LogTz8",     "tz8_loader", "tz8_viewer", "tz8_set_up", "tz8_reader",
                                    "tz8_online", "tz8_calc",   "tz8_concat", "tz8csv",     "tz8_cutter"};
  return files;
}

inline bool TouchFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly);
}

}  // namespace tz8::test
