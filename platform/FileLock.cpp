/*
 * Takes an exclusive flock on a descriptor opened for the lock file, polling every 5 ms until
 * granted or the deadline passes; holding the descriptor holds the lock.
 */
#include "FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>

namespace tz8 {

TFileLock::~TFileLock() { Unlock(); }

bool TFileLock::Lock(const QString& fileName, int timeoutMs) {
  Unlock();
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  const QByteArray path = QFile::encodeName(fileName);
  int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      FFd = fd;
      return true;
    }
    // Any other error ends the wait at once.
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (deadline.hasExpired()) break;
    QThread::msleep(5);
  }
  ::close(fd);
  return false;
}

void TFileLock::Unlock() {
  if (FFd < 0) return;
  ::flock(FFd, LOCK_UN);
  ::close(FFd);
  FFd = -1;
}

}  // namespace tz8
