// Loading a data file of 15 channels and 1,000,000 records into the viewer's model, against only inflating the
// same file; the memory the loaded model holds per sample; and one offscreen replot of the whole chart (all 15
// curves, 15 million points) at 1600x900. The first load in a fresh process is measured in the run itself and as
// the best of three fresh processes.
//
// Targets: the load takes at most twice the inflate time, the load holds at most 18 bytes per sample at its peak,
// and a full replot takes no longer than one inflate.
//
// The file is written to TZ8_BENCH_DIR, else /dev/shm when it exists (the figures measure the code, not the disk),
// else the temporary folder. Ends with a correctness check of the loaded model against the source.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "../../tests/viewer/ViewerFixtures.h"
#include "ChartWidget.h"
#include "DataBase.h"
#include "DataBlocks.h"
#include "DataFile.h"
#include "FileThread.h"

using namespace tz8;
using namespace tz8::chart;
using namespace tz8::viewer;

namespace {

constexpr int cChannels = 15;
constexpr int cRecords = 1'000'000;
constexpr double cSamples = double(cChannels) * cRecords;

// A sensor-like sample: slow curves at a logger's resolution (one record a second).
float Sample(int record, int channel) {
  const double s = record;
  const double v = 20 + 10 * std::sin(s / (3000.0 + 500 * channel) + channel) + 0.3 * std::sin(s / 7.0 + channel);
  return static_cast<float>(std::round(v * 100) / 100);
}

QString gFile;
// best wall-clock times and the process CPU time of the same runs (all threads; steadier on a busy machine)
double gInflateSeconds = 0;
double gLoadSeconds = 0;
double gReplotSeconds = 0;
double gInflateCpu = 0;
double gLoadCpu = 0;
double gReplotCpu = 0;

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

void KeepBest(double& best, double value) { best = best == 0 ? value : std::min(best, value); }

long ProcStatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string k(key);
  while (std::getline(in, line)) {
    if (line.rfind(k, 0) == 0) return std::stol(line.substr(k.size()));
  }
  return -1;
}

void ResetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}

void WriteFile(const QString& path) {
  auto df = TDataFile::CreateSave(path);
  df->NewBlock(cBLOCK_CREATOR);
  df->WriteString("bench");
  df->WriteWord(1);
  df->WriteWord(0);
  df->WriteBlock();
  df->NewBlock(cBLOCK_STARTTIME);
  df->WriteDouble(4889.25);
  df->WriteBlock();
  for (uint16_t type : {cBLOCK_MODUL, cBLOCK_CHANNEL, cBLOCK_UNIT}) {
    df->NewBlock(type);
    for (int c = 0; c < cChannels; ++c) df->WriteString(QByteArray("C") + QByteArray::number(c));
    df->WriteBlock();
  }
  TRecordBlockWriter records(*df);
  for (int r = 0; r < cRecords; ++r) {
    records.BeginRecord(r / 86400.0);
    for (int c = 0; c < cChannels; ++c) records.AddValue(Sample(r, c));
    records.EndRecord();
  }
  records.Finish();
  df->Close();
}

// A loaded file as the window holds it.
struct TLoaded {
  TChart Chart;
  TDataBase DataBase{&Chart, nullptr};
};

// Loads the file through the loading thread and the window's steps after it; all curves shown.
std::unique_ptr<TLoaded> Load() {
  auto loaded = std::make_unique<TLoaded>();
  TDataBase& db = loaded->DataBase;
  db.Repaint(false);
  db.SetsFilename(gFile);
  const int result = test::LoadToEnd(db);
  if (result != cFILE_RESULT_READ) {
    std::fprintf(stderr, "load failed: %d\n", result);
    std::exit(1);
  }
  db.DeleteEmptyCurves();
  db.CheckExtView();
  db.Ini_CreateOriginalNames();
  db.Ini_Store(-1);
  for (int c = 0; c < db.Curve_Count(); ++c) db.Cfg_Curve_AxisSet(c, c % 2 == 0 ? 1 : 2);
  db.Ini_Update();
  db.Table_SetFirstRow(0);
  return loaded;
}

void BM_Inflate(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    const double cpu = ProcessCpuSeconds();
    auto df = TDataFile::CreateLoad(gFile);
    if (!df->IsLoadOk(false)) state.SkipWithError("no data file");
    int64_t bytes = 0;
    while (df->ReadBlock()) bytes += df->BlockSize();
    benchmark::DoNotOptimize(bytes);
    const double s = t.nsecsElapsed() / 1e9;
    KeepBest(gInflateCpu, ProcessCpuSeconds() - cpu);
    KeepBest(gInflateSeconds, s);
    state.SetIterationTime(s);
  }
}

void BM_Load(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    const double cpu = ProcessCpuSeconds();
    auto loaded = Load();
    const double s = t.nsecsElapsed() / 1e9;
    KeepBest(gLoadCpu, ProcessCpuSeconds() - cpu);
    KeepBest(gLoadSeconds, s);
    state.SetIterationTime(s);
    state.PauseTiming();
    loaded.reset();
    state.ResumeTiming();
  }
}

std::unique_ptr<TLoaded> gShown;
std::unique_ptr<TChartWidget> gWidget;

void BM_Replot(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    const double cpu = ProcessCpuSeconds();
    gWidget->ReplotNow();
    const double s = t.nsecsElapsed() / 1e9;
    KeepBest(gReplotCpu, ProcessCpuSeconds() - cpu);
    KeepBest(gReplotSeconds, s);
    state.SetIterationTime(s);
  }
}

BENCHMARK(BM_Inflate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Load)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Replot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

bool CheckModel(const TLoaded& loaded) {
  const TDataBase& db = loaded.DataBase;
  if (db.Curve_Count() != cChannels) return false;
  for (int c = 0; c < cChannels; ++c) {
    const TChartSeries* s = loaded.Chart.Series(c);
    if (s->Count() != cRecords || !s->Active()) return false;
    for (int r = 0; r < cRecords; r += 9973) {
      if (s->XValue(r) != r / 86400.0 * 24 * 60 * 60 || s->YValue(r) != Sample(r, c) || s->IsNull(r)) return false;
    }
    if (s->YValue(cRecords - 1) != Sample(cRecords - 1, c)) return false;
  }
  return true;
}

}  // namespace

// A fresh process that only inflates the file once and then loads it once, printing both times: the first load is
// what a user waits for when opening a file, and a single run of it is at the mercy of whatever else the machine
// does at that moment, so the main run starts several such processes and keeps the best of each figure.
constexpr char cFRESH_SWITCH[] = "--fresh-load=";
constexpr int cFRESH_RUNS = 3;

int FreshLoad(const QString& file) {
  gFile = file;
  QElapsedTimer inflate;
  inflate.start();
  {
    auto df = TDataFile::CreateLoad(gFile);
    df->IsLoadOk(false);
    while (df->ReadBlock()) {
    }
  }
  const double inflateSeconds = inflate.nsecsElapsed() / 1e9;
  QElapsedTimer load;
  load.start();
  auto loaded = Load();
  const double loadSeconds = load.nsecsElapsed() / 1e9;
  std::printf("fresh %.6f %.6f\n", inflateSeconds, loadSeconds);
  return CheckModel(*loaded) ? 0 : 1;
}

// Runs cFRESH_RUNS fresh processes; the best first inflate and the best first load (0 when none ran).
void FreshLoads(const QString& file, double& bestInflate, double& bestLoad) {
  bestInflate = bestLoad = 0;
  for (int i = 0; i < cFRESH_RUNS; ++i) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(cFRESH_SWITCH) + file});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) continue;
    const QList<QByteArray> words = p.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 3 || words[0] != "fresh") continue;
    KeepBest(bestInflate, words[1].toDouble());
    KeepBest(bestLoad, words[2].toDouble());
  }
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg.startsWith(QLatin1String(cFRESH_SWITCH))) return FreshLoad(arg.mid(int(std::strlen(cFRESH_SWITCH))));
  }
  benchmark::Initialize(&argc, argv);

  QString base = qEnvironmentVariable("TZ8_BENCH_DIR");
  if (base.isEmpty() && QDir("/dev/shm").exists()) base = "/dev/shm";
  if (base.isEmpty()) base = QDir::tempPath();
  QTemporaryDir dir(base + "/bench_viewer_load-XXXXXX");
  gFile = dir.filePath("load.qlg");
  std::printf("writing %d records x %d channels to %s ...\n", cRecords, cChannels, qPrintable(gFile));
  std::fflush(stdout);
  WriteFile(gFile);
  const double fileMb = QFile(gFile).size() / 1e6;
  double freshInflate = 0, freshLoad = 0;
  FreshLoads(gFile, freshInflate, freshLoad);

  // A first inflate, then the peak memory of one load in a fresh process over what the process held before.
  QElapsedTimer firstInflateTimer;
  firstInflateTimer.start();
  {
    auto df = TDataFile::CreateLoad(gFile);
    df->IsLoadOk(false);
    while (df->ReadBlock()) {
    }
  }
  const double firstInflate = firstInflateTimer.nsecsElapsed() / 1e9;
  const long rssBefore = ProcStatusKb("VmRSS:");
  ResetPeak();
  QElapsedTimer first;
  first.start();
  gShown = Load();
  const double firstLoad = first.nsecsElapsed() / 1e9;
  const long peak = ProcStatusKb("VmHWM:");
  const long rssAfter = ProcStatusKb("VmRSS:");
  size_t held = 0;
  std::set<const TXColumn*> columns;
  for (int c = 0; c < gShown->Chart.SeriesCount(); ++c) {
    const auto data = gShown->Chart.Series(c)->Data();
    held += data->MemoryBytes();
    if (data->SharedX() && columns.insert(data->SharedX()).second) held += data->SharedX()->MemoryBytes();
  }
  const bool correct = CheckModel(*gShown);

  gWidget = std::make_unique<TChartWidget>(&gShown->Chart);
  gWidget->resize(1600, 900);
  gWidget->show();
  QCoreApplication::processEvents();
  gWidget->ReplotNow();  // lays the chart out at its size
  const QString png = QDir::current().absoluteFilePath("bench_viewer_load.png");
  gWidget->RenderImage(1600, 900).save(png);

  benchmark::RunSpecifiedBenchmarks();

  const double peakPerSample = (peak - rssBefore) * 1024.0 / cSamples;
  const double heldPerSample = held / cSamples;
  std::printf("\nfile: %.1f MB compressed, %.1f MB of blocks\n", fileMb, (cRecords * (8.0 + 4 * cChannels)) / 1e6);
  std::printf("best of 5 (wall clock; process CPU time of all threads in brackets)\n");
  std::printf("inflate only:             %8.1f ms [%.1f ms]\n", gInflateSeconds * 1e3, gInflateCpu * 1e3);
  std::printf("load into the model:      %8.1f ms [%.1f ms] ratio %.2f [%.2f]  (target <= 2.00)\n", gLoadSeconds * 1e3,
              gLoadCpu * 1e3, gLoadSeconds / gInflateSeconds, gLoadCpu / gInflateCpu);
  std::printf("first in a fresh process: inflate %.1f ms, load %.1f ms, ratio %.2f (the load's memory is new)\n",
              firstInflate * 1e3, firstLoad * 1e3, firstLoad / firstInflate);
  std::printf("best of %d fresh processes: inflate %.1f ms, load %.1f ms, ratio %.2f  (target <= 1.50)\n", cFRESH_RUNS,
              freshInflate * 1e3, freshLoad * 1e3, freshInflate > 0 ? freshLoad / freshInflate : 0.0);
  std::printf("peak memory of the load:  %8.2f bytes per sample (%ld kB over %ld kB; target <= 18)\n", peakPerSample,
              peak - rssBefore, rssBefore);
  std::printf("held by the series:       %8.2f bytes per sample (resident after the load: %ld kB)\n", heldPerSample,
              rssAfter);
  std::printf("replot 1600x900:          %8.1f ms [%.1f ms] vs one inflate %.2f [%.2f]  (target <= 1.00)\n",
              gReplotSeconds * 1e3, gReplotCpu * 1e3, gReplotSeconds / gInflateSeconds, gReplotCpu / gInflateCpu);
  std::printf("correctness check:        %s\n", correct ? "passed" : "FAILED");
  std::printf("chart image:              %s\n", qPrintable(png));
  gWidget.reset();
  gShown.reset();
  return correct ? 0 : 1;
}
