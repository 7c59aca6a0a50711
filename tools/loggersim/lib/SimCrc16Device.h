#pragma once
// A device of the other family that the port search probes with CRC-16 frames at 115200 baud, on a
// pseudo-terminal of its own. It answers the probe's handshake, class request and indirect reads (serial number and
// name), and ignores bytes that arrive at any other line speed.
//
// Use in a test:
//     TSimCrc16Device device;
//     ASSERT_TRUE(device.Open(&error));
//     device.SetSerial(0x123456);
//     ASSERT_TRUE(device.Start(&error));
//     ... probe device.PortName() ...
#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "SimPty.h"

namespace tz8::loggersim {

class TSimCrc16Device {
 public:
  TSimCrc16Device() = default;
  TSimCrc16Device(const TSimCrc16Device&) = delete;
  TSimCrc16Device& operator=(const TSimCrc16Device&) = delete;
  ~TSimCrc16Device() { Stop(); }

  bool Open(QString* error, const QString& linkPath = QString()) { return FPty.Open(linkPath, error); }
  QString PortName() const { return FPty.PortName(); }
  bool Start(QString* error = nullptr);
  void Stop();

  // Set before Start.
  void SetClass(uint16_t deviceClass) { FwClass = deviceClass; }
  void SetSerial(uint32_t serial) { FdwSerial = serial & 0xFFFFFF; }
  void SetName(const QByteArray& name) { FsName = name.left(16).leftJustified(16, ' '); }

  // Valid requests received so far.
  int RequestCount() const { return FiRequests; }

 private:
  void Loop();
  void OnFrame(const uint8_t* frame);

  TSimPty FPty;
  uint16_t FwClass = 1;
  uint32_t FdwSerial = 0x0A0B0C;
  QByteArray FsName = QByteArray("VALVE-SIM").leftJustified(16, ' ');
  int FiAddress = -1;  // address of the last indirect read, fetched by 10/0
  std::vector<uint8_t> FPartial;
  std::atomic<int> FiRequests{0};
  std::atomic<bool> FbStop{false};
  std::thread FThread;
};

}  // namespace tz8::loggersim
