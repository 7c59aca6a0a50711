// The information area's texts: state, free memory with its forecast, clock difference, version, channel places
// and values.
#include <gtest/gtest.h>

#include <cmath>

#include "DeviceInfo.h"
#include "KeldaDateTime.h"
#include "KeldaT9.h"
#include "QStringPrinter.h"

using namespace tz8;
using namespace tz8::setup;

namespace {

// Pressure at 1 s: 2 bytes per second.
TKelda Recording() {
  // Task value 1 uses TMR[0], and 512 timer ticks make one second.
  TKelda k;
  k.TASK[0] = 1;
  k.TMR[0] = 512;
  return k;
}

}  // namespace

// Each case sets state, record control, start mode and the two page registers, then checks both
// state texts and the free-memory text with its forecast bracket.
TEST(DeviceInfo, StateAndFreeMemory) {
  struct Case {
    const char* what;
    uint8_t state, recCtrl, startMode;
    uint16_t recPage, stopPage;
    QString stateText, stateEx, free;
  };
  const double start = EncodeDateTime(2026, 7, 1, 8, 30, 0);
  // With the ring wrapped (record page 8000, stop page 100), 8192 - 8000 + 100 = 292 pages are
  // free: 3% after truncation, 10 h. Before the stop page (100 to 4196) 4096 pages are free, which
  // is 50%. Equal pages count as all memory free. Inactive and memory-full states show no bracket,
  // and memory full shows 0%.
  const Case cases[] = {
      {"inactive", cSTATE_INACTIVE, cREC_CTRL_RECORDING, 1, 0, 0, "inaktiv", "", "100%"},
      {"waiting for a time", 0, cREC_CTRL_WAITING, cSTART_AT_TIME, 0, 0, "Aufzeichnung startet", "am 2026-07-01 08:30",
       "100% [12 Tage]"},
      {"waiting for the button", 0, cREC_CTRL_WAITING, cSTART_BY_BUTTON, 0, 0, "Aufzeichnung startet", "durch Taster",
       "100% [12 Tage]"},
      {"waiting for the input", 0, cREC_CTRL_WAITING, cSTART_BY_INPUT, 0, 0, "Aufzeichnung startet",
       "durch Steuereingang", "100% [12 Tage]"},
      {"waiting, other mode", 0, cREC_CTRL_WAITING, cSTART_IMMEDIATELY, 0, 0, "?", "", "100% [12 Tage]"},
      {"recording, ring wrapped", 0, cREC_CTRL_RECORDING, 1, 8000, 100, "Aufzeichnung aktiv", "", "3% [10 h]"},
      {"recording, same pages", 0, cREC_CTRL_RECORDING, 1, 500, 500, "Aufzeichnung aktiv", "", "100% [12 Tage]"},
      {"recording, before the stop page", 0, cREC_CTRL_RECORDING, 1, 100, 4196, "Aufzeichnung aktiv", "",
       "50% [6 Tage]"},
      {"memory full", 0, cREC_CTRL_MEMORY_FULL, 1, 0, 0, "inaktiv", "", "0%"},
      {"neither", 0, 0, 1, 0, 0, "inaktiv", "", "100% [12 Tage]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TKelda k = Recording();
    k.STATE = c.state;
    k.REC_CTRL = c.recCtrl;
    k.REC_STARTMODE = c.startMode;
    // The encoded start time appears in the waiting-for-a-time text as year-month-day hour:minute.
    k.REC_STARTTIME = start;
    k.REC_PAGE = c.recPage;
    k.STOP_PAGE = c.stopPage;
    const TStateText s = StateText(k);
    EXPECT_EQ(s.state, c.stateText);
    EXPECT_EQ(s.stateEx, c.stateEx);
    EXPECT_EQ(FreeMemoryText(k), c.free);
  }
  // 292 pages at 2 bytes per second: 1069056 * 292 / 8192 s = 38106 s = 10 h.
  TKelda k = Recording();
  EXPECT_EQ(MemoryForecastText(k, 292), "[10 h]");
  // No task on: no data rate, the bracket holds 0 min; a task naming a timer beyond the eight gives rate 0.
  k.TASK[0] = 0;
  EXPECT_EQ(MemoryForecastText(k, 8192), "[0 min]");
  k.TASK[0] = 9;
  // Task index 16 lies past the sixteen tasks and also gives rate 0.
  EXPECT_EQ(TaskRate(k, 0), 0u);
  EXPECT_EQ(TaskRate(k, 16), 0u);
}

// An invalid difference shows "?"; below 100 s it shows plain seconds with a sign; up to 86399 s
// it shows hh:mm:ss; a day or more shows whole hours after ">", so 86400 s gives 24h and -90000 s
// gives -25h.
TEST(DeviceInfo, ClockDifference) {
  struct Case {
    bool valid;
    int32_t d;
    QString text;
  };
  const Case cases[] = {
      {false, 5, "?"},           {true, 99, "99s"},         {true, -5, "-5s"},     {true, 100, "00:01:40"},
      {true, -100, "-00:01:40"}, {true, 86399, "23:59:59"}, {true, 86400, ">24h"}, {true, -90000, ">-25h"},
  };
  for (const auto& c : cases) {
    TKelda k;
    k.VALID_DIFFTIME = c.valid;
    k.DIFFTIME = c.d;
    EXPECT_EQ(TimeDiffText(k), c.text) << c.d;
  }
}

TEST(DeviceInfo, ChannelPlacesValuesAndVersion) {
  TKelda k;
  for (int ch : {0, 1, 5, 6, 14}) k.CHANNELS[size_t(ch)].bEnabled = true;
  // Enabled channels 0, 1, 5 and 6 get the consecutive places 0 to 3, but channel 14 gets 14
  // rather than 4; every channel that is not enabled gets cNO_POSITION.
  const auto pos = ChannelPositions(k);
  EXPECT_EQ(pos[0], 0);
  EXPECT_EQ(pos[1], 1);
  EXPECT_EQ(pos[5], 2);
  EXPECT_EQ(pos[6], 3);
  EXPECT_EQ(pos[14], 14);
  for (int ch : {2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 15}) EXPECT_EQ(pos[size_t(ch)], cNO_POSITION) << ch;

  // The high byte of ID_VER (1) and its low byte (12) form "1.12"; ID_CLASS 0x660E is shown in
  // decimal as 26126.
  k.ID_VER = 0x010C;
  k.ID_CLASS = 0x660E;
  EXPECT_EQ(VersionText(k), "1.12 [26126]");

  k.CHANNELS[0].Info.sName = "p";
  k.CHANNELS[0].Info.sUnit = "mbar";
  k.CHANNELS[0].Info.dGain = 0.5;
  k.CHANNELS[0].Info.nDispFmt = 1;
  // The raw value 2001 times gain 0.5 gives 1000.5, printed with the one decimal of format 1 after
  // "= " and followed by the unit.
  k.CHANNELS[0].iValue = 2001;
  EXPECT_EQ(ChannelValueText(k, 0), "= 1000.5 mbar");
  k.CHANNELS[0].Info.sName.clear();  // no name: "?"
  EXPECT_EQ(ChannelValueText(k, 0), "= ?");
  k.CHANNELS[0].Info.sName = "p";
  k.CHANNELS[0].Info.dGain = std::nan("");  // no number: "?"
  EXPECT_EQ(ChannelValueText(k, 0), "= ?");
}
