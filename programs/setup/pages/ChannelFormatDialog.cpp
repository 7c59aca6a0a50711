/*
 * Builds and runs the scaling dialog. A read-only base side sits beside the editable user side
 * (name, unit, display format, gain, offset) and an apply check box. Execute fills both sides from
 * the caller's data and runs the dialog modally. Only on OK does it write the user side back into
 * data. Any edit on the user side ticks the check box. Two helpers fill the user side: the
 * calculation assistant, which is created once and reused, and, in mode 0 for channels that offer
 * it, a Fahrenheit preset.
 */
#include "ChannelFormatDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ChannelCalcDialog.h"
#include "ChannelSettings.h"
#include "DialogButtons.h"
#include "KeldaT9.h"
#include "SetupTexts.h"
#include "StandardCaptions.h"
#include "ValidateEdit.h"

namespace tz8::setup {

namespace {
// Up to six characters of any kind (names and units are six characters on the device).
constexpr int cUSER_TEXT_LEN = 6;
// Gains and offsets are stored as singles: seven significant digits show them as they were entered.
QString ScaleText(double value) { return QString::number(value, 'g', 7); }
}  // namespace

// FCalc is a child of this dialog, so it lives as long as the dialog and keeps its state between
// spbCalcClick calls.
TfrmChannelFormat::TfrmChannelFormat(QWidget* parent) : QDialog(parent), FCalc(new TfrmChannelCalc(this)) {
  setObjectName("frmChannelFormat");
  auto* top = new QVBoxLayout(this);

  gbxBase = new QGroupBox(this);
  auto* gb = new QGridLayout(gbxBase);
  lblBaseName = new QLabel(gbxBase);
  lblBaseUnit = new QLabel(gbxBase);
  lblBaseFmt = new QLabel(gbxBase);
  edtBaseName = new QLineEdit(gbxBase);
  edtBaseUnit = new QLineEdit(gbxBase);
  edtBaseFmt = new QLineEdit(gbxBase);
  // The base side only shows what the user side builds on; it is never read back.
  for (QLineEdit* e : {edtBaseName, edtBaseUnit, edtBaseFmt}) e->setReadOnly(true);
  gb->addWidget(lblBaseName, 0, 0);
  gb->addWidget(edtBaseName, 0, 1);
  gb->addWidget(lblBaseUnit, 1, 0);
  gb->addWidget(edtBaseUnit, 1, 1);
  gb->addWidget(lblBaseFmt, 2, 0);
  gb->addWidget(edtBaseFmt, 2, 1);
  top->addWidget(gbxBase);

  gbxUser = new QGroupBox(this);
  auto* gu = new QGridLayout(gbxUser);
  lblUserName = new QLabel(gbxUser);
  lblUserUnit = new QLabel(gbxUser);
  lblUserFmt = new QLabel(gbxUser);
  lblGain = new QLabel(gbxUser);
  lblOfs = new QLabel(gbxUser);
  medUserName = new QLineEdit(gbxUser);
  medUserUnit = new QLineEdit(gbxUser);
  medUserName->setObjectName("medUserName");
  medUserUnit->setObjectName("medUserUnit");
  // The maximum length stops entry beyond six characters; longer text set through setText is cut
  // to the limit.
  for (QLineEdit* e : {medUserName, medUserUnit}) e->setMaxLength(cUSER_TEXT_LEN);
  cbxUserFmt = new QComboBox(gbxUser);
  cbxUserFmt->setObjectName("cbxUserFmt");
  // The display formats until the next one would be "0" again.
  for (uint8_t f = 0; f < 8; ++f) {
    // The loop stops at the first format after 0 whose text equals format 0's, so the list has at
    // most eight entries and an entry's index is its format number. For example, if format 3 reads
    // like format 0, the list holds formats 0, 1 and 2.
    if (f > 0 && GetDisplayFormat(f) == GetDisplayFormat(0)) break;
    cbxUserFmt->addItem(GetDisplayFormat(f));
  }
  vedGain = new TValidateEdit(gbxUser);
  vedOfs = new TValidateEdit(gbxUser);
  vedGain->setObjectName("vedGain");
  vedOfs->setObjectName("vedOfs");
  vedGain->SetMode(vmFloat);
  vedOfs->SetMode(vmFloat);
  spbCalc = new QToolButton(gbxUser);
  spbCalc->setText("...");
  spbFahrenheit = new QToolButton(gbxUser);
  spbFahrenheit->setText(QString::fromUtf8("°F"));
  // Hidden by default; Execute shows it only in mode 0 and only when OffersFahrenheit(channel) is
  // true.
  spbFahrenheit->hide();
  chkUser = new QCheckBox(gbxUser);
  gu->addWidget(lblUserName, 0, 0);
  gu->addWidget(medUserName, 0, 1);
  gu->addWidget(spbFahrenheit, 0, 2);
  gu->addWidget(lblUserUnit, 1, 0);
  gu->addWidget(medUserUnit, 1, 1);
  gu->addWidget(lblUserFmt, 2, 0);
  gu->addWidget(cbxUserFmt, 2, 1);
  gu->addWidget(lblGain, 3, 0);
  gu->addWidget(vedGain, 3, 1);
  gu->addWidget(spbCalc, 3, 2);
  gu->addWidget(lblOfs, 4, 0);
  gu->addWidget(vedOfs, 4, 1);
  gu->addWidget(chkUser, 5, 0, 1, 3);
  top->addWidget(gbxUser);

  AddOkCancelRow(this, top, btnOK, btnCancel);

  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(spbCalc, &QToolButton::clicked, this, &TfrmChannelFormat::spbCalcClick);
  connect(spbFahrenheit, &QToolButton::clicked, this, &TfrmChannelFormat::spbFahrenheitClick);
  // Name, unit, gain and offset all feed medUserNameChange, as does a change of display format
  // below, so any edit ticks chkUser.
  for (QLineEdit* e : {static_cast<QLineEdit*>(medUserName), static_cast<QLineEdit*>(medUserUnit),
                       static_cast<QLineEdit*>(vedGain), static_cast<QLineEdit*>(vedOfs)})
    connect(e, &QLineEdit::textChanged, this, &TfrmChannelFormat::medUserNameChange);
  connect(cbxUserFmt, &QComboBox::currentIndexChanged, this, &TfrmChannelFormat::medUserNameChange);
  LoadLanguageRes();
}

void TfrmChannelFormat::LoadLanguageRes() {
  lblBaseName->setText(GetLanguageText(rsFmtName));
  lblBaseUnit->setText(GetLanguageText(rsFmtUnit));
  lblBaseFmt->setText(GetLanguageText(rsFmtDisplayFormat));
  gbxUser->setTitle(GetLanguageText(rsFmtUserInfo));
  lblUserName->setText(GetLanguageText(rsFmtName));
  lblUserUnit->setText(GetLanguageText(rsFmtUnit));
  lblUserFmt->setText(GetLanguageText(rsFmtDisplayFormat));
  lblGain->setText(GetLanguageText(rsFmtGain));
  lblOfs->setText(GetLanguageText(rsFmtOffset));
  chkUser->setText(GetLanguageText(rsFmtApplyUser));
  btnOK->setText(GetLanguageText(rsBtnOK));
  btnCancel->setText(GetLanguageText(rsBtnCancel));
  FCalc->LoadLanguageRes();
}

bool TfrmChannelFormat::Execute(TChannelFormatData& data) {
  FData = data;
  cbxUserFmt->setCurrentIndex(0);
  edtBaseName->setText(data.sBaseName);
  edtBaseUnit->setText(data.sBaseUnit);
  edtBaseFmt->setText(GetDisplayFormat(data.nBaseFmt));
  medUserName->setText(data.sUserName);
  medUserUnit->setText(data.sUserUnit);
  vedGain->setText(ScaleText(data.dGain));
  vedOfs->setText(ScaleText(data.dOfs));
  vedGain->IsValid();
  vedOfs->IsValid();
  // A stored format beyond the list selects nothing (index -1).
  cbxUserFmt->setCurrentIndex(data.nUserFmt < cbxUserFmt->count() ? data.nUserFmt : -1);
  chkUser->setChecked(data.bUserName);  // last: the change events above have ticked it
  if (data.mode == 1) {
    // "%d" becomes the 1-based channel number: channel 0 is shown as 1.
    setWindowTitle(GetLanguageText(rsFmtDisplayCaption).replace("%d", QString::number(data.channel + 1)));
    gbxBase->setTitle(GetLanguageText(rsFmtDisplayUnit));
    spbFahrenheit->hide();
  } else if (data.mode == 0) {
    setWindowTitle(GetLanguageText(rsFmtBaseCaption).replace("%d", QString::number(data.channel + 1)));
    gbxBase->setTitle(GetLanguageText(rsFmtFactory));
    spbFahrenheit->setVisible(OffersFahrenheit(data.channel));
  } else {
    setWindowTitle("??");
  }
  // Cancel leaves data untouched, because nothing above writes to it.
  if (exec() != QDialog::Accepted) return false;
  data.sUserName = medUserName->text();
  data.sUserUnit = medUserUnit->text();
  data.nUserFmt = uint8_t(cbxUserFmt->currentIndex());  // no selection: 0xFF, stored as format 7
  data.dGain = vedGain->FloatValue();
  data.dOfs = vedOfs->FloatValue();
  data.bUserName = chkUser->isChecked();
  return true;
}

// Only ever ticks the box; unticking is left to the user.
void TfrmChannelFormat::medUserNameChange() { chkUser->setChecked(true); }

void TfrmChannelFormat::spbCalcClick() {
  // The assistant gets the user name and unit as the target side and the base name and unit as the
  // actual side; it then replaces both names with its own texts.
  TChannelCalcData calc;
  calc.sOutName = medUserName->text();
  calc.sOutUnit = medUserUnit->text();
  calc.sInName = edtBaseName->text();
  calc.sInUnit = edtBaseUnit->text();
  // Cancelling the assistant leaves gain and offset unchanged.
  if (!FCalc->Execute(calc)) return;
  vedGain->SetFloatValue(calc.dGain);
  vedOfs->SetFloatValue(calc.dOfs);
}

void TfrmChannelFormat::spbFahrenheitClick() {
  // The preset keeps the base name, sets the unit to °F, gain 1.8 and offset 32, and selects
  // display format 1.
  medUserName->setText(edtBaseName->text());
  medUserUnit->setText(QString::fromUtf8("°F"));
  vedGain->SetFloatValue(1.8);
  vedOfs->SetFloatValue(32);
  cbxUserFmt->setCurrentIndex(1);
}

}  // namespace tz8::setup
