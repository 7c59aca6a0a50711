/*
 * Locates the running executable, its folder and the user's runtime folder; the executable comes
 * from the /proc/self/exe link, with Qt's application path as the fallback once an application
 * object exists.
 */
#include "SelfPath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tz8 {

QString SelfExecutablePath() {
  QString path = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
  if (path.isEmpty() && QCoreApplication::instance()) path = QCoreApplication::applicationFilePath();
  return path;
}

QString SelfExecutableFolder() {
  const QString path = SelfExecutablePath();
  if (path.isEmpty()) return QString();
  return QFileInfo(path).absolutePath() + QLatin1Char('/');
}

QString UserRuntimeFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1) folder.chop(1);
  return folder;
}

}  // namespace tz8
