// Working with the chart of a 15-channel, 1,000,000-record file at 1600x900, each step against one full replot
// (all 15 curves, 15 million points) measured in the same run: one cursor-drag step (the cursor moves one pixel and
// only the overlay layer is redrawn), a rectangle zoom to 1 % of the time range with its redraw, its undo with the
// redraw, and an autoscale after the zoom with the redraw. The cursors and the zoom are the window's own objects,
// driven as the window drives them from the mouse. Every figure is the best of its runs; the full replot is also
// measured between the zoom steps, so that both sides of each ratio meet the same conditions.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "../../tests/viewer/ViewerFixtures.h"
#include "ChartWidget.h"
#include "CrossHair.h"
#include "DataBase.h"
#include "FileThread.h"
#include "ZoomAndScroll.h"

using namespace tz8;
using namespace tz8::chart;
using namespace tz8::viewer;

namespace {

constexpr int cChannels = 15;
constexpr int cRecords = 1'000'000;

struct TShown {
  TChart Chart;
  TDataBase DataBase{&Chart, nullptr};
  std::unique_ptr<TCrossHair> CrossHair;
  std::unique_ptr<TZoomAndScroll> Zoom;
  std::unique_ptr<TChartWidget> Widget;
};
std::unique_ptr<TShown> g;

double gReplot = 0, gCursorStep = 0, gZoom = 0, gUndo = 0, gAutoscale = 0;

void KeepBest(double& best, double value) { best = best == 0 ? value : std::min(best, value); }

template <class F>
double Seconds(F&& f) {
  QElapsedTimer t;
  t.start();
  f();
  return t.nsecsElapsed() / 1e9;
}

// One full replot: the widget takes the whole model over and draws it.
void Redraw() { g->Widget->ReplotNow(); }
// The window's redraw after a zoom, undo or autoscale: the widget takes the changes over as its refresh after a
// change does, and draws at once.
void RedrawChanges() { g->Widget->ReplotChangesNow(); }

void BM_FullReplot(benchmark::State& state) {
  for (auto _ : state) {
    const double s = Seconds(Redraw);
    KeepBest(gReplot, s);
    state.SetIterationTime(s);
  }
}

void BM_CursorDragStep(benchmark::State& state) {
  const QRect r = g->Chart.ChartRect();
  int x = r.left() + r.width() / 3;
  TCursorTool* cursor = g->CrossHair->Cursor(0);
  for (auto _ : state) {
    const int px = qRound(g->Chart.BottomAxis().CalcPosValue(cursor->XValue()));
    const int py = qRound(g->Chart.LeftAxis().CalcPosValue(cursor->YValue()));
    if (!g->CrossHair->BeginDrag(px, py)) state.SkipWithError("cursor not hit");
    x = x + 1 >= r.right() ? r.left() + 10 : x + 1;
    const double s = Seconds([&] {
      g->CrossHair->DragTo(x, py);
      g->Widget->ReplotOverlayNow();
    });
    g->CrossHair->EndDrag();
    KeepBest(gCursorStep, s);
    state.SetIterationTime(s);
  }
}

void BM_ZoomUndoAutoscale(benchmark::State& state) {
  const QRect r = g->Chart.ChartRect();
  for (auto _ : state) {
    // a rectangle 1 % of the plot wide (1 % of the time range), over most of the height
    const int x0 = r.left() + r.width() / 2;
    const int x1 = x0 + std::max(10, r.width() / 100);
    const double zoom = Seconds([&] {
      g->Zoom->MouseDown(TMouseButton::mbLeft, x0, r.top() + 20);
      g->Zoom->MouseMove(x1, r.bottom() - 20);
      if (!g->Zoom->MouseUp(TMouseButton::mbLeft, x1, r.bottom() - 20)) std::abort();
      RedrawChanges();
    });
    const double undo = Seconds([&] {
      g->Zoom->ZoomRedo();
      RedrawChanges();
    });
    // zoom again, then autoscale
    g->Zoom->MouseDown(TMouseButton::mbLeft, x0, r.top() + 20);
    g->Zoom->MouseMove(x1, r.bottom() - 20);
    g->Zoom->MouseUp(TMouseButton::mbLeft, x1, r.bottom() - 20);
    RedrawChanges();
    const double autoscale = Seconds([&] {
      g->Zoom->Autoscale(true);
      RedrawChanges();
    });
    // the reference in the same conditions: a full replot of the whole range
    KeepBest(gReplot, Seconds(Redraw));
    KeepBest(gZoom, zoom);
    KeepBest(gUndo, undo);
    KeepBest(gAutoscale, autoscale);
    state.SetIterationTime(zoom + undo + autoscale);
  }
}

BENCHMARK(BM_FullReplot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CursorDragStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ZoomUndoAutoscale)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  QString base = qEnvironmentVariable("TZ8_BENCH_DIR");
  if (base.isEmpty() && QDir("/dev/shm").exists()) base = "/dev/shm";
  if (base.isEmpty()) base = QDir::tempPath();
  QTemporaryDir dir(base + "/bench_viewer_interact-XXXXXX");
  const QString file = dir.filePath("interact.qlg");
  std::printf("writing %d records x %d channels to %s ...\n", cRecords, cChannels, qPrintable(file));
  std::fflush(stdout);
  test::WriteChannelFile(file, cChannels, cRecords);

  g = std::make_unique<TShown>();
  TDataBase& db = g->DataBase;
  db.Repaint(false);
  db.SetsFilename(file);
  if (test::LoadToEnd(db) != cFILE_RESULT_READ) {
    std::fprintf(stderr, "load failed\n");
    return 1;
  }
  db.DeleteEmptyCurves();
  db.CheckExtView();
  db.Ini_CreateOriginalNames();
  db.Ini_Store(-1);
  for (int c = 0; c < db.Curve_Count(); ++c) db.Cfg_Curve_AxisSet(c, c % 2 == 0 ? 1 : 2);
  db.Ini_Update();
  db.Repaint(true);
  g->CrossHair = std::make_unique<TCrossHair>(&db);
  g->Zoom = std::make_unique<TZoomAndScroll>(&g->Chart, g->CrossHair.get());
  g->Widget = std::make_unique<TChartWidget>(&g->Chart);
  g->Widget->resize(1600, 900);
  g->Widget->show();
  QCoreApplication::processEvents();
  g->Widget->ReplotNow();  // lays the chart out at its size
  g->Widget->ReplotNow();
  g->CrossHair->SetCursor(0, 0);
  g->CrossHair->SetCursor(1, 1);
  g->Widget->ReplotNow();
  if (g->Chart.ChartRect().width() < 1000) {
    std::fprintf(stderr, "plot not laid out\n");
    return 1;
  }

  benchmark::RunSpecifiedBenchmarks();

  std::printf("\nbest times at 1600x900, each as a ratio to one full replot of the same run\n");
  std::printf("full replot:                 %8.2f ms\n", gReplot * 1e3);
  std::printf("cursor drag step:            %8.3f ms  ratio %.4f  (target <= 0.05)\n", gCursorStep * 1e3,
              gCursorStep / gReplot);
  std::printf("zoom to 1 %% of the time:     %8.2f ms  ratio %.3f  (target <= 1.0)\n", gZoom * 1e3, gZoom / gReplot);
  std::printf("undo of the zoom:            %8.2f ms  ratio %.3f  (target <= 1.0)\n", gUndo * 1e3, gUndo / gReplot);
  std::printf("autoscale after the zoom:    %8.2f ms  ratio %.3f  (target <= 1.0)\n", gAutoscale * 1e3,
              gAutoscale / gReplot);
  g->CrossHair.reset();
  g.reset();
  return 0;
}
