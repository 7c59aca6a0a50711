// The viewer's graph and table reports written as PDF and read back with pdftotext: page counts, frame texts,
// parameters, statistics rows, the table's rows over the zoomed range in groups of five curves, and the rows of the
// table report against the model's own table window (shared and separate record times). Page 1 of each report is
// rasterised into build/screenshots/viewer_report_graph.png and viewer_report_table.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "../CurveFixtures.h"
#include "CrossHair.h"
#include "DataBase.h"
#include "GuiTestSupport.h"
#include "Language.h"
#include "NumberFormat.h"
#include "PdfTools.h"
#include "QStringPrinter.h"
#include "ViewCalc.h"
#include "ViewerReport.h"

using namespace tz8;
using namespace tz8::chart;
using namespace tz8::report;
using namespace tz8::test;
using namespace tz8::viewer;

namespace {

// Seven curves of one logger, a record every 60 s for 200 minutes; curve 0 has a limit (above 24).
std::vector<TCurveData> SevenCurves(bool separateTimes = false) {
  std::vector<TCurveData> curves;
  for (int c = 0; c < 7; ++c) {
    TCurveData s{"LOG77", QStringLiteral("Ch%1").arg(c + 1), c == 0 ? "°C" : "V", {}};
    for (int i = 0; i <= 200; ++i) {
      // with separate times every curve skips some records of its own
      if (separateTimes && (i + c) % (c + 2) == 0) continue;
      s.Points.push_back({i * 60.0, c == 0 ? 20 + (i % 10) : c * 100 + i * 0.5});
    }
    if (c == 0) s.Limit = {2, 0, 28.0f, 0};
    curves.push_back(s);
  }
  return curves;
}

// Whether a line of the text starts with the time (a table row).
bool RowStartsWith(const QString& text, const QString& time) {
  const QRegularExpression re(QStringLiteral("^\\s*") + QRegularExpression::escape(time) + QStringLiteral("\\s"),
                              QRegularExpression::MultilineOption);
  return re.match(text).hasMatch();
}

class ViewerReport : public ::testing::Test {
 protected:
  void Load(bool separateTimes = false) {
    EnsureApplication();
    SetLanguage({}, cLANG_ENGLISH);
    const QString path = dir.filePath("seven.qlg");
    WriteCurvesFile(path, SevenCurves(separateTimes));
    ASSERT_TRUE(LoadCurves(db, path));
    db.sValNAME = "Truck 7";
    db.sValSN = "LOG77";
    for (int c = 0; c < 7; ++c) db.Curve_FormatSet(c, "0.0");
  }
  QString Screens() { return ScreenshotFolder(); }
  QTemporaryDir dir;
  TChart chart;
  TDataBase db{&chart, nullptr};
  TReportHead head{"Cold Chain Lab", "2026-12-12 18:00:00"};
};

TEST_F(ViewerReport, GraphReportPdf) {
  Load();
  db.Axis_MinMaxSet(0, 600, 6000);
  ComputeStatisticsAndLimits(db);
  chart.Series(6)->SetActive(false);

  QImage picture(800, 400, QImage::Format_RGB32);
  picture.fill(Qt::darkBlue);
  TGraphReport report(db, head, picture);
  EXPECT_EQ(report.Params().TAXIS, "Axis:");
  EXPECT_EQ(report.Params().AXES, "X-axis");
  EXPECT_EQ(report.Params().CHANNELS, "7");
  EXPECT_EQ(report.Params().MEASURES, QString::number(7 * 201));
  EXPECT_EQ(report.Params().DATASTATE, "No original data");

  const QString pdf = dir.filePath("graph.pdf");
  ASSERT_EQ(WritePdfFile(report, pdf), "");
  EXPECT_EQ(PdfPageCount(pdf), 2);
  const QString p1 = PdfText(pdf, 1);
  const QString p2 = PdfText(pdf, 2);
  for (const char* s : {"Cold Chain Lab",
                        "Header",
                        "2026-12-12 18:00:00",
                        "1/2",
                        "Logger",
                        "Truck 7",
                        "SN:",
                        "LOG77",
                        "Selected period of time:",
                        "Axis:",
                        "X-axis",
                        "Channels:",
                        "Measures:",
                        "1407",
                        "No original data",
                        "Statistics",
                        "Minimum",
                        "STDEF",
                        "Out of limits time",
                        "Within limits time"}) {
    EXPECT_TRUE(p1.contains(QString::fromUtf8(s))) << s << "\n" << p1.toStdString();
  }
  // the statistics row of curve 1 (visible 10..100 minutes): 20..29, limit times
  const TMseSettingsCurve& s0 = *db.Settings().CurveList.Items(0);
  QStringList cells{db.Curve_NameUnitGet(0), "20.0", "29.0", s0.SAvg, s0.SStd, s0.SAlarmTime, s0.SNormalTime};
  for (QString& c : cells) c = QRegularExpression::escape(c);
  const QRegularExpression row(cells.join(QStringLiteral("\\s+")));
  EXPECT_EQ(s0.SAlarmTime, "0+00:09:00");  // minutes 10..100: nine of every ten minutes below 29, one above 28
  EXPECT_TRUE(row.match(p1).hasMatch()) << p1.toStdString();
  EXPECT_TRUE(p1.contains(db.Curve_NameUnitGet(5)));
  EXPECT_FALSE(p1.contains(db.Curve_NameUnitGet(6)));  // hidden: no row
  EXPECT_TRUE(p2.contains("Graphic"));
  EXPECT_TRUE(p2.contains("2/2"));
  EXPECT_TRUE(PdfPageToPng(pdf, 1, Screens() + "/viewer_report_graph.png", 100));
  ASSERT_TRUE(PdfPageToPng(pdf, 2, dir.filePath("chart.png"), 30));
  // the chart page holds the picture turned upright: taller than wide, dark blue in the middle
  const QImage chartPage(dir.filePath("chart.png"));
  const QRgb mid = chartPage.pixel(chartPage.width() / 2, chartPage.height() / 2);
  EXPECT_LT(qRed(mid), 60);
  EXPECT_GT(qBlue(mid), 90);
  // 30 dpi: paper between the frame and the picture (0.75 in), and beside the picture (1.0 in), which keeps its
  // proportions (5.25 in wide, from 1.5 in)
  EXPECT_GT(qGray(chartPage.pixel(chartPage.width() / 2, 22)), 200);
  EXPECT_GT(qGray(chartPage.pixel(30, chartPage.height() / 2)), 200);
  EXPECT_LT(qGray(chartPage.pixel(48, chartPage.height() / 2)), 100);
}

TEST_F(ViewerReport, GraphParameters) {
  Load();
  {
    TGraphReport r(db, head, QImage());
    EXPECT_EQ(r.Params().TAXIS, "No axes !");
    EXPECT_EQ(r.Params().AXES, "");
  }
  db.Axis_MinMaxSet(0, 0, 100);
  db.Axis_MinMaxSet(1, 0, 1000);
  db.ValidateSW = true;
  TGraphReport r(db, head, QImage());
  EXPECT_EQ(r.Params().TAXIS, "Axes:");
  EXPECT_EQ(r.Params().AXES, "X-axis, left Y-Axis");
  EXPECT_EQ(r.Params().DATASTATE, "Original data");
  EXPECT_EQ(r.Params().ZSTART, db.GetXValueStr(3, 0).isEmpty() ? "" : r.Params().ZSTART);
  EXPECT_EQ(r.Params().MSTOP.right(8), "03:20:00");  // 200 minutes after midnight
}

TEST_F(ViewerReport, TableReportPdf) {
  Load();
  db.Axis_MinMaxSet(0, 600, 6000);  // minutes 10 to 100: 91 rows
  TTableReport report(db, head, 600, 6000);
  EXPECT_EQ(report.RowCount(), 91);
  EXPECT_EQ(report.GroupCount(), 2);
  EXPECT_EQ(report.PageCount(), 4);  // two pages per group of five curves
  const QString pdf = dir.filePath("table.pdf");
  ASSERT_EQ(WritePdfFile(report, pdf), "");
  EXPECT_EQ(PdfPageCount(pdf), 4);
  const QString p1 = PdfText(pdf, 1);
  const QString p3 = PdfText(pdf, 3);
  const QString p4 = PdfText(pdf, 4);
  for (const QString& s : {QString("Cold Chain Lab"), QString("Table"), QString("1/4"), QString("date"),
                           db.Curve_NameUnitGet(0), db.Curve_NameUnitGet(4), db.GetXValueStr(1, 600)}) {
    EXPECT_TRUE(p1.contains(s)) << s.toStdString() << "\n" << p1.toStdString();
  }
  EXPECT_TRUE(RowStartsWith(p1, db.GetXValueStr(1, 600)));
  EXPECT_FALSE(RowStartsWith(p1, db.GetXValueStr(1, 540)));  // before the zoomed range
  EXPECT_FALSE(p1.contains(db.Curve_NameUnitGet(5)));
  // the second group starts on a page of its own with curves 6 and 7
  EXPECT_TRUE(p3.contains("3/4"));
  EXPECT_TRUE(p3.contains(db.Curve_NameUnitGet(5)));
  EXPECT_TRUE(p3.contains(db.Curve_NameUnitGet(6)));
  EXPECT_FALSE(p3.contains(db.Curve_NameUnitGet(0)));
  EXPECT_TRUE(p3.contains(db.GetXValueStr(1, 600)));
  EXPECT_TRUE(p4.contains(db.GetXValueStr(1, 6000)));
  EXPECT_TRUE(RowStartsWith(p4, db.GetXValueStr(1, 6000)));
  EXPECT_FALSE(RowStartsWith(p4, db.GetXValueStr(1, 6060)));  // after it
  // curve 6 at minute 100: 500 + 50
  EXPECT_TRUE(p4.contains("550.0"));
  EXPECT_TRUE(PdfPageToPng(pdf, 1, Screens() + "/viewer_report_table.png", 100));
}

TEST_F(ViewerReport, TableWithoutShownCurvesPrintsOnePage) {
  Load();
  for (int c = 0; c < 7; ++c) chart.Series(c)->SetActive(false);
  TTableReport report(db, head, 0, 12000);
  EXPECT_EQ(report.PageCount(), 1);
  const TReportPage page = report.Page(0);
  EXPECT_TRUE(page.PlainText().contains("date"));
  EXPECT_EQ(report.RowCount(), 0);
}

// The report's rows are the rows of the model's table window over the same range.
void CompareWithModelTable(TDataBase& db, TTableReport& report, double xMin, double xMax) {
  std::vector<QStringList> model;
  db.Table_SetFirstRow(xMin);
  for (;;) {
    db.Table_GetValue(0, 1);  // makes rows 0 and 1 of the window when they exist
    double t = 0;
    if (!db.Table_GetTimeValue(0, t) || t > xMax) break;
    QStringList row{db.Table_GetTime(0)};
    for (int c = 0; c < 5; ++c) row << db.Table_GetValue(c, 0);
    model.push_back(row);
    if (db.Table_RowCount() < 2) break;
    db.Table_MoveFirstRow(1);
  }
  std::vector<QStringList> printed;
  for (int p = 0; p < report.PageCount() / report.GroupCount(); ++p) {
    const TReportPage page = report.Page(p);
    QStringList texts = page.PlainText().split(u'\n');
    texts.removeLast();
    // frame (4 texts) and headings (6), then six texts per row
    for (int i = 10; i + 5 < texts.size(); i += 6) printed.push_back(texts.mid(i, 6));
  }
  ASSERT_EQ(printed.size(), model.size());
  for (size_t r = 0; r < model.size(); ++r) EXPECT_EQ(printed[r], model[r]) << "row " << r;
}

TEST_F(ViewerReport, RowsAsTheModelTableSharedTimes) {
  Load();
  TTableReport report(db, head, 590, 7000);
  CompareWithModelTable(db, report, 590, 7000);
}

TEST_F(ViewerReport, RowsAsTheModelTableSeparateTimes) {
  Load(true);
  TTableReport report(db, head, 590, 11000);
  EXPECT_GT(report.RowCount(), TTableReport::cRowsPerPage);
  CompareWithModelTable(db, report, 590, 11000);
}

// Curves without a number format whose values a logger made as counts times a step in single precision
// (10136 * 0.1f is the single 1013.6000366..., whose shortest text is "1013.60004"): the table, the statistics, the
// cursor readout and both reports show at most 7 significant digits.
std::vector<TCurveData> LoggerCurves() {
  TCurveData pressure{"LOG9", "Pressure", "hPa", {}};
  TCurveData temperature{"LOG9", "Temperature", "°C", {}};
  TCurveData humidity{"LOG9", "Humidity", "%", {}};
  const int pressureCounts[4] = {10136, 10231, 10174, 10173};
  const int temperatureCounts[4] = {218, 451, -218, 300};
  const int humidityCounts[4] = {408, 409, 1000, 407};
  for (int i = 0; i < 4; ++i) {
    pressure.Points.push_back({i * 60.0, double(pressureCounts[i] * 0.1f)});
    temperature.Points.push_back({i * 60.0, double(temperatureCounts[i] * 0.1f)});
    humidity.Points.push_back({i * 60.0, double(humidityCounts[i] * 0.001f)});
  }
  return {pressure, temperature, humidity};
}

TEST_F(ViewerReport, ValuesWithoutFormatHaveNoFloatNoise) {
  EnsureApplication();
  SetLanguage({}, cLANG_ENGLISH);
  const QString path = dir.filePath("pressure.qlg");
  WriteCurvesFile(path, LoggerCurves());
  ASSERT_TRUE(LoadCurves(db, path));
  for (int c = 0; c < 3; ++c) ASSERT_EQ(db.Curve_FormatGet(c), "") << c;
  db.Axis_MinMaxSet(0, 0, 180);
  const char* expected[3][4] = {
      {"1013.6", "1023.1", "1017.4", "1017.3"}, {"21.8", "45.1", "-21.8", "30"}, {"0.408", "0.409", "1", "0.407"}};
  db.Table_SetFirstRow(0);
  for (int r = 0; r < 4; ++r) {
    db.Table_GetValue(0, 1);  // makes rows 0 and 1 of the window
    for (int c = 0; c < 3; ++c) EXPECT_EQ(db.Table_GetValue(c, 0), expected[c][r]) << c << " " << r;
    db.Table_MoveFirstRow(1);
  }
  TViewCalcStatistics stats;
  stats.DataBase = &db;
  stats.ReCalc();
  const TMseSettingsCurve& cfg = *db.Settings().CurveList.Items(0);
  EXPECT_EQ(cfg.SMin, "1013.6");
  EXPECT_EQ(cfg.SMax, "1023.1");
  EXPECT_EQ(cfg.SAvg, "1017.85");      // 1017.8500213623
  EXPECT_EQ(cfg.SStd, "3.92131E+00");  // the standard deviation keeps its pattern
  const TMseSettingsCurve& cfg1 = *db.Settings().CurveList.Items(1);
  EXPECT_EQ(cfg1.SMin, "-21.8");
  EXPECT_EQ(cfg1.SMax, "45.1");
  EXPECT_EQ(cfg1.SAvg, "18.775");  // 18.7750005722046
  ASSERT_GE(stats.Rows().size(), 3u);
  EXPECT_EQ(stats.Rows()[0].Value, "1013.6");
  EXPECT_EQ(stats.Rows()[1].Value, "1023.1");
  EXPECT_EQ(stats.Rows()[2].Value, "1017.85");
  db.Cursor_FormatSet(1, "");  // the cursor's Y readout without a number format
  TCrossHair hair(&db);
  hair.SetCursor(0, 0);
  hair.Cursor(0)->SetXY(60, double(10136 * 0.1f));
  EXPECT_EQ(hair.Label(1), "Y1=1013.6");
  hair.Cursor(0)->SetXY(60, 1018.00754114099);
  EXPECT_EQ(hair.Label(1), "Y1=1018.008");
  TTableReport report(db, head, 0, 180);
  const QString text = report.Page(0).PlainText();
  for (const auto& curve : expected) {
    for (const char* v : curve) EXPECT_TRUE(text.contains(QStringLiteral("\n%1\n").arg(v))) << v;
  }
  for (const char* noise : {"1013.6000", "21.80000", "0.40800", "45.10000", "1023.1000"})
    EXPECT_FALSE(text.contains(noise)) << noise << "\n" << text.toStdString();
}

// Every statistics cell of the graph report holds its text whole: read back from the PDF, no word of a row's cell
// reaches past its column (nor into the next one), with averages of many digits, long curve names and a long
// pattern.
TEST_F(ViewerReport, GraphReportStatisticsCellsHoldTheirTexts) {
  EnsureApplication();
  SetLanguage({}, cLANG_ENGLISH);
  std::vector<TCurveData> curves = LoggerCurves();
  curves[2].Channel = "Humidity in the cold room";
  curves[2].Limit = {2, 0, 0.408f, 0};
  TCurveData counter{"LOG9", "Counter", "", {}};
  for (int i = 0; i < 4; ++i) counter.Points.push_back({i * 60.0, 12345678.0 + i * 3});
  curves.push_back(counter);
  TCurveData pressure2 = curves[0];
  pressure2.Channel = "Pressure 2";
  curves.push_back(pressure2);
  const QString path = dir.filePath("cells.qlg");
  WriteCurvesFile(path, curves);
  ASSERT_TRUE(LoadCurves(db, path));
  db.Curve_FormatSet(1, "0.000");          // with a pattern exactly as the pattern says
  db.Curve_FormatSet(4, "0.00000000000");  // a long pattern's numbers are set a little smaller
  ComputeStatisticsAndLimits(db);
  const TMseSettingsCurve& cfg0 = *db.Settings().CurveList.Items(0);
  EXPECT_EQ(cfg0.SAvg, "1017.85");
  EXPECT_EQ(db.Settings().CurveList.Items(1)->SMax, "45.100");
  EXPECT_EQ(db.Settings().CurveList.Items(4)->SMax, "1023.10003662109");
  EXPECT_EQ(db.Settings().CurveList.Items(3)->SMax, "1.234569E7");

  TGraphReport report(db, head, QImage(200, 100, QImage::Format_RGB32));
  const QString pdf = dir.filePath("cells.pdf");
  ASSERT_EQ(WritePdfFile(report, pdf), "");
  const std::vector<TPdfWord> words = PdfWords(pdf, 1);
  ASSERT_FALSE(words.empty());
  // the rows lie below the headings' line
  double headingsBottom = -1;
  for (const TPdfWord& w : words) {
    if (w.Text == "Minimum") headingsBottom = w.Box.bottom();
  }
  ASSERT_GT(headingsBottom, 0);
  static const double colLeft[7] = {0.1, 1.4, 2.4, 3.4, 4.4, 5.4, 6.4};
  auto inches = [](double points) { return points / 72.0; };
  int cellWords = 0;
  QStringList texts;
  for (const TPdfWord& w : words) {
    if (w.Box.top() <= headingsBottom) continue;
    const double left = inches(w.Box.left()) - report::cContentLeft;
    int k = 6;
    while (k > 0 && left < colLeft[k] - 0.01) --k;
    const double right = colLeft[k] + (k == 0 ? 1.25 : 0.95);
    EXPECT_LE(inches(w.Box.right()) - report::cContentLeft, right + 0.01) << w.Text.toStdString() << " in column " << k;
    ++cellWords;
    texts << w.Text;
  }
  EXPECT_GE(cellWords, 5 * 5) << texts.join(u' ').toStdString();
  for (const QString& t : {QString("1013.6"), QString("1023.1"), QString("1017.85"), QString("45.100"),
                           QString("1023.10003662109"), QString("1.234569E7"), QString("0+00:03:00")})
    EXPECT_TRUE(texts.contains(t)) << t.toStdString() << "\n" << texts.join(u' ').toStdString();
  EXPECT_TRUE(PdfPageToPng(pdf, 1, Screens() + "/viewer_report_statistics_cells.png", 100));
}

}  // namespace
