// The online display's drawing cost against its fastest poll period (2 s): a chart holding a full time window of
// 24 hours at the fastest rate for all 15 channels (43,200 points each), then
//   - reply to drawn: one poll's values applied to the chart (points, legend titles, sliding window) and the chart
//     drawn, as the window does when a poll reports;
//   - full redraw: drawing the whole window once.
// The curves are slow waves with noise in the last digit, as a day of temperatures or humidities looks; a curve
// that jumps over its whole range within every pixel column costs the painter about twice as much.
// Each is reported as a ratio to the poll period (target at most 0.05). Ends with a correctness check of the
// chart's points and time window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "ChartWidget.h"
#include "KeldaRegSettings.h"
#include "KeldaT9.h"
#include "LiveUpdate.h"
#include "Settings.h"

using namespace tz8;
using namespace tz8::online;

namespace {

constexpr int cChannels = 15;
constexpr int cPeriodMs = cONLINE_RATE_FLOOR;
constexpr int cWindowSeconds = 86400;
constexpr int cPoints = cWindowSeconds / (cPeriodMs / 1000);  // 43,200
constexpr double cStart = 45000.0;                            // days
constexpr double cSecond = 1.0 / 86400.0;

struct TModel {
  chart::TChart Chart;
  QTimer Timer;
  TChannelList All{true};
  TChannelList Used{false};
  TSettings Settings{&Chart, &Used, &Timer};
  TKelda Kelda;
  int Polls = 0;  // points per series
};

std::unique_ptr<TModel> gModel;
std::unique_ptr<chart::TChartWidget> gWidget;
std::vector<double> gReply, gRedraw;

// Measured values of a day: slow waves of a few hours per channel with a little noise of the last digit.
int16_t RawOf(int poll, int ch) {
  const double hours = poll * 2.0 / 3600.0;
  return int16_t(std::lround(300 + 150 * std::sin(hours * (0.8 + 0.1 * ch) + ch)) + (poll * 7 + ch) % 3);
}

void SetValues(TModel& m, int poll) {
  for (int ch = 0; ch < cChannels; ++ch) m.Kelda.CHANNELS[size_t(ch)].iValue = RawOf(poll, ch);
}

void Build() {
  gModel = std::make_unique<TModel>();
  TModel& m = *gModel;
  m.Kelda.SetDefault(true);
  for (int ch = 0; ch < cChannels; ++ch) {
    auto& c = m.Kelda.CHANNELS[size_t(ch)];
    c.Info = c.DeviceInfo;
    // A plain scaling that keeps every value within each channel's plausible range.
    c.Info.dGain = 0.01;
    c.bEnabled = true;
  }
  m.Kelda.SN = 4711;
  for (TChannel* c : MakeChannels(m.Kelda, "LOG")) {
    m.All.Add(c);
    m.Used.Add(c);
    m.Chart.AddSeries<chart::TFastLineSeries>();
  }
  m.Settings.DispTime().Value = cWindowSeconds;
  m.Settings.Curve_AxisSet(0, 2);
  m.Settings.Refresh(false);
  for (int poll = 0; poll < cPoints; ++poll) {
    SetValues(m, poll);
    ApplyLiveValues(m.Settings, m.Kelda, cStart + poll * 2 * cSecond);
  }
  m.Polls = cPoints;
}

void BM_ReplyToDrawn(benchmark::State& state) {
  TModel& m = *gModel;
  for (auto _ : state) {
    SetValues(m, m.Polls);
    QElapsedTimer t;
    t.start();
    ApplyLiveValues(m.Settings, m.Kelda, cStart + m.Polls * 2 * cSecond);
    gWidget->ReplotNow();
    const double s = t.nsecsElapsed() / 1e9;
    ++m.Polls;
    gReply.push_back(s);
    state.SetIterationTime(s);
  }
}

void BM_FullRedraw(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    gWidget->ReplotNow();
    const double s = t.nsecsElapsed() / 1e9;
    gRedraw.push_back(s);
    state.SetIterationTime(s);
  }
}

BENCHMARK(BM_ReplyToDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_FullRedraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool Check(const TModel& m) {
  const chart::TChartAxis& x = const_cast<TModel&>(m).Chart.BottomAxis();
  const double last = (m.Polls - 1) * 2.0;
  if (std::abs(x.Maximum() - last) > 1e-6 || std::abs(x.Maximum() - x.Minimum() - cWindowSeconds) > 1e-6) return false;
  for (int ch = 0; ch < cChannels; ++ch) {
    const chart::TChartSeries& s = *m.Chart.Series(ch);
    if (s.Count() != m.Polls) return false;
    for (int p : {0, cPoints / 2, m.Polls - 1}) {
      const float expected = TKelda::CalcValue(RawOf(p, ch), float(0.01), 0.0f);
      if (std::abs(s.XValue(p) - p * 2.0) > 1e-6 || float(s.YValue(p)) != expected) return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  QuentrixEdition = true;
  RegGeneral.bRegCheckRange = true;

  std::printf("filling %d channels x %d points (24 h at one poll per %d ms) ...\n", cChannels, cPoints, cPeriodMs);
  std::fflush(stdout);
  Build();
  gWidget = std::make_unique<chart::TChartWidget>(&gModel->Chart);
  gWidget->resize(1600, 900);
  gWidget->show();
  QCoreApplication::processEvents();
  gWidget->ReplotNow();  // lays the chart out at its size

  benchmark::RunSpecifiedBenchmarks();

  const double reply = Median(gReply), redraw = Median(gRedraw);
  std::printf("\nmedian of 30 (wall clock), chart of %d x %d points at 1600 x 900:\n", cChannels, gModel->Polls);
  std::printf("reply to drawn: %.2f ms = %.4f of the %d ms poll period (target <= 0.05)\n", reply * 1e3,
              reply * 1e3 / cPeriodMs, cPeriodMs);
  std::printf("full redraw:    %.2f ms = %.4f of the %d ms poll period (target <= 0.05)\n", redraw * 1e3,
              redraw * 1e3 / cPeriodMs, cPeriodMs);
  const bool correct = Check(*gModel);
  std::printf("correctness check: %s\n", correct ? "ok" : "FAILED");
  gWidget.reset();
  gModel.reset();
  return correct ? 0 : 1;
}
