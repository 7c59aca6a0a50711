// The calculated-channels tool on a data file of 15 channels and 1,000,000 records.
//
// BM_CalcAgainstCopy: three formulas over six of the channels (read the samples, calculate, write the output: the
// calculation job) against a reference that only reads the same input and writes an output of the same records
// (the same three channels copied) with the shared record writer. Each run does both; "ratio" is calculation time /
// reference time (target: at most 1.5). Reading the channel list when the file is opened is a step of its own
// (it inflates the whole file once more): "open_ms", and "ratio_with_open" counts both steps. "ratio_to_full_copy"
// compares with a copy of all fifteen channels. The output's records are checked against the formulas computed by
// hand.
//
// BM_FormulaEvaluation: the three formulas evaluated by TCalcExpress over 1,000,000 value sets against a
// hand-written C++ loop computing the same formulas; "ratio" is evaluator time / loop time (under 10 is good). The
// two sums must agree.
//
// Files are written to TZ8_BENCH_DIR, else /dev/shm when it exists, else the temporary folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchFiles.h"
#include "CalcExpress.h"
#include "CalcThread.h"
#include "DataBlocks.h"
#include "DataFile.h"

using namespace tz8;
using namespace tz8::calc;

namespace {

constexpr int cChannels = 15;
constexpr int cRecords = 1'000'000;
const char* const cFormulas[3] = {"A*2+B", "sqrt(abs(C))*10-D", "(E-F)/2+A^2"};

inline double Formula0(double a, double b) { return a * 2 + b; }
inline double Formula1(double c, double d) { return std::sqrt(std::fabs(c)) * 10 - d; }
inline double Formula2(double a, double e, double f) { return (e - f) / 2 + a * a; }

QString BenchDir() { return bench::BenchDir(QStringLiteral("bench_calc")); }
QString InputPath() { return BenchDir() + "/bench.qlg"; }
QString OutputPath() { return BenchDir() + "/calc.qlg"; }
QString ReferencePath() { return BenchDir() + "/reference.qlg"; }

double Sample(int r, int c) { return bench::SensorValue(r, c); }

void WriteInput() {
  static bool written = false;
  if (written) return;
  bench::WriteSensorFile(InputPath(), {.Channels = cChannels, .Records = cRecords});
  written = true;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The tool's two jobs, as the window runs them: job 0 reads the channel list when the user opens the file, job 1
// calculates and writes. The times of both are returned.
bool Calculate(double& openSeconds, double& calcSeconds) {
  auto inputs = std::make_shared<TCalcChannels>();
  auto curves = std::make_shared<TCalcChannels>();
  inputs->sFilename = InputPath();
  auto start = std::chrono::steady_clock::now();
  if (TCalcThread(nullptr, 0, inputs, curves).Execute() != 0) return false;
  openSeconds = Seconds(start);
  curves->sFilename = OutputPath();
  for (const char* f : cFormulas) curves->Add().sFormel = QString::fromLatin1(f);
  start = std::chrono::steady_clock::now();
  TCalcThread job(nullptr, 1, inputs, curves);
  job.Execute();
  calcSeconds = Seconds(start);
  return job.Succeeded();
}

// Read the input's records and write an output of the same records: the first `channels` channels copied (three, as
// wide as the calculated output; or all fifteen, a copy of the whole file).
bool Reference(int channels = 3) {
  auto in = TDataFile::CreateLoad(InputPath());
  if (!in->IsLoadOk(false)) return false;
  auto out = TDataFile::CreateSave(ReferencePath());
  TRecordBlockWriter w(*out);
  std::vector<float> record(cChannels);
  while (in->ReadBlock()) {
    if (in->BlockType() != cBLOCK_DATA) continue;
    while (HasChannelItem(*in)) {
      const double t = ReadRecord(*in, record);
      w.AddRecord(t, std::span<const float>(record.data(), size_t(channels)));
    }
  }
  if (in->IsDamaged()) return false;
  w.Finish();
  out->Close();
  return true;
}

// Every record of the output holds the three formulas of the input's record.
bool OutputIsRight() {
  auto df = TDataFile::CreateLoad(OutputPath());
  if (!df->IsLoadOk(false)) return false;
  int r = 0;
  float v[3];
  while (df->ReadBlock()) {
    if (df->BlockType() != cBLOCK_DATA) continue;
    while (HasChannelItem(*df)) {
      const double t = ReadRecord(*df, v);
      auto in = [r](int c) { return double(float(Sample(r, c))); };
      const float expected[3] = {float(Formula0(in(0), in(1))), float(Formula1(in(2), in(3))),
                                 float(Formula2(in(0), in(4), in(5)))};
      if (std::fabs(t - r / 10.0 / 86400.0) > 1e-12) return false;
      for (int k = 0; k < 3; ++k)
        if (v[k] != expected[k]) return false;
      ++r;
    }
  }
  return r == cRecords && !df->IsDamaged();
}

void BM_CalcAgainstCopy(benchmark::State& state) {
  WriteInput();
  double reference = 0, fullCopy = 0, open = 0, calc = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!Reference()) state.SkipWithError("the reference failed");
    reference = Seconds(start);
    start = std::chrono::steady_clock::now();
    if (!Reference(cChannels)) state.SkipWithError("the full copy failed");
    fullCopy = Seconds(start);
    if (!Calculate(open, calc)) state.SkipWithError("the calculation failed");
    state.SetIterationTime(calc);
  }
  if (!OutputIsRight()) state.SkipWithError("the output differs from the formulas");
  state.counters["reference_ms"] = reference * 1000;
  state.counters["open_ms"] = open * 1000;
  state.counters["calc_ms"] = calc * 1000;
  state.counters["ratio"] = calc / reference;
  state.counters["ratio_with_open"] = (open + calc) / reference;
  state.counters["full_copy_ms"] = fullCopy * 1000;
  state.counters["ratio_to_full_copy"] = calc / fullCopy;
}

BENCHMARK(BM_CalcAgainstCopy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

void BM_FormulaEvaluation(benchmark::State& state) {
  // Six input columns of sample values.
  std::vector<double> cols[6];
  for (int c = 0; c < 6; ++c) {
    cols[c].resize(cRecords);
    for (int r = 0; r < cRecords; ++r) cols[c][r] = double(float(Sample(r, c)));
  }
  double evaluator = 0, loop = 0, sumEval = 0, sumLoop = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    sumEval = 0;
    TCalcExpress e;
    for (const char* f : cFormulas) {
      e.SetFormula(QString::fromLatin1(f));
      std::vector<std::pair<double*, const std::vector<double>*>> bind;
      for (int v = 0; v < e.Variables().Count(); ++v) {
        TVariable& var = e.Variables().GetItem(v);
        bind.push_back({&var.Value, &cols[var.sName[0] - 'a']});
      }
      for (int r = 0; r < cRecords; ++r) {
        for (auto& b : bind) *b.first = (*b.second)[r];
        sumEval += e.Calc();
      }
    }
    evaluator = Seconds(start);
    start = std::chrono::steady_clock::now();
    sumLoop = 0;
    for (int r = 0; r < cRecords; ++r) sumLoop += Formula0(cols[0][r], cols[1][r]);
    for (int r = 0; r < cRecords; ++r) sumLoop += Formula1(cols[2][r], cols[3][r]);
    for (int r = 0; r < cRecords; ++r) sumLoop += Formula2(cols[0][r], cols[4][r], cols[5][r]);
    benchmark::DoNotOptimize(sumLoop);
    loop = Seconds(start);
    state.SetIterationTime(evaluator);
  }
  if (std::fabs(sumEval - sumLoop) > 1e-9 * std::fabs(sumLoop)) state.SkipWithError("the sums differ");
  state.counters["evaluator_ms"] = evaluator * 1000;
  state.counters["loop_ms"] = loop * 1000;
  state.counters["ratio"] = evaluator / loop;
}

BENCHMARK(BM_FormulaEvaluation)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

}  // namespace

BENCHMARK_MAIN();
