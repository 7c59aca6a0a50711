#include "LoggerSim.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "CommThreadCrc8.h"
#include "RS232c.h"
#include "SimRecording.h"

namespace tz8::loggersim {
namespace {

constexpr int cPOLL_MS = 5;              // how often the line speed is sampled while nothing arrives
constexpr int cFRAME_GAP_MS = 50;        // a longer pause between bytes starts a new frame
constexpr int cWRITE_TIMEOUT_MS = 2000;  // a reply the program does not take within this is cut off
constexpr size_t cLOG_LIMIT = 20000;     // entries kept in memory (the sink sees every one)

QString RequestName(const std::array<uint8_t, 8>& frame) {
  return QString::number(frame[0] & 0x3F) + "/" + QString::number(frame[1]);
}

}  // namespace

TLoggerSim::TLoggerSim() { RegisterStandardHandlers(FHandlers); }

TLoggerSim::~TLoggerSim() { Stop(); }

bool TLoggerSim::Open(QString* error, const QString& linkPath) { return FPty.Open(linkPath, error); }

bool TLoggerSim::Start(QString* error) {
  if (FThread.joinable()) return true;
  if (FPty.MasterFd() < 0) {
    if (error) *error = QStringLiteral("the pseudo-terminal is not open");
    return false;
  }
  FhWake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (FhWake < 0) {
    if (error) *error = QStringLiteral("eventfd failed");
    return false;
  }
  FbStop = false;
  // Sampled here, not in the thread: the program may open the port and change its speed before the thread runs.
  FiStartBaud = FPty.LineBaud();
  FThread = std::thread([this] {
    try {
      Loop();
    } catch (const std::exception& e) {
      Log(TSimLogKind::Note, 0, {}, QStringLiteral("simulator stopped: ") + QString::fromUtf8(e.what()));
    } catch (...) {
      Log(TSimLogKind::Note, 0, {}, QStringLiteral("simulator stopped: unknown exception"));
    }
  });
  return true;
}

void TLoggerSim::Stop() {
  if (FThread.joinable()) {
    FbStop = true;
    const uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(FhWake, &one, sizeof one);
    FThread.join();
  }
  if (FhWake >= 0) ::close(FhWake);
  FhWake = -1;
}

void TLoggerSim::HangUp() {
  Stop();
  FPty.Close();
}

bool TLoggerSim::AddFaults(const QString& script, QString* error) {
  std::lock_guard lock(FFaultMutex);
  return FFaults.Append(script, error);
}

void TLoggerSim::ClearFaults() {
  std::lock_guard lock(FFaultMutex);
  FFaults.Clear();
}

bool TLoggerSim::FaultsPending() const {
  std::lock_guard lock(FFaultMutex);
  return !FFaults.IsEmpty();
}

void TLoggerSim::SetFrameSink(std::function<void(const TSimFrameLogEntry&)> sink) {
  std::lock_guard lock(FLogMutex);
  FSink = std::move(sink);
}

std::vector<TSimFrameLogEntry> TLoggerSim::FrameLog() const {
  std::lock_guard lock(FLogMutex);
  return {FLog.begin(), FLog.end()};
}

void TLoggerSim::ClearFrameLog() {
  std::lock_guard lock(FLogMutex);
  FLog.clear();
}

int TLoggerSim::RequestCount(int func, int sub) const {
  std::lock_guard lock(FLogMutex);
  int count = 0;
  for (const auto& [key, n] : FRequestCounts)
    if ((func < 0 || key.first == func) && (sub < 0 || key.second == sub)) count += n;
  return count;
}

void TLoggerSim::Log(TSimLogKind kind, int baud, std::vector<uint8_t> bytes, const QString& text) {
  TSimFrameLogEntry entry;
  entry.dTime = std::chrono::duration<double>(TClock::now() - FStartTime).count();
  entry.Kind = kind;
  entry.iBaud = baud;
  entry.Bytes = std::move(bytes);
  entry.sText = text;
  std::lock_guard lock(FLogMutex);
  if (FSink) FSink(entry);
  FLog.push_back(std::move(entry));
  if (FLog.size() > cLOG_LIMIT) FLog.pop_front();
}

void TLoggerSim::Loop() {
  const int master = FPty.MasterFd();
  FLastValid = TClock::now();
  // The speed of the line before the next bytes: a sample taken while no byte was waiting, so every byte read later
  // arrived after it. A sample taken right after a read is a speed at or after the arrival of every byte read.
  // A byte the program has written can still be on its way through the kernel's terminal buffer, where FIONREAD does
  // not see it (the program may have changed its line speed since); poll() moves such bytes to the reading side
  // before it answers, so it is the test for waiting bytes.
  auto pending = [master] {
    pollfd fd{master, POLLIN, 0};
    const int r = ::poll(&fd, 1, 0);
    return r < 0 || (r > 0 && (fd.revents & POLLIN));
  };
  int baudBefore = FiStartBaud;
  Log(TSimLogKind::Note, baudBefore, {}, QStringLiteral("listening on ") + FPty.PortName());
  while (!FbStop) {
    pollfd fds[2] = {{master, POLLIN, 0}, {FhWake, POLLIN, 0}};
    const int r = ::poll(fds, 2, cPOLL_MS);
    if (FbStop) break;
    if (r > 0 && (fds[0].revents & POLLIN)) {
      uint8_t buffer[4096];
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      const int baudAfter = FPty.LineBaud();
      // The next bytes were sent after the last frame taken here: at its speed, unless a speed change among them or
      // a sample below says otherwise.
      if (n > 0)
        if (const int last = OnInput(buffer, size_t(n), baudBefore, baudAfter)) baudBefore = last;
    } else if (r > 0 && (fds[0].revents & (POLLHUP | POLLERR))) {
      ::usleep(cPOLL_MS * 1000);  // no terminal side open: nothing to read
    }
    const int baud = FPty.LineBaud();
    if (!pending()) baudBefore = baud;
    CheckIdle();
  }
}

void TLoggerSim::CheckIdle() {
  const int idleMs = FiIdleResetMs;
  if (idleMs <= 0) return;
  const auto now = TClock::now();
  if (now - FLastValid < std::chrono::milliseconds(idleMs)) return;
  std::lock_guard lock(FLogger.Mutex);
  if (FLogger.iSpeed == 0) return;
  FLogger.iSpeed = 0;
  Log(TSimLogKind::Note, GetBaudRate(0), {},
      QStringLiteral("no valid frame for %1 ms: back to %2 baud").arg(idleMs).arg(GetBaudRate(0)));
}

namespace {
bool IsSpeedChangeAt(const std::vector<uint8_t>& bytes, size_t pos) {
  return pos + 8 <= bytes.size() && bytes[pos] == 0x85 && bytes[pos + 1] == 0x01 && IsReplyCrcOk(bytes.data() + pos, 8);
}
}  // namespace

int TLoggerSim::OnInput(const uint8_t* data, size_t length, int baudBefore, int baudNow) {
  const auto now = TClock::now();
  std::vector<uint8_t> bytes(data, data + length);
  if (now < FSilentUntil) {
    Log(TSimLogKind::Note, baudNow, std::move(bytes), QStringLiteral("ignored (silence)"));
    return 0;
  }
  if (!FPartial.empty() && now - FLastByte > std::chrono::milliseconds(cFRAME_GAP_MS)) {
    Log(TSimLogKind::Note, baudNow, FPartial, QStringLiteral("incomplete frame dropped"));
    FPartial.clear();
  }
  FLastByte = now;
  FPartial.insert(FPartial.end(), bytes.begin(), bytes.end());

  // The line speed changed while these bytes came in. The program changes its line only right after a speed-change
  // request, so the bytes up to the end of the first speed-change frame were sent at the old speed, the rest at the
  // new one.
  size_t oldSpeedEnd = 0;
  if (baudBefore != baudNow) {
    for (size_t pos = 0; pos + 8 <= FPartial.size(); ++pos)
      if (IsSpeedChangeAt(FPartial, pos)) {
        oldSpeedEnd = pos + 8;
        break;
      }
  }
  size_t consumed = 0;
  int lastBaud = 0;
  auto drop = [&](size_t n) {
    FPartial.erase(FPartial.begin(), FPartial.begin() + std::ptrdiff_t(n));
    consumed += n;
  };
  while (FPartial.size() >= 8) {
    const int lineBaud = consumed < oldSpeedEnd ? baudBefore : baudNow;
    lastBaud = lineBaud;
    const int loggerBaud = GetBaudRate(FLogger.SpeedIndex());
    std::array<uint8_t, 8> frame;
    std::copy_n(FPartial.begin(), 8, frame.begin());
    if (lineBaud != loggerBaud) {
      Log(TSimLogKind::Note, lineBaud, {frame.begin(), frame.end()},
          QStringLiteral("discarded: sent at %1 baud, logger at %2 baud").arg(lineBaud).arg(loggerBaud));
      drop(8);
      continue;
    }
    if (std::all_of(frame.begin(), frame.end(), [](uint8_t b) { return b == 0; })) {
      drop(8);
      FLastValid = TClock::now();
      Log(TSimLogKind::Rx, loggerBaud, {frame.begin(), frame.end()}, QStringLiteral("wake-up"));
      continue;
    }
    if ((frame[0] & 0x80) && IsReplyCrcOk(frame.data(), frame.size())) {
      drop(8);
      FLastValid = TClock::now();
      OnRequest(frame, loggerBaud);
      continue;
    }
    Log(TSimLogKind::Note, loggerBaud, {frame[0]}, QStringLiteral("no frame here: byte dropped"));
    drop(1);
  }
  return lastBaud;
}

void TLoggerSim::OnRequest(const std::array<uint8_t, 8>& frame, int baud) {
  TSimRequest request;
  request.Frame = frame;
  const auto* entry = FHandlers.Find(request.Func(), request.Sub());
  const bool hasReply = entry == nullptr || entry->Kind == TSimReplyKind::Reply;
  Log(TSimLogKind::Rx, baud, {frame.begin(), frame.end()}, RequestName(frame));
  {
    std::lock_guard lock(FLogMutex);
    ++FRequestCounts[{request.Func(), request.Sub()}];
  }
  TSimFault fault;
  {
    std::lock_guard lock(FFaultMutex);
    fault = FFaults.Take(request, hasReply);
  }
  if (fault.Kind != TSimFaultKind::Ok) Log(TSimLogKind::Note, baud, {}, QStringLiteral("fault ") + fault.ToText());

  if (fault.Kind == TSimFaultKind::Silence) {
    if (fault.iArg > 0) FSilentUntil = TClock::now() + std::chrono::milliseconds(fault.iArg);
    return;
  }
  if (fault.Kind == TSimFaultKind::Speed) {
    std::lock_guard lock(FLogger.Mutex);
    FLogger.iSpeed = fault.iArg >= 0 ? fault.iArg : (FLogger.iSpeed == 0 ? 4 : 0);
    FLastValid = TClock::now();
    Log(TSimLogKind::Note, baud, {}, QStringLiteral("logger now at %1 baud").arg(GetBaudRate(FLogger.iSpeed)));
    return;
  }

  std::vector<uint8_t> bytes;
  {
    std::lock_guard lock(FLogger.Mutex);
    const int speedBefore = FLogger.iSpeed;
    AdvanceRecording(FLogger);  // a start or stop time that has come
    TSimReply reply(FLogger.bStatus);
    if (entry == nullptr) {
      reply.SetStatus(uint8_t(FLogger.bStatus | cSIM_STATUS_ERROR));
      Log(TSimLogKind::Note, baud, {}, QStringLiteral("unknown request: error status"));
    } else {
      try {
        entry->Handler(FLogger, request, reply);
      } catch (const std::exception& e) {
        Log(TSimLogKind::Note, baud, {}, QStringLiteral("handler failed: ") + QString::fromUtf8(e.what()));
        return;
      } catch (...) {
        Log(TSimLogKind::Note, baud, {}, QStringLiteral("handler failed"));
        return;
      }
    }
    if (FLogger.iSpeed != speedBefore) {
      FLastValid = TClock::now();
      Log(TSimLogKind::Note, baud, {}, QStringLiteral("logger now at %1 baud").arg(GetBaudRate(FLogger.iSpeed)));
    }
    if (reply.bNoReply) return;
    reply.Finish();
    bytes = std::move(reply.Bytes);
  }

  QString note;
  switch (fault.Kind) {
    case TSimFaultKind::Drop:
      Log(TSimLogKind::Note, baud, std::move(bytes), QStringLiteral("reply dropped"));
      return;
    case TSimFaultKind::Short:
      bytes.resize(std::min(bytes.size(), fault.iArg >= 0 ? size_t(fault.iArg) : bytes.size() / 2));
      note = QStringLiteral("cut short");
      break;
    case TSimFaultKind::BadCrc:
      bytes.back() ^= 0x5A;
      note = QStringLiteral("bad CRC-8");
      break;
    case TSimFaultKind::Zero:
      std::fill(bytes.begin(), bytes.end(), uint8_t(0));
      note = QStringLiteral("all zero");
      break;
    case TSimFaultKind::Status:
      bytes[0] = uint8_t(fault.iArg >= 0 ? fault.iArg : cSIM_STATUS_ERROR);
      bytes.back() = CalcCrc8(bytes.data(), uint16_t(bytes.size() - 1));
      note = QStringLiteral("status %1").arg(bytes[0], 2, 16, QChar('0'));
      break;
    default:
      break;
  }
  if (!bytes.empty()) SendReply(bytes, baud, note);
}

void TLoggerSim::SendReply(const std::vector<uint8_t>& bytes, int baud, const QString& note) {
  Log(TSimLogKind::Tx, baud, bytes, note);
  const int master = FPty.MasterFd();
  const auto start = TClock::now();
  const auto byteTime = std::chrono::duration<double>(10.0 / (baud > 0 ? baud : 9600));
  size_t sent = 0;
  while (sent < bytes.size() && !FbStop) {
    const auto now = TClock::now();
    if (now - start > std::chrono::milliseconds(cWRITE_TIMEOUT_MS) + bytes.size() * byteTime) {
      Log(TSimLogKind::Note, baud, {}, QStringLiteral("reply not taken: %1 bytes left").arg(bytes.size() - sent));
      return;
    }
    size_t allowed = bytes.size();
    if (FbPace) {
      // Byte k is complete on the line (k + 1) byte times after the start.
      allowed = std::min(bytes.size(), size_t((now - start) / byteTime));
      if (allowed <= sent) {
        std::this_thread::sleep_until(start + std::chrono::duration_cast<TClock::duration>((sent + 1) * byteTime));
        continue;
      }
    }
    const ssize_t n = ::write(master, bytes.data() + sent, allowed - sent);
    if (n > 0) {
      sent += size_t(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      Log(TSimLogKind::Note, baud, {}, QStringLiteral("write failed"));
      return;
    } else {
      pollfd p{master, POLLOUT, 0};
      ::poll(&p, 1, 10);
    }
  }
}

}  // namespace tz8::loggersim
