// The control panel with real processes: LogTz8 copied into a folder beside the real viewer and stand-ins of the
// suite's other programs. A second panel ends at once with exit code 0; ending the panel runs its backup script and
// ends the suite's programs that run under its titles (the viewer among them), but not a program whose file is not
// beside it; a viewer with unsaved changes ends through its own close, with its question asked once. From the
// window, each entry starts its stand-in with the exact argument list.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include "ChildFiles.h"
#include "DataFileReadBack.h"
#include "DialogScript.h"
#include "GuiTestSupport.h"
#include "PanelTestSupport.h"
#include "PanelTexts.h"
#include "PanelWindow.h"
#include "QStringPrinter.h"
#include "TitleEndpoint.h"

using namespace tz8;
using namespace tz8::panel;

namespace {

const bool gPrivateRuntime = test::UsePrivateRuntimeFolder();
constexpr int cWAIT_MS = 30000;

class PanelProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(gPrivateRuntime);
    test::EnsureApplication();
  }
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    Folder = FDir.path() + "/";
    Standin = QString::fromLocal8Bit(qgetenv("TZ8_STANDIN"));
    test::WriteRegistry("");
  }
  void TearDown() override {
    for (QProcess* p : FProcesses) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
      delete p;
    }
  }
  void CopyStandin(const QString& path) { ASSERT_TRUE(QFile::copy(Standin, path)) << path.toStdString(); }
  QProcess* Start(const QString& program) {
    auto* p = new QProcess;
    FProcesses << p;
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TZ8_DIALOG_ANSWERS", Folder + "answers.txt");
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(Folder);
    p->start(program, {});
    EXPECT_TRUE(p->waitForStarted(10000)) << program.toStdString();
    return p;
  }
  static QStringList Arguments(const QString& argsFile) {
    if (!test::ProcessEventsUntil([&] { return QFile::exists(argsFile); }, cWAIT_MS)) return {"<not started>"};
    QList<QByteArray> parts = test::ReadFile(argsFile).split('\0');
    if (!parts.isEmpty() && parts.back().isEmpty()) parts.removeLast();
    QStringList r;
    for (const QByteArray& p : parts) r << QString::fromUtf8(p);
    return r;
  }
  static bool WaitForFile(const QString& file) {
    return test::ProcessEventsUntil([&] { return QFile::exists(file); }, cWAIT_MS);
  }
  // The real viewer on a data file, with the keyboard user of tests/support pressing keys once the file is shown;
  // the viewer's standard error (the record of its dialogs) goes to stderrFile.
  QProcess* StartViewer(const QString& dataFile, const QString& keys, const QString& keysDone,
                        const QString& stderrFile) {
    auto* p = new QProcess;
    FProcesses << p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TZ8_DIALOG_ANSWERS", Folder + "answers.txt");
    env.insert("LD_PRELOAD", QString::fromLocal8Bit(qgetenv("TZ8_KEYBOARD_USER")));
    env.insert("TZ8_KEYBOARD_WAIT", dataFile);
    env.insert("TZ8_KEYBOARD_KEYS", keys);
    env.insert("TZ8_KEYBOARD_DONE", keysDone);
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(Folder);
    p->setStandardErrorFile(stderrFile);
    p->start(Folder + "tz8_viewer", {dataFile});
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
  }

  QTemporaryDir FDir;
  QString Folder, Standin;
  QList<QProcess*> FProcesses;
};

}  // namespace

TEST_F(PanelProgramTest, ASecondPanelEndsAtOnceAndEndingThePanelEndsTheSuite) {
  ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(qgetenv("TZ8_PANEL")), Folder + "LogTz8"));
  // The real viewer: it must answer to its application title "Viewer ".
  ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(qgetenv("TZ8_VIEWER")), Folder + "tz8_viewer"));
  QTemporaryDir elsewhere;
  CopyStandin(elsewhere.path() + "/tz8_calc");  // a suite program whose file is not beside the panel
  {
    QFile script(Folder + "kelda_backup.sh");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("echo backed up > \"$(dirname \"$0\")/backup.done\"\n");
  }
  ASSERT_TRUE(test::TouchFile(Folder + "answers.txt"));

  QProcess* viewer = Start(Folder + "tz8_viewer");
  QProcess* calc = Start(elsewhere.path() + "/tz8_calc");
  ASSERT_TRUE(
      test::ProcessEventsUntil([&] { return FindTitleInstances("Viewer ").contains(viewer->processId()); }, cWAIT_MS));
  ASSERT_TRUE(WaitForFile(elsewhere.path() + "/tz8_calc.args"));

  QProcess* panel = Start(Folder + "LogTz8");
  ASSERT_TRUE(test::ProcessEventsUntil([] { return !FindTitleInstances("LOG-TZ8 ").isEmpty(); }, cWAIT_MS));

  QProcess* second = Start(Folder + "LogTz8");
  ASSERT_TRUE(second->waitForFinished(cWAIT_MS));
  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 0);
  EXPECT_EQ(panel->state(), QProcess::Running);

  const QList<qint64> panels = FindTitleInstances("LOG-TZ8 ");
  ASSERT_EQ(panels.size(), 1);
  EXPECT_EQ(panels[0], panel->processId());
  ASSERT_TRUE(SendTitleRequest("LOG-TZ8 ", panels[0], cTitleRequestQuit));
  ASSERT_TRUE(panel->waitForFinished(cWAIT_MS));
  EXPECT_EQ(panel->exitCode(), 0);
  ASSERT_TRUE(viewer->waitForFinished(cWAIT_MS));
  EXPECT_EQ(viewer->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(viewer->exitCode(), 0);
  EXPECT_TRUE(WaitForFile(Folder + "backup.done"));
  EXPECT_EQ(calc->state(), QProcess::Running);
  EXPECT_FALSE(QFile::exists(elsewhere.path() + "/tz8_calc.ended"));
  // The first run stored the installation and the settings.
  EXPECT_TRUE(test::StoredRegistry().contains("\"Version\"=")) << test::StoredRegistry().toStdString();
}

// Ending the panel ends a viewer with unsaved changes as its own close does: it asks its question once, though the
// panel's pass sends the request twice. Yes writes the display settings beside the data file and ends the viewer,
// No ends it without them, Cancel keeps the viewer open while the panel ends.
TEST_F(PanelProgramTest, AViewerWithUnsavedChangesEndsThroughItsOwnCloseQuestion) {
  ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(qgetenv("TZ8_PANEL")), Folder + "LogTz8"));
  ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(qgetenv("TZ8_VIEWER")), Folder + "tz8_viewer"));
  struct TCase {
    const char* answer;
    bool viewerEnds;
    bool settingsWritten;
  };
  for (const TCase& c : {TCase{"Yes", true, true}, TCase{"No", true, false}, TCase{"Cancel", false, false}}) {
    SCOPED_TRACE(c.answer);
    const QString caseFolder = Folder + c.answer + "/";
    ASSERT_TRUE(QDir().mkpath(caseFolder));
    const QString data = caseFolder + "run.qlg";
    test::WriteChannelFile(data, 2, 200, 60.0);
    {
      QFile answers(Folder + "answers.txt");
      ASSERT_TRUE(answers.open(QIODevice::WriteOnly | QIODevice::Truncate));
      answers.write(QByteArray("{\"button\": \"") + c.answer + "\"}\n");
    }
    // The configuration view (Ctrl+C) takes the display settings over: the caption shows "*".
    const QString keysDone = caseFolder + "keys.done";
    QProcess* viewer = StartViewer(data, "Ctrl+C", keysDone, caseFolder + "viewer.err");
    ASSERT_TRUE(WaitForFile(keysDone));
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return test::ReadFile(keysDone).endsWith("*]"); }, cWAIT_MS))
        << test::ReadFile(keysDone).constData();

    QProcess* panel = Start(Folder + "LogTz8");
    ASSERT_TRUE(test::ProcessEventsUntil([] { return !FindTitleInstances("LOG-TZ8 ").isEmpty(); }, cWAIT_MS));
    ASSERT_TRUE(SendTitleRequest("LOG-TZ8 ", FindTitleInstances("LOG-TZ8 ").value(0), cTitleRequestQuit));
    ASSERT_TRUE(panel->waitForFinished(cWAIT_MS));
    EXPECT_EQ(panel->exitCode(), 0);

    // Every dialog the viewer shows is recorded on its standard error; the close question is the only one here.
    const auto questions = [&] { return test::ReadFile(caseFolder + "viewer.err").count(cDIALOG_RECORD_PREFIX); };
    if (c.viewerEnds) {
      ASSERT_TRUE(viewer->waitForFinished(cWAIT_MS));
      EXPECT_EQ(viewer->exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(viewer->exitCode(), 0);
      EXPECT_EQ(questions(), 1) << test::ReadFile(caseFolder + "viewer.err").constData();
    } else {
      // The question was asked and answered; the viewer still answers on its title.
      ASSERT_TRUE(test::ProcessEventsUntil([&] { return questions() >= 1; }, cWAIT_MS));
      EXPECT_TRUE(SendTitleRequest("Viewer ", viewer->processId(), cTitleRequestFront, cWAIT_MS));
      EXPECT_EQ(viewer->state(), QProcess::Running);
      viewer->kill();
      viewer->waitForFinished(cWAIT_MS);
    }
    EXPECT_EQ(QFile::exists(caseFolder + "run.mse"), c.settingsWritten);
  }
}

TEST_F(PanelProgramTest, EntriesStartTheirProgramsWithTheirArgumentListsAndEndWithThePanel) {
  ApplyLanguage(0);
  ASSERT_TRUE(test::TouchFile(Folder + "LogTz8"));
  CopyStandin(Folder + "tz8_loader");
  CopyStandin(Folder + "tz8_viewer");
  CopyStandin(Folder + "tz8_cutter");
  TfrmKelda form(Folder);
  // ListProg: Viewer, Setup, Reader, Online; ListTools: Format, Cutter.
  ASSERT_EQ(form.ListProg->count(), 4);
  struct TCase {
    QListWidget* list;
    int row;
    QString file;
    QStringList arguments;
  };
  const QList<TCase> cases = {
      {form.ListProg, 1, "tz8_loader", {"r:s", "a:2"}},
      {form.ListProg, 2, "tz8_loader", {"r:s", "a:0"}},
      {form.ListProg, 3, "tz8_loader", {"r:s", "a:1"}},
      {form.ListTools, 0, "tz8_loader", {"r:s", "a:3"}},
      {form.ListProg, 0, "tz8_viewer", {}},
      {form.ListTools, 1, "tz8_cutter", {}},
  };
  for (const TCase& c : cases) {
    const QString argsFile = Folder + c.file + ".args";
    QFile::remove(argsFile);
    c.list->setCurrentRow(c.row);
    emit c.list->itemDoubleClicked(c.list->item(c.row));
    EXPECT_EQ(Arguments(argsFile), c.arguments) << c.list->item(c.row)->text().toStdString();
  }
  form.FormDestroy();
  EXPECT_TRUE(WaitForFile(Folder + "tz8_viewer.ended"));
  EXPECT_TRUE(WaitForFile(Folder + "tz8_cutter.ended"));
  EXPECT_TRUE(WaitForFile(Folder + "tz8_loader.ended"));
}
