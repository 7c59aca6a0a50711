// The device finder's window: its pages after a search, the OK button, the way back, and screenshots of the pages
// (build/screenshots/finder_*.png).
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include "ButtonSymbols.h"
#include "FinderTexts.h"
#include "FinderWindow.h"
#include "GuiTestSupport.h"
#include "KeldaRegSettings.h"
#include "KeldaValidateSW.h"
#include "LanguageTable.h"
#include "PortSimulators.h"
#include "ProtocolClock.h"
#include "ResultPage.h"
#include "SelectPage.h"
#include "WaitPage.h"

using namespace tz8;
using namespace tz8::finder;
using namespace tz8::testing;

namespace {

// Each test starts from default settings and German texts, with TZ8_NO_SYSTEM_PORTS set before its
// form is built. ResetPortSearch runs after every test, including one that stopped at a failed
// ASSERT.
class FinderWindowTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. Nothing here sets the clock scale back, so it
  // holds for every test of the suite.
  static void SetUpTestSuite() {
    tz8::test::EnsureApplication();
    TProtocolClock::SetScale(0.01);
  }
  void SetUp() override {
    SetDefaultSettings();
    // German is set again for each test because SearchButtonsAndTheWaitingPage switches to
    // English, and expected texts such as "Gerät" depend on it.
    SetLanguage(LanguageTable(), cLANGUAGE_LAST_INDEX, cLANG_GERMAN);
    qputenv("TZ8_NO_SYSTEM_PORTS", "1");
  }
  void TearDown() override { ResetPortSearch(); }

  // Collects the text of every column of one top-level row. The row must exist, because
  // topLevelItem gives null past the end, so callers check topLevelItemCount first.
  static QStringList RowTexts(const QTreeWidget* list, int row) {
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c) cells << list->topLevelItem(row)->text(c);
    return cells;
  }
};

}  // namespace

// A plain test without the fixture. The table's last entry is index 53, entry 43 has no text
// pointer, and each switch of language only changes what GetLanguageText returns. It ends on
// German, so the language it leaves behind matches what the fixture sets.
TEST(FinderLanguage, TableHasItsFiftyFourEntries) {
  const auto& table = LanguageTable();
  ASSERT_EQ(table.size(), size_t(cLANGUAGE_LAST_INDEX + 1));
  EXPECT_EQ(table[3].PTR, &rsProductWord);
  EXPECT_EQ(table[4].PTR, &rsVersionPrefix);
  EXPECT_EQ(table[30].PTR, &rsHintConnect);
  EXPECT_EQ(table[43].PTR, nullptr);
  EXPECT_EQ(table[50].PTR, &rsNoHardware);
  EXPECT_STREQ(table[53].ENG, "You are not authorized to start this program !");
  SetLanguage(table, cLANGUAGE_LAST_INDEX, cLANG_ENGLISH);
  EXPECT_EQ(GetLanguageText(rsBtnSearchList), "&Create list");
  EXPECT_EQ(GetLanguageText(rsNoStartPermission), "You are not authorized to start this program !");
  SetLanguage(table, cLANGUAGE_LAST_INDEX, cLANG_FRENCH);
  EXPECT_EQ(GetLanguageText(rsBtnBack), "&Retour");
  SetLanguage(table, cLANGUAGE_LAST_INDEX, cLANG_GERMAN);
  EXPECT_EQ(GetLanguageText(rsColumnPort), "Serieller Port");
}

TEST_F(FinderWindowTest, ResultPageWithTwoLoggers) {
  TSimPorts ports;
  ports.AddLogger("ttyLOG1", 1000001, "KUEHLRAUM 3");
  ports.AddLogger("ttyLOG2", 2000002, "VERSAND");
  ports.Publish();

  TForm1 form({"r:l", "a:0"});
  EXPECT_TRUE(form.windowTitle().startsWith("Log-Tz8 Loader V")) << form.windowTitle().toStdString();
  EXPECT_EQ(form.size(), QSize(456, 312));
  EXPECT_EQ(form.onbPage->currentIndex(), cPAGE_WAIT) << "a search at start shows the waiting page at once";
  form.show();
  // The search ends some time after show, so the test polls until the list page appears. A timeout
  // fails the test here rather than in the checks below.
  ASSERT_TRUE(tz8::test::WaitFor([&] { return form.onbPage->currentIndex() == cPAGE_LIST; }, 30000));
  EXPECT_FALSE(PortSearchRunning);
  // With two ports searched, the bar ends at 2. The one-port search below starts at a maximum of
  // 1.
  EXPECT_EQ(form.Page2->ProgressBar1->value(), 2);

  QTreeWidget* list = form.Page1->lvwComport;
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->headerItem()->text(1), "Gerät");
  QStringList rows;
  for (int i = 0; i < 2; ++i) rows << RowTexts(list, i).join('|');
  // The order of the two rows is not fixed, so the joined rows are sorted before comparing. Each
  // row reads path|device|serial number|name.
  rows.sort();
  EXPECT_EQ(rows, QStringList({ports.PathOf("ttyLOG1") + "|LOG-TZ8|1000001|KUEHLRAUM 3",
                               ports.PathOf("ttyLOG2") + "|LOG-TZ8|2000002|VERSAND"}));
  // The columns fit their contents; the last takes the rest.
  const QFontMetrics fm(list->font());
  EXPECT_GE(list->columnWidth(0), fm.horizontalAdvance(ports.PathOf("ttyLOG1")));
  EXPECT_GE(list->columnWidth(2), fm.horizontalAdvance("1000001"));
  // Together the four columns cover the viewport, allowing them to be one pixel short.
  EXPECT_GE(list->columnWidth(0) + list->columnWidth(1) + list->columnWidth(2) + list->columnWidth(3),
            list->viewport()->width() - 1);

  // OK once a row with a logger is selected.
  QPushButton* ok = form.Page1->btnSearchOK;
  // Nothing is selected yet, so OK starts disabled. Selecting the first row, which holds a logger,
  // enables it.
  EXPECT_FALSE(ok->isEnabled());
  list->setCurrentItem(list->topLevelItem(0));
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_TRUE(tz8::test::SaveScreenshot(&form, "finder_result_page"));

  // Back to the first page; the hint says what to do.
  form.Page1->btnSearchBack->click();
  EXPECT_EQ(form.onbPage->currentIndex(), cPAGE_SELECT);
  EXPECT_EQ(form.Page0->Memo1->text(), GetLanguageText(rsHintConnect));
  EXPECT_TRUE(tz8::test::SaveScreenshot(&form, "finder_select_page"));
  // A search that found loggers does not beep, while the nothing-found test below expects exactly
  // one beep.
  EXPECT_EQ(form.BeepCount(), 0);
}

// A long port path and the long "no device" text give up width so that the serial number and the name stay in
// sight; their whole texts are in the tool tips.
TEST_F(FinderWindowTest, LongTextsKeepSerialNumberAndNameInSight) {
  TSimPorts ports;
  // The path is 73 characters, enough to fill the view on its own. The silent port's row adds the
  // long "no device" text in column 1.
  const QString longName = "ttyUSB-" + QString(60, 'x') + "-port0";
  ports.AddLogger(longName, 1000001, "KUEHLRAUM 3");
  ports.AddSilent("ttyQUIET-" + QString(40, 'q'));
  ports.Publish();

  TForm1 form({"r:l", "a:0"});
  form.show();
  ASSERT_TRUE(tz8::test::WaitFor([&] { return form.onbPage->currentIndex() == cPAGE_LIST; }, 30000));
  QTreeWidget* list = form.Page1->lvwComport;
  ASSERT_EQ(list->topLevelItemCount(), 2);
  // Which port is listed first is not fixed. The logger's row is the one whose serial column holds
  // 1000001.
  const int row = RowTexts(list, 0)[2] == "1000001" ? 0 : 1;
  const QFontMetrics fm(list->font());
  const int view = list->viewport()->width();
  for (const auto& [column, text] : {std::pair{2, QString("1000001")}, std::pair{3, QString("KUEHLRAUM 3")}}) {
    EXPECT_GE(list->columnWidth(column), fm.horizontalAdvance(text)) << column;
    // The column's left edge in the viewport plus its text width must not pass the viewport's
    // right edge. A column scrolled out of sight would fail here even if it were wide enough.
    EXPECT_LE(list->header()->sectionViewportPosition(column) + fm.horizontalAdvance(text), view) << column;
  }
  // The shortened port path stays readable in full through column 0's tool tip.
  EXPECT_EQ(list->topLevelItem(row)->toolTip(0), ports.PathOf(longName));
  EXPECT_TRUE(tz8::test::SaveScreenshot(&form, "finder_result_long_texts"));
}

TEST_F(FinderWindowTest, NothingFoundReturnsToTheFirstPage) {
  // The search must find nothing: no ports are published here, and TZ8_EXTRA_PORTS is removed
  // before the form is built.
  qunsetenv("TZ8_EXTRA_PORTS");
  RegGeneral.iRegPortSearch = 1;
  TForm1 form({"r:s", "a:0"});
  form.show();
  ASSERT_TRUE(tz8::test::WaitFor([&] { return form.BeepCount() > 0; }, 30000));
  // WaitFor stops at the first beep. One more round of events lets anything still queued run, so a
  // second beep would show in the count.
  QCoreApplication::processEvents();
  EXPECT_EQ(form.BeepCount(), 1);
  EXPECT_EQ(form.onbPage->currentIndex(), cPAGE_SELECT);
  // The language text has CRLF line ends while the label holds LF, so the expected text is
  // converted before comparing.
  EXPECT_EQ(form.Page0->Memo1->text(), QString(GetLanguageText(rsHintNoDevice)).replace("\r\n", "\n"));
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(tz8::test::SaveScreenshot(&form, "finder_nothing_found"));
}

TEST_F(FinderWindowTest, SearchButtonsAndTheWaitingPage) {
  TSimPorts ports;
  ports.AddSilent("ttyQUIET");
  ports.Publish();
  SetLanguage(LanguageTable(), cLANGUAGE_LAST_INDEX, cLANG_ENGLISH);
  TForm1 form({});
  form.show();
  // Built without arguments, the form starts on the select page, unlike the forms above, which go
  // straight to the waiting page.
  EXPECT_EQ(form.onbPage->currentIndex(), cPAGE_SELECT);
  EXPECT_EQ(form.Page0->btnSearchList->text(), "&Create list");
  EXPECT_EQ(form.Page0->Memo1->text(), "Please switch the data logger on and connect it to the PC.");
  form.Page0->btnSearchList->click();
  EXPECT_EQ(form.onbPage->currentIndex(), cPAGE_WAIT);
  EXPECT_EQ(form.Page2->Label1->text(), "Please wait ..");
  // Right after the click, the bar is reset for the one published port: maximum 1, value 0.
  EXPECT_EQ(form.Page2->ProgressBar1->maximum(), 1);
  EXPECT_EQ(form.Page2->ProgressBar1->value(), 0);
  EXPECT_TRUE(tz8::test::SaveScreenshot(&form, "finder_wait_page"));
  ASSERT_TRUE(tz8::test::WaitFor([&] { return form.onbPage->currentIndex() == cPAGE_LIST; }, 30000));
  // After the search, the label names the last port tried. The silent port costs one beep even
  // though the list page still shows its row.
  EXPECT_EQ(form.Page2->lblSearch->text(), ports.PathOf("ttyQUIET"));
  EXPECT_EQ(form.BeepCount(), 1);
  EXPECT_EQ(RowTexts(form.Page1->lvwComport, 0), QStringList({ports.PathOf("ttyQUIET"), "No hardware found!", "", ""}));
  form.Page1->lvwComport->setCurrentItem(form.Page1->lvwComport->topLevelItem(0));
  EXPECT_FALSE(form.Page1->btnSearchOK->isEnabled()) << "no logger on this port";
  // Repeating clears the list and returns to the waiting page at once, before the next search
  // ends.
  form.Page1->btnSearchRepeat->click();
  EXPECT_EQ(form.onbPage->currentIndex(), cPAGE_WAIT);
  EXPECT_EQ(form.Page1->lvwComport->topLevelItemCount(), 0);
  ASSERT_TRUE(tz8::test::WaitFor([&] { return form.onbPage->currentIndex() == cPAGE_LIST; }, 30000));
  // The select page's close button hides the form even while the list page is current.
  form.Page0->btnClose->click();
  EXPECT_FALSE(form.isVisible());
}

// Every button of the finder's pages shows its symbol as an icon or in characters its font holds, so that none is
// an empty box on a machine with few fonts.
TEST_F(FinderWindowTest, EveryButtonSymbolIsAnIconOrCharactersOfItsFont) {
  // ButtonSymbolFaults lists the buttons that fail the check, so an empty list means every button
  // passes. The form does not need to be shown for this.
  TForm1 form({});
  EXPECT_EQ(tz8::test::ButtonSymbolFaults(&form), QStringList());
}
