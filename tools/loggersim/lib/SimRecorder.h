#pragma once
// The simulated logger's recording into its ring memory, as a logger does it: a recording begins on the page
// after the newest one with a start page (start flag, limit packets for every channel with limits); its readings
// fill a page in RAM; a full page goes to flash and the next page continues the recording (one limit packet per
// page, in turn), wrapping from the end page to page 0 over older recordings. Stopping writes the RAM page to
// flash. While a recording runs, the page under construction and its fill are what the RAM read returns.
#include "SimMemory.h"
#include "SimPageEncoder.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tz8::loggersim {

// What one recording wrote, for tests that compare the reader's result with the simulator's source.
struct TSimRecording {
  uint16_t startPage = 0;
  int64_t startTick = 0;
  std::vector<TSimLimit> limits;
  std::vector<TSimSample> samples;
  uint16_t lastPage = 0;           // the newest page written so far (the RAM page while the recording runs)
  std::vector<int64_t> pageTicks;  // the time of every page begun, in order (the RAM page included)
  int Pages() const { return static_cast<int>(pageTicks.size()); }
};

class TSimRecorder {
 public:
  explicit TSimRecorder(TSimMemory& memory) : FMemory(memory) {}

  // Begins a recording at the given time (ticks of 1/512 s since 2000-01-01) on the page after the newest.
  void Start(int64_t tick, std::vector<TSimLimit> limits = {});
  void Add(const TSimSample& sample);
  void Add(uint8_t channel, int16_t raw, int64_t tick) { Add(TSimSample{tick, channel, raw}); }
  // Ends the recording: the RAM page goes to flash and becomes the newest page.
  void Stop();

  bool Recording() const { return FRecording; }
  // The page under construction: its number and its bytes so far (empty while no recording runs).
  uint16_t RamPageNo() const { return NextPage(FMemory.RecPage()); }
  std::span<const uint8_t> RamPage() const;
  uint16_t RamFill() const { return FRecording && FPageOpen ? FEncoder.Fill() : 0; }
  // Readings on the page under construction.
  int RamSamples() const { return FRecording && FPageOpen ? FEncoder.Samples() : 0; }
  // Writes the RAM page to flash now (as the logger does when the page is full), for tests that need a page
  // change at a chosen moment; the recording continues on the next page.
  void FlushPage();

  const std::vector<TSimRecording>& Recordings() const { return FRecordings; }
  TSimMemory& Memory() { return FMemory; }

  static uint16_t NextPage(uint16_t page) { return page >= cSIM_END_PAGE ? 0 : uint16_t(page + 1); }

 private:
  void BeginPage(bool isStartPage, int64_t tick);
  void WriteRamPage();

  TSimMemory& FMemory;
  TSimPageEncoder FEncoder;
  bool FRecording = false;
  bool FPageOpen = false;
  size_t FLimitTurn = 0;
  std::vector<TSimRecording> FRecordings;
};

}  // namespace tz8::loggersim
