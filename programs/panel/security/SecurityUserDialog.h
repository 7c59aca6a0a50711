#pragma once
// The user dialog (TfrmSecurityUserDlg): a new first user, a user's own account or forced password change, and
// an administrator's new or edited user. OK checks every rule (UserStore.h) and colours the wrong fields red; the
// dialog closes with OK only when none failed.
#include <QDialog>
#include <functional>

#include "UserStore.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tz8::panel {

class TfrmSecurityUserDlg : public QDialog {
 public:
  // userExists: whether a user of that name exists (IsValidUser).
  explicit TfrmSecurityUserDlg(std::function<bool(const QString&)> userExists, QWidget* parent = nullptr);

  // Runs the dialog modally; on OK fills data (see the rules of each mode) and returns true.
  bool Execute(TUserDlgMode mode, TUserData& data);
  // Prepares the fields for a mode (the first part of Execute; tests fill the fields and press OK after it).
  void Prepare(TUserDlgMode mode, const TUserData& data);
  // Checks the input; closes the dialog with OK when every rule holds.
  bool btnOKClick();
  // What Execute returns in data after OK.
  void Collect(TUserData& data) const;

  TUserDlgMode Mode() const { return FMode; }
  bool PwdChanged() const { return FPwdChanged; }

  QGroupBox *GroupUser, *GroupPassword;
  QLabel *lblName, *lblState, *lblPrivilege, *lblNewPW, *lblConfirm, *lblDays;
  QLineEdit *edtName, *edtNewPW, *edtConfirm, *edtDays;
  QComboBox *cbxState, *cbxPrivilege;
  QPushButton *btnOK, *btnCancel;

 private:
  std::function<bool(const QString&)> FUserExists;
  TUserDlgMode FMode = udmUserNew;
  bool FPwdChanged = false;
  QStringList FHistory;  // stored hashes of PW1..PW5
};

}  // namespace tz8::panel
