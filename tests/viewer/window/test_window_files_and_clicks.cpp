// The viewer's main window offscreen: damaged data files show what could be read and say so once, opening another
// file over unsaved changes asks as closing does, clicks on legend texts and presses on cursors change nothing,
// and the curve tables' headings fit in every language.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "../ViewerFixtures.h"
#include "ChartEditorPage.h"
#include "ChartWidget.h"
#include "ConfigPage.h"
#include "CrossHair.h"
#include "DataBase.h"
#include "DataFileReadBack.h"
#include "DialogScript.h"
#include "GuiTestSupport.h"
#include "LanguageTable.h"
#include "LanguageText.h"
#include "MainWindow.h"
#include "QStringPrinter.h"
#include "WindowFixture.h"

using namespace tz8;
using namespace tz8::chart;
using namespace tz8::test;
using namespace tz8::viewer;

namespace {

// Each test starts from two channel files written into the fixture's directory: fifteen.qlg, which
// opens with 15 curves, and other.qlg, which opens with 3.
class ViewerWindowFiles : public viewer::test::TViewerWindowTest {
 protected:
  void SetUp() override {
    TViewerWindowTest::SetUp();
    file15 = dir.filePath("fifteen.qlg");
    WriteChannelFile(file15, 15, 2000, 10);
    other = dir.filePath("other.qlg");
    WriteChannelFile(other, 3, 500, 10);
  }
  // Some tests switch the language, and the other tests expect the German texts, so German is set
  // back after every test.
  void TearDown() override { SetLanguage(LanguageTable(), LanguageLastIndex(), cLANG_GERMAN); }

  // The chart is replotted and pending events are run before returning, so legend rectangles and
  // the chart rectangle are valid for the mouse clicks that follow.
  std::unique_ptr<TForm1> Open(const QString& file) {
    auto form = OpenWindow(file);
    form->KeldaChart->ReplotNow();
    QCoreApplication::processEvents();
    return form;
  }

  // Runs f and waits for the load it starts (if any) to end.
  bool RunAndWaitForLoad(TForm1& form, const std::function<void()>& f) {
    bool done = false;
    // The connection is made before f runs, so a FileLoaded emitted while f is still running is
    // not missed.
    auto c = QObject::connect(&form, &TForm1::FileLoaded, [&done](bool) { done = true; });
    f();
    // If no load is running after f, for example after Cancel, the result is true without waiting.
    // Otherwise it waits up to 60000 ms for FileLoaded and returns false on timeout.
    const bool ok = !form.Loading() || WaitFor([&] { return done; }, 60000);
    // The lambda holds a reference to the local done, so it must not stay connected after this
    // call returns.
    QObject::disconnect(c);
    QCoreApplication::processEvents();
    return ok;
  }

  QString file15, other;
};

TEST_F(ViewerWindowFiles, ADamagedFileShowsWhatCouldBeReadAndSaysSoOnce) {
  const std::pair<int, QString> languages[] = {{cLANG_GERMAN, "Datei [%1] ist beschädigt !"},
                                               {cLANG_ENGLISH, "File [%1] is damaged !"}};
  // Every damaged variant is opened once per language, and the expected message text follows the
  // language that is set.
  for (const auto& [language, text] : languages) {
    SetLanguage(LanguageTable(), LanguageLastIndex(), language);
    for (const auto& [name, bytes] : DamagedTwoCurveFiles()) {
      if (name == "item past its block" && language == cLANG_ENGLISH) continue;  // one such case is enough
      SCOPED_TRACE(name.toStdString() + " " + std::to_string(language));
      // Spaces in the case name become underscores in the file name, e.g. "item past its block"
      // gives item_past_its_block.qlg.
      const QString path = dir.filePath(QString(name).replace(' ', '_') + ".qlg");
      ASSERT_TRUE(WriteBytes(path, bytes));
      // Clearing before each open makes the size check below prove exactly one message per damaged
      // file.
      script.ShownDialogs.clear();
      auto form = Open(path);
      ASSERT_EQ(script.ShownDialogs.size(), 1);
      EXPECT_EQ(script.ShownDialogs[0].Text, text.arg(path));
      // Though damaged, the file becomes the current file and appears in the title.
      EXPECT_EQ(form->DataBase().sFilename(), path);
      EXPECT_TRUE(form->windowTitle().contains(path));
      ASSERT_EQ(form->DataBase().Curve_Count(), 2);
      // The readable part must survive: the second curve keeps at least ten points, and its point
      // at index 9 is -9.
      EXPECT_GE(form->FChart->Series(1)->Count(), 10);
      EXPECT_EQ(form->FChart->Series(1)->YValue(9), -9);
      EXPECT_FALSE(form->Modified());
      script.ShownDialogs.clear();
      // No dialog on close shows that loading a damaged file did not mark the window modified and
      // that the message is not repeated.
      EXPECT_TRUE(form->close());
      EXPECT_TRUE(script.ShownDialogs.isEmpty());
    }
  }
  // a whole file opens without a message
  script.ShownDialogs.clear();
  auto form = Open(file15);
  EXPECT_EQ(form->DataBase().Curve_Count(), 15);
  EXPECT_TRUE(script.ShownDialogs.isEmpty());
}

// A file whose records come without a module block (nothing gives their width), opened through the open dialog:
// the viewer says it is damaged, naming the file, and shows no curve.
TEST_F(ViewerWindowFiles, AFileWithoutModuleBlockIsDamaged) {
  const QString noModul = dir.filePath("nomodul.qlg");
  WriteFileWithoutModulBlock(noModul, 1000, 2);
  auto form = Open(other);
  ASSERT_EQ(form->DataBase().Curve_Count(), 3);
  script.ShownDialogs.clear();
  // Scripted answers are used in the order the dialogs appear; the first one picks the damaged
  // file in the open dialog.
  script.Answers = {TDialogAnswer::ChooseFiles({noModul})};
  ASSERT_TRUE(RunAndWaitForLoad(*form, [&] { form->GUI_FileOpen(); }));
  // Two dialogs are expected: the open-file dialog, then the damaged message naming the file.
  ASSERT_EQ(script.ShownDialogs.size(), 2);
  EXPECT_EQ(script.ShownDialogs[0].Kind, dkOpenFile);
  EXPECT_EQ(script.ShownDialogs[1].Text, QStringLiteral("Datei [%1] ist beschädigt !").arg(noModul));
  EXPECT_EQ(form->DataBase().sFilename(), noModul);
  // The name is taken over even though no curve could be read.
  EXPECT_EQ(form->DataBase().Curve_Count(), 0);
}

TEST_F(ViewerWindowFiles, OpeningAnotherFileOverUnsavedChangesAsksAsClosingDoes) {
  // Each case gives the button pressed on the save question, whether the other file ends up open,
  // and whether fifteen.mse gets written.
  struct Case {
    const char* button;
    bool opened, written;
  };
  for (const Case& c : {Case{"Cancel", false, false}, Case{"No", true, false}, Case{"Yes", true, true}}) {
    SCOPED_TRACE(c.button);
    const QString mse = dir.filePath("fifteen.mse");
    // Removing the settings file first makes its existence reflect only this case's answer.
    QFile::remove(mse);
    auto form = Open(file15);
    // Changing the graph scale is what makes the window modified before the open is tried.
    form->GUI_GraphScale();
    ASSERT_TRUE(form->Modified());
    script.ShownDialogs.clear();
    script.Answers = {TDialogAnswer::ChooseFiles({other}), TDialogAnswer::Press(c.button)};
    // With Cancel no load starts, so RunAndWaitForLoad returns at once.
    ASSERT_TRUE(RunAndWaitForLoad(*form, [&] { form->GUI_FileOpen(); }));
    ASSERT_EQ(script.ShownDialogs.size(), 2);
    EXPECT_EQ(script.ShownDialogs[0].Kind, dkOpenFile);
    EXPECT_EQ(script.ShownDialogs[1].Text, "Sollen die aktuellen Einstellungen gespeichert werden ?");
    EXPECT_EQ(script.ShownDialogs[1].DefaultButton, "Yes");
    EXPECT_EQ(QFile::exists(mse), c.written);
    EXPECT_EQ(form->DataBase().sFilename(), c.opened ? other : file15);
    EXPECT_EQ(form->DataBase().Curve_Count(), c.opened ? 3 : 15);
    // Cancel keeps the file with its changes; otherwise the new file opens unchanged and closes without a question
    EXPECT_EQ(form->Modified(), !c.opened);
    EXPECT_EQ(form->windowTitle().endsWith("*]"), !c.opened);
    script.ShownDialogs.clear();
    // Only the Cancel case is still modified, so only that case asks once more on close, answered
    // with No.
    script.Answers = {TDialogAnswer::Press("No")};
    EXPECT_TRUE(form->close());
    EXPECT_EQ(script.ShownDialogs.size(), c.opened ? 0 : 1);
  }
}

TEST_F(ViewerWindowFiles, ARecentFileOverUnsavedChangesAsksToo) {
  { auto first = Open(other); }  // puts the other file into the recent files
  auto form = Open(file15);
  form->GUI_GraphScale();
  ASSERT_TRUE(form->Modified());
  QAction* recent = nullptr;
  // The recent entry is found by its action data, which holds the file path.
  for (QAction* a : form->menFileOpenAgain->actions()) {
    if (a->data().toString() == other) recent = a;
  }
  ASSERT_NE(recent, nullptr);
  script.ShownDialogs.clear();
  script.Answers = {TDialogAnswer::Press("Cancel")};
  recent->trigger();
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs[0].Text, "Sollen die aktuellen Einstellungen gespeichert werden ?");
  // Cancel must not start a load and must keep the file with its changes.
  EXPECT_FALSE(form->Loading());
  EXPECT_EQ(form->DataBase().sFilename(), file15);
  EXPECT_TRUE(form->Modified());
  script.Answers = {TDialogAnswer::Press("No")};
  // The same entry, triggered again and answered with No, now loads the other file and leaves it
  // unmodified.
  ASSERT_TRUE(RunAndWaitForLoad(*form, [&] { recent->trigger(); }));
  EXPECT_EQ(form->DataBase().sFilename(), other);
  EXPECT_FALSE(form->Modified());
}

TEST_F(ViewerWindowFiles, OnlyTheLegendCheckBoxChangesTheWindow) {
  auto form = Open(file15);
  ASSERT_TRUE(form->FChart->Legend().CheckBoxes);
  ASSERT_FALSE(form->Modified());
  // The legend rectangle of series 0 gives the click points: 4 px inside its right end lies on the
  // text, 4 px inside its left end lies on the check box.
  const QRect entry = form->KeldaChart->LegendEntryRect(0);
  ASSERT_FALSE(entry.isEmpty());
  const bool shown = form->FChart->Series(0)->Active();
  // the entry's text: nothing changes
  QTest::mouseClick(form->KeldaChart->PlotWidget(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(entry.right() - 4, entry.center().y()));
  EXPECT_EQ(form->FChart->Series(0)->Active(), shown);
  EXPECT_FALSE(form->Modified());
  // A star in the title would mark unsaved changes.
  EXPECT_FALSE(form->windowTitle().contains('*'));
  // the check box: the curve is switched and the window modified
  QTest::mouseClick(form->KeldaChart->PlotWidget(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(entry.left() + 4, entry.center().y()));
  EXPECT_EQ(form->FChart->Series(0)->Active(), !shown);
  EXPECT_TRUE(form->Modified());
}

TEST_F(ViewerWindowFiles, APressOnACursorDoesNotScroll) {
  auto form = Open(file15);
  QWidget* plot = form->KeldaChart->PlotWidget();
  const QRect r = form->FChart->ChartRect();
  form->spbGraphCursor1->click();
  const double min0 = form->FChart->BottomAxis().Minimum();
  const double left0 = form->FChart->LeftAxis().Minimum();
  // The cursor's x value is turned into a pixel column; the press point lies on that column, 10 px
  // below the top of the chart rectangle.
  const int cx = qRound(form->FChart->BottomAxis().CalcPosValue(form->CrossHair().Cursor(0)->XValue()));
  const QPoint onLine(cx, r.top() + 10);
  // The test relies on this point hitting the cursor line.
  ASSERT_TRUE(form->CrossHair().IsClicked(onLine.x(), onLine.y()));
  // For both buttons, a press on the cursor followed by a drag of 60 px right and 40 px down must
  // neither pan the axes nor move the cursor. The 1.5 px tolerance allows for the rounding of cx.
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    QTest::mousePress(plot, button, Qt::NoModifier, onLine);
    QTest::mouseMove(plot, onLine + QPoint(60, 40));
    QTest::mouseRelease(plot, button, Qt::NoModifier, onLine + QPoint(60, 40));
    EXPECT_EQ(form->FChart->BottomAxis().Minimum(), min0);
    EXPECT_EQ(form->FChart->LeftAxis().Minimum(), left0);
    EXPECT_NEAR(form->FChart->BottomAxis().CalcPosValue(form->CrossHair().Cursor(0)->XValue()), cx, 1.5);
    EXPECT_FALSE(form->Modified());
  }
  // away from the cursor the right button still scrolls
  const QPoint away(cx < r.center().x() ? r.right() - 40 : r.left() + 40, r.center().y());
  QTest::mousePress(plot, Qt::RightButton, Qt::NoModifier, away);
  QTest::mouseMove(plot, away + QPoint(-30, 0));
  QTest::mouseRelease(plot, Qt::RightButton, Qt::NoModifier, away + QPoint(-30, 0));
  // Scrolling shifts the bottom axis and marks the window modified.
  EXPECT_NE(form->FChart->BottomAxis().Minimum(), min0);
  EXPECT_TRUE(form->Modified());
}

TEST_F(ViewerWindowFiles, CurveTableHeadingsFitInEveryLanguage) {
  for (int language : {cLANG_GERMAN, cLANG_ENGLISH, cLANG_FRENCH}) {
    SCOPED_TRACE(language);
    SetLanguage(LanguageTable(), LanguageLastIndex(), language);
    // A new window is built for each language so its table headings use that language's texts.
    TForm1 form{QStringList()};
    const QString text = GetLanguageText(rsCfgLineWidth);
    for (QHeaderView* h :
         {form.CfgPage()->otbCurveCfg->horizontalHeader(), form.ChartEditor->tblSeries->horizontalHeader()}) {
      // The column is found by its heading text; if no heading matches, column stays -1 and the
      // assertion below fails.
      int column = -1;
      for (int c = 0; c < h->count(); ++c) {
        if (h->model()->headerData(c, Qt::Horizontal).toString() == text) column = c;
      }
      ASSERT_GE(column, 0);
      // The section must hold the text plus the header margin on both sides, e.g. an 80 px text
      // with a 4 px margin needs at least 88 px.
      const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
      EXPECT_GE(h->sectionSize(column), QFontMetrics(h->font()).horizontalAdvance(text) + 2 * margin)
          << text.toStdString();
    }
  }
}

}  // namespace
