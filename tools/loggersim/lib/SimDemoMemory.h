#pragma once
// The memory of the demo logger (tz8_loggersim --demo-memory): three recordings as a logger writes them, for trying
// the reader without a device.
//   1. the oldest: humidity pair 1 and the battery every 10 s, with limits on RH1 and T1 (20 pages);
//   2. a short one-page recording of the same channels every second;
//   3. the newest: all 15 channels every minute, with limits on the pressure and T1, whose pages run over the
//      ring's end page and continue from page 0 (30 pages).
#include <cstdint>

#include "SimRecorder.h"

namespace tz8::loggersim {

// 2024-03-18 08:00:00 in ticks of 1/512 s since 2000-01-01: the start of the demo's oldest recording.
constexpr int64_t cSIM_DEMO_TICK = 391200768000;

// Writes the demo recordings into the recorder's (erased) memory.
void BuildDemoMemory(TSimRecorder& recorder);

}  // namespace tz8::loggersim
