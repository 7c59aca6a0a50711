/*
 * Saves the recording page's choices and the edited limits into the remembered set-up section, and
 * loads them back for an inactive logger. Both directions pass every mode through the clamp
 * helpers, so a stored out-of-range mode comes back as 0. Rates are held in the section as whole
 * seconds and on the page in 1/512 s ticks. SettingsToRecordPage also rewrites reg's start and
 * stop times.
 */
#include "SetupDefaults.h"

#include <cmath>

namespace tz8::setup::remembered {

// Any index outside 0..count-1 falls back to item 0. For example, SetComboIndex(3, 5) gives 0, and
// so does -1 (no selection).
int SetComboIndex(int count, int index) { return index >= 0 && index < count ? index : 0; }
int ClampRecordMode(int value) { return value >= 0 && value <= 6 ? value : 0; }
int ClampAlarmMode(int value) { return value >= 0 && value <= 4 ? value : 0; }

void SaveSetupSettings(const TRecordPageState& page, const TSetupLimits& limits, TRegSetup& reg) {
  // Only rows 0..4 are taken from the page, and slot 5 is always stored as 0.
  for (int r = 0; r < 5; ++r) reg.Rec[size_t(r)] = page.rowChoice[size_t(r)];
  reg.Rec[5] = 0;
  // Integer division drops any fraction of a second. For example, 1024 ticks store as 2 and 700
  // ticks store as 1.
  reg.RecRate1 = int(page.rate1 / cTICKS_PER_SECOND);
  reg.RecRate2 = int(page.rate2 / cTICKS_PER_SECOND);
  // Choice 3 (control input) is kept only while its button is enabled, and any other value becomes
  // 0 (start immediately).
  if (page.startChoice == 1 || page.startChoice == 2)
    reg.RecMode = page.startChoice;
  else if (page.startChoice == 3 && page.inputChoiceEnabled)
    reg.RecMode = 3;
  else
    reg.RecMode = 0;
  reg.RecStop = page.stopAt;
  reg.RecLED = page.led;
  reg.RecMem = page.ringMemory;
  reg.RecLevelH = page.levelHigh;
  // The date picker supplies the whole days and the time picker only its fraction of a day. For
  // example, date 45000.7 and time 0.25 store as 45000.25.
  reg.RecStartTime = std::trunc(page.startDate) + (page.startTime - std::floor(page.startTime));
  reg.RecStopTime = std::trunc(page.stopDate) + (page.stopTime - std::floor(page.stopTime));
  reg.RecLimit = page.limitsOn;
  for (size_t i = 0; i < size_t(cKELDA_CHANNELS); ++i) {
    reg.Limit_RL_EXT[i] = ClampRecordMode(limits.RL_EXT[i]);
    reg.Limit_AL_EXT[i] = ClampAlarmMode(limits.AL_EXT[i]);
    reg.Limit_Value[i] = limits.Value1[i];
    reg.Limit_ValueH[i] = limits.Value2[i];
  }
}

void SettingsToRecordPage(TRegSetup& reg, const TKelda& k, double now, TRecordPageState& page) {
  // Stored indices go through SetComboIndex against each row's item count, so a value too large
  // for its combo box shows item 0.
  for (int r = 0; r < cRECORD_ROWS; ++r)
    page.rowChoice[size_t(r)] = SetComboIndex(page.rowItems[size_t(r)], reg.Rec[size_t(r)]);
  // Rows of groups the logger lacks go back to "aus"; the light row always does.
  const auto lacks = [&k](int ch) { return !k.CHANNELS[size_t(ch)].bEnabled; };
  // Each row is tied to one channel's enabled flag: row 0 to channel 0, row 1 to 2, row 2 to 5,
  // row 4 to 10 and row 5 to 7.
  if (lacks(0)) page.rowChoice[0] = 0;
  if (lacks(2)) page.rowChoice[1] = 0;
  if (lacks(5)) page.rowChoice[2] = 0;
  page.rowChoice[3] = 0;
  if (lacks(10)) page.rowChoice[4] = 0;
  if (lacks(7)) page.rowChoice[5] = 0;
  // Whole seconds are turned back into ticks, so 2 becomes 1024.
  page.rate1 = uint32_t(reg.RecRate1) * cTICKS_PER_SECOND;
  page.rate2 = uint32_t(reg.RecRate2) * cTICKS_PER_SECOND;
  page.startChoice = reg.RecMode >= 0 && reg.RecMode <= 3 ? reg.RecMode : 0;
  page.stopAt = reg.RecStop;
  page.led = reg.RecLED;
  page.ringMemory = reg.RecMem;
  page.levelHigh = reg.RecLevelH;
  // reg itself is changed here: a start in the past moves to now, then a stop before that start
  // moves to the start. The order matters, because the stop is compared with the already corrected
  // start.
  if (reg.RecStartTime < now) reg.RecStartTime = now;
  if (reg.RecStopTime < reg.RecStartTime) reg.RecStopTime = reg.RecStartTime;
  // The combined day value is split into whole days and the fraction of a day. For example,
  // 45000.25 gives date 45000 and time 0.25.
  page.startDate = std::trunc(reg.RecStartTime);
  page.startTime = reg.RecStartTime - page.startDate;
  page.stopDate = std::trunc(reg.RecStopTime);
  page.stopTime = reg.RecStopTime - page.stopDate;
}

void LimitsFromSettings(const TRegSetup& reg, TSetupLimits& limits) {
  for (size_t i = 0; i < size_t(cKELDA_CHANNELS); ++i) {
    limits.RL_EXT[i] = ClampRecordMode(reg.Limit_RL_EXT[i]);
    limits.AL_EXT[i] = ClampAlarmMode(reg.Limit_AL_EXT[i]);
    limits.Value1[i] = reg.Limit_Value[i];
    limits.Value2[i] = reg.Limit_ValueH[i];
  }
}

}  // namespace tz8::setup::remembered
