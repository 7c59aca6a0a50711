// The program tz8_viewer started as a child process in a sandbox of its own (home, runtime folder, settings store):
// a file named on the command line relative to the folder the viewer starts in is held by its full name, so the
// recent files of the settings store keep that name, and a later start from another folder still finds the entry.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <array>

#include "../ViewerFixtures.h"
#include "ChildFiles.h"
#include "DialogScript.h"
#include "EventWait.h"
#include "GuiTestSupport.h"
#include "KeldaRegSettings.h"
#include "ProgramSandbox.h"
#include "QStringPrinter.h"
#include "TitleEndpoint.h"

using namespace tz8;
using namespace tz8::test;

namespace {

constexpr int cWAIT_MS = 60000;
const QString cTitle = QStringLiteral("Viewer ");

class ViewerProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(MakeProgramSandbox(dir.path()));
    registry = dir.filePath("registry.reg");
    // this test reaches the viewer's title endpoint in the sandbox's runtime folder
    oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.filePath("run")));
    ASSERT_TRUE(WriteBytes(dir.filePath("answers.txt"), "{\"confirm\": true}\n"));
  }
  void TearDown() override {
    if (viewer.state() != QProcess::NotRunning) {
      viewer.kill();
      viewer.waitForFinished(10000);
    }
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
  }

  void Start(const QString& folder, const QStringList& args) {
    QProcessEnvironment env = ProgramSandboxEnvironment(dir.path(), registry);
    env.insert("TZ8_DIALOG_ANSWERS", dir.filePath("answers.txt"));
    viewer.setProcessEnvironment(env);
    viewer.setWorkingDirectory(folder);
    viewer.start(QStringLiteral(TZ8_VIEWER_PROGRAM), args);
    ASSERT_TRUE(viewer.waitForStarted(cWAIT_MS));
    stderrText.clear();
  }

  // Waits until the viewer listens under its application title, then asks it to end, as the control panel does.
  void Quit() {
    ASSERT_TRUE(ProcessEventsUntil([&] { return FindTitleInstances(cTitle).contains(viewer.processId()); }, cWAIT_MS));
    ASSERT_TRUE(SendTitleRequest(cTitle, viewer.processId(), cTitleRequestQuit, cWAIT_MS));
    ASSERT_TRUE(WaitForEndOrKill(viewer, cWAIT_MS));
    EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(viewer.exitCode(), 0);
  }

  // The viewer's recent files as its settings store holds them.
  std::array<QString, cVIEWER_RECENT_FILES> StoredRecentFiles() {
    const QByteArray before = qgetenv("TZ8_REGISTRY_FILE");
    qputenv("TZ8_REGISTRY_FILE", QFile::encodeName(registry));
    LoadSettings(QLatin1String(cKEY_VIEWER));
    qputenv("TZ8_REGISTRY_FILE", before);
    return RegViewer.sRegViewerFiles;
  }

  QTemporaryDir dir;
  QString registry;
  QByteArray oldRuntime;
  QProcess viewer;
  QByteArray stderrText;
};

TEST_F(ViewerProgram, ARelativeNameFromTheCommandLineIsStoredByItsFullName) {
  const QString data = dir.filePath("data");
  const QString elsewhere = dir.filePath("elsewhere");
  ASSERT_TRUE(QDir().mkpath(data));
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  const QString full = data + "/a.qlg";
  // A file cut off after its first records: the viewer shows what it could read and then says once that the file
  // is damaged; that box (answered from the answer file) tells the test that the load has ended.
  ASSERT_TRUE(WriteBytes(full, DamagedTwoCurveFiles().front().second));

  Start(data, {"a.qlg"});
  ASSERT_TRUE(ProcessEventsUntil(
      [&] {
        stderrText += viewer.readAllStandardError();
        return stderrText.contains(cDIALOG_RECORD_PREFIX) || viewer.state() == QProcess::NotRunning;
      },
      cWAIT_MS));
  EXPECT_TRUE(stderrText.contains(QString("[" + full + "]").toUtf8())) << stderrText.toStdString();
  Quit();
  EXPECT_EQ(StoredRecentFiles()[0], full);

  // started later from another folder without a file: the entry names the file still and stays
  Start(elsewhere, {});
  Quit();
  const auto stored = StoredRecentFiles();
  EXPECT_EQ(stored[0], full);
  EXPECT_TRUE(stored[1].isEmpty());
}

}  // namespace
