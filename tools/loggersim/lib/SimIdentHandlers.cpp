// Identification, status, the text-area read and the speed change.
#include "SimRequests.h"

namespace tz8::loggersim {
namespace {

// 1/0: [1] PC version high, [2..3] class, [4..5] firmware version (high bytes first), [6] PC version low.
void ReadIdent(TSimLogger& l, const TSimRequest&, TSimReply& r) {
  r.Set(1, uint8_t(l.wVersionPC >> 8));
  r.SetWordBE(2, l.wClass);
  r.SetWordBE(4, l.wVersion);
  r.Set(6, uint8_t(l.wVersionPC));
}

// 1/1 (probe, [6] 1): class [2..3], PC version [4..5], high bytes first.
void ReadProbeIdent(TSimLogger& l, const TSimRequest&, TSimReply& r) {
  r.SetWordBE(2, l.wClass);
  r.SetWordBE(4, l.wVersionPC);
}

void ReadMaxSpeed(TSimLogger& l, const TSimRequest&, TSimReply& r) { r.Set(3, l.bMaxSpeed); }

// 1/3: serial number as long 1 (word 3 high, word 1 low).
void ReadSerial(TSimLogger& l, const TSimRequest&, TSimReply& r) { r.SetLong(1, l.dwSerial); }

void ReadAccu(TSimLogger& l, const TSimRequest&, TSimReply& r) {
  r.SetWord(1, l.wAccu);
  r.SetWord(3, l.wCfgWord);
}

void ReadState(TSimLogger& l, const TSimRequest&, TSimReply& r) { r.Set(6, l.bState); }

void ReadRecording(TSimLogger& l, const TSimRequest&, TSimReply& r) {
  r.Set(1, l.bRecCtrl);
  r.SetWord(3, l.wRecPage);
  r.SetWord(5, l.wRamFill);
}

void ReadPages(TSimLogger& l, const TSimRequest&, TSimReply& r) {
  r.SetWord(1, l.wStartPage);
  r.SetWord(3, l.wStopPage);
}

// 3/5 part p: text-area bytes 6p .. 6p + 5 in [1..6].
void ReadTextPart(TSimLogger& l, const TSimRequest& q, TSimReply& r) {
  const size_t part = q[2] & 7;
  for (size_t i = 0; i < 6; ++i) r.Set(1 + i, l.acTextArea[6 * part + i]);
}

// 5/1: the logger listens and answers at the new speed from the next frame on; no reply.
void ChangeSpeed(TSimLogger& l, const TSimRequest& q, TSimReply& r) {
  l.iSpeed = q[2] <= 5 ? q[2] : 0;
  r.NoReply();
}

}  // namespace

void RegisterIdentHandlers(TSimHandlerTable& table) {
  table.Register(1, 0, ReadIdent);
  table.Register(1, 1, ReadProbeIdent);
  table.Register(1, 2, ReadMaxSpeed);
  table.Register(1, 3, ReadSerial);
  table.Register(1, 4, ReadAccu);
  table.Register(2, 0, ReadState);
  table.Register(2, 1, ReadRecording);
  table.Register(2, 3, ReadPages);
  table.Register(3, 5, ReadTextPart);
  table.Register(5, 1, ChangeSpeed, TSimReplyKind::None);
}

}  // namespace tz8::loggersim
