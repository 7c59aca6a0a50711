/*
 * Solves the two-point line for gain and offset and writes both outputs only once each is finite;
 * e.g. i 10 → o 0 and i 20 → o 100 give gain 10, offset -100.
 */
#include "ChannelCalc.h"

#include <cmath>

namespace tz8::setup {

bool CalcGainOffset(double o1, double i1, double o2, double i2, double& gain, double& offset) {
  const double di = i2 - i1;
  if (di == 0 || !std::isfinite(di)) return false;
  const double g = (o2 - o1) / di;
  const double ofs = o2 - i2 * g;
  if (!std::isfinite(g) || !std::isfinite(ofs)) return false;
  gain = g;
  offset = ofs;
  return true;
}

}  // namespace tz8::setup
