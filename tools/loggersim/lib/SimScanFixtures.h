#pragma once
// Prepared memories for the reader's ring scan and page reading, each written by the simulator's recorder as a
// logger would write it, plus the readings of plausible values for the factory channel scaling.
#include "SimRecorder.h"

#include <QString>

#include <cstdint>
#include <span>

namespace tz8::loggersim {

// 2014-05-06 07:08:09 in ticks of 1/512 s since 2000-01-01.
constexpr int64_t cSIM_FIXTURE_TICK = 231769747968;

enum class TSimScanFixture {
  Formatted,                // an erased memory, the newest page is the end page
  OneRecording,             // one recording on pages 0..9
  BackToBack,               // recordings on pages 0..4, 5 (one page) and 6..9
  NewestOnePageStart,       // a recording on pages 0..6, then a one-page recording on page 7
  WrappedStartOverwritten,  // a recording that wrapped from page 7991 to 98, overwritten from page 99 on by a
                            // recording up to page 8098, which took the older one's start page
  FullRing,                 // one recording on all 8192 pages, beginning on page 0
  RunningRecording,         // a recording on pages 0..3, then a running one with pages 4..6 in flash and page 7
                            // under construction in RAM
};

QString SimScanFixtureName(TSimScanFixture fixture);
// Writes the fixture into the recorder's (erased) memory.
void BuildScanFixture(TSimRecorder& recorder, TSimScanFixture fixture);

// A plausible raw reading of a channel in row `row`, in range for the factory scaling of every channel.
int16_t SimRawValue(uint8_t channel, int row);
// Adds `rows` rows: every `period` ticks from firstTick one reading of each channel, in the given order.
void RecordRows(TSimRecorder& recorder, int64_t firstTick, int64_t period, std::span<const uint8_t> channels, int rows);
// Adds rows until the recording has `pages` pages and the newest has no room for another row; returns the tick
// after the last row.
int64_t RecordPages(TSimRecorder& recorder, int64_t firstTick, int64_t period, std::span<const uint8_t> channels,
                    int pages);

}  // namespace tz8::loggersim
