/*
 * Unit tests for the TKelda channel model and its free helper functions. They cover scaling from
 * raw to physical values and back, range checks, names, units and display formats, model names and
 * version strings, the supported-device rules, packing of configuration words, factory defaults
 * and the ownership held by TKeldaList. Most tests build a fresh model, set only the fields under
 * test and compare results with fixed values. RangeChecks sets the global
 * RegGeneral.bRegCheckRange to false for a while and then sets it back to true, so the tests after
 * it see checking switched on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "KeldaID.h"
#include "KeldaRegSettings.h"
#include "KeldaT9.h"

using namespace tz8;

namespace {
// Sets only the gain and offset of one channel on a default model, so each scaling test controls
// exactly the two factors that CalcChValue and CalcInvChValue use.
TKelda ModelWithGain(uint8_t ch, double gain, double ofs) {
  TKelda k;
  k.CHANNELS[ch].Info.dGain = gain;
  k.CHANNELS[ch].Info.dOfs = ofs;
  return k;
}
}  // namespace

TEST(KeldaModel, ScalingBothWays) {
  const TKelda k = ModelWithGain(0, 0.1, 0);
  // With gain 0.1 and offset 0, raw -10 gives -1.0. The inverse takes -1.0 back to -10, which fits
  // value = raw * gain + ofs.
  EXPECT_FLOAT_EQ(k.CalcChValue(0, -10), -1.0f);
  EXPECT_EQ(k.CalcInvChValue(0, -1.0f), -10);
  // Every raw value survives the way there and back with the factory gains.
  for (double gain : {0.1, 0.004, 0.0006104, 0.001465})
    for (int raw : {-32768, -12345, -1, 0, 1, 999, 32767}) {
      // The offset of 0.5 is on channel 3, so the round trip also shows that the offset is removed
      // before the division. Four gains times seven raw values, including both int16 limits, must
      // all come back exactly.
      const TKelda g = ModelWithGain(3, gain, 0.5);
      EXPECT_EQ(g.CalcInvChValue(3, g.CalcChValue(3, static_cast<int16_t>(raw))), raw) << gain << " " << raw;
    }
  // Channels above 14 give 0.
  EXPECT_EQ(k.CalcChValue(15, 100), 0.0f);
  // GetChValue also returns 0 for a channel far past the table, here 200.
  EXPECT_EQ(k.GetChValue(200), 0.0f);
  EXPECT_EQ(k.CalcInvChValue(15, 1.0f), 0);
}

// The cases match raw = (value - ofs) / gain, for example (5 - 1) / 0.5 = 8. Ties go to the even
// neighbour (2.5 to 2, 3.5 to 4). A gain of 0, NaN, infinity and a quotient of 1e40 all give 0. A
// result of 40000 fits an int but not an int16, so only its low 16 bits are kept, which gives
// -25536.
TEST(KeldaModel, InverseRoundsHalvesToEvenAndFailsToZero) {
  struct Case {
    float value, gain, ofs;
    int16_t expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {2.5f, 1, 0, 2},
      {3.5f, 1, 0, 4},
      {-2.5f, 1, 0, -2},
      {-3.5f, 1, 0, -4},
      {2.4999f, 1, 0, 2},
      {10.0f, 0.1f, 0, 100},
      {20.0f, 0.1f, 0, 200},
      {5.0f, 0.5f, 1, 8},
      {1.0f, 0, 0, 0},
      {nan, 1, 0, 0},
      {inf, 1, 0, 0},
      {1e30f, 1e-10f, 0, 0},                                  // beyond every integer
      {40000.0f, 1, 0, static_cast<int16_t>(40000 - 65536)},  // kept to its low 16 bits
  };
  for (const auto& c : cases) EXPECT_EQ(TKelda::CalcInvValue(c.value, c.gain, c.ofs), c.expected) << c.value;
}

TEST(KeldaModel, RangeChecks) {
  struct Case {
    uint8_t ch;
    float value;
    bool check, tz8, expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The columns are the channel, the value, whether checking is on, whether tz8 is set, and the
  // expected result. With checking off any number passes, but NaN never does. Channel 6 accepts
  // 200 only when tz8 is set. Channel 8 accepts 1e6 without tz8 but refuses 251 with it. Channel 0
  // refuses -0.1, channel 14 refuses 10.5, and channel 20 accepts anything.
  const Case cases[] = {
      {6, 200, true, true, true},     {6, 200, true, false, false},  {6, 200, false, false, true},
      {6, nan, false, true, false},   {0, -0.1f, true, true, false}, {0, 14000, true, true, true},
      {8, 1e6f, true, false, true},   {8, 251, true, true, false},   {9, -1e9f, true, true, true},
      {14, 10.5f, true, true, false}, {20, 1e9f, true, true, true},  {2, -20, true, true, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TKelda::IsValidValue(c.ch, c.value, c.check, c.tz8), c.expected) << int(c.ch) << " " << c.value;

  // The model follows the suite setting CheckRange.
  const TKelda k;
  // The member IsValidValue reads the global flag. The test needs it to start as true.
  ASSERT_TRUE(RegGeneral.bRegCheckRange);
  EXPECT_FALSE(k.IsValidValue(6, 300));
  RegGeneral.bRegCheckRange = false;
  EXPECT_TRUE(k.IsValidValue(6, 300));
  EXPECT_FALSE(k.IsValidValue(6, nan));
  // Sets the global back so that later tests run with range checking on.
  RegGeneral.bRegCheckRange = true;
}

TEST(KeldaModel, NamesUnitsAndFormats) {
  TKelda k;
  k.CHANNELS[3].Info.sName = "ACCy";
  k.CHANNELS[3].Info.sUnit = "g";
  // Bit 7 is masked off, so the format is 2 and 1.234 prints as "1.23".
  k.CHANNELS[3].Info.nDispFmt = 0x82;  // bit 7 is not part of the format
  EXPECT_EQ(k.GetChName(3), "ACCy");
  EXPECT_EQ(k.GetChUnit(3), "g");
  // Channels 15 and 16 have the fixed names TD1 and TD2 and the unit °C. Channel 17 has neither a
  // name nor a unit.
  EXPECT_EQ(k.GetChName(15), "TD1");
  EXPECT_EQ(k.GetChName(16), "TD2");
  EXPECT_EQ(k.GetChName(17), "");
  EXPECT_EQ(k.GetChUnit(16), "°C");
  EXPECT_EQ(k.GetChUnit(17), "");
  EXPECT_EQ(k.GetValueStr(3, 1.234f), "1.23");
  // Channel 15 prints with no decimals, so 1.6 rounds up to "2".
  EXPECT_EQ(k.GetValueStr(15, 1.6f), "2");

  const struct {
    uint8_t fmt;
    const char* pattern;
  } patterns[] = {{0, "0"},      {1, "0.0"}, {2, "0.00"}, {3, "0.000"},
                  {4, "0.0000"}, {5, "0"},   {0xFF, "0"}, {0x0B, "0.000"}};
  // Codes 0 to 4 give that many decimals. Codes 5 and 0xFF fall back to "0", and 0x0B gives the
  // same pattern as 3.
  for (const auto& p : patterns) EXPECT_EQ(GetDisplayFormat(p.fmt), p.pattern) << int(p.fmt);
  // A value that rounds to zero prints without a minus sign.
  EXPECT_EQ(FormatDisplayValue(1, -0.04), "0.0");
  EXPECT_EQ(FormatDisplayValue(2, -12.5), "-12.50");
}

TEST(KeldaModel, ModelNamesAndVersionWords) {
  EXPECT_EQ(GetModelName(0x660E), "LOG-TZ8");
  EXPECT_EQ(GetModelName(0x6605), "KELDAT9");
  // An unknown class prints as "? [" plus its decimal value, so 0x1234 becomes "? [4660]".
  EXPECT_EQ(GetModelName(0x1234), "? [4660]");
  EXPECT_EQ(GetModelName(0), "? [0]");
  EXPECT_NE(GetModelName(0x660E, false), "LOG-TZ8");
  for (uint16_t known :
       {0x0001, 0x6400, 0x6500, 0x6590, 0x6600, 0x6604, 0x6606, 0x6608, 0x660B, 0x660C, 0x6615, 0x6617, 0xC800, 0xC801})
    EXPECT_FALSE(GetModelName(known).startsWith("?")) << known;
  for (uint16_t unknown : {0x6609, 0x660A, 0x660D, 0x6614, 0x6618, 0xC802})
    EXPECT_TRUE(GetModelName(unknown).startsWith("? [")) << unknown;

  const struct {
    uint16_t w;
    const char* text;
  } versions[] = {{0x010C, "1.12"}, {0x0105, "1.05"}, {0x0A00, "10.00"}, {0x0000, "0.00"}, {0xFFFF, "255.255"}};
  // The high byte is the major number and the low byte the minor number with two digits, so 0x010C
  // gives "1.12" and 0xFFFF gives "255.255".
  for (const auto& v : versions) EXPECT_EQ(FormatVersionWord(v.w), v.text);
}

TEST(KeldaModel, SupportedDevices) {
  struct Case {
    uint16_t cls, pc;
    bool tz8, expected;
  };
  // The columns are the class, the PC version, tz8 and the expected result. With tz8 only 0x660E
  // at exactly 0x010C passes. Without tz8, 0x6605 passes from 0x0100 to 0x010E and 0x660E is
  // refused.
  const Case cases[] = {
      {0x660E, 0x010C, true, true},  {0x660E, 0x0106, true, false},  {0x660E, 0x010D, true, false},
      {0x6605, 0x010C, true, false}, {0x6605, 0x010E, false, true},  {0x6605, 0x010F, false, false},
      {0x6605, 0x0100, false, true}, {0x6605, 0x0200, false, false}, {0x660E, 0x010C, false, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSupportedDevice(c.cls, c.pc, c.tz8), c.expected) << c.cls << " " << c.pc;
  // With the third argument left out, 0x660E at 0x010C is supported.
  EXPECT_TRUE(IsSupportedDevice(0x660E, 0x010C));
}

TEST(KeldaModel, ConfigurationWordsAndSmb) {
  // 0x0027 sets bits 0, 1, 2 and 5, which are the four flags checked next.
  const TINT_CFG_SET all = TKelda::Word2Cfg(0x0027);
  for (TINT_CFG e : {cINT_MS_14BAR, cINT_MS_TC, cINT_MS_NEG, cINT_USER_NAME}) EXPECT_TRUE(all.Contains(e));
  EXPECT_EQ(TKelda::Cfg2Word(all), 0x0027);
  EXPECT_EQ(TKelda::Cfg2Word(TKelda::Word2Cfg(0xFFFF)), 0x0027);  // bits 3, 4 and 6..15 are dropped
  EXPECT_TRUE(TKelda::Word2UserCfg(0x0101).Contains(cUSR_POWER_DOWN));
  // Of all 16 user bits only the power-down flag survives the round trip, and it packs to bit 0.
  EXPECT_EQ(TKelda::UserCfg2Word(TKelda::Word2UserCfg(0xFFFF)), 1);

  int16_t ret = 0;
  // The return value marks a negative result. ret is written for both inputs.
  EXPECT_TRUE(TKelda::ConvertSMB(ret, 0x6001));
  EXPECT_EQ(ret, -8191);
  EXPECT_FALSE(TKelda::ConvertSMB(ret, 0x1FFF));
  EXPECT_EQ(ret, 8191);
}

TEST(KeldaModel, TypeNameFollowsTheUserNameFlag) {
  TKelda k;
  k.ID_CLASS = 0x660E;
  k.LOG_NAME = "MyLogger";
  // Without the cINT_USER_NAME flag the type name is the model name of ID_CLASS, and LOG_NAME is
  // ignored.
  EXPECT_EQ(k.GetTypeName(), "LOG-TZ8");
  k.FM_INT_CFG.Include(cINT_USER_NAME);
  EXPECT_EQ(k.GetTypeName(), "MyLogger");
}

TEST(KeldaModel, FactoryDefaults) {
  TKelda k;
  k.CHANNELS[5].Info.sName = "kept";
  k.CHANNELS[5].lmValue1 = 12;
  k.CHANNELS[5].BaseInfo.sName = "gone";
  k.CHANNELS[5].Cal = {true, 1, 2, 3, 4};
  k.NAME = "x";
  k.ADC_PRETIME = 50;
  k.USR_CFG.Include(cUSR_POWER_DOWN);
  // SetDefault resets the device fields and blanks BaseInfo, DispInfo and Cal, but keeps Info and
  // lmValue1, as the checks on channel 5 show.
  k.SetDefault();
  EXPECT_EQ(k.NAME, QString(12, ' '));
  EXPECT_EQ(k.CAL_DATE, 36526.0);  // 2000-01-01
  EXPECT_EQ(k.ADC_PRETIME, 0);
  EXPECT_TRUE(k.USR_CFG.Empty());
  EXPECT_EQ(k.CHANNELS[5].Info.sName, "kept");
  EXPECT_EQ(k.CHANNELS[5].lmValue1, 12);
  // A blank record has gain 1, offset 0 and display format 0xFF.
  const TKeldaChannelInfo blank{"", "", 1.0, 0.0, 0xFF, 0};
  EXPECT_EQ(k.CHANNELS[5].BaseInfo, blank);
  EXPECT_EQ(k.CHANNELS[5].DispInfo, blank);
  EXPECT_EQ(k.CHANNELS[5].Cal, TKeldaChannelCal{});

  const TKeldaChannelInfo rh1{"RH1", "%rH", 0.1, 0, 1, 2};
  EXPECT_EQ(k.CHANNELS[5].DeviceInfo, rh1);
  const TKeldaChannelInfo bat{"BAT", "V", 0.001465, 0, 2, 3};
  EXPECT_EQ(k.CHANNELS[14].DeviceInfo, bat);
  const TKeldaChannelInfo a3{"A3", "V", 0.0006104, 0, 2, 0};
  EXPECT_EQ(k.CHANNELS[12].DeviceInfo, a3);

  TKelda other;
  // Passing false selects the other channel table. Channel 7 becomes "T" in °C with gain 0.0625,
  // and channel 12 gets format 3 instead of 2.
  other.SetDefault(false);
  const TKeldaChannelInfo t{"T", "°C", 0.0625, 0, 2, 0};
  EXPECT_EQ(other.CHANNELS[7].DeviceInfo, t);
  EXPECT_EQ(other.CHANNELS[12].DeviceInfo.nDispFmt, 3);
}

TEST(KeldaModel, ListOwnsItsModels) {
  TKeldaList list;
  // Add returns a pointer to a model that stays in the list. GetItem returns the same pointer, and
  // an index past the end throws std::out_of_range.
  TKelda* a = list.Add();
  TKelda* b = list.Add();
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItem(0), a);
  EXPECT_EQ(list.GetItem(1), b);
  EXPECT_THROW(list.GetItem(2), std::out_of_range);
}
