// Page 0 of the set-up window: the recording set-up (sensor groups and their rates, options, start and stop). The
// rules live in RecordSetup.h; this file moves values between the widgets and those rules.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ForecastWindow.h"
#include "KeldaDateTime.h"
#include "KeldaDlg.h"
#include "KeldaRegSettings.h"
#include "KeldaT9.h"
#include "MainWindow.h"
#include "SetupCommThreadKeldaT9.h"
#include "SetupTexts.h"
#include "ValidateEdit.h"

namespace tz8::setup {

namespace {

QString Text(const TResString& r) { return GetLanguageText(r); }

// Decodes the stored date value into its parts. If decoding fails, it falls back to 2000-01-01
// 00:00:00, so a picker is always handed a valid QDateTime.
QDateTime ToQDateTime(double value) {
  TDateTimeParts p;
  if (!TryDecodeDateTime(value, p)) return QDateTime(QDate(2000, 1, 1), QTime(0, 0));
  return QDateTime(QDate(p.Year, p.Month, p.Day), QTime(p.Hour, p.Minute, p.Second));
}

// Does the reverse of ToQDateTime with whole seconds only; the milliseconds of the QDateTime are
// dropped.
double FromQDateTime(const QDateTime& dt) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  return EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

// Builds one rate field: at most two unsigned digits, right aligned. On each input the hook
// accepts or rejects the text through IsValidHourField for the hour field and IsValidMinSecField
// for minutes and seconds.
TValidateEdit* RateField(QWidget* parent, bool hours) {
  auto* f = new TValidateEdit(parent);
  f->SetMode(vmUnsigned);
  f->setMaxLength(2);
  f->setFixedWidth(36);
  f->setAlignment(Qt::AlignRight);
  // Only the text and the valid flag matter here; the sender and the third flag are left as they
  // are.
  f->SetOnValidInput([hours](QObject*, QString& text, bool&, bool& valid) {
    valid = hours ? IsValidHourField(text) : IsValidMinSecField(text);
  });
  return f;
}

}  // namespace

// Lays out four group boxes in a 2×2 grid on Panel7: sensors top left, rates top right, options
// bottom left, start and stop bottom right. The start and stop buttons sit in a row below. The
// widgets are wired to their handlers, and the page ends in start mode 0.
void TfrmMain::CreateRecordPage(QWidget* page) {
  auto* pageLayout = new QVBoxLayout(page);
  Panel7 = new QWidget(page);
  Panel7->setObjectName(QStringLiteral("Panel7"));
  auto* grid = new QGridLayout(Panel7);
  grid->setContentsMargins(0, 8, 0, 0);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);

  // Sensors.
  gbxRecChannels = new QGroupBox(Panel7);
  auto* sensors = new QGridLayout(gbxRecChannels);
  Label6 = new QLabel(gbxRecChannels);
  sensors->addWidget(Label6, 0, 2);
  // Each group row goes to grid row row + 1, because row 0 holds the limits heading in column 2.
  // StackRecordGroups later moves the rows of present groups.
  for (int row = 0; row < cRECORD_GROUPS; ++row) {
    lblGroup[size_t(row)] = new QLabel(gbxRecChannels);
    cbxGroup[size_t(row)] = new QComboBox(gbxRecChannels);
    cbxGroup[size_t(row)]->setObjectName(QStringLiteral("cbx%1").arg(row));
    chkLimit[size_t(row)] = new QCheckBox(gbxRecChannels);
    sensors->addWidget(lblGroup[size_t(row)], row + 1, 0);
    sensors->addWidget(cbxGroup[size_t(row)], row + 1, 1);
    sensors->addWidget(chkLimit[size_t(row)], row + 1, 2, Qt::AlignHCenter);
    // The row is captured by value, so each limit checkbox reports its own index to chkLimitClick.
    connect(chkLimit[size_t(row)], &QCheckBox::clicked, this, [this, row] { chkLimitClick(row); });
  }
  btnForecast = new QPushButton(gbxRecChannels);
  btnForecast->setObjectName(QStringLiteral("btnForecast"));
  // The forecast button goes under the last group row, and the stretch row after it pushes
  // everything to the top.
  sensors->addWidget(btnForecast, cRECORD_GROUPS + 1, 1);
  sensors->setRowStretch(cRECORD_GROUPS + 2, 1);
  sensors->setColumnStretch(0, 1);
  grid->addWidget(gbxRecChannels, 0, 0);

  // Options.
  gbxRecOptions = new QGroupBox(Panel7);
  auto* options = new QVBoxLayout(gbxRecOptions);
  CheckBox1 = new QCheckBox(gbxRecOptions);
  CheckBox2 = new QCheckBox(gbxRecOptions);
  chkMarkerAlarm = new QCheckBox(gbxRecOptions);
  // The alarm confirmation option is built but hidden; UpdateRecordGroups hides it again for each
  // device.
  chkMarkerAlarm->hide();
  options->addWidget(CheckBox1);
  options->addWidget(CheckBox2);
  options->addWidget(chkMarkerAlarm);
  options->addStretch();
  grid->addWidget(gbxRecOptions, 1, 0);

  // Rates.
  gbxRecRate = new QGroupBox(Panel7);
  auto* rates = new QGridLayout(gbxRecRate);
  lblT1 = new QLabel(gbxRecRate);
  lblT2 = new QLabel(gbxRecRate);
  vedH = RateField(gbxRecRate, true);
  vedM = RateField(gbxRecRate, false);
  vedS = RateField(gbxRecRate, false);
  vedH2 = RateField(gbxRecRate, true);
  vedM2 = RateField(gbxRecRate, false);
  vedS2 = RateField(gbxRecRate, false);
  vedH->setObjectName(QStringLiteral("vedH"));
  vedM->setObjectName(QStringLiteral("vedM"));
  vedS->setObjectName(QStringLiteral("vedS"));
  // The unit labels are in a fixed order: 0..2 are hours, minutes and seconds of t1, and 3..5 the
  // same for t2. LoadRecordPageLanguage and UpdateRecordGroups rely on this order.
  for (size_t i = 0; i < 6; ++i) lblRateUnit[i] = new QLabel(gbxRecRate);
  rates->addWidget(lblT1, 0, 0);
  rates->addWidget(vedH, 0, 1);
  rates->addWidget(lblRateUnit[0], 0, 2);
  rates->addWidget(vedM, 0, 3);
  rates->addWidget(lblRateUnit[1], 0, 4);
  rates->addWidget(vedS, 0, 5);
  rates->addWidget(lblRateUnit[2], 0, 6);
  rates->addWidget(lblT2, 1, 0);
  rates->addWidget(vedH2, 1, 1);
  rates->addWidget(lblRateUnit[3], 1, 2);
  rates->addWidget(vedM2, 1, 3);
  rates->addWidget(lblRateUnit[4], 1, 4);
  rates->addWidget(vedS2, 1, 5);
  rates->addWidget(lblRateUnit[5], 1, 6);
  Label14 = new QLabel(gbxRecRate);
  // The "not available" label covers the whole t2 row (columns 1 to 6) and stays hidden while the
  // t2 fields are shown.
  rates->addWidget(Label14, 1, 1, 1, 6);
  Label14->hide();
  rates->setColumnStretch(7, 1);
  rates->setRowStretch(2, 1);
  // Both rates start as 0 h 0 min 1 s.
  for (TValidateEdit* f : {vedH, vedM, vedH2, vedM2}) f->setText(QStringLiteral("0"));
  for (TValidateEdit* f : {vedS, vedS2}) f->setText(QStringLiteral("1"));
  grid->addWidget(gbxRecRate, 0, 1);

  // Start and stop.
  gbxRecControl = new QGroupBox(Panel7);
  auto* control = new QGridLayout(gbxRecControl);
  rbnRecStart0 = new QRadioButton(gbxRecControl);
  rbnRecStart1 = new QRadioButton(gbxRecControl);
  rbnRecStart2 = new QRadioButton(gbxRecControl);
  rbnRecStart3 = new QRadioButton(gbxRecControl);
  rbnRecStart0->setChecked(true);
  // Every picker starts at the current date and time. Each holds a full date and time even though
  // it displays only one part.
  const auto picker = [this](const QString& format, const char* name) {
    auto* p = new QDateTimeEdit(gbxRecControl);
    p->setDisplayFormat(format);
    p->setObjectName(QLatin1String(name));
    p->setDateTime(ToQDateTime(DateTimeNow()));
    return p;
  };
  // Pickers 1 and 3 show the date and pickers 2 and 4 the time, for start and stop respectively.
  DateTimePicker1 = picker(QStringLiteral("yyyy-MM-dd"), "DateTimePicker1");
  DateTimePicker2 = picker(QStringLiteral("HH:mm"), "DateTimePicker2");
  DateTimePicker3 = picker(QStringLiteral("yyyy-MM-dd"), "DateTimePicker3");
  DateTimePicker4 = picker(QStringLiteral("HH:mm"), "DateTimePicker4");
  chkStopTime = new QCheckBox(gbxRecControl);
  chkOnlyStart = new QCheckBox(gbxRecControl);
  cbxRecLevel = new QComboBox(gbxRecControl);
  chkLimitEn = new QCheckBox(gbxRecControl);
  chkLimitEn->setObjectName(QStringLiteral("chkLimitEn"));
  btnShock = new QPushButton(gbxRecControl);
  control->addWidget(rbnRecStart0, 0, 0, 1, 3);
  control->addWidget(rbnRecStart1, 1, 0);
  control->addWidget(DateTimePicker1, 1, 1);
  control->addWidget(DateTimePicker2, 1, 2);
  control->addWidget(chkStopTime, 2, 0);
  control->addWidget(DateTimePicker3, 2, 1);
  control->addWidget(DateTimePicker4, 2, 2);
  control->addWidget(rbnRecStart2, 3, 0, 1, 2);
  control->addWidget(chkOnlyStart, 3, 2);
  control->addWidget(rbnRecStart3, 4, 0, 1, 2);
  control->addWidget(cbxRecLevel, 4, 2);
  control->addWidget(chkLimitEn, 5, 0);
  control->addWidget(btnShock, 5, 2);
  grid->addWidget(gbxRecControl, 1, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  pageLayout->addWidget(Panel7, 1);

  auto* bottom = new QHBoxLayout;
  btnRecStart = new QPushButton(page);
  btnRecStart->setObjectName(QStringLiteral("btnRecStart"));
  btnRecStop = new QPushButton(page);
  btnRecStop->setObjectName(QStringLiteral("btnRecStop"));
  bottom->addStretch();
  bottom->addWidget(btnRecStart);
  bottom->addWidget(btnRecStop);
  pageLayout->addLayout(bottom);

  // Radio i calls SetStartMode(i). This matches the numbering that RecordPageValues gives to
  // startMode.
  const std::array<QRadioButton*, 4> radios{rbnRecStart0, rbnRecStart1, rbnRecStart2, rbnRecStart3};
  for (int i = 0; i < 4; ++i) connect(radios[size_t(i)], &QRadioButton::clicked, this, [this, i] { SetStartMode(i); });
  connect(chkStopTime, &QCheckBox::clicked, this, [this] { UpdateStopTime(); });
  connect(chkLimitEn, &QCheckBox::clicked, this, [this] { chkLimitEnClick(); });
  connect(btnRecStart, &QPushButton::clicked, this, [this] { btnRecStartClick(); });
  connect(btnRecStop, &QPushButton::clicked, this, [this] { btnRecStopClick(); });
  connect(btnForecast, &QPushButton::clicked, this, [this] { btnForecastClick(); });
  // This sets the enabled state of the pickers, the "only start" box and the level combo for the
  // default mode. Without it they would all stay enabled.
  SetStartMode(0);
}

// Sets every caption in the current language. The combo lists are rebuilt, and each keeps the
// selection it had.
void TfrmMain::LoadRecordPageLanguage() {
  gbxRecChannels->setTitle(Text(rsSensors));
  Label6->setText(Text(rsLimitsHeading));
  btnForecast->setText(Text(rsBtnForecast));
  gbxRecOptions->setTitle(Text(rsRecOptions));
  CheckBox1->setText(Text(rsLedFlashes));
  CheckBox2->setText(Text(rsRingBuffer));
  chkMarkerAlarm->setText(Text(rsConfirmAlarm));
  gbxRecRate->setTitle(Text(rsMainRate));
  lblT1->setText(Text(rsT1Is));
  lblT2->setText(Text(rsT2Is));
  Label14->setText(Text(rsNotAvailable));
  for (size_t i : {0u, 3u}) lblRateUnit[i]->setText(Text(rsUnitH));
  for (size_t i : {1u, 4u}) lblRateUnit[i]->setText(Text(rsUnitMin));
  for (size_t i : {2u, 5u}) lblRateUnit[i]->setText(Text(rsUnitS));
  gbxRecControl->setTitle(Text(rsRecControl));
  rbnRecStart0->setText(Text(rsStartImmediately));
  rbnRecStart1->setText(Text(rsStartAt));
  chkStopTime->setText(Text(rsStopAt));
  rbnRecStart2->setText(Text(rsStartStopButton));
  chkOnlyStart->setText(Text(rsOnlyStart));
  rbnRecStart3->setText(Text(rsStartStopInput));
  chkLimitEn->setText(Text(rsLimitsActive));
  btnShock->setText(Text(rsShockAssistant));
  btnRecStart->setText(Text(rsBtnRecStart));
  btnRecStop->setText(Text(rsBtnRecStop));

  // clear() resets the current index, so it is read first. A combo with no selection (-1), as on
  // the first call, falls back to item 0.
  const int level = cbxRecLevel->currentIndex();
  cbxRecLevel->clear();
  cbxRecLevel->addItems(TextList(rsRecLevelList));
  cbxRecLevel->setCurrentIndex(level < 0 ? 0 : level);
  for (int row = 0; row < cRECORD_GROUPS; ++row) {
    QComboBox* cbx = cbxGroup[size_t(row)];
    const int index = cbx->currentIndex();
    cbx->clear();
    // Items 0, 1 and 2 are always Off, t1 and t2, which btnForecastClick relies on. Only group row
    // 1 gets a fourth item, the fast peak, appended after t2.
    cbx->addItems({Text(rsOff), Text(rsT1), Text(rsT2)});
    if (row == 1) cbx->addItem(Text(rsFastPeak));
    cbx->setCurrentIndex(index < 0 ? 0 : index);
  }
}

// Decides for the current device which group rows are present, shows or hides them and stacks the
// present ones. Each present row is labelled with the names of its channels.
void TfrmMain::UpdateRecordGroups() {
  const TKelda& k = *CurrentKelda;
  for (int row = 0; row < cRECORD_GROUPS; ++row) {
    // A row is present when the deciding channel of its group is enabled on the device. Row 5 is
    // never present.
    const bool present = row == 5 ? false : k.CHANNELS[size_t(RecordGroups[size_t(row)].decidingChannel)].bEnabled;
    cbxGroup[size_t(row)]->setEnabled(present);
  }
  chkMarkerAlarm->hide();
  // isEnabledTo(Panel7) tests the widget's own enabled flag and those of its parents up to Panel7,
  // not whether the page is on screen. The shock assistant therefore follows group row 1.
  btnShock->setEnabled(cbxGroup[1]->isEnabledTo(Panel7));
  // Starting by input is offered only when the device reports a record input.
  rbnRecStart3->setEnabled(k.RecInputExists());
  // t2 is available: its fields are shown.
  for (QWidget* w : {static_cast<QWidget*>(vedH2), static_cast<QWidget*>(vedM2), static_cast<QWidget*>(vedS2)})
    w->show();
  for (size_t i = 3; i < 6; ++i) lblRateUnit[i]->show();
  Label14->hide();
  // The rows are stacked before the labels and visibility are set. Only rows that are enabled are
  // moved.
  StackRecordGroups();
  for (int row = 0; row < cRECORD_GROUPS; ++row) {
    const bool enabled = cbxGroup[size_t(row)]->isEnabledTo(Panel7);
    if (enabled) {
      QStringList names;
      // RecordGroupChannels may return negative entries. These are skipped, so the label lists
      // only real channel names, joined by ", ".
      for (int ch : RecordGroupChannels(row, true))
        if (ch >= 0) names << k.GetChName(uint8_t(ch));
      lblGroup[size_t(row)]->setText(names.join(QStringLiteral(", ")));
    }
    // A group that is not present is hidden as a whole: label, combo and limit checkbox.
    cbxGroup[size_t(row)]->setVisible(enabled);
    lblGroup[size_t(row)]->setVisible(enabled);
    chkLimit[size_t(row)]->setVisible(enabled);
  }
}

void TfrmMain::StackRecordGroups() {
  // The present rows stand together at the top: the grid keeps hidden rows out of the way, so moving the k-th
  // present row to grid row k + 1 is enough.
  auto* grid = static_cast<QGridLayout*>(gbxRecChannels->layout());
  int k = 0;
  for (int row = 0; row < cRECORD_GROUPS; ++row) {
    if (!cbxGroup[size_t(row)]->isEnabledTo(Panel7)) continue;
    // The target row comes from FCbxPos for the k-th present row. The +1 keeps grid row 0 for the
    // heading.
    const int at = FCbxPos[size_t(k)] + 1;
    for (QWidget* w : {static_cast<QWidget*>(lblGroup[size_t(row)]), static_cast<QWidget*>(cbxGroup[size_t(row)]),
                       static_cast<QWidget*>(chkLimit[size_t(row)])})
      grid->removeWidget(w);
    grid->addWidget(lblGroup[size_t(row)], at, 0);
    grid->addWidget(cbxGroup[size_t(row)], at, 1);
    grid->addWidget(chkLimit[size_t(row)], at, 2, Qt::AlignHCenter);
    ++k;
  }
}

// Enables the widgets that belong to the chosen start mode and ticks its radio. Any index other
// than 1, 2 or 3 is treated as 0 (start immediately).
void TfrmMain::SetStartMode(int index) {
  const std::array<QWidget*, 4> pickers{DateTimePicker1, DateTimePicker2, DateTimePicker3, DateTimePicker4};
  const auto enablePickers = [&](bool on) {
    chkStopTime->setEnabled(on);
    for (QWidget* p : pickers) p->setEnabled(on);
  };
  switch (index) {
    case 1:
      rbnRecStart1->setChecked(true);
      enablePickers(true);
      // This must follow enablePickers(true). That call also enables pickers 3 and 4, and
      // UpdateStopTime then disables them again unless the stop time is ticked.
      UpdateStopTime();
      chkOnlyStart->setEnabled(false);
      cbxRecLevel->setEnabled(false);
      break;
    case 2:
      rbnRecStart2->setChecked(true);
      enablePickers(false);
      chkOnlyStart->setEnabled(true);
      cbxRecLevel->setEnabled(false);
      break;
    case 3:
      rbnRecStart3->setChecked(true);
      enablePickers(false);
      chkOnlyStart->setEnabled(false);
      // The level combo is enabled only if the input-start radio itself is enabled, that is, only
      // if the device has a record input.
      cbxRecLevel->setEnabled(rbnRecStart3->isEnabledTo(Panel7));
      break;
    default:
      rbnRecStart0->setChecked(true);
      enablePickers(false);
      chkOnlyStart->setEnabled(false);
      cbxRecLevel->setEnabled(false);
      break;
  }
}

// The stop checkbox counts only while it is enabled. In every mode other than 1, the stop pickers
// stay disabled even when the box is ticked.
void TfrmMain::UpdateStopTime() {
  const bool on = chkStopTime->isEnabledTo(Panel7) && chkStopTime->isChecked();
  DateTimePicker3->setEnabled(on);
  DateTimePicker4->setEnabled(on);
}

// n == 1 reads the t1 fields, and any other n reads the t2 fields. A 64-bit result above INT32_MAX
// is clamped to INT32_MAX, so the int never overflows.
int TfrmMain::GetRate(int n) const {
  const auto fields = n == 1 ? std::array<QString, 3>{vedH->text(), vedM->text(), vedS->text()}
                             : std::array<QString, 3>{vedH2->text(), vedM2->text(), vedS2->text()};
  const int64_t rate = RateFromFields(fields);
  return rate > INT32_MAX ? INT32_MAX : int(rate);
}

void TfrmMain::SetRate(int n, int ticks) {
  // FieldsFromRate gives the hour, minute and second texts in that order. They are written into
  // the matching fields of t1 or t2.
  const std::array<QString, 3> f = FieldsFromRate(uint32_t(ticks));
  TValidateEdit* h = n == 1 ? vedH : vedH2;
  TValidateEdit* m = n == 1 ? vedM : vedM2;
  TValidateEdit* s = n == 1 ? vedS : vedS2;
  h->setText(f[0]);
  m->setText(f[1]);
  s->setText(f[2]);
}

// Takes a snapshot of the page for the rules in RecordSetup.h. A group counts as enabled by the
// same isEnabledTo test that UpdateRecordGroups uses.
TRecordPageValues TfrmMain::RecordPageValues() const {
  TRecordPageValues v;
  v.t1 = {vedH->text(), vedM->text(), vedS->text()};
  v.t2 = {vedH2->text(), vedM2->text(), vedS2->text()};
  for (size_t row = 0; row < cRECORD_GROUPS; ++row) {
    v.groupEnabled[row] = cbxGroup[row]->isEnabledTo(Panel7);
    v.groupItem[row] = cbxGroup[row]->currentIndex();
  }
  // The radios are tested in the order 1, 2, 3. If none of them is ticked, the mode is 0.
  v.startMode = rbnRecStart1->isChecked() ? 1 : rbnRecStart2->isChecked() ? 2 : rbnRecStart3->isChecked() ? 3 : 0;
  v.inputStartEnabled = rbnRecStart3->isEnabledTo(Panel7);
  v.stopTicked = chkStopTime->isChecked();
  v.onlyStart = chkOnlyStart->isChecked();
  v.ledTicked = CheckBox1->isChecked();
  v.ringTicked = CheckBox2->isChecked();
  v.levelItem = cbxRecLevel->currentIndex();
  // Each picker's full date and time is encoded, including the date part of the time pickers and
  // the time part of the date pickers.
  v.startDate = FromQDateTime(DateTimePicker1->dateTime());
  v.startTime = FromQDateTime(DateTimePicker2->dateTime());
  v.stopDate = FromQDateTime(DateTimePicker3->dateTime());
  v.stopTime = FromQDateTime(DateTimePicker4->dateTime());
  return v;
}

void TfrmMain::ApplyRecordValues(const TRecordPageValues& v, bool fromDevice) {
  DateTimePicker1->setDateTime(ToQDateTime(v.startDate));
  DateTimePicker2->setDateTime(ToQDateTime(v.startTime));
  DateTimePicker3->setDateTime(ToQDateTime(v.stopDate));
  DateTimePicker4->setDateTime(ToQDateTime(v.stopTime));
  // The order matters. SetStartMode(1) runs UpdateStopTime with the old tick, so UpdateStopTime is
  // called again after the new tick is set.
  SetStartMode(v.startMode);
  chkStopTime->setChecked(v.stopTicked);
  UpdateStopTime();
  CheckBox2->setChecked(v.ringTicked);
  cbxRecLevel->setCurrentIndex(v.levelItem);
  for (size_t row = 0; row < cRECORD_GROUPS; ++row)
    cbxGroup[row]->setCurrentIndex(v.groupItem[row] < 0 ? -1 : v.groupItem[row]);
  CheckBox1->setChecked(v.ledTicked);
  // The rate passes through RateFromFields and back through SetRate, so the fields show the texts
  // that FieldsFromRate produces for that rate.
  SetRate(1, int(RateFromFields(v.t1)));
  SetRate(2, int(RateFromFields(v.t2)));
  (void)fromDevice;  // "nur Start" is not part of a logger's set-up and keeps its tick
}

void TfrmMain::LoadRecordPage() {
  // A logger flagged inactive has no set-up of its own, so the page is filled from the stored
  // settings. Otherwise it is filled from the device.
  if (CurrentKelda->STATE & cSTATE_INACTIVE)
    SettingsToRecordPage();
  else
    DeviceToRecordPage();
}

void TfrmMain::DeviceToRecordPage() { ApplyRecordValues(DeviceToRecordValues(*CurrentKelda), true); }

void TfrmMain::SettingsToRecordPage() {
  // The current time is passed to the rules, which derive the set-up values from the stored
  // settings and the device.
  ApplyRecordValues(SettingsToRecordValues(RegSetup, *CurrentKelda, DateTimeNow()), false);
}

bool TfrmMain::CheckRecordSetup() {
  // FLogs is handed to the rules along with the page snapshot and the current time. If the check
  // fails, its message is shown in the current language.
  const TRecordCheck check = setup::CheckRecordSetup(RecordPageValues(), *CurrentKelda, DateTimeNow(), FLogs);
  if (!check.ok) KeldaDlg.ShowErrMsg(GetLanguageText(*check.message));
  return check.ok;
}

void TfrmMain::btnRecStartClick() {
  // The log is cleared before the check, so it holds only the entries from this start.
  FLogs.Clear();
  // The && chain stops at the first failure. The limits are sent only if the check passes, and the
  // start command goes out only if both succeed.
  if (CheckRecordSetup() && LimitsToDevice()) StartCommand(Text(rsStatusStarting), cCMD_START_RECORD);
}

void TfrmMain::btnRecStopClick() { StartCommand(Text(rsStatusStopping), cCMD_STOP_RECORD); }

// Fills the forecast data from the page. Group rows 0..4 feed the rates for P, ACC, RH, light and
// analog; row 5 is not looked at. Rows that are disabled or set to Off keep the sizes from
// SetStandardSizes.
void TfrmMain::btnForecastClick() {
  const int t1 = GetRate(1);
  const int t2 = GetRate(2);
  TForecastData data;
  SetStandardSizes(data);
  const std::array<int*, 5> rates{&data.RATE_P, &data.RATE_ACC, &data.RATE_RH, &data.RATE_LIGHT, &data.RATE_AN};
  for (size_t row = 0; row < 5; ++row) {
    if (!cbxGroup[row]->isEnabledTo(Panel7)) continue;
    // Index 1 uses t1 and index 2 uses t2. A combo with no selection (-1) goes to the default
    // branch and shows the internal error message.
    switch (cbxGroup[row]->currentIndex()) {
      case 0:
        break;
      case 1:
        *rates[row] = t1;
        break;
      case 2:
        *rates[row] = t2;
        break;
      // The fast-peak item gives a fixed rate of 10, but only in row 1. In any other row it falls
      // through to the error message.
      case cITEM_FAST_PEAK:
        if (row == 1) {
          *rates[row] = 10;
          break;
        }
        [[fallthrough]];
      default:
        KeldaDlg.ShowMsg(QString::fromLatin1(cTEXT_FORECAST_INTERNAL_ERROR), mtInformation);
        break;
    }
  }
  // The LED flashes at the t1 rate when ticked; otherwise its rate is 0.
  data.RATE_LED = CheckBox1->isChecked() ? t1 : 0;
  FForecast->Execute(data, CurrentKelda->ACCU);
}

// Stores the page values first, then the limit switch and the limit table, and finally writes
// everything under the set-up key.
void TfrmMain::SaveSetupSettings() {
  RecordValuesToSettings(RecordPageValues(), RegSetup);
  RegSetup.RecLimit = chkLimitEn->isChecked();
  FLimits.ToSettings(RegSetup);
  SaveSettings(QLatin1String(cKEY_SETUP));
}

}  // namespace tz8::setup
