// The user-settings page's rules: the channel list rows, the base and display dialogs' data, the calibration
// scaling and the gain/offset calculation.
#include <gtest/gtest.h>

#include <cmath>

#include "ChannelCalc.h"
#include "ChannelSettings.h"
#include "SetupTexts.h"

using namespace tz8;
using namespace tz8::setup;

namespace {

class ChannelSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected texts below are German ("nein", "ja", "nicht änderbar"), so the language is set
    // before each test; a test that switches to English does so itself, and the next SetUp
    // switches back.
    SetLanguage(SetupOwnTexts(), cLANG_GERMAN);
    for (int ch = 0; ch < cKELDA_CHANNELS; ++ch) {
      auto& c = K.CHANNELS[size_t(ch)];
      c.bEnabled = true;
      c.DeviceInfo = {QString("F%1").arg(ch), "fu", 1.0, 0.0, 1, 0};
      // Base and display descriptions start with empty texts and format cINFO_UNUSED, so every row
      // shows the factory name "F<ch>" and unit "fu" until a test fills one of them in.
      c.BaseInfo = {"", "", 1.0, 0.0, cINFO_UNUSED, 0};
      c.DispInfo = {"", "", 1.0, 0.0, cINFO_UNUSED, 0};
    }
  }
  TKelda K;
};

TEST_F(ChannelSettingsTest, RowsFollowTheOptionAndTheDescriptionInUse) {
  // Rows cover channels 0 to 14; channel 3 and the disabled channel 6 drop out, leaving 13 rows.
  K.CHANNELS[3].DeviceInfo.nOption = 3;  // not listed
  K.CHANNELS[4].DeviceInfo.nOption = 1;  // listed, calibration not changeable
  K.CHANNELS[6].bEnabled = false;
  // Channel 5 has both descriptions set, and its row takes the display one ("Disp", "du", format 2
  // as "0.00") over the base one.
  K.CHANNELS[5].DispInfo = {"Disp", "du", 2, 0, 2, 0};
  K.CHANNELS[5].BaseInfo = {"Base", "bu", 2, 0, 3, 0};
  // A base description alone is used too: format 0x03 shows as three decimals "0.000", while the
  // factory format 1 gives "0.0".
  K.CHANNELS[7].BaseInfo = {"Base7", "b7", 2, 0, 0x03, 0};
  K.CHANNELS[8].Cal.bEnabled = true;

  // Each row's ch field is the index into K.CHANNELS, and the rows come out in ascending channel
  // order.
  const auto rows = ChannelRows(K);
  ASSERT_EQ(rows.size(), 13u);
  std::vector<int> chs;
  for (const auto& r : rows) chs.push_back(r.ch);
  EXPECT_EQ(chs, (std::vector<int>{0, 1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14}));

  // The caption is the channel index plus one, so channel 4 is captioned "5".
  struct Case {
    int ch;
    const char *caption, *name, *unit, *format, *modified, *cal;
  };
  for (const Case& c :
       {Case{0, "1", "F0", "fu", "0.0", "nein", "nein"}, Case{4, "5", "F4", "fu", "0.0", "nein", "nicht änderbar"},
        Case{5, "6", "Disp", "du", "0.00", "ja", "nein"}, Case{7, "8", "Base7", "b7", "0.000", "ja", "nein"},
        Case{8, "9", "F8", "fu", "0.0", "nein", "ja"}}) {
    const TChannelRow r = ChannelRow(K, c.ch);
    EXPECT_EQ(r.caption, c.caption) << c.ch;
    EXPECT_EQ(r.name, c.name) << c.ch;
    EXPECT_EQ(r.unit, c.unit) << c.ch;
    EXPECT_EQ(r.format, c.format) << c.ch;
    EXPECT_EQ(r.modified, QString::fromUtf8(c.modified)) << c.ch;
    EXPECT_EQ(r.calibration, QString::fromUtf8(c.cal)) << c.ch;
  }
  // The yes/no and "not changeable" texts follow the language at the time ChannelRow is called; K
  // itself is not touched.
  SetLanguage(SetupOwnTexts(), cLANG_ENGLISH);
  EXPECT_EQ(ChannelRow(K, 4).calibration, "not changeable");
  EXPECT_EQ(ChannelRow(K, 5).modified, "yes");
}

TEST_F(ChannelSettingsTest, FormatDialogDataAndItsReturn) {
  K.CHANNELS[2].BaseInfo = {"acc", "g", 0.5, 1.5, 2, 0};
  // Base dialog for channel 2: the base side is the factory description ("F2", format 1); the user
  // side is the base description with its gain 0.5, ticked because that description is in use.
  TChannelFormatData base = BaseFormatData(K, 2);
  EXPECT_EQ(base.mode, 0);
  EXPECT_EQ(base.sBaseName, "F2");
  EXPECT_EQ(base.nBaseFmt, 1);
  EXPECT_EQ(base.sUserName, "acc");
  EXPECT_EQ(base.dGain, 0.5);
  EXPECT_TRUE(base.bUserName);

  // The display dialog builds on the base description while that is in use, else on the factory one.
  TChannelFormatData disp = DisplayFormatData(K, 2);
  // Mode 1 is the display dialog; with the base description in use its base side is "acc"/"g", and
  // the user side is unticked because the display description is unused.
  EXPECT_EQ(disp.mode, 1);
  EXPECT_EQ(disp.sBaseName, "acc");
  EXPECT_EQ(disp.sBaseUnit, "g");
  EXPECT_FALSE(disp.bUserName);
  EXPECT_EQ(DisplayFormatData(K, 1).sBaseName, "F1");

  // Confirmed with the user side unticked: bit 7 set, the row falls back to the factory values.
  base.bUserName = false;
  // 0x83 is format 3 with bit 7 set; with the user side unticked it is stored unchanged, and the
  // row then shows the factory name and "nein" as modified.
  base.nUserFmt = 0x83;
  ApplyFormatData(K, base);
  EXPECT_EQ(K.CHANNELS[2].BaseInfo.nDispFmt, 0x83);
  EXPECT_EQ(ChannelRow(K, 2).name, "F2");
  EXPECT_EQ(ChannelRow(K, 2).modified, "nein");

  // Confirmed with it ticked: only the format bits stay.
  disp.bUserName = true;
  disp.sUserName = "Temp";
  disp.sUserUnit = "°F";
  disp.dGain = 1.8;
  disp.dOfs = 32;
  // 0xFF arrives as 7 once the user side is ticked, and format 7 shows as "0"; the row takes the
  // display name "Temp" over the base "acc".
  disp.nUserFmt = 0xFF;
  ApplyFormatData(K, disp);
  EXPECT_EQ(K.CHANNELS[2].DispInfo, (TKeldaChannelInfo{"Temp", "°F", 1.8, 32, 7, 0}));
  EXPECT_EQ(ChannelRow(K, 2).name, "Temp");
  EXPECT_EQ(ChannelRow(K, 2).format, "0");

  // Out-of-range channels change nothing.
  const TKelda before = K;
  // The second field is the channel: 15 lies past the last channel and -1 before the first, and
  // comparing the whole model with operator== shows that neither call changed anything.
  ApplyFormatData(K, TChannelFormatData{0, 15, true, "", "", 0, "x", "y", 1, 1, 1});
  ApplyFormatData(K, TChannelFormatData{1, -1, true, "", "", 0, "x", "y", 1, 1, 1});
  EXPECT_TRUE(K == before);
}

TEST_F(ChannelSettingsTest, CalibrationWorksInTheBaseUnit) {
  auto& c = K.CHANNELS[6];
  c.DeviceInfo = {"T", "°C", 0.01, -5, 1, 0};
  // The scaling applies the factory gain and offset to the raw value: 1000 * 0.01 - 5 = 5.
  TCalScaling s = CalScaling(K, 6);
  EXPECT_EQ(s.name, "T");
  EXPECT_DOUBLE_EQ(CalValue(s, 1000), 5.0);
  // Once a base description is in use, its gain and offset apply on top of the factory ones, and
  // unit and format come from it.
  c.BaseInfo = {"Tb", "K", 2, 1, 2, 0};
  s = CalScaling(K, 6);
  EXPECT_EQ(s.unit, "K");
  EXPECT_EQ(s.fmt, 2);
  EXPECT_DOUBLE_EQ(CalValue(s, 1000), 11.0);  // 2 * (1000 * 0.01 - 5) + 1
  c.nTask = 5;
  // nTask 5 maps to bit 5 of the mask, 1 << 5 = 0x0020.
  EXPECT_EQ(ChannelTaskMask(K, 6), 0x0020);
  EXPECT_TRUE(CanCalibrate(K, 6));
  // Factory option 2 blocks calibration, and so does channel 15, which is out of range.
  c.DeviceInfo.nOption = 2;
  EXPECT_FALSE(CanCalibrate(K, 6));
  EXPECT_FALSE(CanCalibrate(K, 15));
}

// Each case fits out = gain * in + ofs through (i1, o1) and (i2, o2): 0 -> 4 and 100 -> 20 give
// gain 16 / 100 = 0.16 and offset 4; equal inputs, a NaN or a quotient that overflows return
// false.
TEST(ChannelCalc, GainAndOffsetFromTwoPoints) {
  struct Case {
    double o1, i1, o2, i2;
    bool ok;
    double gain, ofs;
  };
  const double nan = std::nan("");
  for (const Case& c :
       {Case{4, 0, 20, 100, true, 0.16, 4}, Case{0, 0, 100, 50, true, 2, 0}, Case{-10, 10, 10, -10, true, -1, 0},
        Case{4, 7, 20, 7, false, 0, 0}, Case{4, 0, nan, 100, false, 0, 0}, Case{4, nan, 20, 100, false, 0, 0},
        Case{1e308, -1e-300, -1e308, 1e-300, false, 0, 0}}) {
    // Preset to 9 so that a refused case can prove neither output was written.
    double gain = 9, ofs = 9;
    EXPECT_EQ(CalcGainOffset(c.o1, c.i1, c.o2, c.i2, gain, ofs), c.ok) << c.o1 << " " << c.i1;
    if (c.ok) {
      EXPECT_NEAR(gain, c.gain, 1e-12);
      EXPECT_NEAR(ofs, c.ofs, 1e-12);
    } else {
      EXPECT_EQ(gain, 9);
      EXPECT_EQ(ofs, 9);
    }
  }
}

TEST(ChannelSettings, StartUpTimeIsClamped) {
  // The start-up time is held to the range 0 to 60000; values outside it go to the nearest end.
  EXPECT_EQ(ClampPretime(0), 0);
  EXPECT_EQ(ClampPretime(9999), 9999);
  EXPECT_EQ(ClampPretime(60000), 60000);
  EXPECT_EQ(ClampPretime(60001), 60000);
  EXPECT_EQ(ClampPretime(-1), 0);
}

}  // namespace
