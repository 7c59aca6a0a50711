/*
 * Builds the user dialog's widgets once and reuses them for every mode. Prepare relabels them in
 * the current language, resets the password fields, and enables or fills each field by mode;
 * Execute then runs the dialog and Collect copies the accepted input back. OK goes through
 * btnOKClick, which passes the input to CheckUserDialog and accepts only when no field fails.
 * FMode, FPwdChanged and FHistory are set by Prepare and read by btnOKClick and Collect, so
 * Prepare must run before either of them.
 */
#include "SecurityUserDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "KeldaDlg.h"
#include "LoginDialog.h"
#include "SecurityTexts.h"

namespace tz8::panel {

// userExists may be empty, and btnOKClick tests it before calling; it is only asked about names in
// the two new-user modes.
TfrmSecurityUserDlg::TfrmSecurityUserDlg(std::function<bool(const QString&)> userExists, QWidget* parent)
    : QDialog(parent), FUserExists(std::move(userExists)) {
  setObjectName(QStringLiteral("frmSecurityUserDlg"));
  GroupUser = new QGroupBox(this);
  GroupPassword = new QGroupBox(this);
  lblName = new QLabel(this);
  lblState = new QLabel(this);
  lblPrivilege = new QLabel(this);
  lblNewPW = new QLabel(this);
  lblConfirm = new QLabel(this);
  lblDays = new QLabel(this);
  edtName = new QLineEdit(this);
  edtNewPW = new QLineEdit(this);
  edtConfirm = new QLineEdit(this);
  edtDays = new QLineEdit(this);
  cbxState = new QComboBox(this);
  cbxPrivilege = new QComboBox(this);
  // The password fields share the name's length limit; cPASSWORD_MAX and cUSER_NAME_MAX are both
  // 12, so this caps a typed password at its rule's maximum.
  for (QLineEdit* e : {edtName, edtNewPW, edtConfirm}) e->setMaxLength(cUSER_NAME_MAX);
  edtNewPW->setEchoMode(QLineEdit::Password);
  edtConfirm->setEchoMode(QLineEdit::Password);
  // Only digits can be typed, so the validity text is never negative; an empty text is still
  // refused on OK by the conversion check.
  edtDays->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtDays));
  auto* userForm = new QFormLayout(GroupUser);
  userForm->addRow(lblName, edtName);
  userForm->addRow(lblState, cbxState);
  userForm->addRow(lblPrivilege, cbxPrivilege);
  auto* pwForm = new QFormLayout(GroupPassword);
  pwForm->addRow(lblNewPW, edtNewPW);
  pwForm->addRow(lblConfirm, edtConfirm);
  pwForm->addRow(lblDays, edtDays);
  btnOK = new QPushButton(this);
  btnCancel = new QPushButton(this);
  btnOK->setDefault(true);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(btnOK, QDialogButtonBox::AcceptRole);
  buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupUser);
  layout->addWidget(GroupPassword);
  layout->addWidget(buttons);
  // OK is not tied to accept; btnOKClick decides whether the dialog closes.
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The first typed character of a new password unlocks confirmation and marks the password as
  // changed; later edits find confirmation enabled and change nothing. setText does not emit
  // textEdited, so only typing triggers this.
  connect(edtNewPW, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!text.isEmpty() && !edtConfirm->isEnabled()) {
      FPwdChanged = true;
      edtConfirm->setEnabled(true);
    }
  });
}

// Texts and combo items are rebuilt on every call, so a language switched since the last run
// shows. Clearing the combos first keeps them at exactly two items.
void TfrmSecurityUserDlg::Prepare(TUserDlgMode mode, const TUserData& data) {
  setWindowTitle(GetLanguageText(rsUserAdminCaption));
  GroupUser->setTitle(GetLanguageText(rsUserGroup));
  GroupPassword->setTitle(GetLanguageText(rsPasswordGroup));
  lblName->setText(GetLanguageText(rsUserName));
  lblState->setText(GetLanguageText(rsUserState));
  lblPrivilege->setText(GetLanguageText(rsUserPrivilege));
  lblNewPW->setText(GetLanguageText(rsNewPassword));
  lblConfirm->setText(GetLanguageText(rsConfirmPassword));
  lblDays->setText(GetLanguageText(rsValidityDays));
  btnOK->setText(GetLanguageText(rsOK));
  btnCancel->setText(GetLanguageText(rsCancel));
  cbxState->clear();
  cbxState->addItems({GetLanguageText(rsStateInactive), GetLanguageText(rsStateActive)});
  cbxPrivilege->clear();
  cbxPrivilege->addItems({GetLanguageText(rsPrivRestricted), GetLanguageText(rsPrivAdmin)});

  FMode = mode;
  // Removes the red marks left by a previous run.
  for (QWidget* w : {static_cast<QWidget*>(edtName), static_cast<QWidget*>(edtNewPW), static_cast<QWidget*>(edtConfirm),
                     static_cast<QWidget*>(edtDays)})
    MarkWrong(w, false);
  edtNewPW->clear();
  edtConfirm->clear();
  // Confirmation starts locked in every mode and unlocks on the first typed character of a new
  // password.
  edtConfirm->setEnabled(false);
  FPwdChanged = false;
  // Only new users get an editable name. State, privilege and validity are editable only in the
  // two administrator modes and are shown read-only otherwise.
  const bool isNew = mode == udmUserNew || mode == udmAdminNew;
  const bool admin = mode == udmAdminNew || mode == udmAdminEdit;
  edtName->setEnabled(isNew);
  edtName->setText(isNew ? QString() : data.Name);
  cbxState->setEnabled(admin);
  cbxPrivilege->setEnabled(admin);
  edtDays->setEnabled(admin);
  switch (mode) {
    // A first user becomes active and restricted, with a password valid for cFIRST_USER_VALID_DAYS
    // days; the empty history gives the reuse check nothing to refuse.
    case udmUserNew:
      cbxState->setCurrentIndex(1);
      cbxPrivilege->setCurrentIndex(0);
      FHistory.clear();
      edtDays->setText(QString::number(cFIRST_USER_VALID_DAYS));
      break;
    case udmAdminNew:
      cbxState->setCurrentIndex(1);
      cbxPrivilege->setCurrentIndex(0);
      FHistory.clear();
      // An administrator's new user starts with 0 days, which means unlimited validity.
      edtDays->setText(QStringLiteral("0"));
      break;
    case udmAdminEdit:
      cbxState->setCurrentIndex(data.State != 0 ? 1 : 0);
      cbxPrivilege->setCurrentIndex(data.Privilege != 0 ? 1 : 0);
      // The record's current and four previous hashes are kept for the reuse check on OK.
      FHistory = data.History();
      edtDays->setText(QString::number(data.ValidDays));
      break;
    case udmUserEdit:
    case udmUserPwd:
      cbxState->setCurrentIndex(data.State != 0 ? 1 : 0);
      // In the user's own modes the privilege box shows restricted whatever the record holds;
      // Collect does not write it back in these modes.
      cbxPrivilege->setCurrentIndex(0);
      FHistory = data.History();
      edtDays->setText(QString::number(data.ValidDays));
      break;
  }
  // New users and the forced change must set a password. In udmUserEdit and udmAdminEdit a
  // password is optional until something is typed.
  FPwdChanged = mode == udmUserNew || mode == udmAdminNew || mode == udmUserPwd;
}

bool TfrmSecurityUserDlg::Execute(TUserDlgMode mode, TUserData& data) {
  Prepare(mode, data);
  if (exec() != QDialog::Accepted) return false;
  Collect(data);
  return true;
}

void TfrmSecurityUserDlg::Collect(TUserData& data) const {
  // An empty NewPW tells the store to keep the current password.
  data.NewPW = FPwdChanged ? edtNewPW->text() : QString();
  if (FMode == udmUserNew || FMode == udmAdminNew) data.Name = edtName->text();
  // These fields are written back only in the modes that enabled them, so in udmUserEdit and
  // udmUserPwd data keeps its own values. The combo index is the stored value: 0 for inactive or
  // restricted, 1 for active or admin.
  if (FMode == udmUserNew || FMode == udmAdminNew || FMode == udmAdminEdit) {
    data.State = uint16_t(cbxState->currentIndex());
    data.Privilege = uint16_t(cbxPrivilege->currentIndex());
    data.ValidDays = uint16_t(edtDays->text().toUInt());
  }
}

bool TfrmSecurityUserDlg::btnOKClick() {
  const QString name = edtName->text();
  const bool isNew = FMode == udmUserNew || FMode == udmAdminNew;
  // Existence is tested only for new names; an edited name cannot change and would always be
  // found.
  const TUserDlgCheck check = CheckUserDialog(FMode, name, isNew && FUserExists && FUserExists(name), FPwdChanged,
                                              edtNewPW->text(), edtConfirm->text(), edtDays->text(), FHistory);
  MarkWrong(edtName, check.Name);
  MarkWrong(edtDays, check.Validity);
  MarkWrong(edtNewPW, check.Password);
  MarkWrong(edtConfirm, check.Confirm);
  // A refused password empties both fields and relocks confirmation, while FPwdChanged stays set;
  // a mere mismatch empties only the confirmation.
  if (check.Password) {
    edtNewPW->clear();
    edtConfirm->clear();
    edtConfirm->setEnabled(false);
  } else if (check.Confirm) {
    edtConfirm->clear();
  }
  // Returns false with the dialog still open and the wrong fields marked.
  if (!check.Ok()) return false;
  accept();
  return true;
}

}  // namespace tz8::panel
