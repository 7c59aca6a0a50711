// The viewer's table report and statistics on large files:
// - the time to the first preview page of the table report (count the pages, build page 1, draw it as the preview
//   does) for a file of 1,000,000 records and one of 10,000 records, 15 channels each; target: ratio at most 2;
// - the peak memory the report adds over the loaded 1,000,000-record file while it shows its first and its last
//   page; target: at most 20 % of what the loaded file holds;
// - the statistics recomputation after a zoom on the chart of 15 million samples against one full replot of that
//   chart at 1600x900; target: ratio at most 1.
// For comparison (no target) it also times the first page over the suite's sensor file of 1,000,000 records, whose
// last three channels have a sample every other record only: those curves have times of their own, so the report
// counts its rows in one merging pass.
// Ends with correctness checks: the first report page against the model's table window, and the statistics of one
// curve against a plain recomputation. Files go to the benchmark folder (BenchFiles.h).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "../../tests/viewer/ViewerFixtures.h"
#include "BenchFiles.h"
#include "ChartWidget.h"
#include "DataBase.h"
#include "DataBlocks.h"
#include "DataFile.h"
#include "FileThread.h"
#include "ViewCalc.h"
#include "ViewerReport.h"

using namespace tz8;
using namespace tz8::chart;
using namespace tz8::viewer;

namespace {

constexpr int cChannels = 15;
constexpr int cBigRecords = 1'000'000;
constexpr int cSmallRecords = 10'000;

// Every record holds a value of every channel, so the curves share their record times.
void Write(const QString& path, int records) {
  auto df = TDataFile::CreateSave(path);
  df->NewBlock(cBLOCK_CREATOR);
  df->WriteString("bench_viewer_report");
  df->WriteWord(1);
  df->WriteWord(0);
  df->WriteBlock();
  df->NewBlock(cBLOCK_STARTTIME);
  df->WriteDouble(9000.5);
  df->WriteBlock();
  for (uint16_t type : {cBLOCK_MODUL, cBLOCK_CHANNEL, cBLOCK_UNIT}) {
    df->NewBlock(type);
    for (int c = 0; c < cChannels; ++c)
      df->WriteString(type == cBLOCK_UNIT ? QByteArray("V") : "K" + QByteArray::number(c));
    df->WriteBlock();
  }
  TRecordBlockWriter writer(*df);
  for (int r = 0; r < records; ++r) {
    writer.BeginRecord(r * 10 / 86400.0);  // a record every 10 s
    for (int c = 0; c < cChannels; ++c) writer.AddValue(static_cast<float>(bench::SensorValue(r, c)));
    writer.EndRecord();
  }
  writer.Finish();
  df->Close();
}

struct TFile {
  TChart Chart;
  TDataBase Db{&Chart, nullptr};
};

std::unique_ptr<TFile> Open(const QString& path) {
  auto f = std::make_unique<TFile>();
  f->Db.Repaint(false);
  f->Db.SetsFilename(path);
  if (test::LoadToEnd(f->Db) != cFILE_RESULT_READ) {
    std::fprintf(stderr, "cannot load %s\n", qPrintable(path));
    std::exit(1);
  }
  f->Db.DeleteEmptyCurves();
  f->Db.CheckExtView();
  f->Db.Ini_CreateOriginalNames();
  f->Db.Ini_Store(-1);
  for (int c = 0; c < f->Db.Curve_Count(); ++c) f->Db.Cfg_Curve_AxisSet(c, 1);
  f->Db.Ini_Update();
  for (int c = 0; c < f->Db.Curve_Count(); ++c) f->Db.Curve_FormatSet(c, "0.00");
  f->Db.Repaint(true);
  return f;
}

long StatusKb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, key.size(), key) == 0) return std::stol(line.substr(key.size()));
  }
  return -1;
}

void ClearPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::unique_ptr<TFile> gBig, gSmall, gSensor;
std::unique_ptr<TChartWidget> gWidget;
double gFirstBig = 0, gFirstSmall = 0, gFirstSensor = 0, gReplot = 0, gReCalc = 0;
const TReportHead cHead{"Bench Lab", "2026-12-12 12:00:00"};

void Best(double& best, double v) { best = best == 0 ? v : std::min(best, v); }

// As the preview shows a report: count the pages, build page 1, draw it at the width of a preview.
int FirstPreviewPage(TFile& f) {
  TTableReport report(f.Db, cHead, f.Db.Axis_MinGet(0), f.Db.Axis_MaxGet(0));
  const int pages = report.PageCount();
  const QImage image = report::RenderPageImage(report.Page(0), 96);
  benchmark::DoNotOptimize(image.constBits());
  return pages;
}

void BM_FirstPage(benchmark::State& state, TFile* file, double* best) {
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    state.counters["pages"] = FirstPreviewPage(*file);
    const double s = t.nsecsElapsed() / 1e9;
    Best(*best, s);
    state.SetIterationTime(s);
  }
}

void BM_Replot(benchmark::State& state) {
  gBig->Db.Axis_AutoSet(0, true);
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    gWidget->ReplotNow();
    const double s = t.nsecsElapsed() / 1e9;
    Best(gReplot, s);
    state.SetIterationTime(s);
  }
}

void BM_ReCalcAfterZoom(benchmark::State& state) {
  TViewCalcStatistics calc;
  calc.DataBase = &gBig->Db;
  double min = 0, max = 0;
  gBig->Db.GetXMinXMax(min, max);
  const double span = max - min;
  int step = 0;
  for (auto _ : state) {
    // a zoom to a different half of the data each time, then the idle-time recomputation
    const double from = min + span * 0.25 * (step++ % 3);
    gBig->Db.Axis_MinMaxSet(0, from, from + span / 2);
    QElapsedTimer t;
    t.start();
    calc.ReCalc();
    const double s = t.nsecsElapsed() / 1e9;
    Best(gReCalc, s);
    state.SetIterationTime(s);
  }
  state.counters["recomputed"] = calc.Cnt2;
  gBig->Db.Axis_AutoSet(0, true);
}

// The report's first page rows against the model's own table window.
bool CheckReport(TFile& f) {
  TTableReport report(f.Db, cHead, f.Db.Axis_MinGet(0), f.Db.Axis_MaxGet(0));
  const QStringList texts = report.Page(0).PlainText().split(u'\n');
  f.Db.Table_SetFirstRow(f.Db.Axis_MinGet(0));
  for (int r = 0; r < 40; ++r) {
    const int at = 10 + r * 6;
    for (int c = 0; c < 5; ++c) {  // the window makes its rows as they are asked for
      if (texts.value(at + 1 + c) != f.Db.Table_GetValue(c, r)) return false;
    }
    if (texts.value(at) != f.Db.Table_GetTime(r)) return false;
  }
  return report.RowCount() == f.Chart.Series(0)->Count();
}

bool CheckStatistics(TFile& f) {
  f.Db.Axis_MinMaxSet(0, 1000, 5'000'000);
  TViewCalcStatistics calc;
  calc.DataBase = &f.Db;
  calc.ReCalc();
  const TSeriesData& d = *f.Chart.Series(3)->Data();
  int first = 0, last = 0;
  VisibleIndexRange(d, 1000, 5'000'000, first, last);
  double sum = 0, lo = d.Y(first), hi = lo;
  for (int i = first; i <= last; ++i) {
    sum += d.Y(i);
    lo = std::min(lo, d.Y(i));
    hi = std::max(hi, d.Y(i));
  }
  const double n = last - first + 1;
  const double avg = sum / n;
  double sq = 0;
  for (int i = first; i <= last; ++i) sq += (d.Y(i) - avg) * (d.Y(i) - avg);
  const TMseSettingsCurve& s = *f.Db.Settings().CurveList.Items(3);
  f.Db.Axis_AutoSet(0, true);
  return s.ShowCalc == 2 && s.Min == lo && s.Max == hi && std::abs(s.Avg - avg) < 1e-9 &&
         std::abs(s.Std - std::sqrt(sq / (n - 1))) < 1e-6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  const QString dir = bench::BenchDir(QStringLiteral("bench_viewer_report"));
  std::printf("writing %d and %d records x %d channels ...\n", cBigRecords, cSmallRecords, cChannels);
  std::fflush(stdout);
  Write(dir + "/big.qlg", cBigRecords);
  Write(dir + "/small.qlg", cSmallRecords);
  bench::WriteSensorFile(dir + "/sensor.qlg", {.Channels = cChannels, .Records = cBigRecords});

  const long beforeLoad = StatusKb("VmRSS:");
  gBig = Open(dir + "/big.qlg");
  const long loaded = StatusKb("VmRSS:") - beforeLoad;
  gSmall = Open(dir + "/small.qlg");

  // memory: the report over the whole big file, its first and its last page as the preview shows them
  const long beforeReport = StatusKb("VmRSS:");
  ClearPeak();
  int pages = 0;
  {
    TTableReport report(gBig->Db, cHead, gBig->Db.Axis_MinGet(0), gBig->Db.Axis_MaxGet(0));
    pages = report.PageCount();
    report::RenderPageImage(report.Page(0), 96);
    report::RenderPageImage(report.Page(pages - 1), 96);
  }
  const long reportPeak = StatusKb("VmHWM:") - beforeReport;

  gSensor = Open(dir + "/sensor.qlg");

  gWidget = std::make_unique<TChartWidget>(&gBig->Chart);
  gWidget->resize(1600, 900);
  gWidget->show();
  QCoreApplication::processEvents();
  gWidget->ReplotNow();

  benchmark::RegisterBenchmark("BM_FirstPage/1000000", BM_FirstPage, gBig.get(), &gFirstBig)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark("BM_FirstPage/10000", BM_FirstPage, gSmall.get(), &gFirstSmall)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark("BM_FirstPage/sensor", BM_FirstPage, gSensor.get(), &gFirstSensor)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("BM_Replot", BM_Replot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
  benchmark::RegisterBenchmark("BM_ReCalcAfterZoom", BM_ReCalcAfterZoom)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
  benchmark::RunSpecifiedBenchmarks();

  const bool reportOk = CheckReport(*gBig) && CheckReport(*gSmall) && CheckReport(*gSensor);
  const bool statsOk = CheckStatistics(*gBig);
  std::printf("\nbest of 5 (wall clock)\n");
  std::printf("first preview page, 1,000,000 records: %8.2f ms (%d pages)\n", gFirstBig * 1e3, pages);
  std::printf("first preview page, 10,000 records:    %8.2f ms\n", gFirstSmall * 1e3);
  std::printf("ratio:                                 %8.2f  (target <= 2.00)\n", gFirstBig / gFirstSmall);
  std::printf("(sensor file, own times of 3 curves: %8.2f ms, no target)\n", gFirstSensor * 1e3);
  std::printf("memory of the loaded file:             %8ld kB\n", loaded);
  std::printf("peak added by the report:              %8ld kB = %.1f %%  (target <= 20 %%)\n", reportPeak,
              100.0 * reportPeak / loaded);
  std::printf("full replot 1600x900 (15M samples):    %8.2f ms\n", gReplot * 1e3);
  std::printf("statistics after a zoom:               %8.2f ms, ratio %.2f  (target <= 1.00)\n", gReCalc * 1e3,
              gReCalc / gReplot);
  std::printf("correctness: report rows %s, statistics %s\n", reportOk ? "passed" : "FAILED",
              statsOk ? "passed" : "FAILED");
  gWidget.reset();
  gBig.reset();
  gSmall.reset();
  gSensor.reset();
  return reportOk && statsOk ? 0 : 1;
}
