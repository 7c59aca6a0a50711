#pragma once
// Serial port and the two checksums of the logger protocols.
//
// A port is a handle (a file descriptor); INVALID_HANDLE_VALUE (-1) means no port. OpenComPort sets the line to
// raw 8N1 at the given speed, takes the port exclusively (flock on the descriptor plus the terminal's exclusive
// flag) and refuses anything that is not a terminal. Reads and writes are blocking with deadlines built like the
// driver time-outs of the open mode: constant + per-byte multiplier (poll() with a deadline).
//
// The functions hold no state of their own beyond the time-outs of each open handle; several threads may use
// them at once, each on its own handle.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tz8 {

using TComHandle = int;
constexpr TComHandle INVALID_HANDLE_VALUE = -1;

// Driver time-outs in milliseconds, with the meaning of the classic serial driver: a read waits at most
// ReadTotalTimeoutConstant + ReadTotalTimeoutMultiplier * bytes (0 and 0: no total limit), and at most
// ReadIntervalTimeout between two bytes (0: no limit). Writes the same with the write pair.
struct TCommTimeouts {
  int ReadIntervalTimeout = 0;
  int ReadTotalTimeoutMultiplier = 0;
  int ReadTotalTimeoutConstant = 0;
  int WriteTotalTimeoutMultiplier = 0;
  int WriteTotalTimeoutConstant = 0;
};

// What an open mode selects.
struct TComPortMode {
  int InQueue = 0;   // driver input buffer wanted (bytes); terminals here have fixed buffers, kept for reference
  int OutQueue = 0;  // driver output buffer wanted (bytes)
  TCommTimeouts Timeouts;
  bool bRts = false;      // raise RTS after DTR
  bool bRtsWait = false;  // wait 500 ms (protocol clock) after raising RTS
};

// Mode 1: protocol thread; mode 3: CRC-8 probe at 9600 baud; mode 2: CRC-16 probe at 115200 baud; 0: no caller.
TComPortMode GetComPortMode(uint8_t mode);

// The device path of a port name: a name starting with "/" is a path already, any other name lies in /dev.
QString ComPortDevicePath(const QString& name);

// Opens the port; INVALID_HANDLE_VALUE when it does not exist, is not a terminal, is in use, or any set-up step
// fails (the port is then closed again). Shows and reports nothing.
TComHandle OpenComPort(const QString& name, int baud, uint8_t mode);

// Closes a handle that is not INVALID_HANDLE_VALUE and sets it to INVALID_HANDLE_VALUE. Clears the terminal's
// exclusive flag first: on a pseudo-terminal whose other side stays open the flag outlives the close and would
// lock out every later open by a user who is not root.
void CloseComPort(TComHandle& handle);

// Stand-ins for the serial driver calls of the protocol. Each returns false when the call fails.
bool ComClearError(TComHandle handle);  // error state (checks the handle)
bool ComPurge(TComHandle handle);       // discards received bytes
bool ComWrite(TComHandle handle, const uint8_t* data, size_t length, size_t* written);
bool ComRead(TComHandle handle, uint8_t* data, size_t length, size_t* read);  // up to length bytes by the deadline
bool ComGetTimeouts(TComHandle handle, TCommTimeouts* timeouts);
bool ComSetTimeouts(TComHandle handle, const TCommTimeouts& timeouts);
bool ComSetBaudRate(TComHandle handle, int baud);

// CRC-8 (reflected polynomial 0x8C, start 0, no final XOR), table driven. A block followed by its own CRC-8 checks
// to 0.
uint8_t CalcCrc8(const uint8_t* data, uint16_t length);
inline uint8_t CalcCrc8(std::span<const uint8_t> data) { return CalcCrc8(data.data(), uint16_t(data.size())); }

// CRC-16 (start 0xFFFF, reflected polynomial 0xA001, no final XOR), bit by bit. UpdateCrc16 folds one byte into a
// running register (for data of any length).
inline uint16_t UpdateCrc16(uint16_t crc, uint8_t b) {
  crc ^= b;
  for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
  return crc;
}
uint16_t CalcCrc16(const uint8_t* data, uint16_t length);
inline uint16_t CalcCrc16(std::span<const uint8_t> data) { return CalcCrc16(data.data(), uint16_t(data.size())); }

}  // namespace tz8
