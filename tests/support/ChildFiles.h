#pragma once
// Tests that run child processes let them report through files; these read, append and wait (bounded). Also a
// bounded wait for a child's end.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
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

// Waits for the child to end; a child still running when the time is out is killed, and the answer is false.
inline bool WaitForEndOrKill(QProcess& p, int timeoutMs) {
  if (p.waitForFinished(timeoutMs)) return true;
  p.kill();
  p.waitForFinished(10000);
  return false;
}

}  // namespace tz8::test
