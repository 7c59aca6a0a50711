// The reader's wizard without a window, against the simulated logger on a pseudo-terminal: reading and saving in
// each file mode, the golden bytes of a saved recording, several loggers in a row, cancel, close and failures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstring>
#include <set>

#include "DataBlocks.h"
#include "Exceptions.h"
#include "ReaderTestSupport.h"
#include "ReaderTexts.h"
#include "SaveTestSupport.h"
#include "SelfPath.h"
#include "Win1252.h"
#include "WinTools.h"
#include "WizardTestSupport.h"

using namespace tz8;
using namespace tz8::reader;
using namespace tz8::reader::test;
using tz8::test::Bytes;

namespace {

constexpr int64_t cSECOND = 512;  // logger ticks

void PutWord(Bytes& b, uint16_t w) { tz8::test::PutWord(b, w); }
template <typename T>
void Put(Bytes& b, T v) {
  uint8_t raw[sizeof(T)];
  std::memcpy(raw, &v, sizeof(T));
  b.insert(b.end(), raw, raw + sizeof(T));
}
void PutString(Bytes& b, const QByteArray& s) {
  PutWord(b, uint16_t(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}

// A recording of all 15 channels every 10 s, the light channel only in every other row, a limit on T1.
void GoldenRecording(loggersim::TSimRecorder& recorder, int rows) {
  const int64_t t0 = loggersim::cSIM_FIXTURE_TICK;
  recorder.Start(t0, {loggersim::TSimLimit{6, 1, 2, 150, 300}});
  for (int r = 0; r < rows; ++r)
    for (uint8_t ch = 0; ch < 15; ++ch)
      if (ch != 9 || r % 2 == 0) recorder.Add(ch, loggersim::SimRawValue(ch, r), t0 + r * 10 * cSECOND);
  recorder.Stop();
}

// Recordings that start at the given offsets (seconds) from the fixture time, newest last.
std::function<void(loggersim::TSimRecorder&)> StartingAt(std::vector<int64_t> offsets) {
  return [offsets](loggersim::TSimRecorder& recorder) {
    const std::array<uint8_t, 3> channels = {5, 6, 14};
    for (int64_t s : offsets) {
      const int64_t tick = loggersim::cSIM_FIXTURE_TICK + s * cSECOND;
      recorder.Start(tick);
      loggersim::RecordRows(recorder, tick, cSECOND, channels, 10);
      recorder.Stop();
    }
  };
}

class Wizard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(logger.Start());
    view.port = logger.Port();
  }
  void TearDown() override { wizard.reset(); }

  TReaderWizard& Make(TReaderOptions options = {}) {
    wizard = std::make_unique<TReaderWizard>(view, options);
    return *wizard;
  }
  // Waits until the wizard rests on a page with no worker running.
  bool RestsOn(int page, int timeoutMs = 60000) {
    return WaitUntil([&] { return !wizard->Busy() && wizard->Page() == page; }, timeoutMs);
  }

  TReaderSession session;
  TSimulatedLogger logger;
  TFakeView view;
  std::unique_ptr<TReaderWizard> wizard;
};

}  // namespace

// A small recording read and saved: the file's decompressed blocks are the expected bytes. Blocks in the order
// 1, 2, 3, 13, 5, 15, 6, 7, 11, 8...; the start time is the earliest first sample; 17 channels (the dew points
// behind the 15 logger channels); the no-value marker where the light channel has no sample; record blocks of
// 132 rows and no empty block after the last one.
TEST_F(Wizard, GoldenFileOfASimulatedRecording) {
  constexpr int cRows = 200;
  logger.Become(12345, [](loggersim::TSimRecorder& r) { GoldenRecording(r, cRows); });
  TReaderWizard& w = Make();
  w.StartClick();
  ASSERT_TRUE(RestsOn(cPAGE_FINISH)) << view.errors.join('\n').toStdString();
  ASSERT_EQ(w.WrittenFiles().size(), 1);
  const QString name = w.WrittenFiles()[0];
  EXPECT_EQ(name, session.Folder() + QStringLiteral("LOG12345_140506_070809.qlg"));
  EXPECT_EQ(w.ResultLines(), QStringList{name});

  ASSERT_EQ(KeldaList.Count(), 1);
  const TKelda& k = *KeldaList.GetItem(0);
  const TChannels channels = ExpectedChannels(logger.Recordings().front(), TKeldaScaler(k));
  std::vector<int> present;
  for (int ch = 0; ch < 17; ++ch)
    if (!channels[size_t(ch)].empty()) present.push_back(ch);
  ASSERT_EQ(present.size(), 17u);

  // The expected blocks, built item by item.
  const int64_t S = int64_t(loggersim::cSIM_FIXTURE_TICK) * 2000;
  std::map<uint16_t, Bytes> expected;
  const uint32_t version = GetFileVersionMajorMinor(SelfExecutablePath());
  PutString(expected[1], "tz8_reader");
  PutWord(expected[1], uint16_t(version >> 16));
  PutWord(expected[1], uint16_t(version));
  Put(expected[2], DeviceTimeToDays(S));
  for (int ch : present) {
    PutString(expected[3], "LOG12345");
    PutString(expected[13], ToWin1252(k.NAME));
    PutWord(expected[5], 0x660E);
    PutWord(expected[5], k.ID_VER);
    Put(expected[15], double(k.DIFFTIME));
    PutString(expected[6], ToWin1252(ch == 15 ? "TD1" : ch == 16 ? "TD2" : k.CHANNELS[size_t(ch)].Info.sName));
    PutString(expected[7], ToWin1252(ch >= 15 ? QStringLiteral("°C") : k.CHANNELS[size_t(ch)].Info.sUnit));
    const bool limit = ch == 6;
    PutWord(expected[11], limit ? 1 : 0);
    PutWord(expected[11], limit ? 2 : 0);
    Put(expected[11], limit ? k.CalcChValue(6, 150) : 0.0f);
    Put(expected[11], limit ? k.CalcChValue(6, 300) : 0.0f);
  }
  std::set<int64_t> times;
  for (int ch : present)
    for (const TData& d : channels[size_t(ch)]) times.insert(d.Time());
  std::vector<Bytes> rows;
  std::vector<size_t> cursor(17, 0);
  for (int64_t t : times) {
    Bytes row;
    Put(row, DeviceTimeToDays(t - S));
    for (int ch : present) {
      const auto& samples = channels[size_t(ch)];
      if (cursor[size_t(ch)] < samples.size() && samples[cursor[size_t(ch)]].Time() == t)
        Put(row, samples[cursor[size_t(ch)]++].Value());
      else
        Put(row, uint32_t(0xFFFFFFFF));
    }
    rows.push_back(row);
  }
  ASSERT_EQ(rows.size(), size_t(cRows));

  const auto blocks = FileBlocks(name);
  const std::vector<uint16_t> order = {0, 1, 2, 3, 13, 5, 15, 6, 7, 11, 8, 8};
  ASSERT_EQ(blocks.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(blocks[i].type, order[i]) << "block " << i;
  for (size_t i = 1; i < 10; ++i) EXPECT_EQ(blocks[i].payload, expected[blocks[i].type]) << "block " << blocks[i].type;
  Bytes first, second;
  for (size_t r = 0; r < rows.size(); ++r)
    (r < 132 ? first : second).insert((r < 132 ? first : second).end(), rows[r].begin(), rows[r].end());
  EXPECT_EQ(blocks[10].payload.size(), 132u * 76u);
  EXPECT_EQ(blocks[10].payload, first);
  EXPECT_EQ(blocks[11].payload, second);
  // The light channel (file column 9) has no sample in every other row.
  uint32_t light = 0;
  std::memcpy(&light, blocks[10].payload.data() + 76 + 8 + 9 * 4, 4);
  EXPECT_EQ(light, 0xFFFFFFFFu);
}

// File mode 1: the record list (newest first, the first row checked), the checked records read and saved.
TEST_F(Wizard, RecordListSelectsTheRecordsToSave) {
  RegReader.FileMode = 1;
  logger.Become(4711, StartingAt({0, 3600, 7200}));
  TReaderWizard& w = Make();
  w.StartClick();
  ASSERT_TRUE(RestsOn(cPAGE_INFO)) << view.errors.join('\n').toStdString();
  const auto& rows = w.RecordRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].sCaption, QStringLiteral("1"));
  EXPECT_TRUE(rows[0].bChecked);
  EXPECT_FALSE(rows[1].bChecked);
  EXPECT_EQ(rows[2].sStartTime, QStringLiteral("2014-05-06 07:08:09"));
  EXPECT_EQ(rows[0].sStartTime, QStringLiteral("2014-05-06 09:08:09"));
  EXPECT_EQ(rows[0].sPages, QStringLiteral("1"));

  ASSERT_TRUE(w.InfoOkClick({false, true, true}));
  ASSERT_TRUE(RestsOn(cPAGE_FINISH)) << view.errors.join('\n').toStdString();
  EXPECT_EQ(w.WrittenFiles(), (QStringList{session.Folder() + "LOG4711_140506_080809.qlg",
                                           session.Folder() + "LOG4711_140506_070809.qlg"}));
  // The serial number read by READ DATA goes to the audit trail (which does nothing in this edition).
  ASSERT_FALSE(view.auditEntries.empty());
  EXPECT_EQ(view.auditEntries.front(), std::make_pair(4711, QStringLiteral("Read data")));
  EXPECT_EQ(view.auditTexts.size(), 2);
}

// File mode 2: one save dialog per file; a cancelled first dialog ends the save without a message.
TEST_F(Wizard, NamesByDialog) {
  RegReader.FileMode = 2;
  logger.Become(4711, StartingAt({0}));
  TReaderWizard& w = Make();
  w.StartClick();
  ASSERT_TRUE(RestsOn(cPAGE_INFO));
  view.saveAnswers = {session.Folder() + "chosen.qlg"};
  ASSERT_TRUE(w.InfoOkClick({true}));
  ASSERT_TRUE(RestsOn(cPAGE_FINISH));
  EXPECT_EQ(w.WrittenFiles(), QStringList{session.Folder() + "chosen.qlg"});
  EXPECT_EQ(RegGeneral.sRegFileDir, session.Folder());

  w.FinishOkClick();
  w.StartClick();
  ASSERT_TRUE(RestsOn(cPAGE_INFO));
  ASSERT_TRUE(w.InfoOkClick({true}));  // no answer left: the dialog is cancelled
  ASSERT_TRUE(RestsOn(cPAGE_START));
  EXPECT_TRUE(view.errors.isEmpty());
}

// A logger without recordings: "No records available!" and back to the start page.
TEST_F(Wizard, NoRecordsAvailable) {
  logger.Become(4711, {});
  TReaderWizard& w = Make();
  w.StartClick();
  ASSERT_TRUE(RestsOn(cPAGE_START));
  EXPECT_EQ(view.errors, QStringList{GetDeviceErrorText(cERR_NO_RECORDS)});
  EXPECT_TRUE(w.WrittenFiles().isEmpty());
  EXPECT_TRUE(QDir(session.Folder()).isEmpty());
}

// Several loggers in a row on one port: each further logger must be another one, with a recording that started
// less than five minutes from the first logger's selected one; all of them go into one file named after the
// first with "x" in front.
TEST_F(Wizard, SeveralLoggersInARow) {
  RegReader.FileMode = 1;
  RegReader.MultipleKelda = true;
  logger.Become(1001, StartingAt({0, 7200}));
  TReaderWizard& w = Make();
  ASSERT_TRUE(w.MultipleLoggers());
  w.StartClick();
  ASSERT_TRUE(RestsOn(cPAGE_INFO));
  EXPECT_FALSE(w.InfoOkClick({true, true}));  // only one record in this mode
  EXPECT_EQ(view.errors.size(), 1);
  ASSERT_TRUE(w.InfoOkClick({false, true}));  // the older recording, at the fixture time
  ASSERT_TRUE(RestsOn(cPAGE_NEXT));
  EXPECT_EQ(w.NextLines(), QStringList{"SN1001"});

  logger.Become(1002, StartingAt({120, 7200}));  // the older one starts 2 minutes after the selected one
  w.NextContinueClick();
  ASSERT_TRUE(RestsOn(cPAGE_NEXT));
  EXPECT_EQ(w.NextLines(), (QStringList{"SN1001", "SN1002"}));
  EXPECT_EQ(w.Moduls().Count(), 2);

  struct TRefused {
    uint32_t serial;
    std::vector<int64_t> starts;
    QString error;
  };
  for (const TRefused& r : {TRefused{1001, {0}, GetLanguageText(rsAlreadyRead)},
                            TRefused{1003, {300}, GetLanguageText(rsNoRecordWithStartTime)},
                            TRefused{1003, {-300}, GetLanguageText(rsNoRecordWithStartTime)}}) {
    view.errors.clear();
    logger.Become(r.serial, StartingAt(r.starts));
    w.NextContinueClick();
    ASSERT_TRUE(RestsOn(cPAGE_NEXT));
    EXPECT_EQ(view.errors, QStringList{r.error}) << r.serial;
    EXPECT_EQ(w.Moduls().Count(), 2);
    EXPECT_EQ(w.NextLines().size(), 2);
  }

  // Cancelling a further reading returns to the next-logger page without a message; the two loggers remain.
  view.errors.clear();
  logger.Become(1004, StartingAt({0}));
  w.NextContinueClick();
  w.CancelClick();
  ASSERT_TRUE(RestsOn(cPAGE_NEXT));
  EXPECT_TRUE(view.errors.isEmpty());
  EXPECT_EQ(w.Moduls().Count(), 2);

  w.NextSaveClick();
  ASSERT_TRUE(RestsOn(cPAGE_FINISH)) << view.errors.join('\n').toStdString();
  ASSERT_EQ(w.WrittenFiles().size(), 1);
  EXPECT_TRUE(w.WrittenFiles()[0].startsWith(session.Folder() + "LOGx1001_140506_"))
      << w.WrittenFiles()[0].toStdString();
  const auto blocks = FileBlocks(w.WrittenFiles()[0]);
  ASSERT_GT(blocks.size(), 3u);
  ASSERT_EQ(blocks[3].type, 3);
  Bytes modules;
  for (const char* m : {"LOG1001", "LOG1001", "LOG1001", "LOG1001", "LOG1002", "LOG1002", "LOG1002", "LOG1002"})
    PutString(modules, m);
  EXPECT_EQ(blocks[3].payload, modules);  // RH1, T1, battery and TD1 of each logger
}

// Report lines reach the wizard in its own thread, in the order the workers produced them.
TEST_F(Wizard, ReportLinesArriveQueuedInOrder) {
  RegReader.Report = true;
  logger.Become(4711, StartingAt({0}));
  TReaderWizard& w = Make();
  std::vector<QThread*> threads;
  QObject::connect(&w, &TReaderWizard::ReportAppended, [&] { threads.push_back(QThread::currentThread()); });
  QObject::connect(&w, &TReaderWizard::ResultAppended, [&] { threads.push_back(QThread::currentThread()); });
  w.StartClick();
  ASSERT_TRUE(RestsOn(cPAGE_FINISH));
  ASSERT_FALSE(threads.empty());
  for (QThread* t : threads) EXPECT_EQ(t, QThread::currentThread());
  const QStringList& lines = w.ReportLines();
  const qsizetype info = lines.indexOf("**** READ INFO ****");
  const qsizetype data = lines.indexOf("**** READ DATA ****");
  const qsizetype save = lines.indexOf("**** SAVE DATA ****");
  EXPECT_TRUE(info >= 0 && info < data && data < save) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains("M1: ID= 26126.515 268"));
}

// A data folder that cannot be written: the save ends with an error, nothing is listed as saved, and nothing is
// handed over.
// A data folder that cannot be made (a file stands in its way) or written: the message names the folder in the
// chosen language and the folder dialog offers another one; what was read is saved there. Cancelled, nothing is
// written anywhere (never to "/").
TEST_F(Wizard, UnusableDataFolderOffersAnotherOne) {
  QFile plain(session.Folder() + "plain");
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  ASSERT_TRUE(QDir(session.Folder()).mkdir("other"));
  // hand-over to the CSV converter only: a viewer started from a test run would stay open and keep the test alive
  RegReader.OutputMode = 1;
  logger.Become(4711, StartingAt({0}));
  const QString blocked = session.Folder() + "plain/sub/";
  for (const bool choose : {true, false}) {
    SCOPED_TRACE(choose);
    RegGeneral.sRegFileDir = blocked;
    view.errors.clear();
    view.folderOffers.clear();
    view.folderAnswers.clear();
    if (choose) view.folderAnswers = {session.Folder() + "plain/again/", session.Folder() + "other/"};
    TReaderWizard& w = Make();
    w.StartClick();
    ASSERT_TRUE(RestsOn(choose ? cPAGE_FINISH : cPAGE_START));
    const QString message =
        "Der Datenordner [%1] kann nicht angelegt oder beschrieben werden !\r\nBitte wählen Sie "
        "einen anderen Ordner.";
    QStringList expected{message.arg(blocked)};
    if (choose) expected << message.arg(session.Folder() + "plain/again/");
    EXPECT_EQ(view.errors, expected);
    EXPECT_EQ(view.folderOffers.first(), blocked);
    if (choose) {
      ASSERT_EQ(w.WrittenFiles().size(), 1);
      EXPECT_TRUE(w.WrittenFiles()[0].startsWith(session.Folder() + "other/LOG4711_"));
      EXPECT_TRUE(QFile::exists(w.WrittenFiles()[0]));
      EXPECT_EQ(RegGeneral.sRegFileDir, session.Folder() + "other/");
    } else {
      EXPECT_TRUE(w.WrittenFiles().isEmpty());
      EXPECT_EQ(view.folderOffers.size(), 1);
    }
    wizard.reset();
  }
  EXPECT_TRUE(QDir("/").entryList({"LOG4711_*"}, QDir::Files).isEmpty());
}

// Closing while a reading runs: the first attempt is refused and cancels the worker, the window closes again one
// second later; a wizard destroyed while its worker runs waits for it and neither crashes nor hangs.
TEST_F(Wizard, ClosingWhileWorking) {
  logger.Become(
      4711, [](loggersim::TSimRecorder& r) { loggersim::BuildScanFixture(r, loggersim::TSimScanFixture::FullRing); });
  logger.Sim().SetPacing(true);  // a reading that lasts
  {
    TReaderWizard& w = Make();
    bool closeAgain = false;
    QObject::connect(&w, &TReaderWizard::CloseAgain, [&] { closeAgain = true; });
    w.StartClick();
    ASSERT_TRUE(WaitUntil([&] { return w.Page() == cPAGE_PROGRESS; }));
    EXPECT_FALSE(w.CloseQuery());
    EXPECT_FALSE(w.CloseQuery());  // a further attempt while the timer runs
    ASSERT_TRUE(WaitUntil([&] { return closeAgain; }, 20000));
    EXPECT_TRUE(w.CloseQuery());
    EXPECT_TRUE(WaitUntil([&] { return !w.Busy(); }, 30000));
    EXPECT_TRUE(view.errors.isEmpty());  // a cancel shows nothing
    wizard.reset();
  }
  {
    TReaderWizard& w = Make();
    w.StartClick();
    ASSERT_TRUE(WaitUntil([&] { return w.Page() == cPAGE_PROGRESS; }));
    wizard.reset();  // the worker is told to stop and waited for
    EXPECT_FALSE(TReaderWizard::WorkerLeftRunning());
  }
  // The port is free again: a new reading of a small memory works.
  logger.Sim().SetPacing(false);
  logger.Become(4711, StartingAt({0}));
  TReaderWizard& w = Make();
  w.StartClick();
  EXPECT_TRUE(RestsOn(cPAGE_FINISH)) << view.errors.join('\n').toStdString();
}

// The caption: the version, the port's text while reading, " [9600 Baud]" with "b:l", and the options read from
// the command line.
TEST_F(Wizard, CaptionAndSwitches) {
  const TReaderOptions options = TReaderOptions::FromArguments({"p:x", "r:r", "B:L"});
  EXPECT_TRUE(options.bReadAtStart);
  EXPECT_TRUE(options.bBaseSpeed);
  EXPECT_FALSE(TReaderOptions::FromArguments({"r:x", "b:"}).bReadAtStart);

  logger.Become(4711, StartingAt({0}));
  TReaderWizard& w = Make(options);
  EXPECT_EQ(w.Page(), cPAGE_PROGRESS);  // "r:r" opens on the progress page
  const QString title = "Log-Tz8 Reader V" + GetVersionString(SelfExecutablePath()) + " [9600 Baud]";
  EXPECT_EQ(w.Caption(), title + "  ");
  w.Idle();  // the first idle moment starts the reading
  EXPECT_EQ(w.Caption(), title + "  [simulated logger]");
  ASSERT_TRUE(RestsOn(cPAGE_FINISH));
  EXPECT_EQ(w.Caption(), title + "  [simulated logger]");
  w.FinishOkClick();
  EXPECT_EQ(w.Caption(), title + "  ");
  EXPECT_EQ(w.ApplicationTitle(), QStringLiteral("Reader "));
  EXPECT_TRUE(w.BaudRateText().startsWith("BR= 9600 /")) << w.BaudRateText().toStdString();
  // At 9600 baud the speed is never raised.
  for (const auto& e : logger.Sim().FrameLog()) EXPECT_EQ(e.iBaud, 9600);
}
