/*
 * Builds the go-to dialog and runs it modally. Execute stores the mode and the file's start,
 * clears the field and centres the dialog over its owner. OK closes only through btnOKClick's
 * check, and the field's value is read after exec returns.
 */
#include "GoToDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "DataBlocks.h"
#include "DateTimeInput.h"
#include "KeldaDlg.h"
#include "LanguageText.h"
#include "StandardCaptions.h"
#include "ValidateEdit.h"

namespace tz8::viewer {

TfrmGoToDlg::TfrmGoToDlg(QWidget* AOwner) : QDialog(AOwner) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Label1 = new QLabel(this);
  vedTime = new TValidateEdit(this);
  vedTime->setObjectName(QStringLiteral("vedTime"));
  vedTime->SetMode(vmFloat);
  abtTime = new QPushButton(QStringLiteral("..."), this);
  abtTime->setObjectName(QStringLiteral("abtTime"));
  abtTime->setFixedWidth(28);
  abtTime->setAutoDefault(false);
  btnOK = new QPushButton(this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setAutoDefault(false);
  btnCancel = new QPushButton(this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // OK and "..." never become the default button when they get the focus; Cancel is the dialog's
  // default button.
  btnCancel->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0, 1, 2);
  auto* field = new QHBoxLayout;
  field->setSpacing(0);
  field->addWidget(vedTime, 1);
  field->addWidget(abtTime);
  grid->addLayout(field, 1, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  grid->addLayout(buttons, 2, 0, 1, 2);

  connect(btnOK, &QPushButton::clicked, this, &TfrmGoToDlg::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(abtTime, &QPushButton::clicked, this, &TfrmGoToDlg::abtTimeClick);
  FormCreate();
  setMinimumWidth(300);
}

void TfrmGoToDlg::FormCreate() {
  setWindowTitle(GetLanguageText(rsGotoTitle));
  Label1->setText(GetLanguageText(rsGotoPrompt));
  btnOK->setText(GetLanguageText(rsMsgOK));
  btnCancel->setText(GetLanguageText(rsMsgCancel));
}

bool TfrmGoToDlg::Execute(int Mode, double StartTime, double& Time) {
  FMode = Mode;
  FStartTime = StartTime;
  vedTime->clear();
  // The "..." input is only offered for relative time (1) and date and time (2); in mode 0 the
  // seconds are typed.
  abtTime->setEnabled(Mode == 1 || Mode == 2);
  vedTime->setFocus();
  if (QWidget* owner = parentWidget()) {
    // adjustSize comes first so that width and height are final before the centre is taken;
    // without an owner the dialog keeps its default placement.
    adjustSize();
    const QPoint centre = owner->mapToGlobal(owner->rect().center());
    move(centre - QPoint(width() / 2, height() / 2));
  }
  // Cancel, Esc and the close button all reject, and Time then keeps its value.
  if (exec() != QDialog::Accepted) return false;
  Time = vedTime->FloatValue();
  return true;
}

void TfrmGoToDlg::btnOKClick() {
  // A field without a valid number leaves the dialog open, with no message.
  if (vedTime->IsValid()) accept();
}

void TfrmGoToDlg::abtTimeClick() {
  // The input dialog opens at the field's lower left corner, preset with the field's value; only
  // mrOk writes the edited value back.
  const QPoint position = vedTime->mapToGlobal(QPoint(0, vedTime->height()));
  double value = vedTime->FloatValue();
  int result = mrCancel;
  if (FMode == 1) {
    result = ShowTimeInput(position, value);
  } else if (FMode == 2) {
    // The file start is passed shifted by cDATE_2000, as the base that the date-time value is
    // counted from.
    result = ShowDateInput(position, value, cDATE_2000 + FStartTime);
  }
  if (result == mrOk) vedTime->SetFloatValue(value);
}

}  // namespace tz8::viewer
