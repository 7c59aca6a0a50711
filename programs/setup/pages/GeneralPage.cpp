/*
 * Builds the user-settings page as a tab widget laid over a hint label, and moves data between the
 * page and the TKelda model in both directions. GeneralToPage fills the page after a finished
 * configuration read, and PageToGeneral copies it back before a configuration write is requested.
 * The channel tab lists only enabled, listed channels, and each row keeps its channel number in
 * Qt::UserRole so that SelectedChannel, UpdateChannelRow and the edit buttons find the model
 * channel. Format and calibration edits go straight into the model and refresh only the edited
 * row. Fields whose group box is hidden are neither filled nor read back.
 */
#include "GeneralPage.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "ChannelCalDialog.h"
#include "ChannelFormatDialog.h"
#include "ChannelSettings.h"
#include "SetupCommThreadKeldaT9.h"
#include "SetupTexts.h"
#include "StandardCaptions.h"
#include "ValidateEdit.h"

namespace tz8::setup {

namespace {
constexpr int cNAME_LEN = 12;
constexpr int cCAL_INFO_LEN = 8;
constexpr int cCOLUMN_WIDTH = 80;

// Date fields in the model are day counts from cDAY_ZERO. ToDate drops the fraction with floor, so
// 1.75 gives the day after cDAY_ZERO and -0.25 the day before it. FromDate gives whole days only,
// so a time of day does not survive a round trip.
const QDate cDAY_ZERO(1899, 12, 30);
QDate ToDate(double v) { return cDAY_ZERO.addDays(qint64(std::floor(v))); }
double FromDate(const QDate& d) { return double(cDAY_ZERO.daysTo(d)); }
}  // namespace

// FFormat and FCal are created once with the page as parent, so they are deleted with it and
// reused for every edit.
TGeneralPage::TGeneralPage(QWidget* parent)
    : TSetupPage(parent), FFormat(new TfrmChannelFormat(this)), FCal(new TfrmChannelCal(this)) {
  setObjectName("tabSettings");
  auto* top = new QVBoxLayout(this);
  auto* stackHost = new QWidget(this);
  auto* stack = new QStackedLayout(stackHost);
  // StackAll keeps both children in the layout at once. ShowSettingsPages decides which of them
  // shows through setVisible, not through the stack's current index.
  stack->setStackingMode(QStackedLayout::StackAll);
  Label1 = new QLabel(stackHost);
  Label1->setAlignment(Qt::AlignCenter);
  SettingsPages = new QTabWidget(stackHost);
  stack->addWidget(SettingsPages);
  stack->addWidget(Label1);
  top->addWidget(stackHost, 1);

  // Page 0: general.
  auto* general = new QWidget;
  auto* gl = new QVBoxLayout(general);
  gbxSettingsInfo = new QGroupBox(general);
  auto* il = new QGridLayout(gbxSettingsInfo);
  lblSettingsName = new QLabel(gbxSettingsInfo);
  edtKeldaName = new QLineEdit(gbxSettingsInfo);
  edtKeldaName->setObjectName("edtKeldaName");
  edtKeldaName->setMaxLength(cNAME_LEN);
  il->addWidget(lblSettingsName, 0, 0);
  il->addWidget(edtKeldaName, 0, 1);
  gl->addWidget(gbxSettingsInfo);

  gbxSettingsCal = new QGroupBox(general);
  auto* cl = new QGridLayout(gbxSettingsCal);
  lblCal = new QLabel(gbxSettingsCal);
  dtpCal = new QDateEdit(gbxSettingsCal);
  dtpCal->setObjectName("dtpCal");
  dtpCal->setDisplayFormat("yyyy-MM-dd");
  dtpCal->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
  dtpCal->setCalendarPopup(true);
  edtCalInfo = new QLineEdit(gbxSettingsCal);
  edtCalInfo->setObjectName("edtCalInfo");
  edtCalInfo->setMaxLength(cCAL_INFO_LEN);
  CheckBox4 = new QCheckBox(gbxSettingsCal);  // has no effect
  cl->addWidget(lblCal, 0, 0);
  cl->addWidget(dtpCal, 0, 1);
  cl->addWidget(edtCalInfo, 0, 2);
  cl->addWidget(CheckBox4, 1, 1);
  gl->addWidget(gbxSettingsCal);

  gbxSettingsAnalog = new QGroupBox(general);
  auto* al = new QHBoxLayout(gbxSettingsAnalog);
  lblAnalogPre4 = new QLabel(gbxSettingsAnalog);
  vedAnalogPre = new TValidateEdit(gbxSettingsAnalog);
  vedAnalogPre->setObjectName("vedAnalogPre");
  vedAnalogPre->SetMode(vmUnsigned);
  // Four characters of an unsigned field allow at most 9999; PageToGeneral passes the value
  // through ClampPretime again.
  vedAnalogPre->setMaxLength(4);
  al->addWidget(lblAnalogPre4);
  al->addWidget(vedAnalogPre);
  al->addStretch();
  gl->addWidget(gbxSettingsAnalog);

  gbxPowerMode = new QGroupBox(general);
  auto* pl = new QHBoxLayout(gbxPowerMode);
  chkCfgPowerDown = new QCheckBox(gbxPowerMode);
  btnCfgPowerOff = new QPushButton(gbxPowerMode);
  pl->addWidget(chkCfgPowerDown);
  pl->addWidget(btnCfgPowerOff);
  gl->addWidget(gbxPowerMode);
  gbxPowerMode->hide();  // always hidden
  gl->addStretch();
  // addTab takes ownership of the parentless page widget.
  SettingsPages->addTab(general, QString());

  // Page 1: channels.
  auto* channels = new QWidget;
  auto* chl = new QHBoxLayout(channels);
  lvwChannels = new QTreeWidget(channels);
  lvwChannels->setObjectName("lvwChannels");
  lvwChannels->setRootIsDecorated(false);
  lvwChannels->setSelectionMode(QAbstractItemView::SingleSelection);
  lvwChannels->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvwChannels->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvwChannels->setSortingEnabled(false);
  lvwChannels->header()->setSectionsClickable(false);
  // Grid lines; the selected row keeps its colours when the list loses the focus.
  lvwChannels->setStyleSheet(
      "QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"
      "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }");
  // Six columns, matching the six header labels in LoadLanguageRes and the texts set per row:
  // column 0 is the channel number, and columns 1 to 5 come from ChannelRow.
  lvwChannels->setColumnCount(6);
  for (int c = 0; c < 6; ++c) lvwChannels->setColumnWidth(c, cCOLUMN_WIDTH);
  chl->addWidget(lvwChannels, 1);
  auto* bl = new QVBoxLayout;
  btnCfgBase = new QPushButton(channels);
  btnCfgShow = new QPushButton(channels);
  btnCfgCal = new QPushButton(channels);
  bl->addWidget(btnCfgBase);
  bl->addWidget(btnCfgShow);
  bl->addWidget(btnCfgCal);
  bl->addStretch();
  chl->addLayout(bl);
  SettingsPages->addTab(channels, QString());

  // Bottom panel.
  auto* bottom = new QHBoxLayout;
  btnCfgRead = new QPushButton(this);
  btnCfgWrite = new QPushButton(this);
  bottom->addWidget(btnCfgRead);
  bottom->addWidget(btnCfgWrite);
  bottom->addStretch();
  top->addLayout(bottom);

  connect(btnCfgRead, &QPushButton::clicked, this, &TGeneralPage::btnCfgReadClick);
  connect(btnCfgWrite, &QPushButton::clicked, this, &TGeneralPage::btnCfgWriteClick);
  connect(btnCfgPowerOff, &QPushButton::clicked, this, &TGeneralPage::btnCfgPowerOffClick);
  connect(btnCfgBase, &QPushButton::clicked, this, &TGeneralPage::btnCfgBaseClick);
  connect(btnCfgShow, &QPushButton::clicked, this, &TGeneralPage::btnCfgShowClick);
  connect(btnCfgCal, &QPushButton::clicked, this, &TGeneralPage::btnCfgCalClick);
  // Captions are loaded once all widgets exist. FKelda is still null here, so no channel rows are
  // refreshed. ShowSettingsPages(false) then shows only the hint and keeps writing disabled until
  // a read has finished.
  LoadLanguageRes();
  ShowSettingsPages(false);
}

void TGeneralPage::LoadLanguageRes() {
  Label1->setText(GetLanguageText(rsImportSettings));
  btnCfgRead->setText(GetLanguageText(rsBtnCfgRead));
  btnCfgWrite->setText(GetLanguageText(rsBtnCfgWrite));
  SettingsPages->setTabText(0, GetLanguageText(rsSettingsGeneral));
  SettingsPages->setTabText(1, GetLanguageText(rsSettingsChannels));
  gbxSettingsInfo->setTitle(GetLanguageText(rsSettingsInfo));
  lblSettingsName->setText(GetLanguageText(rsLoggerName));
  gbxSettingsCal->setTitle(GetLanguageText(rsSettingsCal));
  lblCal->setText(GetLanguageText(rsDateAndInfo));
  CheckBox4->setText(GetLanguageText(rsChangeValues));
  gbxSettingsAnalog->setTitle(GetLanguageText(rsAnalogInputs));
  lblAnalogPre4->setText(GetLanguageText(rsStartupTime));
  gbxPowerMode->setTitle(GetLanguageText(rsPowerOptions));
  chkCfgPowerDown->setText(GetLanguageText(rsPowerSaving));
  btnCfgPowerOff->setText(GetLanguageText(rsSwitchOff));
  lvwChannels->setHeaderLabels({GetLanguageText(rsListChannel), GetLanguageText(rsListName),
                                GetLanguageText(rsListUnit), GetLanguageText(rsListFormat),
                                GetLanguageText(rsListModified), GetLanguageText(rsListCalibration)});
  btnCfgBase->setText(GetLanguageText(rsBtnCfgBase));
  btnCfgShow->setText(GetLanguageText(rsBtnCfgShow));
  btnCfgCal->setText(GetLanguageText(rsBtnCalibration));
  FFormat->LoadLanguageRes();
  FCal->LoadLanguageRes();
  // Rows are rebuilt only when a model is set and the tabs are shown within the page, so that row
  // texts from ChannelRow follow the new language. isVisibleTo does not depend on whether the page
  // itself is on screen.
  if (FKelda != nullptr && SettingsPages->isVisibleTo(this))
    for (int r = 0; r < lvwChannels->topLevelItemCount(); ++r) UpdateChannelRow(r);
}

void TGeneralPage::btnCfgReadClick() { emit CommandRequested(GetLanguageText(rsStatusReading), cCMD_READ_CONFIG); }

void TGeneralPage::btnCfgWriteClick() {
  // PageToGeneral fails only without a model, and then no write is requested.
  if (!PageToGeneral()) return;
  emit CommandRequested(GetLanguageText(rsStatusWriting), cCMD_WRITE_CONFIG);
}

void TGeneralPage::btnCfgPowerOffClick() { emit CommandRequested(GetLanguageText(rsStatusWriting), cCMD_SWITCH_OFF); }

void TGeneralPage::CommandDone(int cmd) {
  // Only a finished configuration read refreshes the page; after a write the fields already hold
  // what was sent.
  if (cmd != cCMD_READ_CONFIG || FKelda == nullptr) return;
  // ShowAnalogBox must run before GeneralToPage, which fills the start-up time only when that box
  // is not hidden.
  ShowAnalogBox();
  GeneralToPage();
  ShowSettingsPages(true);
}

void TGeneralPage::ShowSettingsPages(bool shown) {
  SettingsPages->setVisible(shown);
  Label1->setVisible(!shown);
  btnCfgWrite->setEnabled(shown);
}

// The box is hidden without a model and shown only when ADC_MODE is nonzero.
void TGeneralPage::ShowAnalogBox() { gbxSettingsAnalog->setVisible(FKelda != nullptr && FKelda->ADC_MODE != 0); }

void TGeneralPage::GeneralToPage() {
  // FKelda must be set; the caller shown checks it. isHidden reflects an explicit hide, so the
  // tests work while the page is off screen, and fields in hidden boxes keep their old text.
  const TKelda& k = *FKelda;
  if (!gbxSettingsInfo->isHidden()) edtKeldaName->setText(k.NAME);
  if (!gbxSettingsCal->isHidden()) {
    edtCalInfo->setText(k.CAL_INFO);
    dtpCal->setDate(ToDate(k.CAL_DATE));
  }
  if (!gbxSettingsAnalog->isHidden()) vedAnalogPre->SetIntValue(k.ADC_PRETIME);
  // The check box is set even though its group box is hidden, so PageToGeneral writes the same
  // flag back.
  chkCfgPowerDown->setChecked(k.USR_CFG.Contains(cUSR_POWER_DOWN));
  FillChannelList();
  // clear() in FillChannelList drops the current item, so the first row is made current again.
  // With no rows nothing is selected, and the edit buttons do nothing.
  if (lvwChannels->topLevelItemCount() > 0) lvwChannels->setCurrentItem(lvwChannels->topLevelItem(0));
}

bool TGeneralPage::PageToGeneral() {
  if (FKelda == nullptr) return false;
  TKelda& k = *FKelda;
  if (!gbxSettingsInfo->isHidden()) k.NAME = edtKeldaName->text();
  if (!gbxSettingsCal->isHidden()) {
    k.CAL_INFO = edtCalInfo->text();
    k.CAL_DATE = FromDate(dtpCal->date());
  }
  // An empty or non-numeric text gives 0 from toLongLong, which then goes through ClampPretime.
  if (!gbxSettingsAnalog->isHidden()) k.ADC_PRETIME = ClampPretime(vedAnalogPre->text().toLongLong());
  // The whole set is rebuilt from the check box, so it holds cUSR_POWER_DOWN or nothing, whatever
  // flags the model held before.
  k.USR_CFG = chkCfgPowerDown->isChecked() ? TUSR_CFG_SET{cUSR_POWER_DOWN} : TUSR_CFG_SET{};
  return true;
}

void TGeneralPage::FillChannelList() {
  // Painting is paused while rows are removed and added, and resumed at the end.
  lvwChannels->setUpdatesEnabled(false);
  lvwChannels->clear();
  for (int ch = 0; ch < cKELDA_CHANNELS; ++ch) {
    const TKeldaChannel& c = FKelda->CHANNELS[size_t(ch)];
    // Disabled channels, and those whose option is cOPTION_NOT_LISTED or above, get no row, so row
    // and channel numbers differ. For example, with channel 1 disabled the rows show 1 and 3, and
    // row 1 stores channel 2.
    if (!c.bEnabled || c.DeviceInfo.nOption >= cOPTION_NOT_LISTED) continue;
    auto* item = new QTreeWidgetItem(lvwChannels, {QString::number(ch + 1), "", "", "", "", ""});
    item->setData(0, Qt::UserRole, ch);
    // The new item is the last top-level item, so this fills the row just added.
    UpdateChannelRow(lvwChannels->topLevelItemCount() - 1);
  }
  lvwChannels->setUpdatesEnabled(true);
}

void TGeneralPage::UpdateChannelRow(int row) {
  // A row of -1, which indexOfTopLevelItem gives for a null current item, ends here.
  if (FKelda == nullptr || row < 0 || row >= lvwChannels->topLevelItemCount()) return;
  QTreeWidgetItem* item = lvwChannels->topLevelItem(row);
  const int ch = item->data(0, Qt::UserRole).toInt();
  // The stored channel is checked again, so a row holding bad data never indexes the model.
  if (ch < 0 || ch >= cKELDA_CHANNELS) return;
  const TChannelRow r = ChannelRow(*FKelda, ch);
  item->setText(1, r.name);
  item->setText(2, r.unit);
  item->setText(3, r.format);
  item->setText(4, r.modified);
  item->setText(5, r.calibration);
}

int TGeneralPage::SelectedChannel() const {
  QTreeWidgetItem* item = lvwChannels->currentItem();
  // A current item that is not selected counts as no selection.
  if (item == nullptr || !item->isSelected()) return -1;
  const int ch = item->data(0, Qt::UserRole).toInt();
  return ch >= 0 && ch < cKELDA_CHANNELS ? ch : -1;
}

void TGeneralPage::EditFormat(int mode) {
  const int ch = SelectedChannel();
  if (ch < 0 || FKelda == nullptr) return;
  // Mode 0 edits the base unit and any other value the display unit. A cancelled dialog leaves the
  // model untouched.
  TChannelFormatData data = mode == 0 ? BaseFormatData(*FKelda, ch) : DisplayFormatData(*FKelda, ch);
  if (!FFormat->Execute(data)) return;
  ApplyFormatData(*FKelda, data);
  // Only the edited row is refreshed, found through the current item.
  UpdateChannelRow(lvwChannels->indexOfTopLevelItem(lvwChannels->currentItem()));
}

void TGeneralPage::btnCfgBaseClick() { EditFormat(0); }
void TGeneralPage::btnCfgShowClick() { EditFormat(1); }

void TGeneralPage::btnCfgCalClick() {
  const int ch = SelectedChannel();
  // Nothing happens without a selected channel, without a model, or when CanCalibrate refuses the
  // channel.
  if (ch < 0 || FKelda == nullptr || !CanCalibrate(*FKelda, ch)) return;
  // The port is asked for at the click, so the window's current selection is used; without a
  // source the port text is empty.
  TChannelCalData data{FPortSource ? FPortSource() : QString(), ch};
  // The dialog gets the page's current model on every click, since SetKelda can replace that model
  // between clicks.
  FCal->SetKelda(FKelda);
  if (FCal->Execute(data)) UpdateChannelRow(lvwChannels->indexOfTopLevelItem(lvwChannels->currentItem()));
}

}  // namespace tz8::setup
