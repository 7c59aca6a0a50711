#pragma once
// Helpers shared by the reader tests: a channel scaling with the factory gains, and a page reader that serves the
// simulator's memory (and its RAM page) the way the reader's page requests do.
#include "Page.h"
#include "Record.h"
#include "RecordScan.h"
#include "SimMemory.h"
#include "SimRecorder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace tz8::reader::test {

// The factory gains of the 15 channels, offset 0; optionally the plausible ranges of the logger channels.
class TFactoryScaler : public TValueScaler {
 public:
  static constexpr std::array<float, 15> cGains = {0.1f,       0.1f,       0.004f,     0.004f,     0.004f,
                                                   0.1f,       0.1f,       0.1f,       0.1f,       0.004f,
                                                   0.0006104f, 0.0006104f, 0.0006104f, 0.0006104f, 0.001465f};
  bool checkRange = false;

  float CalcChValue(uint8_t ch, int16_t x) const override { return ch > 14 ? 0.0f : float(x) * cGains[ch]; }
  bool IsValidValue(uint8_t ch, float value) const override {
    if (std::isnan(value)) return false;
    if (!checkRange) return true;
    switch (ch) {
      case 5:
      case 7:
        return value >= 0 && value <= 100;
      case 6:
      case 8:
        return value >= -150 && value <= 250;
      default:
        return true;
    }
  }
};

// Serves flash pages of a simulated memory, and the RAM page under construction when one is given, cut or padded
// with erased bytes to the length asked for.
class TSimPageReader : public TPageReader {
 public:
  explicit TSimPageReader(const loggersim::TSimMemory& memory) : FMemory(memory) {}
  void SetRamPage(uint16_t pageNo, std::vector<uint8_t> bytes) {
    FRamPageNo = pageNo;
    FRamBytes = std::move(bytes);
  }
  std::span<const uint8_t> ReadPage(uint16_t txPageNo, uint16_t length) override {
    ++reads;
    FBuffer.assign(length, loggersim::cSIM_ERASED);
    if (FRamPageNo && *FRamPageNo == txPageNo) {
      std::copy_n(FRamBytes.begin(), std::min<size_t>(length, FRamBytes.size()), FBuffer.begin());
    } else {
      const auto page = FMemory.Page(txPageNo);
      std::copy_n(page.begin(), std::min<size_t>(length, page.size()), FBuffer.begin());
    }
    return FBuffer;
  }
  int reads = 0;

 private:
  const loggersim::TSimMemory& FMemory;
  std::optional<uint16_t> FRamPageNo;
  std::vector<uint8_t> FRamBytes;
  std::vector<uint8_t> FBuffer;
};

using TChannels = std::array<std::vector<TData>, cRECORD_CHANNELS>;

// What the reader must decode from a recording the simulator wrote: every valid reading at its time, and a dew
// point at every temperature reading of a humidity pair, from the pair's last humidity reading (0 before any).
inline TChannels ExpectedChannels(const loggersim::TSimRecording& recording, const TValueScaler& scaler) {
  TChannels result;
  double rh1 = 0, rh2 = 0;
  for (const auto& s : recording.samples) {
    const int64_t t = s.tick * cTICK_TO_TIME;
    const float v = scaler.CalcChValue(s.channel, s.raw);
    if (scaler.IsValidValue(s.channel, v)) result[s.channel].emplace_back(t, v);
    if (s.channel == 5) rh1 = v;
    if (s.channel == 7) rh2 = v;
    if (s.channel == 6) result[cCH_TD1].emplace_back(t, static_cast<float>(CalcDewPoint(rh1, v)));
    if (s.channel == 8) result[cCH_TD2].emplace_back(t, static_cast<float>(CalcDewPoint(rh2, v)));
  }
  return result;
}

inline TChannels ChannelsOf(const TRecord& rec) {
  TChannels result;
  for (int ch = 0; ch < cRECORD_CHANNELS; ++ch)
    if (const TDataChannel* channel = rec.GetItem(ch)) result[size_t(ch)] = channel->Items();
  return result;
}

}  // namespace tz8::reader::test
