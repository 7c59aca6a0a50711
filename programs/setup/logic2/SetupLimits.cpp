/*
 * Keeps a limit mode within 0..4 for alarm limits or 0..6 otherwise, and fills the shock wizard's
 * channels with record mode 4, alarm mode 0 and limits ±|threshold|.
 */
#include "SetupLimits.h"

#include <cmath>

namespace tz8::setup {

int ClampLimitModeValue(TLimitKind kind, int value) {
  const int highest = kind == TLimitKind::Alarm ? 4 : 6;
  return value >= 0 && value <= highest ? value : 0;
}

void ApplyShockLimits(TSetupLimits& limits, double threshold) {
  // Only the magnitude is used, so a threshold of -2.5 gives the limits -2.5 and 2.5.
  const float level = float(std::fabs(threshold));
  for (int ch : cSHOCK_CHANNELS) {
    limits.RL_EXT[size_t(ch)] = cSHOCK_RECORD_MODE;
    limits.AL_EXT[size_t(ch)] = 0;
    limits.Value1[size_t(ch)] = -level;
    limits.Value2[size_t(ch)] = level;
  }
}

}  // namespace tz8::setup
