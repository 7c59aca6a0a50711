/*
 * Encodes one logger memory page into a byte vector. Begin writes the header, the limit packets
 * and two padding bytes, and resets the running clock to the page time. Each TryAdd turns the time
 * from the running clock to the sample into a tick step, a whole-second step, or jump packets
 * followed by a step. TryAdd builds its packets in a scratch vector and appends them only when the
 * page still has room, so a refused sample leaves the page and the clock unchanged. PutHeader is
 * static and can fill any 8-byte span.
 */
#include "SimPageEncoder.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace tz8::loggersim {

namespace {
// Range of the signed 11-bit step field: the low byte plus three bits of the second byte.
constexpr int cSTEP_MIN = -1024;
constexpr int cSTEP_MAX = 1023;
constexpr int64_t cJUMP_MIN = INT32_MIN;          // the largest jumps a packet carries
constexpr int64_t cJUMP_MAX = INT32_MAX & ~0xFF;  // a jump is a multiple of 256 ticks

void PutLimit(std::vector<uint8_t>& bytes, const TSimLimit& limit) {
  bytes.push_back(limit.channel & 0x0F);
  bytes.push_back(static_cast<uint8_t>(((limit.AL & 7) << 3) | (limit.RL & 7)));
  bytes.push_back(static_cast<uint8_t>(limit.raw1 & 0xFF));
  bytes.push_back(static_cast<uint8_t>(uint16_t(limit.raw1) >> 8));
  bytes.push_back(static_cast<uint8_t>(limit.raw2 & 0xFF));
  bytes.push_back(static_cast<uint8_t>(uint16_t(limit.raw2) >> 8));
}

// The second byte holds the channel in the high nibble, bit 3 for a step counted in seconds (512
// ticks) and the step's three high bits in bits 0..2; a step of -1 gives 0xFF and 0x07.
void PutValue(std::vector<uint8_t>& bytes, int step, bool seconds, uint8_t channel, int16_t raw) {
  bytes.push_back(static_cast<uint8_t>(step & 0xFF));
  bytes.push_back(static_cast<uint8_t>((channel << 4) | (seconds ? 0x08 : 0) | ((step >> 8) & 0x07)));
  bytes.push_back(static_cast<uint8_t>(raw & 0xFF));
  bytes.push_back(static_cast<uint8_t>(uint16_t(raw) >> 8));
}

// The 0xF0 second byte marks a jump. J's low byte is not stored because J is a multiple of 256.
// The other bytes go in the order bits 24, 8, 16.
void PutJump(std::vector<uint8_t>& bytes, int32_t J) {
  const auto u = static_cast<uint32_t>(J);
  bytes.push_back(static_cast<uint8_t>(u >> 24));
  bytes.push_back(0xF0);
  bytes.push_back(static_cast<uint8_t>(u >> 8));
  bytes.push_back(static_cast<uint8_t>(u >> 16));
}
}  // namespace

void TSimPageEncoder::PutHeader(std::span<uint8_t, cSIM_HEADER_SIZE> header, bool isStartPage, bool hasLimits,
                                int64_t tick, uint16_t startPage) {
  // Only 40 bits of time fit: byte 1 holds bits 32..39, and bytes 2..5 hold bits 0..31
  // little-endian.
  if (tick < 0 || tick > cSIM_MAX_TICK) throw std::out_of_range("page time outside 40 bits");
  const auto t = static_cast<uint64_t>(tick);
  // Bit 0x20 marks a start page and bit 0x01 a page with limit packets.
  header[0] = static_cast<uint8_t>((isStartPage ? 0x20 : 0) | (hasLimits ? 0x01 : 0));
  header[1] = static_cast<uint8_t>(t >> 32);
  header[2] = static_cast<uint8_t>(t);
  header[3] = static_cast<uint8_t>(t >> 8);
  header[4] = static_cast<uint8_t>(t >> 16);
  header[5] = static_cast<uint8_t>(t >> 24);
  header[6] = static_cast<uint8_t>(startPage & 0xFF);
  header[7] = static_cast<uint8_t>(startPage >> 8);
}

void TSimPageEncoder::Begin(uint16_t startPage, bool isStartPage, int64_t tick, std::span<const TSimLimit> limits) {
  FBytes.assign(cSIM_HEADER_SIZE, 0);
  // The header goes into the first 8 bytes just zeroed by assign.
  PutHeader(std::span<uint8_t, cSIM_HEADER_SIZE>(FBytes.data(), cSIM_HEADER_SIZE), isStartPage, !limits.empty(), tick,
            startPage);
  if (!limits.empty()) {
    // A start page always carries 15 packets, padded with channel-15 packets. Any other page
    // carries only the first limit given.
    const size_t count = isStartPage ? cSIM_LIMIT_PACKETS_START : 1;
    for (size_t i = 0; i < count; ++i) PutLimit(FBytes, i < limits.size() ? limits[i] : TSimLimit{15, 0, 0, 0, 0});
  }
  FBytes.push_back(0);  // two bytes the reader skips
  FBytes.push_back(0);
  // Both the page time and the running clock start at the page time, so the first sample's step
  // counts from it.
  FPageTick = FTick = tick;
  FSamples = 0;
}

bool TSimPageEncoder::TryAdd(const TSimSample& sample) {
  if (sample.channel > 14) throw std::invalid_argument("channel 15 carries no values");
  std::vector<uint8_t> packets;
  // Signed distance from the previous packet's time; it may be negative.
  int64_t d = sample.tick - FTick;
  if (d >= cSTEP_MIN && d <= cSTEP_MAX) {
    PutValue(packets, static_cast<int>(d), false, sample.channel, sample.raw);
  } else if (d % 512 == 0 && d / 512 >= cSTEP_MIN && d / 512 <= cSTEP_MAX) {
    PutValue(packets, static_cast<int>(d / 512), true, sample.channel, sample.raw);
  } else {
    // Example: d = 1300 gives J = 1280 and a rest of 20 as the step; d = -1300 gives J = -1536 and
    // a rest of 236. A distance beyond the jump range loops with clamped jumps until the rest is
    // 0..255.
    while (d < 0 || d > 255) {
      int64_t J = d < 0 ? -((-d + 255) / 256) * 256 : (d / 256) * 256;  // leaves a rest of 0..255 ticks
      J = std::max(cJUMP_MIN, std::min(cJUMP_MAX, J));
      PutJump(packets, static_cast<int32_t>(J));
      d -= J;
    }
    PutValue(packets, static_cast<int>(d), false, sample.channel, sample.raw);
  }
  // The check covers the whole packet sequence, so a sample needing a jump can be refused where a
  // plain step would fit.
  if (FBytes.size() + packets.size() > size_t(cSIM_PAGE_SIZE)) return false;
  FBytes.insert(FBytes.end(), packets.begin(), packets.end());
  FTick = sample.tick;
  ++FSamples;
  return true;
}

}  // namespace tz8::loggersim
