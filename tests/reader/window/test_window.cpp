// The reader's wizard window against the simulated logger: the record list and the result page (with
// screenshots in build/screenshots/), messages through the common dialogs, and closing while a reading runs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include "ButtonSymbols.h"
#include "GuiTestSupport.h"
#include "KeldaDlg.h"
#include "KeldaPortList.h"
#include "KeldaValidateSW.h"
#include "LanguageTable.h"
#include "MainWindow.h"
#include "ReaderTexts.h"
#include "SaveTestSupport.h"
#include "WizardTestSupport.h"
#include "SimulatedPortList.h"

using namespace tz8;
using namespace tz8::reader;
using namespace tz8::reader::test;

namespace {

class Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tz8::test::EnsureApplication();
    SetLanguage(LanguageTable(), cLANGUAGE_LAST_INDEX, cLANG_ENGLISH);
  }
  void SetUp() override {
    session = std::make_unique<TReaderSession>();
    ASSERT_TRUE(logger.Start());
    // The port list: the simulated logger only, searched anew by each window.
    ASSERT_FALSE(PortSearchRunning);
    tz8::test::UseOnlySimulatedPort(logger.Port());
    RegReader.FileMode = 1;
  }
  void TearDown() override {
    form.reset();
    session.reset();
  }
  // Opens the window and waits until its port search has listed the logger.
  TfrmMain& Open() {
    form = std::make_unique<TfrmMain>(TReaderOptions{});
    form->show();
    EXPECT_TRUE(WaitUntil([&] { return form->cbxPort->count() > 0 && !PortSearchRunning; }));
    return *form;
  }
  bool OnPage(int page, int timeoutMs = 60000) {
    return WaitUntil([&] { return !form->Wizard().Busy() && form->OvcNotebook1->currentIndex() == page; }, timeoutMs);
  }

  std::unique_ptr<TReaderSession> session;
  TSimulatedLogger logger;
  TDialogScript script;
  TDialogAnswererScope scope{script};
  std::unique_ptr<TfrmMain> form;
};

std::function<void(loggersim::TSimRecorder&)> ThreeRecordings() {
  return [](loggersim::TSimRecorder& r) { loggersim::BuildScanFixture(r, loggersim::TSimScanFixture::BackToBack); };
}

}  // namespace

// Start, the record list (screenshot), two records checked, OK, the files generated (screenshot).
TEST_F(Window, RecordSelectionAndResultPages) {
  logger.Become(12345, ThreeRecordings());
  TfrmMain& f = Open();
  EXPECT_EQ(f.OvcNotebook1->currentIndex(), cPAGE_START);
  EXPECT_EQ(f.cbxPort->currentText(), logger.Port() + QStringLiteral(", SN12345"));
  EXPECT_EQ(f.cbxPort2->currentText(), f.cbxPort->currentText());
  EXPECT_EQ(f.btnStart->text(), QStringLiteral("&Start"));
  f.btnStart->click();
  ASSERT_TRUE(OnPage(cPAGE_INFO));
  EXPECT_EQ(f.windowTitle(), f.Wizard().Caption());
  EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral("[") + f.cbxPort->currentText() + QStringLiteral("]")));
  ASSERT_EQ(f.lvwInfoRecords->topLevelItemCount(), 3);
  EXPECT_EQ(f.lvwInfoRecords->headerItem()->text(1), QStringLiteral("Start time"));
  EXPECT_EQ(f.lvwInfoRecords->topLevelItem(0)->checkState(0), Qt::Checked);
  EXPECT_EQ(f.lvwInfoRecords->topLevelItem(1)->checkState(0), Qt::Unchecked);
  EXPECT_FALSE(f.cbxInfoDetails->isVisible());
  f.lvwInfoRecords->topLevelItem(2)->setCheckState(0, Qt::Checked);
  EXPECT_TRUE(tz8::test::SaveScreenshot(&f, QStringLiteral("reader_record_selection")));

  f.btnInfoOK->click();
  ASSERT_TRUE(OnPage(cPAGE_FINISH)) << script.ShownDialogs.size();
  const QStringList files = f.oedResult->toPlainText().split('\n');
  ASSERT_EQ(files.size(), 2);
  EXPECT_EQ(files, f.Wizard().WrittenFiles());
  for (const QString& file : files) EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(f.Label2->text(), QStringLiteral("Files generated :"));
  EXPECT_TRUE(tz8::test::SaveScreenshot(&f, QStringLiteral("reader_result")));
  EXPECT_TRUE(script.ShownDialogs.isEmpty());

  f.btnFinishOk->click();
  EXPECT_EQ(f.OvcNotebook1->currentIndex(), cPAGE_START);
}

// The window's messages go through the common dialogs in the program's language: reading one logger twice in the
// several-loggers mode.
TEST_F(Window, SameLoggerTwiceIsRefused) {
  logger.Become(12345, ThreeRecordings());
  TfrmMain& f = Open();
  f.btnStart->click();
  ASSERT_TRUE(OnPage(cPAGE_INFO));
  f.cbxMultipleLoggers->setChecked(true);
  f.btnInfoOK->click();
  ASSERT_TRUE(OnPage(cPAGE_NEXT));
  EXPECT_EQ(f.oedNext->toPlainText(), QStringLiteral("SN12345"));
  script.Answers = {TDialogAnswer::Confirm()};
  f.btnNextContinue->click();
  ASSERT_TRUE(WaitUntil([&] { return !script.ShownDialogs.isEmpty(); }));
  EXPECT_EQ(script.ShownDialogs[0].Text, QStringLiteral("This logger has already been read!"));
  ASSERT_TRUE(OnPage(cPAGE_NEXT));
  EXPECT_EQ(f.Wizard().Moduls().Count(), 1);
  f.btnNextCancel->click();
  EXPECT_EQ(f.OvcNotebook1->currentIndex(), cPAGE_START);
}

// Closing the window while pages are being read cancels the reading and closes one second later.
TEST_F(Window, ClosingWhileReading) {
  logger.Become(12345, [](loggersim::TSimRecorder& r) { loggersim::BuildScanFixture(r, loggersim::TSimScanFixture::FullRing); });
  logger.Sim().SetPacing(true);
  RegReader.FileMode = 0;
  TfrmMain& f = Open();
  f.btnStart->click();
  ASSERT_TRUE(WaitUntil([&] { return f.OvcNotebook1->currentIndex() == cPAGE_PROGRESS; }));
  EXPECT_FALSE(f.close());
  EXPECT_TRUE(f.isVisible());
  EXPECT_FALSE(f.btnExit->isEnabled());
  ASSERT_TRUE(WaitUntil([&] { return !f.isVisible(); }, 20000));
  form.reset();  // waits (bounded) for the worker
  EXPECT_FALSE(TReaderWizard::WorkerLeftRunning());
  EXPECT_TRUE(script.ShownDialogs.isEmpty());
}

// The program's language table: 89 entries in their places, and the window's messages in the three languages.
TEST(LanguageTable, EntriesAndTranslations) {
  const auto table = LanguageTable();
  ASSERT_EQ(table.size(), size_t(cLANGUAGE_LAST_INDEX + 1));
  EXPECT_EQ(table[3].PTR, &rsVersionPrefix);
  EXPECT_STREQ(table[4].ENG, "OK");
  EXPECT_EQ(table[29].PTR, &rsCannotCreateFile);
  EXPECT_STREQ(table[61].ENG, "Record is active!\r\nTerminate record?");
  EXPECT_EQ(table[85].PTR, &rsAlreadyRead);
  EXPECT_EQ(table[87].PTR, &rsFilesGenerated);
  EXPECT_EQ(table[88].PTR, &rsNoStartPermission);
  for (const TLanguageRes& entry : table) EXPECT_NE(entry.PTR, nullptr);

  struct TCase {
    int language;
    const char* text;
  };
  for (const TCase& c : {TCase{cLANG_GERMAN, "Dieser Logger wurde schon gelesen !"},
                         TCase{cLANG_FRENCH, "La lecture de ce Kelda a déjà été effectuée !"},
                         TCase{cLANG_ENGLISH, "This logger has already been read!"}}) {
    SetLanguage(table, cLANGUAGE_LAST_INDEX, c.language);
    EXPECT_EQ(GetLanguageText(rsAlreadyRead), QString::fromUtf8(c.text));
  }
  EXPECT_EQ(GetLanguageText(rsReadingHeader), QStringLiteral("Retrieving header information .."));
}

// Every button of the wizard's pages shows its symbol as an icon or in characters its font holds, so that none is
// an empty box on a machine with few fonts.
TEST_F(Window, EveryButtonSymbolIsAnIconOrCharactersOfItsFont) {
  TfrmMain& f = Open();
  EXPECT_EQ(tz8::test::ButtonSymbolFaults(&f), QStringList());
}
