// One move of the viewer's table page (End, Page Up, the scroll bar released at 50 %, go to a time) on a file of
// 1,000,000 records and on one of 10,000 records, in the same run. A move sets or shifts the model's table window
// and makes the rows the grid shows, never the whole table, so its time must not grow with the file: the target is
// a ratio of at most 2 between the two files for every move.
//
// The page shows 20 rows (page step 17). Times are the best batch mean of 200 moves. The files (4 channels, one
// record every 10 s) are written to the benchmarks' folder (BenchFiles.h).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "BenchFiles.h"
#include "PagesFixture.h"
#include "TablePage.h"

using namespace tz8;
using namespace tz8::viewer;

namespace {

constexpr int cBatch = 200;
constexpr int cChannels = 4;

struct TOpenFile {
  int records = 0;
  std::unique_ptr<test::TLoadedModel> model;
  std::unique_ptr<TTablePage> page;
};

struct TMove {
  const char* name;
  std::function<void(TTablePage&)> prepare;  // untimed, before each batch
  std::function<void(TTablePage&, int)> move;
};

std::map<std::string, double> gBest;  // "move/records" -> best seconds per move
bool gWindowKept = true;

void RunMoves(benchmark::State& state, TOpenFile* file, const TMove* move) {
  for (auto _ : state) {
    move->prepare(*file->page);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < cBatch; ++i) move->move(*file->page, i);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / cBatch;
    state.SetIterationTime(seconds);
    double& best = gBest[std::string(move->name) + "/" + std::to_string(file->records)];
    best = best == 0 ? seconds : std::min(best, seconds);
    gWindowKept = gWindowKept && file->model->Db().Table_RowCount() <= TDataBase::Table_GetMaxRows();
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  const QDir dir(bench::BenchDir(QStringLiteral("bench_viewer_table")));
  TOpenFile files[2];
  const int sizes[2] = {1'000'000, 10'000};
  for (int f = 0; f < 2; ++f) {
    const QString path = dir.filePath(QStringLiteral("table%1.qlg").arg(sizes[f]));
    std::printf("writing and loading %d records x %d channels ...\n", sizes[f], cChannels);
    std::fflush(stdout);
    test::WriteCountingFile(path, sizes[f], cChannels);
    files[f].records = sizes[f];
    files[f].model = std::make_unique<test::TLoadedModel>();
    files[f].page = std::make_unique<TTablePage>();
    TTablePage* page = files[f].page.get();
    files[f].model->OnAction = [page](int action) { page->DataBaseAction(action); };
    if (!files[f].model->Load(path)) {
      std::fprintf(stderr, "load of %s failed\n", qPrintable(path));
      return 1;
    }
    TDataBase& db = files[f].model->Db();
    std::printf("  loaded: %d curves of %d points\n", db.Curve_Count(),
                db.Curve_Count() > 0 ? db.Chart()->Series(0)->Count() : 0);
    for (int c = 0; c < db.Curve_Count(); ++c) {
      db.Curve_AxisSet(c, 1);
      db.Curve_FormatSet(c, QStringLiteral("0.0"));
    }
    page->SetDataBase(&db);
    page->show();
    const int rowHeight = page->otbTable->verticalHeader()->defaultSectionSize();
    for (int attempt = 0; attempt < 5 && page->otbTable->DisplayedRows() != 20; ++attempt) {
      page->otbTable->setFixedHeight(page->otbTable->height() + 19 * rowHeight + rowHeight / 2 -
                                     page->otbTable->viewport()->height());
      page->resize(900, page->otbTable->height() + 60);
      QCoreApplication::processEvents();
    }
    page->View_Entered();
  }

  static const TMove moves[] = {
      {"End", [](TTablePage& p) { p.GUI_TableGotoFirst(); }, [](TTablePage& p, int) { p.GUI_TableGotoEnd(); }},
      {"PgUp", [](TTablePage& p) { p.GUI_TableGotoEnd(); }, [](TTablePage& p, int) { p.GUI_TableGotoReverseFast(); }},
      {"Scroll50", [](TTablePage& p) { p.GUI_TableGotoFirst(); },
       [](TTablePage& p, int) { p.GUI_TableScroll(true, 50); }},
      {"GoTo", [](TTablePage& p) { p.GUI_TableGotoFirst(); },
       [](TTablePage& p, int i) { p.TableGotoTime(p.ScrollTime((i * 37) % 101) + 5); }},
  };
  for (const TMove& move : moves) {
    for (TOpenFile& file : files) {
      benchmark::RegisterBenchmark((std::string("BM_") + move.name + "/" + std::to_string(file.records)).c_str(),
                                   RunMoves, &file, &move)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond)
          ->Iterations(30);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nbest mean of %d moves, 20 rows shown (ratio target <= 2.00)\n", cBatch);
  bool ok = gWindowKept;
  for (const TMove& move : moves) {
    const double big = gBest[std::string(move.name) + "/1000000"];
    const double small = gBest[std::string(move.name) + "/10000"];
    const double ratio = small > 0 ? big / small : 0;
    ok = ok && ratio <= 2.0;
    std::printf("%-9s 1,000,000 records %8.2f us   10,000 records %8.2f us   ratio %.2f\n", move.name, big * 1e6,
                small * 1e6, ratio);
  }
  std::printf("table window never above %d rows: %s\n", TDataBase::Table_GetMaxRows(), gWindowKept ? "yes" : "NO");
  std::printf("result: %s\n", ok ? "passed" : "FAILED");
  return 0;
}
