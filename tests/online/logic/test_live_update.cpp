// One poll's values into the chart (points, "?" for a value that fails the plausibility test, the sliding time
// window), the channels a logger offers, the record state text and the proposed file name.
#include <gtest/gtest.h>

#include "KeldaDateTime.h"
#include "KeldaRegSettings.h"
#include "LiveUpdate.h"
#include "OnlineTestSupport.h"
#include "OnlineTexts.h"
#include "TestApplication.h"

using namespace tz8;
using namespace tz8::online;
using namespace tz8::online::test;

namespace {

// Before each test two globals are set to true and the logger gets its defaults. Every channel is
// enabled, with Info copied from DeviceInfo, and the serial is 4711. Nothing here resets the
// globals afterwards.
class LiveUpdate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tz8::test::EnsureCoreApplication(); }
  void SetUp() override {
    QuentrixEdition = true;
    RegGeneral.bRegCheckRange = true;
    kelda.SetDefault(true);
    for (int ch = 0; ch < cKELDA_CHANNELS; ++ch) {
      kelda.CHANNELS[size_t(ch)].Info = kelda.CHANNELS[size_t(ch)].DeviceInfo;
      kelda.CHANNELS[size_t(ch)].bEnabled = true;
    }
    // The serial shows up as "LOG4711" in the module names that MakeChannels builds with the
    // prefix "LOG".
    kelda.SN = 4711;
  }
  // The tests read the raw value as tenths of the unit: 455 becomes 45.5 and 2000 becomes 200.
  void Raw(int ch, int16_t raw) { kelda.CHANNELS[size_t(ch)].iValue = raw; }

  TKelda kelda;
};

constexpr double cDay = 45000.0;  // some date
// Poll times are day counts, so one second is 1/86400 of a day. The chart's X values are seconds
// since StartTime, so cDay + 2 * cSecond lands at X = 2.
constexpr double cSecond = 1.0 / 86400.0;

}  // namespace

TEST_F(LiveUpdate, PointsTitlesAndAnInvalidValue) {
  TOnlineModel m;
  m.AddChannel(5, "RH1", "%rH");
  m.AddChannel(6, "T1", "°C");
  Raw(5, 455);  // 45.5 %rH
  Raw(6, 213);  // 21.3 °C
  // The first poll returns true and takes its own time as StartTime. The next poll returns false
  // because the RH value fails the range test, so RH gets no point and shows "?", while T1 still
  // draws at X = 2.
  EXPECT_TRUE(ApplyLiveValues(m.Settings, kelda, cDay));
  EXPECT_DOUBLE_EQ(m.Settings.StartTime, cDay);
  Raw(5, 2000);  // 200 %rH: outside the plausible range
  Raw(6, 215);
  EXPECT_FALSE(ApplyLiveValues(m.Settings, kelda, cDay + 2 * cSecond));

  const chart::TChartSeries& rh = *m.Chart.Series(0);
  const chart::TChartSeries& t = *m.Chart.Series(1);
  ASSERT_EQ(rh.Count(), 1);
  ASSERT_EQ(t.Count(), 2);
  EXPECT_DOUBLE_EQ(rh.XValue(0), 0);
  EXPECT_FLOAT_EQ(float(rh.YValue(0)), 45.5f);
  EXPECT_NEAR(t.XValue(1), 2.0, 1e-6);
  EXPECT_FLOAT_EQ(float(t.YValue(1)), 21.5f);
  EXPECT_EQ(rh.Title(), "RH1= ?");
  EXPECT_EQ(m.Used.GetItem(0)->sValue, "?");
  EXPECT_EQ(t.Title(), "T1= 21.5 °C");
  EXPECT_EQ(m.Used.GetItem(1)->sValue, "21.5");

  // The next valid value draws again.
  Raw(5, 460);
  // 460 tenths draws at X = 4, and the title is formatted with one decimal, "46.0".
  ApplyLiveValues(m.Settings, kelda, cDay + 4 * cSecond);
  EXPECT_EQ(rh.Count(), 2);
  EXPECT_EQ(rh.Title(), "RH1= 46.0 %rH");
}

TEST_F(LiveUpdate, TheTimeWindowSlidesOnceItsSpanIsFull) {
  TOnlineModel m;
  m.AddChannel(6, "T1", "°C");
  m.Settings.DispTime().Value = 60;
  Raw(6, 200);
  struct Step {
    int second;
    double min, max;
  };
  // Before 60 s of data the axis shows everything; then always the last 60 s.
  for (const Step& s :
       {Step{0, 0, 0}, Step{30, 0, 30}, Step{60, 0, 60}, Step{62, 2, 62}, Step{90, 30, 90}, Step{150, 90, 150}}) {
    // With a 60 s window the axis runs from 0 until the data spans 60 s, then from now minus 60.
    // At 62 s that is 2 to 62; at 150 s it is 90 to 150.
    ApplyLiveValues(m.Settings, kelda, cDay + s.second * cSecond);
    const chart::TChartAxis& axis = m.Chart.BottomAxis();
    EXPECT_NEAR(axis.Minimum(), s.min, 1e-6) << s.second;
    EXPECT_NEAR(axis.Maximum(), s.max, 1e-6) << s.second;
  }
  // Without a time window the axis takes all data again once automatic.
  TOnlineModel all;
  all.AddChannel(6, "T1", "°C");
  for (int second : {0, 100, 200}) ApplyLiveValues(all.Settings, kelda, cDay + second * cSecond);
  EXPECT_NEAR(all.Chart.BottomAxis().Minimum(), 0, 1e-6);
  // Without DispTime set the axis stays automatic, so after 200 s its minimum is still the first
  // point at 0.
  EXPECT_TRUE(all.Chart.BottomAxis().Automatic());
}

TEST_F(LiveUpdate, ChannelsOfALogger) {
  // Surrounding blanks are trimmed. The module name is the trimmed name, ", ", the prefix and the
  // serial; the title appends ", " and the channel name.
  kelda.NAME = "  LAB 1     ";
  kelda.ID_CLASS = 0x660E;
  kelda.ID_VER = 0x0203;
  kelda.CHANNELS[3].bEnabled = false;
  kelda.CHANNELS[9].Info.sName.clear();
  const std::vector<TChannel*> channels = MakeChannels(kelda, "LOG");
  // Disabled channels and channels without a name are skipped, so list positions shift:
  // channels[3] is channel 4, and channels[8] is channel 10 after two skips.
  ASSERT_EQ(channels.size(), 13u);
  const TChannel& first = *channels[0];
  EXPECT_EQ(first.ChannelNo, 0);
  EXPECT_EQ(first.sModulName, "LAB 1, LOG4711");
  EXPECT_EQ(first.sTitle, "LAB 1, LOG4711, p");
  EXPECT_EQ(first.sUnitName, "mbar");
  EXPECT_EQ(first.Axis, 1);
  EXPECT_EQ(first.SN, 4711);
  EXPECT_EQ(first.ModulClass, 0x660E);
  EXPECT_EQ(first.ModulVersion, 0x0203);
  EXPECT_EQ(channels[3]->ChannelNo, 4);   // 3 is not enabled
  EXPECT_EQ(channels[8]->ChannelNo, 10);  // 9 has no name
  for (TChannel* c : channels) delete c;

  kelda.NAME = "            ";
  const std::vector<TChannel*> unnamed = MakeChannels(kelda, "LOG");
  // A name of blanks only drops the name together with its comma.
  EXPECT_EQ(unnamed[0]->sModulName, "LOG4711");
  for (TChannel* c : unnamed) delete c;
}

TEST_F(LiveUpdate, RecordStateText) {
  SetLanguage({}, cLANG_GERMAN);
  struct Case {
    uint8_t state, recCtrl;
    const TResString* text;
  };
  // STATE 1 reads inactive even with the recording bit set. With STATE 0 the recording bit wins
  // over waiting, waiting alone reads in preparation, and no bit reads inactive. The expected
  // texts come from the same language table, so the wording itself is not under test.
  for (const Case& c : {Case{1, cREC_CTRL_RECORDING, &rsInactive}, Case{0, cREC_CTRL_RECORDING, &rsActive},
                        Case{0, cREC_CTRL_WAITING, &rsInPreparation}, Case{0, 0, &rsInactive},
                        Case{0, cREC_CTRL_WAITING | cREC_CTRL_RECORDING, &rsActive}}) {
    kelda.STATE = c.state;
    kelda.REC_CTRL = c.recCtrl;
    EXPECT_EQ(RecordStateText(kelda), GetLanguageText(rsStateOfRecord) + " " + GetLanguageText(*c.text));
  }
}

TEST_F(LiveUpdate, ProposedFileName) {
  TDateTime start = 0;
  ASSERT_TRUE(TryEncodeDateTime(2014, 5, 6, 7, 8, 9, 0, start));
  // The name is "KELDA_", then yyMMdd_hhmmss of the start (here 140506_070809), then the
  // extension. It goes in the previous file's folder, in a folder given with a trailing slash, or
  // beside the executable when the previous name is empty.
  EXPECT_EQ(ProposedDataFileName("/data/old/LOG1.qlg", "/opt/bin/tz8_online", start, ".qlg"),
            "/data/old/KELDA_140506_070809.qlg");
  EXPECT_EQ(ProposedDataFileName("/data/dir/", "/opt/bin/tz8_online", start, ".qlg"),
            "/data/dir/KELDA_140506_070809.qlg");
  EXPECT_EQ(ProposedDataFileName("", "/opt/bin/tz8_online", start, ".qlg"), "/opt/bin/KELDA_140506_070809.qlg");
}
