/*
 * Validates the recording page and translates it into the device model's timers, tasks, start/stop
 * fields and options. CheckRecordSetup applies the rules in a fixed order, writing fields and log
 * texts as it goes, and returns the first failure. DeviceToRecordValues and SettingsToRecordValues
 * fill page values from a logger or from the saved settings, and RecordValuesToSettings stores the
 * page back. RecordGroups ties each page row to its deciding channel and task slot, and both
 * directions index it by row.
 */
#include "RecordSetup.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

#include "KeldaDateTime.h"
#include "KeldaRegSettings.h"
#include "SetupLog.h"
#include "SetupTexts.h"

namespace tz8::setup {

// Each row is {deciding channel, TASK index, channels logged or shown}. The TASK index is what
// CheckRecordSetup writes and DeviceToRecordValues reads back, so changing it here changes both
// directions.
const std::array<TRecordGroup, cRECORD_GROUPS> RecordGroups = {{
    {0, 0, {0, 1, -1, -1}},     // pressure
    {2, 1, {2, 3, 4, -1}},      // acceleration
    {5, 2, {5, 7, -1, -1}},     // humidity
    {9, 3, {9, -1, -1, -1}},    // light
    {10, 5, {10, 11, 12, 13}},  // analog inputs
    {7, 7, {7, -1, -1, -1}},    // A1/A2 (other variant only)
}};

std::array<int, 4> RecordGroupChannels(int row, bool quentrixEdition) {
  // The `.at` call throws std::out_of_range for a row outside 0..5.
  if (row == 2 && !quentrixEdition) return {5, 6, -1, -1};
  return RecordGroups.at(size_t(row)).channels;
}

namespace {

bool IsIntegerIn(const QString& text, int low, int high) {
  // An empty field or one that is not an integer fails toInt, so it is invalid rather than read as
  // 0.
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok && v >= low && v <= high;
}

// Returns int64_t so that the multiplication in RateFromFields cannot overflow int. An unreadable
// field counts as 0.
int64_t FieldValue(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : 0;
}

// Only the time of day is formatted; the date is dropped.
QString TimeText(double dateTime) { return FormatDateTime(QStringLiteral("HH:mm"), dateTime); }

}  // namespace

bool IsValidHourField(const QString& text) { return IsIntegerIn(text, 0, 12); }
bool IsValidMinSecField(const QString& text) { return IsIntegerIn(text, 0, 59); }

int64_t RateFromFields(const std::array<QString, 3>& fields) {
  // The fields are not range-checked here. Example: "0", "1", "30" gives (0 + 60 + 30) * 512 =
  // 46080 ticks. The largest valid entry, 12h59m59s, gives 46799 * 512 = 23961088, which fits in
  // uint32_t.
  return (FieldValue(fields[0]) * 3600 + FieldValue(fields[1]) * 60 + FieldValue(fields[2])) * cTICKS_PER_SECOND;
}

std::array<QString, 3> FieldsFromRate(uint32_t ticks) {
  // 1843200 is 3600 * 512 and 30720 is 60 * 512. Hours are not wrapped, and a tick count that is
  // not a whole number of seconds loses its remainder. Example: 46080 gives "0", "1", "30".
  return {QString::number(ticks / 1843200u), QString::number((ticks / 30720u) % 60u),
          QString::number((ticks / 512u) % 60u)};
}

QString RateText(uint32_t ticks) {
  // Same split as FieldsFromRate. Example: 46080 gives "0h1m30s".
  return QString::number(ticks / 1843200u) + QLatin1Char('h') + QString::number((ticks / 30720u) % 60u) +
         QLatin1Char('m') + QString::number((ticks / 512u) % 60u) + QLatin1Char('s');
}

QString RecordModeText(const TKelda& kelda) {
  QString text = QStringLiteral("start:");
  // A start mode outside the four cases adds nothing after "start:".
  switch (kelda.REC_STARTMODE) {
    case cSTART_IMMEDIATELY:
      text += QStringLiteral("immediately");
      break;
    case cSTART_AT_TIME:
      text += QStringLiteral("at") + TimeText(kelda.REC_STARTTIME);
      break;
    case cSTART_BY_BUTTON:
      text += QStringLiteral("by_push-button");
      break;
    case cSTART_BY_INPUT:
      text += (kelda.REC_OPT & cREC_OPT_INPUT_HIGH) ? QStringLiteral("by_H-input") : QStringLiteral("by_L-input");
      break;
    default:
      break;
  }
  switch (kelda.REC_STOPMODE) {
    case cSTOP_AT_TIME:
      text += QStringLiteral(", stop:at") + TimeText(kelda.REC_STOPTIME);
      break;
    case cSTOP_BY_BUTTON:
      if (kelda.REC_OPT & 0x04) text += QStringLiteral(", stop:by_push-button");
      break;
    case cSTOP_BY_INPUT:
      // With the input-high option the stop text names the L-input, while the start text above
      // names the H-input; without it, the two are swapped.
      text += (kelda.REC_OPT & cREC_OPT_INPUT_HIGH) ? QStringLiteral(", stop:by_L-input")
                                                    : QStringLiteral(", stop:by_H-input");
      break;
    default:
      break;
  }
  // The ring-buffer part is added unless the ring-off bit is set.
  if (!(kelda.REC_OPT & cREC_OPT_RING_OFF)) text += QStringLiteral(", options:ring_buffer");
  return text;
}

double CombineDateTime(double date, double time) {
  // Takes the whole days of date and the fraction of time. Example: date 45000.7 and time 12.25
  // give 45000.25. A negative time such as -0.25 contributes 0.75, because of floor.
  const double day = std::floor(date);
  const double fraction = time - std::floor(time);
  return day + fraction;
}

// Order: rate t1, rate t2, log of the rates, start/stop fields and options, start time, stop time,
// log of the mode, tasks, and finally the something-records rule. An early return leaves the
// fields before it written and the log texts before it added.
TRecordCheck CheckRecordSetup(const TRecordPageValues& page, TKelda& kelda, double now, TSetupLog& log,
                              bool quentrixEdition) {
  // 1..3: the rates.
  if (!IsValidHourField(page.t1[0]) || !IsValidMinSecField(page.t1[1]) || !IsValidMinSecField(page.t1[2]))
    return {false, &rsErrRate};
  const int64_t t1 = RateFromFields(page.t1);
  // 0h0m0s and any rate below one second (512 ticks) are refused. TMR[0] is written only after t1
  // passes.
  if (t1 < cTICKS_PER_SECOND) return {false, &rsErrRate};
  kelda.TMR[0] = uint32_t(t1);
  // t2's fields go through RateFromFields only, so the one-second minimum is the only rule applied
  // to t2.
  const int64_t t2 = RateFromFields(page.t2);
  if (t2 < cTICKS_PER_SECOND) return {false, &rsErrRate};
  kelda.TMR[1] = uint32_t(t2);
  log.LogAdd(-1, QStringLiteral("RATE:t1=") + RateText(uint32_t(t1)) + QStringLiteral(",t2=") + RateText(uint32_t(t2)));

  // 5..8: start, stop and options.
  kelda.REC_STARTTIME = CombineDateTime(page.startDate, page.startTime);
  kelda.REC_STOPTIME = CombineDateTime(page.stopDate, page.stopTime);
  // Radio index 1..3 selects at-time, push-button or input; 0 and any other index mean
  // immediately.
  switch (page.startMode) {
    case 1:
      kelda.REC_STARTMODE = cSTART_AT_TIME;
      break;
    case 2:
      kelda.REC_STARTMODE = cSTART_BY_BUTTON;
      break;
    case 3:
      kelda.REC_STARTMODE = cSTART_BY_INPUT;
      break;
    default:
      kelda.REC_STARTMODE = cSTART_IMMEDIATELY;
      break;
  }
  // A timed stop needs a timed start and the stop box. A push-button start stops by button unless
  // "only start" is ticked. An input start always stops by input.
  kelda.REC_STOPMODE = cSTOP_NONE;
  if (kelda.REC_STARTMODE == cSTART_AT_TIME && page.stopTicked) kelda.REC_STOPMODE = cSTOP_AT_TIME;
  if (kelda.REC_STARTMODE == cSTART_BY_BUTTON) kelda.REC_STOPMODE = page.onlyStart ? cSTOP_NONE : cSTOP_BY_BUTTON;
  if (kelda.REC_STARTMODE == cSTART_BY_INPUT) kelda.REC_STOPMODE = cSTOP_BY_INPUT;
  // REC_OPT is rebuilt from zero, so only the ring-off and input-high bits can end up set.
  kelda.REC_OPT = 0;
  if (!page.ringTicked) kelda.REC_OPT |= cREC_OPT_RING_OFF;
  if (page.levelItem == 1) kelda.REC_OPT |= cREC_OPT_INPUT_HIGH;

  // 9, 10: times.
  if (kelda.REC_STARTMODE == cSTART_AT_TIME) {
    // 1/1440 of a day is one minute, so a timed start must lie at least a minute after now and no
    // more than 28 days ahead. Example: with now = 45000.0, a start of 45000.0005 (about 43 s
    // later) is refused.
    if (now + 1.0 / 1440.0 > kelda.REC_STARTTIME || kelda.REC_STARTTIME - now > 28.0) return {false, &rsErrStartTime};
  }
  if (kelda.REC_STOPMODE == cSTOP_AT_TIME) {
    // The stop must lie strictly after the start, and its 28-day limit is measured from now, not
    // from the start.
    if (kelda.REC_STARTTIME >= kelda.REC_STOPTIME || kelda.REC_STOPTIME - now > 28.0) return {false, &rsErrStopTime};
  }
  log.LogAdd(-1, QStringLiteral(", RECORD:") + RecordModeText(kelda));

  // 12: tasks and timers.
  const auto rateName = [](int item) { return item == 1 ? QStringLiteral("t1") : QStringLiteral("t2"); };
  // A disabled group counts as item 0 whatever its combo holds. Item -1 (no selection) also leads
  // to no task, since only items 1 and 2 set one.
  const auto item = [&page](int row) { return page.groupEnabled[size_t(row)] ? page.groupItem[size_t(row)] : 0; };
  // Only these task slots are cleared; the other TASK entries keep their previous values.
  for (int t : {0, 1, 2, 3, 4, 5, 7, 15}) kelda.TASK[size_t(t)] = 0;

  if (const int i = item(0); i == 1 || i == 2) {
    kelda.TASK[0] = uint8_t(i);
    for (int ch : {0, 1}) log.LogAdd(ch, rateName(i));
  }
  // ACC_SPEED falls back to slow unless the acceleration row picks the fast-peak item, which
  // drives no task and only sets the speed.
  kelda.ACC_SPEED = cACC_SLOW;
  if (const int i = item(1); i == 1 || i == 2) {
    kelda.TASK[1] = uint8_t(i);
    for (int ch : {2, 3, 4}) log.LogAdd(ch, rateName(i));
  } else if (i == cITEM_FAST_PEAK) {
    kelda.ACC_SPEED = cACC_PEAK;
    for (int ch : {2, 3, 4}) log.LogAdd(ch, QStringLiteral("Peak"));
  }
  kelda.Quentrix_SPEED = cQuentrix_SLOW;
  if (const int i = item(2); i == 1 || i == 2) {
    kelda.TASK[2] = uint8_t(i);
    // `i - 1` is the chosen timer; 1536 ticks are 3 s. Example: humidity on t1 with t1 = 1 s (512
    // ticks) sets the fast speed.
    if (kelda.TMR[size_t(i - 1)] <= 1536) kelda.Quentrix_SPEED = cQuentrix_FAST;
    for (int ch : {5, 6}) log.LogAdd(ch, rateName(i));
  }
  if (const int i = item(3); i == 1 || i == 2) {
    kelda.TASK[3] = uint8_t(i);
    log.LogAdd(9, rateName(i));
  }
  // An enabled channel 14 gets task 4 on timer number 7 (TMR[6]). That timer runs at t1's rate but
  // never faster than 153600 ticks (300 s), and it is set even when no page row asked for it.
  if (kelda.CHANNELS[14].bEnabled) {
    kelda.TASK[4] = 7;
    kelda.TMR[6] = std::max<uint32_t>(kelda.TMR[0], 153600u);
  }
  // Only channels 10 and 11 get the rate text, although RecordGroups lists 10..13 for this row.
  if (const int i = item(4); i == 1 || i == 2) {
    kelda.TASK[5] = uint8_t(i);
    for (int ch : {10, 11}) log.LogAdd(ch, rateName(i));
  }
  if (!quentrixEdition) {
    if (const int i = item(5); i == 1 || i == 2) {
      kelda.TASK[7] = uint8_t(i);
      log.LogAdd(7, rateName(i));
    }
  }
  // Timer 8 always mirrors t1, which is why the LED task uses the value 8.
  kelda.TMR[7] = kelda.TMR[0];
  if (page.ledTicked) {
    kelda.TASK[15] = 8;
    log.LogAdd(-1, QStringLiteral(", LED:on"));
  }

  // 13: something must record.
  const bool anyTask =
      kelda.TASK[0] || kelda.TASK[1] || kelda.TASK[2] || kelda.TASK[3] || kelda.TASK[5] || kelda.TASK[7];
  // The battery task 4 and the LED task 15 do not count, but the peak mode counts as recording
  // without any task.
  if (!anyTask && kelda.ACC_SPEED != cACC_PEAK) return {false, &rsErrNoSensor};
  return {true, nullptr};
}

// Example: count 3 with index 3 or -1 gives 0.
int SetComboIndex(int count, int index) { return index >= 0 && index < count ? index : 0; }
// The acceleration row has four items (off, t1, t2, fast peak); every other row has three.
int GroupItemCount(int row) { return row == 1 ? 4 : 3; }

TRecordPageValues DeviceToRecordValues(const TKelda& kelda, bool quentrixEdition) {
  TRecordPageValues page;
  // Both pickers get the full value; CombineDateTime later takes the day from the date and the
  // fraction from the time.
  page.startDate = page.startTime = kelda.REC_STARTTIME;
  page.stopDate = page.stopTime = kelda.REC_STOPTIME;
  const uint8_t mode = kelda.REC_STARTMODE;
  // Device start modes 2..4 become radio indexes 1..3; every other value, including an unknown
  // one, shows as "immediately".
  page.startMode = (mode >= 2 && mode <= 4) ? mode - 1 : 0;
  page.stopTicked = kelda.REC_STOPMODE == cSTOP_AT_TIME;
  page.ringTicked = !(kelda.REC_OPT & cREC_OPT_RING_OFF);
  page.levelItem = (kelda.REC_OPT & cREC_OPT_INPUT_HIGH) ? 1 : 0;
  for (int row = 0; row < cRECORD_GROUPS; ++row) {
    const TRecordGroup& g = RecordGroups[size_t(row)];
    // The deciding channel's enable decides presence, and row 5 is never present in the quentrix
    // edition.
    const bool present = kelda.CHANNELS[size_t(g.decidingChannel)].bEnabled && (row != 5 || !quentrixEdition);
    page.groupEnabled[size_t(row)] = present;
    page.groupItem[size_t(row)] = 0;
    if (!present) continue;
    // The peak mode wins over any task value and shows the fast-peak item.
    if (row == 1 && kelda.ACC_SPEED == cACC_PEAK) {
      page.groupItem[1] = cITEM_FAST_PEAK;
      continue;
    }
    const uint8_t task = kelda.TASK[size_t(g.task)];
    // A task on a timer other than 1 or 2 shows as item 0.
    if (task == 1 || task == 2) page.groupItem[size_t(row)] = task;
  }
  page.ledTicked = kelda.TASK[15] == 8;
  page.t1 = FieldsFromRate(kelda.TMR[0]);
  page.t2 = FieldsFromRate(kelda.TMR[1]);
  return page;
}

// The settings record is modified: its start and stop times are clamped before they are shown.
TRecordPageValues SettingsToRecordValues(TRegSetup& settings, const TKelda& kelda, double now, bool quentrixEdition) {
  TRecordPageValues page;
  for (int row = 0; row < cRECORD_GROUPS; ++row) {
    const TRecordGroup& g = RecordGroups[size_t(row)];
    const bool present = kelda.CHANNELS[size_t(g.decidingChannel)].bEnabled && (row != 5 || !quentrixEdition);
    page.groupEnabled[size_t(row)] = present;
    // A stored index outside the row's item count falls back to 0. Absent rows and the light row
    // (3) always start at 0.
    int index = SetComboIndex(GroupItemCount(row), settings.Rec[size_t(row)]);
    if (!present || row == 3) index = 0;
    page.groupItem[size_t(row)] = index;
  }
  // Stored rates are in seconds. The int64_t product avoids overflowing int before the conversion
  // to uint32_t.
  page.t1 = FieldsFromRate(uint32_t(int64_t(settings.RecRate1) * cTICKS_PER_SECOND));
  page.t2 = FieldsFromRate(uint32_t(int64_t(settings.RecRate2) * cTICKS_PER_SECOND));
  page.startMode = (settings.RecMode >= 1 && settings.RecMode <= 3) ? settings.RecMode : 0;
  page.stopTicked = settings.RecStop;
  page.ledTicked = settings.RecLED;
  page.ringTicked = settings.RecMem;
  page.levelItem = settings.RecLevelH ? 1 : 0;
  if (settings.RecStartTime < now) settings.RecStartTime = now;
  // This comparison uses the start already raised to now, so with a past start the stop becomes at
  // least now as well.
  if (settings.RecStopTime < settings.RecStartTime) settings.RecStopTime = settings.RecStartTime;
  page.startDate = page.startTime = settings.RecStartTime;
  page.stopDate = page.stopTime = settings.RecStopTime;
  return page;
}

void RecordValuesToSettings(const TRecordPageValues& page, TRegSetup& settings) {
  // Only rows 0..4 are stored and row 5 is always saved as 0. An item of -1 is stored as it is and
  // comes back as 0 through SetComboIndex.
  for (int row = 0; row < 5; ++row) settings.Rec[size_t(row)] = page.groupItem[size_t(row)];
  settings.Rec[5] = 0;
  // Stores whole seconds; the ticks divide back exactly because RateFromFields multiplies by 512.
  settings.RecRate1 = int(RateFromFields(page.t1) / cTICKS_PER_SECOND);
  settings.RecRate2 = int(RateFromFields(page.t2) / cTICKS_PER_SECOND);
  settings.RecMode = 0;
  if (page.startMode == 1) settings.RecMode = 1;
  if (page.startMode == 2) settings.RecMode = 2;
  // An input start is saved only while its radio button is enabled; otherwise the mode saves as 0
  // (immediately).
  if (page.startMode == 3 && page.inputStartEnabled) settings.RecMode = 3;
  settings.RecStop = page.stopTicked;
  settings.RecLED = page.ledTicked;
  settings.RecMem = page.ringTicked;
  settings.RecLevelH = page.levelItem == 1;
  settings.RecStartTime = CombineDateTime(page.startDate, page.startTime);
  settings.RecStopTime = CombineDateTime(page.stopDate, page.stopTime);
}

}  // namespace tz8::setup
