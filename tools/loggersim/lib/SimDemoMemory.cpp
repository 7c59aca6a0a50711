/*
 * Writes three recordings one after another, each between a Start and a Stop of the recorder. A
 * tick counter in 1/512 s steps sets their times, with a gap of one hour before the second
 * recording and one day before the third.
 */
#include "SimDemoMemory.h"

#include <array>
#include <numeric>

#include "SimScanFixtures.h"

namespace tz8::loggersim {

namespace {
constexpr int64_t cSECOND = 512;
constexpr uint16_t cDEMO_FIRST_PAGE = 8151;  // the newest recording then wraps from page 8191 to page 0
}  // namespace

void BuildDemoMemory(TSimRecorder& recorder) {
  recorder.Memory().SetRecPage(cDEMO_FIRST_PAGE - 1);
  const std::array<uint8_t, 3> pair = {5, 6, 14};  // RH1, T1, battery
  int64_t tick = cSIM_DEMO_TICK;

  recorder.Start(tick, {TSimLimit{5, 1, 2, 300, 700}, TSimLimit{6, 3, 4, -50, 300}});
  tick = RecordPages(recorder, tick, 10 * cSECOND, pair, 20);
  recorder.Stop();

  tick += 3600 * cSECOND;
  recorder.Start(tick);
  RecordRows(recorder, tick, cSECOND, pair, 5);
  recorder.Stop();

  // RecordRows' return value is not kept, so the day is counted from the second recording's start,
  // not its end.
  tick += 24 * 3600 * cSECOND;
  std::array<uint8_t, 15> all{};
  std::iota(all.begin(), all.end(), uint8_t(0));
  recorder.Start(tick, {TSimLimit{0, 2, 1, 9000, 11000}, TSimLimit{6, 1, 3, 150, 300}});
  RecordPages(recorder, tick, 60 * cSECOND, all, 30);
  recorder.Stop();
}

}  // namespace tz8::loggersim
