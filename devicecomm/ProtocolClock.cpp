/*
 * Keeps the two process-wide scale factors as atomics, so a test can change them while protocol
 * threads read them; the wait scale and the port time-out scale are independent of each other.
 */
#include "ProtocolClock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace tz8 {
namespace {
std::atomic<double> gScale{1.0};
std::atomic<double> gTimeoutScale{1.0};
}  // namespace

int TProtocolClock::Scaled(int ms) {
  if (ms <= 0) return 0;
  const double scale = gScale.load();
  if (scale <= 0.0) return 0;
  // Rounded, then held at a minimum of 1 ms: e.g. 300 ms at scale 0.001 gives 0.3, which rounds to
  // 0 and is raised to 1.
  return std::max(1, int(std::lround(ms * scale)));
}

void TProtocolClock::Sleep(int ms) {
  const int wait = Scaled(ms);
  if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
}

void TProtocolClock::SetScale(double scale) { gScale.store(scale < 0.0 ? 0.0 : scale); }

double TProtocolClock::Scale() { return gScale.load(); }

int TProtocolClock::ScaledTimeout(int ms) {
  const double scale = gTimeoutScale.load();
  return scale == 1.0 ? ms : int(std::lround(ms * scale));
}

void TProtocolClock::SetTimeoutScale(double scale) { gTimeoutScale.store(scale < 0.0 ? 0.0 : scale); }

}  // namespace tz8
