// The port probe's requests: the handshake, and the serial number of the oldest classes.
// (Identification 1/1, serial number 1/3 and the name parts 3/5 are answered by SimIdentHandlers.cpp.)
#include "KeldaPortProbe.h"
#include "KeldaProtocol.h"
#include "SimRequests.h"

namespace tz8::loggersim {
namespace {

TKeldaRequest RequestOf(const TSimRequest& q) { return TKeldaRequest::FromFrame(q.Frame); }

// 0/6: a logger answers only the probe's own handshake bytes.
void Handshake(TSimLogger& l, const TSimRequest& q, TSimReply& r) {
  if (!IsProbeHandshakeRequest(RequestOf(q))) {
    r.SetStatus(uint8_t(l.bStatus | cSIM_STATUS_ERROR));
    return;
  }
  PutProbeHandshakeAnswer(r.Bytes);
}

}  // namespace

void RegisterProbeHandlers(TSimHandlerTable& table) {
  table.Register(cRQ_HANDSHAKE.Func, cRQ_HANDSHAKE.Sub, Handshake);
  // 6/0 with 0x10 gives the serial number (long 3) of the oldest classes; every other 6/0 goes on to the handler
  // registered before (starting a recording).
  const TSimHandlerTable::TEntry* before = table.Find(cRQ_START.Func, cRQ_START.Sub);
  TSimHandler next = before != nullptr ? before->Handler : TSimHandler{};
  table.Register(cRQ_START.Func, cRQ_START.Sub, [next](TSimLogger& l, const TSimRequest& q, TSimReply& r) {
    if (IsProbeSerialRequest(RequestOf(q)) && IsProbeSerialByStartRequest(l.wClass)) {
      r.SetLong(cRPL_PROBE_SERIAL.Pos, l.dwSerial);
    } else if (next) {
      next(l, q, r);
    } else {
      r.SetStatus(uint8_t(l.bStatus | cSIM_STATUS_ERROR));
    }
  });
}

}  // namespace tz8::loggersim
