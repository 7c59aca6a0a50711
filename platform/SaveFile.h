#pragma once
// The one save path of every program: a file is written beside its target and put under the target name only
// when it is complete, so a reader never sees a partial file and a failed or interrupted save leaves the old file
// (if any) as it was.
//
// Where the file system offers unnamed temporary files (Linux O_TMPFILE in the target's folder) the content goes
// to one, which has no name until Commit() links it in: a writer that is killed, or runs out of room, leaves
// nothing behind. A file that replaces another is linked under a short-lived name and renamed over the old one; a
// file that must take a new name is linked straight under it (a link never replaces). Elsewhere the content goes
// to a named temporary file beside the target, renamed into place by Commit() and removed when the save fails or
// is abandoned.
//
// Both kinds of short-lived name read "<name>.tmp-<pid>-<random>", pid the writer's process id. Only a writer
// killed while such a name exists leaves a file behind; the next save under the name removes every such file of
// that name whose writer no longer runs (never one of a running writer, never any other file).
//
// Writes beyond the process's file-size limit fail with EFBIG like writes to a full disk: every program that links
// this save path ignores SIGXFSZ from its start, so the limit never kills a program in the middle of a write.
#include <QIODevice>
#include <QString>
#include <functional>

namespace tz8 {

// How a file takes its name in Commit(): Replace puts it under the name, replacing a file there (the user named
// it); NextFree never replaces: when the name is taken by then, the file goes under the next free one of
// "<name>_1<ext>", "<name>_2<ext>", ... (for names the program picks itself).
enum class TSaveName { Replace, NextFree };

class TSaveFile : public QIODevice {
 public:
  explicit TSaveFile(const QString& fileName, TSaveName saveName = TSaveName::Replace);
  // Discards everything that was not committed.
  ~TSaveFile() override;

  // The rights of the new file, whatever the umask (for files that must stay private); without it a new file gets
  // the usual rights (0666 less the umask) and a replacing file keeps the old one's.
  void SetPermissions(unsigned mode) { FMode = int(mode & 07777); }

  // Opens the temporary file: only WriteOnly is accepted. False with errorString() and Error() set on failure.
  bool open(OpenMode mode) override;
  // Makes the content durable and puts it under its name; false (and the old file untouched, the temporary one
  // gone) when any write or this step failed. Closes the device either way.
  bool Commit();
  // Drops the content; nothing changes under the target name.
  void Cancel();

  bool isSequential() const override { return false; }
  bool seek(qint64 pos) override;
  qint64 size() const override;

  // The name as given; after Commit the name the file went under (NextFree may have moved it on).
  QString FileName() const { return FCommitted.isEmpty() ? FFileName : FCommitted; }
  // The path that is written: for Replace the file a symbolic link leads to, else the absolute name.
  const QString& TargetPath() const { return FTarget; }
  // The system's error number of the first failure (0 when none), EFBIG or ENOSPC for a full disk or limit.
  int Error() const { return FErrno; }
  // The descriptor of the open temporary file, for writers that write to it themselves (-1 when not open).
  int Handle() const { return FFd; }
  // True when the content goes to an unnamed temporary file.
  bool IsUnnamed() const { return FUnnamed; }

  // Tests: false makes every save use a named temporary file, as on a file system without unnamed ones.
  static void SetUnnamedAllowed(bool allowed);
  // Tests: called by a replacing Commit() with the short-lived name, after the file took it and before it is
  // renamed over the old file (a test holds or kills the writer there); empty: none.
  static void SetBeforeRenameHook(std::function<void(const QString&)> hook);
  // "<name>_<n><ext>": the n-th name after fileName that NextFree tries.
  static QString NumberedFileName(const QString& fileName, int n);

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 len) override;

 private:
  bool Fail(int err);
  void Discard();
  bool OpenUnnamed(const QByteArray& folder, int mode);
  bool OpenNamed(const QByteArray& target, int mode);
  bool LinkUnnamed(const QByteArray& path);
  bool CommitReplacing();
  bool CommitUnderFreeName();

  QString FFileName;
  QString FTarget;
  QString FCommitted;
  TSaveName FSaveName;
  int FMode = -1;
  int FFd = -1;
  int FErrno = 0;
  bool FUnnamed = false;
  QByteArray FTempPath;  // the named temporary file while it exists
};

// Writes the bytes through a TSaveFile in one go; false (with the reason in *error when given) when anything
// failed, and then nothing changed under the name. permissions < 0: the usual rights.
bool SaveWholeFile(const QString& fileName, const QByteArray& bytes, QString* error = nullptr, int permissions = -1);

}  // namespace tz8
