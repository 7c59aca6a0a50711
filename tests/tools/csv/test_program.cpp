// The program tz8csv started as a child process under the offscreen platform: automatic conversion with two
// arguments and with "q:y", the stored options, and the exit codes (cut to 8 bits by the system for 1000..1004).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "ChildFiles.h"
#include "CsvTestUtil.h"
#include "KeldaRegSettings.h"
#include "WinTools.h"
#include "ProgramSandbox.h"

using namespace tz8;
using namespace tz8::csv;
using namespace tz8::csv::test;

using tz8::test::MakeProgramSandbox;
using tz8::test::ProgramSandboxEnvironment;

namespace {

class CsvProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(MakeProgramSandbox(dir.path()));
    registry = dir.filePath("registry.reg");
    in = dir.filePath("in.qlg");
    out = dir.filePath("out.csv");
    WriteSampleFile(in);
  }

  // Runs the program to its end; the exit code as the system reports it. Dialogs take their answers from the file
  // dialogAnswers when one is named; what the program wrote to its error stream is kept in errorText.
  int Run(const QStringList& args, const QString& dialogAnswers = QString()) {
    QProcess p;
    QProcessEnvironment env = ProgramSandboxEnvironment(dir.path(), registry);
    if (!dialogAnswers.isEmpty()) env.insert("TZ8_DIALOG_ANSWERS", dialogAnswers);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(TZ8CSV_PROGRAM), args);
    EXPECT_TRUE(p.waitForStarted(30000));
    const bool finished = tz8::test::WaitForEndOrKill(p, 120000);
    EXPECT_TRUE(finished) << args.join(' ').toStdString();
    errorText = p.readAllStandardError();
    if (!finished) return -1;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    return p.exitCode();
  }

  QByteArray Output(const QString& path) const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  QString registry, in, out;
  QByteArray errorText;
};

}  // namespace

// With the stored options at their defaults: the system list separator (the C locale: ","), numbers and time by
// the template (none here: general texts), no-values empty; the creator line names the program and its version.
TEST_F(CsvProgram, TwoArgumentsConvertAndEndWithOne) {
  EXPECT_EQ(Run({in, out}), 1);
  const QByteArray text = Output(out);
  EXPECT_TRUE(text.startsWith("*CREATOR\r\ntz8_reader,[V1.2]\r\ntz8csv,[V" +
                              GetVersionString(QStringLiteral(TZ8CSV_PROGRAM)).toLatin1() + "]\r\n\r\n"));
  EXPECT_EQ(DataLines(text), (QList<QByteArray>{"60,,41.25", "120,21.5,40"}));
}

TEST_F(CsvProgram, QuietModeConvertsWithoutWindow) {
  EXPECT_EQ(Run({"q:y", in, out}), 1);
  EXPECT_EQ(DataLines(Output(out)).size(), 2);
  EXPECT_EQ(Run({"q:n", in, dir.filePath("shown.csv")}), 1);
  EXPECT_EQ(DataLines(Output(dir.filePath("shown.csv"))).size(), 2);
}

// The stored options of the converter's section are used, and the program itself never writes them.
TEST_F(CsvProgram, StoredOptionsAreUsed) {
  qputenv("TZ8_REGISTRY_FILE", registry.toLocal8Bit());
  SetDefaultSettings();
  RegCsv.iListSeparator = 1;
  RegCsv.iNumberFormat = 1;
  RegCsv.iNanFormat = 2;
  RegCsv.iTimeColumn = tcDateTimeAndMs;
  RegCsv.iDecimalSeparator = 2;
  SaveSettings(QString::fromLatin1(cKEY_CSV));
  const QByteArray stored = Output(registry);
  ASSERT_FALSE(stored.isEmpty());
  EXPECT_EQ(Run({"q:y", in, out}), 1);
  EXPECT_EQ(DataLines(Output(out)),
            (QList<QByteArray>{"2013-05-21;12:01:00;000;NaN;41,250", "2013-05-21;12:02:00;000;21,500;40,000"}));
  EXPECT_EQ(Output(registry), stored);
}

// The failures, with their exit codes as the system reports them (the designed code & 0xFF).
TEST_F(CsvProgram, ExitCodesOfFailures) {
  const QByteArray original = Output(in);
  QFile text(dir.filePath("text.qlg"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("no data file");
  text.close();
  const struct {
    const char* name;
    QStringList args;
    uint32_t result;
  } cases[] = {
      {"same names", {in, in}, cRESULT_SAME_FILE},
      {"same file, other spelling", {"q:y", in, "./in.qlg"}, cRESULT_SAME_FILE},
      {"missing input", {dir.filePath("missing.qlg"), out}, cRESULT_INPUT_FAILED},
      {"unwritable output", {"q:y", in, dir.filePath("no/folder/out.csv")}, cRESULT_OUTPUT_FAILED},
      {"not a data file", {dir.filePath("text.qlg"), out}, cRESULT_NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.args), int(c.result & 0xFF));
  }
  EXPECT_EQ(Output(in), original);  // the input survives every attempt to write it
}

// Stored options (written by hand or by an older version) with "," between columns and "," inside numbers would
// split every value in two. The automatic modes refuse them as the window's Start does: no CSV is written, an older
// output stays as it was, the status holds the window's text and the program ends with 1000. The status window of
// the two-name form shows the text in a box; "q:y" shows nothing.
TEST_F(CsvProgram, AutomaticModesRefuseSameColumnAndDecimalSeparator) {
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
  const QByteArray message = "Column separator and decimal separator must be different!";  // the default language
  const struct {
    const char* name;
    QStringList args;
    bool box;
  } cases[] = {
      {"two names", {in, out}, true},
      {"q:y", {"q:y", in, out}, false},
      {"q:n", {"q:n", in, out}, false},
  };
  const QByteArray older = "older output\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool withOlder : {false, true}) {
      SCOPED_TRACE(withOlder ? "an older output" : "no older output");
      QFile::remove(out);
      if (withOlder) {
        QFile o(out);
        ASSERT_TRUE(o.open(QIODevice::WriteOnly));
        o.write(older);
        o.close();
      }
      EXPECT_EQ(Run(c.args, answers), int(cRESULT_NONE & 0xFF));
      EXPECT_EQ(Output(out), withOlder ? older : QByteArray());
      EXPECT_EQ(QDir(dir.path()).entryList({"out*"}, QDir::Files | QDir::Hidden),
                withOlder ? QStringList({"out.csv"}) : QStringList());
      EXPECT_EQ(errorText.count("tz8-dialog "), c.box ? 1 : 0) << errorText.toStdString();
      EXPECT_EQ(errorText.contains(message), c.box) << errorText.toStdString();
    }
  }
}
