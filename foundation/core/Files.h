#pragma once
// One small vocabulary for files and paths. Paths use "/" only; ":" is an ordinary file-name character. These
// are exact text rules (the suite's file naming rests on them), not a path normaliser: nothing here resolves
// "." or "..", and a relative path stays relative.
#include <QString>

namespace tz8 {

constexpr char cPathDelimiter = '/';

// A file of that name exists (a folder does not count); links are followed.
bool IsExistingFile(const QString& fileName);
// A folder of that name exists; links are followed.
bool IsExistingFolder(const QString& folder);

// The path with "/" appended unless it already ends with one; an empty path gives "/".
QString AddPathDelimiter(const QString& path);
// The path without one trailing "/".
QString RemovePathDelimiter(const QString& path);
// Everything up to and including the last "/", then AddPathDelimiter: "/a/b.qlg" -> "/a/", "b.qlg" -> "/".
QString GetFileFolder(const QString& path);
// The file name with its extension: everything after the last "/".
QString StripFolder(const QString& path);
// The extension with its dot, from the last "." behind the last "/"; empty when there is none.
QString GetPathExtension(const QString& path);
QString GetPathExtensionNoDot(const QString& path);
// The path with its extension (as GetPathExtension finds it) replaced by newExt, which carries its own dot; a
// path without extension gets newExt appended.
QString ReplaceFileExt(const QString& path, const QString& newExt);
// Whether two names name one file: equal texts, equal absolute paths once "." and ".." are resolved, or (when
// both exist) one file on disk reached through either name (links, other spellings). Check this before a program
// deletes or writes one file while it reads the other.
bool IsSameFile(const QString& a, const QString& b);
// Creates the folder and every missing parent; true when the folder exists afterwards. An empty name fails.
bool ForceFolders(const QString& folder);
// basePath + ext when no file of that name exists, else basePath + "_" + n + ext for the first n = 1, 2, ...
// whose file does not exist (folders do not count). Not atomic: create the file right away.
QString GetUniqueFileName(const QString& basePath, const QString& ext);

// The user's documents folder (QStandardPaths, else $HOME/Documents), without a trailing "/"; empty when
// neither is known. Nothing is created.
QString GetDocumentsFolder();

}  // namespace tz8
