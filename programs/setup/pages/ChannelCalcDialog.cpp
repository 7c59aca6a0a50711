/*
 * Builds and runs the calculation assistant for a gain and an offset from two points. Each point
 * group holds a target field and an actual field, both float-validated, with a unit label beside
 * each. Execute labels and clears the fields, then runs the dialog modally. btnOKClick validates
 * all four fields and passes them to CalcGainOffset; only a successful computation stores FGain
 * and FOfs and accepts the dialog. Execute then copies those two values into the caller's data.
 */
#include "ChannelCalcDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ChannelCalc.h"
#include "DialogButtons.h"
#include "KeldaDlg.h"
#include "SetupTexts.h"
#include "StandardCaptions.h"
#include "ValidateEdit.h"

namespace tz8::setup {

namespace {
// Every value field of the dialog is a TValidateEdit in float mode, owned by the given parent.
TValidateEdit* FloatField(QWidget* parent) {
  auto* e = new TValidateEdit(parent);
  e->SetMode(vmFloat);
  return e;
}
}  // namespace

TfrmChannelCalc::TfrmChannelCalc(QWidget* parent) : QDialog(parent) {
  setObjectName("frmChannelCalc");
  auto* top = new QVBoxLayout(this);
  // Builds one point group with the target row (label, field, unit) in grid row 0 and the actual
  // row in row 1; it takes references so that it sets the member pointers. Column 2 keeps at least
  // 50 pixels, so the unit column stays visible even when a unit is empty.
  auto makeGroup = [&](QGroupBox*& box, QLabel*& lOut, TValidateEdit*& out, QLabel*& uOut, QLabel*& lIn,
                       TValidateEdit*& in, QLabel*& uIn) {
    box = new QGroupBox(this);
    auto* g = new QGridLayout(box);
    lOut = new QLabel(box);
    out = FloatField(box);
    uOut = new QLabel(box);
    lIn = new QLabel(box);
    in = FloatField(box);
    uIn = new QLabel(box);
    g->addWidget(lOut, 0, 0);
    g->addWidget(out, 0, 1);
    g->addWidget(uOut, 0, 2);
    g->addWidget(lIn, 1, 0);
    g->addWidget(in, 1, 1);
    g->addWidget(uIn, 1, 2);
    g->setColumnMinimumWidth(2, 50);
    top->addWidget(box);
  };
  // Point 1 uses the "L" fields with units U1 and U2; point 2 uses the "H" fields with U3 and U4.
  makeGroup(gbxP1, lblOut1, vedA1L_out, lblU1, lblIn1, vedA1L_adc, lblU2);
  makeGroup(gbxP2, lblOut2, vedA1H_out, lblU3, lblIn2, vedA1H_adc, lblU4);
  vedA1L_out->setObjectName("vedA1L_out");
  vedA1L_adc->setObjectName("vedA1L_adc");
  vedA1H_out->setObjectName("vedA1H_out");
  vedA1H_adc->setObjectName("vedA1H_adc");
  // AddOkCancelRow creates btnOK and btnCancel, so the connects must come after it.
  AddOkCancelRow(this, top, btnOK, btnCancel);
  connect(btnOK, &QPushButton::clicked, this, &TfrmChannelCalc::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  LoadLanguageRes();
}

void TfrmChannelCalc::LoadLanguageRes() {
  setWindowTitle(GetLanguageText(rsCalcCaption));
  gbxP1->setTitle(GetLanguageText(rsCalPointP1));
  gbxP2->setTitle(GetLanguageText(rsCalPointP2));
  btnOK->setText(GetLanguageText(rsBtnOK));
  btnCancel->setText(GetLanguageText(rsBtnCancel));
}

bool TfrmChannelCalc::Execute(TChannelCalcData& data) {
  LoadLanguageRes();
  // The caller's names are replaced by the fixed target and actual texts, and these are written
  // back into data; only the units passed in are shown as given.
  data.sOutName = GetLanguageText(rsCalcTarget);
  data.sInName = GetLanguageText(rsCalcActual);
  for (QLabel* l : {lblOut1, lblOut2}) l->setText(data.sOutName);
  for (QLabel* l : {lblIn1, lblIn2}) l->setText(data.sInName);
  lblU1->setText(data.sOutUnit);
  lblU3->setText(data.sOutUnit);
  lblU2->setText(data.sInUnit);
  lblU4->setText(data.sInUnit);
  // Every run starts with four empty fields, so values from an earlier run are never offered
  // again.
  for (TValidateEdit* e : {vedA1L_out, vedA1L_adc, vedA1H_out, vedA1H_adc}) {
    e->clear();
    e->IsValid();
  }
  // On cancel, dGain and dOfs in data stay as they were.
  if (exec() != QDialog::Accepted) return false;
  data.dGain = FGain;
  data.dOfs = FOfs;
  return true;
}

void TfrmChannelCalc::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  vedA1L_out->setFocus();
}

void TfrmChannelCalc::btnOKClick() {
  bool ok = true;
  // The order in "IsValid() && ok" calls IsValid on all four fields even after one fails.
  for (TValidateEdit* e : {vedA1L_out, vedA1L_adc, vedA1H_out, vedA1H_adc}) ok = e->IsValid() && ok;
  double gain = 0, ofs = 0;
  // FGain and FOfs change only on success; an invalid field or a failed computation shows the
  // message and leaves the dialog open.
  if (ok && CalcGainOffset(vedA1L_out->FloatValue(), vedA1L_adc->FloatValue(), vedA1H_out->FloatValue(),
                           vedA1H_adc->FloatValue(), gain, ofs)) {
    FGain = gain;
    FOfs = ofs;
    accept();
    return;
  }
  KeldaDlg.ShowMsg(GetLanguageText(rsCalcFailed), mtInformation);
}

}  // namespace tz8::setup
