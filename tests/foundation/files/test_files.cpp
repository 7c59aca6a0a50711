/*
 * Tests the path and file helpers. The text helpers split a path into folder, name and extension,
 * replace the extension and add or remove a trailing delimiter. The file-system helpers check for
 * files and folders, create folder chains, pick an unused numbered file name, locate the documents
 * folder from HOME, and tell whether two names refer to the same file. The file-system tests work
 * in a QTemporaryDir, which removes what they create.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "Files.h"

using namespace tz8;

namespace {
// Creates an empty file. A failed ASSERT returns only from this helper, not from the test.
void Touch(const QString& fileName) {
  QFile f(fileName);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
}  // namespace

TEST(Files, PathPartsTable) {
  const struct {
    const char* path;
    const char* folder;    // GetFileFolder
    const char* name;      // StripFolder
    const char* ext;       // GetPathExtension
    const char* replaced;  // ReplaceFileExt(path, ".mse")
  } cases[] = {
      {"/a/b.qlg", "/a/", "b.qlg", ".qlg", "/a/b.mse"},
      {"b.qlg", "/", "b.qlg", ".qlg", "b.mse"},        // a bare name's folder is a single delimiter
      {"C:b.qlg", "/", "C:b.qlg", ".qlg", "C:b.mse"},  // ":" is an ordinary character
      {"/a.b/file", "/a.b/", "file", "", "/a.b/file.mse"},
      {"/a/file.tar.gz", "/a/", "file.tar.gz", ".gz", "/a/file.tar.mse"},
      {"/a/dir/", "/a/dir/", "", "", "/a/dir/.mse"},
      {"", "/", "", "", ".mse"},
      {"/a/.hidden", "/a/", ".hidden", ".hidden", "/a/.mse"},
      {"rel/x.", "rel/", "x.", ".", "rel/x.mse"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetFileFolder(c.path), c.folder);
    EXPECT_EQ(StripFolder(c.path), c.name);
    EXPECT_EQ(GetPathExtension(c.path), c.ext);
    // The dotless extension is the extension minus its first character.
    EXPECT_EQ(GetPathExtensionNoDot(c.path), QString(c.ext).mid(1));
    EXPECT_EQ(ReplaceFileExt(c.path, ".mse"), c.replaced);
  }
}

TEST(Files, Delimiters) {
  EXPECT_EQ(AddPathDelimiter(""), "/");
  EXPECT_EQ(AddPathDelimiter("/a"), "/a/");
  EXPECT_EQ(AddPathDelimiter("/a/"), "/a/");
  // Only one trailing delimiter is removed.
  EXPECT_EQ(RemovePathDelimiter("/a//"), "/a/");  // only one is removed
  EXPECT_EQ(RemovePathDelimiter("/a"), "/a");
  EXPECT_EQ(RemovePathDelimiter(""), "");
}

TEST(Files, ExistenceFoldersAndUniqueNames) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString base = dir.filePath("data/LOG123_130521");
  EXPECT_FALSE(IsExistingFolder(dir.filePath("data")));
  EXPECT_FALSE(ForceFolders(""));
  // Creates every missing folder along the path. An empty path is refused.
  ASSERT_TRUE(ForceFolders(dir.filePath("data/deep/er")));
  EXPECT_TRUE(IsExistingFolder(dir.filePath("data")));
  EXPECT_FALSE(IsExistingFile(dir.filePath("data")));

  // While the plain name is free, it is returned unchanged.
  EXPECT_EQ(GetUniqueFileName(base, ".qlg"), base + ".qlg");
  Touch(base + ".qlg");
  Touch(base + "_1.qlg");
  EXPECT_TRUE(IsExistingFile(base + ".qlg"));
  EXPECT_FALSE(IsExistingFolder(base + ".qlg"));
  // Numbers are tried from _1 upward, and the first free one is used, here _2.
  EXPECT_EQ(GetUniqueFileName(base, ".qlg"), base + "_2.qlg");
  ASSERT_TRUE(QDir().mkdir(base + "_2.qlg"));  // a folder does not take the name
  EXPECT_EQ(GetUniqueFileName(base, ".qlg"), base + "_2.qlg");

  // Links are followed; a dangling link is no file.
  ASSERT_TRUE(QFile::link(base + ".qlg", dir.filePath("link.qlg")));
  ASSERT_TRUE(QFile::link(dir.filePath("data/deep"), dir.filePath("linkdir")));
  ASSERT_TRUE(QFile::link(dir.filePath("gone"), dir.filePath("dangling")));
  EXPECT_TRUE(IsExistingFile(dir.filePath("link.qlg")));
  EXPECT_TRUE(IsExistingFolder(dir.filePath("linkdir")));
  EXPECT_FALSE(IsExistingFile(dir.filePath("dangling")));

  // A file in the way: the folder cannot be made.
  EXPECT_FALSE(ForceFolders(base + ".qlg/sub"));
}

TEST(Files, DocumentsFolderFollowsHome) {
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
  // With HOME moved and no user-dirs settings under the new config folder, the default "Documents"
  // under HOME is reported.
  qputenv("HOME", QFile::encodeName(home.path()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
  EXPECT_EQ(GetDocumentsFolder(), home.filePath("Documents"));
  EXPECT_FALSE(QFile::exists(home.filePath("Documents")));
  qputenv("HOME", oldHome);
  qputenv("XDG_CONFIG_HOME", oldConfig);
  // qputenv with an empty value still sets the variable, so one that was unset is removed again.
  if (oldConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
}

// Two spellings, a link or a hard link of one file are the same file; another file, or a missing one, is not.
TEST(Files, IsSameFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString a = dir.filePath("a.qlg");
  Touch(a);
  Touch(dir.filePath("b.qlg"));
  ASSERT_TRUE(QFile::link(a, dir.filePath("link.qlg")));
  ASSERT_TRUE(QFile::copy(a, dir.filePath("copy.qlg")));
  // A POSIX hard link: a second name for the same file.
  ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(dir.filePath("hard.qlg")).constData()), 0);
  const QString saved = QDir::currentPath();
  // The current folder is changed so the relative names resolve inside the temporary folder; it is
  // restored at the end.
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const struct {
    QString other;
    bool same;
  } cases[] = {
      {a, true},
      {"a.qlg", true},
      {"./a.qlg", true},
      {dir.path() + "/sub/../a.qlg", true},
      {dir.filePath("link.qlg"), true},
      {"hard.qlg", true},
      {"copy.qlg", false},
      {"b.qlg", false},
      {"A.qlg", false},
      {"missing.qlg", false},
      {"", false},
  };
  // "A.qlg" differs from "a.qlg" because names are compared case-sensitively. A copy is a
  // different file.
  for (const auto& c : cases) EXPECT_EQ(IsSameFile(a, c.other), c.same) << c.other.toStdString();
  // For missing files the resolved names are compared, so two spellings of one path still match.
  EXPECT_TRUE(IsSameFile("missing.qlg", "./missing.qlg"));  // one name, even before the file exists
  QDir::setCurrent(saved);
}
