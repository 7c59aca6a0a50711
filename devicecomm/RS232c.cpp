#include "RS232c.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "ProtocolClock.h"

namespace tz8 {
namespace {

using TClock = std::chrono::steady_clock;

// Time-outs of every handle opened here; the only state of this module.
std::mutex gTimeoutsMutex;
std::unordered_map<int, TCommTimeouts> gTimeouts;

bool BaudToSpeed(int baud, speed_t* speed) {
  switch (baud) {
    case 1200:
      *speed = B1200;
      return true;
    case 2400:
      *speed = B2400;
      return true;
    case 4800:
      *speed = B4800;
      return true;
    case 9600:
      *speed = B9600;
      return true;
    case 19200:
      *speed = B19200;
      return true;
    case 38400:
      *speed = B38400;
      return true;
    case 57600:
      *speed = B57600;
      return true;
    case 115200:
      *speed = B115200;
      return true;
    case 230400:
      *speed = B230400;
      return true;
    case 460800:
      *speed = B460800;
      return true;
    default:
      return false;
  }
}

// Releases a descriptor that may carry the exclusive flag (the flock goes with the descriptor).
void ReleaseFd(int fd) {
  ::ioctl(fd, TIOCNXCL);
  ::close(fd);
}

bool SetLine(int fd, int baud) {
  speed_t speed;
  if (!BaudToSpeed(baud, &speed)) return false;
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return false;
  ::cfmakeraw(&tio);
  // Binary, 8 data bits, no parity, one stop bit, no flow control of any kind, no character replacement.
  tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK | IGNPAR);
  tio.c_oflag &= ~OPOST;
  tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_cc[VMIN] = 0;  // reads return what is there; the deadlines come from poll()
  tio.c_cc[VTIME] = 0;
  if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) return false;
  return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

int RemainingMs(TClock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
  return left < 0 ? 0 : int(left);
}

// The total deadline of a transfer of length bytes; none when neither part of the time-out is set.
std::optional<TClock::time_point> TotalDeadline(int constant, int multiplier, size_t length) {
  if (constant <= 0 && multiplier <= 0) return std::nullopt;
  return TClock::now() +
         std::chrono::milliseconds(TProtocolClock::ScaledTimeout(int(constant + int64_t(multiplier) * length)));
}

bool LookupTimeouts(TComHandle handle, TCommTimeouts* timeouts) {
  std::lock_guard lock(gTimeoutsMutex);
  auto it = gTimeouts.find(handle);
  if (it == gTimeouts.end()) return false;
  *timeouts = it->second;
  return true;
}

}  // namespace

TComPortMode GetComPortMode(uint8_t mode) {
  TComPortMode m;
  m.Timeouts.WriteTotalTimeoutMultiplier = 0;
  m.Timeouts.WriteTotalTimeoutConstant = 100;
  if (mode == 1 || mode == 3) {
    m.InQueue = m.OutQueue = 1600;
    m.Timeouts.ReadTotalTimeoutMultiplier = 1;
    m.Timeouts.ReadTotalTimeoutConstant = 500;
  } else {
    m.InQueue = m.OutQueue = 2000;
    m.Timeouts.ReadTotalTimeoutConstant = 1000;
    m.bRts = m.bRtsWait = (mode == 0 || mode == 2);
  }
  return m;
}

QString ComPortDevicePath(const QString& name) {
  if (name.startsWith('/')) return name;
  return QStringLiteral("/dev/") + name;
}

TComHandle OpenComPort(const QString& name, int baud, uint8_t mode) {
  if (name.isEmpty()) return INVALID_HANDLE_VALUE;
  int fd = -1;
  try {
    const QByteArray path = ComPortDevicePath(name).toLocal8Bit();
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISCHR(st.st_mode)) return INVALID_HANDLE_VALUE;
    // Not blocking while opening: a real port without carrier would otherwise wait here.
    fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    if (!::isatty(fd)) {
      ::close(fd);
      return INVALID_HANDLE_VALUE;
    }
    // Exclusive: flock keeps out every other open (also root's and our own process's); the terminal's exclusive
    // flag keeps out programs that do not use flock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return INVALID_HANDLE_VALUE;
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
      ReleaseFd(fd);
      return INVALID_HANDLE_VALUE;
    }
    const TComPortMode m = GetComPortMode(mode);
    if (!SetLine(fd, baud)) {
      ReleaseFd(fd);
      return INVALID_HANDLE_VALUE;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      ReleaseFd(fd);
      return INVALID_HANDLE_VALUE;
    }
    {
      std::lock_guard lock(gTimeoutsMutex);
      gTimeouts[fd] = m.Timeouts;
    }
    // Modem lines: a pseudo-terminal has none, so failures here are ignored.
    int bits = TIOCM_DTR;
    ::ioctl(fd, TIOCMBIS, &bits);
    if (m.bRts) {
      bits = TIOCM_RTS;
      ::ioctl(fd, TIOCMBIS, &bits);
    }
    if (m.bRtsWait) TProtocolClock::Sleep(500);
    return fd;
  } catch (...) {
    if (fd >= 0) {
      {
        std::lock_guard lock(gTimeoutsMutex);
        gTimeouts.erase(fd);
      }
      ReleaseFd(fd);
    }
    return INVALID_HANDLE_VALUE;
  }
}

void CloseComPort(TComHandle& handle) {
  if (handle == INVALID_HANDLE_VALUE) return;
  {
    std::lock_guard lock(gTimeoutsMutex);
    gTimeouts.erase(handle);
  }
  ReleaseFd(handle);
  handle = INVALID_HANDLE_VALUE;
}

bool ComClearError(TComHandle handle) {
  TCommTimeouts t;
  return handle != INVALID_HANDLE_VALUE && LookupTimeouts(handle, &t) && ::fcntl(handle, F_GETFL) >= 0;
}

// Only the receive queue: a write here is complete when ComWrite returns, so the transmit queue holds nothing of
// ours to take back. On a pseudo-terminal, discarding output would even destroy bytes the other side has not read
// yet (a request sent just before the port was reopened at another speed).
bool ComPurge(TComHandle handle) { return handle != INVALID_HANDLE_VALUE && ::tcflush(handle, TCIFLUSH) == 0; }

bool ComGetTimeouts(TComHandle handle, TCommTimeouts* timeouts) { return LookupTimeouts(handle, timeouts); }

bool ComSetTimeouts(TComHandle handle, const TCommTimeouts& timeouts) {
  std::lock_guard lock(gTimeoutsMutex);
  auto it = gTimeouts.find(handle);
  if (it == gTimeouts.end()) return false;
  it->second = timeouts;
  return true;
}

bool ComSetBaudRate(TComHandle handle, int baud) { return handle != INVALID_HANDLE_VALUE && SetLine(handle, baud); }

bool ComWrite(TComHandle handle, const uint8_t* data, size_t length, size_t* written) {
  *written = 0;
  TCommTimeouts t;
  if (!LookupTimeouts(handle, &t)) return false;
  const auto deadline = TotalDeadline(t.WriteTotalTimeoutConstant, t.WriteTotalTimeoutMultiplier, length);
  while (*written < length) {
    pollfd p{handle, POLLOUT, 0};
    const int r = ::poll(&p, 1, deadline ? RemainingMs(*deadline) : -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) return true;                                       // time-out: the caller sees the short count
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return false;  // the line is gone (hang-up, adapter pulled)
    const ssize_t n = ::write(handle, data + *written, length - *written);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    if (n == 0) return false;  // writable but nothing taken: the line no longer accepts bytes
    *written += size_t(n);
  }
  return true;
}

bool ComRead(TComHandle handle, uint8_t* data, size_t length, size_t* read) {
  *read = 0;
  TCommTimeouts t;
  if (!LookupTimeouts(handle, &t)) return false;
  const auto deadline = TotalDeadline(t.ReadTotalTimeoutConstant, t.ReadTotalTimeoutMultiplier, length);
  while (*read < length) {
    int wait = deadline ? RemainingMs(*deadline) : -1;
    if (t.ReadIntervalTimeout > 0 && *read > 0) {
      const int interval = TProtocolClock::ScaledTimeout(t.ReadIntervalTimeout);
      wait = wait < 0 ? interval : std::min(wait, interval);
    }
    pollfd p{handle, POLLIN, 0};
    const int r = ::poll(&p, 1, wait);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) return true;  // time-out: the caller sees the short count
    // A line that is gone (hang-up of the other side, a pulled USB adapter, a closed handle) reports an error or
    // hang-up, often together with "readable".
    if (p.revents & (POLLERR | POLLNVAL)) return false;
    if (!(p.revents & POLLIN)) return false;
    const ssize_t n = ::read(handle, data + *read, length - *read);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    // Readable but no byte: the end of the line (hang-up). Going round again would spin without ever waiting.
    if (n == 0) return false;
    *read += size_t(n);
  }
  return true;
}

uint8_t CalcCrc8(const uint8_t* data, uint16_t length) {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
      uint8_t crc = uint8_t(i);
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? uint8_t((crc >> 1) ^ 0x8C) : uint8_t(crc >> 1);
      t[size_t(i)] = crc;
    }
    return t;
  }();
  uint8_t crc = 0;
  for (uint16_t i = 0; i < length; ++i) crc = table[crc ^ data[i]];
  return crc;
}

uint16_t CalcCrc16(const uint8_t* data, uint16_t length) {
  uint16_t crc = 0xFFFF;
  for (uint16_t i = 0; i < length; ++i) crc = UpdateCrc16(crc, data[i]);
  return crc;
}

}  // namespace tz8
