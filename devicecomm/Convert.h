#pragma once
// Packing and unpacking of the 16-bit, 32-bit and single-precision values inside request and reply frames.
// Arguments name the bytes most significant first; frames carry values little-endian, so a caller passes the
// higher frame byte first (reply byte n+3 as b3, reply byte n as b0).
#include <cstdint>

namespace tz8 {

// high * 256 + low; only the low 8 bits of each argument count.
uint16_t BytesToWord(int high, int low);
uint16_t BytesToWord(int high, uint8_t low);

// b3 * 2^24 + b2 * 2^16 + b1 * 2^8 + b0.
uint32_t BytesToLong(uint8_t b3, uint8_t b2, uint8_t b1, uint8_t b0);

// The single whose IEEE 754 bit pattern is b3..b0 (b3 most significant).
float BytesToSingle(uint8_t b3, uint8_t b2, uint8_t b1, uint8_t b0);

// The inverse of BytesToSingle.
void SingleToBytes(float value, uint8_t& b3, uint8_t& b2, uint8_t& b1, uint8_t& b0);

}  // namespace tz8
