/*
 * Runs the CRC-8 and CRC-16 identification probes on one port and holds the class rules they
 * apply. Each probe opens the port, keeps its handle in FhPort for the exchange helpers, and goes
 * through handshake, identity, serial number and name. Every step must succeed before the next one
 * runs, and each step writes what it learned into the entry before the result moves on to mpeOK.
 * Replies land in the first eight bytes of FacBuffer, and the probe reads them through a span
 * after each exchange. A field must therefore be taken before the next request overwrites it.
 */
#include "KeldaPortProbe.h"

#include <algorithm>

#include "CommThreadCrc8.h"
#include "KeldaID.h"
#include "ProtocolClock.h"

namespace tz8 {

namespace {

constexpr int cPROBE8_BAUD = 9600;
constexpr uint8_t cPROBE8_MODE = 3;
constexpr int cPROBE16_BAUD = 115200;
constexpr uint8_t cPROBE16_MODE = 2;
constexpr int cTRIES = 3;
constexpr int cRETRY_PAUSE_MS = 200;     // after a failed CRC-8 exchange
constexpr int cINDIRECT_PAUSE_MS = 100;  // between an indirect read and its fetch
constexpr uint16_t cNAME_FROM_VERSION_6601 = 0x0306;
constexpr int cNAME_PARTS = 2;  // 3/5 parts 0 and 1: the 12 name characters

bool InRange(uint16_t c, uint16_t from, uint16_t until) { return c >= from && c <= until; }

// Closes the port on every way out of a probe.
struct TPortCloser {
  TComHandle& Handle;
  ~TPortCloser() { CloseComPort(Handle); }
};

}  // namespace

// The prototype is tested first. versionPC is widened to int, so the default PrototypeVersionPC of
// -1 matches no reply, and the prototype is refused unless a version is set.
bool IsProbeClassAccepted(uint16_t c, uint16_t versionPC, const TPortProbeSettings& settings) {
  if (c == cCLASS_PROTOTYPE) return int(versionPC) == settings.PrototypeVersionPC;
  // Outside the finder's search these classes pass here, although the list below leaves them out.
  if (InRange(c, 0x6615, 0x6617)) return !settings.FinderBuild;
  return c == 0x6400 || c == 0x6500 || InRange(c, 0x6600, 0x6608) || c == 0x660B || c == 0x660C || c == cCLASS_TZ8 ||
         c == 0x6610;
}

bool IsProbeSerialByStartRequest(uint16_t c) { return c == 0x6400 || c == 0x6500 || c == 0x6600; }

bool IsProbeNameRead(uint16_t c, uint16_t versionPC) {
  if (c == 0x6601) return versionPC >= cNAME_FROM_VERSION_6601;
  return InRange(c, 0x6603, 0x6607) || c == 0x660B || c == cCLASS_TZ8 || InRange(c, 0x6615, 0x6617);
}

// ---- CRC-8 probe -------------------------------------------------------------------------------------------------

bool TKeldaPortProbe::Purge() { return ComClearError(FhPort) && ComPurge(FhPort); }

bool TKeldaPortProbe::Read8() {
  size_t read = 0;
  return ComRead(FhPort, FacBuffer.data(), 8, &read) && read >= 8;
}

// Purging first keeps stale bytes out of the reply. A null request writes a value-initialised
// frame and returns after the write, reading nothing. A reply must be eight bytes whose CRC-8 over
// all of them comes out 0, and a reply whose bytes are all zero counts as no answer.
bool TKeldaPortProbe::Exchange8(const TKeldaRequest* request) {
  if (!Purge()) return false;
  const std::array<uint8_t, 8> frame = request != nullptr ? request->Frame() : std::array<uint8_t, 8>{};
  size_t written = 0;
  if (!ComWrite(FhPort, frame.data(), frame.size(), &written) || written != frame.size()) return false;
  if (request == nullptr) return true;
  if (!Read8() || CalcCrc8(FacBuffer.data(), 8) != 0) return false;
  return std::any_of(FacBuffer.begin(), FacBuffer.begin() + 8, [](uint8_t b) { return b != 0; });
}

// The pause and the two wake-ups follow every failed exchange, the third one included, so a silent
// port costs three 200 ms pauses per request.
bool TKeldaPortProbe::Try8(const TKeldaRequest& request) {
  for (int i = 0; i < cTRIES; ++i) {
    if (Exchange8(&request)) return true;
    TProtocolClock::Sleep(cRETRY_PAUSE_MS);
    WakeUp();
    WakeUp();
  }
  return false;
}

bool TKeldaPortProbe::OpenPort(TKeldaPort& port, int baud, uint8_t mode) {
  // Set before the open so that a failure leaves mpePORT. Success moves to mpeCOM, which stays if
  // any later step fails, even when class or serial are already filled.
  port.error = mpePORT;
  FhPort = OpenComPort(port.port, baud, mode);
  if (FhPort == INVALID_HANDLE_VALUE) return false;
  port.error = mpeCOM;
  return true;
}

void TKeldaPortProbe::ProbeCrc8(TKeldaPort& port) {
  const std::span<const uint8_t> reply(FacBuffer.data(), 8);
  if (!OpenPort(port, cPROBE8_BAUD, cPROBE8_MODE)) return;
  // Declared only after a successful open, so the closer closes just the handle this probe opened.
  TPortCloser closer{FhPort};
  WakeUp();
  WakeUp();

  if (!Try8(MakeProbeHandshakeRequest()) || !IsProbeHandshakeAnswer(reply)) return;

  if (!Try8(MakeProbeIdentRequest())) return;
  const TIdent ident = GetProbeIdent(reply);
  port.id_class = ident.Class;
  port.id_ver_pc = ident.VerPC;
  if (!IsProbeClassAccepted(port.id_class, port.id_ver_pc, FSettings) || !IsValidClass(port, FSettings.Classes)) {
    port.error = mpeCLASS;
    return;
  }

  // The prototype class asks for no serial number, so its id_sn keeps whatever value the entry
  // already held.
  if (IsProbeSerialByStartRequest(port.id_class)) {
    if (!Try8(MakeProbeSerialRequest())) return;
    port.id_sn = GetField(reply, cRPL_PROBE_SERIAL);
  } else if (port.id_class != cCLASS_PROTOTYPE) {
    if (!Try8(TKeldaRequest(cRQ_SERIAL))) return;
    port.id_sn = GetField(reply, cRPL_SERIAL);
  }

  if (IsProbeNameRead(port.id_class, port.id_ver_pc)) {
    QByteArray name;
    for (uint8_t part = 0; part < cNAME_PARTS; ++part) {
      if (!Try8(MakeTextPartRequest(part))) return;
      name += GetField(reply, cRPL_TEXT_PART);
    }
    port.id_name = BytesToTrimmedText(name);
  }
  port.error = mpeOK;
}

// ---- CRC-16 probe ------------------------------------------------------------------------------------------------

bool TKeldaPortProbe::Exchange16(const TKeldaRequest& request) {
  if (!Purge()) return false;
  const std::array<uint8_t, 8> frame = BuildCrc16Frame(request);
  size_t written = 0;
  if (!ComWrite(FhPort, frame.data(), frame.size(), &written) || written != frame.size()) return false;
  return Read8() && IsCrc16ReplyOk(std::span<const uint8_t>(FacBuffer.data(), 8));
}

bool TKeldaPortProbe::Try16(const TKeldaRequest& request) {
  for (int i = 0; i < cTRIES; ++i)
    if (Exchange16(request)) return true;
  return false;
}

bool TKeldaPortProbe::ReadIndirect16(uint8_t address) {
  // The refusal bit in the status byte of either reply fails the read. The data come in the fetch
  // reply, which is asked for 100 ms after the indirect request.
  if (!Try16(MakeCrc16IndirectRequest(address)) || (FacBuffer[0] & cSTATUS16_REFUSED) != 0) return false;
  TProtocolClock::Sleep(cINDIRECT_PAUSE_MS);
  return Try16(MakeCrc16FetchRequest()) && (FacBuffer[0] & cSTATUS16_REFUSED) == 0;
}

void TKeldaPortProbe::ProbeCrc16(TKeldaPort& port) {
  const std::span<const uint8_t> reply(FacBuffer.data(), 8);
  if (!OpenPort(port, cPROBE16_BAUD, cPROBE16_MODE)) return;
  TPortCloser closer{FhPort};

  if (!Try16(MakeCrc16HandshakeRequest()) || !IsCrc16HandshakeAnswer(reply)) return;

  if (!Try16(MakeCrc16IdentRequest())) return;
  port.id_class = GetCrc16Class(reply);
  // Only the one CRC-16 device class is taken. The accepted-class list is consulted only in
  // mptLIST mode; the other modes take that class whatever the list says.
  if (port.id_class != cCLASS16_DEVICE || (FSettings.Mode == mptLIST && !IsValidClass(port, FSettings.Classes))) {
    port.error = mpeCLASS;
    return;
  }

  if (!ReadIndirect16(cADDR16_SERIAL)) return;
  port.id_sn = GetCrc16Serial(reply);

  QByteArray name;
  for (uint8_t address : cADDR16_NAME) {
    if (!ReadIndirect16(address)) return;
    name += GetField(reply, cRPL16_NAME_PART);
  }
  port.id_name = BytesToTrimmedText(name);
  port.error = mpeOK;
}

}  // namespace tz8
