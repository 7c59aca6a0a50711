// The viewer's calculation rules against hand-computed values: integration (ranges, cursors, null points, flow,
// result texts), statistics and limit times over the visible range (recomputed only on change), the channel mask
// of the cutter hand-over, the hand-over itself with a stand-in cutter, and the print rectangle of the margins.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>

#include "../CurveFixtures.h"
#include "CalcIntegral.h"
#include "Chart.h"
#include "CutterHandOver.h"
#include "DataBase.h"
#include "KeldaRegSettings.h"
#include "Language.h"
#include "PrintLayout.h"
#include "QStringPrinter.h"
#include "ViewCalc.h"

using namespace tz8;
using namespace tz8::chart;
using namespace tz8::test;
using namespace tz8::viewer;

namespace {

QCoreApplication& App() { return TestApplication<QApplication>(); }

std::shared_ptr<TSeriesData> Points(const std::vector<std::pair<double, double>>& pts, int nullAt = -1) {
  auto d = std::make_shared<TSeriesData>();
  for (size_t i = 0; i < pts.size(); ++i) d->Append(pts[i].first, pts[i].second, int(i) == nullAt);
  return d;
}

// ----- integration -----

TEST(Integration, TrapezoidWithInterpolatedEnds) {
  const auto ramp = Points({{0, 0}, {10, 10}, {20, 20}, {30, 30}});
  struct TCase {
    const char* what;
    double xMin, xMax, expected;
  } cases[] = {
      {"both ends between points", 5, 25, 300},
      {"start exactly at a point", 10, 25, (25.0 * 25 - 10 * 10) / 2},
      {"end beyond the last point", 5, 100, (30.0 * 30 - 5 * 5) / 2},
      {"start before the first point", -10, 25, 25.0 * 25 / 2},
      {"whole range inside one segment", 12, 18, (18.0 * 18 - 12 * 12) / 2},
      {"whole range before the first point", -20, -10, 0},
      {"whole range after the last point", 40, 50, 0},
      {"range of one point", 20, 20, 0},
  };
  for (const TCase& c : cases) EXPECT_NEAR(CalcIntegral(*ramp, c.xMin, c.xMax), c.expected, 1e-9) << c.what;

  // a null point counts with its stored value
  const auto withNull = Points({{0, 0}, {10, 10}, {20, 20}, {30, 30}}, 2);
  EXPECT_NEAR(CalcIntegral(*withNull, 5, 25), 300, 1e-9);
  // a gap point stores 0
  const auto withGap = Points({{0, 10}, {10, 0}, {20, 10}}, 1);
  EXPECT_NEAR(CalcIntegral(*withGap, 0, 20), 100, 1e-9);
}

TEST(Integration, ResultTexts) {
  EXPECT_EQ(CalcResultText(300, false, " °C "), "3.00000E+02 °C * s");
  const auto flow = Points({{0, 60}, {30, 60}, {60, 60}});
  EXPECT_EQ(CalcResultText(CalcIntegral(*flow, 0, 60), true, "_l/m"), "6.00000E+01 l");
  EXPECT_EQ(CalcResultText(-0.000123456, false, "V"), "-1.23456E-04 V * s");
}

TEST(Integration, RangeFromAxisAndCursors) {
  SetLanguage({}, cLANG_GERMAN);
  TCursorState cursors;
  TCalcRange r = CalcRange(0, 100, cursors);
  EXPECT_EQ(r.XMin, 0);
  EXPECT_EQ(r.XMax, 100);
  EXPECT_EQ(CalcSourceText(r.MinSource), "    (Zeitachse X)");

  // cursor 2 left of cursor 1: the ends change places with their sources
  cursors.Active[0] = cursors.Active[1] = true;
  cursors.X[0] = 50;
  cursors.X[1] = 10;
  r = CalcRange(0, 100, cursors);
  EXPECT_EQ(r.XMin, 10);
  EXPECT_EQ(r.XMax, 50);
  EXPECT_EQ(CalcSourceText(r.MinSource), "    (Fadenkreuz 1)");
  EXPECT_EQ(CalcSourceText(r.MaxSource), "    (Fadenkreuz 0)");

  // only cursor 2: from the axis's minimum to it
  cursors.Active[0] = false;
  r = CalcRange(0, 100, cursors);
  EXPECT_EQ(r.XMin, 0);
  EXPECT_EQ(r.XMax, 10);
  EXPECT_EQ(r.MinSource, TCalcSource::csAxis);
  EXPECT_EQ(r.MaxSource, TCalcSource::csCursor1);
}

TEST(Integration, ProgressOnlyOnChange) {
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < 1000; ++i) pts.push_back({double(i), 1.0});
  const auto d = Points(pts);
  std::vector<int> seen;
  EXPECT_NEAR(CalcIntegral(*d, 0, 999, [&](int p) { seen.push_back(p); }), 999, 1e-9);
  ASSERT_FALSE(seen.empty());
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  EXPECT_EQ(seen.back(), 99);
}

// ----- statistics and limit times -----

class CalcModel : public ::testing::Test {
 protected:
  void Load(const std::vector<TCurveData>& curves) {
    App();
    SetLanguage({}, cLANG_GERMAN);
    const QString path = dir.filePath("curves.qlg");
    WriteCurvesFile(path, curves);
    ASSERT_TRUE(LoadCurves(db, path));
  }
  void Zoom(double a, double b) { db.Axis_MinMaxSet(0, a, b); }
  QTemporaryDir dir;
  TChart chart;
  TDataBase db{&chart, nullptr};
};

TEST_F(CalcModel, StatisticsNoneOneFull) {
  Load({{"LOG1", "Temp", "°C", {{0, 1}, {10, 2}, {20, 3}, {30, 4}}}, {"LOG1", "Hum", "%", {{0, 50}, {30, 50}}}});
  db.Cfg_Curve_FormatSet(0, "0.00");
  db.Curve_FormatSet(0, "0.00");
  TViewCalcStatistics calc;
  calc.DataBase = &db;
  Zoom(-1, 31);
  EXPECT_TRUE(calc.ReCalc());
  const TMseSettingsCurve& s0 = *db.Settings().CurveList.Items(0);
  EXPECT_EQ(s0.ShowCalc, 2);
  EXPECT_DOUBLE_EQ(s0.Avg, 2.5);
  EXPECT_EQ(s0.SMin, "1.00");
  EXPECT_EQ(s0.SMax, "4.00");
  EXPECT_EQ(s0.SAvg, "2.50");
  EXPECT_EQ(s0.SStd, "1.29099E+00");
  ASSERT_EQ(calc.Rows().size(), 8u);
  EXPECT_EQ(calc.Rows()[0].Curve, db.Curve_NameUnitGet(0));
  EXPECT_EQ(calc.Rows()[0].Parameter, "Minimum=");
  EXPECT_EQ(calc.Rows()[2].Parameter, "Durchschnitt=");
  EXPECT_EQ(calc.Rows()[3].Parameter, "Std.-Abweichung=");
  EXPECT_EQ(calc.Rows()[1].Curve, "");
  EXPECT_EQ(db.Settings().CurveList.Items(1)->SStd, "0.00000E+00");  // constant: deviation 0

  // one visible point: equal minimum, maximum and average, no deviation
  Zoom(5, 15);
  EXPECT_TRUE(calc.ReCalc());
  EXPECT_EQ(s0.ShowCalc, 1);
  EXPECT_EQ(s0.SMin, "2.00");
  EXPECT_EQ(s0.SMax, "2.00");
  EXPECT_EQ(s0.SAvg, "2.00");
  EXPECT_EQ(s0.SStd, "");
  ASSERT_EQ(calc.Rows().size(), 4u);  // the second curve has no point there
  EXPECT_EQ(calc.Rows()[3].Value, "");
  EXPECT_EQ(db.Settings().CurveList.Items(1)->ShowCalc, 0);

  // no visible point: no rows
  Zoom(11, 19);
  EXPECT_TRUE(calc.ReCalc());
  EXPECT_EQ(s0.ShowCalc, 0);
  EXPECT_TRUE(calc.Rows().empty());
}

TEST_F(CalcModel, RecomputesOnlyOnChange) {
  Load({{"LOG1", "Temp", "°C", {{0, 1}, {10, 2}, {20, 3}, {30, 4}}}, {"LOG1", "Hum", "%", {{0, 50}, {30, 50}}}});
  TViewCalcStatistics calc;
  calc.DataBase = &db;
  EXPECT_TRUE(calc.ReCalc());
  EXPECT_FALSE(calc.ReCalc());  // nothing changed (a mouse move)
  EXPECT_FALSE(calc.ReCalc());
  EXPECT_EQ(calc.DiagnosisText(), "3:1");
  Zoom(0, 20);  // a zoom: once
  EXPECT_TRUE(calc.ReCalc());
  EXPECT_FALSE(calc.ReCalc());
  chart.Series(1)->SetActive(false);  // a curve hidden
  EXPECT_TRUE(calc.ReCalc());
  EXPECT_EQ(calc.Rows().size(), 4u);
  calc.Clear();  // switched on again
  EXPECT_TRUE(calc.Rows().empty());
  EXPECT_TRUE(calc.ReCalc());
  EXPECT_EQ(calc.DiagnosisText(), "7:4");
}

TEST_F(CalcModel, LimitTimes) {
  // limit mode 2: above 24 is out of limits
  Load({{"LOG1", "Temp", "°C", {{0, 20}, {10, 20}, {20, 30}, {30, 20}, {40, 20}}, {2, 0, 24.0f, 0}},
        {"LOG1", "Hum", "%", {{0, 50}, {40, 50}}}});
  TViewCalcLimit calc;
  calc.DataBase = &db;
  Zoom(-1, 41);  // record times pass through days: keep the ends off the points
  EXPECT_TRUE(calc.ReCalc());
  const TMseSettingsCurve& s0 = *db.Settings().CurveList.Items(0);
  EXPECT_TRUE(s0.ShowTime);
  EXPECT_NEAR(s0.AlarmTime, 10, 1e-6);  // the stretch from the point out of limits to the next one
  EXPECT_NEAR(s0.NormalTime, 30, 1e-6);
  EXPECT_EQ(s0.SAlarmTime, "0+00:00:10");
  EXPECT_EQ(s0.SNormalTime, "0+00:00:30");
  ASSERT_EQ(calc.Rows().size(), 2u);  // the curve without limit mode has no rows
  EXPECT_EQ(calc.Rows()[0].Parameter, "Ausserhalb der Limite=");
  EXPECT_EQ(calc.Rows()[1].Parameter, "Innerhalb der Limite=");
  EXPECT_FALSE(db.Settings().CurveList.Items(1)->ShowTime);

  // ending out of limits: the last stretch counts for the last state
  Zoom(-1, 21);
  EXPECT_TRUE(calc.ReCalc());
  EXPECT_NEAR(s0.AlarmTime, 0, 1e-6);
  EXPECT_NEAR(s0.NormalTime, 20, 1e-6);
  Zoom(9, 41);
  EXPECT_TRUE(calc.ReCalc());
  EXPECT_NEAR(s0.AlarmTime, 10, 1e-6);
  EXPECT_NEAR(s0.NormalTime, 20, 1e-6);
  // one visible point: no result
  Zoom(15, 25);
  EXPECT_TRUE(calc.ReCalc());
  EXPECT_FALSE(s0.ShowTime);
  EXPECT_TRUE(calc.Rows().empty());
}

TEST(LimitTimes, DurationTexts) {
  EXPECT_EQ(FormatDuration(5400.0 / 86400), "0+01:30:00");
  EXPECT_EQ(FormatDuration(90061.0 / 86400), "1+01:01:01");
  EXPECT_EQ(FormatDuration(0), "0+00:00:00");
  EXPECT_EQ(FormatDuration(86399.9996 / 86400), "1+00:00:00");
}

// The statistics and limit-time windows open beside the viewer and wholly on the screen.
TEST(ToolWindowPosition, BesideTheViewerAndOnTheScreen) {
  struct Case {
    QRect screen;
    QRect viewer;
    QSize window;
    int dx, dy;
    QPoint expected;
  };
  const QRect screen(0, 0, 1600, 1000);
  const Case cases[] = {
      // room beside the viewer: the designed place (right edge - 20, top + 40)
      {screen, QRect(100, 100, 900, 600), QSize(360, 244), -20, 40, QPoint(980, 140)},
      {screen, QRect(100, 100, 900, 600), QSize(360, 244), -10, 80, QPoint(990, 180)},
      // a wide viewer: at the screen's right edge instead of at x = 1380
      {screen, QRect(0, 0, 1400, 900), QSize(360, 244), -20, 40, QPoint(1240, 40)},
      {screen, QRect(0, 0, 1600, 1000), QSize(360, 244), -10, 80, QPoint(1240, 80)},
      // a viewer low on the screen: moved up
      {screen, QRect(200, 850, 600, 140), QSize(360, 244), -20, 40, QPoint(780, 756)},
      // a viewer partly beyond the right edge
      {screen, QRect(1500, 100, 700, 500), QSize(360, 244), -20, 40, QPoint(1240, 140)},
      // a second screen to the right of the first, with a taskbar at its top
      {QRect(1600, 40, 1366, 728), QRect(1700, 60, 1200, 700), QSize(420, 300), -20, 40, QPoint(2546, 100)},
      // a viewer beyond the left and top edge: the window still starts on the screen
      {screen, QRect(-900, -200, 800, 300), QSize(360, 244), -20, 40, QPoint(0, 0)},
      // a window larger than the screen: its top-left corner on the screen
      {QRect(0, 0, 300, 200), QRect(0, 0, 300, 200), QSize(360, 244), -20, 40, QPoint(0, 0)},
  };
  for (const Case& c : cases) {
    const QPoint p = ToolWindowPosition(c.screen, c.viewer, c.window, c.dx, c.dy);
    EXPECT_EQ(p, c.expected) << c.viewer.x() << "," << c.viewer.y() << " " << c.viewer.width();
    if (c.window.width() <= c.screen.width() && c.window.height() <= c.screen.height()) {
      EXPECT_TRUE(c.screen.contains(QRect(p, c.window))) << c.viewer.x();
    }
  }
  // a window that grew beyond the screen's right edge moves back onto it; one on the screen stays
  EXPECT_EQ(OnScreenPosition(screen, QRect(1300, 200, 410, 244)), QPoint(1190, 200));
  EXPECT_EQ(OnScreenPosition(screen, QRect(700, 200, 410, 244)), QPoint(700, 200));
}

TEST(VisibleRange, BinarySearchBounds) {
  const auto d = Points({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
  struct TCase {
    double a, b;
    bool any;
    int first, last;
  } cases[] = {{0, 30, true, 0, 3},   {5, 25, true, 1, 2},   {10, 20, true, 1, 2}, {11, 19, false, 0, 0},
               {-5, -1, false, 0, 0}, {31, 40, false, 0, 0}, {30, 30, true, 3, 3}};
  for (const TCase& c : cases) {
    int first = -1, last = -1;
    EXPECT_EQ(VisibleIndexRange(*d, c.a, c.b, first, last), c.any) << c.a << ".." << c.b;
    if (c.any) {
      EXPECT_EQ(first, c.first);
      EXPECT_EQ(last, c.last);
    }
  }
}

// ----- channel mask and cutter hand-over -----

std::vector<TCurveData> Channels(int n) {
  std::vector<TCurveData> curves;
  for (int c = 0; c < n; ++c) {
    curves.push_back({"LOG1", QStringLiteral("C%1").arg(c), "V", {{0, double(c)}, {10, double(c)}, {20, double(c)}}});
  }
  return curves;
}

TEST_F(CalcModel, ChannelMask) {
  Load(Channels(6));
  for (int c : {1, 3, 4}) chart.Series(c)->SetActive(false);
  QString mask;
  EXPECT_EQ(GetChannelMask(db, mask), 6);
  EXPECT_EQ(mask, "52");
  for (int c = 0; c < 6; ++c) chart.Series(c)->SetActive(false);
  EXPECT_EQ(GetChannelMask(db, mask), 6);
  EXPECT_EQ(mask, "00");
  EXPECT_FALSE(MaskHasChannel(mask));
}

TEST_F(CalcModel, ChannelMaskFifteenOnlyLastShown) {
  Load(Channels(15));
  for (int c = 0; c < 14; ++c) chart.Series(c)->SetActive(false);
  QString mask;
  EXPECT_EQ(GetChannelMask(db, mask), 15);
  EXPECT_EQ(mask, "0004");
}

TEST(ChannelMask, NoCurves) {
  App();
  TChart chart;
  TDataBase db(&chart, nullptr);
  QString mask = "x";
  EXPECT_EQ(GetChannelMask(db, mask), 0);
  EXPECT_EQ(mask, "");
}

// The arguments the stand-in cutter recorded, one list per start.
QList<QStringList> Recorded(const QString& standIn) {
  QFile f(standIn + ".args");
  QList<QStringList> starts;
  if (!f.open(QIODevice::ReadOnly)) return starts;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.isEmpty()) continue;
    QStringList args;
    for (const QByteArray& a : line.split('\0')) args << QString::fromUtf8(a);
    args.removeLast();  // after the last NUL
    starts << args;
  }
  return starts;
}

bool WaitForStarts(const QString& standIn, int n) {
  for (int i = 0; i < 500; ++i) {
    if (Recorded(standIn).size() >= n) return true;
    QThread::msleep(10);
  }
  return false;
}

TEST_F(CalcModel, HandOverToStandInCutter) {
  Load(Channels(6));
  for (int c : {1, 3, 4}) chart.Series(c)->SetActive(false);
  Zoom(10.5, 3600);
  const QString cutter = dir.filePath("bin/tz8_cutter");
  QDir().mkpath(dir.filePath("bin"));
  ASSERT_TRUE(QFile::copy(TZ8_ARG_RECORDER, cutter));

  const QString out = dir.filePath("out dir/part.qlg");
  bool saved = false;
  EXPECT_EQ(HandOverToCutter(db, cutter, out, false, DefaultProgramStarter(), &saved), TCutterResult::crStarted);
  EXPECT_FALSE(saved);  // the folder of the output does not exist yet: the settings cannot be written
  QDir().mkpath(dir.filePath("out dir"));
  EXPECT_EQ(HandOverToCutter(db, cutter, out, false, DefaultProgramStarter(), &saved), TCutterResult::crStarted);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(QFile::exists(dir.filePath("out dir/part.mse")));
  const QString csv = dir.filePath("out dir/part.csv");
  EXPECT_EQ(HandOverToCutter(db, cutter, csv, true, DefaultProgramStarter(), &saved), TCutterResult::crStarted);
  EXPECT_FALSE(saved);
  ASSERT_TRUE(WaitForStarts(cutter, 3));
  const QList<QStringList> starts = Recorded(cutter);
  const QStringList saveAs{db.sFilename(), out, "10.5", "3600", "6", "52"};
  EXPECT_EQ(starts[0], saveAs);
  EXPECT_EQ(starts[1], saveAs);
  const QStringList text{db.sFilename(), csv, "10.5", "3600", "6", "52", "csv"};
  EXPECT_EQ(starts[2], text);
}

TEST_F(CalcModel, MissingOrFailingCutterWritesNothing) {
  Load(Channels(2));
  const QString out = dir.filePath("part.qlg");
  bool saved = true;
  // missing
  EXPECT_EQ(HandOverToCutter(db, dir.filePath("tz8_cutter"), out, false, DefaultProgramStarter(), &saved),
            TCutterResult::crStartFailed);
  EXPECT_FALSE(saved);
  // present but not a program that can start
  QFile f(dir.filePath("tz8_cutter"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a program");
  f.close();
  EXPECT_EQ(HandOverToCutter(db, dir.filePath("tz8_cutter"), out, false, DefaultProgramStarter(), &saved),
            TCutterResult::crStartFailed);
  EXPECT_FALSE(QFile::exists(dir.filePath("part.mse")));
  // no shown curve: nothing is started
  for (int c = 0; c < 2; ++c) chart.Series(c)->SetActive(false);
  int starts = 0;
  auto counting = [&starts](const QString&, const QStringList&) { return ++starts, true; };
  EXPECT_EQ(HandOverToCutter(db, "x", out, false, counting), TCutterResult::crNothing);
  EXPECT_EQ(starts, 0);
}

TEST_F(CalcModel, ASavedTimeWindowNamesItsSettingsWithTheTemplateExtension) {
  Load(Channels(2));
  auto starts = [](const QString&, const QStringList&) { return true; };
  const QString saved = RegGeneral.sRegTemplateExt;
  struct Case {
    const char* ext;
    const char* written;
  };
  for (const Case& c : {Case{".tpl", "part.tpl"}, Case{".mse", "part.mse"}, Case{"", "part.mse"}}) {
    SCOPED_TRACE(c.ext);
    RegGeneral.sRegTemplateExt = QString::fromLatin1(c.ext);
    for (const char* name : {"part.tpl", "part.mse"}) QFile::remove(dir.filePath(name));
    bool written = false;
    EXPECT_EQ(HandOverToCutter(db, "x", dir.filePath("part.qlg"), false, starts, &written), TCutterResult::crStarted);
    EXPECT_TRUE(written);
    for (const char* name : {"part.tpl", "part.mse"}) {
      EXPECT_EQ(QFile::exists(dir.filePath(name)), QString(name) == c.written) << name;
    }
  }
  RegGeneral.sRegTemplateExt = saved;
}

// ----- margins -----

TEST(PrintMargins, RectangleAndClamping) {
  struct TCase {
    TPrintMargins m;
    QRect rect;
  } cases[] = {
      {{10, 10, 10, 10}, QRect(QPoint(100, 200), QPoint(899, 1799))},  // the middle 80 % both ways
      {{0, 0, 0, 0}, QRect(0, 0, 1000, 2000)},                         // the whole page
      {{5, 20, 15, 0}, QRect(QPoint(50, 400), QPoint(849, 1999))},
      {{60, 0, 50, 0}, QRect(QPoint(600, 0), QPoint(609, 1999))},       // sum 110: right shrinks to 39
      {{99, 99, 99, 99}, QRect(QPoint(990, 1980), QPoint(999, 1999))},  // 1 % left, never inverted
  };
  for (const TCase& c : cases) {
    const QRect r = PrintRect(1000, 2000, c.m);
    EXPECT_EQ(r, c.rect) << c.m.Left << "," << c.m.Top << "," << c.m.Right << "," << c.m.Bottom;
    EXPECT_LE(r.left(), r.right() + 1);
    EXPECT_LE(r.top(), r.bottom() + 1);
  }
  EXPECT_TRUE(MarginsAcceptable({10, 10, 10, 10}));
  EXPECT_TRUE(MarginsAcceptable({49, 0, 50, 99 - 1}));
  EXPECT_FALSE(MarginsAcceptable({50, 0, 50, 0}));
  EXPECT_FALSE(MarginsAcceptable({0, 60, 0, 40}));
  EXPECT_FALSE(MarginsAcceptable({-1, 0, 0, 0}));
  EXPECT_EQ(ClampMargins({60, 70, 50, 40}), (TPrintMargins{60, 70, 39, 29}));
}

TEST(PrintMargins, ProportionalKeepsTheChartsShape) {
  // a chart of 2:1 on a portrait page 1000 x 1414: full width less 10 %, centred vertically
  const TPrintMargins m = ProportionalMargins(1000, 1414, 800, 400);
  EXPECT_EQ(m.Left, 10);
  EXPECT_EQ(m.Right, 10);
  const QRect r = PrintRect(1000, 1414, m);
  EXPECT_NEAR(double(r.width()) / r.height(), 2.0, 0.1);
  EXPECT_EQ(m.Top, m.Bottom);
}

}  // namespace
