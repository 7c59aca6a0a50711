#pragma once
// The login of the validated edition (TfrmLogin): user name and password; four wrong tries end it. Every failed
// or cancelled try and every use of the master login is written to the audit trail under the typed user name.
#include <QDialog>
#include <functional>

#include "KeldaDateTime.h"

class QLineEdit;
class QLabel;
class QPushButton;

namespace tz8::panel {

class TUserStore;

class TfrmLogin : public QDialog {
 public:
  using TLogAuditUser = std::function<void(const QString& user, const QString& message)>;
  TfrmLogin(TUserStore& users, TLogAuditUser logAuditUser, QWidget* parent = nullptr);

  // 1 valid, 0 expired, 2 first user, 255 failed or cancelled.
  int Execute();

  void btnOKClick();
  void btnCancelClick();
  int Tries() const { return FTry; }
  int Result() const { return FResult; }

  QLabel *lblUser, *lblPassword;
  QLineEdit *edtUser, *edtPassword;
  QPushButton *btnOK, *btnCancel;
  std::function<TDateTime()> Now = [] { return DateTimeNow(); };

 protected:
  // Escape and the window's close button cancel like the Cancel button.
  void reject() override { btnCancelClick(); }

 private:
  void MarkFields(bool wrong);
  void Finish(int result);

  TUserStore& FUsers;
  TLogAuditUser FLogAuditUser;
  int FTry = 0;
  int FResult = 255;
};

// Colours a field red (wrong input) or gives it its normal colour.
void MarkWrong(QWidget* field, bool wrong);
bool IsMarkedWrong(const QWidget* field);

}  // namespace tz8::panel
