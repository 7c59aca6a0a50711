/*
 * Runs the login dialog: Execute resets the tries, fills in the initial user name and blocks in
 * exec until Finish closes the dialog with a result. The OK button asks TUserStore to check the
 * name and password against the injected clock, and any result but refused ends the dialog. Wrong
 * tries colour both fields, clear the password and are written to the audit trail through the
 * callback. Typing in either field removes the colour again.
 */
#include "LoginDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "SecurityTexts.h"
#include "StandardCaptions.h"
#include "UserStore.h"

namespace tz8::panel {

// The state is kept as a dynamic property as well as a style sheet, so IsMarkedWrong can read it
// back without parsing the style.
void MarkWrong(QWidget* field, bool wrong) {
  field->setProperty("tz8Wrong", wrong);
  field->setStyleSheet(wrong ? QStringLiteral("background-color: #ff6060;") : QString());
}

bool IsMarkedWrong(const QWidget* field) { return field->property("tz8Wrong").toBool(); }

TfrmLogin::TfrmLogin(TUserStore& users, TLogAuditUser logAuditUser, QWidget* parent)
    : QDialog(parent), FUsers(users), FLogAuditUser(std::move(logAuditUser)) {
  setObjectName(QStringLiteral("frmLogin"));
  setWindowTitle(GetLanguageText(rsLoginCaption));
  lblUser = new QLabel(GetLanguageText(rsLoginUser), this);
  lblPassword = new QLabel(GetLanguageText(rsLoginPassword), this);
  edtUser = new QLineEdit(this);
  edtPassword = new QLineEdit(this);
  edtUser->setMaxLength(20);
  edtPassword->setMaxLength(20);
  edtPassword->setEchoMode(QLineEdit::Password);
  btnOK = new QPushButton(GetLanguageText(rsOK), this);
  btnCancel = new QPushButton(GetLanguageText(rsCancel), this);
  btnOK->setDefault(true);
  auto* grid = new QGridLayout(this);
  grid->addWidget(lblUser, 0, 0);
  grid->addWidget(edtUser, 0, 1);
  grid->addWidget(lblPassword, 1, 0);
  grid->addWidget(edtPassword, 1, 1);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(btnOK, QDialogButtonBox::AcceptRole);
  buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);
  grid->addWidget(buttons, 2, 0, 1, 2);
  edtUser->setMinimumWidth(200);
  connect(btnOK, &QPushButton::clicked, this, &TfrmLogin::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmLogin::btnCancelClick);
  // Any edit clears the red marking of both fields, not only of the edited one.
  for (QLineEdit* e : {edtUser, edtPassword}) connect(e, &QLineEdit::textEdited, this, [this] { MarkFields(false); });
}

void TfrmLogin::MarkFields(bool wrong) {
  MarkWrong(edtUser, wrong);
  MarkWrong(edtPassword, wrong);
}

// FTry and FResult are reset on each call, so the dialog can be run again with a fresh count.
int TfrmLogin::Execute() {
  edtUser->setText(FUsers.GetInitialName());
  edtPassword->clear();
  FTry = 0;
  FResult = cLOGIN_REFUSED;
  MarkFields(false);
  exec();
  return FResult;
}

// Only cLOGIN_REFUSED counts as rejected; valid, expired and first-user results all accept the
// dialog.
void TfrmLogin::Finish(int result) {
  FResult = result;
  done(result == cLOGIN_REFUSED ? QDialog::Rejected : QDialog::Accepted);
}

void TfrmLogin::btnOKClick() {
  const QString user = edtUser->text();
  const int result = FUsers.IsValidLogin(user, edtPassword->text(), Now());
  if (result != cLOGIN_REFUSED) {
    // The master login is written to the audit trail only for a valid login, under the name that
    // was typed.
    if (result == cLOGIN_VALID && FUsers.MasterLoginUsed) FLogAuditUser(user, QStringLiteral("master login"));
    Finish(result);
    return;
  }
  edtPassword->clear();
  MarkFields(true);
  ++FTry;
  FLogAuditUser(user, QStringLiteral("bad login, try: ") + QString::number(FTry));
  // Each refused try is logged with its number; when FTry reaches cLOGIN_MAX_TRIES the dialog
  // closes as refused.
  if (FTry >= cLOGIN_MAX_TRIES) Finish(cLOGIN_REFUSED);
}

// Reached through reject() as well, so Escape and closing the window are logged as cancelled too.
void TfrmLogin::btnCancelClick() {
  FLogAuditUser(edtUser->text(), QStringLiteral("Login cancelled"));
  Finish(cLOGIN_REFUSED);
}

}  // namespace tz8::panel
