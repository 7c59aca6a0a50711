/*
 * Builds prepared flash contents for the reader's ring scan by driving the simulator's recorder
 * the way a logger would, so each fixture has real pages and not hand-made bytes. BuildScanFixture
 * sets the page the recorder last wrote and then adds recordings with AddRecording,
 * AddShortRecording, RecordPages and RecordRows. All readings come from SimRawValue, so a row's
 * values depend only on channel and row number. RecordPages needs a recording already started on
 * the recorder, and every helper returns or takes the tick where the next rows begin.
 */
#include "SimScanFixtures.h"

#include <array>
#include <stdexcept>

namespace tz8::loggersim {

namespace {
// Ticks per second; the fixture ticks count 1/512 s.
constexpr int64_t cSECOND = 512;
constexpr std::array<uint8_t, 3> cPAIR_CHANNELS = {5, 6, 14};  // RH1, T1, battery

// A recording of `pages` full pages, readings every 10 s, with limits on RH1 and T1.
int64_t AddRecording(TSimRecorder& recorder, int64_t tick, int pages) {
  recorder.Start(tick, {TSimLimit{5, 1, 2, 300, 700}, TSimLimit{6, 3, 4, -50, 300}});
  // Readings every 10 s on the three paired channels until exactly `pages` pages are full.
  const int64_t end = RecordPages(recorder, tick, 10 * cSECOND, cPAIR_CHANNELS, pages);
  recorder.Stop();
  return end + 3600 * cSECOND;  // the next recording starts an hour later
}

// A one-page recording of a few readings every second, without limits.
int64_t AddShortRecording(TSimRecorder& recorder, int64_t tick) {
  // Started with no limits, unlike AddRecording.
  recorder.Start(tick);
  // Five rows one second apart span only 4 s, so the hour below is counted from the recording's
  // start tick.
  RecordRows(recorder, tick, cSECOND, cPAIR_CHANNELS, 5);
  recorder.Stop();
  return tick + 3600 * cSECOND;
}
}  // namespace

int16_t SimRawValue(uint8_t channel, int row) {
  // Values repeat every 100 rows; for example channel 5, row 123 gives r = 23 and returns 473.
  const int r = row % 100;
  switch (channel) {
    case 0:
      return static_cast<int16_t>(10132 + r);  // pressure, 0.1 mbar
    case 1:
      return static_cast<int16_t>(215 + r % 10);  // temperature, 0.1 degrees
    case 2:
    case 3:
    case 4:
      return static_cast<int16_t>(r * 5 - 250);  // acceleration, 0.004 g
    case 5:
      return static_cast<int16_t>(450 + r);  // RH1, 0.1 %
    case 6:
      return static_cast<int16_t>(200 + r % 30);  // T1, 0.1 degrees
    case 7:
      return static_cast<int16_t>(600 - r);  // RH2
    case 8:
      return static_cast<int16_t>(-50 + r % 30);  // T2, below zero
    case 9:
      return static_cast<int16_t>(100 + r);  // light
    case 14:
      return static_cast<int16_t>(2500 - r);  // battery, 1.465 mV
    default:
      // Every channel not listed above, from 10 to 13 and any other number, gets this analog
      // pattern.
      return static_cast<int16_t>(1000 + r);  // analog inputs
  }
}

void RecordRows(TSimRecorder& recorder, int64_t firstTick, int64_t period, std::span<const uint8_t> channels,
                int rows) {
  // Rows are written in time order, and within a row channels in the span's order, each row
  // `period` ticks after the one before.
  for (int row = 0; row < rows; ++row)
    for (uint8_t ch : channels) recorder.Add(ch, SimRawValue(ch, row), firstTick + row * period);
}

int64_t RecordPages(TSimRecorder& recorder, int64_t firstTick, int64_t period, std::span<const uint8_t> channels,
                    int pages) {
  // Refuses to run with no started recording or with fewer than one page, because the loop below
  // reads the newest recording and only stops on an exact page count.
  if (!recorder.Recording() || pages < 1) throw std::logic_error("RecordPages needs a running recording");
  // With the three paired channels this is 4 * 3 + 4 = 16 bytes, the space a row may need in the
  // RAM page.
  const size_t rowBytes = 4 * channels.size() + 4;  // room for a row and a possible jump
  int64_t tick = firstTick;
  // The stop test comes before a row is written, so the tick returned is that of the first row not
  // written, one period after the last one.
  for (int row = 0;; ++row, tick += period) {
    const TSimRecording& recording = recorder.Recordings().back();
    // Stops only once the newest page both belongs to the wanted page count and has too little RAM
    // left for another row.
    if (recording.Pages() == pages && recorder.RamFill() + rowBytes > size_t(cSIM_PAGE_SIZE)) break;
    for (uint8_t ch : channels) recorder.Add(ch, SimRawValue(ch, row), tick);
  }
  return tick;
}

QString SimScanFixtureName(TSimScanFixture fixture) {
  switch (fixture) {
    case TSimScanFixture::Formatted:
      return QStringLiteral("formatted");
    case TSimScanFixture::OneRecording:
      return QStringLiteral("one recording");
    case TSimScanFixture::BackToBack:
      return QStringLiteral("back-to-back recordings");
    case TSimScanFixture::NewestOnePageStart:
      return QStringLiteral("newest page a one-page start page");
    case TSimScanFixture::WrappedStartOverwritten:
      return QStringLiteral("wrapped ring, oldest start overwritten");
    case TSimScanFixture::FullRing:
      return QStringLiteral("one recording on the whole ring");
    case TSimScanFixture::RunningRecording:
      return QStringLiteral("running recording");
  }
  // An enum value outside the listed cases gives an empty name.
  return QString();
}

void BuildScanFixture(TSimRecorder& recorder, TSimScanFixture fixture) {
  TSimMemory& memory = recorder.Memory();
  // Every fixture begins at the same tick, so page contents and times are the same on each build.
  int64_t tick = cSIM_FIXTURE_TICK;
  switch (fixture) {
    case TSimScanFixture::Formatted:
      // The erased memory's newest page is the end page; a recording added after this begins on
      // page 0, as the fixture list describes.
      memory.SetRecPage(cSIM_END_PAGE);
      break;
    case TSimScanFixture::OneRecording:
      memory.SetRecPage(cSIM_END_PAGE);
      AddRecording(recorder, tick, 10);
      break;
    case TSimScanFixture::BackToBack:
      memory.SetRecPage(cSIM_END_PAGE);
      tick = AddRecording(recorder, tick, 5);
      tick = AddShortRecording(recorder, tick);
      AddRecording(recorder, tick, 4);
      break;
    case TSimScanFixture::NewestOnePageStart:
      memory.SetRecPage(cSIM_END_PAGE);
      tick = AddRecording(recorder, tick, 7);
      AddShortRecording(recorder, tick);
      break;
    case TSimScanFixture::WrappedStartOverwritten:
      // The next recording begins on page 7991: 201 pages up to 8191, then 99 pages from 0, 300 in
      // all.
      memory.SetRecPage(7990);
      tick = AddRecording(recorder, tick, 300);  // 7991..8191, 0..98
      // 8000 pages from page 99 end on 8098, which covers pages 7991 onward that held the first
      // recording's start.
      AddRecording(recorder, tick, 8000);        // 99..8098
      break;
    case TSimScanFixture::FullRing:
      memory.SetRecPage(cSIM_END_PAGE);
      AddRecording(recorder, tick, cSIM_PAGE_COUNT);
      break;
    case TSimScanFixture::RunningRecording:
      memory.SetRecPage(cSIM_END_PAGE);
      tick = AddRecording(recorder, tick, 4);
      // The second recording is never stopped, so the recorder stays in the middle of a recording.
      recorder.Start(tick, {TSimLimit{14, 0, 1, 2000, 3000}});
      tick = RecordPages(recorder, tick, 10 * cSECOND, cPAIR_CHANNELS, 3);  // pages 4..6, page 6 still in RAM
      RecordRows(recorder, tick, 10 * cSECOND, cPAIR_CHANNELS, 20);         // page 6 to flash, page 7 begun
      break;
  }
}

}  // namespace tz8::loggersim
