// Writing and reading a data file of 15 channels and 1,000,000 records, against plain zlib on the same
// decompressed bytes (deflate level 1, inflate). The file format fixes zlib level 1, so zlib is the limit: the
// ratios say how much the container and the record writer and reader cost on top of it.
//
// Files are written to TZ8_BENCH_DIR, else /dev/shm when it exists (so the figures measure the code, not the
// disk), else the temporary folder. Ends with a correctness check of the file against its source.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QFile>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "DataBlocks.h"
#include "DataFile.h"

using namespace tz8;

namespace {

constexpr int cChannels = 15;
constexpr int cRecords = 1'000'000;

// Sensor-like samples: slow curves at a logger's resolution, some channels sampled only every other record.
struct TSource {
  std::vector<double> Times;  // days after the start time, one per record (ten samples a second)
  std::vector<float> Values;  // record-major, cChannels per record; no-value markers where a channel is missing
  std::vector<std::vector<TTimedValue<double>>> Channels;
};

const TSource& Source() {
  static const TSource source = [] {
    TSource s;
    s.Times.resize(cRecords);
    s.Values.resize(size_t(cRecords) * cChannels);
    s.Channels.resize(cChannels);
    uint32_t noise = 1;
    for (int r = 0; r < cRecords; ++r) {
      const double t = r / 10.0 / 86400.0;
      s.Times[r] = t;
      for (int c = 0; c < cChannels; ++c) {
        noise = noise * 1664525u + 1013904223u;
        float v;
        if (c >= 12 && r % 2 == 1) {
          v = NoValueSingle();
        } else {
          const double curve = 20.0 + 10.0 * std::sin(r * 1e-4 * (c + 1)) + ((noise >> 24) & 7) * 0.01;
          v = static_cast<float>(std::round(curve * 100.0) / 100.0);
          s.Channels[c].push_back({t, v});
        }
        s.Values[size_t(r) * cChannels + c] = v;
      }
    }
    return s;
  }();
  return source;
}

QString BenchDir() { return bench::BenchDir(QStringLiteral("bench_datafile")); }
QString FilePath() { return BenchDir() + "/bench.qlg"; }

// Writes the records through the record block writer (records already in rows, as the calculation tool has them).
void WriteRows(const QString& path) {
  const TSource& s = Source();
  auto df = TDataFile::CreateSave(path);
  TRecordBlockWriter w(*df);
  for (int r = 0; r < cRecords; ++r)
    w.AddRecord(s.Times[r], std::span<const float>(s.Values.data() + size_t(r) * cChannels, cChannels));
  w.Finish();
  df->Close();
}

// Writes the records through the merge of per-channel samples (as the memory reader and the online display do).
void WriteMerged(const QString& path) {
  auto df = TDataFile::CreateSave(path);
  WriteRecords(*df, Source().Channels);
  df->Close();
}

// Reads every record as the readers do; answers a sum over the value bits so nothing is left out.
uint64_t ReadAll(const QString& path, int64_t* records = nullptr) {
  auto df = TDataFile::CreateLoad(path);
  if (!df->IsLoadOk(false)) return 0;
  uint64_t sum = 0;
  int64_t n = 0;
  float values[cChannels];
  while (df->ReadBlock()) {
    if (df->BlockType() != cBLOCK_DATA) continue;
    while (HasChannelItem(*df)) {
      sum += static_cast<uint64_t>(ReadRecord(*df, values) * 1e6);
      sum += std::bit_cast<uint32_t>(values[n % cChannels]);
      ++n;
    }
  }
  df->Close();
  if (records) *records = n;
  return sum;
}

// The decompressed bytes and the compressed file, made once by the writer.
struct TStreams {
  std::vector<uint8_t> Plain;
  std::vector<uint8_t> Packed;
};
const TStreams& Streams() {
  static const TStreams streams = [] {
    TStreams s;
    WriteRows(FilePath());
    QFile f(FilePath());
    f.open(QIODevice::ReadOnly);
    const QByteArray packed = f.readAll();
    s.Packed.assign(packed.begin(), packed.end());
    s.Plain.resize(size_t(cRecords) * RecordSize(cChannels) + 100000);
    uLongf size = s.Plain.size();
    if (uncompress(s.Plain.data(), &size, s.Packed.data(), s.Packed.size()) != Z_OK) size = 0;
    s.Plain.resize(size);
    return s;
  }();
  return streams;
}

size_t ZlibDeflate(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
  z_stream z{};
  deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
  out.resize(deflateBound(&z, in.size()));
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  const size_t n = z.total_out;
  deflateEnd(&z);
  return n;
}

size_t ZlibInflate(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
  z_stream z{};
  inflateInit2(&z, 15);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  inflate(&z, Z_FINISH);
  const size_t n = z.total_out;
  inflateEnd(&z);
  return n;
}

// The usual streaming form: input in 64 KiB pieces, output through one 256 KiB buffer that is reused.
size_t ZlibDeflateChunked(const std::vector<uint8_t>& in) {
  z_stream z{};
  deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
  static std::vector<uint8_t> out(256 * 1024);
  size_t pos = 0;
  int r;
  do {
    const size_t n = std::min<size_t>(64 * 1024, in.size() - pos);
    z.next_in = const_cast<Bytef*>(in.data() + pos);
    z.avail_in = static_cast<uInt>(n);
    pos += n;
    const int flush = pos == in.size() ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      r = deflate(&z, flush);
    } while (z.avail_out == 0);
  } while (r != Z_STREAM_END);
  const size_t total = z.total_out;
  deflateEnd(&z);
  return total;
}

size_t ZlibInflateChunked(const std::vector<uint8_t>& in) {
  z_stream z{};
  inflateInit2(&z, 15);
  static std::vector<uint8_t> out(256 * 1024);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  int r;
  do {
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    r = inflate(&z, Z_NO_FLUSH);
  } while (r == Z_OK);
  const size_t total = z.total_out;
  inflateEnd(&z);
  return total;
}

int64_t PlainBytes() { return static_cast<int64_t>(Streams().Plain.size()); }

void BM_DataFileWrite(benchmark::State& state) {
  for (auto _ : state) WriteRows(FilePath());
  state.SetBytesProcessed(state.iterations() * PlainBytes());
}
void BM_DataFileWriteMerged(benchmark::State& state) {
  for (auto _ : state) WriteMerged(FilePath());
  state.SetBytesProcessed(state.iterations() * PlainBytes());
}
void BM_ZlibDeflate(benchmark::State& state) {
  std::vector<uint8_t> out;
  for (auto _ : state) benchmark::DoNotOptimize(ZlibDeflate(Streams().Plain, out));
  state.SetBytesProcessed(state.iterations() * PlainBytes());
}
void BM_ZlibDeflateChunked(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ZlibDeflateChunked(Streams().Plain));
  state.SetBytesProcessed(state.iterations() * PlainBytes());
}
void BM_DataFileRead(benchmark::State& state) {
  WriteRows(FilePath());
  for (auto _ : state) benchmark::DoNotOptimize(ReadAll(FilePath()));
  state.SetBytesProcessed(state.iterations() * PlainBytes());
}
void BM_ZlibInflate(benchmark::State& state) {
  std::vector<uint8_t> out(Streams().Plain.size() + 1000);
  for (auto _ : state) benchmark::DoNotOptimize(ZlibInflate(Streams().Packed, out));
  state.SetBytesProcessed(state.iterations() * PlainBytes());
}

void BM_ZlibInflateChunked(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ZlibInflateChunked(Streams().Packed));
  state.SetBytesProcessed(state.iterations() * PlainBytes());
}

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// The ratios, measured in pairs: each iteration times the data-file code and both plain forms one after the
// other, so a change in the machine's load hits all of them alike; the limit of an iteration is the faster plain
// form. Counters: the median ratio and the median throughputs in MB/s.
template <typename Ours, typename Plain1, typename Plain2>
void MeasurePair(benchmark::State& state, Ours ours, Plain1 plain1, Plain2 plain2) {
  std::vector<double> ratios, oursMBps, plainMBps;
  const double mb = PlainBytes() / 1e6;
  for (auto _ : state) {
    double t0 = CpuMs();
    ours();
    double t1 = CpuMs();
    plain1();
    double t2 = CpuMs();
    plain2();
    double t3 = CpuMs();
    const double best = std::min(t2 - t1, t3 - t2);
    ratios.push_back(best / (t1 - t0));
    oursMBps.push_back(mb / (t1 - t0) * 1e3);
    plainMBps.push_back(mb / best * 1e3);
  }
  state.counters["ratio"] = Median(ratios);
  state.counters["ours_MBps"] = Median(oursMBps);
  state.counters["zlib_MBps"] = Median(plainMBps);
}

void BM_PairWrite(benchmark::State& state) {
  std::vector<uint8_t> out;
  MeasurePair(
      state, [] { WriteRows(FilePath()); }, [&] { benchmark::DoNotOptimize(ZlibDeflate(Streams().Plain, out)); },
      [] { benchmark::DoNotOptimize(ZlibDeflateChunked(Streams().Plain)); });
}
void BM_PairWriteMerged(benchmark::State& state) {
  std::vector<uint8_t> out;
  MeasurePair(
      state, [] { WriteMerged(FilePath()); }, [&] { benchmark::DoNotOptimize(ZlibDeflate(Streams().Plain, out)); },
      [] { benchmark::DoNotOptimize(ZlibDeflateChunked(Streams().Plain)); });
}
void BM_PairRead(benchmark::State& state) {
  WriteRows(FilePath());
  std::vector<uint8_t> out(Streams().Plain.size() + 1000);
  MeasurePair(
      state, [] { benchmark::DoNotOptimize(ReadAll(FilePath())); },
      [&] { benchmark::DoNotOptimize(ZlibInflate(Streams().Packed, out)); },
      [] { benchmark::DoNotOptimize(ZlibInflateChunked(Streams().Packed)); });
}

// Keeps the median throughput of each benchmark for the ratios.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> Median;
  std::map<std::string, std::map<std::string, double>> Pairs;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.counters.count("ratio"))
        for (const auto& [name, counter] : run.counters) Pairs[run.run_name.function_name][name] = counter.value;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        auto it = run.counters.find("bytes_per_second");
        if (it != run.counters.end()) Median[run.run_name.function_name] = it->second;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// The file read back equals its source record by record, and its stream is the same as plain zlib's output
// decompressed.
bool CorrectnessCheck() {
  const TSource& s = Source();
  bool ok = true;
  for (int pass = 0; pass < 2 && ok; ++pass) {
    if (pass == 0)
      WriteRows(FilePath());
    else
      WriteMerged(FilePath());
    auto df = TDataFile::CreateLoad(FilePath());
    ok = df->IsLoadOk(false);
    int64_t r = 0;
    while (ok && df->ReadBlock()) {
      ok = df->BlockType() == cBLOCK_DATA && df->BlockSize() <= 10064;
      while (ok && HasChannelItem(*df)) {
        ok = r < cRecords && df->ReadDouble() == s.Times[r];
        for (int c = 0; ok && c < cChannels; ++c)
          ok =
              std::bit_cast<uint32_t>(df->ReadSingle()) == std::bit_cast<uint32_t>(s.Values[size_t(r) * cChannels + c]);
        ++r;
      }
    }
    ok = ok && r == cRecords;
    std::printf("correctness (%s): %s\n", pass == 0 ? "rows" : "merge", ok ? "ok" : "FAILED");
  }
  std::vector<uint8_t> packed, plain(Streams().Plain.size() + 1000);
  packed.resize(ZlibDeflate(Streams().Plain, packed));
  const bool same = ZlibInflate(packed, plain) == Streams().Plain.size() &&
                    std::equal(Streams().Plain.begin(), Streams().Plain.end(), plain.begin());
  std::printf("correctness (plain zlib round trip): %s\n", same ? "ok" : "FAILED");
  return ok && same;
}

}  // namespace

BENCHMARK(BM_DataFileWrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DataFileWriteMerged)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ZlibDeflate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ZlibDeflateChunked)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DataFileRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ZlibInflateChunked)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK(BM_PairWrite)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_PairWriteMerged)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_PairRead)->Unit(benchmark::kMillisecond)->Iterations(15);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("folder %s; %d records of %d channels: %lld decompressed bytes, %zu compressed\n", qPrintable(BenchDir()),
              cRecords, cChannels, static_cast<long long>(PlainBytes()), Streams().Packed.size());
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto mbps = [&](const char* name) { return reporter.Median.count(name) ? reporter.Median[name] / 1e6 : 0.0; };
  std::printf("\nmedian throughput over the decompressed bytes (MB/s = 10^6 bytes per second), separate runs:\n");
  std::printf("  data-file write (rows) %.1f, write (merge of channels) %.1f\n", mbps("BM_DataFileWrite"),
              mbps("BM_DataFileWriteMerged"));
  std::printf("  plain deflate level 1: one call %.1f, streamed %.1f\n", mbps("BM_ZlibDeflate"),
              mbps("BM_ZlibDeflateChunked"));
  std::printf("  data-file read %.1f\n", mbps("BM_DataFileRead"));
  std::printf("  plain inflate: one call %.1f, streamed %.1f\n", mbps("BM_ZlibInflate"), mbps("BM_ZlibInflateChunked"));
  std::printf("ratios measured in pairs (data file / faster plain zlib form, median; target >= 0.9):\n");
  for (const char* name : {"BM_PairWrite", "BM_PairWriteMerged", "BM_PairRead"}) {
    auto& p = reporter.Pairs[name];
    std::printf("  %-20s ours %.1f MB/s, zlib %.1f MB/s, ratio %.3f\n", name + 3, p["ours_MBps"], p["zlib_MBps"],
                p["ratio"]);
  }
  const bool ok = CorrectnessCheck();
  benchmark::Shutdown();
  return ok ? 0 : 1;
}
