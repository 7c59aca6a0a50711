/*
 * Renames a damaged file beside itself, to a name built from the current time that no existing
 * file has.
 */
#include "SetAside.h"

#include <QFile>

namespace tz8::panel {

QString SetAsideName(const QString& fileName, const QDateTime& now) {
  const QString base = fileName + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString name = base;
  // Numbering starts at 2: with base and base-2 taken, the result is base-3.
  for (int n = 2; QFile::exists(name); ++n) name = base + QLatin1Char('-') + QString::number(n);
  return name;
}

QString SetAsideFile(const QString& fileName, const QDateTime& now) {
  const QString target = SetAsideName(fileName, now);
  return QFile::rename(fileName, target) ? target : QString();
}

}  // namespace tz8::panel
