#pragma once
// Tests that run child processes let them report through files; these read, append and wait (bounded). Also a
// bounded wait for a child's end, and the socket file a program killed while listening leaves behind.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>
#include <cstring>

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

// Leaves a socket file at path, as a program killed while listening does; false when it cannot be made.
inline bool MakeSocketFile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  sockaddr_un address{};
  if (name.size() >= qsizetype(sizeof(address.sun_path))) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, name.constData(), name.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return bound;
}

}  // namespace tz8::test
