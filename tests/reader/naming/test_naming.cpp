// The reader's files: grouping the recordings into files, the file-name rule, naming by dialog, and the programs
// started with the new files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <map>

#include "Exceptions.h"
#include "FileNaming.h"
#include "HandOver.h"
#include "KeldaRegSettings.h"
#include "KeldaT9.h"

using namespace tz8;
using namespace tz8::reader;

namespace {

// 2014-05-06 07:08:09 in the reader's time unit (ticks of 1/512 s times 2000).
constexpr int64_t cT_140506_070809 = int64_t(231769747968) * 2000;
constexpr int64_t cSEC = 1024000;

TKelda& Logger(uint32_t sn, int instance = 0) {
  static std::map<std::pair<uint32_t, int>, TKelda> loggers;
  TKelda& k = loggers[{sn, instance}];
  k.SN = sn;
  return k;
}

std::unique_ptr<TDataChannel> Channel(TKelda& kelda, int ch, std::initializer_list<int64_t> times) {
  auto c = std::make_unique<TDataChannel>();
  c->Init(&kelda, ch);
  for (int64_t t : times) c->Add(t, 1.0f);
  return c;
}

class Naming : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QuentrixEdition = true;
    SetDefaultSettings();
    folder = dir.path() + QLatin1Char('/');
  }
  void Touch(const QString& name) {
    QFile f(folder + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QTemporaryDir dir;
  QString folder;
};

}  // namespace

// The name takes the serial number of the first channel's logger ("x" in front when the file mixes loggers) and
// the latest first sample of its channels, rounded to the second as the clock shows it.
TEST_F(Naming, FileNameTable) {
  struct TCase {
    const char* what;
    std::function<void(TFile&)> fill;
    const char* name;
  };
  const std::vector<TCase> cases = {
      {"latest first sample",
       [](TFile& f) {
         f.Add(Channel(Logger(12345), 5, {cT_140506_070809 - 60 * cSEC, cT_140506_070809 + 10 * cSEC}));
         f.Add(Channel(Logger(12345), 6, {cT_140506_070809}));
       },
       "LOG12345_140506_070809.qlg"},
      {"a channel without samples does not count",
       [](TFile& f) {
         f.Add(Channel(Logger(12345), 5, {cT_140506_070809}));
         f.Add(Channel(Logger(12345), 6, {}));
       },
       "LOG12345_140506_070809.qlg"},
      {"two loggers",
       [](TFile& f) {
         f.Add(Channel(Logger(12345), 5, {cT_140506_070809}));
         f.Add(Channel(Logger(12346), 5, {cT_140506_070809 - cSEC}));
       },
       "LOGx12345_140506_070809.qlg"},
      {"one logger in two models",
       [](TFile& f) {
         f.Add(Channel(Logger(12345), 5, {cT_140506_070809}));
         f.Add(Channel(Logger(12345, 1), 5, {cT_140506_070809}));
       },
       "LOG12345_140506_070809.qlg"},
      {"no channel", [](TFile&) {}, "LOG_000101_000000.qlg"},
  };
  for (const TCase& c : cases) {
    TFile file;
    c.fill(file);
    EXPECT_EQ(MakeFileName(file, folder, QString()), folder + QLatin1String(c.name)) << c.what;
  }
}

// An existing file is never named again: _1, _2, ... go before the extension; so are the names already given to
// earlier files of the same save.
TEST_F(Naming, ExistingNamesGetNumbers) {
  TFile file;
  file.Add(Channel(Logger(12345), 5, {cT_140506_070809}));
  const QString base = folder + QStringLiteral("LOG12345_140506_070809");
  Touch(QStringLiteral("LOG12345_140506_070809.qlg"));
  EXPECT_EQ(MakeFileName(file, folder, QString()), base + QStringLiteral("_1.qlg"));
  Touch(QStringLiteral("LOG12345_140506_070809_1.qlg"));
  EXPECT_EQ(MakeFileName(file, folder, QString()), base + QStringLiteral("_2.qlg"));
  EXPECT_EQ(MakeFileName(file, folder, QString(), {base + QStringLiteral("_2.qlg")}), base + QStringLiteral("_3.qlg"));

  // Two files of one save with the same time: the second does not take the first one's name.
  TFiles files;
  for (int i = 0; i < 2; ++i) files.Add().Add(Channel(Logger(777), 5, {cT_140506_070809}));
  NameFilesAuto(files, folder + QStringLiteral("anything.qlg"), {});
  EXPECT_EQ(files.GetItem(0)->sName(), folder + QStringLiteral("LOG777_140506_070809.qlg"));
  EXPECT_EQ(files.GetItem(1)->sName(), folder + QStringLiteral("LOG777_140506_070809_1.qlg"));
}

namespace {

// A logger with records; each record has samples in the given channels.
std::unique_ptr<TModul> Modul(TKelda& kelda, std::vector<std::pair<bool, std::vector<int>>> records) {
  auto modul = std::make_unique<TModul>();
  modul->SetKelda(&kelda);
  modul->SetMemory(std::make_unique<TMemory2>(8191));
  int64_t t = cT_140506_070809;
  for (const auto& [selected, channels] : records) {
    auto rec = std::make_unique<TRecord>();
    rec->SetSelected(selected);
    for (int ch : channels) rec->GetItem(ch)->Add(t, float(ch));
    t -= 3600 * cSEC;
    modul->Add(std::move(rec));
  }
  return modul;
}

std::vector<std::pair<uint32_t, int>> Contents(const TFile& file) {
  std::vector<std::pair<uint32_t, int>> result;
  for (int i = 0; i < file.Count(); ++i) result.emplace_back(file.GetItem(i)->Kelda()->SN, file.GetItem(i)->Channel());
  return result;
}

}  // namespace

// One file per selected recording, holding its channels with samples in channel order; in the several-loggers
// mode one file holding every logger's channels, logger after logger. The loggers are emptied afterwards.
TEST_F(Naming, BuildFilesGroupsChannels) {
  {
    TModuls moduls;
    moduls.Add(Modul(Logger(1), {{true, {0, 6, 15}}, {false, {1}}, {true, {2}}}));
    TFiles files;
    BuildFiles(moduls, files, false, {});
    ASSERT_EQ(files.Count(), 2);
    EXPECT_EQ(Contents(*files.GetItem(0)), (std::vector<std::pair<uint32_t, int>>{{1, 0}, {1, 6}, {1, 15}}));
    EXPECT_EQ(Contents(*files.GetItem(1)), (std::vector<std::pair<uint32_t, int>>{{1, 2}}));
    EXPECT_EQ(moduls.Count(), 0);
  }
  {
    TModuls moduls;
    moduls.Add(Modul(Logger(1), {{true, {5, 6}}}));
    moduls.Add(Modul(Logger(2), {{false, {1}}, {true, {7}}}));
    TFiles files;
    BuildFiles(moduls, files, true, {});
    ASSERT_EQ(files.Count(), 1);
    EXPECT_EQ(Contents(*files.GetItem(0)), (std::vector<std::pair<uint32_t, int>>{{1, 5}, {1, 6}, {2, 7}}));
  }
  {
    TModuls moduls;
    moduls.Add(Modul(Logger(1), {{false, {5}}}));
    moduls.Add(Modul(Logger(2), {}));
    TFiles files;
    try {
      BuildFiles(moduls, files, false, {});
      ADD_FAILURE() << "no records must raise";
    } catch (const EKelda& e) {
      EXPECT_EQ(e.iException, cERR_NO_RECORDS);
    }
    EXPECT_EQ(files.Count(), 0);
  }
}

namespace {

class TFakeDialogs : public TNamingDialogs {
 public:
  std::deque<QString> answers;  // an empty text cancels the dialog
  std::deque<bool> keepNamed;
  QStringList proposed, errors;
  int keepQuestions = 0;

  bool SaveKeldaFile(const QString& p, QString& chosen) override {
    proposed << p;
    if (answers.empty()) return false;
    chosen = answers.front();
    answers.pop_front();
    return !chosen.isEmpty();
  }
  bool AskSaveNamedFiles() override {
    ++keepQuestions;
    const bool answer = !keepNamed.empty() && keepNamed.front();
    if (!keepNamed.empty()) keepNamed.pop_front();
    return answer;
  }
  void ShowErrMsg(const QString& text) override { errors << text; }
};

void ThreeFiles(TFiles& files) {
  for (uint32_t sn : {11u, 22u, 33u}) files.Add().Add(Channel(Logger(sn), 5, {cT_140506_070809}));
}

}  // namespace

// Naming by dialog: the proposal in the data folder, which then follows the chosen names; a cancelled dialog ends
// the save (first file, or the user does not keep the named files) or skips the rest; a name that cannot be
// created is reported and skipped.
TEST_F(Naming, NameFilesByDialog) {
  QDir(folder).mkdir(QStringLiteral("other"));
  {
    TFiles files;
    ThreeFiles(files);
    TFakeDialogs d;
    d.answers = {folder + "a.qlg", folder + "other/b.qlg", folder + "missing/c.qlg"};
    QString dataDir = folder + QStringLiteral("x.qlg");
    NameFilesByDialog(files, d, dataDir);
    EXPECT_EQ(d.proposed, (QStringList{folder + "LOG11_140506_070809.qlg", folder + "LOG22_140506_070809.qlg",
                                       folder + "other/LOG33_140506_070809.qlg"}));
    EXPECT_EQ(files.GetItem(0)->sName(), folder + "a.qlg");
    EXPECT_EQ(files.GetItem(1)->sName(), folder + "other/b.qlg");
    EXPECT_TRUE(files.GetItem(2)->bInvalid);
    EXPECT_EQ(files.GetItem(2)->Count(), 0);
    EXPECT_EQ(d.errors, QStringList{"Datei [" + folder + "missing/c.qlg] kann nicht erstellt werden !"});
    EXPECT_EQ(dataDir, folder + "missing/");
    EXPECT_FALSE(QFile::exists(folder + "a.qlg"));  // the test leaves no empty file under the chosen name
  }
  {
    TFiles files;
    ThreeFiles(files);
    TFakeDialogs d;  // the first dialog is cancelled: the save ends without a question
    QString dataDir = folder;
    EXPECT_THROW(NameFilesByDialog(files, d, dataDir), EKelda);
    EXPECT_EQ(d.keepQuestions, 0);
  }
  {
    TFiles files;
    ThreeFiles(files);
    TFakeDialogs d;
    d.answers = {folder + "k.qlg", QString()};
    d.keepNamed = {true};
    QString dataDir = folder;
    NameFilesByDialog(files, d, dataDir);
    EXPECT_FALSE(files.GetItem(0)->bInvalid);
    EXPECT_TRUE(files.GetItem(1)->bInvalid);
    EXPECT_TRUE(files.GetItem(2)->bInvalid);
    EXPECT_EQ(files.GetItem(0)->Count(), 1);
    EXPECT_EQ(files.GetItem(2)->Count(), 0);
    EXPECT_EQ(d.proposed.size(), 2);
  }
  {
    TFiles files;
    ThreeFiles(files);
    TFakeDialogs d;
    d.answers = {folder + "n.qlg", QString()};
    d.keepNamed = {false};
    QString dataDir = folder;
    try {
      NameFilesByDialog(files, d, dataDir);
      ADD_FAILURE() << "not keeping the named files ends the save";
    } catch (const EKelda& e) {
      EXPECT_EQ(e.iException, cERR_READER_CANCEL);
    }
  }
}

// Testing whether a chosen file can be written leaves an existing file's content alone and no empty file under a
// new name.
TEST_F(Naming, TestCreateFileKeepsAnExistingFile) {
  QFile f(folder + "old.qlg");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("content");
  f.close();
  EXPECT_TRUE(TestCreateFile(folder + "old.qlg"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("content"));
  EXPECT_TRUE(TestCreateFile(folder + "new.qlg"));
  EXPECT_FALSE(QFile::exists(folder + "new.qlg"));
  EXPECT_FALSE(TestCreateFile(folder + "no/such/folder.qlg"));
}

// After a save: the CSV converter for every file (with the CSV name), the viewer for the first ten, each only
// when its executable lies beside the reader.
TEST(HandOver, StartsByOutputMode) {
  QStringList files;
  for (int i = 0; i < 12; ++i) files << QStringLiteral("/d/f%1.qlg").arg(i);
  const QString dir = QStringLiteral("/bin/x/");
  auto all = [](const QString&) { return true; };
  auto countOf = [&](const std::vector<TProgramStart>& starts, const char* exe) {
    return std::count_if(starts.begin(), starts.end(),
                         [&](const TProgramStart& s) { return s.sProgram == dir + QLatin1String(exe); });
  };
  struct TCase {
    int mode;
    long csv, viewer;
  };
  for (const TCase& c : {TCase{0, 0, 0}, TCase{1, 12, 0}, TCase{2, 0, 10}, TCase{3, 12, 10}}) {
    const auto starts = GetHandOverStarts(files, c.mode, dir, all);
    EXPECT_EQ(countOf(starts, "tz8csv"), c.csv) << c.mode;
    EXPECT_EQ(countOf(starts, "tz8_viewer"), c.viewer) << c.mode;
  }
  const auto both = GetHandOverStarts(files.mid(0, 2), 3, dir, all);
  const std::vector<TProgramStart> expected = {
      {dir + "tz8csv", {"/d/f0.qlg", "/d/f0.csv"}},
      {dir + "tz8csv", {"/d/f1.qlg", "/d/f1.csv"}},
      {dir + "tz8_viewer", {"/d/f0.qlg"}},
      {dir + "tz8_viewer", {"/d/f1.qlg"}},
  };
  EXPECT_EQ(both, expected);
  const auto onlyViewer = GetHandOverStarts(files, 3, dir, [&](const QString& p) { return p.endsWith("viewer"); });
  EXPECT_EQ(countOf(onlyViewer, "tz8csv"), 0);
  EXPECT_EQ(countOf(onlyViewer, "tz8_viewer"), 10);
}
