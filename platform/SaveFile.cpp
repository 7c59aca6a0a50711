#include "SaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>

namespace tz8 {

namespace {

// A write beyond the file-size limit raises SIGXFSZ, which ends the process without a word and leaves its
// temporary file behind. Ignored, the write fails with EFBIG and is reported like a full disk. This object lives
// in the file of the save path, so every program that can write a file ignores the signal from its start.
struct TIgnoreFileSizeSignal {
  TIgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }
} gIgnoreFileSizeSignal;

std::atomic<bool> gUnnamedAllowed{true};

QByteArray NativePath(const QString& s) { return QFile::encodeName(s); }

QString ErrnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// A short-lived name is "<name>.tmp-<writer's process id>-<random>", the random part in base 36: it shows which
// process wrote it, so a later save can tell a file whose writer was killed from one that is still being written.
constexpr char cTempMark[] = ".tmp-";

QByteArray TempSuffix() {
  return cTempMark + QByteArray::number(qint64(::getpid())) + '-' +
         QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

std::mutex gHookMutex;
std::function<void(const QString&)> gBeforeRenameHook;

// The writer's process id when entry is a short-lived name of this save path for the file named base, else 0.
pid_t WriterOfTempName(const QByteArray& entry, const QByteArray& base) {
  const QByteArray prefix = base + cTempMark;
  if (!entry.startsWith(prefix)) return 0;
  const QByteArray rest = entry.mid(prefix.size());
  const qsizetype dash = rest.indexOf('-');
  if (dash <= 0 || dash > 10) return 0;
  const QByteArray pid = rest.left(dash), random = rest.mid(dash + 1);
  if (pid[0] == '0' || random.isEmpty() || random.size() > 7) return 0;
  for (const char c : pid)
    if (c < '0' || c > '9') return 0;
  for (const char c : random)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return 0;
  bool ok = false;
  const qint64 value = pid.toLongLong(&ok);
  return ok && value > 0 && value <= INT32_MAX ? pid_t(value) : 0;
}

// True while a process with that id runs (a process of another user counts too).
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// Removes the short-lived files of the target's name whose writers no longer run: what a writer killed in the
// middle of a save left behind. Files of running writers and every other file stay.
void RemoveLeftTempFiles(const QByteArray& target) {
  const qsizetype slash = target.lastIndexOf('/');
  const QByteArray folder = slash > 0 ? target.left(slash) : QByteArray(slash == 0 ? "/" : ".");
  const QByteArray base = target.mid(slash + 1);
  DIR* dir = ::opendir(folder.constData());
  if (dir == nullptr) return;
  QList<QByteArray> left;
  while (const dirent* e = ::readdir(dir)) {
    const QByteArray entry(e->d_name);
    const pid_t writer = WriterOfTempName(entry, base);
    if (writer != 0 && !ProcessRuns(writer)) left << entry;
  }
  ::closedir(dir);
  for (const QByteArray& entry : left) {
    const QByteArray path = folder + '/' + entry;
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.constData());
  }
}

// Follows symbolic links, so the file that is replaced is the one the name leads to.
QString ResolveTarget(const QString& fileName) {
  QFileInfo fi(fileName);
  if (fi.isSymLink() || fi.exists()) {
    QString canonical = fi.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
  }
  return fi.absoluteFilePath();
}

}  // namespace

TSaveFile::TSaveFile(const QString& fileName, TSaveName saveName)
    : FFileName(fileName),
      // A free name is taken as it stands: a link under it makes it taken. A file to replace is the one a link
      // leads to.
      FTarget(saveName == TSaveName::NextFree ? QFileInfo(fileName).absoluteFilePath() : ResolveTarget(fileName)),
      FSaveName(saveName) {}

TSaveFile::~TSaveFile() { Discard(); }

void TSaveFile::SetUnnamedAllowed(bool allowed) { gUnnamedAllowed = allowed; }

void TSaveFile::SetBeforeRenameHook(std::function<void(const QString&)> hook) {
  const std::lock_guard lock(gHookMutex);
  gBeforeRenameHook = std::move(hook);
}

QString TSaveFile::NumberedFileName(const QString& fileName, int n) {
  const qsizetype slash = fileName.lastIndexOf(u'/');
  qsizetype dot = fileName.lastIndexOf(u'.');
  if (dot <= slash + 1) dot = fileName.size();  // no extension (a leading dot starts the name, not an extension)
  return fileName.left(dot) + u'_' + QString::number(n) + fileName.mid(dot);
}

bool TSaveFile::Fail(int err) {
  if (FErrno == 0) FErrno = err;
  setErrorString(ErrnoText(err));
  return false;
}

void TSaveFile::Discard() {
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
  if (!FTempPath.isEmpty()) ::unlink(FTempPath.constData());
  FTempPath.clear();
  if (isOpen()) QIODevice::close();
}

bool TSaveFile::OpenUnnamed(const QByteArray& folder, int mode) {
  // The content is linked in through /proc/self/fd, which needs no privilege (linking by descriptor does).
  if (!gUnnamedAllowed || ::access("/proc/self/fd", X_OK) != 0) return false;
  FFd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  FUnnamed = FFd >= 0;
  return FUnnamed;
}

bool TSaveFile::OpenNamed(const QByteArray& target, int mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QByteArray path = target + TempSuffix();
    FFd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (FFd >= 0) {
      FTempPath = path;
      return true;
    }
    if (errno != EEXIST) break;
  }
  return Fail(errno);
}

bool TSaveFile::open(OpenMode mode) {
  if (isOpen() || FFd >= 0) return false;
  if ((mode & ReadOnly) || (mode & Append) || !(mode & WriteOnly)) {
    setErrorString(QStringLiteral("only writing is supported"));
    return false;
  }
  FErrno = 0;
  FUnnamed = false;
  FCommitted.clear();
  const QByteArray target = NativePath(FTarget);
  RemoveLeftTempFiles(target);
  struct stat st {};
  int keepMode = -1;
  if (FSaveName == TSaveName::Replace && ::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode))
    keepMode = int(st.st_mode & 07777);
  const int createMode = FMode >= 0 ? FMode : 0666;
  if (!OpenUnnamed(NativePath(QFileInfo(FTarget).absolutePath()), createMode) && !OpenNamed(target, createMode))
    return false;
  // The umask may only have taken rights away: set rights are made exact; a replacing file keeps the old rights.
  const int exactMode = FMode >= 0 ? FMode : keepMode;
  if (exactMode >= 0 && ::fchmod(FFd, mode_t(exactMode)) != 0 && FMode >= 0) {
    Fail(errno);
    Discard();
    return false;
  }
  return QIODevice::open(mode | Unbuffered);
}

qint64 TSaveFile::writeData(const char* data, qint64 len) {
  if (FFd < 0) return -1;
  if (FErrno != 0) return -1;  // nothing more after a failed write
  qint64 done = 0;
  while (done < len) {
    const ssize_t w = ::write(FFd, data + done, size_t(len - done));
    if (w < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
      return -1;
    }
    if (w == 0) {
      Fail(ENOSPC);
      return -1;
    }
    done += w;
  }
  return done;
}

bool TSaveFile::seek(qint64 pos) {
  if (FFd < 0 || ::lseek(FFd, off_t(pos), SEEK_SET) < 0) return false;
  return QIODevice::seek(pos);
}

qint64 TSaveFile::size() const {
  struct stat st {};
  if (FFd < 0 || ::fstat(FFd, &st) != 0) return 0;
  return qint64(st.st_size);
}

bool TSaveFile::LinkUnnamed(const QByteArray& path) {
  char proc[48];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", FFd);
  return ::linkat(AT_FDCWD, proc, AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0;
}

bool TSaveFile::CommitReplacing() {
  const QByteArray target = NativePath(FTarget);
  if (FUnnamed) {
    // Linked under a short-lived name first: a link never replaces, and the rename is the one atomic step.
    QByteArray temp;
    for (int attempt = 0; attempt < 100 && temp.isEmpty(); ++attempt) {
      const QByteArray path = target + TempSuffix();
      if (LinkUnnamed(path))
        temp = path;
      else if (errno != EEXIST)
        break;
    }
    if (temp.isEmpty()) return Fail(errno);
    FTempPath = temp;
  }
  std::function<void(const QString&)> hook;
  {
    const std::lock_guard lock(gHookMutex);
    hook = gBeforeRenameHook;
  }
  if (hook) hook(QFile::decodeName(FTempPath));
  if (::rename(FTempPath.constData(), target.constData()) != 0) return Fail(errno);
  FTempPath.clear();
  FCommitted = FFileName;
  return true;
}

bool TSaveFile::CommitUnderFreeName() {
  // Taking the name and filling it is one step, so two writers never meet under one name.
  for (int n = 0; n < 100000; ++n) {
    const QString candidate = n == 0 ? FFileName : NumberedFileName(FFileName, n);
    const QByteArray path = NativePath(candidate);
    bool taken = false;
    if (FUnnamed) {
      taken = LinkUnnamed(path);
    } else {
      const QByteArray temp = FTempPath;
      taken = ::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0;
      if (!taken && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without that kind of rename: a new link is just as exclusive.
        taken = ::link(temp.constData(), path.constData()) == 0;
        if (taken) {
          ::unlink(temp.constData());
        } else if (errno == EPERM || errno == EOPNOTSUPP) {
          // Nor links (some removable media): the best left is to look first, then rename.
          struct stat st {};
          if (::lstat(path.constData(), &st) == 0)
            errno = EEXIST;
          else
            taken = ::rename(temp.constData(), path.constData()) == 0;
        }
      }
      if (taken) FTempPath.clear();
    }
    if (taken) {
      FCommitted = candidate;
      return true;
    }
    if (errno != EEXIST) return Fail(errno);
  }
  return Fail(EEXIST);
}

bool TSaveFile::Commit() {
  if (FFd < 0) {
    if (FErrno == 0) Fail(EBADF);
    Discard();
    return false;
  }
  bool ok = FErrno == 0;
  if (ok && ::fsync(FFd) != 0) ok = Fail(errno);
  if (ok && !FUnnamed) {
    // A named file is closed before it takes its name: a close can still report a failed write.
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0) ok = Fail(errno);
  }
  if (ok) ok = FSaveName == TSaveName::NextFree ? CommitUnderFreeName() : CommitReplacing();
  Discard();
  return ok;
}

void TSaveFile::Cancel() { Discard(); }

bool SaveWholeFile(const QString& fileName, const QByteArray& bytes, QString* error, int permissions) {
  TSaveFile file(fileName);
  if (permissions >= 0) file.SetPermissions(unsigned(permissions));
  const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.Commit();
  if (!ok && error) *error = file.errorString();
  return ok;
}

}  // namespace tz8
