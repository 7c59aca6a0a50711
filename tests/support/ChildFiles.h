#pragma once
// Tests that run child processes let them report through files; these read, append and wait (bounded).
#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>

namespace tz8::test {

inline QByteArray ReadFile(const QString& fileName) {
  QFile f(fileName);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void AppendFile(const QString& fileName, const QByteArray& bytes) {
  QFile f(fileName);
  if (f.open(QIODevice::Append)) f.write(bytes);
}

// Waits until the file holds the text; false when the time runs out.
inline bool WaitForText(const QString& fileName, const QByteArray& text, int timeoutMs = 60000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!ReadFile(fileName).contains(text)) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(10);
  }
  return true;
}

}  // namespace tz8::test
