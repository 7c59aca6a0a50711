/*
 * Builds replies and looks up handlers. A reply holds at least two bytes, status and CRC;
 * multi-byte fields go little-endian through SetWord and SetLong, and Finish computes the CRC-8
 * last. The handler table maps function and sub-function pairs, with sub -1 as a fallback for the
 * whole function.
 */
#include "SimRequests.h"

#include <bit>

#include "RS232c.h"

namespace tz8::loggersim {

// Lengths below 2 are raised to 2 so both the status and the CRC byte exist.
TSimReply::TSimReply(uint8_t status, size_t length) : Bytes(length < 2 ? 2 : length, 0) { Bytes[0] = status; }

void TSimReply::SetWord(size_t i, uint16_t value) {
  Set(i, uint8_t(value));
  Set(i + 1, uint8_t(value >> 8));
}

void TSimReply::SetLong(size_t i, uint32_t value) {
  SetWord(i, uint16_t(value));
  SetWord(i + 2, uint16_t(value >> 16));
}

void TSimReply::SetSingle(size_t i, float value) { SetLong(i, std::bit_cast<uint32_t>(value)); }

void TSimReply::SetLength(size_t length) { Bytes.resize(length < 2 ? 2 : length, 0); }

// Must come after every Set and SetLength call, since the CRC covers all bytes before the last.
void TSimReply::Finish() { Bytes.back() = CalcCrc8(Bytes.data(), uint16_t(Bytes.size() - 1)); }

void TSimHandlerTable::Register(uint8_t func, uint8_t sub, TSimHandler handler, TSimReplyKind kind) {
  // Registering the same pair again replaces the earlier entry; the probe handlers read that entry
  // with Find before replacing it.
  FEntries[{func, sub}] = TEntry{std::move(handler), kind};
}

void TSimHandlerTable::RegisterFunction(uint8_t func, TSimHandler handler, TSimReplyKind kind) {
  FEntries[{func, -1}] = TEntry{std::move(handler), kind};
}

const TSimHandlerTable::TEntry* TSimHandlerTable::Find(uint8_t func, uint8_t sub) const {
  auto it = FEntries.find({func, sub});
  // The exact pair comes first, then the function-wide entry.
  if (it == FEntries.end()) it = FEntries.find({func, -1});
  return it == FEntries.end() ? nullptr : &it->second;
}

void RegisterStandardHandlers(TSimHandlerTable& table) {
  // Order matters: the probe handlers wrap the 6/0 handler registered before them.
  RegisterIdentHandlers(table);
  RegisterSetupHandlers(table);
  RegisterProbeHandlers(table);
}

}  // namespace tz8::loggersim
