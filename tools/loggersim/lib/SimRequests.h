#pragma once
// Requests, replies and the request-handler table of the simulator.
//
// How to add a request handler:
//   1. Write the handler in a file of its own (SimXxxHandlers.cpp), as a function or lambda
//        void(TSimLogger& logger, const TSimRequest& request, TSimReply& reply)
//      It runs in the simulator's thread with logger.Mutex held. Read the request with the protocol module's
//      fields (GetField on TKeldaRequest::FromFrame(request.Frame)); change the logger; fill the reply with
//      PutField(reply.Bytes, ...) or reply.Set / SetWord / SetLong / SetSingle (little-endian, index = reply
//      byte). The reply arrives as 8 bytes with the logger's status byte in [0]; give it another length with
//      SetLength (long replies: length includes status and CRC), mark a request without reply with NoReply(). The
//      simulator writes the CRC-8 into the last byte and applies faults. A handler that throws is logged and answered
//      with nothing.
//   2. Register it in a function of that file:
//        void RegisterXxxHandlers(TSimHandlerTable& table) { table.Register(3, 5, ReadTextPart); ... }
//      (RegisterFunction covers every sub-function of a function that has no handler of its own; pass
//      TSimReplyKind::None for requests that never get a reply, so that faults written without a request pattern
//      skip them.)
//   3. Declare RegisterXxxHandlers below and call it from RegisterStandardHandlers (SimRequests.cpp).
// A request without a handler is answered with the error flag in the status byte (the logger does not know it).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "SimLogger.h"

namespace tz8::loggersim {

struct TSimRequest {
  std::array<uint8_t, 8> Frame{};  // [0] 0x80 + function, [1] sub-function, [2..6] parameters, [7] CRC-8

  uint8_t Func() const { return Frame[0] & 0x3F; }
  uint8_t Sub() const { return Frame[1]; }
  uint8_t operator[](int i) const { return Frame[size_t(i)]; }
  uint16_t Word(int i) const { return uint16_t(Frame[size_t(i)] | (Frame[size_t(i) + 1] << 8)); }
  uint32_t Long(int i) const { return uint32_t(Word(i)) | (uint32_t(Word(i + 2)) << 16); }
};

class TSimReply {
 public:
  explicit TSimReply(uint8_t status, size_t length = 8);

  void Set(size_t i, uint8_t value) { Bytes.at(i) = value; }
  void SetWord(size_t i, uint16_t value);  // little-endian
  void SetLong(size_t i, uint32_t value);  // little-endian
  void SetSingle(size_t i, float value);   // little-endian IEEE single
  void SetStatus(uint8_t status) { Bytes.at(0) = status; }
  void SetLength(size_t length);  // keeps the status byte; new bytes are 0
  void NoReply() { bNoReply = true; }
  // Writes the CRC-8 of all bytes before the last into the last byte.
  void Finish();

  std::vector<uint8_t> Bytes;
  bool bNoReply = false;
};

using TSimHandler = std::function<void(TSimLogger& logger, const TSimRequest& request, TSimReply& reply)>;

enum class TSimReplyKind { Reply, None };

class TSimHandlerTable {
 public:
  void Register(uint8_t func, uint8_t sub, TSimHandler handler, TSimReplyKind kind = TSimReplyKind::Reply);
  void RegisterFunction(uint8_t func, TSimHandler handler, TSimReplyKind kind = TSimReplyKind::Reply);

  struct TEntry {
    TSimHandler Handler;
    TSimReplyKind Kind = TSimReplyKind::Reply;
  };
  // The handler of func/sub, else that of the whole function, else null.
  const TEntry* Find(uint8_t func, uint8_t sub) const;

 private:
  std::map<std::pair<int, int>, TEntry> FEntries;  // sub -1: the whole function
};

// Every handler the simulator knows.
void RegisterStandardHandlers(TSimHandlerTable& table);

// Identification 1/0..1/4, status 2/0, 2/1, 2/3, text-area read 3/5, speed change 5/1 (SimIdentHandlers.cpp).
void RegisterIdentHandlers(TSimHandlerTable& table);

// Live values, configuration, sessions, control, channels, limits, formatting, clock and service data
// (SimSetupRequests.cpp).
void RegisterSetupHandlers(TSimHandlerTable& table);

// The port probe: handshake 0/6 and the serial number of the oldest classes, 6/0 with 0x10 (SimProbeHandlers.cpp).
// Registered after the others: it passes every other 6/0 on to the handler before it.
void RegisterProbeHandlers(TSimHandlerTable& table);

}  // namespace tz8::loggersim
