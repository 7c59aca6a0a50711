// The tools that write data files and CSV files, started as child processes under a file-size limit (as `ulimit -f`
// sets it) with the signal of that limit in its default action: the write fails like a full disk, the program
// reports it with its write-error result instead of dying from the signal, and no temporary file stays behind.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "../calc/CalcTestUtil.h"
#include "QStringPrinter.h"
#include "ProgramSandbox.h"

using namespace tz8;
using tz8::test::TRecord;

using tz8::test::MakeProgramSandbox;
using tz8::test::ProgramSandboxEnvironment;

namespace {

constexpr rlim_t cLIMIT = 16 * 1024;

class ToolsUnderFileSizeLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(MakeProgramSandbox(dir.path()));
    QDir(dir.path()).mkpath("out");
    in = dir.filePath("in.qlg");
    // Values that compress badly: every output of them is far beyond the limit.
    std::vector<TRecord> records;
    uint32_t x = 4711;
    for (int i = 0; i < 20000; ++i) {
      x = x * 1664525u + 1013904223u;
      records.push_back({i / 86400.0, {float(x % 100000) / 7.0f, float(x >> 12) / 3.0f}});
    }
    calc::test::WriteInput(in, {"Temp", "Feuchte"}, records);
    ASSERT_GT(QFile(in).size(), qint64(4 * cLIMIT));
    QFile templ(dir.filePath("t.mse"));
    ASSERT_TRUE(templ.open(QIODevice::WriteOnly));
    templ.write("[Calc0]\r\nModulName=M\r\nChannelName=C\r\nUnit=U\r\nFormula=A*2+B\r\n");
  }

  // Runs the program to its end under the limit; the exit status and code as the system reports them.
  std::pair<QProcess::ExitStatus, int> Run(const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = ProgramSandboxEnvironment(dir.path(), dir.filePath("registry.reg"));
    env.insert("TZ8_DIALOG_ANSWERS", dir.filePath("no-answers"));  // any box would be cancelled, never wait
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    // The limit as a shell sets it; the signal as a fresh process has it (this test process ignores it).
    p.setChildProcessModifier([] {
      std::signal(SIGXFSZ, SIG_DFL);
      rlimit lim{};
      getrlimit(RLIMIT_FSIZE, &lim);
      lim.rlim_cur = cLIMIT;
      setrlimit(RLIMIT_FSIZE, &lim);
    });
    p.start(program, args);
    EXPECT_TRUE(p.waitForStarted(30000));
    EXPECT_TRUE(p.waitForFinished(120000)) << args.join(' ').toStdString();
    return {p.exitStatus(), p.exitCode()};
  }

  QStringList OutputFolder() const { return QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden); }

  QTemporaryDir dir;
  QString in;
};

}  // namespace

TEST_F(ToolsUnderFileSizeLimit, CutterEndsWithItsWriteError) {
  const auto [status, code] =
      Run(QStringLiteral(TZ8_CUTTER_PROGRAM), {in, dir.filePath("out/cut.qlg"), "0", "1e9", "2", "3"});
  EXPECT_EQ(status, QProcess::NormalExit);
  EXPECT_EQ(code, 1003 & 0xFF);
  EXPECT_EQ(OutputFolder(), QStringList{});
}

TEST_F(ToolsUnderFileSizeLimit, ConverterEndsWithItsWriteError) {
  const auto [status, code] = Run(QStringLiteral(TZ8CSV_PROGRAM), {in, dir.filePath("out/in.csv")});
  EXPECT_EQ(status, QProcess::NormalExit);
  EXPECT_EQ(code, 1003 & 0xFF);
  EXPECT_EQ(OutputFolder(), QStringList{});
}

TEST_F(ToolsUnderFileSizeLimit, CalculationEndsWithItsWriteError) {
  const auto [status, code] = Run(QStringLiteral(TZ8_CALC_PROGRAM),
                                  {"-i:" + in, "-o:" + dir.filePath("out/calc.qlg"), "-t:" + dir.filePath("t.mse")});
  EXPECT_EQ(status, QProcess::NormalExit);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(OutputFolder(), QStringList{});
}
