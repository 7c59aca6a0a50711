#pragma once
// The remembered set-up: the recording page's choices and the limits kept in the set-up program's section of the
// suite settings (RegSetup), saved when the main window closes and proposed for an inactive logger.
//
// The recording page is seen here as the plain record TRecordPageState; the page copies its controls into it and
// back.
#include <array>

#include "KeldaRegSettings.h"
#include "KeldaT9.h"
#include "SetupLimits.h"

// Kept in a namespace of its own: the recording page's own module may define the same design names.
namespace tz8::setup::remembered {

constexpr int cRECORD_ROWS = 6;
constexpr int cTICKS_PER_SECOND = 512;

struct TRecordPageState {
  std::array<int, cRECORD_ROWS> rowChoice{};                  // item index of cbx0..cbx5, -1 without selection
  std::array<int, cRECORD_ROWS> rowItems{3, 4, 3, 3, 3, 3};  // number of items of each row's combo box
  uint32_t rate1 = cTICKS_PER_SECOND, rate2 = cTICKS_PER_SECOND;  // GetRate(1), GetRate(2) in 1/512 s
  int startChoice = 0;         // 0 immediately, 1 at a time, 2 push-button, 3 control input
  bool inputChoiceEnabled = true;  // the control-input button is enabled
  bool stopAt = false;         // chkStopTime
  bool led = true;             // CheckBox1
  bool ringMemory = false;     // CheckBox2
  bool levelHigh = false;      // cbxRecLevel on item 1
  double startDate = 0, startTime = 0;  // DateTimePicker1 (whole days), DateTimePicker2 (time of day)
  double stopDate = 0, stopTime = 0;    // DateTimePicker3, DateTimePicker4
  bool limitsOn = false;       // chkLimitEn
};

// index when 0 <= index < count, else 0.
int SetComboIndex(int count, int index);
// A mode entering or leaving the limits: record modes 0..6 and alarm modes 0..4 are kept, any other becomes 0.
int ClampRecordMode(int value);
int ClampAlarmMode(int value);

// Fills the section from the page and the limits (the caller then saves the settings with SaveSettings).
void SaveSetupSettings(const TRecordPageState& page, const TSetupLimits& limits, TRegSetup& reg);

// Proposes the remembered set-up on the page for logger k; now (days since 1899-12-30) moves a start time in the
// past to now and a stop time before the start to the start (both also in reg).
void SettingsToRecordPage(TRegSetup& reg, const TKelda& k, double now, TRecordPageState& page);

// The remembered limits, modes through ClampRecordMode and ClampAlarmMode.
void LimitsFromSettings(const TRegSetup& reg, TSetupLimits& limits);

}  // namespace tz8::setup::remembered
