#pragma once
// The validated edition's security layer as the control panel uses it: at the start it opens the month's audit
// trail and the users file, asks for the login and starts the audit-log server; while the panel runs it records
// the panel's entries and the other programs' messages, and serves the security tab (user administration or
// password change, the audit-trail window, the validity of the password). Reached only with the edition on.
#include <QObject>
#include <QString>
#include <memory>

#include "AuditServer.h"
#include "AuditTrail.h"
#include "Language.h"
#include "UserStore.h"

class QLabel;
class QPushButton;
class QWidget;
class QPrinter;

namespace tz8::panel {

class TfrmSecurityLogbook;
class TfrmSecurityUsers;
class TfrmSecurityUserDlg;
class TfrmLogin;

// Start states of the panel's window in the validated edition.
constexpr int cSTATE_TRAIL_FAILED = -1, cSTATE_USERS_FAILED = -2, cSTATE_LOGIN_CANCELLED = -3,
              cSTATE_PASSWORD_EXPIRED = -4, cSTATE_DIALOG_OPEN = -5, cSTATE_FIRST_USER = -6;

// The users file: the panel's file name with ".mus", in its folder.
QString UsersFileName(const QString& panelFolder);
// The audit folder: the setting "AuditDir" (at the base key) when given, else "audit" in the user's application
// data folder of the suite, which is created when missing and kept for the owner only (cSF_FOLDER_MODE).
QString LoadAuditDir();
// Makes the folder with its parents when missing and gives it the rights cSF_FOLDER_MODE; false when either fails.
bool MakePrivateFolder(const QString& dir);

class TSecurity : public QObject {
 public:
  TSecurity(QString usersFile, QString auditDir, QWidget* mainWindow);
  ~TSecurity() override;
  // The window that owns the layer and its dialogs (the panel's main window).
  void SetMainWindow(QWidget* mainWindow);

  // Opens the trail and the users and runs the login; returns the start state: 0 (valid login),
  // cSTATE_PASSWORD_EXPIRED, cSTATE_FIRST_USER, or a failure (cSTATE_TRAIL_FAILED, cSTATE_LOGIN_CANCELLED).
  int Start();
  // The idle step of a pending state: the first-user dialog or the forced password change. False when it was
  // cancelled (the panel then closes).
  bool RunPendingDialog(int state);

  void LogAudit(const QString& sProgram, const QString& sSN, const QString& sMsg);
  void LogAuditUser(const QString& sUser, const QString& sProgram, const QString& sSN, const QString& sMsg);

  // The security tab: its two buttons and the validity label.
  void BuildTab(QWidget* tab);
  void UpdateTab();
  void btnSecurityUsersClick();
  void btnSecurityLogbookClick();

  TAuditTrail& Trail() { return FTrail; }
  TUserStore& Users() { return FUsers; }
  TAuditServer& Server() { return FServer; }
  TfrmLogin* Login() const { return FLogin; }
  TfrmSecurityUsers* UsersWindow();
  TfrmSecurityLogbook* LogbookWindow();
  TfrmSecurityUserDlg* UserDlg();
  QPrinter& Printer();

  // The audit-log server's name (tests use their own; empty: the shared service name).
  QString ServerName;
  std::function<TDateTime()> Now = [] { return DateTimeNow(); };

  QPushButton *btnSecurityUsers = nullptr, *btnSecurityLogbook = nullptr;
  QLabel* lblSecurityPwdValid = nullptr;

 private:
  void ReportSaveFailure(const TResString& text, const QString& fileName);
  void PrinterSetup();
  void PreviewUsers();
  void PreviewAudit(const QList<TAuditEntry>& ascending);

  QWidget* FMainWindow;
  TAuditTrail FTrail;
  TUserStore FUsers;
  TAuditServer FServer;
  QString FAuditDir;
  TfrmLogin* FLogin = nullptr;
  TfrmSecurityUsers* FUsersWindow = nullptr;
  TfrmSecurityLogbook* FLogbookWindow = nullptr;
  TfrmSecurityUserDlg* FUserDlg = nullptr;
  std::unique_ptr<QPrinter> FPrinter;
  bool FSaveFailureShown = false;
};

}  // namespace tz8::panel
