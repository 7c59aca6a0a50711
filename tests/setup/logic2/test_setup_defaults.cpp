// The remembered set-up: the page and the limits into the settings section and back, through the registry store.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "KeldaDateTime.h"
#include "KeldaReg.h"
#include "KeldaRegSettings.h"
#include "RegistryStore.h"
#include "SetupDefaults.h"

using namespace tz8;
using namespace tz8::setup;
using namespace tz8::setup::remembered;

namespace {

// Encodes a date and time as the settings' double; a failed encoding fails the test and yields 0.
double Dt(int y, int mo, int d, int h, int mi, int s) {
  double v = 0;
  EXPECT_TRUE(TryEncodeDateTime(y, mo, d, h, mi, s, 0, v));
  return v;
}

// Every channel enabled, so no row is dropped for a missing channel.
TKelda FullLogger() {
  TKelda k;
  for (auto& c : k.CHANNELS) c.bEnabled = true;
  return k;
}

// Points TZ8_REGISTRY_FILE at a file in a temporary directory for each test and resets the shared
// RegSetup; TearDown restores the earlier variable.
class SetupDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FOld = qgetenv("TZ8_REGISTRY_FILE");
    qputenv("TZ8_REGISTRY_FILE", QFile::encodeName(FDir.filePath("registry.reg")));
    RegSetup = TRegSetup();
  }
  void TearDown() override { qputenv("TZ8_REGISTRY_FILE", FOld); }
  QTemporaryDir FDir;
  QByteArray FOld;
};

TEST_F(SetupDefaultsTest, TheWindowsInitialStateIsSavedInTheWrittenOrder) {
  // Closing without having read a logger: every row "aus", rates 1 s, start choice 0, boxes unticked.
  TRecordPageState page;
  // The LED is set off explicitly so that RecLED is false below.
  page.led = false;
  page.startDate = Dt(2026, 12, 12, 0, 0, 0);
  page.startTime = Dt(1899, 12, 30, 10, 30, 0);
  page.stopDate = page.startDate;
  page.stopTime = page.startTime;
  TSetupLimits limits;
  LimitsFromSettings(RegSetup, limits);
  // One call stores the page and the limits into RegSetup; SaveSettings then writes the set-up
  // section to the file.
  SaveSetupSettings(page, limits, RegSetup);
  SaveSettings(cKEY_SETUP);

  EXPECT_EQ(RegSetup.Rec, (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(RegSetup.RecRate1, 1);
  EXPECT_EQ(RegSetup.RecMode, 0);
  EXPECT_FALSE(RegSetup.RecLED);
  EXPECT_FALSE(RegSetup.RecLimit);
  EXPECT_DOUBLE_EQ(RegSetup.RecStartTime, Dt(2026, 12, 12, 10, 30, 0));

  // 77 names in written order: 17 set-up names, then for each of 15 slots its RL_EXT, AL_EXT,
  // Value and ValueH.
  QStringList expected{"Rec0",      "Rec1",   "Rec2",   "Rec3",      "Rec4",         "Rec5",
                       "Peak1",     "RecRate1", "RecRate2", "RecMode", "RecStop",      "RecLED",
                       "RecMem",    "RecLevelH", "RecStartTime", "RecStopTime", "RecLimit"};
  for (int i = 0; i < 15; ++i)
    expected << QString("Limit_RL_EXT%1").arg(i) << QString("Limit_AL_EXT%1").arg(i) << QString("Limit_Value%1").arg(i)
             << QString("Limit_ValueH%1").arg(i);
  EXPECT_EQ(TRegistryStore().Load().ValueNames(RegBasePath + QLatin1String(cREG_SETUP)), expected);
}

TEST_F(SetupDefaultsTest, PageAndLimitsRoundTripThroughTheSettings) {
  TRecordPageState page;
  page.rowChoice = {2, 3, 1, 2, 1, 2};
  // The page holds rates in 512ths of a second: 46080 / 512 = 90 s and 3600·512 / 512 = 3600 s,
  // the values checked below.
  page.rate1 = 46080;  // 90 s
  page.rate2 = 3600 * 512;
  page.startChoice = 3;
  page.stopAt = true;
  page.led = false;
  page.ringMemory = true;
  page.levelHigh = true;
  page.startDate = Dt(2030, 1, 2, 0, 0, 0);
  page.startTime = Dt(1899, 12, 30, 8, 15, 0);
  page.stopDate = Dt(2030, 1, 3, 0, 0, 0);
  page.stopTime = Dt(1899, 12, 30, 9, 45, 0);
  // Saved as RecLimit, which is checked true after loading.
  page.limitsOn = true;
  TSetupLimits limits;
  limits.RL_EXT[0] = 6;
  limits.RL_EXT[1] = 7;  // beyond the record modes: saved as 0
  limits.AL_EXT[3] = 4;
  limits.AL_EXT[4] = 5;  // beyond the alarm modes
  limits.Value1[3] = -1.25f;
  limits.Value2[3] = 1013.7f;
  limits.Value2[14] = 0.1f;
  SaveSetupSettings(page, limits, RegSetup);
  EXPECT_EQ(RegSetup.Rec[5], 0);
  EXPECT_EQ(RegSetup.RecRate1, 90);
  EXPECT_EQ(RegSetup.RecRate2, 3600);
  EXPECT_EQ(RegSetup.RecMode, 3);
  SaveSettings(cKEY_SETUP);

  // Cleared so that the checks below read only what came back from the file.
  RegSetup = TRegSetup();
  LoadSettings(cKEY_SETUP, QSize(1920, 1080));
  EXPECT_TRUE(RegSetup.RecLimit);
  TSetupLimits back;
  LimitsFromSettings(RegSetup, back);
  // Slots 1 and 4 held out-of-range modes, which are saved as 0; everything else, floats included,
  // must come back unchanged.
  TSetupLimits expected = limits;
  expected.RL_EXT[1] = 0;
  expected.AL_EXT[4] = 0;
  EXPECT_TRUE(back == expected);

  TRecordPageState shown;
  SettingsToRecordPage(RegSetup, FullLogger(), Dt(2026, 12, 12, 12, 0, 0), shown);
  EXPECT_EQ(shown.rowChoice, (std::array<int, 6>{2, 3, 1, 0, 1, 0}));  // light row and row 5 (saved 0) "aus"
  // Reading multiplies back: 90 s · 512 = 46080.
  EXPECT_EQ(shown.rate1, 46080u);
  EXPECT_EQ(shown.rate2, 3600u * 512);
  EXPECT_EQ(shown.startChoice, 3);
  EXPECT_TRUE(shown.stopAt);
  EXPECT_FALSE(shown.led);
  EXPECT_TRUE(shown.ringMemory);
  EXPECT_TRUE(shown.levelHigh);
  // The time value holds only the time of day, so adding it to the date gives the full moment.
  EXPECT_NEAR(shown.startDate + shown.startTime, Dt(2030, 1, 2, 8, 15, 0), 1e-9);
  EXPECT_NEAR(shown.stopDate + shown.stopTime, Dt(2030, 1, 3, 9, 45, 0), 1e-9);
  EXPECT_FALSE(shown.limitsOn);  // follows the limits themselves, not the saved tick
}

TEST_F(SetupDefaultsTest, ProposalsForAnInactiveLogger) {
  const double now = Dt(2026, 12, 12, 18, 0, 0);
  struct Case {
    std::array<int, 6> rec;
    std::initializer_list<int> missing;
    std::array<int, 6> shown;
  };
  // Here rows 4 and 5 keep their choices 1 and 2 while row 3 shows 0; 7 and -1 in row 0, 4 in row
  // 1 and 3 in row 2 become 0; with channels 0, 2, 5, 7 and 10 disabled every row is 0.
  for (const Case& c : {Case{{7, 3, 2, 2, 1, 1}, {}, {0, 3, 2, 0, 1, 1}},
                        Case{{-1, 4, 3, 1, 2, 2}, {}, {0, 0, 0, 0, 2, 2}},
                        Case{{1, 3, 1, 1, 1, 1}, {0, 2, 5, 10, 7}, {0, 0, 0, 0, 0, 0}}}) {
    TKelda k = FullLogger();
    for (int ch : c.missing) k.CHANNELS[size_t(ch)].bEnabled = false;
    RegSetup.Rec = c.rec;
    TRecordPageState page;
    SettingsToRecordPage(RegSetup, k, now, page);
    EXPECT_EQ(page.rowChoice, c.shown);
  }

  // A start in the past becomes now, a stop before the start becomes the start (in the settings as well).
  RegSetup.RecStartTime = Dt(2020, 1, 1, 0, 0, 0);
  RegSetup.RecStopTime = Dt(2021, 1, 1, 0, 0, 0);
  // Start choice 9 is out of range and shows as 0.
  RegSetup.RecMode = 9;
  TRecordPageState page;
  SettingsToRecordPage(RegSetup, FullLogger(), now, page);
  EXPECT_EQ(RegSetup.RecStartTime, now);
  EXPECT_EQ(RegSetup.RecStopTime, now);
  EXPECT_NEAR(page.startDate + page.startTime, now, 1e-9);
  EXPECT_NEAR(page.stopDate + page.stopTime, now, 1e-9);
  EXPECT_EQ(page.startChoice, 0);

  // Start choice 3 with its button disabled is saved as 0.
  page.startChoice = 3;
  page.inputChoiceEnabled = false;
  SaveSetupSettings(page, TSetupLimits{}, RegSetup);
  EXPECT_EQ(RegSetup.RecMode, 0);
  // Index 3 is kept against 4 but becomes 0 against 3.
  EXPECT_EQ(SetComboIndex(4, 3), 3);
  EXPECT_EQ(SetComboIndex(3, 3), 0);
}

}  // namespace
