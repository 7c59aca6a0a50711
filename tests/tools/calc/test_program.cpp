// The program tz8_calc started as a child process under the offscreen platform: the automatic run from the command
// line and its exit codes; and the start rule that picks the template.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "CalcStart.h"
#include "CalcTestUtil.h"
#include "ChildFiles.h"
#include "MseSettings.h"
#include "QStringPrinter.h"
#include "WinTools.h"
#include "ProgramSandbox.h"

using namespace tz8;
using namespace tz8::calc;
using namespace tz8::calc::test;

using tz8::test::MakeProgramSandbox;
using tz8::test::ProgramSandboxEnvironment;

namespace {

constexpr double cSEC = 1.0 / 86400.0;

void WriteTemplate(const QString& path, const QStringList& formulas) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  for (int i = 0; i < formulas.size(); ++i)
    f.write(QStringLiteral("[Calc%1]\r\nModulName=M%1\r\nChannelName=C%1\r\nUnit=U%1\r\nFormula=%2\r\n")
                .arg(i)
                .arg(formulas[i])
                .toUtf8());
}

class CalcProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(MakeProgramSandbox(dir.path()));
    in = dir.filePath("in.qlg");
    out = dir.filePath("out.qlg");
    templ = dir.filePath("t.mse");
    std::vector<TRecord> records;
    for (int i = 0; i < 3000; ++i) records.push_back({i * 10 * cSEC, {float(i), float(i % 5)}});
    WriteInput(in, {"Temp", "Feuchte"}, records);
    WriteTemplate(templ, {"=A*2", "=1/B"});
  }

  // Runs the program to its end; the exit code (-1 when it had to be killed).
  int Run(const QStringList& args, int timeoutMs = 120000) {
    QProcess p;
    QProcessEnvironment env = ProgramSandboxEnvironment(dir.path(), dir.filePath("registry.reg"));
    env.insert("TZ8_DIALOG_ANSWERS", dir.filePath("no-answers"));  // any box would be cancelled, never wait
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(TZ8_CALC_PROGRAM), args);
    EXPECT_TRUE(p.waitForStarted(30000));
    const bool finished = tz8::test::WaitForEndOrKill(p, timeoutMs);
    EXPECT_TRUE(finished) << args.join(' ').toStdString();
    if (!finished) return -1;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    stderrText = p.readAllStandardError();
    return p.exitCode();
  }

  QTemporaryDir dir;
  QString in, out, templ;
  QByteArray stderrText;
};

}  // namespace

TEST_F(CalcProgram, AutomaticRunWritesTheCurvesAndExitsWithOne) {
  ASSERT_EQ(Run({"-i:" + in, "-o:" + out, "-t:" + templ}), 1);
  EXPECT_FALSE(stderrText.contains("tz8-dialog")) << stderrText.toStdString();
  const TOutput o = ReadOutput(out);
  EXPECT_FALSE(o.damaged);
  EXPECT_EQ(o.blockTypes.front(), 1);
  EXPECT_EQ(o.creator, "tz8_calc");
  const uint32_t version = GetFileVersionMajorMinor(QStringLiteral(TZ8_CALC_PROGRAM));
  EXPECT_EQ(o.major, version >> 16);
  EXPECT_EQ(o.minor, version & 0xFFFF);
  EXPECT_EQ(o.device, (QList<QByteArray>{"Tz8 LAB", "SN 4711", "Rev 3"}));
  EXPECT_DOUBLE_EQ(o.startTime, 5000.25);
  EXPECT_EQ(o.modules, (QList<QByteArray>{"M0", "M1"}));
  EXPECT_EQ(o.sensors, (QList<QByteArray>{"C0", "C1"}));
  EXPECT_EQ(o.units, (QList<QByteArray>{"U0", "U1"}));
  ASSERT_EQ(o.records.size(), 3000u);
  // 16-byte records: a block is closed by the record that brings it past 10000 bytes.
  EXPECT_EQ(o.recordsPerBlock, (std::vector<int>{626, 626, 626, 626, 496}));
  for (size_t i = 0; i < o.records.size(); i += 7) {
    EXPECT_DOUBLE_EQ(o.records[i].time, double(i) * 10 * cSEC);
    EXPECT_EQ(o.records[i].values[0], float(2 * i));
    if (i % 5 == 0)
      EXPECT_TRUE(IsNoValueBits(o.records[i].values[1])) << i;  // 1/0 dropped
    else
      EXPECT_EQ(o.records[i].values[1], float(1.0 / double(i % 5))) << i;
  }
}

// A literal too small for a double is its nearest double (here 0), so its curve has every value: A*1e-400 is a curve
// of zeros, A+1E-400 is A; the run ends with 1.
TEST_F(CalcProgram, LiteralTooSmallForADoubleKeepsTheCurve) {
  WriteTemplate(templ, {"=A*1e-400", "=A+1E-400", "=A*1e-330"});
  ASSERT_EQ(Run({"-i:" + in, "-o:" + out, "-t:" + templ}), 1);
  const TOutput o = ReadOutput(out);
  EXPECT_FALSE(o.damaged);
  ASSERT_EQ(o.records.size(), 3000u);
  for (size_t i = 0; i < o.records.size(); ++i) {
    ASSERT_EQ(o.records[i].values.size(), 3u);
    EXPECT_EQ(o.records[i].values[0], 0.0f) << i;
    EXPECT_EQ(o.records[i].values[1], float(i)) << i;
    EXPECT_EQ(o.records[i].values[2], 0.0f) << i;
  }
}

// A file of 1000 records that come without a module block is damaged: the automatic run ends with 0, shows no box
// and writes nothing (the window test checks the text it shows).
TEST_F(CalcProgram, FileWithoutModuleBlockWritesNothing) {
  const QString noModul = dir.filePath("nomodul.qlg");
  tz8::test::WriteFileWithoutModulBlock(noModul, 1000, 2);
  WriteTemplate(templ, {"=A"});
  EXPECT_EQ(Run({"-i:" + noModul, "-o:" + out, "-t:" + templ}), 0);
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_FALSE(stderrText.contains("tz8-dialog")) << "an automatic run shows no box";
}

TEST_F(CalcProgram, FailuresExitWithZeroAndLeaveNoOutput) {
  // Without "-o:": the output cannot be created.
  EXPECT_EQ(Run({"-i:" + in, "-t:" + templ}), 0);
  // The output under another spelling of the input: the input stays whole.
  const QByteArray before = [&] {
    QFile f(in);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  EXPECT_EQ(Run({"-i:" + in, "-o:" + dir.path() + "/./in.qlg", "-t:" + templ}), 0);
  QFile f(in);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
  f.close();
  // A formula error.
  WriteTemplate(templ, {"=A*", "=B"});
  EXPECT_EQ(Run({"-i:" + in, "-o:" + out, "-t:" + templ}), 0);
  EXPECT_FALSE(QFile::exists(out));
  // An input cut off part-way.
  WriteTemplate(templ, {"=A"});
  ASSERT_TRUE(QFile::copy(in, dir.filePath("cut.qlg")));
  QFile cut(dir.filePath("cut.qlg"));
  ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
  ASSERT_TRUE(cut.resize(cut.size() / 2));
  cut.close();
  EXPECT_EQ(Run({"-i:" + dir.filePath("cut.qlg"), "-o:" + out, "-t:" + templ}), 0);
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_FALSE(stderrText.contains("tz8-dialog")) << "an automatic run shows no box";
}

// "-i:" naming a named pipe or a device: refused as no data file; the run ends at once with 0 and writes nothing.
TEST_F(CalcProgram, InputThatIsNoPlainFileEndsTheRun) {
  const QString fifo = dir.filePath("pipe.qlg");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  WriteTemplate(templ, {"=A"});
  for (const QString& input : {fifo, QStringLiteral("/dev/null")}) {
    SCOPED_TRACE(input.toStdString());
    EXPECT_EQ(Run({"-i:" + input, "-o:" + out, "-t:" + templ}, 30000), 0);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(stderrText.contains("tz8-dialog")) << "an automatic run shows no box";
  }
}

TEST(CalcStart, TemplateOrderAndAutomaticRun) {
  QTemporaryDir dir;
  const QString in = dir.filePath("in.qlg");
  const QString beside = dir.filePath("in.mse");
  const QString t = dir.filePath("t.mse");
  const QString setting = dir.filePath("setting.mse");
  WriteInput(in, {"A"}, {{0, {1}}});
  WriteTemplate(t, {"=A*1"});
  WriteTemplate(beside, {"=A*2", "=A*3"});
  WriteTemplate(setting, {"=A*4"});
  const QString empty = dir.filePath("empty.mse");
  WriteTemplate(empty, {});
  const QString fifo = dir.filePath("pipe.qlg");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  struct TCase {
    QStringList args;
    QString settingFile;
    bool autoRun;
    QStringList formulas;
  };
  const TCase cases[] = {
      {{"-i:" + in, "-o:x", "-t:" + t}, setting, true, {"=A*1"}},
      {{"-i:" + in, "-t:" + empty}, setting, true, {"=A*2", "=A*3"}},  // empty "-t:": the one beside the input
      {{"-i:" + in, "-t:" + dir.filePath("gone.mse")}, setting, true, {"=A*2", "=A*3"}},
      {{"-i:" + in}, setting, true, {"=A*2", "=A*3"}},
      {{"-i:" + dir.filePath("gone.qlg"), "-t:" + t}, setting, false, {}},  // no input file: nothing read
      {{"-t:" + t}, setting, false, {}},
      {{"-i:" + dir.path(), "-t:" + t}, setting, false, {}},  // a folder counts as missing
      {{"-i:" + fifo, "-t:" + t}, setting, true, {"=A*1"}},   // a named pipe is taken, and refused by the run
  };
  for (const TCase& c : cases) {
    TMseSettings settings;
    const TCalcStart start = ResolveCommandLine(c.args, settings, QStringLiteral(".mse"), c.settingFile);
    EXPECT_EQ(start.bAutoRun, c.autoRun) << c.args.join(' ').toStdString();
    QStringList formulas;
    for (int i = 0; i < settings.CalcList.Count(); ++i) formulas << settings.CalcList.GetItem(i)->sFormula.Value;
    EXPECT_EQ(formulas, c.formulas) << c.args.join(' ').toStdString();
  }
  // Without a template beside the input, the setting's template.
  QFile::remove(beside);
  TMseSettings settings;
  const TCalcStart start =
      ResolveCommandLine({"-i:" + in, "-o:" + dir.filePath("o.qlg")}, settings, QStringLiteral(".mse"), setting);
  EXPECT_TRUE(start.bAutoRun);
  EXPECT_EQ(start.sInput, in);
  EXPECT_EQ(start.sOutput, dir.filePath("o.qlg"));
  ASSERT_EQ(settings.CalcList.Count(), 1);
  EXPECT_EQ(settings.CalcList.GetItem(0)->sFormula.Value, "=A*4");
  // No template anywhere: no automatic run.
  TMseSettings none;
  EXPECT_FALSE(ResolveCommandLine({"-i:" + in}, none, QStringLiteral(".mse"), QString()).bAutoRun);
}
