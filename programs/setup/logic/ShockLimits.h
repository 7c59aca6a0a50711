#pragma once
// The shock wizard's step on the limits being edited: the three acceleration channels record only beyond
// -|threshold| .. +|threshold|.
#include <array>
#include <cmath>
#include <cstddef>

namespace tz8::setup {

constexpr std::array<int, 3> cSHOCK_CHANNELS{2, 3, 4};
constexpr int cSHOCK_RECORD_MODE = 4;  // "<L1 oder >L2, (Schock)"
// The choice the wizard selects in the acceleration row: the fast peak entry "50Hz (3200Hz)".
constexpr int cSHOCK_ACC_CHOICE = 3;

// Works on the limits page's TLimitsEdit, or any record with the four per-channel arrays RL_EXT, AL_EXT, Value1
// and Value2.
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
