#pragma once
// The recording set-up page's rules without the page: what the page holds (TRecordPageValues), the check that
// decides whether it may be written and copies it into the device model (CheckRecordSetup), the copies from a
// device model and from the settings into page values, and the texts of the audit-log line.
//
// Time unit: rates and timers count ticks of 1/512 s. The logger has eight timers TMR[0..7] and sixteen tasks
// TASK[0..15]; a task holds the 1-based number of the timer that drives it (0 = off).
#include <QString>
#include <array>
#include <cstdint>

#include "KeldaT9.h"
#include "Language.h"

namespace tz8 {
struct TRegSetup;
}

namespace tz8::setup {

class TSetupLog;

constexpr int cTICKS_PER_SECOND = 512;
constexpr int cRECORD_GROUPS = 6;
// Item of the acceleration row that selects the fast peak mode.
constexpr int cITEM_FAST_PEAK = 3;

// Sensor groups (rows of the page): the channel that decides whether the group is present, the task it drives and
// the channels it stands for (Tz8 variant; row 5 exists only in the other variant).
struct TRecordGroup {
  int decidingChannel;
  int task;
  std::array<int, 4> channels;  // -1 = unused
};
extern const std::array<TRecordGroup, cRECORD_GROUPS> RecordGroups;
// The channels of row `row` (the humidity row differs between the variants).
std::array<int, 4> RecordGroupChannels(int row, bool quentrixEdition);

// What the recording page holds.
struct TRecordPageValues {
  std::array<QString, 3> t1{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")};  // h, min, s
  std::array<QString, 3> t2{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")};
  std::array<bool, cRECORD_GROUPS> groupEnabled{};
  std::array<int, cRECORD_GROUPS> groupItem{};  // 0 off, 1 t1, 2 t2, 3 fast peak (row 1); -1 no selection
  int startMode = 0;                            // radio index: 0 immediately, 1 at a time, 2 push-button, 3 input
  bool inputStartEnabled = true;                // the control-input radio button is enabled
  bool stopTicked = false;                      // "Stopp am"
  bool onlyStart = false;                       // "nur Start"
  bool ledTicked = false;                       // the LED flashes with t1
  bool ringTicked = false;                      // ring memory
  int levelItem = 0;                            // 0 "L aktiv", 1 "H aktiv"
  double startDate = 0, startTime = 0;          // date pickers (whole days used) and time pickers (fraction used)
  double stopDate = 0, stopTime = 0;
};

// An hour field is valid when its text is an integer 0..12, a minute or second field an integer 0..59.
bool IsValidHourField(const QString& text);
bool IsValidMinSecField(const QString& text);
// (h * 3600 + min * 60 + s) * 512 from the three field texts (each read as its integer value, 0 when none).
int64_t RateFromFields(const std::array<QString, 3>& fields);
// seconds := (ticks div 512) mod 60, minutes := (ticks div 30720) mod 60, hours := ticks div 1843200.
std::array<QString, 3> FieldsFromRate(uint32_t ticks);

// hours "h" minutes "m" seconds "s" (0h0m1s).
QString RateText(uint32_t ticks);
// "start:..." with the stop and ring-memory parts, from the device model's recording fields.
QString RecordModeText(const TKelda& kelda);

// Whole days of the date + the time of day of the time (both days since 1899-12-30).
double CombineDateTime(double date, double time);

// The result of CheckRecordSetup: ok, or the message of the first failing rule.
struct TRecordCheck {
  bool ok = false;
  const TResString* message = nullptr;
};

// The rules in their order; writes the timers, tasks, start and stop fields and options into kelda (fields written
// before a failing rule stay written) and the log texts into log. now: days since 1899-12-30.
TRecordCheck CheckRecordSetup(const TRecordPageValues& page, TKelda& kelda, double now, TSetupLog& log,
                              bool quentrixEdition = true);

// The page values a device model shows (DeviceToRecordPage): start and stop, options, the items of the groups
// present (enabled copied from the model), the rates.
TRecordPageValues DeviceToRecordValues(const TKelda& kelda, bool quentrixEdition = true);
// The page values the settings propose for a logger read as inactive (SettingsToRecordPage); adjusts the start and
// stop times of the settings record (a start in the past becomes now, a stop before the start the start).
TRecordPageValues SettingsToRecordValues(TRegSetup& settings, const TKelda& kelda, double now,
                                         bool quentrixEdition = true);
// The settings record from the page (SaveSetupSettings without the limits).
void RecordValuesToSettings(const TRecordPageValues& page, TRegSetup& settings);

// index when 0 <= index < count, else 0.
int SetComboIndex(int count, int index);
// The number of items of a group's combo box (the acceleration row has the fast peak item).
int GroupItemCount(int row);

}  // namespace tz8::setup
