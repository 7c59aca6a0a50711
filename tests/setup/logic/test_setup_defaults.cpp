// The remembered set-up: the recording page and the limits into the set-up section of the settings and back,
// through the registry store, in the written order.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "KeldaDateTime.h"
#include "KeldaReg.h"
#include "KeldaRegSettings.h"
#include "LimitsModel.h"
#include "RecordSetup.h"
#include "RegistryStore.h"

using namespace tz8;
using namespace tz8::setup;

namespace {

// Encodes a calendar date and time as the double the settings use; a failed encoding fails the
// test through EXPECT_TRUE but still returns 0, so the later checks run on 0.
double Dt(int y, int mo, int d, int h, int mi, int s) {
  double v = 0;
  EXPECT_TRUE(TryEncodeDateTime(y, mo, d, h, mi, s, 0, v));
  return v;
}

// A logger with every channel enabled, so that no page row is turned "aus" because its channel is
// missing.
TKelda FullLogger() {
  TKelda k;
  for (auto& c : k.CHANNELS) c.bEnabled = true;
  return k;
}

// Each test writes its own registry file: TZ8_REGISTRY_FILE points into a temporary directory that
// QTemporaryDir removes with the fixture, and TearDown puts the earlier value back.
class SetupDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FOld = qgetenv("TZ8_REGISTRY_FILE");
    qputenv("TZ8_REGISTRY_FILE", QFile::encodeName(FDir.filePath("registry.reg")));
    // RegSetup is shared state, so it is reset to its defaults before every test.
    RegSetup = TRegSetup();
  }
  void TearDown() override { qputenv("TZ8_REGISTRY_FILE", FOld); }
  QTemporaryDir FDir;
  QByteArray FOld;
};

TEST_F(SetupDefaultsTest, TheWindowsInitialStateIsSavedInTheWrittenOrder) {
  // Closing without having read a logger: every row "aus", rates 1 s, start choice 0, boxes unticked.
  TRecordPageValues page;
  page.startDate = Dt(2026, 12, 12, 0, 0, 0);
  page.startTime = Dt(1899, 12, 30, 10, 30, 0);
  page.stopDate = page.startDate;
  page.stopTime = page.startTime;
  TLimitsEdit limits;
  // The limits are read from the default settings first, so what is saved for them is the default.
  limits.FromSettings(RegSetup);
  RecordValuesToSettings(page, RegSetup);
  limits.ToSettings(RegSetup);
  SaveSettings(cKEY_SETUP);

  EXPECT_EQ(RegSetup.Rec, (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(RegSetup.RecRate1, 1);
  EXPECT_EQ(RegSetup.RecMode, 0);
  EXPECT_FALSE(RegSetup.RecLED);
  EXPECT_FALSE(RegSetup.RecLimit);
  // The start date 2026-12-12 and the time-of-day value 10:30, which lies on 1899-12-30, combine
  // into one start of 2026-12-12 10:30.
  EXPECT_DOUBLE_EQ(RegSetup.RecStartTime, Dt(2026, 12, 12, 10, 30, 0));

  // The names in the order they were written: 17 set-up names, then four per limit slot for 15
  // slots, 77 in all.
  QStringList expected{"Rec0",   "Rec1",      "Rec2",         "Rec3",        "Rec4",    "Rec5",
                       "Peak1",  "RecRate1",  "RecRate2",     "RecMode",     "RecStop", "RecLED",
                       "RecMem", "RecLevelH", "RecStartTime", "RecStopTime", "RecLimit"};
  for (int i = 0; i < 15; ++i)
    expected << QString("Limit_RL_EXT%1").arg(i) << QString("Limit_AL_EXT%1").arg(i) << QString("Limit_Value%1").arg(i)
             << QString("Limit_ValueH%1").arg(i);
  // A fresh store reads the file back, so this checks the stored names and their order, not just
  // RegSetup.
  EXPECT_EQ(TRegistryStore().Load().ValueNames(RegBasePath + QLatin1String(cREG_SETUP)), expected);
}

TEST_F(SetupDefaultsTest, PageAndLimitsRoundTripThroughTheSettings) {
  TRecordPageValues page;
  page.groupItem = {2, 3, 1, 2, 1, 2};
  // Hours, minutes and seconds as texts: 0·3600 + 1·60 + 30 = 90 s, the RecRate1 checked below.
  page.t1 = {"0", "1", "30"};  // 90 s
  page.t2 = {"1", "0", "0"};   // 3600 s
  page.startMode = 3;
  page.stopTicked = true;
  page.ledTicked = false;
  page.ringTicked = true;
  page.levelItem = 1;
  page.startDate = Dt(2030, 1, 2, 0, 0, 0);
  page.startTime = Dt(1899, 12, 30, 8, 15, 0);
  page.stopDate = Dt(2030, 1, 3, 0, 0, 0);
  page.stopTime = Dt(1899, 12, 30, 9, 45, 0);
  TLimitsEdit limits;
  limits.RL_EXT[0] = 6;
  limits.RL_EXT[1] = 7;  // beyond the record modes: saved as 0
  limits.AL_EXT[3] = 4;
  limits.AL_EXT[4] = 5;  // beyond the alarm modes
  limits.Value1[3] = -1.25f;
  limits.Value2[3] = 1013.7f;
  limits.Value2[14] = 0.1f;
  RecordValuesToSettings(page, RegSetup);
  limits.ToSettings(RegSetup);
  // RecLimit is set on the settings directly, after the page and the limits were stored, to check
  // that it survives saving and loading.
  RegSetup.RecLimit = true;
  // Row 5's page choice of 2 is stored as 0.
  EXPECT_EQ(RegSetup.Rec[5], 0);
  EXPECT_EQ(RegSetup.RecRate1, 90);
  EXPECT_EQ(RegSetup.RecRate2, 3600);
  EXPECT_EQ(RegSetup.RecMode, 3);
  SaveSettings(cKEY_SETUP);

  RegSetup = TRegSetup();
  LoadSettings(cKEY_SETUP, QSize(1920, 1080));
  EXPECT_TRUE(RegSetup.RecLimit);
  TLimitsEdit back;
  back.FromSettings(RegSetup);
  // Slots 1 and 4 come back as 0 because their modes were out of range; the float values must come
  // back exactly equal.
  for (size_t i = 0; i < 15; ++i) {
    EXPECT_EQ(back.RL_EXT[i], i == 1 ? 0 : limits.RL_EXT[i]) << i;
    EXPECT_EQ(back.AL_EXT[i], i == 4 ? 0 : limits.AL_EXT[i]) << i;
    EXPECT_EQ(back.Value1[i], limits.Value1[i]) << i;
    EXPECT_EQ(back.Value2[i], limits.Value2[i]) << i;
  }

  // The given now, 2026-12-12 12:00, lies before the stored start in 2030, so start and stop stay
  // as saved.
  const TRecordPageValues shown = SettingsToRecordValues(RegSetup, FullLogger(), Dt(2026, 12, 12, 12, 0, 0));
  EXPECT_EQ(shown.groupItem, (std::array<int, 6>{2, 3, 1, 0, 1, 0}));  // the light row and row 5 "aus"
  EXPECT_EQ(shown.t1, (std::array<QString, 3>{"0", "1", "30"}));
  EXPECT_EQ(shown.t2, (std::array<QString, 3>{"1", "0", "0"}));
  EXPECT_EQ(shown.startMode, 3);
  EXPECT_TRUE(shown.stopTicked);
  EXPECT_FALSE(shown.ledTicked);
  EXPECT_TRUE(shown.ringTicked);
  EXPECT_EQ(shown.levelItem, 1);
  // CombineDateTime joins the date and time fields back into one value; the tolerance allows for
  // rounding in the split.
  EXPECT_NEAR(CombineDateTime(shown.startDate, shown.startTime), Dt(2030, 1, 2, 8, 15, 0), 1e-9);
  EXPECT_NEAR(CombineDateTime(shown.stopDate, shown.stopTime), Dt(2030, 1, 3, 9, 45, 0), 1e-9);
}

TEST_F(SetupDefaultsTest, ProposalsForAnInactiveLogger) {
  const double now = Dt(2026, 12, 12, 18, 0, 0);
  struct Case {
    std::array<int, 6> rec;
    std::initializer_list<int> missing;
    std::array<int, 6> shown;
  };
  // Out-of-range choices show as 0: 7 and -1 in row 0, 4 in row 1, 3 in row 2; row 3 and row 5
  // show 0 here even for 1 or 2, and with channels 0, 2, 5 and 10 disabled every row shows 0.
  for (const Case& c :
       {Case{{7, 3, 2, 2, 1, 1}, {}, {0, 3, 2, 0, 1, 0}}, Case{{-1, 4, 3, 1, 2, 2}, {}, {0, 0, 0, 0, 2, 0}},
        Case{{1, 3, 1, 1, 1, 1}, {0, 2, 5, 10}, {0, 0, 0, 0, 0, 0}}}) {
    TKelda k = FullLogger();
    for (int ch : c.missing) k.CHANNELS[size_t(ch)].bEnabled = false;
    RegSetup.Rec = c.rec;
    EXPECT_EQ(SettingsToRecordValues(RegSetup, k, now).groupItem, c.shown);
  }

  // A start in the past becomes now, a stop before the start becomes the start (in the settings as well).
  RegSetup.RecStartTime = Dt(2020, 1, 1, 0, 0, 0);
  RegSetup.RecStopTime = Dt(2021, 1, 1, 0, 0, 0);
  // Start choice 9 is out of range and is shown as 0.
  RegSetup.RecMode = 9;
  TRecordPageValues page = SettingsToRecordValues(RegSetup, FullLogger(), now);
  EXPECT_EQ(RegSetup.RecStartTime, now);
  EXPECT_EQ(RegSetup.RecStopTime, now);
  EXPECT_NEAR(CombineDateTime(page.startDate, page.startTime), now, 1e-9);
  EXPECT_NEAR(CombineDateTime(page.stopDate, page.stopTime), now, 1e-9);
  EXPECT_EQ(page.startMode, 0);

  // Start choice 3 with its button disabled is saved as 0.
  page.startMode = 3;
  page.inputStartEnabled = false;
  RecordValuesToSettings(page, RegSetup);
  EXPECT_EQ(RegSetup.RecMode, 0);
}

}  // namespace
