/*
 * Runs the validated edition's security layer for the panel window. Start must come first: it
 * opens the audit trail, the users file and the login, and starts the audit-log server only after
 * a successful login. Every audit entry, whether the panel's own or a message from another program
 * arriving through the server, goes to the same TAuditTrail with the injected clock. The users and
 * logbook windows, the user dialog and the printer are created on first use and shared by the tab
 * buttons and the report previews.
 */
#include "SecurityLayer.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "AuditLogClient.h"
#include "KeldaDlg.h"
#include "KeldaReg.h"
#include "LoginDialog.h"
#include "ProgramNames.h"
#include "SecurityLogbookWindow.h"
#include "SecurityReport.h"
#include "SecurityTexts.h"
#include "SecurityUserDialog.h"
#include "SecurityUsersWindow.h"

namespace tz8::panel {

QString UsersFileName(const QString& panelFolder) {
  return QDir(panelFolder).filePath(GetSuiteExeName(TSuiteProgram::Panel) + QStringLiteral(".mus"));
}

// The chmod runs only when mkpath succeeded, and it also applies to a folder that already existed.
bool MakePrivateFolder(const QString& dir) {
  // Made (or kept) for the owner only, whatever the umask.
  return QDir().mkpath(dir) && ::chmod(QFile::encodeName(dir).constData(), cSF_FOLDER_MODE) == 0;
}

QString LoadAuditDir() {
  TKeldaRegistry reg;
  reg.OpenKeyRead(QString());
  QString dir = reg.ReadS(QStringLiteral("AuditDir"), QString());
  // Only the default folder is created and made private here; a folder given by the setting is
  // returned as it is.
  if (dir.isEmpty()) {
    dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tremalvix/audit");
    MakePrivateFolder(dir);
  }
  return dir;
}

TSecurity::TSecurity(QString usersFile, QString auditDir, QWidget* mainWindow)
    : QObject(mainWindow), FMainWindow(mainWindow), FUsers(std::move(usersFile)), FAuditDir(std::move(auditDir)) {
  FTrail.OnSaveFailed = [this](TResSF, const QString& file) { ReportSaveFailure(rsAuditNotSaved, file); };
  FUsers.OnSaveFailed = [this](TResSF, const QString& file) { ReportSaveFailure(rsUsersNotSaved, file); };
  // Messages from other programs are split into program, serial number and text and logged under
  // the currently logged-in user; an open logbook showing the current entries is refreshed.
  FServer.OnMessage = [this](const QString& text) {
    QString program, sn, message;
    SplitAuditText(text, program, sn, message);
    LogAudit(program, sn, message);
    if (FLogbookWindow != nullptr && FLogbookWindow->isVisible() && FLogbookWindow->ShowsCurrent())
      FLogbookWindow->ApplyFilters();
  };
}

// Stopping the server first keeps OnMessage from running while the members it uses are destroyed.
TSecurity::~TSecurity() { FServer.Stop(); }

void TSecurity::SetMainWindow(QWidget* mainWindow) {
  // The new parent takes over the layer's lifetime; windows created later get this window as
  // parent.
  setParent(mainWindow);
  FMainWindow = mainWindow;
}

void TSecurity::ReportSaveFailure(const TResString& text, const QString& fileName) {
  qWarning("security layer: %s cannot be saved", qPrintable(fileName));
  // The user is told once per run, so that a failing disk does not bring a box for every entry; every failure
  // still goes to the log.
  if (FSaveFailureShown) return;
  FSaveFailureShown = true;
  KeldaDlg.ShowErrMsg(GetLanguageText(text).replace(QStringLiteral("%s"), fileName));
}

int TSecurity::Start() {
  // The trail is opened before the users file, so a damaged users file that is set aside can
  // already be written to the audit trail.
  if (!FTrail.Open(FAuditDir, Now())) return cSTATE_TRAIL_FAILED;
  if (!FTrail.SetAsideName().isEmpty())
    KeldaDlg.ShowMsg(GetLanguageText(rsAuditSetAside).replace(QStringLiteral("%s"), FTrail.SetAsideName()), mtWarning);
  // The master login is set before Open is called.
  FUsers.Master = LoadMasterLogin();
  if (!FUsers.Open()) return cSTATE_USERS_FAILED;
  if (!FUsers.SetAsideName().isEmpty()) {
    LogAuditUser(QString(), QLatin1String(cAUDIT_PANEL_PROGRAM), QString(),
                 QStringLiteral("damaged users file set aside as ") + QFileInfo(FUsers.SetAsideName()).fileName());
    KeldaDlg.ShowMsg(GetLanguageText(rsUsersSetAside).replace(QStringLiteral("%s"), FUsers.SetAsideName()), mtWarning);
  }
  FLogin = new TfrmLogin(
      FUsers,
      [this](const QString& user, const QString& message) {
        LogAuditUser(user, QLatin1String(cAUDIT_PANEL_PROGRAM), QString(), message);
      },
      FMainWindow);
  // The login uses the layer's clock, so a replaced Now also governs the password validity checks.
  FLogin->Now = [this] { return Now(); };
  const int result = FLogin->Execute();
  int state = 0;
  switch (result) {
    case cLOGIN_VALID:
      break;
    case cLOGIN_EXPIRED:
      state = cSTATE_PASSWORD_EXPIRED;
      break;
    case cLOGIN_FIRST_USER:
      state = cSTATE_FIRST_USER;
      break;
    // Any other result, including a cancelled or failed login, returns before the server is
    // started.
    default:
      return cSTATE_LOGIN_CANCELLED;
  }
  FServer.Start(true, ServerName.isEmpty() ? AuditServerName() : ServerName);
  return state;
}

bool TSecurity::RunPendingDialog(int state) {
  TUserData data;
  // A cancelled first-user dialog adds nobody and makes the caller close the panel.
  if (state == cSTATE_FIRST_USER) {
    if (!UserDlg()->Execute(udmUserNew, data)) return false;
    FUsers.AddFirstUser(data, Now());
    return true;
  }
  if (state == cSTATE_PASSWORD_EXPIRED) {
    // The forced change works on the record of the user who just logged in.
    const int index = FUsers.IsValidUser(FUsers.CurrentUserName);
    data = FUsers.RecordToUserData(index);
    if (!UserDlg()->Execute(udmUserPwd, data)) return false;
    FUsers.ChangePassword(index, data.NewPW, Now(), true);
    return true;
  }
  // Any other state needs no dialog and counts as done.
  return true;
}

void TSecurity::LogAudit(const QString& sProgram, const QString& sSN, const QString& sMsg) {
  LogAuditUser(FUsers.CurrentUserName, sProgram, sSN, sMsg);
}

void TSecurity::LogAuditUser(const QString& sUser, const QString& sProgram, const QString& sSN, const QString& sMsg) {
  FTrail.Add(Now(), sUser, sProgram, sSN, sMsg);
}

TfrmSecurityUserDlg* TSecurity::UserDlg() {
  if (FUserDlg == nullptr)
    FUserDlg =
        new TfrmSecurityUserDlg([this](const QString& name) { return FUsers.IsValidUser(name) >= 0; }, FMainWindow);
  return FUserDlg;
}

TfrmSecurityUsers* TSecurity::UsersWindow() {
  if (FUsersWindow == nullptr) {
    FUsersWindow = new TfrmSecurityUsers(FUsers, FMainWindow);
    FUsersWindow->Now = [this] { return Now(); };
    FUsersWindow->OnPrinterSetup = [this] { PrinterSetup(); };
    FUsersWindow->OnPreview = [this] { PreviewUsers(); };
  }
  return FUsersWindow;
}

TfrmSecurityLogbook* TSecurity::LogbookWindow() {
  if (FLogbookWindow == nullptr) {
    FLogbookWindow = new TfrmSecurityLogbook(FTrail, FMainWindow);
    FLogbookWindow->OnPrinterSetup = [this] { PrinterSetup(); };
    FLogbookWindow->OnPreview = [this](const QList<TAuditEntry>& entries) { PreviewAudit(entries); };
  }
  return FLogbookWindow;
}

// Created on first use with A4 pages, and kept, so the setup dialog's choices apply to later
// previews.
QPrinter& TSecurity::Printer() {
  if (!FPrinter) {
    FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    FPrinter->setPageSize(QPageSize(QPageSize::A4));
  }
  return *FPrinter;
}

void TSecurity::PrinterSetup() {
  QPrintDialog dialog(&Printer(), FMainWindow);
  dialog.exec();
}

void TSecurity::PreviewUsers() {
  // The report is placed over the users window when it exists, otherwise over the main window.
  QWidget* owner = FUsersWindow != nullptr ? static_cast<QWidget*>(FUsersWindow) : FMainWindow;
  ExecuteSecurityReport(owner, owner->geometry(), cREPORT_USERS, FUsers.Users(), {}, Printer().pageLayout());
}

void TSecurity::PreviewAudit(const QList<TAuditEntry>& ascending) {
  QWidget* owner = FLogbookWindow != nullptr ? static_cast<QWidget*>(FLogbookWindow) : FMainWindow;
  ExecuteSecurityReport(owner, owner->geometry(), cREPORT_AUDIT, {}, ascending, Printer().pageLayout());
}

void TSecurity::BuildTab(QWidget* tab) {
  btnSecurityUsers = new QPushButton(tab);
  btnSecurityLogbook = new QPushButton(tab);
  lblSecurityPwdValid = new QLabel(tab);
  btnSecurityUsers->setObjectName(QStringLiteral("btnSecurityUsers"));
  btnSecurityLogbook->setObjectName(QStringLiteral("btnSecurityLogbook"));
  for (QPushButton* b : {btnSecurityUsers, btnSecurityLogbook}) b->setMinimumWidth(220);
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(btnSecurityUsers, 0, Qt::AlignLeft);
  layout->addWidget(btnSecurityLogbook, 0, Qt::AlignLeft);
  layout->addSpacing(8);
  layout->addWidget(lblSecurityPwdValid);
  layout->addStretch();
  connect(btnSecurityUsers, &QPushButton::clicked, this, &TSecurity::btnSecurityUsersClick);
  connect(btnSecurityLogbook, &QPushButton::clicked, this, &TSecurity::btnSecurityLogbookClick);
  UpdateTab();
}

void TSecurity::UpdateTab() {
  // Does nothing before BuildTab has made the widgets.
  if (btnSecurityUsers == nullptr) return;
  btnSecurityUsers->setText(GetLanguageText(FUsers.CurrentUserIsAdmin ? rsBtnUserAdmin : rsBtnChangePassword));
  btnSecurityLogbook->setText(GetLanguageText(rsBtnAuditTrail));
  // A validity of 0 is shown as unlimited; any other value is formatted as a date.
  lblSecurityPwdValid->setText(
      FUsers.CurrentUserValidTill != 0
          ? GetLanguageText(rsPwdValidTill)
                .replace(QStringLiteral("%s"), FormatDateTimeByKind(4, FUsers.CurrentUserValidTill))
          : GetLanguageText(rsPwdValidUnlimited));
}

// Administrators get the users window; other users edit only their own record.
void TSecurity::btnSecurityUsersClick() {
  if (FUsers.CurrentUserIsAdmin) {
    UsersWindow()->Execute(FMainWindow->geometry());
    return;
  }
  const int index = FUsers.IsValidUser(FUsers.CurrentUserName);
  if (index < 0) return;
  TUserData data = FUsers.RecordToUserData(index);
  // The password is changed only when the dialog was accepted and a new password was entered.
  if (UserDlg()->Execute(udmUserEdit, data) && !data.NewPW.isEmpty())
    FUsers.ChangePassword(index, data.NewPW, Now(), false);
}

void TSecurity::btnSecurityLogbookClick() { LogbookWindow()->Execute(FMainWindow->geometry()); }

}  // namespace tz8::panel
