/*
 * Drives a TSimPageEncoder over TSimMemory. Start appends a TSimRecording and begins a start page
 * after the memory's newest page. Add feeds readings and, when a page is full, writes it to flash
 * and begins the next. Stop writes the last page. RamPageNo follows the memory's newest page, so
 * each WriteRamPage moves it on.
 */
#include "SimRecorder.h"

#include <stdexcept>

namespace tz8::loggersim {

// Starting during a recording first stops it, so its RAM page reaches flash before the new start
// page number is taken.
void TSimRecorder::Start(int64_t tick, std::vector<TSimLimit> limits) {
  if (FRecording) Stop();
  TSimRecording recording;
  recording.startPage = RamPageNo();
  recording.startTick = tick;
  recording.limits = std::move(limits);
  FRecordings.push_back(std::move(recording));
  FRecording = true;
  FLimitTurn = 0;
  BeginPage(true, tick);
}

void TSimRecorder::BeginPage(bool isStartPage, int64_t tick) {
  TSimRecording& recording = FRecordings.back();
  std::span<const TSimLimit> limits = recording.limits;
  // With three limits, the pages after the start page carry limits 0, 1, 2, 0, and so on. The turn
  // counter restarts at 0 on each Start.
  if (!isStartPage && !limits.empty()) {  // one limit packet per page, channel after channel
    limits = limits.subspan(FLimitTurn % recording.limits.size(), 1);
    ++FLimitTurn;
  }
  FEncoder.Begin(recording.startPage, isStartPage, tick, limits);
  recording.lastPage = RamPageNo();
  recording.pageTicks.push_back(tick);
  FPageOpen = true;
}

void TSimRecorder::Add(const TSimSample& sample) {
  if (!FRecording) throw std::logic_error("no recording runs");
  // After FlushPage no page is open, so the next reading opens one with its own time as the page
  // time.
  if (!FPageOpen) BeginPage(false, sample.tick);
  if (!FEncoder.TryAdd(sample)) {
    WriteRamPage();
    // The refused sample begins the new page, so the page time equals that sample's time.
    BeginPage(false, sample.tick);
    if (!FEncoder.TryAdd(sample)) throw std::logic_error("a reading does not fit into an empty page");
  }
  FRecordings.back().samples.push_back(sample);
}

void TSimRecorder::WriteRamPage() {
  const uint16_t page = RamPageNo();
  FMemory.WritePage(page, FEncoder.Bytes());
  // Marking this page newest moves RamPageNo on to the following page for the next BeginPage.
  FMemory.SetRecPage(page);
  FPageOpen = false;
}

void TSimRecorder::FlushPage() {
  if (FRecording && FPageOpen) WriteRamPage();
}

void TSimRecorder::Stop() {
  if (!FRecording) return;
  if (FPageOpen) WriteRamPage();
  FRecording = false;
}

std::span<const uint8_t> TSimRecorder::RamPage() const {
  if (!FRecording || !FPageOpen) return {};
  return FEncoder.Bytes();
}

}  // namespace tz8::loggersim
