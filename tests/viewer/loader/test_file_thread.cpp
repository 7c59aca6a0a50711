// The loading thread: answers in order and in the GUI thread, throttled block answers, the hand-over of the read
// data (series built in the GUI thread), stopping, a window that goes away during a load, and the defect message.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "../ViewerFixtures.h"
#include "DataBase.h"
#include "FileThread.h"
#include "QStringPrinter.h"

using namespace tz8;
using namespace tz8::chart;
using namespace tz8::test;
using namespace tz8::viewer;

namespace {

QCoreApplication& App() { return TestApplication<QCoreApplication>(); }

// Runs the event loop until the condition holds (checked at every answer and every 20 ms; at most 60 s).
bool RunUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > 60000) return false;
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

class FileThreadTest : public ::testing::Test {
 protected:
  FileThreadTest() : FDb(&FChart, nullptr) { App(); }

  QString Path(const QString& name) const { return FDir.filePath(name); }

  // A file of many record blocks.
  QString BigFile(int blocks) {
    const QString path = Path("big.qlg");
    TFixtureWriter w(path);
    w.Strings(cBLOCK_MODUL, {"A", "B"});
    for (int b = 0; b < blocks; ++b) {
      std::vector<TFixtureWriter::Record> records;
      for (int i = 0; i < 200; ++i) {
        const int k = b * 200 + i;
        records.push_back({k / 86400.0, {Bits(static_cast<float>(k)), Bits(-k)}});
      }
      w.Records(records);
    }
    w.Close();
    return path;
  }

  struct Seen {
    int index;
    QString text;
    bool guiThread;
    int seriesCount;
  };

  std::unique_ptr<TFileThread> Start(const QString& path, bool internal = false) {
    FDb.SetsFilename(path);
    return std::make_unique<TFileThread>(
        &FDb,
        [this](int index, const QString& text) {
          FSeen.push_back({index, text, QThread::currentThread() == App().thread(), FChart.SeriesCount()});
          if (OnAnswer) OnAnswer(index);
        },
        internal);
  }

  bool Final() const { return !FSeen.empty() && FSeen.back().index < 0; }

  QTemporaryDir FDir;
  TChart FChart;
  TDataBase FDb;
  std::vector<Seen> FSeen;
  std::function<void(int)> OnAnswer;
};

TEST_F(FileThreadTest, AnswersInOrderAndTheSeriesAreBuiltBeforeTheFinalAnswer) {
  const QString path = Path("three.qlg");
  WriteThreeCurveFile(path);
  auto thread = Start(path);
  ASSERT_TRUE(RunUntil([&] { return Final(); }));
  ASSERT_GE(FSeen.size(), 3u);
  EXPECT_EQ(FSeen.front().index, cANSWER_BLOCK);
  EXPECT_EQ(FSeen.front().text, "1");
  EXPECT_EQ(FSeen[FSeen.size() - 2].index, cANSWER_DONE);
  EXPECT_EQ(FSeen.back().index, cFILE_RESULT_READ);
  EXPECT_EQ(FSeen.back().text, "");
  for (const Seen& s : FSeen) EXPECT_TRUE(s.guiThread);
  // nothing reached the model before the hand-over; everything with it
  EXPECT_EQ(FSeen[FSeen.size() - 2].seriesCount, 0);
  EXPECT_EQ(FSeen.back().seriesCount, 3);
  EXPECT_TRUE(thread->Finished());

  ASSERT_EQ(FDb.Cfg_Curve_Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(FChart.Series(i)->Active());
    EXPECT_EQ(FChart.Series(i)->Tag(), i);
    EXPECT_EQ(FChart.Series(i)->Kind(), TSeriesKind::skFastLine);
  }
  EXPECT_EQ(FChart.Series(0)->Count(), 721);
  EXPECT_EQ(FChart.Series(1)->Count(), 721 - 29);  // the gap is one null point, no-values add none
  EXPECT_TRUE(FChart.Series(1)->BreaksAtNulls());
  EXPECT_FALSE(FChart.Series(0)->BreaksAtNulls());
  EXPECT_EQ(FChart.Series(0)->XValue(720), 7200);
  EXPECT_EQ(FDb.Settings().CurveList.Items(1)->sChannelName.Value, "Humidity");
  EXPECT_EQ(FDb.Settings().CurveList.Items(0)->sLoggername.Value, "Kühlbox");
  EXPECT_EQ(FDb.ViewExt, TViewExt::tvxDIFF_NAME);
  EXPECT_EQ(FDb.sValNAME, "Kühlbox");
  EXPECT_EQ(FDb.sValSN, "LOG1234");
  EXPECT_EQ(FDb.StartTime(), 4889.25);
  EXPECT_EQ(FChart.SubFoot().Text, QStringList{"Startzeit : 2013-05-21 06:00:00"});
  // the temperature's limit line, at position 1 of the tools
  ASSERT_EQ(FChart.ToolCount(), 1);
  auto* line = dynamic_cast<TColorLineTool*>(FChart.Tool(0));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Value(), 24);
  EXPECT_EQ(line->Pen().Style, TPenStyle::psDashDotDot);
  EXPECT_EQ(line->Pen().Width, 2);
  EXPECT_FALSE(line->AllowDrag());
  EXPECT_EQ(FDb.Settings().CurveList.Items(0)->LTool1, 1);
}

TEST_F(FileThreadTest, BlockAnswersAreThrottled) {
  const QString path = BigFile(400);
  auto thread = Start(path);
  ASSERT_TRUE(RunUntil([&] { return Final(); }));
  int blockAnswers = 0;
  int last = 0;
  for (const Seen& s : FSeen) {
    if (s.index != cANSWER_BLOCK) continue;
    ++blockAnswers;
    EXPECT_GT(s.text.toInt(), last);  // ascending block numbers
    last = s.text.toInt();
  }
  EXPECT_GE(blockAnswers, 1);
  EXPECT_LT(blockAnswers, 400);
  EXPECT_EQ(FSeen.back().index, cFILE_RESULT_READ);
  EXPECT_EQ(FChart.Series(1)->Count(), 400 * 200);
  EXPECT_EQ(FChart.Series(1)->YValue(79999), -79999);
}

TEST_F(FileThreadTest, StoppingGivesOneThenMinusThree) {
  const QString path = BigFile(50);
  std::unique_ptr<TFileThread> thread;
  OnAnswer = [&](int index) {
    if (index == cANSWER_BLOCK) thread->Terminate();
  };
  thread = Start(path);
  ASSERT_TRUE(RunUntil([&] { return Final(); }));
  ASSERT_GE(FSeen.size(), 3u);
  EXPECT_EQ(FSeen[FSeen.size() - 2].index, cANSWER_STOPPED);
  EXPECT_EQ(FSeen.back().index, cFILE_RESULT_STOPPED);
}

TEST_F(FileThreadTest, AFileThatIsNoDataFileAnswersThreeThenMinusFour) {
  const QString path = Path("nothing.qlg");
  auto thread = Start(path);
  ASSERT_TRUE(RunUntil([&] { return Final(); }));
  ASSERT_EQ(FSeen.size(), 2u);
  EXPECT_EQ(FSeen[0].index, cANSWER_NOT_OPENED);
  EXPECT_EQ(FSeen[0].text, path);
  EXPECT_EQ(FSeen[1].index, cFILE_RESULT_NOT_OPENED);
  EXPECT_EQ(FChart.SeriesCount(), 0);
}

TEST_F(FileThreadTest, AWindowClosingDuringTheLoadLetsTheThreadEndOnItsOwnData) {
  const QString path = BigFile(300);
  // the window goes away at the first answer: handle and model are freed while the worker is still reading
  auto chart = std::make_unique<TChart>();
  auto db = std::make_unique<TDataBase>(chart.get(), nullptr);
  db->SetsFilename(path);
  int answers = 0;
  TFileThread* raw = nullptr;
  raw = new TFileThread(
      db.get(),
      [&](int, const QString&) {
        ++answers;
        delete raw;  // waits a bounded time for the worker, which no longer waits for us
        raw = nullptr;
        db.reset();
        chart.reset();
      },
      false);
  ASSERT_TRUE(RunUntil([&] { return raw == nullptr; }));
  // no answer arrives after the handle has gone
  QElapsedTimer t;
  t.start();
  RunUntil([&] { return t.elapsed() >= 300; });
  EXPECT_EQ(answers, 1);
}

TEST_F(FileThreadTest, AHandleFreedWhileTheWorkerWaitsDoesNotBlock) {
  const QString path = BigFile(100);
  auto thread = Start(path);
  // the GUI does not run its event loop: the worker waits for its first answer; freeing the handle releases it
  QThread::msleep(100);
  QElapsedTimer t;
  t.start();
  thread.reset();
  EXPECT_LT(t.elapsed(), TFileThread::cDETACH_WAIT_MS);
  QCoreApplication::processEvents();
  EXPECT_TRUE(FSeen.empty());
}

TEST_F(FileThreadTest, TheDefectMessageReachesTheGuiThreadOncePerLoad) {
  const QString path = Path("defect.qlg");
  TFixtureWriter w(path);
  w.Strings(cBLOCK_MODUL, {"A"});
  w.Records({{0, {Bits(1)}}, {36500.5, {Bits(2)}}});
  w.Records({{1e9, {Bits(3)}}});
  w.Close();
  std::vector<std::pair<QString, bool>> shown;
  SetDefectMessageHook(TFileThread::DefectMessageHook(
      [&](const QString& m) { shown.emplace_back(m, QThread::currentThread() == App().thread()); }));
  for (int load = 0; load < 2; ++load) {
    FSeen.clear();
    auto thread = Start(path, true);
    ASSERT_TRUE(RunUntil([&] { return Final(); }));
    EXPECT_EQ(FSeen.back().index, cFILE_RESULT_READ);
  }
  SetDefectMessageHook(nullptr);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].first, "Kelda file is defect ! [2]");
  EXPECT_TRUE(shown[0].second);
  EXPECT_TRUE(shown[1].second);
}

}  // namespace
