// tz8_loader as a process: a copy of it in a temporary folder finds a simulated logger and starts the stand-in
// tz8_reader beside it with the expected argument list, then ends; the start rule refuses "v:+"; a missing program
// is reported. Dialogs are answered through the answer-file seam and reported on the error stream.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "PortSimulators.h"

using namespace tz8::testing;

namespace {

// Upper bound for one loader run to end, in milliseconds.
constexpr int cRUN_TIMEOUT_MS = 60000;

// Each test copies the loader and the argument recorder, named by TZ8_LOADER and TZ8_ARG_RECORDER,
// into a fresh temporary folder. The recorder is copied as tz8_reader, so the loader finds it in
// its own folder. No tz8_online is copied.
class FinderProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureCoreApplication(); }

  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    Folder = FDir.path() + "/";
    const QString loader = QString::fromLocal8Bit(qgetenv("TZ8_LOADER"));
    const QString recorder = QString::fromLocal8Bit(qgetenv("TZ8_ARG_RECORDER"));
    ASSERT_TRUE(QFile::copy(loader, Folder + "tz8_loader")) << loader.toStdString();
    ASSERT_TRUE(QFile::copy(recorder, Folder + "tz8_reader"));
    QFile answers(Folder + "answers.txt");
    ASSERT_TRUE(answers.open(QIODevice::WriteOnly));
    // Two answer lines, each confirming one dialog.
    answers.write("{\"confirm\": true}\n{\"confirm\": true}\n");
    // German texts, whatever the machine's language; the default quick search.
    QFile registry(Folder + "registry.reg");
    ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
    registry.write("[Software\\Tremalvix\\Kelda]\n\"Language\"=dword:00000000\n\"ComportSearch\"=dword:00000002\n");
  }

  struct TRun {
    int ExitCode = -1;
    bool Finished = false;
    QString Errors;
  };

  // Starts the loader in its folder with the offscreen platform, the test's registry file, the
  // given ports joined by ':', no system ports and the answer file. It waits up to 10 s for the
  // start and up to cRUN_TIMEOUT_MS for the end. On a timeout it kills the process and waits again
  // briefly. The exit code is -1 unless the process exited normally, and the error stream is kept
  // for the checks.
  TRun Run(const QStringList& arguments, const QStringList& ports) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TZ8_REGISTRY_FILE", Folder + "registry.reg");
    env.insert("TZ8_EXTRA_PORTS", ports.join(':'));
    env.insert("TZ8_NO_SYSTEM_PORTS", "1");
    env.insert("TZ8_DIALOG_ANSWERS", Folder + "answers.txt");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(Folder);
    process.start(Folder + "tz8_loader", arguments);
    TRun run;
    run.Finished = process.waitForStarted(10000) && process.waitForFinished(cRUN_TIMEOUT_MS);
    if (!run.Finished) process.kill();
    process.waitForFinished(5000);
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Errors = QString::fromUtf8(process.readAllStandardError());
    return run;
  }

  // The arguments the stand-in reader recorded (waits for the started program to write them).
  QStringList RecordedArguments() {
    const QString file = Folder + "tz8_reader.args";
    // Waits up to 20 s for the file. The recorder renames a finished file into place, so once the
    // file exists it is complete.
    if (!WaitUntil([&] { return QFile::exists(file); }, 20000)) return {"<not started>"};
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {"<unreadable>"};
    QList<QByteArray> parts = f.readAll().split('\0');
    // Every argument ends with a NUL byte, so splitting leaves one empty piece at the end, which
    // is removed here.
    if (!parts.isEmpty() && parts.back().isEmpty()) parts.removeLast();
    QStringList arguments;
    for (const QByteArray& p : parts) arguments << QString::fromUtf8(p);
    return arguments;
  }

  QTemporaryDir FDir{QDir::tempPath() + "/f-XXXXXX"};
  QString Folder;
};

}  // namespace

// The loader must end by itself with exit code 0 and show no dialog, and the reader must have been
// started with the port and the name argument.
TEST_F(FinderProgramTest, FindsTheLoggerStartsTheReaderFromItsOwnFolderAndEnds) {
  TSimPorts ports;
  ports.AddLogger("ttyLOG1", 1000001, "TZ8-SIM");
  const TRun run = Run({"r:s", "a:0"}, ports.Paths());
  ASSERT_TRUE(run.Finished) << "the finder did not close: " << run.Errors.toStdString();
  EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
  EXPECT_FALSE(run.Errors.contains("tz8-dialog")) << run.Errors.toStdString();
  EXPECT_EQ(RecordedArguments(), QStringList({"r:r", "p:" + ports.PathOf("ttyLOG1"),
                                              "n:" + ports.PathOf("ttyLOG1") + ", SN1000001, TZ8-SIM"}));
}

TEST_F(FinderProgramTest, AQuoteInTheLoggersNameStaysInsideItsArgument) {
  TSimPorts ports;
  ports.AddLogger("ttyLOG1", 42, "A\" \"r:f p:x");
  const TRun run = Run({"a:0", "r:s"}, ports.Paths());
  ASSERT_TRUE(run.Finished) << run.Errors.toStdString();
  EXPECT_EQ(RecordedArguments(), QStringList({"r:r", "p:" + ports.PathOf("ttyLOG1"),
                                              "n:" + ports.PathOf("ttyLOG1") + ", SN42, A\" \"r:f p:x"}));
}

// The refusal ends the loader with code 1 and puts its text on the error stream. The reader is
// never started, so no argument file appears.
TEST_F(FinderProgramTest, StartRuleRefusesTheValidatedSwitch) {
  const TRun run = Run({"v:+", "r:s", "a:0"}, {});
  ASSERT_TRUE(run.Finished);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.Errors.contains("Sie haben keine Berechtigung zum Start dieses Programms !"))
      << run.Errors.toStdString();
  EXPECT_FALSE(QFile::exists(Folder + "tz8_reader.args"));
}

// a:1 asks for tz8_online, which is not in the folder. The dialog appears on the error stream, yet
// the loader still ends with code 0.
TEST_F(FinderProgramTest, AMissingProgramIsReportedAndTheFinderStillEnds) {
  TSimPorts ports;
  ports.AddLogger("ttyLOG1", 7, "X");
  const TRun run = Run({"r:s", "a:1"}, ports.Paths());
  ASSERT_TRUE(run.Finished) << run.Errors.toStdString();
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(run.Errors.contains("tz8-dialog")) << run.Errors.toStdString();
  EXPECT_TRUE(run.Errors.contains("Programm [" + Folder + "tz8_online] nicht vorhanden !")) << run.Errors.toStdString();
}
