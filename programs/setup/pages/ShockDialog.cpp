/*
 * Builds the threshold dialog: a read-only note, then a float field preset to 2.000 between a
 * fixed "+/-" and the unit label, then OK and Cancel. Execute reloads the captions, runs the
 * dialog modally and reads the field only after OK.
 */
#include "ShockDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogButtons.h"
#include "SetupTexts.h"
#include "StandardCaptions.h"
#include "ValidateEdit.h"

namespace tz8::setup {

TfrmShock::TfrmShock(QWidget* parent) : QDialog(parent) {
  setObjectName("frmShock");
  auto* top = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setMaximumHeight(60);
  // Without a frame or background, the note reads like a label.
  Memo1->setStyleSheet("background: transparent");
  top->addWidget(Memo1);
  auto* row = new QHBoxLayout;
  Label1 = new QLabel(this);
  // The "+/-" text is fixed and is not reloaded by LoadLanguageRes.
  Label2 = new QLabel("+/-", this);
  vdtLevel = new TValidateEdit(this);
  vdtLevel->setObjectName("vdtLevel");
  vdtLevel->SetMode(vmFloat);
  vdtLevel->setText("2.000");
  Label3 = new QLabel(this);
  row->addWidget(Label1);
  row->addWidget(Label2);
  row->addWidget(vdtLevel);
  row->addWidget(Label3);
  top->addLayout(row);
  AddOkCancelRow(this, top, btnOK, btnCancel);
  connect(btnOK, &QPushButton::clicked, this, &TfrmShock::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  LoadLanguageRes();
}

void TfrmShock::LoadLanguageRes() {
  setWindowTitle(GetLanguageText(rsShockCaption));
  Memo1->setPlainText(GetLanguageText(rsShockNote));
  Label1->setText(GetLanguageText(rsShockLimit));
  btnOK->setText(GetLanguageText(rsBtnOK));
  btnCancel->setText(GetLanguageText(rsBtnCancel));
}

void TfrmShock::SetUnit(const QString& unit) { Label3->setText(unit); }

bool TfrmShock::Execute(double& threshold) {
  // Captions are reloaded on every run, so a language change since construction shows.
  LoadLanguageRes();
  if (exec() != QDialog::Accepted) return false;
  threshold = vdtLevel->FloatValue();
  return true;
}

void TfrmShock::btnOKClick() {
  // With an invalid number the dialog stays open, so OK cannot close it with a bad value.
  if (vdtLevel->IsValid()) accept();
}

}  // namespace tz8::setup
