/*
 * Creates and tears down a pseudo-terminal pair with POSIX calls. Open makes and unlocks the
 * master, opens the terminal side itself, sets it raw at 9600 baud, makes the master non-blocking
 * and optionally points a symbolic link at the terminal. Every failure path calls Close, which
 * removes the link, closes both handles and clears the names, leaving the object as if never
 * opened. LineBaud reads the speed back through the master.
 */
#include "SimPty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace tz8::loggersim {
namespace {

// Only the listed speed constants map to a rate; any other, B0 included, gives 0.
int SpeedToBaud(speed_t speed) {
  switch (speed) {
    case B1200:
      return 1200;
    case B2400:
      return 2400;
    case B4800:
      return 4800;
    case B9600:
      return 9600;
    case B19200:
      return 19200;
    case B38400:
      return 38400;
    case B57600:
      return 57600;
    case B115200:
      return 115200;
    case B230400:
      return 230400;
    case B460800:
      return 460800;
    default:
      return 0;
  }
}

// Must run right after the failing call, before anything else can change errno.
QString ErrnoText(const char* what) {
  return QString::fromUtf8(what) + ": " + QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

TSimPty::~TSimPty() { Close(); }

bool TSimPty::Open(const QString& linkPath, QString* error) {
  // Reopening first releases any earlier pair and link.
  Close();
  FhMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (FhMaster < 0 || ::grantpt(FhMaster) != 0 || ::unlockpt(FhMaster) != 0) {
    if (error) *error = ErrnoText("cannot create a pseudo-terminal");
    Close();
    return false;
  }
  char name[256];
  // A name longer than the buffer makes the call fail rather than being cut.
  if (::ptsname_r(FhMaster, name, sizeof name) != 0) {
    if (error) *error = ErrnoText("ptsname");
    Close();
    return false;
  }
  FsPortName = QString::fromLocal8Bit(name);
  // This handle keeps the terminal side alive while the program under test closes and reopens the
  // port.
  FhSlave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (FhSlave < 0) {
    if (error) *error = ErrnoText("cannot open the terminal side");
    Close();
    return false;
  }
  termios tio{};
  ::tcgetattr(FhSlave, &tio);
  ::cfmakeraw(&tio);
  // CLOCAL makes the line ignore modem control, so opens do not wait for carrier; CREAD enables
  // reception.
  tio.c_cflag |= CLOCAL | CREAD;
  ::cfsetispeed(&tio, B9600);
  ::cfsetospeed(&tio, B9600);
  ::tcsetattr(FhSlave, TCSANOW, &tio);
  // With the master non-blocking, the simulator's reads return at once when nothing is waiting.
  const int flags = ::fcntl(FhMaster, F_GETFL);
  ::fcntl(FhMaster, F_SETFL, flags | O_NONBLOCK);

  if (!linkPath.isEmpty()) {
    const QByteArray link = QFile::encodeName(linkPath);
    struct stat st {};
    // lstat rather than stat, so a dangling link at the path is still found and replaced.
    if (::lstat(link.constData(), &st) == 0) {
      if (!S_ISLNK(st.st_mode)) {
        if (error) *error = QStringLiteral("%1 exists and is not a symbolic link").arg(linkPath);
        Close();
        return false;
      }
      ::unlink(link.constData());
    }
    if (::symlink(name, link.constData()) != 0) {
      if (error) *error = ErrnoText("cannot make the link");
      Close();
      return false;
    }
    FsLinkPath = linkPath;
  }
  return true;
}

void TSimPty::Close() {
  // The target check uses FsPortName, so it must run before the name is cleared below. A link that
  // now points elsewhere is left in place.
  if (!FsLinkPath.isEmpty()) {
    // Remove the link only while it still points at our terminal.
    if (QFileInfo(FsLinkPath).symLinkTarget() == FsPortName) ::unlink(QFile::encodeName(FsLinkPath).constData());
    FsLinkPath.clear();
  }
  if (FhSlave >= 0) ::close(FhSlave);
  if (FhMaster >= 0) ::close(FhMaster);
  FhSlave = FhMaster = -1;
  FsPortName.clear();
}

int TSimPty::LineBaud() const {
  termios tio{};
  // On the master side the terminal attributes are those of the terminal side.
  if (FhMaster < 0 || ::tcgetattr(FhMaster, &tio) != 0) return 0;
  return SpeedToBaud(::cfgetospeed(&tio));
}

}  // namespace tz8::loggersim
