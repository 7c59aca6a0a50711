// Cutting all channels of a data file of 15 channels and 1,000,000 records, against a reference that only reads the
// same file and writes the same records with the data-file layer (the least any cut has to do: inflate, deflate).
// Each run does both, one after the other; the counters give both times and "ratio" (cut time / reference time).
// Target: at most 1.15. A run whose record blocks differ from the reference's is reported as an error.
//
// Files are written to TZ8_BENCH_DIR, else /dev/shm when it exists (so the figures measure the code, not the
// disk), else the temporary folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "BenchFiles.h"
#include "CutterThread.h"
#include "DataBlocks.h"
#include "DataFile.h"

using namespace tz8;
using namespace tz8::cutter;

namespace {

constexpr int cChannels = 15;
constexpr int cRecords = 1'000'000;

QString BenchDir() { return bench::BenchDir(QStringLiteral("bench_cutter")); }
QString InputPath() { return BenchDir() + "/bench.qlg"; }
QString OutputPath() { return BenchDir() + "/cut.qlg"; }
QString ReferencePath() { return BenchDir() + "/reference.qlg"; }

void WriteInput() {
  static bool written = false;
  if (written) return;
  bench::WriteSensorFile(InputPath(), {.Channels = cChannels, .Records = cRecords, .bCreator = true, .bNoise = true});
  written = true;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The cut of every channel over the whole time span, as the command line with four arguments runs it.
uint64_t Cut() {
  TCutJob job;
  job.Mode = cmCut;
  job.sInpFile = InputPath();
  job.sOutFile = OutputPath();
  job.FirstTime = 0;
  job.LastTime = 1e9;
  TCutterSetup setup;
  setup.sOwnName = QStringLiteral("tz8_cutter");
  setup.sOwnVersion = QStringLiteral("1.00.00");
  TCutterThread thread(nullptr, job, setup);
  return thread.Execute() == cRESULT_CUT ? thread.ValueCount() : 0;
}

// Only what cannot be left out: read every block, and write the same records (and the other blocks) again.
bool Reference() {
  auto in = TDataFile::CreateLoad(InputPath());
  if (!in->IsLoadOk(false)) return false;
  auto out = TDataFile::CreateSave(ReferencePath());
  int channels = 0;
  std::vector<float> values;
  while (in->ReadBlock()) {
    if (in->BlockType() == cBLOCK_MODUL) {
      while (HasChannelItem(*in)) {
        in->ReadString();
        ++channels;
      }
      values.resize(size_t(channels));
    }
    if (in->BlockType() != cBLOCK_DATA) {
      out->CopyBlock(*in);
      out->WriteBlock();
      continue;
    }
    out->NewBlock(cBLOCK_DATA);
    while (HasChannelItem(*in)) {
      out->WriteDouble(ReadRecord(*in, values));
      out->AppendPayload(values.data(), channels * 4);
    }
    out->WriteBlock();
  }
  in->Close();
  out->Close();
  return true;
}

std::vector<QByteArray> RecordBlocks(const QString& path) {
  std::vector<QByteArray> blocks;
  auto df = TDataFile::CreateLoad(path);
  if (!df->IsLoadOk(false)) return blocks;
  while (df->ReadBlock())
    if (df->BlockType() == cBLOCK_DATA)
      blocks.emplace_back(reinterpret_cast<const char*>(df->BlockData()), df->BlockSize());
  if (df->IsDamaged()) blocks.clear();
  return blocks;
}

void BM_CutAgainstReference(benchmark::State& state) {
  WriteInput();
  double reference = 0, cut = 0;
  uint64_t values = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!Reference()) state.SkipWithError("the reference failed");
    reference = Seconds(start);
    start = std::chrono::steady_clock::now();
    values = Cut();
    cut = Seconds(start);
    if (values != uint64_t(cChannels) * cRecords) state.SkipWithError("the cut failed");
    state.SetIterationTime(cut);
  }
  const std::vector<QByteArray> blocks = RecordBlocks(OutputPath());
  if (blocks.empty() || blocks != RecordBlocks(ReferencePath())) state.SkipWithError("the record blocks differ");
  state.counters["reference_ms"] = reference * 1000;
  state.counters["cut_ms"] = cut * 1000;
  state.counters["ratio"] = cut / reference;
  state.counters["values"] = double(values);
}

BENCHMARK(BM_CutAgainstReference)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

}  // namespace

BENCHMARK_MAIN();
