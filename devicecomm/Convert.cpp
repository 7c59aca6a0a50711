/*
 * Packs bytes into 16- and 32-bit words, most significant byte first, by shifting each byte into
 * its place. The single-precision pair reinterprets those same 32 bits with std::bit_cast, so
 * BytesToSingle and SingleToBytes use the same byte order.
 */
#include "Convert.h"

#include <bit>

namespace tz8 {

// Only the low 8 bits of each argument count, so negative or wide ints cannot spill into the other
// byte: BytesToWord(0x1FF, -1) gives 0xFF00 | 0xFF = 0xFFFF.
uint16_t BytesToWord(int high, int low) { return uint16_t(((high & 0xFF) << 8) | (low & 0xFF)); }

uint16_t BytesToWord(int high, uint8_t low) { return uint16_t(((high & 0xFF) << 8) | low); }

uint32_t BytesToLong(uint8_t b3, uint8_t b2, uint8_t b1, uint8_t b0) {
  return (uint32_t(b3) << 24) | (uint32_t(b2) << 16) | (uint32_t(b1) << 8) | uint32_t(b0);
}

float BytesToSingle(uint8_t b3, uint8_t b2, uint8_t b1, uint8_t b0) {
  return std::bit_cast<float>(BytesToLong(b3, b2, b1, b0));
}

void SingleToBytes(float value, uint8_t& b3, uint8_t& b2, uint8_t& b1, uint8_t& b0) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  b3 = uint8_t(bits >> 24);
  b2 = uint8_t(bits >> 16);
  b1 = uint8_t(bits >> 8);
  b0 = uint8_t(bits);
}

}  // namespace tz8
