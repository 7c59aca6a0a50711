// The control panel with the validated edition switched on, offscreen: the login at the start (right, wrong, four
// failures, cancel, master login, first user, expired password), the security tab, the user dialog's rules, the
// user administration, the audit-trail window with its filters and earlier months, messages of a second process,
// damaged files set aside, and screenshots (build/screenshots/panel_security_*.png). No password or hash may
// appear in any message, log line or audit entry.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "ButtonSymbols.h"
#include "DialogScript.h"
#include "EditorDialog.h"
#include "GuiTestSupport.h"
#include "KeldaRegSettings.h"
#include "LoginDialog.h"
#include "PanelTestSupport.h"
#include "PanelTexts.h"
#include "PanelWindow.h"
#include "PasswordHash.h"
#include "PdfTools.h"
#include "ReportWindow.h"
#include "SecurityLayer.h"
#include "SecurityLogbookWindow.h"
#include "SecurityUserDialog.h"
#include "SecurityUsersWindow.h"
#include "TemplateDialog.h"

using namespace tz8;
using namespace tz8::panel;

namespace {

// The private runtime folder is set up during static initialisation, before any test runs;
// SetUpTestSuite only asserts that this succeeded.
const bool gPrivateRuntime = test::UsePrivateRuntimeFolder();

// Every log line of the test program, to prove that no password or hash is written.
QStringList gLog;
// The handler is installed once for the suite, so gLog grows across all tests and each TearDown
// checks every line logged so far.
void CollectLog(QtMsgType, const QMessageLogContext&, const QString& message) { gLog << message; }

// The passwords the tests type; none of them, and no stored hash, may appear in any output.
const QStringList gSecrets = {"PXT5817", "Geheim1", "Geheim2", "Falsch1", "Neues01", "Admin99", "pbkdf2"};

// One attempt at the login dialog, in the order AnswerLogin plays them.
struct TTry {
  QString User, Password;
};

class SecurityWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(gPrivateRuntime);
    test::EnsureApplication();
    qInstallMessageHandler(CollectLog);
  }

  // Each test gets a fresh folder with every program file present as an empty file, an audit
  // subfolder, an emptied stored registry, default settings and language 0. Message boxes are
  // answered by Script, which also records them in ShownDialogs.
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    Folder = FDir.path() + "/";
    for (const QString& f : test::AllProgramFiles()) ASSERT_TRUE(test::TouchFile(Folder + f));
    ASSERT_TRUE(QDir(Folder).mkdir("audit"));
    AuditDir = Folder + "audit/";
    // The registry is emptied so that a test can prove later that nothing was saved (no
    // "FileDir").
    test::WriteRegistry("");
    SetDefaultSettings();
    ApplyLanguage(0);
    Scope = std::make_unique<TDialogAnswererScope>(Script);
  }

  void TearDown() override {
    // The form is destroyed first so that its closing entries, such as the logout, are written
    // before the outputs are scanned.
    if (Form) Form->FormDestroy();
    Form.reset();
    Scope.reset();
    // Nothing the panel showed or logged, and no audit entry, holds a password or a hash.
    QStringList outputs = gLog;
    for (const TDialogRequest& r : Script.ShownDialogs) outputs << r.Text << r.Caption;
    QList<TAuditEntry> entries;
    // Every file in the audit folder is read, not only the current month; a file that does not
    // load adds nothing.
    for (const QString& name : QDir(AuditDir).entryList(QDir::Files))
      if (TAuditTrail::LoadFile(AuditDir + name, entries))
        for (const TAuditEntry& e : entries) outputs << e.USER + e.PROGRAM + e.SN + e.MSG;
    for (const QString& text : outputs)
      for (const QString& secret : gSecrets) EXPECT_FALSE(text.contains(secret)) << text.toStdString();
  }

  // Answers the login dialog with the tries in order; a dialog still open after them is cancelled.
  static void AnswerLogin(const QList<TTry>& tries, const QString& screenshot = QString()) {
    // The tries are captured by value because the callback runs only when the dialog appears
    // during startup. The loop stops once the dialog has closed after an accepted login. A
    // screenshot is taken only while a refused try leaves the dialog open, so the last refused
    // state is kept.
    test::WhenModalShown([tries, screenshot](QWidget* w) {
      auto* login = dynamic_cast<TfrmLogin*>(w);
      if (login == nullptr) return;
      for (const TTry& t : tries) {
        if (!login->isVisible()) break;
        login->edtUser->setText(t.User);
        login->edtPassword->setText(t.Password);
        login->btnOKClick();
        if (!screenshot.isEmpty() && login->isVisible()) test::SaveScreenshot(login, screenshot);
      }
      // A dialog still open after all tries is cancelled, so startup continues down its failure
      // path instead of waiting.
      if (login->isVisible()) login->btnCancelClick();
    });
  }

  // Answers the next user dialog: fills the fields given and presses OK (then Cancel when OK was refused).
  static void AnswerUserDlg(const QString& name, const QString& password, const QString& confirm,
                            const QString& screenshot = QString()) {
    // Values are captured by copy because the callback runs later, when the dialog becomes modal.
    test::WhenModalShown([=](QWidget* w) {
      auto* dlg = dynamic_cast<TfrmSecurityUserDlg*>(w);
      if (dlg == nullptr) return;
      // The name is typed only when the field is enabled; it is disabled for the user's own
      // account.
      if (dlg->edtName->isEnabled()) dlg->edtName->setText(name);
      dlg->edtNewPW->setText(password);
      // setText does not emit textEdited, so the signal is emitted by hand and the dialog reacts
      // as it would to typing.
      emit dlg->edtNewPW->textEdited(password);
      dlg->edtConfirm->setText(confirm);
      if (!screenshot.isEmpty()) test::SaveScreenshot(dlg, screenshot);
      // btnOKClick returns false when a field is refused; the dialog is then rejected so the test
      // does not hang.
      if (!dlg->btnOKClick()) dlg->reject();
    });
  }

  TSecurity* NewSecurity() {
    auto* security = new TSecurity(Folder + "LogTz8.mus", AuditDir, nullptr);
    // The local socket is placed in the temporary folder, so each test has its own server for
    // messages from other processes.
    security->ServerName = Folder + "audit.sock";
    return security;
  }

  // Starter and CloseOne are replaced so that no real program is started or closed. Answers for
  // the login must be queued before this call, because the login appears during construction or
  // shortly after. The call waits until the start state has left cSTATE_CREATED.
  TfrmKelda& MakeForm() {
    Form = std::make_unique<TfrmKelda>(Folder, nullptr, true, NewSecurity());
    Form->Starter = [](const QString&, const QStringList&) { return true; };
    Form->CloseOne = [](const QString&) {};
    test::WaitFor([this] { return Form->StartState() != cSTATE_CREATED; }, 2000);
    return *Form;
  }

  TfrmKelda& LoggedInAs(const QString& user, const QString& password) {
    AnswerLogin({{user, password}});
    TfrmKelda& form = MakeForm();
    EXPECT_EQ(form.StartState(), cSTATE_RUNNING);
    return form;
  }

  // Creates users through the store, as the administration would.
  void AddUsers(const QList<TUserData>& users) {
    TUserStore store(Folder + "LogTz8.mus");
    store.Open();
    // Users are added as of one day ago and each add must return cSF_OK.
    for (const TUserData& u : users) ASSERT_EQ(store.AddUser(u, DateTimeNow() - 1), cSF_OK);
  }

  // State 1 and privilege 0 give an active restricted user; privilege 1 gives an administrator, as
  // the grid text in AdministratorManagesUsers shows.
  static TUserData User(const QString& name, const QString& password, uint16_t days, uint16_t privilege = 0) {
    TUserData d;
    d.Name = name;
    d.NewPW = password;
    d.ValidDays = days;
    d.State = 1;
    d.Privilege = privilege;
    return d;
  }

  QList<TAuditEntry> Trail() const {
    QList<TAuditEntry> entries;
    // Only the current month's file is read, which is where the panel writes its entries.
    TAuditTrail::LoadFile(AuditDir + AuditFileName(DateTimeNow()), entries);
    return entries;
  }

  QStringList TrailLines() const {
    QStringList lines;
    // Fields are joined with "|", so an empty serial number shows as "||" in the expected lines.
    for (const TAuditEntry& e : Trail()) lines << e.USER + "|" + e.PROGRAM + "|" + e.SN + "|" + e.MSG;
    return lines;
  }

  QTemporaryDir FDir;
  QString Folder, AuditDir;
  TDialogScript Script;
  std::unique_ptr<TDialogAnswererScope> Scope;
  std::unique_ptr<TfrmKelda> Form;
};

TEST_F(SecurityWindow, MasterLoginIsAnAuditedAdministrator) {
  // The master account gets an enabled notebook and the security tab, with a password valid for
  // unlimited time.
  TfrmKelda& form = LoggedInAs("Vorquill", "PXT5817");
  EXPECT_TRUE(form.OvcNotebook1->isEnabled());
  EXPECT_TRUE(form.PageControl1->isTabVisible(cTAB_SECURITY));
  form.PageControl1->setCurrentIndex(cTAB_SECURITY);
  EXPECT_EQ(form.Security()->btnSecurityUsers->text(), "Benutzerverwaltung");
  EXPECT_EQ(form.Security()->lblSecurityPwdValid->text(), "Passwort ist zeitlich unbegrenzt gültig.");
  form.FormDestroy();
  // The logout entry exists only because FormDestroy ran before the trail is read.
  EXPECT_EQ(TrailLines(), QStringList({"Vorquill|KELDA||master login", "Vorquill|KELDA||login",
                                       "Vorquill|KELDA||don't run kelda_backup.sh", "Vorquill|KELDA||logout"}));
}

TEST_F(SecurityWindow, FourWrongLoginsEndTheStartWithoutExitWork) {
  AddUsers({User("anna.m", "Geheim1", 30)});
  // The four refused tries are a wrong password, a password in the wrong case, a name in the wrong
  // case and an unknown name. Each is counted in the trail under the name typed, and the fourth
  // ends the start.
  AnswerLogin({{"anna.m", "Falsch1"}, {"anna.m", "geheim1"}, {"Anna.m", "Geheim1"}, {"nobody", "Geheim1"}},
              "panel_security_login_wrong");
  TfrmKelda& form = MakeForm();
  EXPECT_EQ(form.StartState(), cSTATE_LOGIN_FAILED);
  EXPECT_FALSE(form.StartedUp());
  form.FormDestroy();
  EXPECT_EQ(TrailLines(), QStringList({"anna.m|KELDA||bad login, try: 1", "anna.m|KELDA||bad login, try: 2",
                                       "Anna.m|KELDA||bad login, try: 3", "nobody|KELDA||bad login, try: 4"}));
  EXPECT_FALSE(test::StoredRegistry().contains("FileDir"));  // nothing saved
}

TEST_F(SecurityWindow, CancelledLoginIsRecorded) {
  AddUsers({User("anna.m", "Geheim1", 30)});
  // After one refused try the dialog is cancelled by AnswerLogin, and the cancel gets its own
  // trail entry.
  AnswerLogin({{"anna.m", "Falsch1"}});  // then cancelled
  TfrmKelda& form = MakeForm();
  EXPECT_EQ(form.StartState(), cSTATE_LOGIN_FAILED);
  EXPECT_EQ(TrailLines(), QStringList({"anna.m|KELDA||bad login, try: 1", "anna.m|KELDA||Login cancelled"}));
}

TEST_F(SecurityWindow, RestrictedUserChangesTheOwnPassword) {
  AddUsers({User("anna.m", "Geheim1", 30)});
  TfrmKelda& form = LoggedInAs("anna.m", "Geheim1");
  // A restricted login leaves the notebook disabled and turns the users button into a password
  // change.
  EXPECT_FALSE(form.OvcNotebook1->isEnabled());
  form.PageControl1->setCurrentIndex(cTAB_SECURITY);
  EXPECT_EQ(form.Security()->btnSecurityUsers->text(), "Passwort ändern");
  EXPECT_TRUE(form.Security()->lblSecurityPwdValid->text().startsWith("Passwort ist gültig bis zum "));
  test::SaveScreenshot(&form, "panel_security_tab_de");
  // The same password again is refused (red field, dialog stays), then a new one is taken.
  AnswerUserDlg("", "Geheim1", "Geheim1");
  // The first click refuses the old password and closes the dialog by rejecting it. UserDlg()
  // still holds the dialog, so the marked field can be checked.
  form.Security()->btnSecurityUsersClick();
  EXPECT_TRUE(IsMarkedWrong(form.Security()->UserDlg()->edtNewPW));
  AnswerUserDlg("", "Geheim2", "Geheim2", "panel_security_userdlg_own_de");
  form.Security()->btnSecurityUsersClick();
  // The users file is reopened on its own to show that the change was saved: the new password is
  // valid and the old one refused.
  TUserStore store(Folder + "LogTz8.mus");
  store.Open();
  store.Master = {"Vorquill", HashPassword("PXT5817", 1000)};
  EXPECT_EQ(store.IsValidLogin("anna.m", "Geheim2", DateTimeNow()), cLOGIN_VALID);
  EXPECT_EQ(store.IsValidLogin("anna.m", "Geheim1", DateTimeNow()), cLOGIN_REFUSED);
}

TEST_F(SecurityWindow, FirstUserIsCreatedAtTheFirstIdle) {
  // With no users yet, the login is answered with the prompt text and an empty password. The
  // first-user dialog then follows on the first idle, and the test waits until the state reaches
  // running.
  AnswerLogin({{"Bitte OK drücken", ""}});
  AnswerUserDlg("firstu", "Geheim1", "Geheim1", "panel_security_userdlg_first_de");
  TfrmKelda& form = MakeForm();
  ASSERT_TRUE(test::WaitFor([&] { return form.StartState() == cSTATE_RUNNING; }, 10000));
  EXPECT_EQ(form.Security()->Users().CurrentUserName, "firstu");
  ASSERT_EQ(form.Security()->Users().Users().size(), 1);
  const TUserRecord& u = form.Security()->Users().Users()[0];
  EXPECT_EQ(u.STATE, 1);
  EXPECT_EQ(u.PRIVILEGE, 0);
  // A first user is created active and restricted, with 60 valid days.
  EXPECT_EQ(u.VALID_DAYS, 60);
  EXPECT_FALSE(form.OvcNotebook1->isEnabled());  // the login was a first-user login
  EXPECT_EQ(TrailLines(), QStringList({"new user|KELDA||login"}));
}

TEST_F(SecurityWindow, CancelledFirstUserClosesThePanel) {
  AnswerLogin({{"Bitte OK drücken", ""}});
  test::WhenModalShown([](QWidget* w) {
    if (auto* dlg = dynamic_cast<TfrmSecurityUserDlg*>(w)) dlg->reject();
  });
  TfrmKelda& form = MakeForm();
  form.show();
  ASSERT_TRUE(test::WaitFor([&] { return !form.isVisible(); }, 10000));
  // Cancelling the first user closes the panel without writing a users file.
  EXPECT_FALSE(QFile::exists(Folder + "LogTz8.mus"));
}

TEST_F(SecurityWindow, ExpiredPasswordMustBeChanged) {
  {
    TUserStore store(Folder + "LogTz8.mus");
    store.Open();
    // Added 30 days ago with 5 valid days, the password has expired by the time of the login, so
    // the password dialog is forced.
    ASSERT_EQ(store.AddUser(User("bernd1", "Geheim1", 5), DateTimeNow() - 30), cSF_OK);
  }
  AnswerLogin({{"bernd1", "Geheim1"}});
  AnswerUserDlg("", "Neues01", "Neues01", "panel_security_userdlg_expired_de");
  TfrmKelda& form = MakeForm();
  ASSERT_TRUE(test::WaitFor([&] { return form.StartState() == cSTATE_RUNNING; }, 10000));
  const TDateTime till = form.Security()->Users().CurrentUserValidTill;
  // The new expiry is counted from the change: AgeingValidTill with 5 days from now.
  EXPECT_EQ(till, AgeingValidTill(5, DateTimeNow()));
  EXPECT_FALSE(IsPasswordExpired(form.Security()->Users().Users()[0], DateTimeNow()));
}

TEST_F(SecurityWindow, UserDialogColoursEveryWrongField) {
  // The dialog is tested on its own; the callback reports a name as taken only for "taken1".
  TfrmSecurityUserDlg dlg([](const QString& name) { return name == "taken1"; });
  dlg.Prepare(udmAdminNew, {});
  EXPECT_TRUE(dlg.edtName->isEnabled());
  EXPECT_FALSE(dlg.edtConfirm->isEnabled());
  EXPECT_EQ(dlg.edtDays->text(), "0");
  EXPECT_EQ(dlg.cbxState->currentText(), "aktiv");
  EXPECT_EQ(dlg.cbxPrivilege->currentText(), "eingeschränkt");
  // Three faults at once: a taken name, a refused password and 1000 days. All three fields are
  // marked, and the typed password is cleared.
  dlg.edtName->setText("taken1");
  dlg.edtNewPW->setText("abc");
  dlg.edtDays->setText("1000");
  EXPECT_FALSE(dlg.btnOKClick());
  EXPECT_TRUE(IsMarkedWrong(dlg.edtName));
  EXPECT_TRUE(IsMarkedWrong(dlg.edtNewPW));
  EXPECT_TRUE(IsMarkedWrong(dlg.edtDays));
  EXPECT_TRUE(dlg.edtNewPW->text().isEmpty());
  EXPECT_FALSE(dlg.edtConfirm->isEnabled());
  // The second round leaves only a mismatched confirmation, so only that field is marked and
  // cleared.
  dlg.edtName->setText("newone");
  dlg.edtNewPW->setText("Geheim1");
  dlg.edtConfirm->setText("Geheim2");
  dlg.edtDays->setText("30");
  EXPECT_FALSE(dlg.btnOKClick());
  EXPECT_FALSE(IsMarkedWrong(dlg.edtName));
  EXPECT_TRUE(IsMarkedWrong(dlg.edtConfirm));
  EXPECT_TRUE(dlg.edtConfirm->text().isEmpty());
  test::SaveScreenshot(&dlg, "panel_security_userdlg_wrong_de");
  dlg.edtConfirm->setText("Geheim1");
  EXPECT_TRUE(dlg.btnOKClick());
  TUserData data;
  dlg.Collect(data);
  EXPECT_EQ(data.Name, "newone");
  EXPECT_EQ(data.NewPW, "Geheim1");
  EXPECT_EQ(data.ValidDays, 30);
  // The own account: name, state, privilege and validity are fixed; OK without typing keeps the password.
  dlg.Prepare(udmUserEdit, User("anna.m", "", 30));
  EXPECT_FALSE(dlg.edtName->isEnabled());
  EXPECT_FALSE(dlg.cbxState->isEnabled());
  EXPECT_FALSE(dlg.edtDays->isEnabled());
  EXPECT_TRUE(dlg.btnOKClick());
  dlg.Collect(data);
  EXPECT_TRUE(data.NewPW.isEmpty());
}

TEST_F(SecurityWindow, AdministratorManagesUsers) {
  AddUsers({User("admin1", "Admin99", 0, 1), User("anna.m", "Geheim1", 30)});
  // The rows follow the order of the store: the administrator first with "--" for validity, then
  // the restricted user.
  TfrmKelda& form = LoggedInAs("admin1", "Admin99");
  TfrmSecurityUsers* users = form.Security()->UsersWindow();
  users->Refresh();
  ASSERT_EQ(users->Grid->rowCount(), 2);
  EXPECT_EQ(users->Grid->item(0, 1)->text(), "aktiv");
  EXPECT_EQ(users->Grid->item(0, 2)->text(), "Administrator");
  EXPECT_EQ(users->Grid->item(0, 3)->text(), "--");
  EXPECT_EQ(users->Grid->item(1, 2)->text(), "eingeschränkt");
  users->SetCurrentRow(0);
  // Delete is hidden on the row of the logged-in user and shown on other rows.
  EXPECT_TRUE(users->btnDelete->isHidden());  // the own record
  users->SetCurrentRow(1);
  EXPECT_FALSE(users->btnDelete->isHidden());
  AnswerUserDlg("bernd1", "Geheim2", "Geheim2");
  // NavInsert opens the user dialog that AnswerUserDlg fills, and the new user is appended as the
  // third row.
  users->NavInsert();
  ASSERT_EQ(users->Grid->rowCount(), 3);
  EXPECT_EQ(users->Grid->item(2, 0)->text(), "bernd1");
  users->SetCurrentRow(1);
  // Deleting row 1 leaves the administrator and the new user, who moves up to row 1.
  users->NavDelete();
  ASSERT_EQ(users->Grid->rowCount(), 2);
  EXPECT_EQ(users->Grid->item(1, 0)->text(), "bernd1");
  users->resize(720, 300);
  test::SaveScreenshot(users, "panel_security_users_de");
  // Print, preview: the users report in the report window, saved as PDF from there.
  Script.Answers << TDialogAnswer::ChooseFiles({Folder + "users.pdf"});
  QString status;
  // The preview opens the report window modally, and the callback saves it as PDF to the chosen
  // file.
  test::WhenModalShown([&](QWidget* w) {
    auto* window = dynamic_cast<report::TReportWindow*>(w);
    if (window == nullptr) return;
    status = window->StatusText();
    window->btnPDFClick();
  });
  users->actPrintPreview->trigger();
  EXPECT_EQ(status, "1/1");
  const QString pdf = test::PdfText(Folder + "users.pdf");
  EXPECT_TRUE(pdf.contains("User administration"));
  EXPECT_TRUE(pdf.contains(QRegularExpression("bernd1 +aktiv +eingeschränkt"))) << pdf.toStdString();
  EXPECT_FALSE(pdf.contains("pbkdf2"));
  users->hide();
  TUserStore store(Folder + "LogTz8.mus");
  store.Open();
  // The store on disk agrees with the grid: two users after one insert and one delete.
  EXPECT_EQ(store.Users().size(), 2);
}

TEST_F(SecurityWindow, AuditMessagesOfASecondProcessAndTheTrailWindow) {
  TfrmKelda& form = LoggedInAs("Vorquill", "PXT5817");
  ASSERT_TRUE(form.Security()->Server().IsListening());
  QProcess child;
  // The helper program named by TZ8_AUDIT_CHILD gets the socket, a program name and two messages,
  // and prints "open" once connected. "12345;Read settings" is split into serial number and
  // message, while "Reader;;" is kept whole.
  child.start(qEnvironmentVariable("TZ8_AUDIT_CHILD"),
              {Folder + "audit.sock", "Setup", "12345;Read settings", "Reader;;"});
  ASSERT_TRUE(test::WaitFor([&] { return child.state() == QProcess::NotRunning; }, 20000));
  EXPECT_EQ(child.readAllStandardOutput().trimmed(), "open");
  ASSERT_TRUE(test::WaitFor([&] { return TrailLines().size() >= 6; }, 10000));
  // mid(2) skips the two login entries. The child's opening and closing are recorded too, all
  // under the user logged in to the panel.
  EXPECT_EQ(TrailLines().mid(2), QStringList({"Vorquill|Setup||Open", "Vorquill|Setup|12345|Read settings",
                                              "Vorquill|Setup||Reader;;", "Vorquill|Setup||Close"}));

  // The window: newest first, filters without case, an apostrophe in a filter text.
  TfrmSecurityLogbook* log = form.Security()->LogbookWindow();
  // A user name with an apostrophe is logged so that the filter's quoting can be checked.
  form.Security()->LogAuditUser("O'Brien", "KELDA", "", "bad login, try: 1");
  log->ShowCurrent();
  EXPECT_EQ(log->windowTitle(), "Audittrail [" + AuditFileName(DateTimeNow()) + "]");
  // Seven rows: the six above and the one just added, newest on top.
  ASSERT_EQ(log->Grid->rowCount(), 7);
  EXPECT_EQ(log->Grid->item(0, 1)->text(), "O'Brien");
  log->InputText = [](const QString&, const QString&, QString& text) {
    text = "o'brien";
    return true;
  };
  log->FilterSelect(cFILTER_USER);
  // The filter text is kept as typed, and its apostrophe is doubled inside the quoted expression;
  // the lower-case text still matches the row.
  EXPECT_EQ(log->Filter.Expression(), "USER = 'o''brien'");
  ASSERT_EQ(log->Grid->rowCount(), 1);
  EXPECT_EQ(log->actUserSelect->text(), "Benutzer ('o'brien')");
  log->InputText = [](const QString&, const QString&, QString& text) {
    text = "12345";
    return true;
  };
  // FilterAll drops the user filter, so only the serial-number filter applies afterwards.
  log->FilterAll(cFILTER_USER);
  log->FilterSelect(cFILTER_SN);
  ASSERT_EQ(log->Grid->rowCount(), 1);
  EXPECT_EQ(log->Grid->item(0, 4)->text(), "Read settings");
  log->resize(800, 360);
  test::SaveScreenshot(log, "panel_security_audit_filtered_de");
  log->hide();
  // Reopened: unfiltered, the user text kept as the next default.
  test::WhenModalShown([](QWidget* w) {
    if (auto* l = dynamic_cast<TfrmSecurityLogbook*>(w)) l->reject();
  });
  // Execute shows the window modally and the callback above rejects it at once. The filters are
  // off again, while the last user text is kept.
  log->Execute(QRect(0, 0, 800, 360));
  EXPECT_FALSE(log->Filter.bUser || log->Filter.bProgram || log->Filter.bSN);
  EXPECT_EQ(log->Filter.sUser, "o'brien");
  EXPECT_EQ(log->Grid->rowCount(), 7);
}

TEST_F(SecurityWindow, EarlierMonthsAreListedWithoutTheCurrentOne) {
  TfrmKelda& form = LoggedInAs("Vorquill", "PXT5817");
  {
    TSecurityFile file;
    // An earlier month is saved as a proper security file with one entry, and a second month
    // exists only as an empty file.
    file.Data() = EncodeAuditEntries({{EncodeDateTime(2025, 11, 3, 8), "anna.m", "Viewer", "Open", ""}});
    ASSERT_EQ(file.Save(AuditDir + "KELDA-2025-11.mat"), cSF_OK);
  }
  ASSERT_TRUE(test::TouchFile(AuditDir + "KELDA-2025-10.mat"));  // unreadable: ignored when chosen
  TfrmSecurityLogbook* log = form.Security()->LogbookWindow();
  log->ShowCurrent();
  test::WhenModalShown([](QWidget* w) {
    auto* history = dynamic_cast<TfrmLogbookHistory*>(w);
    if (history == nullptr) return;
    EXPECT_EQ(history->windowTitle(), "Liste der Audit-Trails");
    QStringList items;
    for (int i = 0; i < history->List->count(); ++i) items << history->List->item(i)->text();
    // The list holds the earlier months sorted by name and leaves out the current month.
    EXPECT_EQ(items, QStringList({"KELDA-2025-10.mat", "KELDA-2025-11.mat"}));
    // Row 1 is the readable file.
    history->List->setCurrentRow(1);
    history->accept();
  });
  log->FileHistory();
  EXPECT_FALSE(log->ShowsCurrent());
  EXPECT_EQ(log->windowTitle(), "Audittrail [KELDA-2025-11.mat]");
  ASSERT_EQ(log->Grid->rowCount(), 1);
  EXPECT_EQ(log->Grid->item(0, 2)->text(), "Viewer");
  // New entries go to the current month meanwhile; a file that cannot be loaded leaves the shown data.
  form.Security()->LogAudit("KELDA", "", "while shown");
  EXPECT_EQ(TrailLines().last(), "Vorquill|KELDA||while shown");
  // ShowEarlier returns false for a file it cannot load and leaves the title and rows of the shown
  // month.
  EXPECT_FALSE(log->ShowEarlier(AuditDir + "KELDA-2025-10.mat"));
  EXPECT_EQ(log->windowTitle(), "Audittrail [KELDA-2025-11.mat]");
  log->ShowCurrent();
  EXPECT_TRUE(log->ShowsCurrent());
}

TEST_F(SecurityWindow, DamagedUsersAndAuditFilesAreSetAsideAndRecorded) {
  ASSERT_TRUE(QFile::exists(AuditDir));
  // Both files are filled with bytes that cannot be read as their formats. Each must be moved
  // aside unchanged under "<name>.damaged-*" with these exact bytes.
  const QByteArray badUsers = "damaged users file";
  const QByteArray badTrail = "damaged audit trail";
  {
    QFile f(Folder + "LogTz8.mus");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(badUsers);
    QFile g(AuditDir + AuditFileName(DateTimeNow()));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(badTrail);
  }
  AnswerLogin({{"Bitte OK drücken", ""}, {"Vorquill", "PXT5817"}});  // no first-user login any more
  TfrmKelda& form = MakeForm();
  EXPECT_EQ(form.StartState(), cSTATE_RUNNING);
  const QStringList usersAside = QDir(Folder).entryList({"LogTz8.mus.damaged-*"});
  const QStringList trailAside = QDir(AuditDir).entryList({"*.damaged-*"});
  ASSERT_EQ(usersAside.size(), 1);
  ASSERT_EQ(trailAside.size(), 1);
  QFile u(Folder + usersAside[0]), t(AuditDir + trailAside[0]);
  ASSERT_TRUE(u.open(QIODevice::ReadOnly) && t.open(QIODevice::ReadOnly));
  EXPECT_EQ(u.readAll(), badUsers);
  EXPECT_EQ(t.readAll(), badTrail);
  const QStringList lines = TrailLines();
  ASSERT_GE(lines.size(), 4);
  // Setting a file aside is recorded with an empty user, the trail before the users file, and both
  // come before any login.
  EXPECT_EQ(lines[0], "|KELDA||damaged audit trail set aside as " + trailAside[0]);
  EXPECT_EQ(lines[1], "|KELDA||damaged users file set aside as " + usersAside[0]);
  // With the users file set aside, the prompt-text login is refused, and the master login that
  // follows is accepted.
  EXPECT_EQ(lines[2], "Bitte OK drücken|KELDA||bad login, try: 1");
  EXPECT_EQ(lines[3], "Vorquill|KELDA||master login");
  // Both were told to the user.
  ASSERT_GE(Script.ShownDialogs.size(), 2);
  EXPECT_TRUE(Script.ShownDialogs[0].Text.startsWith("Der Audit-Trail war beschädigt"));
  EXPECT_TRUE(Script.ShownDialogs[1].Text.startsWith("Die Benutzerdatei war beschädigt"));
}

TEST_F(SecurityWindow, FailedSaveOfTheTrailIsReported) {
  TfrmKelda& form = LoggedInAs("Vorquill", "PXT5817");
  const QString file = AuditDir + AuditFileName(DateTimeNow());
  ASSERT_TRUE(QFile::remove(file));
  // A folder with the month file's name makes every save fail.
  ASSERT_TRUE(QDir().mkdir(file));  // the month's name taken by a folder: saves fail
  form.Security()->LogAudit("KELDA", "", "one");
  form.Security()->LogAudit("KELDA", "", "two");
  // Two failed saves show one message box, not one per entry.
  ASSERT_EQ(Script.ShownDialogs.size(), 1);  // told once, not for every entry
  EXPECT_EQ(Script.ShownDialogs[0].Text, "Der Audit-Trail [" + file + "] kann nicht gespeichert werden !");
}

TEST_F(SecurityWindow, WithoutAuditFolderThePanelEndsAtOnce) {
  // This security object is built without NewSecurity and points at a folder that does not exist.
  auto* security = new TSecurity(Folder + "LogTz8.mus", Folder + "missing/", nullptr);
  Form = std::make_unique<TfrmKelda>(Folder, nullptr, true, security);
  // The start stops at cSTATE_TRAIL_FAILED and the server is never started.
  EXPECT_EQ(Form->StartState(), cSTATE_TRAIL_FAILED);
  EXPECT_FALSE(Form->StartedUp());
  EXPECT_FALSE(security->Server().IsListening());
}

TEST_F(SecurityWindow, NormalEditionHasNoSecurityLayer) {
  // Without the validated edition there is no security object and no security tab, and no users
  // file is created.
  TfrmKelda form(Folder, nullptr, false, nullptr);
  EXPECT_EQ(form.Security(), nullptr);
  EXPECT_FALSE(form.PageControl1->isTabVisible(cTAB_SECURITY));
  EXPECT_FALSE(QFile::exists(Folder + "LogTz8.mus"));
  form.FormDestroy();
}

TEST_F(SecurityWindow, ScreenshotsInEnglish) {
  ApplyLanguage(1);
  AddUsers({User("admin1", "Admin99", 0, 1), User("anna.m", "Geheim1", 30)});
  // One refused try and then the accepted login, so the English login screenshot shows the refused
  // state.
  AnswerLogin({{"admin1", "Falsch1"}, {"admin1", "Admin99"}}, "panel_security_login_wrong_en");
  TfrmKelda& form = MakeForm();
  form.show();
  form.PageControl1->setCurrentIndex(cTAB_SECURITY);
  EXPECT_EQ(form.Security()->btnSecurityUsers->text(), "User administration");
  EXPECT_TRUE(test::SaveScreenshot(&form, "panel_security_tab_en"));
  TfrmSecurityUsers* users = form.Security()->UsersWindow();
  users->Refresh();
  users->resize(720, 300);
  EXPECT_TRUE(test::SaveScreenshot(users, "panel_security_users_en"));
  users->hide();
  TfrmSecurityLogbook* log = form.Security()->LogbookWindow();
  log->ShowCurrent();
  log->resize(800, 360);
  EXPECT_TRUE(test::SaveScreenshot(log, "panel_security_audit_en"));
  log->hide();
  // The language is process-wide state, so English is switched off before the next test.
  ApplyLanguage(0);
}

}  // namespace

// Every button of the panel's windows shows its symbol as an icon or in characters its font holds, so that none is
// an empty box on a machine with few fonts (the navigation bars are photographed).
TEST_F(SecurityWindow, EveryButtonSymbolIsAnIconOrCharactersOfItsFont) {
  // Every window the panel can show is built here, logged in as an administrator so the users and
  // audit-trail windows are available.
  AddUsers({User("admin1", "Admin99", 0, 1), User("anna.m", "Geheim1", 30)});
  TfrmKelda& form = LoggedInAs("admin1", "Admin99");
  TfrmSecurityUsers* users = form.Security()->UsersWindow();
  TfrmSecurityLogbook* log = form.Security()->LogbookWindow();
  TfrmLogbookHistory history;
  TfrmSecurityUserDlg userDlg([](const QString&) { return false; });
  TUserStore store(Folder + "LogTz8.mus");
  // The login dialog gets its own store and a callback that does nothing, so it can be checked
  // without a running login.
  TfrmLogin login(store, [](const QString&, const QString&) {});
  TfrmEditor editor;
  TfrmTemplate templates;
  // ButtonSymbolFaults must return an empty list for each window; the class name shows which
  // window failed.
  for (QWidget* w : std::initializer_list<QWidget*>{&form, users, log, &history, &userDlg, &login, &editor, &templates})
    EXPECT_EQ(test::ButtonSymbolFaults(w), QStringList()) << w->metaObject()->className();
  // The navigation buttons must carry icons, not characters.
  for (QToolButton* b : {users->btnFirst, users->btnPrior, users->btnNext, users->btnLast, users->btnEdit,
                         log->btnFirst, log->btnPrior, log->btnNext, log->btnLast})
    EXPECT_FALSE(b->icon().isNull());
  // The tooltip reads "first" even in language 0.
  EXPECT_EQ(users->btnFirst->toolTip(), "first");
  users->Refresh();
  users->resize(720, 300);
  test::SaveScreenshot(users, "panel_security_users_buttons");
  log->ShowCurrent();
  log->resize(800, 360);
  test::SaveScreenshot(log, "panel_security_audit_buttons");
  users->hide();
  log->hide();
}
