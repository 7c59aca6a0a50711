/*
 * Tests the validated edition's start rule, its internal-title mark and its audit-log client. The
 * start rule is checked twice: as a table of `GetStartRuleExitCode` results, and by running
 * `start_rule_child` as an offscreen child process. The child's dialogs are answered from a script
 * file and reported back as JSON lines on its standard error. The audit-log tests put a
 * `QLocalServer` on a socket path in a temporary folder, let a `TAuditLogClient` send to it, and
 * split what arrives with `TakeAuditMessages`. A normal-edition client must not create a socket at
 * all.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>

#include "../guisupport/GuiTestSupport.h"
#include "AuditLogClient.h"
#include "DialogScript.h"
#include "KeldaRegSettings.h"
#include "KeldaValidateSW.h"
#include "Logging.h"
#include "StandardCaptions.h"

using namespace tz8;

namespace {

class Validated : public ::testing::Test {
 protected:
  // Widgets and dialogs in these tests need an application object; it is made once for the whole
  // suite.
  static void SetUpTestSuite() { test::EnsureApplication(); }
};

// ----- start rule ----------------------------------------------------------------------------------------------

TEST_F(Validated, StartRuleTable) {
  struct Case {
    bool validated;
    const char* value;
    int exitCode;
  };
  // Only the exact value "+" counts: in the normal edition it alone refuses (exit 1), in the
  // validated edition it alone allows (exit 0, else 2); "++" and " +" show there is no trimming or
  // prefix match.
  const Case cases[] = {
      {false, "+", 1}, {false, "-", 0}, {false, "", 0}, {false, "++", 0}, {false, " +", 0},
      {true, "+", 0},  {true, "-", 2},  {true, "", 2},  {true, "++", 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetStartRuleExitCode(c.validated, QString::fromLatin1(c.value)), c.exitCode)
        << c.validated << " [" << c.value << "]";
}

struct ChildRun {
  // Stays -1 when the child did not end in time; set to -2 when it did not exit normally.
  int exitCode = -1;
  QString out;
  QStringList dialogs;  // the JSON records of the dialogs the child showed
};

// The answers file lets the child's refusal dialog press OK, so a refused child can end instead of
// waiting on the dialog.
ChildRun RunStartRuleChild(const QStringList& arguments, bool validated) {
  QTemporaryDir dir;
  const QString answers = dir.filePath("answers.txt");
  QFile f(answers);
  f.open(QIODevice::WriteOnly);
  // One comment line and one JSON answer: enough for the single refusal dialog a run can show.
  f.write("# press OK on the refusal\n{\"button\": \"OK\"}\n");
  f.close();

  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The offscreen platform lets the child show its dialog without a display.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert(cDIALOG_ANSWERS_VARIABLE, answers);
  env.insert("START_RULE_EDITION", validated ? "validated" : "normal");
  child.setProcessEnvironment(env);
  // The child program is expected in the same folder as this test program.
  child.start(QCoreApplication::applicationDirPath() + "/start_rule_child", arguments);
  ChildRun run;
  if (!child.waitForFinished(60000)) {
    child.kill();
    // Waiting after the kill reaps the child before the `QProcess` is destroyed.
    child.waitForFinished();
    return run;
  }
  // `exitCode()` only means something after a normal exit, so a crash is reported as -2.
  run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
  run.out = QString::fromUtf8(child.readAllStandardOutput());
  // Only standard-error lines that start with the record prefix are dialog records; the prefix is
  // cut off so the rest parses as JSON.
  for (const QString& line : QString::fromUtf8(child.readAllStandardError()).split('\n'))
    if (line.startsWith(cDIALOG_RECORD_PREFIX)) run.dialogs << line.mid(int(strlen(cDIALOG_RECORD_PREFIX)));
  return run;
}

TEST_F(Validated, NormalEditionRefusesAStartFromThePanel) {
  // No language variable is set, so `qEnvironmentVariableIntValue` yields 0 and the child speaks
  // German.
  const ChildRun run = RunStartRuleChild({"v:+"}, false);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_FALSE(run.out.contains("started"));
  ASSERT_EQ(run.dialogs.size(), 1);
  const TDialogRequest shown = TDialogRequest::FromJson(QJsonDocument::fromJson(run.dialogs[0].toUtf8()).object());
  EXPECT_EQ(shown.Kind, dkMessage);
  EXPECT_EQ(shown.Text, QString::fromUtf8("Sie haben keine Berechtigung zum Start dieses Programms !"));
  EXPECT_EQ(shown.ButtonNames, QStringList{"OK"});
  EXPECT_TRUE(shown.Answered);
}

TEST_F(Validated, NormalEditionStartsWithEveryOtherValue) {
  // Each of these differs from the refused start: "-" or an empty value, no arguments, or "x:+"
  // (another switch) before "V:-".
  for (const QStringList& args : {QStringList{"v:-"}, QStringList{"v:"}, QStringList{}, QStringList{"x:+", "V:-"}}) {
    const ChildRun run = RunStartRuleChild(args, false);
    EXPECT_EQ(run.exitCode, 0) << args.join(' ').toStdString();
    EXPECT_TRUE(run.out.contains("started"));
    EXPECT_TRUE(run.dialogs.isEmpty());
  }
}

TEST_F(Validated, ValidatedEditionNeedsTheSwitch) {
  // Without the switch the validated edition refuses with exit code 2 and the same refusal
  // message.
  const ChildRun refused = RunStartRuleChild({}, true);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_FALSE(refused.out.contains("started"));
  ASSERT_EQ(refused.dialogs.size(), 1);
  EXPECT_TRUE(refused.dialogs[0].contains("Sie haben keine Berechtigung"));

  const ChildRun started = RunStartRuleChild({"V:+"}, true);  // the switch letter is not case-sensitive
  EXPECT_EQ(started.exitCode, 0);
  EXPECT_TRUE(started.out.contains("started"));
}

TEST_F(Validated, InternalTitleMarkOnlyInTheValidatedEdition) {
  // The ">" mark appears only when both flags are true.
  EXPECT_EQ(MarkInternalTitle("Setup", false, true), "Setup");
  EXPECT_EQ(MarkInternalTitle("Setup", false, false), "Setup");
  EXPECT_EQ(MarkInternalTitle("Setup", true, false), "Setup");
  EXPECT_EQ(MarkInternalTitle("Setup", true, true), ">Setup");
  // This build, in the internal mode: the title stays as it is.
  const int intern = RegGeneral.iRegIntern;
  // The old value is saved beforehand and put back at the end, so later tests see the setting
  // unchanged.
  RegGeneral.iRegIntern = cINTERNAL_MODE_CODE;
  EXPECT_TRUE(InternalMode());
  // The one-argument form uses this build's edition; the build is normal, so the internal mode
  // adds no mark.
  EXPECT_EQ(MarkInternalTitle("Reader "), "Reader ");
  RegGeneral.iRegIntern = intern;
}

// ----- audit-log client ----------------------------------------------------------------------------------------

class AuditServer {
 public:
  // Each server listens on its own path in its own temporary folder; `listening` records whether
  // that worked.
  AuditServer() {
    name = dir.filePath("audit");
    listening = server.listen(name);
  }
  // Reads until `count` messages arrived or the link ended.
  QStringList Read(int count) {
    QStringList messages;
    // The first call waits up to 10 s for the client to connect; later calls keep the same peer.
    if (peer == nullptr) {
      if (!server.waitForNewConnection(10000)) return messages;
      peer = server.nextPendingConnection();
    }
    QByteArray buffer;
    while (messages.size() < count) {
      // Waits only when nothing is buffered; 10 s without data ends the reading early.
      if (peer->bytesAvailable() == 0 && !peer->waitForReadyRead(10000)) break;
      buffer += peer->readAll();
      // `TakeAuditMessages` removes the complete messages from the buffer and leaves a trailing
      // partial one in it.
      messages << TakeAuditMessages(buffer);
    }
    return messages;
  }
  // Declared first, so it is destroyed last, after the server that listens in it.
  QTemporaryDir dir;
  QString name;
  QLocalServer server;
  QLocalSocket* peer = nullptr;
  bool listening = false;
};

TEST_F(Validated, ValidatedClientSendsItsEvents) {
  AuditServer server;
  ASSERT_TRUE(server.listening);
  QObject owner;
  // `true` selects the validated edition; the second argument sends to this test's server.
  TAuditLogClient client(true, server.name);
  ASSERT_TRUE(client.Open(&owner, "Setup"));
  client.LogEntry(12345, "Read settings");
  client.LogText("Save file [/d/a b.qlg]");
  client.LogEntry(-7, "two\r\nlines");
  client.Close();
  // Messages read "program;code;text". The code stays empty for text entries and for Open and
  // Close. CR and LF each become a blank, so "two\r\nlines" arrives as "two  lines".
  EXPECT_EQ(server.Read(5), (QStringList{"Setup;;Open", "Setup;12345;Read settings", "Setup;;Save file [/d/a b.qlg]",
                                         "Setup;-7;two  lines", "Setup;;Close"}));
}

TEST_F(Validated, NormalEditionCreatesNoSocketAndSendsNothing) {
  AuditServer server;
  ASSERT_TRUE(server.listening);
  QObject owner;
  // Normal edition: `Open` still reports success, yet no link is made.
  TAuditLogClient client(false, server.name);
  EXPECT_TRUE(client.Open(&owner, "Setup"));
  client.LogEntry(12345, "Read settings");
  client.LogText("Open");
  client.Close();
  EXPECT_EQ(client.Socket(), nullptr);
  EXPECT_TRUE(owner.findChildren<QLocalSocket*>().isEmpty());
  // A timeout of 0 only checks for a connection, without waiting.
  EXPECT_FALSE(server.server.waitForNewConnection(0));
  EXPECT_FALSE(server.server.hasPendingConnections());

  // The programs' own client is built for this suite's normal edition.
  static_assert(!IsValidatedBuild);
  QWidget window;
  OpenAuditLog(&window, "Viewer");
  LogAuditEntry(1, "x");
  CloseAuditLog();
  // The programs' shared client, as reached through `AuditLog()`.
  EXPECT_EQ(AuditLog().Socket(), nullptr);
  EXPECT_TRUE(window.findChildren<QLocalSocket*>().isEmpty());
}

TEST_F(Validated, ClientAndServerShareOneServiceName) {
  // The server of the control panel listens on AuditServerName(); the programs' clients connect there.
  EXPECT_TRUE(AuditServerName().endsWith(QString("/") + cAUDIT_SERVICE_NAME));
  EXPECT_TRUE(QFileInfo(AuditServerName()).isAbsolute());  // never a bare name looked up elsewhere
  // A validated client made without a name uses the shared service name.
  EXPECT_EQ(TAuditLogClient(true).ServerName(), AuditServerName());
  EXPECT_EQ(AuditLog().ServerName(), AuditServerName());
}

TEST_F(Validated, LinkThatCannotBeOpenedIsReportedToTheUser) {
  QTemporaryDir dir;
  // Nothing listens on this path, so opening the link fails.
  TAuditLogClient client(true, dir.filePath("nobody-listens"));
  TDialogScript script;
  // While the scope lives, each dialog shown is recorded in `script.ShownDialogs`.
  TDialogAnswererScope scope(script);
  QWidget window;
  // This form reports the failed link with one error message.
  OpenAuditLog(client, &window, "Reader");
  EXPECT_FALSE(client.IsOpen());
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs[0].Text, GetLanguageText(rsAuditLinkFailed));
  EXPECT_EQ(script.ShownDialogs[0].Caption, GetLanguageText(rsMsgError));
  client.LogEntry(1, "lost");  // no link: nothing happens, no crash
  client.Close();
}

TEST_F(Validated, FramingKeepsAnIncompleteLineForLater) {
  // An encoded message ends with a newline; the bytes after the last newline wait in the buffer
  // for the rest of their line.
  QByteArray buffer = EncodeAuditMessage("Viewer;;Open") + QByteArray("Viewer;;Cl");
  EXPECT_EQ(TakeAuditMessages(buffer), QStringList{"Viewer;;Open"});
  EXPECT_EQ(buffer, "Viewer;;Cl");
  buffer += "ose\n";
  EXPECT_EQ(TakeAuditMessages(buffer), QStringList{"Viewer;;Close"});
  EXPECT_TRUE(buffer.isEmpty());
  // A line longer than `cAUDIT_MAX_LINE` with no newline yields one message cut to
  // `cAUDIT_MAX_LINE` characters, and the whole buffer is consumed, the 10 extra bytes included.
  QByteArray endless(cAUDIT_MAX_LINE + 10, 'x');
  EXPECT_EQ(TakeAuditMessages(endless).value(0).size(), cAUDIT_MAX_LINE);
  EXPECT_TRUE(endless.isEmpty());
}

}  // namespace
