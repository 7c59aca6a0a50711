/*
 * Runs one device command over a serial line in a worker thread. Start stores the command and
 * starts the thread, and Execute opens or borrows the port, posts the start baud rate and start,
 * runs CmdExecute, closes the port and posts done or error to the window. Each request is an
 * 8-byte frame sent by _TxRx; TxRx repeats it until a reply passes the length, CRC and all-zero
 * checks. SetSpeed only records a wanted speed index, which TxRx applies through ChangeBaudrate
 * before a send once the previous exchange succeeded. Replies stay in FacBuffer for GetByte,
 * GetWord and GetChar.
 */
#include "CommThreadCrc8.h"

#include <stdexcept>

#include "ProtocolClock.h"
#include "WorkerThread.h"

namespace tz8 {
namespace {
// The speed-change request: function 5 (session and line), sub-function 1, byte 2 the speed index. No reply.
constexpr uint8_t cFUNC_LINE = 5;
constexpr uint8_t cSUB_SPEED = 1;
// The other family's speed-change request.
constexpr uint8_t cFUNC_STATUS = 2;
constexpr uint8_t cSUB_SPEED_B = 0x20;
constexpr int cWAIT_SPEED_CHANGE_MS = 100;
constexpr int cWAIT_FALLBACK_MS = 2000;
constexpr uint8_t cOPEN_MODE_PROTOCOL = 1;
}  // namespace

// Index 0 and any unknown index give 9600; for example, 4 gives 115200 and 7 gives 9600.
int GetBaudRate(int index) {
  switch (index) {
    case 1:
      return 19200;
    case 2:
      return 38400;
    case 3:
      return 57600;
    case 4:
      return 115200;
    case 5:
      return 230400;
    default:
      return 9600;
  }
}

// Example: wbFunc 0x45 is masked to 0x05 and sent as 0x85; byte 7 holds the CRC-8 of bytes 0 to 6.
std::array<uint8_t, 8> BuildRequestFrame(uint8_t wbFunc, uint8_t wb1, uint8_t wb2, uint8_t wb3, uint8_t wb4,
                                         uint8_t wb5, uint8_t wb6) {
  std::array<uint8_t, 8> frame{uint8_t(0x80 + (wbFunc & 0x3F)), wb1, wb2, wb3, wb4, wb5, wb6, 0};
  frame[7] = CalcCrc8(frame.data(), 7);
  return frame;
}

// A reply that ends with its own CRC byte checks to zero. The 0xFFFF cap keeps the length within
// CalcCrc8's 16-bit count, and an empty reply fails.
bool IsReplyCrcOk(const uint8_t* reply, size_t length) {
  return length > 0 && length <= 0xFFFF && CalcCrc8(reply, uint16_t(length)) == 0;
}

// Example: status 0x40 is an error under the default rule (a bit in 0xE0 is set) but not under
// rule B (a bit in 0xC0 is set).
bool IsStatusError(uint8_t status, bool bStatusRuleB) {
  return bStatusRuleB ? (status & 0xC0) == 0 : (status & 0xE0) != 0;
}

TCommThread::TCommThread(QObject* hWindow, TAddReport pAddReport, const QString& sPort)
    : FAddReport(std::move(pAddReport)), FsPort(sPort), FPoster(new TMessagePoster(hWindow, this)) {
  SetFreeOnTerminate(true);
}

// The thread never closes a borrowed handle, and it changes that handle's speed in place.
TCommThread::TCommThread(QObject* hWindow, TAddReport pAddReport, TComHandle hPort)
    : FAddReport(std::move(pAddReport)),
      FhPort(hPort),
      FPoster(new TMessagePoster(hWindow, this)),
      FbBorrowedPort(true) {
  SetFreeOnTerminate(true);
}

TCommThread::~TCommThread() {
  // Only reached while running when the owner deletes a thread it should have let finish: end it cleanly.
  Terminate();
  wait();
}

void TCommThread::SetFreeOnTerminate(bool bFree) { SetThreadFreeOnTerminate(*this, bFree); }

void TCommThread::Start(int iCmd) {
  FiCmd = iCmd;
  start();
}

void TCommThread::run() {
  RunThreadBody([this] { Execute(); });
}

void TCommThread::AddReport(const QString& sText) {
  if (FAddReport) FAddReport(sText);
}

void TCommThread::PostMessage(int wParam, qintptr lParam) { FPoster->PostMessage(WM_COMMTHREAD, wParam, lParam); }

void TCommThread::ClosePort() {
  if (!FbBorrowedPort) CloseComPort(FhPort);
}

// Every run resets the counters and speed state. The port is closed on the failure path before the
// exception is re-thrown, so both paths release it.
void TCommThread::Execute() {
  const auto caught = RunCatching([this] {
    AddReport(QStringLiteral("Start.."));
    FwProgres = 0;
    FErrCnt = 0;
    FSpeed = 0;
    FSpeedAct = 0;
    FbOK = true;
    if (!FsPort.isEmpty()) FhPort = OpenComPort(FsPort, GetBaudRate(0), cOPEN_MODE_PROTOCOL);
    if (FhPort == INVALID_HANDLE_VALUE) throw EKelda(cERR_PORT_OPEN);
    PostMessage(cMSG_BAUDRATE, GetBaudRate(0));
    PostMessage(cMSG_START, FiCmd);
    try {
      CmdExecute();
    } catch (...) {
      ClosePort();
      throw;
    }
    ClosePort();
    PostMessage(cMSG_DONE, FiCmd);
  });
  if (!caught) return;
  SetLastExceptionText(caught->sMessage);
  // The report callback is the window's code: even its failure must not leave the thread.
  RunCatching([&] {
    AddReport(QStringLiteral("Exception #") + QString::number(caught->iCode) + QStringLiteral(" : ") +
              caught->sMessage);
  });
  PostMessage(cMSG_ERROR, caught->iCode);
}

void TCommThread::CmdExecute() { throw EKelda(cERR_UNKNOWN_COMMAND); }

// A wake-up sends eight zero bytes instead of a frame and reads nothing, as does wsBack 0. The
// purge drops stale input so that it cannot be read as part of this reply.
bool TCommThread::_TxRx(uint8_t wbFunc, bool bWakeUp, uint16_t wsBack, uint8_t wb1, uint8_t wb2, uint8_t wb3,
                        uint8_t wb4, uint8_t wb5, uint8_t wb6) {
  if (wsBack > FacBuffer.size()) throw std::length_error("reply longer than the communication buffer");
  if (!ComClearError(FhPort)) throw EKelda(cERR_SERIAL_IO, QStringLiteral("ClearCommError"));
  if (!ComPurge(FhPort)) throw EKelda(cERR_SERIAL_IO, QStringLiteral("PurgeComm"));
  if (bWakeUp) {
    std::fill_n(FacBuffer.begin(), 8, uint8_t(0));
  } else {
    const auto frame = BuildRequestFrame(wbFunc, wb1, wb2, wb3, wb4, wb5, wb6);
    std::copy(frame.begin(), frame.end(), FacBuffer.begin());
  }
  size_t written = 0;
  if (!ComWrite(FhPort, FacBuffer.data(), 8, &written)) throw EKelda(cERR_SERIAL_IO, QStringLiteral("WriteFile"));
  if (written != 8) throw EKelda(cERR_SERIAL_IO, QStringLiteral("WriteFile <> 8"));
  if (bWakeUp || wsBack == 0) return true;

  size_t read = 0;
  if (!ComRead(FhPort, FacBuffer.data(), wsBack, &read)) throw EKelda(cERR_SERIAL_IO, QStringLiteral("ReadFile"));
  // Timeout, short reply and bad CRC each return false, so TxRx retries rather than throwing.
  if (read == 0) {
    AddReport(QStringLiteral("Timeout"));
    return false;
  }
  if (read < wsBack) {
    AddReport(QStringLiteral("bad length"));
    return false;
  }
  if (!IsReplyCrcOk(FacBuffer.data(), wsBack)) {
    AddReport(QStringLiteral("bad crc8"));
    return false;
  }
  // A line that answers only with zeros counts as no answer (eight zeros pass the CRC-8 test).
  if (std::all_of(FacBuffer.begin(), FacBuffer.begin() + 8, [](uint8_t b) { return b == 0; })) return false;
  return true;
}

void TCommThread::TxRx(uint8_t wbFunc, uint16_t wsBack, uint8_t wb1, uint8_t wb2, uint8_t wb3, uint8_t wb4, uint8_t wb5,
                       uint8_t wb6) {
  // i counts the failed tries of this call. The loop ends only on success or cancellation. After
  // more than three failures at a non-zero speed, it falls back to index 0 and waits 2 s;
  // FSpeedAct is then 0, so later failures only wake the line. FbOK stays false until a reply
  // arrives, which holds back any new speed change.
  int i = 0;
  for (;;) {
    if (Terminated()) throw EKelda(cERR_CANCEL);
    if (FbOK && FSpeed != FSpeedAct) ChangeBaudrate(FSpeed);
    if (_TxRx(wbFunc, false, wsBack, wb1, wb2, wb3, wb4, wb5, wb6)) break;
    FbOK = false;
    ++FErrCnt;
    AddReport(QStringLiteral("#") + QString::number(FErrCnt));
    ++i;
    if (i > 3 && FSpeedAct != 0) {
      ChangeBaudrate(0);
      TProtocolClock::Sleep(cWAIT_FALLBACK_MS);
      WakeUp();
      WakeUp();
      AddReport(QStringLiteral(">5"));
    } else {
      WakeUp();
      WakeUp();
      AddReport(QStringLiteral("Sleep 0"));
    }
  }
  // A request without a reply leaves FbOK and the status unchecked.
  if (wsBack == 0) return;
  FbOK = true;
  if (IsStatusError(FacBuffer[0], FStatusRuleB)) {
    AddReport(QStringLiteral("Exception 1"));
    throw EKelda(cERR_LOGGER_EXCEPTION);
  }
  if (i > 0) AddReport(QStringLiteral("ok ") + QString::number(i));
}

void TCommThread::WakeUp() {
  if (Terminated()) throw EKelda(cERR_CANCEL);
  _TxRx(0, true, 0, 0, 0, 0, 0, 0, 0);
}

// Example: SetSpeed(7) gives 9600, the same as index 0, so it is stored as 0. Under rule B any
// non-zero wish becomes 4, the only speed change that family is sent.
void TCommThread::SetSpeed(int speed) {
  if (Terminated()) throw EKelda(cERR_CANCEL);
  if (GetBaudRate(speed) == GetBaudRate(0)) speed = 0;
  FSpeed = (FStatusRuleB && speed != 0) ? 4 : speed;
}

// The request goes out at the old speed, and the port switches after a 100 ms pause. Under rule B,
// a return to 0 sends nothing and only switches the local port.
void TCommThread::ChangeBaudrate(int speed) {
  if (FStatusRuleB) {
    if (speed == 4) _TxRx(cFUNC_LINE, false, 0, cSUB_SPEED, 0, 0, 0, 0, 0);
  } else if (FBaudCmdB) {
    _TxRx(cFUNC_STATUS, false, 0, cSUB_SPEED_B, uint8_t(speed), 0, 0, 0, 0);
  } else {
    _TxRx(cFUNC_LINE, false, 0, cSUB_SPEED, uint8_t(speed), 0, 0, 0, 0);
  }
  if (FbBorrowedPort) {
    // The handle is the caller's: change its line in place instead of closing it.
    TProtocolClock::Sleep(cWAIT_SPEED_CHANGE_MS);
    ComSetBaudRate(FhPort, GetBaudRate(speed));
  } else {
    CloseComPort(FhPort);
    TProtocolClock::Sleep(cWAIT_SPEED_CHANGE_MS);
    // Not checked: when the reopen fails, the next exchange fails with EKelda 5.
    FhPort = OpenComPort(FsPort, GetBaudRate(speed), cOPEN_MODE_PROTOCOL);
  }
  FSpeedAct = speed;
  PostMessage(cMSG_BAUDRATE, GetBaudRate(speed));
}

uint8_t TCommThread::GetByte(uint16_t IX) const { return FacBuffer.at(IX); }

// Little-endian: bytes 0x34 then 0x12 give 0x1234. at() throws when IX + 1 is past the buffer.
uint16_t TCommThread::GetWord(uint16_t IX) const {
  return uint16_t(FacBuffer.at(IX) | (FacBuffer.at(size_t(IX) + 1) << 8));
}

// Byte 0x10 shows as a degree sign, and bytes 32 to 95 and 97 to 125 show as themselves. Any other
// byte becomes a space.
QChar TCommThread::GetChar(uint16_t IX) const {
  const uint8_t b = FacBuffer.at(IX);
  if (b == 0x10) return QChar(0x00B0);
  if ((b >= 32 && b <= 95) || (b >= 97 && b <= 125)) return QChar(b);
  return QChar(' ');
}

}  // namespace tz8
