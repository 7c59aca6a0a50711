// Page 1 of the set-up window: the limits table. Per channel row a record-limit mode, an alarm-limit mode and the
// limits L1 and L2; the edited values live in FLimits (LimitsModel.h) and reach the device model only when the
// recording set-up is written.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "KeldaRegSettings.h"
#include "KeldaT9.h"
#include "MainWindow.h"
#include "NumberFormat.h"
#include "SetupTexts.h"
#include "ValidateEdit.h"

namespace tz8::setup {

namespace {

QString Text(const TResString& r) { return GetLanguageText(r); }

constexpr char cEDITED[] = "edited";
constexpr int cCOL_NAME = 0, cCOL_RECORD = 1, cCOL_ALARM = 2, cCOL_L1 = 3, cCOL_L2 = 4, cCOL_UNIT = 5;

void ColourCombo(QComboBox* cbx) {
  // An inactive mode shows grey, any other white.
  cbx->setStyleSheet(cbx->currentIndex() <= 0 ? QStringLiteral("QComboBox { background: rgb(235, 235, 235); }")
                                              : QStringLiteral("QComboBox { background: white; }"));
}

}  // namespace

void TfrmMain::CreateLimitsPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  LimitTable = new QTableWidget(cLIMIT_CHANNELS, 6, page);
  LimitTable->setObjectName(QStringLiteral("LimitTable"));
  LimitTable->verticalHeader()->hide();
  LimitTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  LimitTable->horizontalHeader()->setFixedHeight(40);
  LimitTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  LimitTable->setSelectionMode(QAbstractItemView::NoSelection);
  LimitTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LimitTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const std::array<int, 6> widths{100, 190, 190, 100, 100, 100};
  for (int c = 0; c < 6; ++c) LimitTable->setColumnWidth(c, widths[size_t(c)]);
  for (int ch = 0; ch < cLIMIT_CHANNELS; ++ch) {
    auto* name = new QTableWidgetItem;
    name->setTextAlignment(Qt::AlignCenter);
    LimitTable->setItem(ch, cCOL_NAME, name);
    LimitTable->setItem(ch, cCOL_UNIT, new QTableWidgetItem);
    auto* rec = new QComboBox;
    auto* alarm = new QComboBox;
    LimitTable->setCellWidget(ch, cCOL_RECORD, rec);
    LimitTable->setCellWidget(ch, cCOL_ALARM, alarm);
    connect(rec, &QComboBox::activated, this, [this, ch, rec](int index) {
      FLimits.RL_EXT[size_t(ch)] = ClampLimitMode(TLimitKind::Record, index);
      ColourCombo(rec);
    });
    connect(alarm, &QComboBox::activated, this, [this, ch, alarm](int index) {
      FLimits.AL_EXT[size_t(ch)] = ClampLimitMode(TLimitKind::Alarm, index);
      ColourCombo(alarm);
    });
    for (int col : {cCOL_L1, cCOL_L2}) {
      auto* field = new TValidateEdit;
      field->SetMode(vmFloat);
      field->setMaxLength(14);
      field->setFrame(false);
      LimitTable->setCellWidget(ch, col, field);
      // A cell the user typed into holds an edit until it is kept or dropped.
      connect(field, &QLineEdit::textEdited, field, [field] { field->setProperty(cEDITED, true); });
      connect(field, &QLineEdit::editingFinished, this, [this] { LimitTableEndEdit(true); });
    }
  }
  layout->addWidget(LimitTable, 1);
  btnLimitsBack = new QPushButton(QStringLiteral("<"), page);
  btnLimitsBack->setObjectName(QStringLiteral("btnLimitsBack"));
  btnLimitsBack->setFixedWidth(40);
  layout->addWidget(btnLimitsBack, 0, Qt::AlignLeft);
  connect(btnLimitsBack, &QPushButton::clicked, this, [this] { btnLimitsBackClick(); });
}

void TfrmMain::LoadLimitsPageLanguage() {
  LimitTable->setHorizontalHeaderLabels({Text(rsColChannel), Text(rsColRecordLimit), Text(rsColAlarmLimit),
                                         Text(rsColLimit1), Text(rsColLimit2), Text(rsColUnit)});
  const QStringList rec = TextList(rsRecordLimitList);
  const QStringList alarm = TextList(rsAlarmLimitList);
  for (int ch = 0; ch < cLIMIT_CHANNELS; ++ch) {
    auto* r = static_cast<QComboBox*>(LimitTable->cellWidget(ch, cCOL_RECORD));
    auto* a = static_cast<QComboBox*>(LimitTable->cellWidget(ch, cCOL_ALARM));
    r->clear();
    r->addItems(rec);
    a->clear();
    a->addItems(alarm);
  }
  LimitTableFill();
}

void TfrmMain::LimitsFromSettings() { FLimits.FromSettings(RegSetup); }

void TfrmMain::LimitTableFill() {
  const TKelda& k = *CurrentKelda;
  for (int ch = 0; ch < cLIMIT_CHANNELS; ++ch) {
    const auto c = uint8_t(ch);
    LimitTable->item(ch, cCOL_NAME)->setText(k.GetChName(c));
    LimitTable->item(ch, cCOL_UNIT)->setText(QLatin1Char(' ') + k.GetChUnit(c));
    auto* r = static_cast<QComboBox*>(LimitTable->cellWidget(ch, cCOL_RECORD));
    auto* a = static_cast<QComboBox*>(LimitTable->cellWidget(ch, cCOL_ALARM));
    r->setCurrentIndex(ClampLimitMode(TLimitKind::Record, FLimits.RL_EXT[size_t(ch)]));
    a->setCurrentIndex(ClampLimitMode(TLimitKind::Alarm, FLimits.AL_EXT[size_t(ch)]));
    ColourCombo(r);
    ColourCombo(a);
    for (int col : {cCOL_L1, cCOL_L2}) {
      auto* field = static_cast<QLineEdit*>(LimitTable->cellWidget(ch, col));
      field->setProperty(cEDITED, false);
      field->setText(k.GetValueStr(c, col == cCOL_L1 ? FLimits.Value1[size_t(ch)] : FLimits.Value2[size_t(ch)]));
    }
  }
}

void TfrmMain::LimitTableEndEdit(bool keep) {
  for (int ch = 0; ch < cLIMIT_CHANNELS; ++ch) {
    for (int col : {cCOL_L1, cCOL_L2}) {
      auto* field = static_cast<TValidateEdit*>(LimitTable->cellWidget(ch, col));
      if (!field->property(cEDITED).toBool()) continue;
      float& value = col == cCOL_L1 ? FLimits.Value1[size_t(ch)] : FLimits.Value2[size_t(ch)];
      double v = 0;
      if (keep && TryTextToFloat(field->text(), v, QLatin1Char('.'))) value = float(v);
      field->setProperty(cEDITED, false);
      field->setText(CurrentKelda->GetValueStr(uint8_t(ch), value));
    }
  }
}

void TfrmMain::LoadLimitTable() {
  if (FLimits.Mode == cLM_NEW) LimitsFromSettings();
  LimitTable->setUpdatesEnabled(false);
  if (FLimits.Mode != cLM_EXT) {
    FLimits.Mode = cLM_EXT;
    LimitTable->show();
  }
  if (!LimitTable->isHidden()) {
    for (int ch = 0; ch < cLIMIT_CHANNELS; ++ch) LimitTable->setRowHidden(ch, !ChannelMayHaveLimit(*CurrentKelda, ch));
    LimitTableFill();
    LimitTableApplyRowHeights();
  }
  LimitTable->setUpdatesEnabled(true);
  chkLimitEn->setEnabled(FLimits.Mode == cLM_EXT);
}

void TfrmMain::LimitsFromDevice() {
  FLimits.FromDevice(*CurrentKelda);
  LimitTableFill();
}

bool TfrmMain::ChannelHasLimit(int ch) const { return FLimits.ChannelHasLimit(*CurrentKelda, ch); }

void TfrmMain::UpdateLimitChecks(bool fromData) {
  const TKelda& k = *CurrentKelda;
  if (fromData) {
    bool any = false;
    for (int ch = 0; ch < cLIMIT_CHANNELS; ++ch) any = any || ChannelHasLimit(ch);
    chkLimitEn->setChecked(any);
  }
  const bool active = FLimits.Mode == cLM_EXT && chkLimitEn->isChecked();
  SetupPages->setTabEnabled(cPAGE_LIMITS, active);
  const std::array<int, 6> deciding{0, 2, 5, 9, 10, -1};
  const std::array<std::vector<int>, 6> channels{std::vector<int>{0, 1}, {2, 3, 4}, {5, 6}, {9}, {10, 11, 12, 13}, {7}};
  for (size_t g = 0; g < 6; ++g) {
    const bool enabled = active && deciding[g] >= 0 && k.CHANNELS[size_t(deciding[g])].bEnabled;
    chkLimit[g]->setEnabled(enabled);
    bool has = false;
    for (int ch : channels[g]) has = has || ChannelHasLimit(ch);
    chkLimit[g]->setChecked(enabled && has);
  }
}

void TfrmMain::LimitTableApplyRowHeights() {
  int shown = 0;
  for (int ch = 0; ch < cLIMIT_CHANNELS; ++ch)
    if (!LimitTable->isRowHidden(ch)) ++shown;
  // The table's height is known once its page has been laid out; before that the page is not seen.
  const int client = LimitTable->height() - 2 * LimitTable->frameWidth();
  const TLimitRowLayout rows = LimitRowLayout(client, shown);
  for (int ch = 0; ch < cLIMIT_CHANNELS; ++ch) LimitTable->setRowHeight(ch, rows.rowHeight);
  LimitTable->setVerticalScrollBarPolicy(rows.scrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool TfrmMain::LimitsToDevice() {
  LimitTableEndEdit(true);
  // A channel whose row the table hides because the logger read did not have its sensor gets no limit (it can
  // be enabled in the logger written while the set-up is frozen): its values come from the settings or an earlier
  // logger and were never seen. A channel that never has a row (the battery) goes out with the limit the window
  // holds for it, the logger's own after a read.
  TLimitsEdit shown = FLimits;
  for (int ch = 0; ch < cLIMIT_CHANNELS; ++ch)
    if (ChannelHasLimitRow(ch) && LimitTable->isRowHidden(ch)) shown.RL_EXT[size_t(ch)] = shown.AL_EXT[size_t(ch)] = 0;
  shown.ToDevice(*CurrentKelda, chkLimitEn->isChecked(), FLogs);
  return true;
}

void TfrmMain::chkLimitEnClick() { UpdateLimitChecks(false); }

void TfrmMain::chkLimitClick(int group) {
  // The indicator only shows whether its group has limits: its tick goes back; the click opens the table.
  QCheckBox* chk = chkLimit.at(size_t(group));
  chk->setChecked(!chk->isChecked());
  SetupPages->setCurrentIndex(cPAGE_LIMITS);
}

void TfrmMain::btnLimitsBackClick() { SetupPages->setCurrentIndex(cPAGE_BASE); }

}  // namespace tz8::setup
