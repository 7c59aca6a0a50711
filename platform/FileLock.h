#pragma once
// An advisory exclusive lock on a file (flock), held while the object lives. The system drops it when the
// process ends, however it ends, so a crashed program never leaves a stale lock behind. The lock is per open
// file, so two objects in one process exclude each other just as two processes do.
#include <QString>

namespace tz8 {

class TFileLock {
 public:
  TFileLock() = default;
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  // Creates the lock file (and its folder) when missing and takes the lock, waiting up to timeoutMs
  // milliseconds (0: try once). False when the file cannot be opened or another holder keeps the lock.
  bool Lock(const QString& fileName, int timeoutMs);
  void Unlock();
  bool IsLocked() const { return FFd >= 0; }

 private:
  int FFd = -1;
};

}  // namespace tz8
