#include "Convert.h"

#include <bit>

namespace tz8 {

uint16_t BytesToWord(int high, int low) { return static_cast<uint16_t>(((high & 0xFF) << 8) | (low & 0xFF)); }
uint16_t BytesToWord(int high, uint8_t low) { return BytesToWord(high, static_cast<int>(low)); }

uint32_t BytesToLong(uint8_t b3, uint8_t b2, uint8_t b1, uint8_t b0) {
  return (uint32_t{b3} << 24) | (uint32_t{b2} << 16) | (uint32_t{b1} << 8) | b0;
}

float BytesToSingle(uint8_t b3, uint8_t b2, uint8_t b1, uint8_t b0) {
  return std::bit_cast<float>(BytesToLong(b3, b2, b1, b0));
}

void SingleToBytes(float value, uint8_t& b3, uint8_t& b2, uint8_t& b1, uint8_t& b0) {
  const uint32_t u = std::bit_cast<uint32_t>(value);
  b3 = static_cast<uint8_t>(u >> 24);
  b2 = static_cast<uint8_t>(u >> 16);
  b1 = static_cast<uint8_t>(u >> 8);
  b0 = static_cast<uint8_t>(u);
}

}  // namespace tz8
