// Renders the chart of a loaded three-curve file offscreen: left and right axes, a limit line, relative-time labels
// and the legend with check boxes and title lines. The image stays in the build tree (viewer_chart.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "../ViewerFixtures.h"
#include "ChartWidget.h"
#include "DataBase.h"
#include "FileThread.h"
#include "QStringPrinter.h"

using namespace tz8;
using namespace tz8::chart;
using namespace tz8::test;
using namespace tz8::viewer;

namespace {

QApplication& App() { return TestApplication<QApplication>(); }

bool IsColor(QRgb px, TColor c) {
  return std::abs(qRed(px) - ColorRed(c)) < 40 && std::abs(qGreen(px) - ColorGreen(c)) < 40 &&
         std::abs(qBlue(px) - ColorBlue(c)) < 40;
}

TEST(Render, LoadedThreeCurveFile) {
  App();
  QTemporaryDir dir;
  const QString path = dir.filePath("three.qlg");
  WriteThreeCurveFile(path);

  TChart chart;
  TDataBase db(&chart, nullptr);
  TChartWidget widget(&chart);
  widget.resize(1000, 600);

  // as the main window loads a file
  db.Repaint(false);
  db.SetsFilename(path);
  ASSERT_EQ(LoadToEnd(db), cFILE_RESULT_READ);
  db.DeleteEmptyCurves();
  db.CheckExtView();
  db.Ini_CreateOriginalNames();
  db.Curve_AxisSet(0, 1);
  db.Ini_Store(-1);

  // display settings: humidity on the right, pressure hidden, limits shown, relative time in format 3
  db.Cfg_Curve_AxisSet(1, 2);
  db.Cfg_Curve_ColorSet(0, RGBColor(200, 0, 0));
  db.Cfg_Curve_ColorSet(1, RGBColor(0, 0, 200));
  db.Cfg_Curve_WidthSet(0, 2);
  db.Cfg_Curve_WidthSet(1, 2);
  db.Cfg_Curve_AxisSet(2, 0);
  db.Cfg_Axis_XTypeSet(1);
  db.Cfg_Axis_FormatSet(0, "3");
  db.Cfg_Axis_NameSet(0, "Zeit");
  db.Cfg_Axis_NameSet(1, "°C");
  db.Cfg_Axis_NameSet(2, "%rH");
  db.Cfg_Axis_GridSet(1, true);
  db.Cfg_General_TitleSet("\"Kühlbox Transport\"");
  db.Settings().DispLimits().Value = true;
  db.Ini_Update();
  chart.OnGetAxisLabel = [&db](const TChartAxis& axis, double value, QString& text) {
    if (axis.Kind() == TAxisKind::akBottom && db.XType() != 0) text = db.GetXValueStr(0, value);
  };
  chart.OnGetLegendText = [&db](int index, QString& text) { text = TDataBase::AddUnit(text, db.Curve_UnitGet(index)); };
  db.Repaint(true);

  EXPECT_TRUE(chart.LeftAxis().Visible());
  EXPECT_TRUE(chart.RightAxis().Visible());
  EXPECT_EQ(db.Axis_MinGet(1), 15);  // 20 +- 5 rounded to whole steps of 1
  EXPECT_EQ(db.Axis_MaxGet(1), 25);
  EXPECT_EQ(chart.LegendText(1), "Humidity,%rH");
  EXPECT_EQ(chart.Legend().Title.Text, (QStringList{"LOG1234", "Kühlbox", "(Originaldaten)"}));
  EXPECT_TRUE(chart.Legend().CheckBoxes);
  auto* line = dynamic_cast<TColorLineTool*>(chart.Tool(0));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->Active());
  EXPECT_EQ(line->Pen().Color, RGBColor(200, 0, 0));

  const QImage image = widget.RenderImage(1000, 600);
  ASSERT_FALSE(image.isNull());
  const QString png = QFileInfo("viewer_chart.png").absoluteFilePath();
  ASSERT_TRUE(image.save(png));
  std::cout << "chart image: " << png.toStdString() << "\n";

  // the labels are relative times in format 3 (days + hours:minutes:seconds)
  const std::vector<double> labels = chart.BottomAxis().LabelValues();
  ASSERT_GE(labels.size(), 3u);
  EXPECT_TRUE(chart.BottomAxis().LabelText(labels[1]).startsWith("0+0"));
  EXPECT_EQ(chart.BottomAxis().LabelText(3600), "0+01:00:00");

  // both curves and the limit line are drawn inside the plot
  const QRect plot = chart.ChartRect();
  ASSERT_FALSE(plot.isEmpty());
  int red = 0, blue = 0;
  for (int y = plot.top(); y <= plot.bottom(); ++y) {
    for (int x = plot.left(); x <= plot.right(); ++x) {
      const QRgb px = image.pixel(x, y);
      red += IsColor(px, RGBColor(200, 0, 0));
      blue += IsColor(px, RGBColor(0, 0, 200));
    }
  }
  EXPECT_GT(red, plot.width());  // the temperature curve and its limit line
  EXPECT_GT(blue, plot.width() / 2);
  // the limit line at 24 degrees crosses the plot
  const int y24 = qRound(chart.LeftAxis().CalcPosValue(24));
  int onLine = 0;
  for (int x = plot.left(); x <= plot.right(); ++x) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (IsColor(image.pixel(x, y24 + dy), RGBColor(200, 0, 0))) {
        ++onLine;
        break;
      }
    }
  }
  EXPECT_GT(onLine, plot.width() / 3);
}

}  // namespace

namespace {

// Without any title or foot text the plot still takes the width the legend leaves.
TEST(Render, ThePlotFillsTheWidthWithoutTexts) {
  App();
  TChart chart;
  for (int c = 0; c < 15; ++c) {
    auto* s = chart.AddSeries<TFastLineSeries>();
    s->SetTitle(QStringLiteral("C%1").arg(c));
    for (int i = 0; i < 100; ++i) s->AddXY(i, c + i % 10);
  }
  TChartWidget widget(&chart);
  const QImage image = widget.RenderImage(1600, 900);
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(chart.ChartRect().width(), 1300);
  EXPECT_GT(chart.ChartRect().height(), 800);
}

}  // namespace

namespace {

// A click on an entry's check box shows or hides its series; a click on its text only reports the entry.
TEST(Render, LegendCheckBoxesSwitchTheirSeries) {
  App();
  TChart chart;
  for (int c = 0; c < 3; ++c) {
    auto* s = chart.AddSeries<TFastLineSeries>();
    s->SetTitle(QStringLiteral("Curve %1").arg(c));
    for (int i = 0; i < 10; ++i) s->AddXY(i, c * i);
  }
  TChartLegend legend = chart.Legend();
  legend.CheckBoxes = true;
  chart.SetLegend(legend);
  TChartWidget widget(&chart);
  widget.resize(800, 500);
  widget.show();
  widget.ReplotNow();
  widget.ReplotNow();
  std::vector<int> clicked;
  QObject::connect(&widget, &TChartWidget::LegendClicked,
                   [&](int index, Qt::KeyboardModifiers) { clicked.push_back(index); });
  const QRect entry = widget.LegendEntryRect(1);
  ASSERT_FALSE(entry.isEmpty());
  const QPoint box(entry.left() + 4, entry.center().y());
  QTest::mouseClick(widget.PlotWidget(), Qt::LeftButton, Qt::NoModifier, box);
  EXPECT_FALSE(chart.Series(1)->Active());
  QTest::mouseClick(widget.PlotWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(entry.right() - 4, box.y()));
  EXPECT_FALSE(chart.Series(1)->Active());
  QTest::mouseClick(widget.PlotWidget(), Qt::LeftButton, Qt::NoModifier, box);
  EXPECT_TRUE(chart.Series(1)->Active());
  EXPECT_EQ(clicked, (std::vector<int>{1, 1, 1}));
}

}  // namespace
