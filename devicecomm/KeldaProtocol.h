#pragma once
// The logger protocol's vocabulary: every request the suite sends, the fields of each request and reply, the
// fixed guard bytes, and the conversions of times, dates and texts inside frames. Pure functions over bytes,
// used by the command threads to build requests and read replies, and by the logger simulator to read the same
// requests and build its replies.
//
// A request is a function f and a sub-function s (frame byte 1) with parameters in frame bytes 2..6; the framing
// (0x80 + f in byte 0, CRC-8 in byte 7) belongs to the protocol thread. Reply byte 0 is the status byte, byte 7
// the CRC-8. Words, smallints, longs and singles inside frames are little-endian; request bytes not named are 0.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>

namespace tz8 {

// ---- guard bytes -----------------------------------------------------------------------------------------------
// Fixed byte pairs by which the logger accepts some requests.
using TGuard = std::array<uint8_t, 2>;
constexpr TGuard cSESSION_GUARD{0x5A, 0xC3};        // [3..4] of 5/5 and 5/4
constexpr TGuard cRESTART_GUARD{0xB0, 0x07};        // [3..4] of 5/2
constexpr TGuard cSERVICE_GUARD{0x53, 0x76};        // [3..4] of 15/0 when entering service mode
constexpr TGuard cSERVICE_BLOCK_GUARD{0xE1, 0x1E};  // [3..4] of 15/7 and 15/6
constexpr TGuard cFORMAT_GUARD{0xF0, 0x6D};         // [5..6] of 10/6
// The port probe: request bytes [2..6] of 0/6 and the answer bytes [2], [3] of its reply.
constexpr std::array<uint8_t, 5> cPROBE_HANDSHAKE{0x54, 0x5A, 0x38, 0x3F, 0x21};
constexpr std::array<uint8_t, 2> cPROBE_ANSWER{0x4B, 0x38};

// ---- request codes ---------------------------------------------------------------------------------------------
struct TRequestCode {
  uint8_t Func;
  uint8_t Sub;
  friend constexpr bool operator==(TRequestCode, TRequestCode) = default;
};

// Function 0: handshake.
constexpr TRequestCode cRQ_HANDSHAKE{0, 6};
// Function 1: identification.
constexpr TRequestCode cRQ_IDENT{1, 0};
constexpr TRequestCode cRQ_PROBE_IDENT{1, 1};
constexpr TRequestCode cRQ_SPEED_INDEX{1, 2};
constexpr TRequestCode cRQ_SERIAL{1, 3};
constexpr TRequestCode cRQ_CONFIG{1, 4};
// Function 2: status and live values.
constexpr TRequestCode cRQ_STATE{2, 0};
constexpr TRequestCode cRQ_REC_STATUS{2, 1};
constexpr TRequestCode cRQ_LIVE_VALUES{2, 2};
constexpr TRequestCode cRQ_PAGE_RANGE{2, 3};
// Function 3: configuration read.
constexpr TRequestCode cRQ_TIMER_MASK{3, 0};
constexpr TRequestCode cRQ_TIMER_PERIOD{3, 1};
constexpr TRequestCode cRQ_REC_MODES{3, 2};
constexpr TRequestCode cRQ_TEXT_PART{3, 5};
constexpr TRequestCode cRQ_DISPLAY{3, 6};
constexpr TRequestCode cRQ_VIEWS{3, 7};
constexpr TRequestCode cRQ_ACC{3, 8};
constexpr TRequestCode cRQ_ADC{3, 10};
constexpr TRequestCode cRQ_USER_CFG{3, 14};
// Function 4: configuration write.
constexpr TRequestCode cRQ_SET_TIMER_MASK{4, 0};
constexpr TRequestCode cRQ_SET_TIMER_PERIOD{4, 1};
constexpr TRequestCode cRQ_SET_REC_MODES{4, 2};
constexpr TRequestCode cRQ_SET_TEXT_WORD{4, 5};
constexpr TRequestCode cRQ_SET_DISPLAY{4, 6};
constexpr TRequestCode cRQ_SET_VIEWS{4, 7};
constexpr TRequestCode cRQ_SET_ACC{4, 8};
constexpr TRequestCode cRQ_SET_ADC{4, 10};
constexpr TRequestCode cRQ_SET_HUMIDITY{4, 12};
constexpr TRequestCode cRQ_SET_USER_CFG{4, 14};
// Function 5: session and line.
constexpr TRequestCode cRQ_SPEED{5, 1};
constexpr TRequestCode cRQ_RESTART{5, 2};
constexpr TRequestCode cRQ_END_BLOCK{5, 4};
constexpr TRequestCode cRQ_BEGIN_BLOCK{5, 5};
// Function 6: control.
constexpr TRequestCode cRQ_START{6, 0};
constexpr TRequestCode cRQ_STOP{6, 1};
constexpr TRequestCode cRQ_MEASURE{6, 3};
constexpr TRequestCode cRQ_SWITCH_OFF{6, 4};
// Function 7: channel description in force and factory description ([2] = channel).
constexpr TRequestCode cRQ_CHANNEL_MASK{7, 0};
constexpr TRequestCode cRQ_CHANNEL_TASK{7, 1};
constexpr TRequestCode cRQ_INFO_NAME{7, 2};
constexpr TRequestCode cRQ_INFO_UNIT{7, 3};
constexpr TRequestCode cRQ_INFO_GAIN{7, 4};
constexpr TRequestCode cRQ_INFO_OFS{7, 5};
constexpr TRequestCode cRQ_DEVICE_NAME{7, 6};
constexpr TRequestCode cRQ_DEVICE_UNIT{7, 7};
constexpr TRequestCode cRQ_DEVICE_GAIN{7, 8};
constexpr TRequestCode cRQ_DEVICE_OFS{7, 9};
// Function 8: user channel settings read ([2] = channel, except 8/20).
constexpr TRequestCode cRQ_BASE_NAME{8, 0};
constexpr TRequestCode cRQ_BASE_UNIT{8, 2};
constexpr TRequestCode cRQ_BASE_GAIN{8, 4};
constexpr TRequestCode cRQ_BASE_OFS{8, 5};
constexpr TRequestCode cRQ_DISP_NAME{8, 6};
constexpr TRequestCode cRQ_DISP_UNIT{8, 8};
constexpr TRequestCode cRQ_DISP_GAIN{8, 10};
constexpr TRequestCode cRQ_DISP_OFS{8, 11};
constexpr TRequestCode cRQ_CAL_P1S{8, 12};
constexpr TRequestCode cRQ_CAL_P1I{8, 13};
constexpr TRequestCode cRQ_CAL_P2S{8, 14};
constexpr TRequestCode cRQ_CAL_P2I{8, 15};
constexpr TRequestCode cRQ_LIMIT_MASK{8, 20};
constexpr TRequestCode cRQ_LIMITS{8, 21};
// Function 9: user channel settings write ([2] = channel, except 9/20). Base: 9/0..9/5, display: 9/6..9/11.
constexpr uint8_t cSUB_BASE_FIRST = 0;
constexpr uint8_t cSUB_DISP_FIRST = 6;
constexpr TRequestCode cRQ_SET_NAME1{9, 0};  // + cSUB_BASE_FIRST or cSUB_DISP_FIRST
constexpr TRequestCode cRQ_SET_NAME2{9, 1};
constexpr TRequestCode cRQ_SET_UNIT1{9, 2};
constexpr TRequestCode cRQ_SET_UNIT2{9, 3};
constexpr TRequestCode cRQ_SET_GAIN{9, 4};
constexpr TRequestCode cRQ_SET_OFS{9, 5};
constexpr TRequestCode cRQ_SET_CAL_P1S{9, 12};
constexpr TRequestCode cRQ_SET_CAL_P1I{9, 13};
constexpr TRequestCode cRQ_SET_CAL_P2S{9, 14};
constexpr TRequestCode cRQ_SET_CAL_P2I_OFF{9, 15};
constexpr TRequestCode cRQ_SET_CAL_P2I_ON{9, 16};
constexpr TRequestCode cRQ_CLEAR_LIMITS{9, 20};
constexpr TRequestCode cRQ_SET_LIMIT{9, 21};
// Function 10: formatting.
constexpr TRequestCode cRQ_FORMAT_BEGIN{10, 1};
constexpr TRequestCode cRQ_FORMAT_END{10, 2};
constexpr TRequestCode cRQ_FORMAT_READY{10, 3};
constexpr TRequestCode cRQ_FORMAT_ERASE{10, 6};
// Function 11: memory read (the memory reader). The reply has length + 2 bytes: the status byte, the data, the CRC-8.
constexpr TRequestCode cRQ_MEMORY_READ{11, 0};
// Function 12: clock read; function 13: clock write.
constexpr TRequestCode cRQ_CLOCK{12, 0};
constexpr TRequestCode cRQ_START_TIME{12, 3};
constexpr TRequestCode cRQ_STOP_TIME{12, 4};
constexpr TRequestCode cRQ_SET_CLOCK{13, 0};
constexpr TRequestCode cRQ_SET_START_TIME{13, 2};
constexpr TRequestCode cRQ_SET_STOP_TIME{13, 4};
// Function 15: service data.
constexpr TRequestCode cRQ_SERVICE_MODE{15, 0};
constexpr TRequestCode cRQ_INT_CHANNELS{15, 1};
constexpr TRequestCode cRQ_SET_INT_CHANNELS{15, 2};
constexpr TRequestCode cRQ_INT_CONFIG{15, 3};
constexpr TRequestCode cRQ_SET_INT_CONFIG{15, 4};
constexpr TRequestCode cRQ_SET_SERIAL{15, 5};
constexpr TRequestCode cRQ_SERVICE_END_BLOCK{15, 6};
constexpr TRequestCode cRQ_SERVICE_BEGIN_BLOCK{15, 7};
constexpr TRequestCode cRQ_SET_DEVICE_NAME1{15, 11};
constexpr TRequestCode cRQ_SET_DEVICE_NAME2{15, 12};
constexpr TRequestCode cRQ_SET_DEVICE_UNIT1{15, 13};
constexpr TRequestCode cRQ_SET_DEVICE_UNIT2{15, 14};
constexpr TRequestCode cRQ_SET_DEVICE_GAIN{15, 15};
constexpr TRequestCode cRQ_SET_DEVICE_OFS{15, 16};
constexpr TRequestCode cRQ_SET_SERVICE_TEXT_WORD{15, 20};

// Configuration blocks of 5/5 ... 5/4.
constexpr uint8_t cCONFIG_BLOCK_GENERAL = 0;
constexpr uint8_t cCONFIG_BLOCK_DISPLAY = 1;
constexpr uint8_t cCONFIG_BLOCK_BASE = 2;
constexpr uint8_t cCONFIG_BLOCK_CALIBRATION = 3;
constexpr uint8_t cCONFIG_BLOCK_DISP_INFO = 4;
// Service blocks of 15/7 ... 15/6.
constexpr uint8_t cSERVICE_BLOCK_INTERNAL = 1;
constexpr uint8_t cSERVICE_BLOCK_FACTORY = 2;

// ---- fields --------------------------------------------------------------------------------------------------
// A value of type T at a byte position of a request or reply (multi-byte values little-endian).
template <typename T>
struct TField {
  uint8_t Pos;
};
// Bytes [Pos .. Pos + Len - 1] taken as 8-bit characters.
struct TTextField {
  uint8_t Pos;
  uint8_t Len;
};

// Request parameters.
constexpr TField<uint8_t> cFLD_CHANNEL{2};  // channel of functions 7, 8, 9, 15
constexpr TField<uint8_t> cFLD_TIMER{2};    // timer of 3/0, 3/1, 4/0, 4/1
constexpr TField<uint8_t> cFLD_PART{2};     // six-byte part of the text area, 3/5
constexpr TField<uint8_t> cFLD_WORD{2};     // four-byte word of the text area, 4/5 and 15/20
constexpr TField<uint8_t> cFLD_GROUP{2};    // group of four display views, 3/7 and 4/7
constexpr TField<uint8_t> cFLD_BLOCK{2};    // block of 5/5, 5/4, 15/7, 15/6
constexpr TField<uint8_t> cFLD_SPEED{2};    // speed index of 5/1
constexpr std::array<TField<uint8_t>, 3> cFLD_LIVE_CHANNELS{{{2}, {3}, {4}}};  // 2/2
constexpr TField<uint8_t> cFLD_GUARD1{3};  // guard pair of 5/2, 5/5, 5/4, 15/0, 15/7, 15/6
constexpr TField<uint8_t> cFLD_GUARD2{4};
constexpr TField<uint8_t> cFLD_FORMAT_GUARD1{5};  // guard pair of 10/6
constexpr TField<uint8_t> cFLD_FORMAT_GUARD2{6};
constexpr TField<uint8_t> cFLD_TIMER_USE{3};     // 4/0: 0 no task, 1 tasks, 2 tasks on timer 7
constexpr TField<uint16_t> cFLD_TIMER_TASKS{5};  // 4/0 task mask; also word 5 of the 3/0 reply
constexpr TField<uint32_t> cFLD_PERIOD{3};       // 4/1 period; also long 3 of the 3/1 reply
constexpr TField<uint8_t> cFLD_START_MODE{2};    // 4/2 and the 3/2 reply
constexpr TField<uint8_t> cFLD_STOP_MODE{3};
constexpr TField<uint8_t> cFLD_REC_OPT{4};
constexpr TTextField cFLD_TEXT_WORD{3, 4};  // 4/5 and 15/20: four text-area bytes
constexpr TField<uint8_t> cFLD_VW_CTRL{3};  // 4/6 and the 3/6 reply
constexpr TField<uint8_t> cFLD_VW_DMV_VIEW{4};
constexpr TField<uint8_t> cFLD_VW_DMC_CHANNEL{5};
constexpr TTextField cFLD_VIEWS{3, 4};         // 4/7 and the 3/7 reply: four views
constexpr TField<uint8_t> cFLD_ACC_SPEED{3};   // 4/8: 1 fast, 2 peak, 0 slow
constexpr TField<uint8_t> cFLD_ADC_SELECT{2};  // 4/10: 0 fast rate, 1 pre-trigger time
constexpr TField<uint16_t> cFLD_ADC_VALUE{3};
constexpr TField<uint8_t> cFLD_HUMIDITY_FAST{3};  // 4/12
constexpr TField<uint8_t> cFLD_USER_CFG_LOW{3};   // 4/14: the low byte of the user configuration word twice
constexpr TField<uint8_t> cFLD_USER_CFG_LOW2{4};
constexpr TField<uint16_t> cFLD_MEASURE_MASK{3};  // 6/3
constexpr TField<uint8_t> cFLD_PROBE_SERIAL{3};   // 6/0 with 0x10: the port probe's serial-number request
constexpr uint8_t cPROBE_SERIAL_FLAG = 0x10;
constexpr TField<uint8_t> cFLD_PROBE_IDENT{6};  // 1/1 with 1
constexpr TField<uint8_t> cFLD_INFO_BYTE{3};    // display format (9/0, 15/11, 15/13) or option (9/1, 15/12, 15/14)
constexpr TTextField cFLD_TEXT3{4, 3};          // three name or unit characters
constexpr TField<float> cFLD_VALUE{3};          // gain, offset, calibration points (9/4.., 15/15, 15/16)
constexpr TField<uint8_t> cFLD_LIMIT_WHICH{3};  // 9/21: 0 limit 1 with modes, 1 limit 2
constexpr TField<uint8_t> cFLD_LIMIT_MODES{4};
constexpr TField<int16_t> cFLD_LIMIT_RAW{5};
constexpr TField<uint32_t> cFLD_CLEAR_LIMITS{3};  // 9/20: all 0xFF
constexpr uint32_t cCLEAR_LIMITS_VALUE = 0xFFFFFFFF;
constexpr TField<uint16_t> cFLD_ERASE_PAGE{3};    // 10/6
constexpr TField<uint8_t> cFLD_MEMORY_SOURCE{2};  // 11/0: 0 a flash page, 1 the page the logger fills in RAM
constexpr uint8_t cMEMORY_FLASH = 0;
constexpr uint8_t cMEMORY_RAM = 1;
constexpr TField<uint16_t> cFLD_MEMORY_PAGE{3};     // 11/0 flash page number (0 for the RAM page)
constexpr TField<uint16_t> cFLD_MEMORY_LENGTH{5};   // 11/0 bytes to read
constexpr TField<uint16_t> cFLD_INT_CHANNEL_HW{3};  // 15/2 and the 15/1 reply
constexpr TField<uint16_t> cFLD_INT_CHANNEL_ACTIVE{5};
constexpr TField<uint16_t> cFLD_INT_CFG{3};  // 15/4 and the 15/3 reply
constexpr TField<uint16_t> cFLD_INT_ACCU{5};
constexpr TField<uint32_t> cFLD_FM_SN{3};  // 15/5

// Reply fields.
constexpr TField<uint32_t> cRPL_SERIAL{1};       // 1/3
constexpr TField<uint8_t> cRPL_SPEED_INDEX{3};   // 1/2
constexpr TField<uint16_t> cRPL_ACCU{1};         // 1/4
constexpr TField<uint16_t> cRPL_CONFIG_WORD{3};  // 1/4
constexpr TField<uint8_t> cRPL_STATE{6};         // 2/0
constexpr TField<uint8_t> cRPL_REC_CTRL{1};      // 2/1
constexpr TField<uint16_t> cRPL_REC_PAGE{3};
constexpr TField<uint16_t> cRPL_RAM_FILL{5};
constexpr std::array<TField<int16_t>, 3> cRPL_LIVE_VALUES{{{1}, {3}, {5}}};  // 2/2
constexpr TField<uint16_t> cRPL_START_PAGE{1};                               // 2/3
constexpr TField<uint16_t> cRPL_STOP_PAGE{3};
constexpr TTextField cRPL_TEXT_PART{1, 6};   // 3/5
constexpr TField<uint8_t> cRPL_VW_MODE{1};   // 3/6
constexpr TField<uint8_t> cRPL_ACC_MODE{1};  // 3/8
constexpr TField<uint8_t> cRPL_ACC_SPEED{2};
constexpr TField<uint8_t> cRPL_ADC_MODE{1};  // 3/10
constexpr TField<uint8_t> cRPL_ADC_FAST{2};
constexpr TField<uint16_t> cRPL_ADC_FASTRATE{3};
constexpr TField<uint16_t> cRPL_ADC_PRETIME{5};
constexpr TField<uint16_t> cRPL_USER_CFG{3};      // 3/14
constexpr TField<uint32_t> cRPL_PROBE_SERIAL{3};  // 6/0 with 0x10
constexpr TField<uint16_t> cRPL_CHANNEL_MASK{1};  // 7/0
constexpr TField<uint8_t> cRPL_TASK{2};           // 7/1
constexpr TField<uint8_t> cRPL_DEVICE_OPTION{3};
constexpr TTextField cRPL_TEXT6{1, 6};        // names and units of functions 7 and 8
constexpr TField<uint8_t> cRPL_INFO_BYTE{1};  // display format (x/4, 7/8, 8/10) or option (x/5, 7/9, 8/11)
constexpr TField<float> cRPL_VALUE{3};        // gain, offset, calibration points
constexpr TField<uint8_t> cRPL_CAL_FLAGS{1};  // 8/12: bit 7 set = calibration off
constexpr uint8_t cCAL_OFF_BIT = 0x80;
constexpr TField<uint16_t> cRPL_LIMIT_MASK_A{3};  // 8/20: word 3 or word 5
constexpr TField<uint16_t> cRPL_LIMIT_MASK_B{5};
constexpr TField<uint8_t> cRPL_LIMIT_MODES{1};  // 8/21
constexpr TField<int16_t> cRPL_LIMIT1{3};
constexpr TField<int16_t> cRPL_LIMIT2{5};
constexpr TField<uint8_t> cRPL_FORMAT_STATUS{1};  // 10/3: bit 7 set = ready
constexpr uint8_t cFORMAT_READY_BIT = 0x80;

// ---- request and reply bytes ------------------------------------------------------------------------------------

// A request: B[0] the function number, B[1] the sub-function, B[2..6] frame bytes 2..6.
struct TKeldaRequest {
  std::array<uint8_t, 7> B{};

  TKeldaRequest() = default;
  explicit TKeldaRequest(TRequestCode code) {
    B[0] = code.Func;
    B[1] = code.Sub;
  }
  uint8_t Func() const { return B[0]; }
  uint8_t Sub() const { return B[1]; }
  TRequestCode Code() const { return {B[0], B[1]}; }
  std::span<uint8_t> Bytes() { return B; }
  std::span<const uint8_t> Bytes() const { return B; }
  // The 8 bytes as sent: 0x80 + function, sub-function, parameters, CRC-8.
  std::array<uint8_t, 8> Frame() const;
  // The request carried by frame bytes 0..6 (at least 7 bytes).
  static TKeldaRequest FromFrame(std::span<const uint8_t> frame);

  template <typename T>
  TKeldaRequest& Set(TField<T> f, T value);
  TKeldaRequest& Set(TTextField f, std::span<const uint8_t> bytes);
  TKeldaRequest& SetGuard(TField<uint8_t> first, const TGuard& guard);
  friend bool operator==(const TKeldaRequest&, const TKeldaRequest&) = default;
};

// A reply as the simulator builds it: B[0] the status byte, B[1..6] the data, B[7] left for the CRC-8.
struct TKeldaReply {
  std::array<uint8_t, 8> B{};
  std::span<uint8_t> Bytes() { return B; }
  std::span<const uint8_t> Bytes() const { return B; }
  template <typename T>
  TKeldaReply& Set(TField<T> f, T value);
  TKeldaReply& Set(TTextField f, std::span<const uint8_t> bytes);
};

// Field access on any frame bytes (request or reply; the span must hold the field).
uint8_t GetField(std::span<const uint8_t> b, TField<uint8_t> f);
uint16_t GetField(std::span<const uint8_t> b, TField<uint16_t> f);
int16_t GetField(std::span<const uint8_t> b, TField<int16_t> f);
uint32_t GetField(std::span<const uint8_t> b, TField<uint32_t> f);
float GetField(std::span<const uint8_t> b, TField<float> f);
QByteArray GetField(std::span<const uint8_t> b, TTextField f);
void PutField(std::span<uint8_t> b, TField<uint8_t> f, uint8_t v);
void PutField(std::span<uint8_t> b, TField<uint16_t> f, uint16_t v);
void PutField(std::span<uint8_t> b, TField<int16_t> f, int16_t v);
void PutField(std::span<uint8_t> b, TField<uint32_t> f, uint32_t v);
void PutField(std::span<uint8_t> b, TField<float> f, float v);
void PutField(std::span<uint8_t> b, TTextField f, std::span<const uint8_t> bytes);
bool HasGuard(std::span<const uint8_t> b, TField<uint8_t> first, const TGuard& guard);

template <typename T>
TKeldaRequest& TKeldaRequest::Set(TField<T> f, T value) {
  PutField(B, f, value);
  return *this;
}
template <typename T>
TKeldaReply& TKeldaReply::Set(TField<T> f, T value) {
  PutField(B, f, value);
  return *this;
}

// ---- identification -------------------------------------------------------------------------------------------

struct TIdent {
  uint16_t Class = 0;
  uint16_t Ver = 0;
  uint16_t VerPC = 0;
  friend bool operator==(const TIdent&, const TIdent&) = default;
};
// 1/0: class = [2] * 256 + [3]; version = [4] * 256 + [5]; PC version = [1] * 256 + [6].
TIdent GetIdent(std::span<const uint8_t> reply);
void PutIdent(std::span<uint8_t> reply, const TIdent& id);
// 1/1 (port probe): class = [2] * 256 + [3], PC version = [4] * 256 + [5].
TIdent GetProbeIdent(std::span<const uint8_t> reply);
void PutProbeIdent(std::span<uint8_t> reply, const TIdent& id);

// ---- port probe (CRC-8 frames at 9600 baud) --------------------------------------------------------------------
// The probe's requests are ordinary requests of the table above; these build them and check their answers.

// 0/6 with the probe handshake bytes in [2..6].
TKeldaRequest MakeProbeHandshakeRequest();
// The 0/6 request carries the probe handshake bytes (what the logger checks).
bool IsProbeHandshakeRequest(const TKeldaRequest& rq);
// The 0/6 reply carries the two handshake answer bytes in [2], [3].
bool IsProbeHandshakeAnswer(std::span<const uint8_t> reply);
void PutProbeHandshakeAnswer(std::span<uint8_t> reply);
// 1/1 with [6] 1.
TKeldaRequest MakeProbeIdentRequest();
// 6/0 with [3] 0x10: the serial number of the oldest classes (reply long 3).
TKeldaRequest MakeProbeSerialRequest();
bool IsProbeSerialRequest(const TKeldaRequest& rq);
// 3/5 part p of the text area.
TKeldaRequest MakeTextPartRequest(uint8_t part);

// ---- the other device family's probe (CRC-16 frames at 115200 baud) --------------------------------------------
// Frame: [0] 0x80 + (function & 0x3F), [1] sub-function, [2..5] four parameters, [6] high and [7] low byte of the
// CRC-16 of [0..5]. A reply is 8 bytes with the same check; bit 7 of its [0] is clear (a request has it set), and
// bit 6 set refuses the request. Data the device keeps elsewhere are read indirectly: the request names the
// address, and after a pause the fetch request 10/0 brings the data ([2..5] of its reply).
constexpr TRequestCode cRQ16_HANDSHAKE{0, 1};  // [2..5] the last four probe handshake bytes; reply [1], [2] the answer
constexpr TRequestCode cRQ16_IDENT{1, 0};      // [5] 1; reply: class [2] * 256 + [3]
constexpr TRequestCode cRQ16_INDIRECT{0x27, 0};  // [2] address
constexpr TRequestCode cRQ16_FETCH{10, 0};
constexpr TField<uint8_t> cFLD16_IDENT{5};
constexpr TField<uint8_t> cFLD16_ADDRESS{2};
constexpr uint8_t cADDR16_SERIAL = 5;                                   // serial number: [2] * 65536 + [3] * 256 + [4]
constexpr std::array<uint8_t, 4> cADDR16_NAME{0x50, 0x54, 0x58, 0x5C};  // four name characters each, [2..5]
constexpr TTextField cRPL16_NAME_PART{2, 4};
constexpr uint16_t cCLASS16_DEVICE = 1;      // the only class of this family the suite knows
constexpr uint8_t cSTATUS16_REPLY = 0x80;    // [0] bit 7: set in requests, clear in replies
constexpr uint8_t cSTATUS16_REFUSED = 0x40;  // [0] bit 6: the request was refused (no data)

// The frame of a request (B[0..5]; B[6] is not sent).
std::array<uint8_t, 8> BuildCrc16Frame(const TKeldaRequest& rq);
// The request carried by a frame whose CRC-16 checks; false for any other bytes.
bool ReadCrc16Frame(std::span<const uint8_t> frame, TKeldaRequest& rq);
// All 8 bytes, the CRC-16 of [0..5] in [6] (high) and [7] (low), and [0] bit 7 clear.
bool IsCrc16ReplyOk(std::span<const uint8_t> reply);
// Writes the CRC-16 of [0..5] into [6], [7].
void FinishCrc16Reply(std::span<uint8_t> reply);
TKeldaRequest MakeCrc16HandshakeRequest();
bool IsCrc16HandshakeRequest(const TKeldaRequest& rq);
bool IsCrc16HandshakeAnswer(std::span<const uint8_t> reply);
void PutCrc16HandshakeAnswer(std::span<uint8_t> reply);
TKeldaRequest MakeCrc16IdentRequest();
uint16_t GetCrc16Class(std::span<const uint8_t> reply);
void PutCrc16Class(std::span<uint8_t> reply, uint16_t deviceClass);
TKeldaRequest MakeCrc16IndirectRequest(uint8_t address);
TKeldaRequest MakeCrc16FetchRequest();
uint32_t GetCrc16Serial(std::span<const uint8_t> reply);
void PutCrc16Serial(std::span<uint8_t> reply, uint32_t serial);

// ---- requests with computed bytes --------------------------------------------------------------------------------

// 4/0: [3] 0 without tasks, else 2 for timer 7 and 1 for the others; [5..6] the task mask.
TKeldaRequest MakeTimerMaskRequest(uint8_t timer, uint16_t mask);
// 9/21 [3] 0: limit modes byte = recording mode (bits 0..2) + 8 * alarm mode (bits 3..5).
uint8_t PackLimitModes(uint8_t rec, uint8_t alarm);
void UnpackLimitModes(uint8_t modes, uint8_t& rec, uint8_t& alarm);
// A request with the guard pair at [3..4].
TKeldaRequest MakeGuardedRequest(TRequestCode code, const TGuard& guard, uint8_t block = 0);
// 10/6: erase one page.
TKeldaRequest MakeEraseRequest(uint16_t page);

// ---- times ---------------------------------------------------------------------------------------------------
// Date-times are days since 1899-12-30 (KeldaDateTime.h); the frames carry whole seconds at most, and a value is
// split into fields after rounding to the millisecond (the milliseconds are dropped).

// 12/0 reply: [1] second, [2] minute, [3] hour, [4] day - 1, [5] month - 1, [6] year - 2000. False when the bytes
// form no valid date-time.
bool GetClock(std::span<const uint8_t> reply, double& value);
void PutClock(std::span<uint8_t> reply, double value);
// 13/0 request: [2] minute, [3] hour + 32 * (second mod 8), [4] (day - 1) + 32 * ((second div 8) mod 8),
// [5] month - 1, [6] year - 2000.
void PutPackedClock(std::span<uint8_t> request, double value);
bool GetPackedClock(std::span<const uint8_t> request, double& value);
// 12/3, 12/4 replies and 13/2, 13/4 requests: [2] minute, [3] hour, [4] day - 1, [5] month - 1, [6] year - 2000;
// seconds are dropped.
void PutMinuteTime(std::span<uint8_t> b, double value);
bool GetMinuteTime(std::span<const uint8_t> b, double& value);

// ---- text area -----------------------------------------------------------------------------------------------
// The logger keeps 48 bytes of texts and dates, read in six-byte parts (3/5) and written in four-byte words
// (4/5 words 0..5, 15/20 words 6..11).
constexpr int cTEXT_AREA_SIZE = 48;
constexpr int cTEXT_PART_SIZE = 6;
constexpr int cTEXT_WORD_SIZE = 4;
constexpr int cTEXT_NAME_POS = 0;        // NAME, 12 characters
constexpr int cTEXT_CAL_DATE_POS = 12;   // CAL_DATE: year - 2000, month - 1, day - 1, 0
constexpr int cTEXT_CAL_INFO_POS = 16;   // CAL_INFO, 8 characters
constexpr int cTEXT_LOG_NAME_POS = 24;   // LOG_NAME, 12 characters
constexpr int cTEXT_LOG_MODEL_POS = 36;  // LOG_MODEL, 12 characters
constexpr int cTEXT_NAME_LEN = 12;
constexpr int cTEXT_CAL_INFO_LEN = 8;
constexpr int cCHANNEL_TEXT_LEN = 6;  // channel names and units
constexpr int cSERVICE_TEXT_FIRST_WORD = 6;

// A text as 8-bit characters, padded with blanks (or cut) to len bytes.
QByteArray TextToBytes(const QString& text, int len);
// Bytes as text with blanks (and control bytes) removed at both ends or at the end only.
QString BytesToTrimmedText(const QByteArray& bytes);
QString BytesToRightTrimmedText(const QByteArray& bytes);
// CAL_DATE bytes: year - 2000, month - 1, day - 1, 0 when the year is 2000..2099, the month 1..12 and the day
// 1..31; otherwise four zeros.
std::array<uint8_t, 4> CalDateToBytes(double date);
// The date of those bytes, or 2000-01-01 when they form no valid date.
double BytesToCalDate(uint8_t y, uint8_t m, uint8_t d);

}  // namespace tz8
