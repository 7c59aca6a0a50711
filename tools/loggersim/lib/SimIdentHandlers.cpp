// Identification, status, the text-area read and the speed change. Requests are read and replies built with the
// protocol module's fields, the same the command threads use.
#include "KeldaProtocol.h"
#include "SimRequests.h"

namespace tz8::loggersim {
namespace {

TKeldaRequest RequestOf(const TSimRequest& q) { return TKeldaRequest::FromFrame(q.Frame); }

// 1/0: [1] PC version high, [2..3] class, [4..5] firmware version (high bytes first), [6] PC version low.
void ReadIdent(TSimLogger& l, const TSimRequest&, TSimReply& r) {
  PutIdent(r.Bytes, TIdent{l.wClass, l.wVersion, l.wVersionPC});
}

// 1/1 (probe, [6] 1): class [2..3], PC version [4..5], high bytes first.
void ReadProbeIdent(TSimLogger& l, const TSimRequest&, TSimReply& r) {
  PutProbeIdent(r.Bytes, TIdent{l.wClass, 0, l.wVersionPC});
}

void ReadMaxSpeed(TSimLogger& l, const TSimRequest&, TSimReply& r) { PutField(r.Bytes, cRPL_SPEED_INDEX, l.bMaxSpeed); }

// 1/3: serial number as long 1 (word 3 high, word 1 low).
void ReadSerial(TSimLogger& l, const TSimRequest&, TSimReply& r) { PutField(r.Bytes, cRPL_SERIAL, l.dwSerial); }

void ReadAccu(TSimLogger& l, const TSimRequest&, TSimReply& r) {
  PutField(r.Bytes, cRPL_ACCU, l.wAccu);
  PutField(r.Bytes, cRPL_CONFIG_WORD, l.wCfgWord);
}

void ReadState(TSimLogger& l, const TSimRequest&, TSimReply& r) { PutField(r.Bytes, cRPL_STATE, l.bState); }

void ReadRecording(TSimLogger& l, const TSimRequest&, TSimReply& r) {
  PutField(r.Bytes, cRPL_REC_CTRL, l.bRecCtrl);
  PutField(r.Bytes, cRPL_REC_PAGE, l.wRecPage);
  PutField(r.Bytes, cRPL_RAM_FILL, l.wRamFill);
}

void ReadPages(TSimLogger& l, const TSimRequest&, TSimReply& r) {
  PutField(r.Bytes, cRPL_START_PAGE, l.wStartPage);
  PutField(r.Bytes, cRPL_STOP_PAGE, l.wStopPage);
}

// 3/5 part p (0..7): text-area bytes 6p .. 6p + 5.
void ReadTextPart(TSimLogger& l, const TSimRequest& q, TSimReply& r) {
  const size_t part = GetField(RequestOf(q).B, cFLD_PART) & 7;
  PutField(r.Bytes, cRPL_TEXT_PART,
           std::span<const uint8_t>(l.acTextArea).subspan(cTEXT_PART_SIZE * part, cTEXT_PART_SIZE));
}

// 5/1: the logger listens and answers at the new speed from the next frame on; no reply.
void ChangeSpeed(TSimLogger& l, const TSimRequest& q, TSimReply& r) {
  const uint8_t speed = GetField(RequestOf(q).B, cFLD_SPEED);
  l.iSpeed = speed <= 5 ? speed : 0;
  r.NoReply();
}

void Register(TSimHandlerTable& table, TRequestCode code, TSimHandler handler,
              TSimReplyKind kind = TSimReplyKind::Reply) {
  table.Register(code.Func, code.Sub, std::move(handler), kind);
}

}  // namespace

void RegisterIdentHandlers(TSimHandlerTable& table) {
  Register(table, cRQ_IDENT, ReadIdent);
  Register(table, cRQ_PROBE_IDENT, ReadProbeIdent);
  Register(table, cRQ_SPEED_INDEX, ReadMaxSpeed);
  Register(table, cRQ_SERIAL, ReadSerial);
  Register(table, cRQ_CONFIG, ReadAccu);
  Register(table, cRQ_STATE, ReadState);
  Register(table, cRQ_REC_STATUS, ReadRecording);
  Register(table, cRQ_PAGE_RANGE, ReadPages);
  Register(table, cRQ_TEXT_PART, ReadTextPart);
  Register(table, cRQ_SPEED, ChangeSpeed, TSimReplyKind::None);
}

}  // namespace tz8::loggersim
