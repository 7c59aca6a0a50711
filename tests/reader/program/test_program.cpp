// tz8_reader as a program of its own: started with "r:r p:<port>" under the offscreen platform, its dialogs
// answered from an answer file, against a simulated logger; the hand-over to the viewer and the CSV converter;
// and the demo chain (tz8_loggersim --demo-memory, then the reader).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include "DataFile.h"
#include "KeldaReg.h"
#include "SaveTestSupport.h"
#include "WizardTestSupport.h"

using namespace tz8;
using namespace tz8::reader;
using namespace tz8::reader::test;

namespace {

QString BinFolder() { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }

// The reader's settings in the store this test and its children share (TZ8_REGISTRY_FILE).
void WriteReaderSettings(const QString& dataFolder, int fileMode, int outputMode) {
  TKeldaRegistry reg;
  reg.OpenKeyWrite(QString());
  reg.WriteS(QStringLiteral("FileDir"), dataFolder);
  reg.WriteI(QStringLiteral("Language"), 1);  // English
  reg.OpenKeyWrite(QStringLiteral("\\reader"));
  reg.WriteI(QStringLiteral("FileMode"), fileMode);
  reg.WriteI(QStringLiteral("OutputMode"), outputMode);
  reg.CloseKey();
}

// A program started by the test, with its error stream collected line by line.
class TChild {
 public:
  TChild() { FProcess.setProcessChannelMode(QProcess::SeparateChannels); }
  ~TChild() { Stop(); }

  bool Start(const QString& program, const QStringList& arguments, const QStringList& environment = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString& e : environment) env.insert(e.section('=', 0, 0), e.section('=', 1));
    FProcess.setProcessEnvironment(env);
    FProcess.start(program, arguments);
    return FProcess.waitForStarted(30000);
  }
  void Stop() {
    if (FProcess.state() == QProcess::NotRunning) return;
    FProcess.terminate();
    if (!FProcess.waitForFinished(10000)) {
      FProcess.kill();
      FProcess.waitForFinished(10000);
    }
  }
  QString Errors() {
    FErrors += QString::fromUtf8(FProcess.readAllStandardError());
    return FErrors;
  }
  QString FirstOutputLine(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!FProcess.canReadLine() && !deadline.hasExpired()) FProcess.waitForReadyRead(100);
    return QString::fromUtf8(FProcess.readLine()).trimmed();
  }
  bool Running() const { return FProcess.state() != QProcess::NotRunning; }

 private:
  QProcess FProcess;
  QString FErrors;
};

QStringList DataFiles(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.qlg")}, QDir::Files, QDir::Name);
}

// Per-channel items of block 3 (the channel count) and the limits of block 11, read through the data-file reader.
struct TFileSummary {
  bool ok = false;
  int channels = 0;
  int limitChannels = 0;  // channels with an alarm or record mode
  int recordBlocks = 0;
};

TFileSummary ReadSummary(const QString& path) {
  TFileSummary s;
  auto df = TDataFile::CreateLoad(path);
  if (!df->IsLoadOk(false)) return s;
  while (df->ReadBlock()) {
    if (df->BlockType() == 3)
      while (df->BlockPos() + 1 < df->BlockSize()) {
        df->ReadString();
        ++s.channels;
      }
    if (df->BlockType() == 11)
      while (df->BlockPos() + 1 < df->BlockSize()) {
        const uint16_t al = df->ReadWord(), rl = df->ReadWord();
        df->ReadSingle();
        df->ReadSingle();
        if (al || rl) ++s.limitChannels;
      }
    if (df->BlockType() == 8) ++s.recordBlocks;
  }
  s.ok = true;
  return s;
}

// While a file is written, its name shows an empty file that the writer holds; the finished file replaces it.
TFileSummary Summarize(const QString& path) {
  TFileSummary s;
  WaitUntil(
      [&] {
        try {
          s = ReadSummary(path);
        } catch (const EDataFileError&) {
          s = {};
        }
        return s.ok;
      },
      10000);
  return s;
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("data")));
    data = work.path() + QStringLiteral("/data/");
    answers = work.path() + QStringLiteral("/answers.txt");
    QFile f(answers);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"confirm\": true}\n{\"confirm\": true}\n");
  }
  QStringList Environment() const { return {QStringLiteral("TZ8_DIALOG_ANSWERS=") + answers}; }

  TReaderSession session;  // the test's own settings and waits; the child reads the store written here
  QTemporaryDir work;
  QString data, answers;
};

}  // namespace

// "r:r p:<port>": the reader opens on the progress page, reads the newest recording at once (file mode 0) and
// saves it, with no person in front of it.
TEST_F(Program, ReadsAndSavesWithoutAPerson) {
  TSimulatedLogger logger;
  logger.Become(24680, [](loggersim::TSimRecorder& r) { loggersim::BuildScanFixture(r, loggersim::TSimScanFixture::BackToBack); });
  ASSERT_TRUE(logger.Start());
  WriteReaderSettings(data, 0, 0);

  TChild reader;
  ASSERT_TRUE(
      reader.Start(BinFolder() + "tz8_reader", {"r:r", "p:" + logger.Port(), "n:Simulated logger"}, Environment()));
  ASSERT_TRUE(WaitUntil([&] { return !DataFiles(data).isEmpty(); }, 120000)) << reader.Errors().toStdString();
  // Named after the newest recording's start (all its channels begin there).
  const QDateTime start =
      QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).addSecs(logger.Recordings().back().startTick / 512);
  EXPECT_EQ(DataFiles(data), QStringList{"LOG24680_" + start.toString("yyMMdd_HHmmss") + ".qlg"});
  const TFileSummary s = Summarize(data + DataFiles(data)[0]);
  EXPECT_TRUE(s.ok);
  EXPECT_EQ(s.channels, 4);  // RH1, T1, battery, TD1
  EXPECT_EQ(s.limitChannels, 2);
  EXPECT_GE(s.recordBlocks, 1);
  EXPECT_TRUE(reader.Running());  // the reader waits on its result page
  EXPECT_FALSE(reader.Errors().contains("tz8-dialog")) << reader.Errors().toStdString();
}

// A logger without recordings: "No records available!" is shown (and answered from the file).
TEST_F(Program, NoRecordsAvailable) {
  TSimulatedLogger logger;
  logger.Become(24680, {});
  ASSERT_TRUE(logger.Start());
  WriteReaderSettings(data, 0, 0);

  TChild reader;
  ASSERT_TRUE(reader.Start(BinFolder() + "tz8_reader", {"r:r", "p:" + logger.Port()}, Environment()));
  ASSERT_TRUE(WaitUntil([&] { return reader.Errors().contains("tz8-dialog"); }, 120000));
  EXPECT_TRUE(reader.Errors().contains("No records available!")) << reader.Errors().toStdString();
  EXPECT_TRUE(DataFiles(data).isEmpty());
}

// After the save the reader starts the CSV converter and the viewer that lie beside it, each with its own
// argument list.
TEST_F(Program, HandsTheFilesOverToTheProgramsBesideIt) {
  const QString bin = work.path() + QStringLiteral("/bin/");
  ASSERT_TRUE(QDir().mkpath(bin));
  ASSERT_TRUE(QFile::copy(BinFolder() + "tz8_reader", bin + "tz8_reader"));
  const QString calls = work.path() + QStringLiteral("/calls/");
  ASSERT_TRUE(QDir().mkpath(calls));
  for (const char* name : {"tz8_viewer", "tz8csv"}) {
    QFile script(bin + name);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Each start writes its own name and its arguments, one per line, into a file of its own.
    script.write(QStringLiteral("#!/bin/sh\n{ basename \"$0\"; for a in \"$@\"; do echo \"[$a]\"; done; } > \"%1.$$\"\n"
                                "mv \"%1.$$\" \"%1call$$\"\n")
                     .arg(calls)
                     .toUtf8());
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }

  TSimulatedLogger logger;
  logger.Become(13579, [](loggersim::TSimRecorder& r) { loggersim::BuildScanFixture(r, loggersim::TSimScanFixture::OneRecording); });
  ASSERT_TRUE(logger.Start());
  WriteReaderSettings(data, 0, 3);

  TChild reader;
  ASSERT_TRUE(reader.Start(bin + "tz8_reader", {"r:r", "p:" + logger.Port()}, Environment()));
  auto callFiles = [&] { return QDir(calls).entryList({QStringLiteral("call*")}, QDir::Files); };
  ASSERT_TRUE(WaitUntil([&] { return callFiles().size() >= 2; }, 120000)) << reader.Errors().toStdString();
  ASSERT_EQ(DataFiles(data).size(), 1);
  const QString file = data + DataFiles(data)[0];
  QStringList seen;
  for (const QString& c : callFiles()) {
    QFile f(calls + c);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    seen << QString::fromUtf8(f.readAll()).trimmed();
  }
  seen.sort();
  const QStringList expected = {"tz8_viewer\n[" + file + "]",
                                "tz8csv\n[" + file + "]\n[" + QString(file).replace(".qlg", ".csv") + "]"};
  EXPECT_EQ(seen, expected);
}

// The demo chain: the simulator's demo memory read by the reader gives a data file of all channels with limits.
TEST_F(Program, DemoMemoryEndsAsADataFile) {
  TChild simulator;
  ASSERT_TRUE(simulator.Start(BinFolder() + "tz8_loggersim", {"--demo-memory", "--quiet", "--serial", "31415"}));
  const QString port = simulator.FirstOutputLine(30000);
  ASSERT_TRUE(port.startsWith("/dev/")) << port.toStdString();
  WriteReaderSettings(data, 0, 0);

  TChild reader;
  ASSERT_TRUE(reader.Start(BinFolder() + "tz8_reader", {"r:r", "p:" + port}, Environment()));
  ASSERT_TRUE(WaitUntil([&] { return !DataFiles(data).isEmpty(); }, 120000)) << reader.Errors().toStdString();
  ASSERT_EQ(DataFiles(data).size(), 1);
  EXPECT_TRUE(DataFiles(data)[0].startsWith("LOG31415_240319_")) << DataFiles(data)[0].toStdString();
  const TFileSummary s = Summarize(data + DataFiles(data)[0]);
  EXPECT_TRUE(s.ok);
  EXPECT_EQ(s.channels, 17);
  EXPECT_EQ(s.limitChannels, 2);
  EXPECT_GE(s.recordBlocks, 1);
}

// The start rule: this edition refuses a start with "v:+" (exit code 1), with the message in the language of the
// settings.
TEST_F(Program, StartRuleRefusesTheValidatedSwitch) {
  WriteReaderSettings(data, 0, 0);
  QProcess reader;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("TZ8_DIALOG_ANSWERS"), answers);
  reader.setProcessEnvironment(env);
  reader.start(BinFolder() + "tz8_reader", {"v:+"});
  ASSERT_TRUE(reader.waitForFinished(60000));
  EXPECT_EQ(reader.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(reader.exitCode(), 1);
  EXPECT_TRUE(reader.readAllStandardError().contains("You are not authorized to start this program !"));
}
