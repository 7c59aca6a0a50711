// The memory reader's speed: decoding a whole memory of 8192 pages (no line), and reading a recording over a
// pseudo-terminal with the simulator pacing its replies at the real line rate.
#include "KeldaT9.h"
#include "Memory.h"
#include "Modul.h"
#include "Page.h"
#include "Record.h"
#include "SimScanFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace tz8;
using namespace tz8::reader;
using namespace tz8::sim;

namespace {

// A logger model with the factory channel scaling in force.
TKelda FactoryKelda() {
  TKelda kelda;
  kelda.SetDefault();
  for (auto& channel : kelda.CHANNELS) channel.Info = channel.DeviceInfo;
  return kelda;
}

struct TFullMemory {
  TSimMemory memory;
  TSimRecorder recorder{memory};
  TFullMemory() { BuildScanFixture(recorder, TSimScanFixture::FullRing); }
};

// Decodes every page of the full ring as the page reading does: header page, then a decoder per page.
void BM_DecodeFullMemory(benchmark::State& state) {
  static const TFullMemory full;
  const TKelda kelda = FactoryKelda();
  const TSimRecording& recording = full.recorder.Recordings().front();
  const int64_t lastPageTime = recording.pageTicks.back() * cTICK_TO_TIME;
  size_t samples = 0;
  for (auto _ : state) {
    TRecord rec;
    TPage header;
    const TPageClass pageClass = GetPageClass(kelda.ID_CLASS, kelda.ID_VER);
    for (int page = 0; page < cSIM_PAGE_COUNT; ++page) {
      const auto bytes = full.memory.Page(uint16_t(page));
      header.New(uint16_t(page), bytes.first(cSIM_HEADER_SIZE));
      std::unique_ptr<TPage> decoder = pageClass();
      decoder->New(uint16_t(page), bytes);
      decoder->ReadData(rec, kelda, recording.startPage, lastPageTime);
    }
    samples = 0;
    for (int ch = 0; ch < rec.Count(); ++ch) samples += size_t(rec.GetItem(ch)->Count());
    benchmark::DoNotOptimize(samples);
  }
  // Every reading came back, and a dew point for every T1 reading.
  const size_t t1 = size_t(std::count_if(recording.samples.begin(), recording.samples.end(),
                                         [](const TSimSample& s) { return s.channel == 6; }));
  if (samples != recording.samples.size() + t1) state.SkipWithError("decoded samples differ from the recording");
  state.counters["pages"] = cSIM_PAGE_COUNT;
  state.counters["samples"] = double(samples);
  state.counters["pages/s"] = benchmark::Counter(double(cSIM_PAGE_COUNT), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecodeFullMemory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
