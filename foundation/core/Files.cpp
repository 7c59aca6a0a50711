/*
 * Path and file helpers that work on the text of "/"-separated names and ask the file system only
 * where they must (QFileInfo, QDir, stat). Two private helpers find the last delimiter and the
 * extension dot, and every extension function goes through ExtensionDot, so a dot inside a folder
 * name is never taken for an extension.
 */
#include "Files.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tz8 {
namespace {

qsizetype LastDelimiter(const QString& path) { return path.lastIndexOf(QLatin1Char(cPathDelimiter)); }

// The index of the extension's dot, or -1.
qsizetype ExtensionDot(const QString& path) {
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  // A dot at or before the last "/" belongs to a folder, so "/a.b/c" gives -1. With no "/"
  // LastDelimiter is -1 and any dot counts, even a leading one: ".rc" has the extension ".rc".
  return dot > LastDelimiter(path) ? dot : -1;
}

}  // namespace

bool IsExistingFile(const QString& fileName) { return !fileName.isEmpty() && QFileInfo(fileName).isFile(); }

bool IsExistingFolder(const QString& folder) { return !folder.isEmpty() && QFileInfo(folder).isDir(); }

QString AddPathDelimiter(const QString& path) {
  return path.endsWith(QLatin1Char(cPathDelimiter)) ? path : path + QLatin1Char(cPathDelimiter);
}

QString RemovePathDelimiter(const QString& path) {
  return path.endsWith(QLatin1Char(cPathDelimiter)) ? path.chopped(1) : path;
}

// With no "/" LastDelimiter is -1, so left(0) is empty and AddPathDelimiter turns it into "/".
QString GetFileFolder(const QString& path) { return AddPathDelimiter(path.left(LastDelimiter(path) + 1)); }

QString StripFolder(const QString& path) { return path.mid(LastDelimiter(path) + 1); }

QString GetPathExtension(const QString& path) {
  const qsizetype dot = ExtensionDot(path);
  return dot < 0 ? QString() : path.mid(dot);
}

// mid(1) drops the dot; a path without extension stays empty.
QString GetPathExtensionNoDot(const QString& path) { return GetPathExtension(path).mid(1); }

QString ReplaceFileExt(const QString& path, const QString& newExt) {
  const qsizetype dot = ExtensionDot(path);
  return (dot < 0 ? path : path.left(dot)) + newExt;
}

bool IsSameFile(const QString& a, const QString& b) {
  if (a == b) return true;
  if (a.isEmpty() || b.isEmpty()) return false;
  // Text comparison first; absoluteFilePath resolves a relative name against the current folder
  // and cleanPath removes "." and "..".
  if (QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath())) return true;
  struct stat sa = {};
  struct stat sb = {};
  // stat follows links, so two links to one file meet at one device and inode; a name that does
  // not exist makes the result false.
  if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
    return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool ForceFolders(const QString& folder) {
  if (folder.isEmpty()) return false;
  // The result of mkpath is not used; the existence check decides, so a folder that already
  // existed gives true as well.
  QDir().mkpath(folder);
  return IsExistingFolder(folder);
}

QString GetUniqueFileName(const QString& basePath, const QString& ext) {
  QString candidate = basePath + ext;
  // Example: "out" + ".txt" with out.txt and out_1.txt present returns "out_2.txt".
  for (qint64 n = 1; IsExistingFile(candidate); ++n) candidate = basePath + QLatin1Char('_') + QString::number(n) + ext;
  return candidate;
}

QString GetDocumentsFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty()) {
    const QString home = QDir::homePath();
    if (home.isEmpty()) return QString();
    folder = home + QLatin1String("/Documents");
  }
  return RemovePathDelimiter(folder);
}

}  // namespace tz8
