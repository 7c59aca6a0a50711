// Converting a data file of 15 channels and 1,000,000 records into CSV text, against a reference loop that only
// inflates the same file and writes the same numbers with std::to_chars into a buffered file. Each run does both,
// one after the other; the counters give both times and "ratio" (reference time / conversion time), which says
// how close the converter comes to that floor. Target: at least 0.8, i.e. the conversion takes at most 1.25 times
// the reference's time. A run whose two texts differ in their record lines is reported as an error.
//
// Files are written to TZ8_BENCH_DIR, else /dev/shm when it exists (so the figures measure the code, not the
// disk), else the temporary folder.
#include <benchmark/benchmark.h>

#include <QFile>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "BenchFiles.h"
#include "ConvertThread.h"
#include "DataBlocks.h"
#include "DataFile.h"

using namespace tz8;
using namespace tz8::csv;

namespace {

constexpr int cChannels = 15;
constexpr int cRecords = 1'000'000;

QString BenchDir() { return bench::BenchDir(QStringLiteral("bench_csv")); }
QString InputPath() { return BenchDir() + "/bench.qlg"; }
QString OutputPath() { return BenchDir() + "/bench.csv"; }
QString ReferencePath() { return BenchDir() + "/reference.csv"; }

void WriteInput() {
  static bool written = false;
  if (written) return;
  bench::WriteSensorFile(InputPath(), {.Channels = cChannels, .Records = cRecords, .bNoise = true});
  written = true;
}

TConvertSetup Setup() {
  TConvertSetup s;
  s.Options.cSeparator = u';';
  s.Options.iNumberFormat = nfFixed3;
  s.Options.iNanFormat = nanEmpty;
  s.Options.iTimeColumn = tcSeconds;
  s.sOwnName = QStringLiteral("tz8csv");
  s.sOwnVersion = QStringLiteral("1.00.00");
  return s;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

uint64_t Convert() {
  TConvertThread thread(nullptr, InputPath(), OutputPath(), Setup());
  return thread.Execute() == cRESULT_CONVERTED ? thread.ValueCount() : 0;
}

// Only what cannot be left out: inflate the blocks, read the records, write time and values with to_chars.
bool Reference() {
  auto df = TDataFile::CreateLoad(InputPath());
  if (!df->IsLoadOk(false)) return false;
  FILE* f = std::fopen(QFile::encodeName(ReferencePath()).constData(), "wb");
  if (!f) return false;
  std::string buf;
  buf.reserve(2 << 20);
  char num[64];
  int channels = 0;
  while (df->ReadBlock()) {
    if (df->BlockType() == cBLOCK_MODUL) {
      while (HasChannelItem(*df)) {
        df->ReadString();
        ++channels;
      }
    }
    if (df->BlockType() != cBLOCK_DATA) continue;
    while (df->BlockPos() + 1 < df->BlockSize()) {
      auto r = std::to_chars(num, num + sizeof num, df->ReadDouble() * 86400.0, std::chars_format::fixed, 6);
      buf.append(num, r.ptr);
      for (int c = 0; c < channels; ++c) {
        const float v = df->ReadSingle();
        buf += ';';
        if (std::isnan(v)) continue;
        r = std::to_chars(num, num + sizeof num, double(v), std::chars_format::fixed, 3);
        buf.append(num, r.ptr);
      }
      buf += "\r\n";
    }
    if (buf.size() >= (1 << 20)) {
      std::fwrite(buf.data(), 1, buf.size(), f);
      buf.clear();
    }
  }
  std::fwrite(buf.data(), 1, buf.size(), f);
  df->Close();
  return std::fclose(f) == 0;
}

// Both texts hold the same record lines (the converter's text has its sections in front).
bool SameRecordLines() {
  QFile a(OutputPath()), b(ReferencePath());
  if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = a.readAll();
  const qsizetype at = text.indexOf("*DATA\r\n");
  return at >= 0 && text.mid(at + 7) == b.readAll();
}

// One run of each, one after the other on the same file; the time is the conversion's, the counters give both
// times and the ratio reference / conversion (target: at least 0.8).
void BM_ConvertAgainstReference(benchmark::State& state) {
  WriteInput();
  double reference = 0, conversion = 0;
  uint64_t values = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!Reference()) state.SkipWithError("the reference loop failed");
    reference = Seconds(start);
    start = std::chrono::steady_clock::now();
    values = Convert();
    conversion = Seconds(start);
    if (values == 0) state.SkipWithError("the conversion failed");
    state.SetIterationTime(conversion);
  }
  if (!SameRecordLines()) state.SkipWithError("the texts differ");
  state.counters["reference_ms"] = reference * 1000;
  state.counters["conversion_ms"] = conversion * 1000;
  state.counters["ratio"] = reference / conversion;
  state.counters["values"] = double(values);
}

BENCHMARK(BM_ConvertAgainstReference)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

}  // namespace

BENCHMARK_MAIN();
