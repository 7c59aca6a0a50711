// The viewer's model without a window: the live and settings families, fonts, limit lines, the extended view, the
// settings bridge (scaling, fixed axes, visibility) and the notes series.
#include <gtest/gtest.h>

#include "DataBase.h"
#include "QStringPrinter.h"

using namespace tz8;
using namespace tz8::chart;
using namespace tz8::viewer;

namespace {

struct CurveDef {
  const char* modul;
  const char* channel;
  const char* unit;
  std::vector<std::pair<double, double>> points;
};

// Fixture that pairs a chart with the model built on it, and records every number the model passes
// to its action callback in FActions.
class DataBaseTest : public ::testing::Test {
 protected:
  // FChart and FActions are declared before FDb, so both exist when the constructor hands the
  // chart pointer and the capturing lambda to the model.
  DataBaseTest() : FDb(&FChart, [this](int a) { FActions.push_back(a); }) {}

  // Adds curves as the loading thread does: one series and one settings curve each.
  void AddCurves(const std::vector<CurveDef>& curves) {
    // Each definition adds its series and its settings curve at the same index, so live curve n
    // and settings curve n describe the same channel.
    for (const CurveDef& def : curves) {
      auto* s = FChart.AddSeries<TFastLineSeries>();
      for (auto [x, y] : def.points) s->AddXY(x, y);
      auto c = std::make_unique<TMseSettingsCurve>();
      c->sModulName.Value = def.modul;
      c->sChannelName.Value = def.channel;
      // The unit literal is UTF-8, so "°C" has to go through fromUtf8 to reach the settings
      // intact.
      c->sUnit.Value = QString::fromUtf8(def.unit);
      FDb.Settings().CurveList.Add(std::move(c));
    }
  }

  TChart FChart;
  std::vector<int> FActions;
  TDataBase FDb;
};

// With one curve, -1 and 1 fall just outside the valid range 0..0 and 7 is far outside. Every
// getter must return its neutral value, and every setter must leave the chart and curve 0
// untouched.
TEST_F(DataBaseTest, LiveCurveFamiliesGiveNeutralValuesForBadNumbers) {
  AddCurves({{"LOG1", "Temp", "°C", {{0, 1}}}});
  for (int bad : {-1, 1, 7}) {
    EXPECT_FALSE(FDb.Curve_IsValid(bad));
    EXPECT_EQ(FDb.Curve_NameGet(bad), "");
    EXPECT_EQ(FDb.Curve_AxisGet(bad), 0);
    EXPECT_EQ(FDb.Curve_ColorGet(bad), 0);
    EXPECT_EQ(FDb.Curve_WidthGet(bad), 0);
    EXPECT_EQ(FDb.Curve_TypeGet(bad), 0);
    EXPECT_EQ(FDb.Curve_FormatGet(bad), "");
    EXPECT_EQ(FDb.Curve_UnitGet(bad), "");
    FDb.Curve_AxisSet(bad, 2);
    FDb.Curve_NameSet(bad, "x");
  }
  // The setters did not add series, and the bad NameSet calls did not reach curve 0, whose name
  // stays empty.
  EXPECT_EQ(FChart.SeriesCount(), 1);
  EXPECT_EQ(FDb.Curve_NameGet(0), "");
}

TEST_F(DataBaseTest, AxisWidthAndTypeRules) {
  AddCurves({{"LOG1", "A", "", {{0, 1}, {1, 2}}}, {"LOG1", "B", "", {{0, 1}}}});
  FDb.Curve_AxisSet(0, 2);
  EXPECT_EQ(FDb.Curve_AxisGet(0), 2);
  // Axis numbers run from 0 to 2, so 3 is refused and the curve stays on axis 2.
  FDb.Curve_AxisSet(0, 3);  // no such axis: nothing changes
  EXPECT_EQ(FDb.Curve_AxisGet(0), 2);
  FDb.Curve_AxisSet(0, 0);
  // Axis 0 hides the curve. The series ends up on the right axis but still reads 0, so the hidden
  // state is not taken from the vertical axis alone.
  EXPECT_EQ(FDb.Curve_AxisGet(0), 0);  // hidden on the right axis reads 0
  EXPECT_EQ(FChart.Series(0)->VertAxis(), TVertAxis::aRightAxis);

  // Widths are clamped to 1..10: 0 reads back as 1 and 25 as 10.
  FDb.Curve_WidthSet(0, 0);
  EXPECT_EQ(FDb.Curve_WidthGet(0), 1);
  FDb.Curve_WidthSet(0, 25);
  EXPECT_EQ(FDb.Curve_WidthGet(0), 10);

  // Type 1 turns on a visible circle marker.
  FDb.Curve_TypeSet(1, 1);
  EXPECT_EQ(FDb.Curve_TypeGet(1), 1);
  EXPECT_TRUE(FChart.Series(1)->Pointer().Visible);
  EXPECT_EQ(FChart.Series(1)->Pointer().Style, TPointerStyle::psCircle);
  TSeriesPointer square = FChart.Series(1)->Pointer();
  square.Style = TPointerStyle::psRectangle;
  FChart.Series(1)->SetPointer(square);
  FDb.Curve_TypeSet(1, 1);  // already a line series: nothing happens, the marker keeps its style
  EXPECT_EQ(FChart.Series(1)->Pointer().Style, TPointerStyle::psRectangle);
  // Changing the type keeps the series' single point.
  FDb.Curve_TypeSet(1, 2);
  EXPECT_EQ(FDb.Curve_TypeGet(1), 2);
  EXPECT_EQ(FChart.Series(1)->Count(), 1);
  FDb.Curve_TypeSet(1, 0);
  EXPECT_EQ(FDb.Curve_TypeGet(1), 0);
  // After type 0, the number 7 still leaves the curve reading type 0.
  FDb.Curve_TypeSet(1, 7);
  EXPECT_EQ(FDb.Curve_TypeGet(1), 0);
}

// While MarksActive is set, the last series is the notes series and is left out of every curve
// count and curve operation.
TEST_F(DataBaseTest, TheNotesSeriesNeverCountsAsACurve) {
  // a file without usable curves: only the notes series is left
  auto* notes = FChart.AddSeries<TPointSeries>();
  notes->SetActive(false);
  notes->AddXY(3, 4, "note");
  FDb.MarksActive = true;
  // With zero curves, each of these calls must run without touching the inactive notes series, and
  // the table gives an empty cell.
  EXPECT_EQ(FDb.Curve_Count(), 0);
  FDb.Curve_AxisSet(0, 1);
  FDb.Curve_SetAllLimitLines(true);
  FDb.Ini_Store(-1);
  FDb.Ini_Update();
  FDb.Table_SetFirstRow(0);
  EXPECT_EQ(FDb.Table_GetValue(0, 0), "");
  EXPECT_FALSE(notes->Active());
  EXPECT_EQ(FDb.Cfg_Curve_Count(), 0);

  FDb.MarksActive = false;
  AddCurves({{"LOG1", "A", "", {{0, 1}}}});
  // This new point series becomes the last one and takes the notes role. The old notes series
  // (index 0) and curve A (index 1) now both count, which gives 2.
  FChart.AddSeries<TPointSeries>();
  FDb.MarksActive = true;
  EXPECT_EQ(FDb.Curve_Count(), 2);  // two series before the notes series
}

// A name without a trailing comma gets ",unit". A name ending in a comma gets ", unit". A unit
// that starts with a comma gets a space in front. The blank side is dropped and the rest is
// trimmed.
TEST_F(DataBaseTest, UnitDecoration) {
  EXPECT_EQ(TDataBase::AddUnit("Temp", "°C"), "Temp,°C");
  EXPECT_EQ(TDataBase::AddUnit("LOG1, Temp,", "°C"), "LOG1, Temp, °C");
  EXPECT_EQ(TDataBase::AddUnit("Temp", ",°C"), "Temp ,°C");
  EXPECT_EQ(TDataBase::AddUnit("  ", " °C "), "°C");
  EXPECT_EQ(TDataBase::AddUnit(" Temp ", ""), "Temp");
}

TEST_F(DataBaseTest, FontsAndTheirStyleNumbers) {
  TChartText title = FChart.Title();
  title.Font.Bold = true;
  title.Font.Underline = true;
  FChart.SetTitle(title);
  TMseSettingsFont font;
  // Font 0 is read from the chart title. Bold together with underline matches none of the stored
  // styles, so it reads back as 0.
  FDb.General_FontGet(0, font);
  EXPECT_EQ(font.Style.Value, 0);  // bold with underline is stored as regular

  font.Name.Value = "Courier";
  font.Size.Value = 12;
  // Style 3 stands for bold plus italic, as the check in the loop shows. Font 1 is written to the
  // axis, subtitle, subfoot and foot fonts listed below.
  font.Style.Value = 3;
  FDb.General_FontSet(1, font);
  for (const TChartFont* f :
       {&FChart.BottomAxis().TitleFont(), &FChart.BottomAxis().LabelsFont(), &FChart.LeftAxis().LabelsFont(),
        &FChart.RightAxis().TitleFont(), &FChart.SubFoot().Font, &FChart.SubTitle().Font, &FChart.Foot().Font}) {
    EXPECT_EQ(f->Name, "Courier");
    EXPECT_EQ(f->Size, 12);
    EXPECT_TRUE(f->Bold && f->Italic);
  }
  EXPECT_EQ(FChart.BottomAxis().LabelsSize(), 2 * 16);

  TMseSettingsFont untouched;
  untouched.Name.Value = "keep";
  // Number 3 is not a chart font, so the getter leaves the passed font as it was.
  FDb.General_FontGet(3, untouched);
  EXPECT_EQ(untouched.Name.Value, "keep");

  font.Style.Value = 9;  // any other number: regular
  FDb.ViewExt = TViewExt::tvxDIFF_NAME;
  // Font 2 goes to the legend. Because the view is tvxDIFF_NAME, it also goes to the legend title,
  // and the legend spacing becomes 16.
  FDb.General_FontSet(2, font);
  EXPECT_FALSE(FChart.Legend().Font.Bold || FChart.Legend().Font.Italic);
  EXPECT_EQ(FChart.Legend().VertSpacing, 16);
  EXPECT_EQ(FChart.Legend().Title.Font.Name, "Courier");
}

TEST_F(DataBaseTest, StartTimeAndDeviceLinesAndTheirVisibility) {
  // Under tvxSAME_NAME the logger-name switch is refused.
  FDb.ViewExt = TViewExt::tvxSAME_NAME;
  FDb.General_ShowKeldanameSet(true);
  EXPECT_FALSE(FDb.General_ShowKeldanameGet());
  FDb.ViewExt = TViewExt::tvxNONE;
  FDb.General_ShowKeldanameSet(true);
  EXPECT_TRUE(FDb.General_ShowKeldanameGet());
  // The title string is split at commas outside quotes, and the quotes are dropped. The getter
  // gives back the original string.
  FDb.General_TitleSet("\"Line one\",Two");
  EXPECT_EQ(FChart.Title().Text, (QStringList{"Line one", "Two"}));
  EXPECT_EQ(FDb.General_TitleGet(), "\"Line one\",Two");
}

TEST_F(DataBaseTest, ExtendedViewOfTheLoggerNames) {
  struct Case {
    const char* modul2;
    const char* name1;
    const char* name2;
    TViewExt expect;
  };
  // Only the second curve's module and logger name decide the view. The same module with the same
  // name gives SAME. Another module with no name gives NO_NAME. Another module with a name gives
  // DIFF.
  const Case cases[] = {
      {"LOG1", "Box", "Box", TViewExt::tvxSAME_NAME},
      {"LOG2", "Box", "", TViewExt::tvxNO_NAME},
      {"LOG2", "", "Crate", TViewExt::tvxDIFF_NAME},  // the first curve's logger name does not matter
  };
  for (const Case& c : cases) {
    FDb.SetsFilename("x.qlg");
    AddCurves({{"LOG1", "A", "", {{0, 1}}}, {c.modul2, "B", "", {{0, 1}}}});
    FDb.Settings().CurveList.Items(0)->sLoggername.Value = c.name1;
    FDb.Settings().CurveList.Items(1)->sLoggername.Value = c.name2;
    // ViewExt is set to DIFF each round, so the result comes from CheckExtView and not from an
    // earlier round.
    FDb.ViewExt = TViewExt::tvxDIFF_NAME;
    FDb.CheckExtView();
    EXPECT_EQ(FDb.ViewExt, c.expect) << c.modul2 << c.name1 << c.name2;
    EXPECT_TRUE(FChart.Legend().Title.Visible);
    EXPECT_EQ(FChart.Legend().Title.Text.last(), "(Originaldaten)");
  }
  // With two curves, the legend title holds only the "(Originaldaten)" line.
  EXPECT_EQ(FChart.Legend().Title.Text.size(), 1);
  FDb.SetsFilename("x.qlg");
  AddCurves({{"LOG1", "A", "", {{0, 1}}}});
  FDb.Settings().CurveList.Items(0)->sLoggername.Value = "Box";
  FDb.ViewExt = TViewExt::tvxDIFF_NAME;
  FDb.CheckExtView();
  // With a single curve, module and logger name are put before the "(Originaldaten)" line.
  EXPECT_EQ(FChart.Legend().Title.Text, (QStringList{"LOG1", "Box", "(Originaldaten)"}));
  FDb.ViewExt = TViewExt::tvxNONE;
  FDb.CheckExtView();
  EXPECT_FALSE(FChart.Legend().Title.Visible);
}

TEST_F(DataBaseTest, FlowCurvesNeedTheExactUnit) {
  // Both curves are FLOW curves, but only the unit "_l/m" makes a flow curve; "l/m" does not.
  AddCurves({{"FLOW", "H-F", "_l/m", {{0, 1}}}, {"FLOW", "L-F", "l/m", {{0, 1}}}});
  FDb.Curve_AxisSet(0, 1);
  FDb.Curve_AxisSet(1, 1);
  EXPECT_TRUE(FDb.IsFlowCurve(0));
  EXPECT_FALSE(FDb.IsFlowCurve(1));
  EXPECT_TRUE(FDb.ExistsFlowModul());
  // ExistsFlowModul only counts flow curves that are shown, so hiding curve 0 turns it false.
  FDb.Curve_AxisSet(0, 0);
  EXPECT_FALSE(FDb.ExistsFlowModul());
}

TEST_F(DataBaseTest, LimitLinesFollowTheirCurveAndIgnoreBadPositions) {
  AddCurves({{"LOG1", "A", "", {{0, 1}, {1, 5}}}, {"LOG1", "B", "", {{0, 1}}}});
  FChart.AddTool<TChartScrollBar>();
  // Tool positions count from 1, so LTool1 = 2 names this second tool and 0 means no tool.
  auto* line = FChart.AddTool<TColorLineTool>();  // position 2
  TMseSettingsCurve& a = *FDb.Settings().CurveList.Items(0);
  a.LAlarm.Value = 3;
  a.LTool1 = 2;
  a.LTool2 = 9;  // beyond the tools: ignored
  TMseSettingsCurve& b = *FDb.Settings().CurveList.Items(1);
  b.LAlarm.Value = 1;
  b.LTool1 = 0;  // no position: ignored
  FDb.Curve_ColorSet(0, clBlue);
  FDb.Curve_AxisSet(0, 2);
  // The line takes its curve's colour and vertical axis (axis 2 is the right axis).
  FDb.Curve_SetAllLimitLines(true);
  EXPECT_TRUE(line->Active());
  EXPECT_EQ(line->Pen().Color, clBlue);
  EXPECT_EQ(line->Axis(), &FChart.RightAxis());
  FDb.Curve_SetAllLimitLines(false);
  EXPECT_FALSE(line->Active());
  FDb.Curve_SetAllLimitLines(true);
  // Hiding the curve and refreshing only its own lines turns its limit line off.
  FDb.Curve_AxisSet(0, 0);
  FDb.Curve_SetLimitLines(0);
  EXPECT_FALSE(line->Active());
  // Only limit-line tools are removed, so the scroll bar remains as the single tool.
  FDb.ClearLimitLines();
  EXPECT_EQ(FChart.ToolCount(), 1);
  EXPECT_NE(dynamic_cast<TChartScrollBar*>(FChart.Tool(0)), nullptr);
}

TEST_F(DataBaseTest, UpdateScalesAutomaticallyUnlessTheSettingsFixAnAxis) {
  FDb.SetsFilename("f.qlg");
  // Axis 0 is the bottom axis, 1 the left and 2 the right. Curve A (0.3..9.7) goes to the left
  // axis and curve B (about 1013) to the right.
  AddCurves({{"LOG1", "A", "", {{0, 0.3}, {100, 9.7}}}, {"LOG1", "B", "", {{0, 1013.2}, {50, 1013.8}}}});
  FDb.Cfg_Curve_AxisSet(0, 1);
  FDb.Cfg_Curve_AxisSet(1, 2);
  FDb.Cfg_Curve_WidthSet(0, 1);
  FDb.Cfg_Curve_WidthSet(1, 1);
  // left: automatic; right: fixed from the settings; bottom: equal limits fall back to automatic
  FDb.Cfg_Axis_AutoSet(2, false);
  FDb.Cfg_Axis_MinSet(2, 1000);
  FDb.Cfg_Axis_MaxSet(2, 1020);
  FDb.Cfg_Axis_AutoSet(0, false);
  FDb.Cfg_Axis_MinSet(0, 5);
  FDb.Cfg_Axis_MaxSet(0, 5);
  FDb.Ini_Update();
  EXPECT_TRUE(FDb.Axis_AutoGet(1));
  // Automatic scaling with rounding turns 0.3..9.7 into 0..10.
  EXPECT_EQ(FDb.Axis_MinGet(1), 0);  // rounded limits
  EXPECT_EQ(FDb.Axis_MaxGet(1), 10);
  EXPECT_FALSE(FDb.Axis_AutoGet(2));
  EXPECT_EQ(FDb.Axis_MinGet(2), 1000);
  EXPECT_EQ(FDb.Axis_MaxGet(2), 1020);
  EXPECT_TRUE(FDb.Axis_AutoGet(0));
  EXPECT_EQ(FDb.Axis_MinGet(0), 0);  // the bottom axis is not rounded
  EXPECT_EQ(FDb.Axis_MaxGet(0), 100);
  EXPECT_TRUE(FChart.LeftAxis().Visible());
  EXPECT_TRUE(FChart.RightAxis().Visible());
  EXPECT_TRUE(FChart.BottomAxis().Visible());

  // fixing an axis stops the scaling; new points do not move it
  FDb.Axis_MinMaxSet(1, 8, 2);
  FChart.Series(0)->AddXY(200, 50);
  EXPECT_EQ(FDb.Axis_MinGet(1), 2);
  EXPECT_EQ(FDb.Axis_MaxGet(1), 8);
  FDb.Axis_AutoSet(1, true);
  // Switching back to automatic rescales to the new point at y = 50.
  EXPECT_EQ(FDb.Axis_MaxGet(1), 50);

  // switching automatic scaling off keeps the range in force
  FChart.LeftAxis().SetRoundLimits(false);
  // Enabling automatic scaling turns rounding back on, even after it was switched off on the
  // chart.
  FDb.Axis_AutoSet(1, true);
  EXPECT_TRUE(FChart.LeftAxis().RoundLimits());

  // the curves say which vertical axes show
  FDb.Curve_AxisSet(1, 0);
  // The hidden curve must reach the settings through Ini_Store before Ini_Update, which applies
  // the settings; with no curve left on the right axis, that axis is hidden.
  FDb.Ini_Store(1);
  FDb.Ini_Update();
  EXPECT_FALSE(FChart.RightAxis().Visible());

  // An empty filename clears the chart, the settings curves and the start-time flag, and hides the
  // bottom axis.
  FDb.SetsFilename(QString());
  EXPECT_FALSE(FChart.BottomAxis().Visible());
  EXPECT_FALSE(FDb.Cfg_General_ShowStarttimeGet());
  EXPECT_EQ(FChart.SeriesCount(), 0);
  EXPECT_EQ(FDb.Cfg_Curve_Count(), 0);
}

TEST_F(DataBaseTest, StoreCopiesOnlyTheNamedSectionAndThePrintValues) {
  AddCurves({{"LOG1", "A", "", {{0, 1}, {10, 3}}}});
  FDb.Axis_NameSet(0, "t");
  FDb.Axis_NameSet(1, "left");
  FDb.Axis_NameSet(2, "right");
  FDb.Curve_NameSet(0, "curve");
  FDb.Print_ProportionalSet(true);
  FDb.Print_LegendExtendedSet(false);
  // Section 3 copies only the left axis name, plus the print values; -1 below copies everything.
  FDb.Ini_Store(3);
  EXPECT_EQ(FDb.Cfg_Axis_NameGet(1), "left");
  EXPECT_EQ(FDb.Cfg_Axis_NameGet(0), "");
  EXPECT_EQ(FDb.Cfg_Axis_NameGet(2), "");
  EXPECT_EQ(FDb.Cfg_Curve_NameGet(0), "");
  EXPECT_TRUE(FDb.Cfg_Print_ProportionalGet());
  EXPECT_FALSE(FDb.Cfg_Print_LegendExtendedGet());
  FDb.Ini_Store(-1);
  EXPECT_EQ(FDb.Cfg_Axis_NameGet(2), "right");
  EXPECT_EQ(FDb.Cfg_Curve_NameGet(0), "curve");
}

TEST_F(DataBaseTest, EmptyCurvesAreDeletedOnBothLayers) {
  AddCurves({{"LOG1", "A", "", {}}, {"LOG1", "B", "", {{0, 1}}}, {"LOG1", "C", "", {}}});
  // Empty series and their settings curves are deleted together, so B sits at index 0 on both
  // sides.
  FDb.DeleteEmptyCurves();
  ASSERT_EQ(FChart.SeriesCount(), 1);
  ASSERT_EQ(FDb.Cfg_Curve_Count(), 1);
  EXPECT_EQ(FDb.Settings().CurveList.Items(0)->sChannelName.Value, "B");
}

TEST_F(DataBaseTest, OriginalNamesAndRangeOfTheShownCurves) {
  AddCurves({{"LOG1234", "Temperature", "", {{5, 1}, {9, 1}}}, {"LOG1234", "Humidity", "", {{1, 1}, {20, 1}}}});
  FDb.Ini_CreateOriginalNames();
  // In the default view, the original name is "module, channel,".
  EXPECT_EQ(FDb.Curve_NameGet(0), "LOG1234, Temperature,");
  FDb.ViewExt = TViewExt::tvxSAME_NAME;
  FDb.Settings().CurveList.Items(1)->sName.Value = "Feuchte";
  FDb.Ini_CreateOriginalNames();
  // Under tvxSAME_NAME the name is the channel alone. An sName in the settings takes precedence
  // over the original name.
  EXPECT_EQ(FDb.Curve_NameGet(0), "Temperature");
  EXPECT_EQ(FDb.Curve_NameGet(1), "Feuchte");

  double min = -1, max = -1;
  FDb.Curve_AxisSet(0, 0);
  FDb.Curve_AxisSet(1, 0);
  // Only shown curves count. None shown gives 0..0, A alone gives 5..9, and A with B gives 1..20.
  FDb.GetXMinXMax(min, max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 0);
  FDb.Curve_AxisSet(0, 1);
  FDb.GetXMinXMax(min, max);
  EXPECT_EQ(min, 5);
  EXPECT_EQ(max, 9);
  FDb.Curve_AxisSet(1, 2);
  FDb.GetXMinXMax(min, max);
  EXPECT_EQ(min, 1);
  EXPECT_EQ(max, 20);
}

TEST_F(DataBaseTest, RepaintSwitchesTheChartAndTellsTheWindow) {
  FDb.Repaint(false);
  EXPECT_FALSE(FChart.AutoRepaint());
  FDb.Repaint(true);
  EXPECT_TRUE(FChart.AutoRepaint());
  // Repaint(false) reports 2 and Repaint(true) reports 1, in call order.
  EXPECT_EQ(FActions, (std::vector<int>{2, 1}));
}

}  // namespace
