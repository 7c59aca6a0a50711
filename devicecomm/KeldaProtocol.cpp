/*
 * Encodes and decodes the fields of the eight-byte request and reply frames: typed fields at fixed
 * positions, identity blocks, the probe requests of both device families, requests whose bytes are
 * computed, clock and calendar values, and text areas. Most Get functions have a Put counterpart
 * that writes the same positions. Times travel as the year minus 2000 with zero-based month and
 * day, and bytes that name no valid time either make the Get fail or fall back to a fixed date.
 * The CRC-16 helpers reframe an ordinary request: its first six bytes are kept and a CRC-16 takes
 * the place of the rest.
 */
#include "KeldaProtocol.h"

#include <algorithm>
#include <cmath>

#include "CommThreadCrc8.h"
#include "Convert.h"
#include "KeldaDateTime.h"
#include "RS232c.h"
#include "Win1252.h"

namespace tz8 {

namespace {
constexpr double cDate2000 = 36526.0;  // 2000-01-01
}  // namespace

// ---- fields ---------------------------------------------------------------------------------------------------

uint8_t GetField(std::span<const uint8_t> b, TField<uint8_t> f) { return b[f.Pos]; }
uint16_t GetField(std::span<const uint8_t> b, TField<uint16_t> f) { return BytesToWord(b[f.Pos + 1], b[f.Pos]); }
int16_t GetField(std::span<const uint8_t> b, TField<int16_t> f) {
  return static_cast<int16_t>(BytesToWord(b[f.Pos + 1], b[f.Pos]));
}
uint32_t GetField(std::span<const uint8_t> b, TField<uint32_t> f) {
  return BytesToLong(b[f.Pos + 3], b[f.Pos + 2], b[f.Pos + 1], b[f.Pos]);
}
float GetField(std::span<const uint8_t> b, TField<float> f) {
  return BytesToSingle(b[f.Pos + 3], b[f.Pos + 2], b[f.Pos + 1], b[f.Pos]);
}
QByteArray GetField(std::span<const uint8_t> b, TTextField f) {
  // Copies f.Len raw bytes from f.Pos with no trimming; the probes clean them up with
  // BytesToTrimmedText.
  return QByteArray(reinterpret_cast<const char*>(b.data() + f.Pos), f.Len);
}

void PutField(std::span<uint8_t> b, TField<uint8_t> f, uint8_t v) { b[f.Pos] = v; }
void PutField(std::span<uint8_t> b, TField<uint16_t> f, uint16_t v) {
  b[f.Pos] = static_cast<uint8_t>(v);
  b[f.Pos + 1] = static_cast<uint8_t>(v >> 8);
}
void PutField(std::span<uint8_t> b, TField<int16_t> f, int16_t v) {
  PutField(b, TField<uint16_t>{f.Pos}, static_cast<uint16_t>(v));
}
// Least significant byte first: 0x12345678 becomes 78 56 34 12 from f.Pos on.
void PutField(std::span<uint8_t> b, TField<uint32_t> f, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[f.Pos + i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutField(std::span<uint8_t> b, TField<float> f, float v) {
  SingleToBytes(v, b[f.Pos + 3], b[f.Pos + 2], b[f.Pos + 1], b[f.Pos]);
}
void PutField(std::span<uint8_t> b, TTextField f, std::span<const uint8_t> bytes) {
  // Source bytes beyond f.Len are dropped, and a short source is padded with spaces, so the whole
  // field is always written; for example "AB" into a 4-byte field gives "AB" and two spaces.
  for (int i = 0; i < f.Len; ++i) b[f.Pos + i] = i < static_cast<int>(bytes.size()) ? bytes[i] : uint8_t{' '};
}

// Compares the byte at first.Pos and the one after it, the same two positions SetGuard writes.
bool HasGuard(std::span<const uint8_t> b, TField<uint8_t> first, const TGuard& guard) {
  return b[first.Pos] == guard[0] && b[first.Pos + 1] == guard[1];
}

std::array<uint8_t, 8> TKeldaRequest::Frame() const {
  return BuildRequestFrame(B[0], B[1], B[2], B[3], B[4], B[5], B[6]);
}

TKeldaRequest TKeldaRequest::FromFrame(std::span<const uint8_t> frame) {
  TKeldaRequest r;
  for (int i = 0; i < 7; ++i) r.B[i] = frame[i];
  // Only the low six bits of the code byte are kept, so bits above them in a received frame do not
  // change the request code. Bytes 1 to 6 are copied unchanged.
  r.B[0] = frame[0] & 0x3F;
  return r;
}

TKeldaRequest& TKeldaRequest::Set(TTextField f, std::span<const uint8_t> bytes) {
  PutField(B, f, bytes);
  return *this;
}

TKeldaRequest& TKeldaRequest::SetGuard(TField<uint8_t> first, const TGuard& guard) {
  B[first.Pos] = guard[0];
  B[first.Pos + 1] = guard[1];
  return *this;
}

TKeldaReply& TKeldaReply::Set(TTextField f, std::span<const uint8_t> bytes) {
  PutField(B, f, bytes);
  return *this;
}

// ---- identification -------------------------------------------------------------------------------------------

TIdent GetIdent(std::span<const uint8_t> reply) {
  // The class sits in bytes 2 and 3 and the version in bytes 4 and 5. The PC version is split
  // around them in bytes 1 and 6, the same positions PutIdent writes, high byte first.
  return {BytesToWord(reply[2], reply[3]), BytesToWord(reply[4], reply[5]), BytesToWord(reply[1], reply[6])};
}

void PutIdent(std::span<uint8_t> reply, const TIdent& id) {
  reply[2] = static_cast<uint8_t>(id.Class >> 8);
  reply[3] = static_cast<uint8_t>(id.Class);
  reply[4] = static_cast<uint8_t>(id.Ver >> 8);
  reply[5] = static_cast<uint8_t>(id.Ver);
  reply[1] = static_cast<uint8_t>(id.VerPC >> 8);
  reply[6] = static_cast<uint8_t>(id.VerPC);
}

TIdent GetProbeIdent(std::span<const uint8_t> reply) {
  // The probe identity carries no firmware version, so Ver is 0, and the PC version comes from
  // bytes 4 and 5, where the full identity keeps the firmware version.
  return {BytesToWord(reply[2], reply[3]), 0, BytesToWord(reply[4], reply[5])};
}

void PutProbeIdent(std::span<uint8_t> reply, const TIdent& id) {
  reply[2] = static_cast<uint8_t>(id.Class >> 8);
  reply[3] = static_cast<uint8_t>(id.Class);
  reply[4] = static_cast<uint8_t>(id.VerPC >> 8);
  reply[5] = static_cast<uint8_t>(id.VerPC);
}

// ---- port probe ----------------------------------------------------------------------------------------------

TKeldaRequest MakeProbeHandshakeRequest() {
  TKeldaRequest rq(cRQ_HANDSHAKE);
  // The handshake pattern fills the request from byte 2 on; IsProbeHandshakeRequest compares the
  // same span.
  std::copy(cPROBE_HANDSHAKE.begin(), cPROBE_HANDSHAKE.end(), rq.B.begin() + 2);
  return rq;
}

bool IsProbeHandshakeRequest(const TKeldaRequest& rq) {
  return rq.Code() == cRQ_HANDSHAKE && std::equal(cPROBE_HANDSHAKE.begin(), cPROBE_HANDSHAKE.end(), rq.B.begin() + 2);
}

bool IsProbeHandshakeAnswer(std::span<const uint8_t> reply) {
  // The size check keeps a short reply from being indexed; the answer sits in bytes 2 and 3.
  return reply.size() >= 4 && reply[2] == cPROBE_ANSWER[0] && reply[3] == cPROBE_ANSWER[1];
}

void PutProbeHandshakeAnswer(std::span<uint8_t> reply) {
  reply[2] = cPROBE_ANSWER[0];
  reply[3] = cPROBE_ANSWER[1];
}

TKeldaRequest MakeProbeIdentRequest() { return TKeldaRequest(cRQ_PROBE_IDENT).Set(cFLD_PROBE_IDENT, uint8_t{1}); }

TKeldaRequest MakeProbeSerialRequest() { return TKeldaRequest(cRQ_START).Set(cFLD_PROBE_SERIAL, cPROBE_SERIAL_FLAG); }

bool IsProbeSerialRequest(const TKeldaRequest& rq) {
  return rq.Code() == cRQ_START && GetField(rq.Bytes(), cFLD_PROBE_SERIAL) == cPROBE_SERIAL_FLAG;
}

TKeldaRequest MakeTextPartRequest(uint8_t part) { return TKeldaRequest(cRQ_TEXT_PART).Set(cFLD_PART, part); }

// ---- the other device family's probe ---------------------------------------------------------------------------

namespace {
uint16_t Crc16Of6(std::span<const uint8_t> b) { return CalcCrc16(b.data(), 6); }
// A frame counts only when it has exactly eight bytes and bytes 6 and 7 equal the CRC-16 of bytes
// 0 to 5.
bool Crc16Checks(std::span<const uint8_t> b) { return b.size() == 8 && BytesToWord(b[6], b[7]) == Crc16Of6(b); }
}  // namespace

std::array<uint8_t, 8> BuildCrc16Frame(const TKeldaRequest& rq) {
  std::array<uint8_t, 8> f{};
  const auto bytes = rq.Frame();
  // Only the first six bytes of the ordinary frame are kept. The CRC-16 replaces its last two
  // bytes, with the high byte in byte 6.
  std::copy_n(bytes.begin(), 6, f.begin());
  const uint16_t crc = Crc16Of6(f);
  f[6] = static_cast<uint8_t>(crc >> 8);
  f[7] = static_cast<uint8_t>(crc);
  return f;
}

bool ReadCrc16Frame(std::span<const uint8_t> frame, TKeldaRequest& rq) {
  // Unlike IsCrc16ReplyOk, this accepts a frame only when the reply status bit is set. The seventh
  // request byte is zero because the CRC-16 frame carries none.
  if (!Crc16Checks(frame) || (frame[0] & cSTATUS16_REPLY) == 0) return false;
  rq = TKeldaRequest::FromFrame(std::array<uint8_t, 7>{frame[0], frame[1], frame[2], frame[3], frame[4], frame[5], 0});
  return true;
}

// A reply is good when its CRC-16 checks and the reply status bit is clear.
bool IsCrc16ReplyOk(std::span<const uint8_t> reply) { return Crc16Checks(reply) && (reply[0] & cSTATUS16_REPLY) == 0; }

void FinishCrc16Reply(std::span<uint8_t> reply) {
  const uint16_t crc = Crc16Of6(reply);
  reply[6] = static_cast<uint8_t>(crc >> 8);
  reply[7] = static_cast<uint8_t>(crc);
}

TKeldaRequest MakeCrc16HandshakeRequest() {
  TKeldaRequest rq(cRQ16_HANDSHAKE);
  // This family's handshake drops the first byte of the shared pattern and places the rest from
  // byte 2 on. Its answer comes one byte earlier than the CRC-8 one, in bytes 1 and 2.
  std::copy(cPROBE_HANDSHAKE.begin() + 1, cPROBE_HANDSHAKE.end(), rq.B.begin() + 2);
  return rq;
}

bool IsCrc16HandshakeRequest(const TKeldaRequest& rq) {
  return rq.Code() == cRQ16_HANDSHAKE &&
         std::equal(cPROBE_HANDSHAKE.begin() + 1, cPROBE_HANDSHAKE.end(), rq.B.begin() + 2);
}

bool IsCrc16HandshakeAnswer(std::span<const uint8_t> reply) {
  return reply.size() >= 3 && reply[1] == cPROBE_ANSWER[0] && reply[2] == cPROBE_ANSWER[1];
}

void PutCrc16HandshakeAnswer(std::span<uint8_t> reply) {
  reply[1] = cPROBE_ANSWER[0];
  reply[2] = cPROBE_ANSWER[1];
}

TKeldaRequest MakeCrc16IdentRequest() { return TKeldaRequest(cRQ16_IDENT).Set(cFLD16_IDENT, uint8_t{1}); }

uint16_t GetCrc16Class(std::span<const uint8_t> reply) { return BytesToWord(reply[2], reply[3]); }

void PutCrc16Class(std::span<uint8_t> reply, uint16_t deviceClass) {
  reply[2] = static_cast<uint8_t>(deviceClass >> 8);
  reply[3] = static_cast<uint8_t>(deviceClass);
}

TKeldaRequest MakeCrc16IndirectRequest(uint8_t address) {
  return TKeldaRequest(cRQ16_INDIRECT).Set(cFLD16_ADDRESS, address);
}

TKeldaRequest MakeCrc16FetchRequest() { return TKeldaRequest(cRQ16_FETCH); }

uint32_t GetCrc16Serial(std::span<const uint8_t> reply) {
  // A 24-bit number, high byte first: bytes 01 02 03 give 0x010203 = 66051.
  return (uint32_t(reply[2]) << 16) | (uint32_t(reply[3]) << 8) | reply[4];
}

void PutCrc16Serial(std::span<uint8_t> reply, uint32_t serial) {
  reply[2] = static_cast<uint8_t>(serial >> 16);
  reply[3] = static_cast<uint8_t>(serial >> 8);
  reply[4] = static_cast<uint8_t>(serial);
}

// ---- requests with computed bytes ------------------------------------------------------------------------------

TKeldaRequest MakeTimerMaskRequest(uint8_t timer, uint16_t mask) {
  // Use is 0 when the mask is empty, 2 for timer 7 and 1 for any other timer; for example, timer 3
  // with mask 0x0005 gets 1.
  const uint8_t use = mask == 0 ? 0 : (timer == 7 ? 2 : 1);
  return TKeldaRequest(cRQ_SET_TIMER_MASK).Set(cFLD_TIMER, timer).Set(cFLD_TIMER_USE, use).Set(cFLD_TIMER_TASKS, mask);
}

// Three bits each: the recording mode goes in bits 0 to 2 and the alarm mode in bits 3 to 5. Rec 5
// and alarm 3 give 5 + 8*3 = 29, and UnpackLimitModes turns 29 back into 5 and 3. Higher bits of
// either input are dropped.
uint8_t PackLimitModes(uint8_t rec, uint8_t alarm) { return static_cast<uint8_t>((rec & 7) + 8 * (alarm & 7)); }

void UnpackLimitModes(uint8_t modes, uint8_t& rec, uint8_t& alarm) {
  rec = modes & 7;
  alarm = (modes >> 3) & 7;
}

TKeldaRequest MakeGuardedRequest(TRequestCode code, const TGuard& guard, uint8_t block) {
  return TKeldaRequest(code).Set(cFLD_BLOCK, block).SetGuard(cFLD_GUARD1, guard);
}

TKeldaRequest MakeEraseRequest(uint16_t page) {
  return TKeldaRequest(cRQ_FORMAT_ERASE).Set(cFLD_ERASE_PAGE, page).SetGuard(cFLD_FORMAT_GUARD1, cFORMAT_GUARD);
}

// ---- times ----------------------------------------------------------------------------------------------------

namespace {
// The fields of a value; 2000-01-01 00:00 for a value that names no date.
TDateTimeParts Parts(double value) {
  TDateTimeParts p;
  if (!TryDecodeDateTime(value, p)) p = TDateTimeParts{2000, 1, 1, 0, 0, 0, 0, 7};
  return p;
}

bool Encode(int year, int month, int day, int hour, int minute, int second, double& value) {
  return TryEncodeDateTime(year, month, day, hour, minute, second, 0, value);
}
}  // namespace

namespace {
// The year is sent as its offset from 2000, so only the years 2000 to 2255 fit the byte.
uint8_t YearByte(int year) { return static_cast<uint8_t>(year - 2000); }
}  // namespace

bool GetClock(std::span<const uint8_t> reply, double& value) {
  // Byte 1 holds the second, byte 2 the minute and byte 3 the hour. Bytes 4 and 5 hold the
  // zero-based day and month, and byte 6 the year offset. The result is false when these bytes
  // name no valid time.
  return Encode(reply[6] + 2000, reply[5] + 1, reply[4] + 1, reply[3], reply[2], reply[1], value);
}

void PutClock(std::span<uint8_t> reply, double value) {
  const TDateTimeParts f = Parts(value);
  reply[1] = static_cast<uint8_t>(f.Second);
  reply[2] = static_cast<uint8_t>(f.Minute);
  reply[3] = static_cast<uint8_t>(f.Hour);
  reply[4] = static_cast<uint8_t>(f.Day - 1);
  reply[5] = static_cast<uint8_t>(f.Month - 1);
  reply[6] = YearByte(f.Year);
}

void PutPackedClock(std::span<uint8_t> request, double value) {
  const TDateTimeParts f = Parts(value);
  request[2] = static_cast<uint8_t>(f.Minute);
  // The seconds get no byte of their own: their low three bits ride in bits 5 to 7 of the hour
  // byte, and the next three bits in bits 5 to 7 of the day byte. For 13:07:45 on day 12, 45 % 8 =
  // 5 gives 13 + 160 = 173, and 45 / 8 = 5 gives 11 + 160 = 171.
  request[3] = static_cast<uint8_t>(f.Hour + 32 * (f.Second % 8));
  request[4] = static_cast<uint8_t>((f.Day - 1) + 32 * ((f.Second / 8) % 8));
  request[5] = static_cast<uint8_t>(f.Month - 1);
  request[6] = YearByte(f.Year);
}

bool GetPackedClock(std::span<const uint8_t> request, double& value) {
  // Undoes PutPackedClock: 173 >> 5 = 5 and 171 >> 5 = 5 give 5 + 8*5 = 45 seconds. The low five
  // bits give hour 13 and day 11 + 1 = 12.
  const int second = (request[3] >> 5) + 8 * (request[4] >> 5);
  return Encode(request[6] + 2000, request[5] + 1, (request[4] & 0x1F) + 1, request[3] & 0x1F, request[2], second,
                value);
}

// Same layout as the clock but without seconds: byte 1 is not written, and GetMinuteTime reads the
// seconds back as 0.
void PutMinuteTime(std::span<uint8_t> b, double value) {
  const TDateTimeParts f = Parts(value);
  b[2] = static_cast<uint8_t>(f.Minute);
  b[3] = static_cast<uint8_t>(f.Hour);
  b[4] = static_cast<uint8_t>(f.Day - 1);
  b[5] = static_cast<uint8_t>(f.Month - 1);
  b[6] = YearByte(f.Year);
}

bool GetMinuteTime(std::span<const uint8_t> b, double& value) {
  return Encode(b[6] + 2000, b[5] + 1, b[4] + 1, b[3], b[2], 0, value);
}

// ---- text area ------------------------------------------------------------------------------------------------

QByteArray TextToBytes(const QString& text, int len) {
  // The text is converted to the single-byte code page first, then cut or space-padded to exactly
  // len bytes; for example, "Hi" with len 5 gives "Hi" and three spaces.
  QByteArray b = ToWin1252(text).left(len);
  if (b.size() < len) b.append(len - b.size(), ' ');
  return b;
}

namespace {
// Any byte up to and including the space counts as blank, control bytes and NUL among them. The
// unsigned cast keeps bytes from 0x80 up from counting as blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

// Blanks are stripped from both ends before decoding, so a name padded with spaces or NULs comes
// back bare. An all-blank input gives an empty string.
QString BytesToTrimmedText(const QByteArray& bytes) {
  qsizetype a = 0, e = bytes.size();
  while (a < e && IsBlank(bytes[a])) ++a;
  while (e > a && IsBlank(bytes[e - 1])) --e;
  return FromWin1252(bytes.mid(a, e - a));
}

QString BytesToRightTrimmedText(const QByteArray& bytes) {
  // Only trailing blanks are removed; leading spaces stay.
  qsizetype e = bytes.size();
  while (e > 0 && IsBlank(bytes[e - 1])) --e;
  return FromWin1252(bytes.left(e));
}

std::array<uint8_t, 4> CalDateToBytes(double date) {
  // The time of day is dropped first. A date outside the years 2000 to 2099 gives four zero bytes.
  // Otherwise the bytes are the year offset, the zero-based month and day, and a zero fourth byte;
  // for example, year 2031, month 3, day 5 become 31, 2, 4, 0.
  const TDateTimeParts f = Parts(std::floor(date));
  if (f.Year < 2000 || f.Year > 2099 || f.Month < 1 || f.Month > 12 || f.Day < 1 || f.Day > 31) return {0, 0, 0, 0};
  return {YearByte(f.Year), static_cast<uint8_t>(f.Month - 1), static_cast<uint8_t>(f.Day - 1), 0};
}

double BytesToCalDate(uint8_t y, uint8_t m, uint8_t d) {
  double v = 0;
  // Bytes that name no valid date fall back to cDate2000 rather than failing.
  if (Encode(y + 2000, m + 1, d + 1, 0, 0, 0, v)) return v;
  return cDate2000;
}

}  // namespace tz8
