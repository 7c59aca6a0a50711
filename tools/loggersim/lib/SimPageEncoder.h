#pragma once
// Builds one memory page as the logger writes it: the 8-byte header, the limit packets, two unused bytes, then
// 4-byte value packets whose time steps move a running clock from the page time to each sample's time. Steps that
// do not fit the 11-bit step field become jump packets (multiples of 256 ticks) followed by the rest as a step.
#include "SimMemory.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tz8::loggersim {

// A channel's limit setting as the logger writes it into its limit packets.
struct TSimLimit {
  uint8_t channel = 0;  // 0..14
  uint8_t AL = 0;       // alarm mode 0..7
  uint8_t RL = 0;       // record mode 0..7
  int16_t raw1 = 0;
  int16_t raw2 = 0;
  bool operator==(const TSimLimit&) const = default;
};

// One reading: channel 0..14, raw value, time in ticks of 1/512 s since 2000-01-01.
struct TSimSample {
  int64_t tick = 0;
  uint8_t channel = 0;
  int16_t raw = 0;
  bool operator==(const TSimSample&) const = default;
};

constexpr int cSIM_LIMIT_PACKETS_START = 15;  // limit packets on a start page
constexpr int64_t cSIM_MAX_TICK = (int64_t(1) << 40) - 1;

class TSimPageEncoder {
 public:
  // Starts a page. limits: the packets to write after the header (15 on a start page: the given ones, then packets
  // naming channel 15 that the reader skips; 1 on any other page); none when the recording has no limits.
  void Begin(uint16_t startPage, bool isStartPage, int64_t tick, std::span<const TSimLimit> limits);
  // Adds a reading; false (and nothing added) when it does not fit into the rest of the page.
  bool TryAdd(const TSimSample& sample);

  int64_t PageTick() const { return FPageTick; }
  // The bytes written so far (the RAM page's fill).
  std::span<const uint8_t> Bytes() const { return FBytes; }
  uint16_t Fill() const { return static_cast<uint16_t>(FBytes.size()); }
  int Samples() const { return FSamples; }

  static void PutHeader(std::span<uint8_t, cSIM_HEADER_SIZE> header, bool isStartPage, bool hasLimits, int64_t tick,
                        uint16_t startPage);

 private:
  std::vector<uint8_t> FBytes;
  int64_t FPageTick = 0;
  int64_t FTick = 0;  // the running clock of the packets so far
  int FSamples = 0;
};

}  // namespace tz8::loggersim
