// Checksums and byte packing of the logger frames.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CommThreadCrc8.h"
#include "Convert.h"
#include "RS232c.h"

using namespace tz8;

namespace {
// Reinterprets a C string as bytes so the checksum functions can read its characters; each caller
// passes the length, so the terminating zero is never part of the sum.
const uint8_t* Ascii(const char* text) { return reinterpret_cast<const uint8_t*>(text); }
}  // namespace

TEST(Checksums, KnownVectors) {
  // Both checksums run over the nine-character check string "123456789"; the empty-input cases
  // below show that CRC-8 starts from 0 and CRC-16 from 0xFFFF.
  EXPECT_EQ(CalcCrc8(Ascii("123456789"), 9), 0xA1);
  EXPECT_EQ(CalcCrc16(Ascii("123456789"), 9), 0x4B37);
  EXPECT_EQ(CalcCrc8(nullptr, 0), 0);
  EXPECT_EQ(CalcCrc16(nullptr, 0), 0xFFFF);
  // These are the first seven bytes of BuildRequestFrame(1, 0) and BuildRequestFrame(5, 1, 4), so
  // 0xAA and 0x76 reappear as the eighth byte of those frames in the Frames test.
  const uint8_t request10[] = {0x81, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(CalcCrc8(request10, 7), 0xAA);
  const uint8_t request51[] = {0x85, 0x01, 0x04, 0, 0, 0, 0};
  EXPECT_EQ(CalcCrc8(request51, 7), 0x76);
}

TEST(Checksums, BlockFollowedByItsCrc8ChecksToZero) {
  const std::vector<std::vector<uint8_t>> blocks = {
      {0x81, 0, 0, 0, 0, 0, 0}, {0x85, 1, 4, 0, 0, 0, 0}, {0xFF, 0x00, 0x0D, 0x11, 0x13, 0x7F, 0xFF}, {0x42}};
  for (auto block : blocks) {
    // Appending a block's own CRC-8 makes the CRC of the longer block 0, and flipping bit 0 of the
    // first byte must break that.
    block.push_back(CalcCrc8(block));
    EXPECT_EQ(CalcCrc8(block), 0);
    block[0] ^= 0x01;  // any single changed bit is caught
    EXPECT_NE(CalcCrc8(block), 0);
  }
}

TEST(BytePacking, WordsLongsAndSingles) {
  EXPECT_EQ(BytesToWord(0x12, 0x34), 0x1234);
  EXPECT_EQ(BytesToWord(0x112, 0x234), 0x1234);  // only the low 8 bits of each argument count
  EXPECT_EQ(BytesToWord(0x12, uint8_t(0x34)), 0x1234);
  EXPECT_EQ(BytesToLong(0x12, 0x34, 0x56, 0x78), 0x12345678u);
  EXPECT_EQ(BytesToLong(0xFF, 0, 0, 1), 0xFF000001u);
  // The first argument is the most significant byte, so 0x3F 0x80 0x00 0x00 is the IEEE-754
  // pattern of 1.0f.
  EXPECT_FLOAT_EQ(BytesToSingle(0x3F, 0x80, 0, 0), 1.0f);
  EXPECT_FLOAT_EQ(BytesToSingle(0xC0, 0x49, 0x0F, 0xDB), -3.14159274f);

  uint8_t b3, b2, b1, b0;
  SingleToBytes(1.0f, b3, b2, b1, b0);
  EXPECT_EQ(std::vector<int>({b3, b2, b1, b0}), std::vector<int>({0x3F, 0x80, 0, 0}));
  // The round trip must be bit-exact, with EXPECT_EQ rather than a tolerance, for zero, a negative
  // value, a tiny value and one with a fractional part.
  for (float v : {0.0f, -2.5f, 1.0e-30f, 123456.789f}) {
    SingleToBytes(v, b3, b2, b1, b0);
    EXPECT_EQ(BytesToSingle(b3, b2, b1, b0), v);
  }
}

TEST(Frames, RequestFramesAndReplyChecks) {
  EXPECT_EQ(BuildRequestFrame(1, 0), (std::array<uint8_t, 8>{0x81, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAA}));
  EXPECT_EQ(BuildRequestFrame(5, 1, 4), (std::array<uint8_t, 8>{0x85, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x76}));
  // The first byte is 0x80 | (function & 0x3F): 0x41 keeps only 0x01, so the byte equals that of
  // function 1.
  EXPECT_EQ(BuildRequestFrame(0x41, 0)[0], 0x81);  // only the low six bits of the function count

  // Byte 0 is the status byte tested by IsStatusError, and byte 7 is the CRC-8 of bytes 0 to 6;
  // flipping one bit of byte 3 then fails the check.
  std::array<uint8_t, 8> reply{0x01, 0x0C, 0x66, 0x0E, 0x02, 0x03, 0x01, 0};
  reply[7] = CalcCrc8(reply.data(), 7);
  EXPECT_TRUE(IsReplyCrcOk(reply.data(), reply.size()));
  reply[3] ^= 0x80;
  EXPECT_FALSE(IsReplyCrcOk(reply.data(), reply.size()));

  // Any of bits 5 to 7 marks an error, while 0x1F, which sets all of bits 0 to 4, does not.
  for (int status : {0x20, 0x40, 0x80, 0xE1}) EXPECT_TRUE(IsStatusError(uint8_t(status))) << status;
  for (int status : {0x00, 0x01, 0x1F}) EXPECT_FALSE(IsStatusError(uint8_t(status))) << status;
}

TEST(Frames, SpeedIndexes) {
  const int expected[] = {9600, 19200, 38400, 57600, 115200, 230400, 9600, 9600};
  // Indexes 0 to 5 pick the six rates in order; 6, 7 and the negative index -1 all fall back to
  // 9600.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(GetBaudRate(i), expected[i]) << i;
  EXPECT_EQ(GetBaudRate(-1), 9600);
}
