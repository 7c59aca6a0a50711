#pragma once
// A named single-instance lock: an exclusive flock on "<user runtime folder>/tz8-instance-<name>.lock". Only
// one process of the user holds a name at a time; the system releases it when the holder ends, however it ends.
// Programs started by the holder do not inherit it.
#include <QString>

#include "FileLock.h"

namespace tz8 {

class TInstanceLock {
 public:
  // The lock file of a name; the name is kept exactly (case, blanks) through percent-encoding.
  static QString LockFileName(const QString& name);

  // Takes the lock without waiting. False when another holder has it (or the runtime folder is unusable).
  bool TryLock(const QString& name);
  void Release() { FLock.Unlock(); }
  bool IsHeld() const { return FLock.IsLocked(); }

 private:
  TFileLock FLock;
};

}  // namespace tz8
