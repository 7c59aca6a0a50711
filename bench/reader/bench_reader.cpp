// The memory reader's speed: decoding a whole memory of 8192 pages (no line), and reading a recording over a
// pseudo-terminal with the simulator pacing its replies at the real line rate.
#include "KeldaT9.h"
#include "LoggerSim.h"
#include "Memory.h"
#include "Modul.h"
#include "Page.h"
#include "ReaderCommThreadB.h"
#include "ReaderTestSupport.h"
#include "Record.h"
#include "RecordScan.h"
#include "SimMemoryHandlers.h"
#include "SimScanFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

using namespace tz8;
using namespace tz8::reader;
using namespace tz8::loggersim;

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

// Decodes every page of the full ring through the reader's page reading, the pages served from memory.
void BM_DecodeFullMemory(benchmark::State& state) {
  static const TFullMemory full;
  TKelda kelda = FactoryKelda();
  const TSimRecording& recording = full.recorder.Recordings().front();
  test::TSimPageReader pages(full.memory);
  size_t samples = 0;
  for (auto _ : state) {
    TModul modul;
    modul.SetKelda(&kelda);
    modul.SetMemory(GetMemoryClass(kelda.ID_CLASS, kelda.ID_VER, 1)(cMEMORY_END_PAGE));
    modul.SetLastPageNo(cSIM_END_PAGE);
    TRecord& rec = modul.Add(std::make_unique<TRecord>());
    rec.SetInfo(0, cSIM_END_PAGE, recording.startPage, recording.pageTicks.front() * cTICK_TO_TIME,
                recording.pageTicks.back() * cTICK_TO_TIME);
    rec.SetSelected(true);
    ReadRecordPages(modul, pages, {});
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
  state.counters["pages/s"] =
      benchmark::Counter(double(cSIM_PAGE_COUNT), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecodeFullMemory)->Unit(benchmark::kMillisecond);

// READ DATA of one recording of 256 pages, the simulator answering at the real line rate (10 bit times per byte) at
// the logger's speed index: 5 (230400 baud) or 4 (115200 baud). READ INFO before each run is not timed. The lower
// bound is the wire time of the page exchanges alone: 8 request and 1058 reply bytes per page.
void BM_ReadDataPaced(benchmark::State& state) {
  constexpr int cPAGES = 256;
  const int speedIndex = int(state.range(0));
  const int baud = GetBaudRate(speedIndex);
  loggersim::TLoggerSim sim;
  TSimMemoryDevice device;
  QString error;
  if (!sim.Open(&error)) {
    state.SkipWithError(error.toStdString().c_str());
    return;
  }
  sim.Logger().Locked([&](loggersim::TSimLogger& l) { l.bMaxSpeed = uint8_t(speedIndex); });
  RegisterMemoryHandlers(sim.Handlers(), device);
  device.Recorder.Start(cSIM_FIXTURE_TICK);
  const std::array<uint8_t, 3> channels = {5, 6, 14};
  RecordPages(device.Recorder, cSIM_FIXTURE_TICK, 512, channels, cPAGES);
  device.Recorder.Stop();
  sim.SetPacing(true);
  if (!sim.Start(&error)) {
    state.SkipWithError(error.toStdString().c_str());
    return;
  }

  auto run = [&](int command, TModuls& moduls) {
    TReaderCommThread thread(nullptr, nullptr, sim.PortName());
    thread.SetFreeOnTerminate(false);
    thread.Start(command, &moduls);
    thread.wait();
  };
  const size_t recorded = device.Recorder.Recordings().front().samples.size();
  double seconds = 0;
  size_t decoded = 0;
  for (auto _ : state) {
    TModuls moduls;
    run(cCMD_READER_INFO, moduls);
    if (moduls.Count() != 1 || moduls.GetItem(0)->Count() != 1) {
      state.SkipWithError("READ INFO did not find the recording");
      break;
    }
    moduls.GetItem(0)->GetItem(0)->SetSelected(true);
    const auto start = std::chrono::steady_clock::now();
    run(cCMD_READER_DATA, moduls);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    const TRecord& rec = *moduls.GetItem(0)->GetItem(0);
    decoded = 0;
    for (int ch = 0; ch < 15; ++ch) decoded += size_t(rec.GetItem(ch)->Count());
  }
  sim.Stop();
  if (decoded != recorded) state.SkipWithError("the samples read differ from the recording");
  const double wire = double(cPAGES) * (8 + 1058) * 10 / baud;
  const double mean = seconds / double(std::max<int64_t>(1, state.iterations()));
  state.counters["baud"] = baud;
  state.counters["pages"] = cPAGES;
  state.counters["wire_s"] = wire;
  state.counters["time_s"] = mean;
  state.counters["ratio"] = wire / mean;
}
BENCHMARK(BM_ReadDataPaced)->Arg(5)->Arg(4)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
