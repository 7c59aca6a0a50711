// The program tz8_cutter started as a child process under the offscreen platform: the automatic modes, the exit
// codes (cut to 8 bits by the system for 1000..1003), the hand-over to the CSV converter end to end, and that the
// converter is started only after a cut that succeeded.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>

#include "ChildFiles.h"
#include "CutterTestUtil.h"
#include "DataFileReadBack.h"
#include "KeldaRegSettings.h"
#include "ProgramSandbox.h"

using namespace tz8;
using namespace tz8::cutter;
using namespace tz8::cutter::test;

using tz8::test::MakeProgramSandbox;
using tz8::test::ProgramSandboxEnvironment;

namespace {

// Four channels; records every 5 s from 5 s to 25 s, and one at 12 s where only channel 1 has a value.
void WriteProgramFile(const QString& path) {
  WriteDataFile(path, [](TDataFile& df) {
    Block(df, cBLOCK_CREATOR, TBytes().S("tz8_reader").W(1).W(0));
    Block(df, cBLOCK_STARTTIME, TBytes().D(4888.5));
    Block(df, cBLOCK_MODUL, TBytes().S("LOG1").S("LOG1").S("LOG1").S("LOG1"));
    Block(df, cBLOCK_CHANNEL, TBytes().S("A").S("B").S("C").S("D"));
    Block(df, cBLOCK_UNIT, TBytes().S("V").S("V").S("V").S("V"));
    TRecordBlockWriter w(df);
    for (int s = 5; s <= 25; s += 5) {
      const float k = float(s / 5);
      w.AddRecord(Days(s), std::vector<float>{k, 10 + k, 100 + k, 1000});
      if (s == 10) w.AddRecord(Days(12), std::vector<float>{NoValueSingle(), 7, NoValueSingle(), NoValueSingle()});
    }
    w.Finish();
  });
}

class CutterProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(MakeProgramSandbox(dir.path()));
    registry = dir.filePath("registry.reg");
    in = dir.filePath("in.qlg");
    WriteProgramFile(in);
  }

  // Runs the program to its end; the exit code as the system reports it (-1 when it had to be killed).
  // The error streams (also the converter's, with its dialog records) go to errorFile when one is named.
  int Run(const QString& program, const QStringList& args, const QString& dialogAnswers = QString(),
          int timeoutMs = 120000, const QString& errorFile = QString()) {
    QProcess p;
    QProcessEnvironment env = ProgramSandboxEnvironment(dir.path(), registry);
    if (!dialogAnswers.isEmpty()) env.insert("TZ8_DIALOG_ANSWERS", dialogAnswers);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    // The converter the cutter starts inherits its output streams: they must outlive the cutter.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(errorFile.isEmpty() ? QProcess::nullDevice() : errorFile);
    p.start(program, args);
    EXPECT_TRUE(p.waitForStarted(30000));
    const bool finished = tz8::test::WaitForEndOrKill(p, timeoutMs);
    EXPECT_TRUE(finished) << args.join(' ').toStdString();
    if (!finished) return -1;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    return p.exitCode();
  }
  int Run(const QStringList& args) { return Run(QStringLiteral(TZ8_CUTTER_PROGRAM), args); }

  QTemporaryDir dir;
  QString registry, in;
};

// Waits until no process runs with the argument (the converter the cutter started, named by a path in the test's
// own folder); false when the time runs out.
bool WaitUntilNoProcessHasArgument(const QByteArray& argument, int timeoutMs = 60000) {
  QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    bool running = false;
    for (const QString& pid : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
      const QList<QByteArray> args = ReadAll("/proc/" + pid + "/cmdline").split('\0');
      if (args.contains(argument)) running = true;
    }
    if (!running) return true;
    if (deadline.hasExpired()) return false;
    QThread::msleep(20);
  }
}

QByteArray ModuleBlock(const QString& path) {
  for (const TBlock& b : ReadBlocks(path))
    if (b.Type == cBLOCK_MODUL) return b.Payload;
  return {};
}

}  // namespace

TEST_F(CutterProgram, AutomaticModesAndExitCodes) {
  const QByteArray original = ReadAll(in);
  QFile text(dir.filePath("text.qlg"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("no data file");
  text.close();
  const QByteArray all = TBytes().S("LOG1").S("LOG1").S("LOG1").S("LOG1").b;
  const QByteArray twoOfFour = TBytes().S("LOG1").S("LOG1").b;
  const struct {
    const char* name;
    QStringList args;
    uint32_t result;
    QString output;      // a data file the run writes
    QByteArray modules;  // its module block
  } cases[] = {
      {"four arguments: all channels", {in, "all.qlg", "10", "20"}, cRESULT_CUT, "all.qlg", all},
      {"six arguments: the mask", {in, "mask.qlg", "10", "20", "4", "5"}, cRESULT_CUT, "mask.qlg", twoOfFour},
      {"seventh not exactly csv", {in, "seven.qlg", "10", "20", "4", "5", "CSV"}, cRESULT_CUT, "seven.qlg", twoOfFour},
      {"same names", {in, in, "0", "30"}, cRESULT_SAME_FILE, "", {}},
      {"same file, other spelling", {in, "./in.qlg", "0", "30", "4", "F"}, cRESULT_SAME_FILE, "", {}},
      {"missing input", {dir.filePath("missing.qlg"), "x.qlg", "0", "30"}, cRESULT_INPUT_FAILED, "", {}},
      {"unwritable output", {in, dir.filePath("no/folder/x.qlg"), "0", "30"}, cRESULT_OUTPUT_FAILED, "", {}},
      {"not a data file", {dir.filePath("text.qlg"), "x.qlg", "0", "30"}, cRESULT_NONE, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.args), int(c.result & 0xFF));
    if (!c.output.isEmpty()) {
      EXPECT_EQ(ModuleBlock(dir.filePath(c.output)), c.modules);
    }
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("x.qlg")));
  EXPECT_EQ(ReadAll(in), original);  // the input survives every attempt to write it
}

// A whole file that a killed writer left under a short-lived name of the output (its writer's process id in the
// name, that process gone) is removed by the cut that saves under that name; nothing else beside it is.
TEST_F(CutterProgram, ACutRemovesWhatAKilledWriterLeftUnderTheOutputsName) {
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  const QString left = dir.filePath(QStringLiteral("out.qlg.tmp-%1-1x").arg(ended));
  const QString other = dir.filePath(QStringLiteral("other.qlg.tmp-%1-1x").arg(ended));
  for (const QString& name : {left, other}) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ReadAll(in));
  }
  EXPECT_EQ(Run({in, "out.qlg", "10", "20"}), int(cRESULT_CUT));
  EXPECT_FALSE(ModuleBlock(dir.filePath("out.qlg")).isEmpty());
  EXPECT_FALSE(QFile::exists(left));
  EXPECT_TRUE(QFile::exists(other));
}

// "tz8_cutter in out 10 20 4 5 csv": channels 0 and 2 of [10, 20] end as CSV text, through the temporary file and
// the real converter beside the cutter, with the converter's stored options.
TEST_F(CutterProgram, CsvHandOverEndToEnd) {
  qputenv("TZ8_REGISTRY_FILE", registry.toLocal8Bit());
  SetDefaultSettings();
  RegCsv.iListSeparator = 1;  // ";"
  RegCsv.iNumberFormat = 1;   // "0.000"
  RegCsv.iTimeColumn = 1;     // seconds
  SaveSettings(QString::fromLatin1(cKEY_CSV));
  const QString out = dir.filePath("out.csv");
  EXPECT_EQ(Run({in, out, "10", "20", "4", "5", "csv"}), int(cRESULT_CUT));
  ASSERT_TRUE(tz8::test::WaitForText(out, "*DATA\r\n"));
  const QByteArray csv = ReadAll(out);
  EXPECT_TRUE(csv.startsWith("*CREATOR\r\ntz8_cutter;")) << csv.left(80).toStdString();
  const qsizetype at = csv.indexOf("*DATA\r\n");
  EXPECT_EQ(csv.mid(at + 7), "10.000000;2.000;102.000\r\n15.000000;3.000;103.000\r\n20.000000;4.000;104.000\r\n");
  // The temporary file stays beside the output, a cut of its own.
  EXPECT_EQ(ModuleBlock(dir.filePath("_temp_.qlg")), TBytes().S("LOG1").S("LOG1").b);
}

// The converter's stored options with "," between columns and "," inside numbers: the cut is handed over as
// always, and the converter refuses the options as its window's Start does. Its status window shows the text in a
// box, it ends without writing, and an older output stays byte for byte.
TEST_F(CutterProgram, CsvHandOverRefusesSameColumnAndDecimalSeparator) {
  qputenv("TZ8_REGISTRY_FILE", registry.toLocal8Bit());
  SetDefaultSettings();
  RegCsv.iListSeparator = 3;     // ","
  RegCsv.iDecimalSeparator = 2;  // ","
  RegCsv.iNumberFormat = 1;      // "0.000"
  SaveSettings(QString::fromLatin1(cKEY_CSV));
  const QString answers = dir.filePath("answers.txt");
  QFile f(answers);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("{\"confirm\": true}\n");
  f.close();
  const QString out = dir.filePath("out.csv");
  const QByteArray older = "older output\r\n";
  QFile o(out);
  ASSERT_TRUE(o.open(QIODevice::WriteOnly));
  o.write(older);
  o.close();
  const QString errors = dir.filePath("errors.txt");
  EXPECT_EQ(Run(QStringLiteral(TZ8_CUTTER_PROGRAM), {in, out, "10", "20", "4", "5", "csv"}, answers, 120000, errors),
            int(cRESULT_CUT));
  ASSERT_TRUE(tz8::test::WaitForText(errors, "\"text\":\"Column separator and decimal separator must be different!\""))
      << ReadAll(errors).toStdString();
  ASSERT_TRUE(WaitUntilNoProcessHasArgument(QFile::encodeName(dir.filePath("_temp_.qlg"))));
  EXPECT_EQ(ReadAll(out), older);
  EXPECT_EQ(QDir(dir.path()).entryList({"out*"}, QDir::Files | QDir::Hidden), QStringList{"out.csv"});
  EXPECT_EQ(ReadAll(errors).count("tz8-dialog "), 1);
}

// Mend: the converter is started only after a cut that succeeded, never on an old temporary file; and never when its
// output would be the input.
TEST_F(CutterProgram, ConverterOnlyAfterASuccessfulCut) {
  const QString bin = dir.filePath("bin/");
  ASSERT_TRUE(QDir().mkpath(bin));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TZ8_CUTTER_PROGRAM), bin + "tz8_cutter"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TZ8_ARG_RECORDER), bin + "tz8csv"));
  WriteProgramFile(dir.filePath("_temp_.qlg"));  // left by an earlier run
  const QByteArray original = ReadAll(in);

  EXPECT_EQ(Run(bin + "tz8_cutter", {dir.filePath("missing.qlg"), "out.csv", "0", "30", "4", "F", "csv"}),
            int(cRESULT_INPUT_FAILED & 0xFF));
  EXPECT_EQ(Run(bin + "tz8_cutter", {in, "in.qlg", "0", "30", "4", "F", "csv"}), int(cRESULT_SAME_FILE & 0xFF));
  EXPECT_EQ(ReadAll(in), original);
  EXPECT_EQ(Run(bin + "tz8_cutter", {in, "out.csv", "0", "30", "4", "F", "csv"}), int(cRESULT_CUT));
  const QString record = bin + "tz8csv.args";
  ASSERT_TRUE(tz8::test::WaitForText(record, "\n"));
  // One start only, with the temporary file and the output, each its own argument.
  EXPECT_EQ(ReadAll(record), QByteArray("_temp_.qlg") + '\0' + "out.csv" + '\0' + '\n');
}

// A time or count on the command line that is no number: the error box, then the program ends with 1000, so a
// script that started it goes on. Nothing is written.
TEST_F(CutterProgram, BadNumberEndsTheProgram) {
  const QString answers = dir.filePath("answers.txt");
  QFile f(answers);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("{\"confirm\": true}\n");
  f.close();
  const QStringList cases[] = {
      {in, "x.qlg", "abc", "20"},
      {in, "x.qlg", "0,5", "20", "4", "5"},
      {in, "x.qlg", "0", "20", "99999999999", "5"},
      {in, "x.qlg", "0", "20", "4x", "F", "csv"},
  };
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args.join(' ').toStdString());
    EXPECT_EQ(Run(QStringLiteral(TZ8_CUTTER_PROGRAM), args, answers, 30000), int(cRESULT_NONE & 0xFF));
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("x.qlg")));
  EXPECT_FALSE(QFile::exists(dir.filePath("_temp_.qlg")));
}

// A file of 1000 records that come without a module block: the real program ends with 1000 and writes no file, in
// the automatic modes with and without a channel mask.
TEST_F(CutterProgram, FileWithoutModuleBlockIsDamaged) {
  const QString noModul = dir.filePath("nomodul.qlg");
  tz8::test::WriteFileWithoutModulBlock(noModul, 1000, 2);
  const QStringList runs[] = {{noModul, "cut.qlg", "0", "100000"}, {noModul, "cut.qlg", "0", "100000", "2", "3"}};
  for (const QStringList& args : runs) {
    SCOPED_TRACE(args.join(' ').toStdString());
    EXPECT_EQ(Run(args), int(cRESULT_NONE & 0xFF));
    EXPECT_FALSE(QFile::exists(dir.filePath("cut.qlg")));
  }
}
