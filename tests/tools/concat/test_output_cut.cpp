// The concatenation's output read by another program: a cut of the whole output with the real tz8_cutter keeps every
// record, also when an input later in the list started earlier (no record time lies before the output's start).
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

#include "ChildFiles.h"
#include "ConcatTestUtil.h"
#include "ConcatThread.h"
#include "ProgramSandbox.h"
#include "QStringPrinter.h"
#include "TestApplication.h"

using namespace tz8;
using namespace tz8::concat;
using namespace tz8::concat::test;

namespace {

class ConcatOutputCut : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tz8::test::EnsureCoreApplication(); }
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(tz8::test::MakeProgramSandbox(dir.path()));
  }

  // The cutter's automatic cut of all channels; its exit code as the system reports it (-1 when it was killed).
  int Cut(const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(tz8::test::ProgramSandboxEnvironment(dir.path(), dir.filePath("registry.reg")));
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(TZ8_CUTTER_PROGRAM), args);
    EXPECT_TRUE(p.waitForStarted(30000));
    if (!tz8::test::WaitForEndOrKill(p, 120000)) return -1;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    return p.exitCode();
  }

  QTemporaryDir dir;
};

}  // namespace

// A file from 13:47 first in the list, one of another logger from the day before second: the output's records all
// lie at or after its start, and the cutter keeps every one of them (exit code 3: a cut that succeeded).
TEST_F(ConcatOutputCut, WholeCutKeepsEveryRecord) {
  const QString first = dir.filePath("a_1347.qlg"), second = dir.filePath("b_daybefore.qlg");
  const QString joined = dir.filePath("joined.qlg"), cut = dir.filePath("cut.qlg");
  const std::vector<TChannelSpec> log1{{"LOG1", "Temp", "C", "Kuehlraum", 0, 0, 0, 0},
                                       {"LOG1", "Feuchte", "%rF", "Kuehlraum", 0, 0, 0, 0}};
  const std::vector<TChannelSpec> log2{{"LOG2", "Temp", "C", "Lager", 0, 0, 0, 0}};
  WriteInput(first,
             {9001.0 + (13 * 60 + 47) / 1440.0, log1, true, {"Tz8 LAB", "SN 1", "Rev 1"}, Records(518, 2, 0, 60, 0)});
  WriteInput(second, {9000.0 + 9.5 / 24.0, log2, true, {"Tz8 LAB", "SN 2", "Rev 1"}, Records(1726, 1, 0, 60, 5000)});
  TConcatThread job(nullptr, {joined, first, second}, 0);
  ASSERT_EQ(job.Execute(), 0);
  const TOutput o = ReadOutput(joined);
  ASSERT_EQ(o.records.size(), 518u + 1726u);
  EXPECT_EQ(std::count_if(o.records.begin(), o.records.end(), [](const TRecord& r) { return !(r.time >= 0); }), 0);

  const double lastSecond = o.records.back().time * 86400.0 + 1;
  EXPECT_EQ(Cut({joined, cut, "0", QString::number(lastSecond, 'f', 3)}), 3);
  const TOutput c = ReadOutput(cut);
  EXPECT_FALSE(c.damaged);
  EXPECT_EQ(c.startTime, o.startTime);
  EXPECT_EQ(CompareRecords(c.records, o.records), QString());
}
