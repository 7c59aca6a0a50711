// The viewer's main window offscreen, driven through the dialog seam and synthetic mouse events: opening a file
// from the command line, the caption with "*", the close question with Yes, No and Cancel, closing during a load,
// the recent files and the choice of the display settings, zoom and undo on the chart, notes, the chart editor,
// and files a user may hand the viewer that are damaged, cut off, empty or odd. Screenshots go to
// build/screenshots/.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "../ViewerFixtures.h"
#include "ChartEditorPage.h"
#include "ChartWidget.h"
#include "ConfigPage.h"
#include "CrossHair.h"
#include "DataBase.h"
#include "DialogScript.h"
#include "GuiTestSupport.h"
#include "KeldaRegSettings.h"
#include "LanguageTable.h"
#include "LanguageText.h"
#include "MainWindow.h"
#include "QStringPrinter.h"
#include "WheelTestSupport.h"
#include "WindowFixture.h"
#include "ZoomAndScroll.h"

using namespace tz8;
using namespace tz8::chart;
using namespace tz8::test;
using namespace tz8::viewer;

namespace {

// Adds a fifteen-channel data file, written afresh for each test inside the fixture's temporary
// folder. The window tests open it.
class ViewerWindow : public viewer::test::TViewerWindowTest {
 protected:
  // The base SetUp runs first. It points the settings store into the temporary folder and resets
  // the settings, so the file and any .mse beside it never outlive one test.
  void SetUp() override {
    TViewerWindowTest::SetUp();
    file15 = dir.filePath("fifteen.qlg");
    WriteChannelFile(file15, 15, 2000, 10);
  }

  // A window with the file opened as the command line does, shown, loaded and drawn.
  std::unique_ptr<TForm1> Open(const QString& file) {
    // OpenWindow returns only after FileLoaded. The forced replot then lays out the chart, so
    // ChartRect and label rectangles are valid before any mouse position is computed from them.
    auto form = OpenWindow(file);
    form->KeldaChart->ReplotNow();
    QCoreApplication::processEvents();
    return form;
  }

  // Synthetic mouse events go to this widget. Points taken from PlotRect are used in its
  // coordinates.
  QWidget* Plot(TForm1& form) { return form.KeldaChart->PlotWidget(); }
  QRect PlotRect(TForm1& form) { return form.FChart->ChartRect(); }

  // Note mode on, then a left click on empty chart space answered in the note dialog with text.
  void InsertNoteByMouse(TForm1& form, QPoint pos, const QString& text) {
    // Note mode is switched on only when the notes series is not active yet. AppIdle runs after
    // each step so the text button's enabled and checked states follow the mode before they are
    // read.
    if (!form.Marks()->Active()) form.menGraphNoteClick();
    form.AppIdle();
    ASSERT_TRUE(form.spbTextModify->isEnabled());
    if (!form.spbTextModify->isChecked()) form.spbTextModify->click();
    form.AppIdle();
    // The handler must be installed before the click, because the note dialog opens from within
    // that click. The handler fills the "Edit" field and presses the dialog's default button.
    WhenModalShown([text](QWidget* dlg) {
      dlg->findChild<QLineEdit*>("Edit")->setText(text);
      for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
        if (b->isDefault()) b->click();
      }
    });
    // Clicking empty chart space in text mode is what asks for a new note.
    QTest::mouseClick(Plot(form), Qt::LeftButton, Qt::NoModifier, pos);
  }

  QString file15;
};

// Opens the file as the command line does, then checks the state after loading: 15 curves on the
// main page, an unmodified caption, and the file first in the recent files.
TEST_F(ViewerWindow, OpensAFifteenChannelFileFromTheCommandLine) {
  auto form = Open(file15);
  EXPECT_EQ(form->DataBase().Curve_Count(), 15);
  EXPECT_EQ(form->onbWork->currentIndex(), cWORK_MAIN);
  EXPECT_EQ(form->MenuMode(), 0);
  EXPECT_TRUE(form->windowTitle().startsWith("Log-Tz8 Viewer V"));
  EXPECT_TRUE(form->windowTitle().endsWith(" [" + file15 + "]")) << form->windowTitle().toStdString();
  EXPECT_FALSE(form->Modified());
  EXPECT_FALSE(form->spbFileSave->isEnabled());
  EXPECT_EQ(form->RecentFiles().Items(), QStringList{file15});
  EXPECT_TRUE(script.ShownDialogs.isEmpty());
  EXPECT_TRUE(form->FChart->LeftAxis().Visible());
  // 15 curve series plus one series for the notes gives 16.
  EXPECT_EQ(form->FChart->SeriesCount(), 16);                 // the curves and the notes series after them
  EXPECT_EQ(form->FChart->LegendText(3), "LOG1234, C3, °C");  // serial, channel and unit
  EXPECT_EQ(form->StatusText(), GetLanguageText(rsZoomHint));

  // every curve shown (as ticking them in the legend does), both cursors and a note, for the screenshot
  for (int i = 1; i < 15; ++i) form->DataBase().Curve_AxisSet(i, 1);
  form->spbGraphCursor1->click();
  form->spbGraphCursor2->click();
  EXPECT_EQ(form->CrossHair().GetActive(0), 0);
  EXPECT_EQ(form->CrossHair().GetActive(1), 0);
  EXPECT_TRUE(form->Label1->text().startsWith("X1="));
  EXPECT_TRUE(form->Label5->text().startsWith("X2-X1=")) << form->Label5->text().toStdString();
  const QRect r = PlotRect(*form);
  // The note goes a quarter of the plot width left of the centre and a third of its height above
  // it.
  InsertNoteByMouse(*form, r.center() + QPoint(-r.width() / 4, -r.height() / 3), "Tür geöffnet");
  ASSERT_EQ(form->Marks()->Count(), 1);
  EXPECT_EQ(form->Marks()->MarkText(0), "Tür geöffnet");
  // Adding a note marks the window modified, which shows as "*" just before the closing bracket of
  // the caption.
  EXPECT_TRUE(form->windowTitle().endsWith(file15 + "*]")) << form->windowTitle().toStdString();
  // A second click on the checked text button leaves text mode before the screenshot.
  form->spbTextModify->click();
  form->AppIdle();
  form->KeldaChart->ReplotNow();
  EXPECT_TRUE(SaveScreenshot(form.get(), "viewer_chart_page"));
}

// With no argument, or with two, no load starts and no file name appears. A single name that does
// not exist gives the "cannot be opened" box and leaves the recent files empty.
TEST_F(ViewerWindow, ArgumentsOtherThanOneOpenNothing) {
  for (const QStringList& args : {QStringList{}, QStringList{file15, file15}}) {
    TForm1 form(args);
    form.show();
    // The short wait lets the shown window start a load if it were going to start one.
    QTest::qWait(50);
    EXPECT_FALSE(form.Loading());
    EXPECT_TRUE(form.DataBase().sFilename().isEmpty());
    EXPECT_FALSE(form.windowTitle().contains('['));
  }
  TForm1 form({dir.filePath("missing.qlg")});
  form.show();
  // The wait needs both the error box and the end of the load. A test that checked only the box
  // could race the load's teardown.
  ASSERT_TRUE(WaitFor([&] { return !script.ShownDialogs.isEmpty() && !form.Loading(); }, 30000));
  EXPECT_EQ(script.ShownDialogs[0].Text, "Datei [" + dir.filePath("missing.qlg") + "] kann nicht geöffnet werden !");
  EXPECT_EQ(form.onbWork->currentIndex(), cWORK_MAIN);
  EXPECT_TRUE(form.DataBase().sFilename().isEmpty());
  EXPECT_TRUE(form.RecentFiles().Items().isEmpty());
}

// Each case answers the close question with one button. Cancel keeps the window; No closes without
// writing; Yes closes and writes the display settings beside the file.
TEST_F(ViewerWindow, CloseQuestionWritesTheSettingsOnlyOnYes) {
  struct Case {
    const char* button;
    bool closed, written;
  };
  for (const Case& c : {Case{"Cancel", false, false}, Case{"No", true, false}, Case{"Yes", true, true}}) {
    SCOPED_TRACE(c.button);
    const QString mse = dir.filePath("fifteen.mse");
    // Removing the .mse first means its existence afterwards shows what this case's answer did.
    QFile::remove(mse);
    auto form = Open(file15);
    const QRect r = PlotRect(*form);
    InsertNoteByMouse(*form, r.center(), "Notiz");
    ASSERT_TRUE(form->Modified());
    script.ShownDialogs.clear();
    // The dialog seam answers the next question with this button.
    script.Answers = {TDialogAnswer::Press(c.button)};
    EXPECT_EQ(form->close(), c.closed);
    ASSERT_EQ(script.ShownDialogs.size(), 1);
    EXPECT_EQ(script.ShownDialogs[0].Text, "Sollen die aktuellen Einstellungen gespeichert werden ?");
    EXPECT_EQ(script.ShownDialogs[0].DefaultButton, "Yes");
    EXPECT_EQ(QFile::exists(mse), c.written);
    // After Yes, reopening the file reads the note back from the written settings. The window then
    // starts unmodified, with note mode active.
    if (c.written) {
      // the note comes back with the file
      form.reset();
      auto again = Open(file15);
      ASSERT_EQ(again->Marks()->Count(), 1);
      EXPECT_EQ(again->Marks()->MarkText(0), "Notiz");
      EXPECT_TRUE(again->Marks()->Active());
      EXPECT_FALSE(again->Modified());
    }
  }
}

TEST_F(ViewerWindow, UnmodifiedWindowClosesWithoutQuestion) {
  auto form = Open(file15);
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(script.ShownDialogs.isEmpty());
}

// Cancelling the Open dialog must not touch the current file. The file name, the modified flag,
// the "*" in the caption and the enabled save button all stay.
TEST_F(ViewerWindow, CancellingOpenKeepsTheModifiedState) {
  auto form = Open(file15);
  // Autoscaling alone is enough to mark the window modified.
  form->GUI_GraphScale();
  EXPECT_TRUE(form->Modified());
  EXPECT_TRUE(form->menFileSave->isEnabled());
  script.Answers = {TDialogAnswer::Cancel()};
  form->GUI_FileOpen();
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs[0].Kind, dkOpenFile);
  EXPECT_TRUE(form->Modified());
  EXPECT_TRUE(form->windowTitle().endsWith("*]"));
  EXPECT_TRUE(form->spbFileSave->isEnabled());
  EXPECT_EQ(form->DataBase().sFilename(), file15);
  // a later close still asks
  script.ShownDialogs.clear();
  script.Answers = {TDialogAnswer::Press("Cancel")};
  EXPECT_FALSE(form->close());
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs[0].Text, "Sollen die aktuellen Einstellungen gespeichert werden ?");
}

// While the window is modified, saving as a template shows exactly one box, asking to save the
// file first, and opens no file dialog.
TEST_F(ViewerWindow, SaveAsTemplateWhileModifiedOnlyAsksToSave) {
  auto form = Open(file15);
  form->GUI_GraphScale();
  form->GUI_FileTemplateSave();
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs[0].Text, "Bitte zuerst die Datei speichern !");
}

// The 300000-record file keeps the load running long enough to close during it. The first close
// stops the load and keeps the window. Once the load has ended, no file and no series remain, and
// a second close succeeds.
TEST_F(ViewerWindow, ClosingDuringALoad) {
  const QString big = dir.filePath("big.qlg");
  WriteChannelFile(big, 15, 300000);
  TForm1 form({big});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.Loading(); }, 10000));
  // While loading, the work area shows the progress page and the menus are in mode 1.
  EXPECT_EQ(form.onbWork->currentIndex(), cWORK_PROGRESS);
  EXPECT_EQ(form.MenuMode(), 1);
  EXPECT_FALSE(form.close());  // stops the load, keeps the window
  EXPECT_TRUE(form.isVisible());
  ASSERT_TRUE(WaitFor([&] { return !form.Loading(); }, 30000));
  EXPECT_EQ(form.onbWork->currentIndex(), cWORK_MAIN);
  EXPECT_TRUE(form.DataBase().sFilename().isEmpty());
  EXPECT_EQ(form.FChart->SeriesCount(), 0);
  EXPECT_TRUE(script.ShownDialogs.isEmpty());
  EXPECT_TRUE(form.close());  // a second close proceeds
}

// Two closes in a row during a load. The stopped load must end without leaving the window
// half-closed. Either the window has gone or the load has ended with no file.
TEST_F(ViewerWindow, SecondCloseWhileTheStoppedLoadEndsClosesAfterIt) {
  const QString big = dir.filePath("big.qlg");
  WriteChannelFile(big, 15, 300000);
  TForm1 form({big});
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.Loading(); }, 10000));
  EXPECT_FALSE(form.close());
  // The load may already have ended after the first close. The second close is only checked while
  // it is still running.
  if (form.Loading()) {
    EXPECT_FALSE(form.close());  // the model stays until the thread has answered for the last time
  }
  // Each wait accepts a hidden window, because the window may close as soon as the stopped load
  // ends.
  ASSERT_TRUE(WaitFor([&] { return !form.isVisible() || !form.Loading(); }, 30000));
  ASSERT_TRUE(WaitFor([&] { return !form.isVisible() || form.DataBase().sFilename().isEmpty(); }, 30000));
}

// Checks the recent files list on its own: newest first, a repeated name moves to the top, and
// names differing only in case stay apart. Then it checks loading from and storing to the ten
// stored slots.
TEST_F(ViewerWindow, RecentFilesTable) {
  struct Case {
    const char* name;
    QStringList adds;
    QStringList expected;
  };
  QStringList eleven;
  for (int i = 0; i < 11; ++i) eleven << QString("/d/f%1.qlg").arg(i);
  QStringList lastTen;
  // Eleven names f0 to f10 are added. Only the last ten remain, newest first: f10 down to f1, with
  // f0 pushed out.
  for (int i = 10; i >= 1; --i) lastTen << QString("/d/f%1.qlg").arg(i);
  const Case cases[] = {
      {"newest first", {"/d/a.qlg", "/d/b.qlg"}, {"/d/b.qlg", "/d/a.qlg"}},
      {"a duplicate moves to the top", {"/d/a.qlg", "/d/b.qlg", "/d/a.qlg"}, {"/d/a.qlg", "/d/b.qlg"}},
      {"case counts", {"/d/a.qlg", "/d/A.qlg"}, {"/d/A.qlg", "/d/a.qlg"}},
      {"an eleventh pushes the oldest out", eleven, lastTen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRecentFiles recent;
    for (const QString& f : c.adds) recent.AddRecentFile(f);
    EXPECT_EQ(recent.Items(), c.expected);
  }
  // stored File0..File9 with File3 missing on disk: nine entries, File0 on top
  TRecentFiles::TStored stored;
  for (int i = 0; i < 10; ++i) {
    stored[i] = dir.filePath(QString("r%1.qlg").arg(i));
    if (i != 3) QFile(stored[i]).open(QIODevice::WriteOnly);
  }
  stored[9] = stored[0];  // an exact duplicate is folded
  TRecentFiles recent;
  recent.LoadRecentFiles(stored);
  // Ten slots give 8 entries: r3 is skipped because its file does not exist, and slot 9 repeats
  // slot 0 and is folded into it.
  ASSERT_EQ(recent.Count(), 8);
  EXPECT_EQ(recent.Items().front(), stored[0]);
  EXPECT_EQ(recent.Items()[1], stored[1]);
  EXPECT_EQ(recent.Items()[2], stored[2]);
  // Position 3 holds slot 4's name because slot 3 was skipped.
  EXPECT_EQ(recent.Items()[3], stored[4]);
  // Storing fills the ten slots from the top. Slots after the 8 entries come back empty.
  const TRecentFiles::TStored back = recent.StoreRecentFiles();
  EXPECT_EQ(back[0], stored[0]);
  EXPECT_TRUE(back[8].isEmpty());
  EXPECT_TRUE(back[9].isEmpty());

  // the window loads them at start, adds each opened file and stores them when it is destroyed
  RegViewer.sRegViewerFiles = stored;
  {
    auto form = Open(file15);
    ASSERT_EQ(form->RecentFiles().Count(), 9);
    EXPECT_EQ(form->RecentFiles().Items().front(), file15);
    EXPECT_EQ(form->menFileOpenAgain->actions().size(), 9);
    EXPECT_EQ(form->menFileOpenAgain->actions()[0]->data().toString(), file15);
  }
  // The form was destroyed at the end of the block above, which stored the list: file15 first, the
  // former top entry second, and slot 9 empty.
  EXPECT_EQ(RegViewer.sRegViewerFiles[0], file15);
  EXPECT_EQ(RegViewer.sRegViewerFiles[1], stored[0]);
  EXPECT_TRUE(RegViewer.sRegViewerFiles[9].isEmpty());
}

// A file named on the command line relative to the folder the viewer starts in is held by its full name: the caption
// and the recent files show it (the name that still finds the file from any other folder), as for a file chosen in
// the Open dialog.
TEST_F(ViewerWindow, ARelativeNameFromTheCommandLineBecomesTheFullName) {
  // "sub" must exist so that "sub/../fifteen.qlg" resolves to the file.
  ASSERT_TRUE(QDir().mkpath(dir.filePath("sub")));
  // The guard restores the current folder when the test ends, even when an ASSERT returns early.
  struct TCurrentFolderBack {
    QString before = QDir::currentPath();
    ~TCurrentFolderBack() { QDir::setCurrent(before); }
  } back;
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  for (const char* typed : {"fifteen.qlg", "./fifteen.qlg", "sub/../fifteen.qlg"}) {
    SCOPED_TRACE(typed);
    auto form = Open(typed);
    EXPECT_EQ(form->DataBase().Curve_Count(), 15);
    EXPECT_EQ(form->DataBase().sFilename(), file15);
    EXPECT_TRUE(form->windowTitle().endsWith(" [" + file15 + "]")) << form->windowTitle().toStdString();
    ASSERT_GE(form->RecentFiles().Count(), 1);
    EXPECT_EQ(form->RecentFiles().Items().front(), file15);
    EXPECT_EQ(form->menFileOpenAgain->actions()[0]->data().toString(), file15);
  }
  // All three spellings became the same full name, so the recent files hold one entry and slot 1
  // is empty.
  EXPECT_EQ(RegViewer.sRegViewerFiles[0], file15);
  EXPECT_TRUE(RegViewer.sRegViewerFiles[1].isEmpty());
}

// Three cases for where the display settings come from: the .mse beside the file wins over the
// template, and the template wins over the defaults. The chart title read from [General] shows
// which one the window used.
TEST_F(ViewerWindow, DisplaySettingsPrecedence) {
  const QString own = dir.filePath("fifteen.mse");
  const QString tmpl = dir.filePath("template.mse");
  auto writeMse = [](const QString& path, const QString& title) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Writes a minimal settings file with CRLF line ends, holding only the title.
    f.write(QString("[General]\r\nTitle=\"%1\"\r\n").arg(title).toLatin1());
  };
  struct Case {
    const char* name;
    bool ownFile, templateFile;
    TSettingsSource source;
    QString title;
  };
  const Case cases[] = {
      {"own file first", true, true, TSettingsSource::ssOwnFile, "Own"},
      {"then the template", false, true, TSettingsSource::ssTemplate, "Template"},
      {"then the defaults", false, false, TSettingsSource::ssDefaults, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(own);
    QFile::remove(tmpl);
    if (c.ownFile) writeMse(own, "Own");
    if (c.templateFile) writeMse(tmpl, "Template");
    // The template path is also set in the settings, so the window opened below sees the same
    // template as the direct call.
    RegGeneral.sRegTemplateFile = tmpl;
    QString chosen;
    // ChooseDisplaySettings reports which source applies and writes the chosen path into `chosen`.
    EXPECT_EQ(ChooseDisplaySettings(file15, ".mse", tmpl, chosen), c.source);
    auto form = Open(file15);
    EXPECT_EQ(form->FChart->Title().Text.join(""), c.title);
    EXPECT_FALSE(form->Modified());
  }
}

// Drags from a quarter of the plot width to half of it, then checks the bottom axis. For an axis
// from 0 to 100, the zoom must give roughly 25 to 50, within 1 (a hundredth of the span). The redo
// button then restores the original range exactly and becomes disabled again.
TEST_F(ViewerWindow, ZoomAndUndoWithTheMouse) {
  auto form = Open(file15);
  QWidget* plot = Plot(*form);
  const QRect r = PlotRect(*form);
  const double min0 = form->FChart->BottomAxis().Minimum();
  const double max0 = form->FChart->BottomAxis().Maximum();
  const QPoint a = r.topLeft() + QPoint(r.width() / 4, r.height() / 4);
  const QPoint b = r.topLeft() + QPoint(r.width() / 2, r.height() * 3 / 4);
  QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, a);
  QTest::mouseMove(plot, b);
  // While the button is held, a zoom rectangle is visible and the X2 label already shows a value.
  EXPECT_TRUE(form->ZoomAndScroll().RectVisible());
  EXPECT_TRUE(form->Label3->text().startsWith("X2=")) << form->Label3->text().toStdString();
  QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, b);
  const double min1 = form->FChart->BottomAxis().Minimum();
  const double max1 = form->FChart->BottomAxis().Maximum();
  EXPECT_NEAR(min1, min0 + (max0 - min0) / 4, (max0 - min0) / 100);
  EXPECT_NEAR(max1, min0 + (max0 - min0) / 2, (max0 - min0) / 100);
  EXPECT_TRUE(form->Modified());
  EXPECT_TRUE(form->spbGraphRedo->isEnabled());
  form->KeldaChart->ReplotNow();
  EXPECT_TRUE(SaveScreenshot(form.get(), "viewer_zoomed"));
  form->spbGraphRedo->click();
  EXPECT_EQ(form->FChart->BottomAxis().Minimum(), min0);
  EXPECT_EQ(form->FChart->BottomAxis().Maximum(), max0);
  EXPECT_FALSE(form->spbGraphRedo->isEnabled());

  // a fixed bottom axis stays; autoscale raises every fixed-axis button
  form->spbGraphAxisBottom->click();
  EXPECT_TRUE(form->ZoomAndScroll().bFixBottom());
  QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, a);
  QTest::mouseMove(plot, b);
  QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, b);
  EXPECT_EQ(form->FChart->BottomAxis().Minimum(), min0);
  form->spbGraphScale->click();
  EXPECT_FALSE(form->spbGraphAxisBottom->isChecked());
  EXPECT_FALSE(form->menGraphAxisBottom->isChecked());
  EXPECT_FALSE(form->ZoomAndScroll().IsFixed());

  // dragging a cursor moves it without touching the axes
  form->spbGraphCursor1->click();
  const double bottomMin = form->FChart->BottomAxis().Minimum();
  // cx is the pixel column of cursor 0. Pressing on that line, 10 pixels below the top, grabs the
  // cursor instead of starting a zoom.
  const int cx = qRound(form->FChart->BottomAxis().CalcPosValue(form->CrossHair().Cursor(0)->XValue()));
  const QPoint onLine(cx, r.top() + 10);
  QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, onLine);
  QTest::mouseMove(plot, onLine + QPoint(50, 0));
  QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, onLine + QPoint(50, 0));
  // After a 50-pixel drag the cursor must sit within 1.5 pixels of cx + 50. The unchanged axis
  // minimum shows that no zoom or scroll happened.
  EXPECT_NEAR(form->FChart->BottomAxis().CalcPosValue(form->CrossHair().Cursor(0)->XValue()), cx + 50, 1.5);
  EXPECT_EQ(form->FChart->BottomAxis().Minimum(), bottomMin);
}

// A plain click on an axis stays on the chart. Ctrl on an axis, or Shift on the title, opens the
// configuration view. Entering that view marks the window modified.
TEST_F(ViewerWindow, ModifierClicksOpenConfigurationTabs) {
  auto form = Open(file15);
  form->GUI_GraphClickAxis(1, Qt::NoModifier);
  EXPECT_EQ(form->onbView->currentIndex(), cVIEW_GRAPH);
  form->GUI_GraphClickAxis(1, Qt::ControlModifier);
  EXPECT_EQ(form->onbView->currentIndex(), cVIEW_CFG);
  EXPECT_EQ(form->MenuMode(), 0);
  EXPECT_TRUE(form->menViewCfg->isChecked());
  EXPECT_TRUE(form->Modified());  // entering the configuration view
  form->menViewGraph->trigger();
  EXPECT_EQ(form->onbView->currentIndex(), cVIEW_GRAPH);
  form->GUI_GraphClickTitle(Qt::ShiftModifier);
  EXPECT_EQ(form->onbView->currentIndex(), cVIEW_CFG);
}

// Every curve is put on axis 2, and the settings are stored and applied until the left axis is
// hidden, as the assert checks. Asking for notes then shows one box, note mode stays off, and the
// text button stays disabled.
TEST_F(ViewerWindow, NotesNeedTheLeftAxis) {
  auto form = Open(file15);
  for (int i = 0; i < form->DataBase().Curve_Count(); ++i) form->DataBase().Curve_AxisSet(i, 2);
  form->DataBase().Ini_Store(-1);
  form->DataBase().Ini_Update();
  ASSERT_FALSE(form->FChart->LeftAxis().Visible());
  form->menGraphNoteClick();
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs[0].Text, "Bitte zuerst die linke Y-Achse aktivieren !");
  EXPECT_FALSE(form->Marks()->Active());
  form->AppIdle();
  EXPECT_FALSE(form->spbTextModify->isEnabled());
}

// Asks for a note near the window's bottom-right corner. The dialog must be moved inside the
// window's frame, and its field must accept 255 characters: 256 typed leaves 255.
TEST_F(ViewerWindow, NoteDialogStaysInsideTheWindowAndLimitsItsText) {
  auto form = Open(file15);
  form->menGraphNoteClick();
  form->AppIdle();
  form->spbTextModify->click();
  form->AppIdle();
  QString seen;
  int maxLength = 0;
  WhenModalShown([&](QWidget* dlg) {
    auto* edit = dlg->findChild<QLineEdit*>("Edit");
    maxLength = edit->maxLength();
    edit->setText(QString(256, 'x'));
    seen = edit->text();
    for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
      if (b->isDefault()) b->click();
    }
  });
  // Two pixels inside the frame's corner, so a dialog placed there unmoved would stick out of the
  // window.
  const QPoint corner = form->frameGeometry().bottomRight() - QPoint(2, 2);
  QString text;
  EXPECT_TRUE(form->NoteTextQuery(corner, "Neue Notiz", text));
  EXPECT_EQ(maxLength, 255);
  EXPECT_EQ(text.size(), 255);
  EXPECT_TRUE(form->frameGeometry().contains(form->LastNoteDialogRect())) << form->LastNoteDialogRect().x();
}

// A note's label can be dragged, and the right-click menu changes or deletes the note. A drag by
// (40, 30) pixels must move the note's point by the same pixels, within 1.5.
TEST_F(ViewerWindow, NoteEditDeleteAndDrag) {
  auto form = Open(file15);
  const QRect r = PlotRect(*form);
  InsertNoteByMouse(*form, r.center(), "erste");
  ASSERT_EQ(form->Marks()->Count(), 1);
  form->KeldaChart->ReplotNow();
  // The label rectangle is looked up by the notes series' index in the chart.
  const int marks = form->FChart->SeriesIndexOf(form->Marks());
  QRect label = form->KeldaChart->MarkRectOf(marks, 0);
  ASSERT_FALSE(label.isEmpty());
  const double x0 = form->Marks()->XValue(0);
  const double y0 = form->Marks()->YValue(0);

  // dragging the label moves the note's point by the same distance
  QWidget* plot = Plot(*form);
  QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, label.center());
  QTest::mouseMove(plot, label.center() + QPoint(40, 30));
  QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, label.center() + QPoint(40, 30));
  ASSERT_EQ(form->Marks()->Count(), 1);
  EXPECT_NEAR(form->FChart->BottomAxis().CalcPosValue(form->Marks()->XValue(0)),
              form->FChart->BottomAxis().CalcPosValue(x0) + 40, 1.5);
  EXPECT_NEAR(form->FChart->LeftAxis().CalcPosValue(form->Marks()->YValue(0)),
              form->FChart->LeftAxis().CalcPosValue(y0) + 30, 1.5);

  // a right click on the label offers change and delete
  form->KeldaChart->ReplotNow();
  // The label moved with the drag, so its rectangle is taken again after a fresh replot.
  label = form->KeldaChart->MarkRectOf(marks, 0);
  WhenModalShown([](QWidget* dlg) {
    dlg->findChild<QLineEdit*>("Edit")->setText("zweite");
    for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
      if (b->isDefault()) b->click();
    }
  });
  // The right click must show the popup. The popup is then closed and its triggered signal emitted
  // with the action, which stands for picking that item. The dialog handler above answers the
  // change.
  QTest::mouseClick(plot, Qt::RightButton, Qt::NoModifier, label.center());
  ASSERT_TRUE(form->PopupMenu2->isVisible());
  form->PopupMenu2->close();
  emit form->PopupMenu2->triggered(form->pop2Modify);
  EXPECT_EQ(form->Marks()->MarkText(0), "zweite");
  QTest::mouseClick(plot, Qt::RightButton, Qt::NoModifier, label.center());
  form->PopupMenu2->close();
  emit form->PopupMenu2->triggered(form->pop2Delete);
  EXPECT_EQ(form->Marks()->Count(), 0);
}

// The extended flag makes the chart editor reachable. In the editor, the title and grid settings
// reach the chart directly; leaving it returns to the main page with the window modified.
TEST_F(ViewerWindow, ChartEditorPage) {
  RegViewer.bRegViewerExtended = true;
  auto form = Open(file15);
  EXPECT_TRUE(form->menGraphExtended->isVisible());
  form->menGraphExtended->trigger();
  EXPECT_EQ(form->onbWork->currentIndex(), cWORK_EDITOR);
  EXPECT_EQ(form->MenuMode(), 2);
  TChartEditorPage& editor = *form->ChartEditor;
  EXPECT_EQ(editor.tblSeries->rowCount(), 15);
  // Adds an annotation at (120, 60). The double click further down aims at (128, 66), inside its
  // box.
  TAnnotationTool* tool = editor.AddAnnotation("Hinweis", 120, 60);
  ASSERT_NE(tool, nullptr);
  editor.edtTitle->setText("Transport");
  // setText alone does not emit editingFinished, so the signal is emitted here to apply the title.
  emit editor.edtTitle->editingFinished();
  EXPECT_EQ(form->FChart->Title().Text, QStringList{"Transport"});
  // The axis row at index 1 drives the left axis's grid, as the following check shows.
  editor.AxisRows[1].chkGrid->setChecked(true);
  EXPECT_TRUE(form->FChart->LeftAxis().GridVisible());
  EXPECT_TRUE(SaveScreenshot(form.get(), "viewer_chart_editor"));
  form->btnGraphEditorOK->click();
  EXPECT_EQ(form->onbWork->currentIndex(), cWORK_MAIN);
  EXPECT_TRUE(form->Modified());

  // in note mode a double click on the annotation edits its text
  form->menGraphNoteClick();
  form->AppIdle();
  form->spbTextModify->click();
  form->AppIdle();
  form->KeldaChart->ReplotNow();
  WhenModalShown([](QWidget* dlg) {
    // Double-clicking an annotation in note mode opens the same dialog as inserting a note, titled
    // "Text einfügen".
    EXPECT_EQ(dlg->windowTitle(), "Text einfügen");
    dlg->findChild<QLineEdit*>("Edit")->setText("geändert");
    for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
      if (b->isDefault()) b->click();
    }
  });
  QTest::mouseDClick(Plot(*form), Qt::LeftButton, Qt::NoModifier, QPoint(128, 66));
  EXPECT_EQ(tool->Text(), "geändert");
  // Deleting the only annotation empties the editor's tool list.
  editor.DeleteAnnotation(0);
  EXPECT_EQ(editor.lstTools->count(), 0);
}

TEST_F(ViewerWindow, WheelOverAnUnfocusedFieldChangesNothing) {
  // The configuration's general tab and the chart editor's curve table (filled when the editor opens): the wheel
  // over a field without the focus changes nothing, and over the table it scrolls the table; a field clicked into
  // takes the wheel.
  RegViewer.bRegViewerExtended = true;
  auto form = Open(file15);
  // Ctrl+C opens the configuration page.
  QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
  ASSERT_EQ(form->onbView->currentWidget(), form->CfgPage());
  TConfigPage& page = *form->CfgPage();
  page.pclCfg->setCurrentIndex(0);
  QSpinBox* size = page.osfCfgFontSize[0];
  QComboBox* fontStyle = page.cbxCfgFontStyle[0];
  fontStyle->setCurrentIndex(1);
  const int sizeBefore = size->value();
  TurnWheel(size, 1);
  TurnWheel(fontStyle, -1);
  EXPECT_EQ(size->value(), sizeBefore);
  EXPECT_EQ(fontStyle->currentIndex(), 1);
  // The click lands 8 pixels in from the field's left edge, giving the spin box focus. After that
  // it takes the wheel.
  QTest::mouseClick(size, Qt::LeftButton, {}, QPoint(8, size->height() / 2));
  ASSERT_TRUE(size->hasFocus());
  TurnWheel(size, 1);
  EXPECT_EQ(size->value(), sizeBefore + 1);

  form->spbViewGraph->click();
  ASSERT_EQ(form->onbView->currentIndex(), cVIEW_GRAPH);
  form->menGraphExtended->trigger();
  ASSERT_EQ(form->onbWork->currentIndex(), cWORK_EDITOR);
  QTableWidget* table = form->ChartEditor->tblSeries;
  QCoreApplication::processEvents();
  QScrollBar* bar = table->verticalScrollBar();
  // Without a scrollable table, the scroll check at the end would prove nothing.
  ASSERT_GT(bar->maximum(), 0) << "the curve table does not scroll";
  // Takes the row in the middle of the viewport; its columns 2 and 3 hold the width spin box and
  // the line-style box.
  const int row = table->rowAt(table->viewport()->height() / 2);
  auto* width = qobject_cast<QSpinBox*>(table->cellWidget(row, 2));
  auto* lineStyle = qobject_cast<QComboBox*>(table->cellWidget(row, 3));
  ASSERT_TRUE(width != nullptr && lineStyle != nullptr);
  const int widthBefore = width->value(), styleBefore = lineStyle->currentIndex();
  const int top = bar->value();
  TurnWheel(width, 1);
  TurnWheel(lineStyle, -1);
  TurnWheel(lineStyle, -1);
  EXPECT_EQ(width->value(), widthBefore);
  EXPECT_EQ(lineStyle->currentIndex(), styleBefore);
  // The curve's width in the model is also unchanged, not only the widget. The larger scroll value
  // shows the wheel went to the table instead.
  EXPECT_EQ(form->DataBase().Curve_WidthGet(row), widthBefore);
  EXPECT_GT(bar->value(), top);
}

// Each case writes a file that a user might hand the viewer. The file must open without a crash.
// `loads` tells whether a file name is held afterwards; files that do not load show at least one
// box. The cursors, autoscale, a zoom drag and a replot are then run on whatever was loaded.
TEST_F(ViewerWindow, OddFilesOpenWithoutACrash) {
  struct Case {
    const char* name;
    std::function<void(const QString&)> write;
    bool loads;
  };
  const Case cases[] = {
      {"damaged",
       [](const QString& p) {
         QFile f(p);
         f.open(QIODevice::WriteOnly);
         // 4000 bytes of one repeated byte value.
         f.write(QByteArray(4000, '\x5a'));
       },
       false},
      {"cut off",
       [](const QString& p) {
         WriteChannelFile(p, 15, 20000);
         QFile f(p);
         f.open(QIODevice::ReadWrite);
         // Halves a valid file, cutting it off inside its records.
         f.resize(f.size() / 2);
       },
       true},
      {"without records", [](const QString& p) { WriteChannelFile(p, 5, 0); }, true},
      {"every channel empty",
       [](const QString& p) {
         TFixtureWriter w(p);
         w.Creator("tz8_reader.exe").StartTime(4889.25);
         w.Strings(cBLOCK_MODUL, {"A", "A"}).Strings(cBLOCK_CHANNEL, {"x", "y"}).Strings(cBLOCK_UNIT, {"u", "v"});
         w.Records({{0.0, {cNOVALUE_BITS, cNOVALUE_BITS}}, {1.0 / 86400, {cNOVALUE_BITS, cNOVALUE_BITS}}});
         w.Close();
       },
       true},
      {"many channels", [](const QString& p) { WriteChannelFile(p, 250, 200); }, true},
      {"empty file", [](const QString& p) { QFile(p).open(QIODevice::WriteOnly); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file name is built from the case name with spaces replaced by underscores.
    const QString path = dir.filePath(QString("odd_%1.qlg").arg(QString(c.name).replace(' ', '_')));
    c.write(path);
    script.ShownDialogs.clear();
    auto form = Open(path);
    EXPECT_EQ(form->onbWork->currentIndex(), cWORK_MAIN);
    EXPECT_EQ(!form->DataBase().sFilename().isEmpty(), c.loads);
    if (!c.loads) {
      EXPECT_FALSE(script.ShownDialogs.isEmpty());
    }
    // the switches work on whatever was loaded
    form->spbGraphCursor1->click();
    form->spbGraphCursor2->click();
    form->spbGraphScale->click();
    QTest::mousePress(Plot(*form), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(Plot(*form), QPoint(300, 250));
    QTest::mouseRelease(Plot(*form), Qt::LeftButton, Qt::NoModifier, QPoint(300, 250));
    form->KeldaChart->ReplotNow();
    // The close answers No in case the actions above left the window modified.
    script.Answers = {TDialogAnswer::Press("No")};
    EXPECT_TRUE(form->close());
  }
}

// A .mse beside the file holding binary noise, or values out of range: 100000 curves, an axis
// whose minimum exceeds its maximum, a zero-width axis range, and a note at nan and inf. The file
// must still show its 15 curves, and the cursor, autoscale and replot must run without a crash.
TEST_F(ViewerWindow, OddDisplaySettingsBesideTheFile) {
  const QString mse = dir.filePath("fifteen.mse");
  const QByteArray texts[] = {
      QByteArray("\x00\xff\xfe garbage \x01\x02", 14),
      "[General]\r\nCurves=100000\r\n[Curve0]\r\nAxis=7\r\nColor=-5\r\nWidth=999\r\n[XAxis]\r\nMin=1e308\r\nMax=-1e308"
      "\r\nAuto=0\r\n[LeftAxis]\r\nMin=5\r\nMax=5\r\nAuto=0\r\n[Cursor]\r\nAxis0=9\r\nWidth0=-3\r\n[Notes]\r\nCount=3"
      "\r\nText0=a\r\nX0=nan\r\nY0=inf\r\n",
  };
  for (const QByteArray& text : texts) {
    QFile f(mse);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    auto form = Open(file15);
    EXPECT_EQ(form->DataBase().Curve_Count(), 15);
    form->spbGraphCursor1->click();
    form->spbGraphScale->click();
    form->KeldaChart->ReplotNow();
    script.Answers = {TDialogAnswer::Press("No")};
    EXPECT_TRUE(form->close());
  }
}

}  // namespace

namespace {

// Two loggers with different names and the same channel: each legend entry ends with its logger's
// name on a second line. The entries must therefore sit at least two text lines of the legend font
// apart, less 4 pixels of slack.
TEST_F(ViewerWindow, LoggersOfDifferentNamesShowTheNameUnderEachEntry) {
  const QString path = dir.filePath("two_loggers.qlg");
  {
    TFixtureWriter w(path);
    w.Creator("tz8_reader.exe").StartTime(4889.25);
    w.Strings(cBLOCK_MODUL, {"LOG1", "LOG2"});
    w.Strings(cBLOCK_NAME, {"Kühlbox", "Lager"});
    w.Strings(cBLOCK_CHANNEL, {"Temperatur", "Temperatur"});
    w.Strings(cBLOCK_UNIT, {"°C", "°C"});
    std::vector<TFixtureWriter::Record> records;
    // Values cycle through 20 to 26 for the first channel and 5 to 7 for the second.
    for (int i = 0; i < 100; ++i) records.push_back({i / 8640.0, {Bits(float(20 + i % 7)), Bits(float(5 + i % 3))}});
    w.Records(records);
    w.Close();
  }
  auto form = Open(path);
  ASSERT_EQ(form->DataBase().Curve_Count(), 2);
  // A zero vertical spacing would make the distance check below meaningless.
  ASSERT_NE(form->FChart->Legend().VertSpacing, 0);
  // Shows the second curve so both entries appear in the legend.
  form->DataBase().Curve_AxisSet(1, 1);
  EXPECT_TRUE(form->FChart->LegendText(0).endsWith("\nKühlbox")) << form->FChart->LegendText(0).toStdString();
  EXPECT_TRUE(form->FChart->LegendText(1).endsWith("\nLager")) << form->FChart->LegendText(1).toStdString();
  form->KeldaChart->ReplotNow();
  const QRect first = form->KeldaChart->LegendEntryRect(0);
  const QRect second = form->KeldaChart->LegendEntryRect(1);
  // two lines of the legend's font apart (the font the machine gives for the legend's font name)
  const TChartFont& legend = form->FChart->Legend().Font;
  // The font is built from the legend's settings, so the height comes from whatever font this
  // machine gives for that name.
  QFont legendFont(legend.Name);
  legendFont.setPointSize(legend.Size);
  legendFont.setBold(legend.Bold);
  EXPECT_GE(second.top() - first.top(), 2 * QFontMetrics(legendFont).height() - 4);
  EXPECT_TRUE(SaveScreenshot(form.get(), "viewer_two_loggers"));
}

}  // namespace

namespace {

// A window created with no file, under English, shows its menu, button and status texts in
// English. German is set back at the end, because the fixture sets German once for the whole
// suite.
TEST_F(ViewerWindow, EnglishTexts) {
  SetLanguage(LanguageTable(), LanguageLastIndex(), cLANG_ENGLISH);
  {
    TForm1 form{QStringList()};
    EXPECT_EQ(form.menFile->title(), "File");
    EXPECT_EQ(form.menFileTemplateSave->text(), "Save as template..");
    EXPECT_EQ(form.btnFileCancel->text(), "Cancel");
    EXPECT_EQ(form.menGraphNote->text(), "Notes");
    EXPECT_EQ(form.pop2Modify->text(), "Change");
    EXPECT_EQ(form.spbTextModify->toolTip(), "Change or move texts");
    EXPECT_EQ(form.StatusText(),
              "Zoom: Mark selection with left mouse button pressed, Move: with right mouse button pressed");
  }
  SetLanguage(LanguageTable(), LanguageLastIndex(), cLANG_GERMAN);
}

}  // namespace
