#pragma once
// A users file or audit file that cannot be read or fails its checksum is kept: it is renamed beside itself
// before a new one is started, so that nothing ever overwrites it.
#include <QDateTime>
#include <QString>

namespace tz8::panel {

// The new name of a damaged file: its name followed by ".damaged-", the time (yyyyMMdd-HHmmss) and, when that
// name is taken, "-2", "-3", ... The name no longer ends in the file's extension, so lists of the files of that
// kind never offer it.
QString SetAsideName(const QString& fileName, const QDateTime& now);

// Renames the file to SetAsideName; returns the new path, or an empty text when it could not be moved (the
// caller must then not write over the file).
QString SetAsideFile(const QString& fileName, const QDateTime& now = QDateTime::currentDateTime());

}  // namespace tz8::panel
