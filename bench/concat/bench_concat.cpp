// The concatenation tool joining ten data files of 100,000 records of 15 channels each (one logger, the files one
// after the other in time).
//
// BM_ConcatAgainstCopy: the tool's job (read every input into the merged channel set, then write the output) against
// a reference that reads the same ten files record by record and writes the same records into one output with the
// shared record writer. Each run does both; "ratio" is concatenation time / reference time (target: at most 1.15).
// The output's records are checked against the reference output's.
//
// Files are written to TZ8_BENCH_DIR, else /dev/shm when it exists, else the temporary folder.
#include <benchmark/benchmark.h>

#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchFiles.h"
#include "ConcatThread.h"
#include "DataBlocks.h"
#include "DataFile.h"

using namespace tz8;
using namespace tz8::concat;

namespace {

constexpr int cFiles = 10;
constexpr int cChannels = 15;
constexpr int cRecords = 100'000;
constexpr double cStart = 4888.5;
constexpr double cStep = 10.0 / 86400.0;  // a record every ten seconds

QString BenchDir() { return bench::BenchDir(QStringLiteral("bench_concat")); }
QString InputPath(int i) { return BenchDir() + QStringLiteral("/in%1.qlg").arg(i); }
QString OutputPath() { return BenchDir() + "/concat.qlg"; }
QString ReferencePath() { return BenchDir() + "/reference.qlg"; }

float Sample(int file, int r, int c) {
  const int n = file * cRecords + r;
  return float(std::round((20.0 + 10.0 * std::sin(n * 1e-4 * (c + 1))) * 100.0) / 100.0);
}

// Each file starts where the one before ended; the last three channels have a sample every other record.
void WriteInputs() {
  static bool written = false;
  if (written) return;
  for (int f = 0; f < cFiles; ++f) {
    auto df = TDataFile::CreateSave(InputPath(f));
    df->NewBlock(cBLOCK_DEVICE);
    df->WriteString("Tz8 LAB");
    df->WriteString("SN 4711");
    df->WriteString("Rev 3");
    df->WriteBlock();
    df->NewBlock(cBLOCK_STARTTIME);
    df->WriteDouble(cStart + f * cRecords * cStep);
    df->WriteBlock();
    auto strings = [&](uint16_t type, auto text) {
      df->NewBlock(type);
      for (int c = 0; c < cChannels; ++c) df->WriteString(text(c));
      df->WriteBlock();
    };
    strings(cBLOCK_MODUL, [](int) { return QByteArray("LOG4711"); });
    strings(cBLOCK_NAME, [](int) { return QByteArray("Lager"); });
    strings(cBLOCK_CHANNEL, [](int c) { return "K" + QByteArray::number(c); });
    strings(cBLOCK_UNIT, [](int) { return QByteArray("C"); });
    TRecordBlockWriter w(*df);
    for (int r = 0; r < cRecords; ++r) {
      w.BeginRecord(r * cStep);
      for (int c = 0; c < cChannels; ++c) {
        if (c >= 12 && r % 2 == 1)
          w.AddNoValue();
        else
          w.AddValue(Sample(f, r, c));
      }
      w.EndRecord();
    }
    w.Finish();
    df->Close();
  }
  written = true;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool Concatenate() {
  QStringList files{OutputPath()};
  for (int f = 0; f < cFiles; ++f) files << InputPath(f);
  TConcatThread job(nullptr, files, 0);
  return job.Execute() == 0;
}

// Reads the ten files record by record and writes the same records, at the same times, into one output.
bool Reference() {
  auto out = TDataFile::CreateSave(ReferencePath());
  TRecordBlockWriter w(*out);
  std::vector<float> record(cChannels);
  for (int f = 0; f < cFiles; ++f) {
    auto in = TDataFile::CreateLoad(InputPath(f));
    if (!in->IsLoadOk(false)) return false;
    double offset = 0;
    while (in->ReadBlock()) {
      if (in->BlockType() == cBLOCK_STARTTIME) offset = in->ReadDouble() - cStart;
      if (in->BlockType() != cBLOCK_DATA) continue;
      while (HasChannelItem(*in)) {
        const double t = ReadRecord(*in, record) + offset;
        w.AddRecord(t, record);
      }
    }
    if (in->IsDamaged()) return false;
  }
  w.Finish();
  out->Close();
  return true;
}

// The records of a file, as raw record bytes.
QByteArray RecordBytes(const QString& path) {
  QByteArray bytes;
  auto df = TDataFile::CreateLoad(path);
  if (!df->IsLoadOk(false)) return bytes;
  while (df->ReadBlock())
    if (df->BlockType() == cBLOCK_DATA) bytes.append(reinterpret_cast<const char*>(df->BlockData()), df->BlockSize());
  return df->IsDamaged() ? QByteArray() : bytes;
}

void BM_ConcatAgainstCopy(benchmark::State& state) {
  WriteInputs();
  double reference = 0, concat = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!Reference()) state.SkipWithError("the reference failed");
    reference = Seconds(start);
    start = std::chrono::steady_clock::now();
    if (!Concatenate()) state.SkipWithError("the concatenation failed");
    concat = Seconds(start);
    state.SetIterationTime(concat);
  }
  const QByteArray records = RecordBytes(OutputPath());
  if (records.size() != qsizetype(cFiles) * cRecords * (8 + 4 * cChannels) || records != RecordBytes(ReferencePath()))
    state.SkipWithError("the output's records differ from the inputs' records");
  state.counters["reference_ms"] = reference * 1000;
  state.counters["concat_ms"] = concat * 1000;
  state.counters["ratio"] = concat / reference;
}

BENCHMARK(BM_ConcatAgainstCopy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

}  // namespace

BENCHMARK_MAIN();
