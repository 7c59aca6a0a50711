#pragma once
// The limits being edited for the next recording set-up: per channel the record-limit mode, the alarm-limit mode
// and the two limits L1, L2 in physical units.
#include <array>
#include <cmath>

#include "KeldaT9.h"

namespace tz8::setup {

struct TSetupLimits {
  std::array<int, cKELDA_CHANNELS> RL_EXT{};  // FLimits_RL_EXT
  std::array<int, cKELDA_CHANNELS> AL_EXT{};  // FLimits_AL_EXT
  std::array<float, cKELDA_CHANNELS> Value1{};  // FLimits_Value1
  std::array<float, cKELDA_CHANNELS> Value2{};  // FLimits_Value2
  friend bool operator==(const TSetupLimits&, const TSetupLimits&) = default;
};

// The shock wizard: the three acceleration channels record only beyond -|threshold| .. +|threshold|.
constexpr std::array<int, 3> cSHOCK_CHANNELS{2, 3, 4};
constexpr int cSHOCK_RECORD_MODE = 4;  // "<L1 oder >L2, (Schock)"
// The choice the wizard selects in the acceleration row: the fast peak entry "50Hz (3200Hz)".
constexpr int cSHOCK_ACC_CHOICE = 3;
// Works on any limits record with the four per-channel arrays RL_EXT, AL_EXT, Value1 and Value2.
template <class TLimits>
void ApplyShockLimits(TLimits& limits, double threshold) {
  const float level = float(std::fabs(threshold));
  for (int ch : cSHOCK_CHANNELS) {
    limits.RL_EXT[size_t(ch)] = cSHOCK_RECORD_MODE;
    limits.AL_EXT[size_t(ch)] = 0;
    limits.Value1[size_t(ch)] = -level;
    limits.Value2[size_t(ch)] = level;
  }
}

}  // namespace tz8::setup
