/*
 * Simulates a CRC-16 device on its own pseudo-terminal. Start runs Loop in a thread. Loop polls
 * the terminal, throws away input that arrives while the line is not at 115200 baud, and slides
 * over the buffered bytes in 8-byte windows. Each window that ReadCrc16Frame accepts goes to
 * OnFrame, which builds an 8-byte reply from the request code and writes it back. FiAddress
 * carries state from an indirect request to the fetch that follows it.
 */
#include "SimCrc16Device.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "KeldaProtocol.h"

namespace tz8::loggersim {

namespace {
constexpr int cDEVICE_BAUD = 115200;
constexpr int cPOLL_MS = 5;
}  // namespace

// A second Start while the thread runs does nothing and returns true; Open must come first.
bool TSimCrc16Device::Start(QString* error) {
  if (FThread.joinable()) return true;
  if (FPty.MasterFd() < 0) {
    if (error) *error = QStringLiteral("the pseudo-terminal is not open");
    return false;
  }
  FbStop = false;
  FThread = std::thread([this] { Loop(); });
  return true;
}

void TSimCrc16Device::Stop() {
  // The flag is set before the join; Loop checks it after each poll of at most 5 ms.
  FbStop = true;
  if (FThread.joinable()) FThread.join();
}

void TSimCrc16Device::Loop() {
  const int master = FPty.MasterFd();
  while (!FbStop) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, cPOLL_MS) <= 0 || (p.revents & POLLIN) == 0) {
      if (p.revents & (POLLHUP | POLLERR)) ::usleep(cPOLL_MS * 1000);  // nobody has the terminal side open
      continue;
    }
    uint8_t buffer[256];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) continue;
    // The bytes already collected are dropped too, so a frame is never joined from bytes sent at
    // two speeds.
    if (FPty.LineBaud() != cDEVICE_BAUD) {  // sent at a speed this device does not listen at
      FPartial.clear();
      continue;
    }
    FPartial.insert(FPartial.end(), buffer, buffer + n);
    while (FPartial.size() >= 8) {
      TKeldaRequest rq;
      if (ReadCrc16Frame(std::span<const uint8_t>(FPartial.data(), 8), rq)) {
        OnFrame(FPartial.data());
        // The frame is removed only after OnFrame, because OnFrame reads it through this pointer.
        FPartial.erase(FPartial.begin(), FPartial.begin() + 8);
      } else {
        // One byte is dropped, so the next window starts one byte further on.
        FPartial.erase(FPartial.begin());  // no frame starts here
      }
    }
  }
}

void TSimCrc16Device::OnFrame(const uint8_t* frame) {
  TKeldaRequest rq;
  // The frame was already checked in Loop, so the result is not tested again.
  ReadCrc16Frame(std::span<const uint8_t>(frame, 8), rq);
  ++FiRequests;
  std::array<uint8_t, 8> reply{};
  // The reply echoes the sub-function; its status byte stays 0 unless a branch below refuses the
  // request.
  reply[1] = rq.Sub();
  if (rq.Code() == cRQ16_HANDSHAKE) {
    if (IsCrc16HandshakeRequest(rq))
      PutCrc16HandshakeAnswer(reply);
    else
      reply[0] = cSTATUS16_REFUSED;
  } else if (rq.Code() == cRQ16_IDENT) {
    PutCrc16Class(reply, FwClass);
  } else if (rq.Func() == cRQ16_INDIRECT.Func) {
    // An indirect request only stores the address and answers with an otherwise empty reply; the
    // next fetch reads from that address.
    FiAddress = GetField(rq.Bytes(), cFLD16_ADDRESS);
  } else if (rq.Code() == cRQ16_FETCH) {
    const auto name = std::find(cADDR16_NAME.begin(), cADDR16_NAME.end(), FiAddress);
    if (FiAddress == cADDR16_SERIAL) {
      PutCrc16Serial(reply, FdwSerial);
    } else if (name != cADDR16_NAME.end()) {
      // Position k in the address table selects name bytes 4k to 4k+3. For example, the second
      // address gives bytes 4 to 7 of the 16-byte, blank-padded name.
      const int part = int(name - cADDR16_NAME.begin());
      for (int i = 0; i < 4; ++i) reply[size_t(2 + i)] = uint8_t(FsName[part * 4 + i]);
    } else {
      reply[0] = cSTATUS16_REFUSED;
    }
  } else {
    reply[0] = cSTATUS16_REFUSED;
  }
  FinishCrc16Reply(reply);
  size_t sent = 0;
  // EAGAIN, EINTR and zero-byte writes wait up to 10 ms for room and try again; any other write
  // error drops the rest of the reply.
  while (sent < reply.size() && !FbStop) {
    const ssize_t n = ::write(FPty.MasterFd(), reply.data() + sent, reply.size() - sent);
    if (n > 0) {
      sent += size_t(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else {
      pollfd p{FPty.MasterFd(), POLLOUT, 0};
      ::poll(&p, 1, 10);
    }
  }
}

}  // namespace tz8::loggersim
