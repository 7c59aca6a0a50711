#pragma once
// TCommThread: one command session with one logger over one serial port.
//
// The thread opens the port (9600 baud), runs the command's request sequence (CmdExecute of a subclass), closes
// the port and tells the window what happened with WM_COMMTHREAD messages: cMSG_BAUDRATE 9600, cMSG_START, then
// cMSG_DONE, or cMSG_ERROR with the EKelda code (0 for any other exception). It owns the framing of the logger
// protocol: the fixed 8-byte request with its CRC-8, the wake-up, the checked reply, the endless retry with the
// fall-back to 9600 baud, and the change of line speed.
//
// How a command is built: derive from TCommThread, override CmdExecute and say what to do there through the
// request functions of the protocol module (which call TxRx8 / TxRx and read the reply with GetByte / GetWord), and
// start it with Start(command number). The window creates the thread in its own thread, calls Start, may call
// Terminate (cancel: the next request ends the command with code 3), and otherwise only receives messages. The
// thread object frees itself when it ends (unless SetFreeOnTerminate(false)), so the window must not use it after
// cMSG_DONE or cMSG_ERROR. No exception leaves the thread: every one becomes the thread's error message.
#include <QString>
#include <QThread>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "Exceptions.h"
#include "RS232c.h"
#include "WindowMessage.h"

namespace tz8 {

constexpr int cCOMBUFFER_SIZE = 2000;
using TComBuffer = std::array<uint8_t, cCOMBUFFER_SIZE>;

// Report callback of the window; runs in the worker thread.
using TAddReport = std::function<void(const QString& sText)>;

// Speed indexes: 0 9600, 1 19200, 2 38400, 3 57600, 4 115200, 5 230400 baud; any other index 9600.
int GetBaudRate(int index);

// The request frame: [0] 0x80 + (function & 0x3F), [1] sub-function, [2..6] parameters, [7] CRC-8 of [0..6].
std::array<uint8_t, 8> BuildRequestFrame(uint8_t wbFunc, uint8_t wb1, uint8_t wb2 = 0, uint8_t wb3 = 0, uint8_t wb4 = 0,
                                         uint8_t wb5 = 0, uint8_t wb6 = 0);

// A reply of length bytes ends with the CRC-8 of the bytes before it, so the CRC-8 over all of it is 0.
bool IsReplyCrcOk(const uint8_t* reply, size_t length);

// A status byte that flags an error: normally any of bits 5, 6, 7; with the other family's rule bits 6 and 7 both
// clear.
bool IsStatusError(uint8_t status, bool bStatusRuleB = false);

class TCommThread : public QThread {
  Q_OBJECT
 public:
  // Opens and closes the port sPort itself. hWindow receives the messages (TWindowMessage events); may be null.
  TCommThread(QObject* hWindow, TAddReport pAddReport, const QString& sPort);
  // Works on a handle that stays the caller's: neither opens nor closes it.
  TCommThread(QObject* hWindow, TAddReport pAddReport, TComHandle hPort);
  ~TCommThread() override;

  // FiCmd := iCmd, then the thread runs. Subclasses add overloads that store more arguments first.
  virtual void Start(int iCmd);
  // Cancel: the next request, wake-up or speed setting raises EKelda 3.
  // May be called from any thread, also before Start.
  void Terminate() {
    FbTerminated = true;
    requestInterruption();
  }
  bool Terminated() const { return FbTerminated; }
  // true (the default): the object deletes itself (deleteLater in its owner's thread) when the thread has ended.
  void SetFreeOnTerminate(bool bFree);

  // --- For the command sequence and the protocol module; worker thread only. ---
  // One exchange without retry: false on no, short, bad or all-zero reply; EKelda 5 when a serial call fails.
  bool _TxRx(uint8_t wbFunc, bool bWakeUp, uint16_t wsBack, uint8_t wb1, uint8_t wb2, uint8_t wb3, uint8_t wb4,
             uint8_t wb5, uint8_t wb6);
  // The exchange with retries without limit (only a cancel ends it); the reply of wsBack bytes is in the buffer.
  void TxRx(uint8_t wbFunc, uint16_t wsBack, uint8_t wb1 = 0, uint8_t wb2 = 0, uint8_t wb3 = 0, uint8_t wb4 = 0,
            uint8_t wb5 = 0, uint8_t wb6 = 0);
  void TxRx8(uint8_t wbFunc, uint8_t wb1 = 0, uint8_t wb2 = 0, uint8_t wb3 = 0, uint8_t wb4 = 0, uint8_t wb5 = 0,
             uint8_t wb6 = 0) {
    TxRx(wbFunc, 8, wb1, wb2, wb3, wb4, wb5, wb6);
  }
  void WakeUp();
  // Records the speed index wanted for the following exchanges (the port is changed before the next request).
  void SetSpeed(int speed);
  // Tells the logger the new speed and reopens the port at it.
  void ChangeBaudrate(int speed);

  uint8_t GetByte(uint16_t IX) const;                                 // buffer byte IX
  uint16_t GetWord(uint16_t IX) const;                                // bytes IX, IX + 1 little-endian
  const uint8_t* GetPointer() const { return FacBuffer.data() + 1; }  // first byte after the status byte
  QChar GetChar(uint16_t IX) const;  // printable: 0x10 "°", 32..95 and 97..125 kept, anything else a blank
  void AddReport(const QString& sText);
  // Posts WM_COMMTHREAD with wParam / lParam to the window.
  void PostMessage(int wParam, qintptr lParam);
  void Parameters() {}

  int SpeedAct() const { return FSpeedAct; }
  int Speed() const { return FSpeed; }
  unsigned ErrorCount() const { return FErrCnt; }
  int Command() const { return FiCmd; }

 protected:
  // The thread body: open, cMSG_BAUDRATE, cMSG_START, CmdExecute, close, cMSG_DONE; any exception: cMSG_ERROR.
  virtual void Execute();
  // The command's request sequence; the base raises EKelda 4 (unknown command).
  virtual void CmdExecute();

  int FSpeedAct = 0;
  int FSpeed = 0;
  TComBuffer FacBuffer{};
  TAddReport FAddReport;
  int FiCmd = 0;
  QString FsPort;
  TComHandle FhPort = INVALID_HANDLE_VALUE;
  bool FbOK = true;
  unsigned FwProgres = 0;
  unsigned FErrCnt = 0;
  bool FStatusRuleB = false;
  bool FBaudCmdB = false;

 private:
  void run() final;
  void ClosePort();

  std::atomic<bool> FbTerminated{false};
  TMessagePoster* FPoster;  // FhWindow: delivers to the window in the window's thread
  bool FbBorrowedPort = false;
};

}  // namespace tz8
