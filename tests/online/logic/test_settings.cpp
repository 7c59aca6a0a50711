// The online display's chart settings: the per-curve accessors, the poll rate and its floor, applying and writing
// display-settings templates, and Refresh.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "OnlineTestSupport.h"
#include "TestApplication.h"

using namespace tz8;
using namespace tz8::online;
using namespace tz8::online::test;

namespace {

// Each test gets its own temporary folder for template files.
class SettingsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tz8::test::EnsureCoreApplication(); }
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }
};

// A template with one curve section per entry (module, channel, axis, colour, width, format) and axes.
void WriteTemplate(const QString& file, const std::vector<std::tuple<QString, QString, int, int, int, QString>>& curves,
                   bool leftAuto = false, double leftMin = -5, double leftMax = 45) {
  // Axes[1] is the left axis and Axes[2] the right, as the tests below read them back. Each
  // setting is written paired with true.
  TMseSettings t;
  for (const auto& [modul, channel, axis, color, width, format] : curves) {
    auto* c = t.CurveList.Add();
    c->sModulName = {modul, true};
    c->sChannelName = {channel, true};
    // The curve name joins module and channel with ", ".
    c->sName = {modul + ", " + channel, true};
    c->nAxis = {axis, true};
    c->nColor = {color, true};
    c->nWidth = {width, true};
    c->sFormat = {format, true};
  }
  t.Axes[1].bAuto = {leftAuto, true};
  t.Axes[1].Min = {leftMin, true};
  t.Axes[1].Max = {leftMax, true};
  t.Axes[1].Inc = {5, true};
  t.Axes[1].sFormat = {QStringLiteral("0.0"), true};
  t.Axes[1].bGrid = {true, true};
  t.Axes[0].bAuto = {true, true};
  t.Axes[2].bAuto = {true, true};
  // A fatal assertion here only returns from the helper; the calling test then goes on with
  // whatever file exists.
  ASSERT_TRUE(t.SaveFile(file));
}

}  // namespace

// The menu's rate answers 1000 for a rate it does not offer, but the timer runs at the stored rate itself (3000,
// 15000, 120000), never below the floor.
TEST_F(SettingsTest, OnlineRateAndItsFloor) {
  TOnlineModel m;
  struct Case {
    int stored, rate, interval;
  };
  for (const Case& c : {Case{50, 1000, 2000}, Case{100, 1000, 2000}, Case{1000, 1000, 2000}, Case{2000, 2000, 2000},
                        Case{3000, 1000, 3000}, Case{5000, 5000, 5000}, Case{15000, 1000, 15000},
                        Case{60000, 60000, 60000}, Case{120000, 1000, 120000}}) {
    // GetOnlineRate keeps 1000, 2000, 5000 and 60000 and answers 1000 for the other stored values.
    // PollInterval is the stored value raised to at least 2000, so 50 and 1000 both poll every
    // 2000 ms.
    m.Settings.OnlineRate().Value = c.stored;
    EXPECT_EQ(m.Settings.GetOnlineRate(), c.rate) << c.stored;
    EXPECT_EQ(m.Settings.PollInterval(), c.interval) << c.stored;
  }
}

TEST_F(SettingsTest, CurveAccessorsFollowTheSeriesAndIgnoreBadIndexes) {
  TOnlineModel m;
  m.AddChannel(5, "RH1", "%rH");
  m.AddChannel(6, "T1", "°C");
  EXPECT_EQ(m.Settings.Curve_Count(), 2);
  // A chart with one more series than channels: the count is the larger one.
  m.Chart.AddSeries<chart::TFastLineSeries>();
  EXPECT_EQ(m.Settings.Curve_Count(), 3);
  EXPECT_TRUE(m.Settings.Curve_IsValid(2));
  EXPECT_EQ(m.Settings.Curve_NameGet(2), QString());  // no channel behind it
  m.Chart.DeleteSeries(2);

  // Axis numbers: 2 puts the series on the right axis, 0 deactivates it, and an unknown number
  // such as 7 is ignored.
  m.Settings.Curve_AxisSet(1, 2);
  EXPECT_EQ(m.Chart.Series(1)->VertAxis(), chart::TVertAxis::aRightAxis);
  EXPECT_EQ(m.Settings.Curve_AxisGet(1), 2);
  m.Settings.Curve_AxisSet(1, 7);  // no such side: nothing changes
  EXPECT_EQ(m.Settings.Curve_AxisGet(1), 2);
  m.Settings.Curve_AxisSet(0, 0);
  EXPECT_FALSE(m.Chart.Series(0)->Active());
  EXPECT_EQ(m.Settings.Curve_AxisGet(0), 0);
  m.Settings.Curve_ColorSet(0, 0x00FF00);
  m.Settings.Curve_WidthSet(0, 4);
  m.Settings.Curve_FormatSet(0, "0.00");
  // The curve name is stored as the channel's title.
  m.Settings.Curve_NameSet(0, "Humidity");
  EXPECT_EQ(m.Settings.Curve_ColorGet(0), 0x00FF00);
  EXPECT_EQ(m.Settings.Curve_WidthGet(0), 4);
  EXPECT_EQ(m.Settings.Curve_FormatGet(0), "0.00");
  EXPECT_EQ(m.Used.GetItem(0)->sTitle, "Humidity");

  // With the extra series deleted, 2 is out of range too. Getters answer 0 or an empty string and
  // setters change nothing, so the count stays 2.
  for (int bad : {-1, 2, 100}) {
    EXPECT_FALSE(m.Settings.Curve_IsValid(bad));
    EXPECT_FALSE(m.Settings.Curve_IsActive(bad));
    EXPECT_EQ(m.Settings.Curve_AxisGet(bad), 0);
    EXPECT_EQ(m.Settings.Curve_ColorGet(bad), 0);
    EXPECT_EQ(m.Settings.Curve_WidthGet(bad), 0);
    EXPECT_EQ(m.Settings.Curve_FormatGet(bad), QString());
    EXPECT_EQ(m.Settings.Curve_NameGet(bad), QString());
    m.Settings.Curve_AxisSet(bad, 1);
    m.Settings.Curve_ColorSet(bad, 1);
    m.Settings.Curve_WidthSet(bad, 9);
    m.Settings.Curve_NameSet(bad, "x");
  }
  EXPECT_EQ(m.Settings.Curve_Count(), 2);
}

TEST_F(SettingsTest, ChannelListOwnsOnlyWhenAskedTo) {
  // The non-owning list must not delete on Delete, Clear or its own end; otherwise the write below
  // would touch freed memory.
  auto* kept = new TChannel;
  {
    TChannelList refs(false);
    refs.Add(kept);
    refs.Delete(0);
    refs.Add(kept);
    refs.Clear();
    refs.Add(kept);
  }
  // Still alive: the owning list frees it (a double free or a use after free shows under the sanitizers).
  kept->sValue = "1";
  // The owning list deletes what it removes and frees the rest at its end. GetItem past the end
  // answers nullptr.
  TChannelList owner(true);
  owner.Add(kept);
  owner.Add(new TChannel);
  owner.Delete(1);
  EXPECT_EQ(owner.Count(), 1);
  EXPECT_EQ(owner.GetItem(5), nullptr);
}

TEST_F(SettingsTest, TemplateAppliesCurvesByNameAndTheAxes) {
  TOnlineModel m;
  m.AddChannel(5, "RH1", "%rH");
  m.AddChannel(6, "T1", "°C");
  m.Settings.Curve_ColorSet(0, 0x123456);
  m.Settings.Curve_ColorSet(1, 0x654321);
  m.Settings.Curve_WidthSet(1, 2);
  const QString file = Path("t.mse");
  // T1 on the right in red, width 3; RH1 keeps its colour (-1) but moves to the left axis with width 5.
  WriteTemplate(file, {{"LOG4711", "RH1", 1, -1, 5, "0.0"}, {"LOG4711", "T1", 2, 0x0000FF, 3, "0.00"}});
  m.Settings.FileOpen(file, false);
  EXPECT_EQ(m.Settings.Curve_ColorGet(0), 0x123456);
  EXPECT_EQ(m.Settings.Curve_WidthGet(0), 5);
  EXPECT_EQ(m.Settings.Curve_AxisGet(1), 2);
  EXPECT_EQ(m.Settings.Curve_ColorGet(1), 0x0000FF);
  EXPECT_EQ(m.Settings.Curve_WidthGet(1), 3);
  EXPECT_EQ(m.Settings.Curve_FormatGet(1), "0.00");
  const chart::TChartAxis& left = m.Chart.LeftAxis();
  // The left axis takes the template's Axes[1]: a manual range of -5 to 45 with a step of 5.
  EXPECT_FALSE(left.Automatic());
  EXPECT_DOUBLE_EQ(left.Minimum(), -5);
  EXPECT_DOUBLE_EQ(left.Maximum(), 45);
  EXPECT_DOUBLE_EQ(left.Increment(), 5);
  EXPECT_EQ(left.ValueFormat(), "0.0");
  EXPECT_TRUE(left.GridVisible());
}

TEST_F(SettingsTest, TemplateOfOtherChannelsChangesNoCurveButAppliesTheAxes) {
  TOnlineModel m;
  m.AddChannel(5, "RH1", "%rH");
  m.Settings.Curve_ColorSet(0, 0x123456);
  m.Settings.Curve_WidthSet(0, 2);
  m.Settings.Curve_FormatSet(0, "0");
  const QString file = Path("other.mse");
  // Module LOG9 matches no curve here, so only the axes apply, giving a left maximum of 2.
  WriteTemplate(file, {{"LOG9", "p", 2, 0x0000FF, 7, "0.000"}, {"LOG9", "BAT", 2, 0x00FF00, 8, "0.0"}}, false, 1, 2);
  m.Settings.FileOpen(file, false);
  EXPECT_EQ(m.Settings.Curve_AxisGet(0), 1);
  EXPECT_EQ(m.Settings.Curve_ColorGet(0), 0x123456);
  EXPECT_EQ(m.Settings.Curve_WidthGet(0), 2);
  EXPECT_EQ(m.Settings.Curve_FormatGet(0), "0");
  EXPECT_DOUBLE_EQ(m.Chart.LeftAxis().Maximum(), 2);
}

TEST_F(SettingsTest, TemplateOnTheSearchPageOnlyPicksTheChannelsItShows) {
  TOnlineModel m;
  m.AddChannel(0, "p", "mbar");
  m.AddChannel(5, "RH1", "%rH");
  m.AddChannel(6, "T1", "°C");
  const QString file = Path("pick.mse");
  WriteTemplate(file,
                {{"LOG4711", "p", 0, -1, 1, ""}, {"LOG4711", "RH1", 2, -1, 1, ""}, {"LOG4711", "T1", 1, -1, 1, ""}});
  // Passing true changes only each channel's Axis in Used. The series and the chart axes keep
  // their state, so curve 0 stays on axis 1.
  m.Settings.FileOpen(file, true);
  EXPECT_EQ(m.Used.GetItem(0)->Axis, 0);
  EXPECT_EQ(m.Used.GetItem(1)->Axis, 2);
  EXPECT_EQ(m.Used.GetItem(2)->Axis, 1);
  // Only the channels: the series and the axes stay as they were.
  EXPECT_EQ(m.Settings.Curve_AxisGet(0), 1);
  EXPECT_TRUE(m.Chart.LeftAxis().Automatic());
}

TEST_F(SettingsTest, SavedTemplateRestoresTheChartAndShowsNameAndStartTime) {
  const QString file = Path("saved.mse");
  {
    TOnlineModel m;
    m.AddChannel(5, "RH1", "%rH");
    m.AddChannel(6, "T1", "°C");
    m.Settings.Curve_AxisSet(1, 2);
    m.Settings.Curve_ColorSet(0, 0x00AA00);
    m.Settings.Curve_WidthSet(1, 6);
    m.Settings.Curve_FormatSet(1, "0.00");
    m.Chart.RightAxis().SetMinMax(-20, 60);
    m.Chart.RightAxis().SetIncrement(10);
    m.Chart.RightAxis().SetGridVisible(true);
    m.Settings.DispTime().Value = 60;
    // FileSave also turns on ShowKeldaname and ShowStarttime in the model's settings, and the file
    // carries them along with DispTime.
    ASSERT_TRUE(m.Settings.FileSave(file));
    EXPECT_TRUE(m.Settings.ShowKeldaname().Value);
    EXPECT_TRUE(m.Settings.ShowStarttime().Value);
  }
  TMseSettings read;
  read.OpenFile(file);
  EXPECT_TRUE(read.ShowKeldaname().Value);
  EXPECT_TRUE(read.ShowStarttime().Value);
  EXPECT_EQ(read.DispTime().Value, 60);

  TOnlineModel m;
  m.AddChannel(5, "RH1", "%rH");
  m.AddChannel(6, "T1", "°C");
  // A fresh model with the same channels gets every curve and right-axis value back from the saved
  // file.
  m.Settings.FileOpen(file, false);
  EXPECT_EQ(m.Settings.Curve_ColorGet(0), 0x00AA00);
  EXPECT_EQ(m.Settings.Curve_AxisGet(1), 2);
  EXPECT_EQ(m.Settings.Curve_WidthGet(1), 6);
  EXPECT_EQ(m.Settings.Curve_FormatGet(1), "0.00");
  EXPECT_FALSE(m.Chart.RightAxis().Automatic());
  EXPECT_DOUBLE_EQ(m.Chart.RightAxis().Minimum(), -20);
  EXPECT_DOUBLE_EQ(m.Chart.RightAxis().Maximum(), 60);
  EXPECT_DOUBLE_EQ(m.Chart.RightAxis().Increment(), 10);
  EXPECT_TRUE(m.Chart.RightAxis().GridVisible());
  EXPECT_EQ(m.Settings.DispTime().Value, 60);
}

TEST_F(SettingsTest, RefreshShowsTheUsedAxesAndBringsThePollNear) {
  TOnlineModel m;
  m.AddChannel(5, "RH1", "%rH");
  m.AddChannel(6, "T1", "°C");
  m.Settings.OnlineRate().Value = 5000;
  m.Settings.Curve_AxisSet(0, 0);
  m.Settings.Curve_AxisSet(1, 2);
  m.Settings.Axes[2].bGrid.Value = true;
  m.Timer.setInterval(2000);
  // The left axis is hidden because no active curve uses it, and the right axis shows the grid
  // from Axes[2]. With the timer at 2000 and the rate at 5000, this call sets the interval to
  // cFIRST_POLL_MS.
  m.Settings.Refresh(false);
  EXPECT_FALSE(m.Chart.LeftAxis().Visible());
  EXPECT_TRUE(m.Chart.RightAxis().Visible());
  EXPECT_TRUE(m.Chart.RightAxis().GridVisible());
  EXPECT_FALSE(m.Chart.LeftAxis().GridVisible());
  EXPECT_EQ(m.Timer.interval(), cFIRST_POLL_MS);
  // At the rate already: the interval stays.
  m.Timer.setInterval(5000);
  m.Settings.Refresh(true);
  // When the timer already runs at the rate, Refresh leaves the interval alone.
  EXPECT_EQ(m.Timer.interval(), 5000);
}
