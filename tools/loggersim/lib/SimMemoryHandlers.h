#pragma once
// The simulated logger's memory as the simulator serves it: the flash ring, the recorder that writes it and the
// requests of the memory reader.
//
//   11/0 [2] 0: flash page [3..4], length [5..6]  ->  status, the page's first `length` bytes, CRC-8
//   11/0 [2] 1: the RAM page, length [5..6]       ->  status, the page under construction (erased beyond its fill)
//   2/1  status: [1] bit 1 while the recorder runs, word 3 the newest flash page, word 5 the RAM fill in words
//   6/1  stop: the recorder writes its RAM page to flash
// Use in a test (the handlers run in the simulator's thread with the logger locked, so a test that records while
// the simulator runs takes the same lock):
//     TSimMemoryDevice device;
//     BuildScanFixture(device.Recorder, TSimScanFixture::BackToBack);
//     RegisterMemoryHandlers(sim.Handlers(), device);   // after the standard handlers, before Start
//     sim.Logger().Locked([&](auto&) { device.Recorder.Add(5, 500, tick); });
#include "SimRecorder.h"
#include "SimRequests.h"

#include <functional>

namespace tz8::loggersim {

struct TSimMemoryDevice {
  TSimMemory Memory;
  TSimRecorder Recorder{Memory};
  // Runs after every RAM read has been answered (simulator thread, logger locked): lets a test write the page to
  // flash between the reader's two status requests.
  std::function<void()> OnRamRead;
  int PageReads = 0;  // flash page reads answered
  int RamReads = 0;   // RAM reads answered
};

// Registers 11/0, 2/1 and 6/1 over the device. Handlers registered before for 2/1 and 6/1 still run first, so the
// rest of their replies and their counters stay as they were.
void RegisterMemoryHandlers(loggersim::TSimHandlerTable& table, TSimMemoryDevice& device);

}  // namespace tz8::loggersim
