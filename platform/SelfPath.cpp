#include "SelfPath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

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

}  // namespace tz8
