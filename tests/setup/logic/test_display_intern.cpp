// View codes of the display page, the internal page's sensor words and the shock wizard's limits.
#include <gtest/gtest.h>

#include "DisplayCodes.h"
#include "InternSettings.h"
#include "LimitsModel.h"
#include "ShockLimits.h"

using namespace tz8;
using namespace tz8::setup;

namespace {

// Starts from a model with every channel enabled, then disables the listed ones.
TKelda LoggerWithout(std::initializer_list<int> missing) {
  TKelda k;
  for (auto& c : k.CHANNELS) c.bEnabled = true;
  for (int ch : missing) k.CHANNELS[size_t(ch)].bEnabled = false;
  return k;
}

TEST(DisplayCodes, WriteAndReadLineCodes) {
  const TKelda k = LoggerWithout({4});
  // With the blank entry, entry 0 is blank and the following entries hold channel numbers in
  // order, so entry 1 is channel 0 and channel 4 is skipped.
  const auto line = DisplayEntryNumbers(k, true);
  ASSERT_EQ(line.size(), 15u);  // blank + 14 channels
  EXPECT_EQ(line[0], cVIEW_EMPTY);
  EXPECT_EQ(line[4], 3);
  EXPECT_EQ(line[5], 5);  // channel 4 missing

  // A code holds the channel number in its low bits and the kind in its top two bits (L2 adds
  // 0x40, L1 adds 0x80, kind 0 adds nothing): 0x43 is channel 3 | 0x40, 0x85 is channel 5 | 0x80;
  // a blank entry or no selection gives 0xFE.
  EXPECT_EQ(ViewCode(line, 0, 0), 0xFE);   // blank entry
  EXPECT_EQ(ViewCode(line, -1, 2), 0xFE);  // nothing selected
  EXPECT_EQ(ViewCode(line, 4, 2), 0x43);   // channel 3, L2
  EXPECT_EQ(ViewCode(line, 5, 1), 0x85);   // channel 5, L1
  EXPECT_EQ(ViewCode(line, 1, 0), 0x00);

  struct Case {
    uint8_t code;
    int entry, kind;
  };
  // On reading, 0xC3 (both top bits) counts as kind 1. Codes for the disabled channel 4, or for
  // channel 15, which has no entry, fall back to entry 0, the blank one, with kind 0.
  for (const Case& c : {Case{0xFE, 0, 0}, Case{0x85, 5, 1}, Case{0x43, 4, 2}, Case{0xC3, 4, 1}, Case{0x03, 4, 0},
                        Case{0x04, 0, 0} /* not enabled */, Case{0x84, 0, 0}, Case{0x0F, 0, 0}}) {
    const TViewChoice v = SelectViewCode(line, c.code);
    EXPECT_EQ(v.entry, c.entry) << int(c.code);
    EXPECT_EQ(v.kind, c.kind) << int(c.code);
  }
  // The channel display has no blank entry: a code it cannot show selects its first channel; $FE is read by its low
  // four bits as channel 14.
  const auto single = DisplayEntryNumbers(k, false);
  EXPECT_EQ(single.front(), 0);
  EXPECT_EQ(SelectViewCode(single, 0x04).entry, 0);
  EXPECT_EQ(SelectViewCode(single, 0xFE).entry, 13);
  EXPECT_EQ(SelectViewCode(single, 0x0E).entry, 13);
  EXPECT_EQ(ViewIndex(2, 3), 6);
}

TEST(InternSettings, SensorWordsAndTheirCheck) {
  TKelda k;
  TInternPageState p;
  p.sn = 4711;
  p.active[4] = true;  // light active without hardware: refused
  // The refusal still leaves the serial number and both sensor words written into k; light is bit
  // 0x0200, and bit 0x4000 is set in both words in every result shown.
  EXPECT_FALSE(PageToIntern(p, k));
  EXPECT_EQ(k.FM_SN, 4711u);
  EXPECT_EQ(k.FM_INT_CHANNEL_ACTIVE, 0x4200);
  EXPECT_EQ(k.FM_INT_CHANNEL_HW, 0x4000);

  p.hw[4] = true;
  p.b14Bar = true;
  p.bUserName = true;
  p.accu = 99999;
  p.name = "Kühlhaus";
  p.bDefault = true;
  ASSERT_TRUE(PageToIntern(p, k));
  EXPECT_EQ(k.FM_INT_CHANNEL_ACTIVE, 0x4200);
  EXPECT_EQ(k.FM_INT_CHANNEL_HW, 0x4200);
  EXPECT_TRUE(k.FM_INT_CFG.Contains(cINT_MS_14BAR));
  EXPECT_TRUE(k.FM_INT_CFG.Contains(cINT_USER_NAME));
  EXPECT_FALSE(k.FM_INT_CFG.Contains(cINT_MS_TC));
  EXPECT_EQ(k.FM_ACCU, 0xFFFF);  // five digits do not wrap around the word
  EXPECT_EQ(k.LOG_NAME, "Kühlhaus");
  EXPECT_TRUE(k.bDefault);

  // A default page clears every configuration flag and leaves only bit 0x4000 in both words.
  ASSERT_TRUE(PageToIntern(TInternPageState{}, k));
  EXPECT_EQ(k.FM_INT_CHANNEL_ACTIVE, 0x4000);
  EXPECT_EQ(k.FM_INT_CHANNEL_HW, 0x4000);
  EXPECT_TRUE(k.FM_INT_CFG.Empty());

  // An item shows ticked only when all its bits are set.
  k.FM_INT_CHANNEL_HW = 0x4080;
  k.FM_INT_CHANNEL_ACTIVE = 0x7FFF;
  k.FM_INT_CFG = {cINT_MS_TC, cINT_MS_NEG};
  k.SN = 99;
  // The page's serial number is read from SN, here 99.
  const TInternPageState back = InternToPage(k);
  EXPECT_FALSE(back.hw[3]);
  EXPECT_TRUE(back.active[3]);
  EXPECT_EQ(back.active, (std::array<bool, 6>{true, true, true, true, true, true}));
  EXPECT_FALSE(back.b14Bar);
  EXPECT_TRUE(back.bTempComp);
  EXPECT_TRUE(back.bNegated);
  EXPECT_EQ(back.sn, 99u);
  EXPECT_FALSE(back.bDefault);
}

// Channels 2 to 4 get record mode 4, alarm mode 0, and limits of minus and plus the threshold's
// magnitude, so -3 and 3 both give -3 and 3; every other channel keeps all four values.
TEST(ShockLimits, TheAccelerationChannelsGetTheThreshold) {
  TLimitsEdit limits;
  for (int ch = 0; ch < cKELDA_CHANNELS; ++ch) {
    limits.RL_EXT[size_t(ch)] = 1;
    limits.AL_EXT[size_t(ch)] = 2;
    limits.Value1[size_t(ch)] = float(ch);
    limits.Value2[size_t(ch)] = float(ch) + 10;
  }
  const TLimitsEdit before = limits;
  struct Case {
    double threshold;
    float l1, l2;
  };
  // 2.0000001 is compared with its own float conversion, so the limits are stored as the threshold
  // converted to float.
  for (const Case& c : {Case{-3, -3, 3}, Case{3, -3, 3}, Case{0, 0, 0}, Case{2.0000001, -2.0000001f, 2.0000001f}}) {
    limits = before;
    ApplyShockLimits(limits, c.threshold);
    for (int ch = 0; ch < cKELDA_CHANNELS; ++ch) {
      const size_t i = size_t(ch);
      if (ch >= 2 && ch <= 4) {
        EXPECT_EQ(limits.RL_EXT[i], 4);
        EXPECT_EQ(limits.AL_EXT[i], 0);
        EXPECT_EQ(limits.Value1[i], c.l1);
        EXPECT_EQ(limits.Value2[i], c.l2);
      } else {
        EXPECT_EQ(limits.RL_EXT[i], before.RL_EXT[i]);
        EXPECT_EQ(limits.AL_EXT[i], before.AL_EXT[i]);
        EXPECT_EQ(limits.Value1[i], before.Value1[i]);
        EXPECT_EQ(limits.Value2[i], before.Value2[i]);
      }
    }
  }
}

}  // namespace

// Only decimal digits are accepted, at most ten characters and at most 4294967295: "0004711"
// passes, "00000000001" fails on length although its value is 1, and a sign, a space, a letter or
// empty text all fail, with sn left at 0.
TEST(InternSettings, SerialNumberFieldHoldsOnlyWhatTheSerialWordHolds) {
  struct TCase {
    const char* text;
    bool valid;
    uint32_t sn;
  };
  for (const TCase c :
       {TCase{"0", true, 0}, TCase{"4711", true, 4711}, TCase{"0004711", true, 4711},
        TCase{"4294967295", true, 4294967295u}, TCase{"4294967296", false, 0}, TCase{"9999999999", false, 0},
        TCase{"18446744073709551617", false, 0}, TCase{"00000000001", false, 0}, TCase{"", false, 0},
        TCase{"-1", false, 0}, TCase{"+5", false, 0}, TCase{" 5", false, 0}, TCase{"12a", false, 0}}) {
    uint32_t sn = 0;
    EXPECT_EQ(SerialNumberFromText(QString::fromLatin1(c.text), sn), c.valid) << c.text;
    EXPECT_EQ(sn, c.sn) << c.text;
  }
}
