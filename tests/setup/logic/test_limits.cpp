// The edited limits: clamping of modes, what command 2 stores per channel with "Limits aktiv" ticked or not, the
// audit-log texts, the rows and their heights.
#include <gtest/gtest.h>

#include "KeldaRegSettings.h"
#include "LimitsModel.h"
#include "QStringPrinter.h"
#include "SetupLog.h"

using namespace tz8;
using namespace tz8::setup;

TEST(Limits, ModesAreClamped) {
  EXPECT_EQ(ClampLimitMode(TLimitKind::Record, 6), 6);
  EXPECT_EQ(ClampLimitMode(TLimitKind::Record, 7), 0);
  EXPECT_EQ(ClampLimitMode(TLimitKind::Record, 9), 0);
  EXPECT_EQ(ClampLimitMode(TLimitKind::Alarm, 4), 4);
  EXPECT_EQ(ClampLimitMode(TLimitKind::Alarm, 5), 0);
  EXPECT_EQ(ClampLimitMode(TLimitKind::Alarm, -1), 0);

  TRegSetup s;
  s.Limit_RL_EXT[3] = 9;
  s.Limit_AL_EXT[3] = 2;
  s.Limit_Value[3] = 1.5f;
  TLimitsEdit e;
  e.FromSettings(s);
  EXPECT_EQ(e.RL_EXT[3], 0);
  EXPECT_EQ(e.AL_EXT[3], 2);
  EXPECT_EQ(e.Value1[3], 1.5f);

  TKelda k;
  k.STATE = 0;
  k.CHANNELS[2].lmRec = 9;
  k.CHANNELS[2].lmAlarm = 3;
  k.CHANNELS[2].lmValue2 = 4.0f;
  e.FromDevice(k);
  EXPECT_EQ(e.RL_EXT[2], 0);
  EXPECT_EQ(e.AL_EXT[2], 3);
  EXPECT_EQ(e.Value2[2], 4.0f);
  EXPECT_EQ(e.AL_EXT[3], 0);  // an active logger replaces every channel
  // An inactive logger keeps the limits the window has.
  e.AL_EXT[3] = 2;
  k.STATE = cSTATE_INACTIVE;
  e.FromDevice(k);
  EXPECT_EQ(e.AL_EXT[3], 2);
}

TEST(Limits, ToDeviceAndLogTexts) {
  TKelda k;
  for (int ch : {0, 1, 2, 5}) k.CHANNELS[size_t(ch)].bEnabled = true;
  TLimitsEdit e;
  e.Mode = cLM_EXT;
  e.RL_EXT = {1, 3, 0, 9, 0, 5};
  e.AL_EXT = {0, 0, 4, 2, 0, 0};
  e.Value1 = {10, 11, 12, 13, 14, 15};
  e.Value2 = {20, 21, 22, 23, 24, 25};

  TSetupLog log;
  e.ToDevice(k, true, log);
  EXPECT_TRUE(k.CHANNELS[0].bLimit);
  EXPECT_EQ(k.CHANNELS[0].lmRec, 1);
  EXPECT_EQ(k.CHANNELS[0].lmValue1, 10.0f);
  EXPECT_TRUE(k.CHANNELS[2].bLimit);
  EXPECT_EQ(k.CHANNELS[2].lmAlarm, 4);
  EXPECT_FALSE(k.CHANNELS[3].bLimit);  // not enabled
  EXPECT_EQ(k.CHANNELS[3].lmAlarm, 0);
  EXPECT_EQ(k.CHANNELS[3].lmValue1, 0.0f);
  const QStringList& texts = log.Slots();
  EXPECT_EQ(texts[1], ", RL:<L2, L2=20");                      // record 1: only L2
  EXPECT_EQ(texts[2], ", RL:>L1 and <L2, L1=11, L2=21");       // record 3: L1 and L2
  EXPECT_EQ(texts[3], ", AL:<L1 or >L2, L1=12, L2=22");        // alarm 4
  EXPECT_EQ(texts[6], ", RL:start>L1 stop<L2, L1=15, L2=25");  // record 5
  EXPECT_TRUE(texts[4].isEmpty());

  // "Limits aktiv" unticked: every channel without limits, whatever the table holds.
  TSetupLog none;
  e.ToDevice(k, false, none);
  for (const auto& c : k.CHANNELS) {
    EXPECT_FALSE(c.bLimit);
    EXPECT_EQ(c.lmRec, 0);
    EXPECT_EQ(c.lmAlarm, 0);
    EXPECT_EQ(c.lmValue1, 0.0f);
    EXPECT_EQ(c.lmValue2, 0.0f);
  }
  EXPECT_TRUE(none.Slots().isEmpty());
  EXPECT_EQ(LimitModeLogText(TLimitKind::Record, 3, cLM_NEW), "");
  EXPECT_EQ(LimitModeLogText(TLimitKind::Record, 2, cLM_NEW), ">L1");
}

TEST(Limits, RowsAndHeights) {
  TKelda k;
  for (int ch = 0; ch < 15; ++ch) k.CHANNELS[size_t(ch)].bEnabled = true;
  for (int ch = 0; ch <= 13; ++ch) EXPECT_TRUE(ChannelMayHaveLimit(k, ch)) << ch;
  EXPECT_FALSE(ChannelMayHaveLimit(k, 14));  // the battery has no limit row
  k.CHANNELS[4].bEnabled = false;
  EXPECT_FALSE(ChannelMayHaveLimit(k, 4));

  EXPECT_EQ(LimitRowLayout(340, 5).rowHeight, 30);
  EXPECT_FALSE(LimitRowLayout(340, 5).scrollBar);
  EXPECT_EQ(LimitRowLayout(300, 14).rowHeight, 25);
  EXPECT_TRUE(LimitRowLayout(300, 14).scrollBar);
  EXPECT_EQ(LimitRowLayout(40 + 27 * 6, 5).rowHeight, 27);
  EXPECT_FALSE(LimitRowLayout(40 + 27 * 6, 5).scrollBar);
  EXPECT_EQ(LimitRowLayout(0, 0).rowHeight, 25);  // no room at all

  TLimitsEdit e;
  e.AL_EXT[2] = 1;
  EXPECT_TRUE(e.ChannelHasLimit(k, 2));
  EXPECT_FALSE(e.ChannelHasLimit(k, 3));
  EXPECT_FALSE(e.ChannelHasLimit(k, 15));
}
