/*
 * Turns a lock name into a runtime-folder file path and locks it.
 */
#include "InstanceLock.h"

#include "SelfPath.h"

namespace tz8 {

QString TInstanceLock::LockFileName(const QString& name) {
  // Only letters, digits, '-', '.' and '_' stay; even '/' and '~' become %XX.
  const QByteArray encoded = name.toUtf8().toPercentEncoding(QByteArray(), QByteArray("~"));
  return UserRuntimeFolder() + QLatin1String("/tz8-instance-") + QString::fromLatin1(encoded) + QLatin1String(".lock");
}

bool TInstanceLock::TryLock(const QString& name) {
  if (UserRuntimeFolder().isEmpty()) return false;
  return FLock.Lock(LockFileName(name), 0);
}

}  // namespace tz8
