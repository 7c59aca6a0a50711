#pragma once
// The two probes of the port search, run on one port by a probe thread (KeldaPortList.h):
//
// - The CRC-8 probe at 9600 baud asks the handshake, identification, serial number and name of a logger of this
//   maker, with the ordinary request frames (CRC-8) but without the protocol thread's endless retries: each request
//   is tried at most three times (200 ms pause and two wake-ups after a failed exchange).
// - The CRC-16 probe at 115200 baud asks the handshake, class, serial number and name of the other device family,
//   which frames its requests with a CRC-16 (KeldaProtocol.h) and hands data out through indirect reads.
//
// A probe writes its findings into the port entry and moves its result on as it gets further: mpePORT (the port
// cannot be opened) -> mpeCOM (no valid answer) -> mpeCLASS (a class that is not accepted) or mpeOK. The port is
// closed on every path. Nothing here throws; nothing is shown or reported.
#include <array>
#include <cstdint>

#include "KeldaPortList.h"
#include "KeldaProtocol.h"
#include "RS232c.h"

namespace tz8 {

// Classes the CRC-8 probe identifies: 0x6400, 0x6500, 0x6600..0x6608, 0x660B, 0x660C, 0x660E, 0x6610 and (not in
// the finder's search) 0x6615..0x6617; the prototype class only with the registered prototype PC version.
bool IsProbeClassAccepted(uint16_t deviceClass, uint16_t versionPC, const TPortProbeSettings& settings);
// The classes whose serial number comes from 6/0 (the oldest ones); the others answer 1/3.
bool IsProbeSerialByStartRequest(uint16_t deviceClass);
// The classes whose name the probe reads (0x6601 only from PC version 3.06).
bool IsProbeNameRead(uint16_t deviceClass, uint16_t versionPC);

class TKeldaPortProbe {
 public:
  explicit TKeldaPortProbe(const TPortProbeSettings& settings) : FSettings(settings) {}
  ~TKeldaPortProbe() { CloseComPort(FhPort); }
  TKeldaPortProbe(const TKeldaPortProbe&) = delete;
  TKeldaPortProbe& operator=(const TKeldaPortProbe&) = delete;

  void ProbeCrc8(TKeldaPort& port);
  void ProbeCrc16(TKeldaPort& port);

 private:
  // CRC-8 protocol: one exchange (null request: a wake-up, nothing read), and up to three with pauses.
  bool Exchange8(const TKeldaRequest* request);
  bool Try8(const TKeldaRequest& request);
  void WakeUp() { Exchange8(nullptr); }
  // CRC-16 protocol: one exchange, up to three without pauses, and the indirect read (data in the second reply).
  bool Exchange16(const TKeldaRequest& request);
  bool Try16(const TKeldaRequest& request);
  bool ReadIndirect16(uint8_t address);
  // Opens the port for a probe: result mpePORT when it cannot be opened, else mpeCOM until the probe gets further.
  bool OpenPort(TKeldaPort& port, int baud, uint8_t mode);
  // Reads 8 bytes into the buffer; false when fewer arrive or the port fails.
  bool Read8();
  bool Purge();

  const TPortProbeSettings& FSettings;
  std::array<uint8_t, 100> FacBuffer{};  // request and reply
  TComHandle FhPort = INVALID_HANDLE_VALUE;
};

}  // namespace tz8
