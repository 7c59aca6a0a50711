// The table and configuration views inside the viewer's main window: the view buttons, the window's go-to buttons
// and menus, the status text of the scroll bar, the refusal to leave the configuration with an invalid field, undo,
// a setting applied to the chart and saved beside the data file, and a chart click that opens a configuration tab.
// Screenshots of the window on both views go to build/screenshots/.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "ButtonSymbols.h"
#include "CalcDlg.h"
#include "ChartEditorPage.h"
#include "ConfigPage.h"
#include "DataBase.h"
#include "DialogScript.h"
#include "GoToDialog.h"
#include "GuiTestSupport.h"
#include "KeldaRegSettings.h"
#include "LanguageTable.h"
#include "MainWindow.h"
#include "MyOvcTCColor.h"
#include "PagesFixture.h"
#include "PrintPreviewPage.h"
#include "QStringPrinter.h"
#include "TablePage.h"
#include "ValidateEdit.h"
#include "ViewCalcWindow.h"
#include "ViewerOutputs.h"
#include "ViewerReportWindow.h"
#include "WindowFixture.h"

using namespace tz8;
using namespace tz8::test;
using namespace tz8::viewer;

namespace {

class ViewerWindowPages : public viewer::test::TViewerWindowTest {
 protected:
  void SetUp() override {
    TViewerWindowTest::SetUp();
    file = dir.filePath("count.qlg");
    WriteCountingFile(file, 1000, 3);
  }

  std::unique_ptr<TForm1> Open(const QString& path) { return OpenWindow(path); }

  static double Ms(double seconds) { return std::round(seconds * 1000) / 1000; }

  // The main page with the chart view, its button and menu item, its buttons and menu.
  static void ExpectChartPage(TForm1& form) {
    EXPECT_EQ(form.onbWork->currentIndex(), cWORK_MAIN);
    EXPECT_EQ(form.MenuMode(), 0);
    EXPECT_EQ(form.onbView->currentIndex(), cVIEW_GRAPH);
    EXPECT_TRUE(form.spbViewGraph->isChecked());
    EXPECT_FALSE(form.spbViewCfg->isChecked());
    EXPECT_FALSE(form.spbViewTable->isChecked());
    EXPECT_TRUE(form.menViewGraph->isChecked());
    EXPECT_TRUE(form.menGraph->isEnabled());
    EXPECT_FALSE(form.menCfg->isEnabled());
    EXPECT_FALSE(form.menTable->isEnabled());
    EXPECT_TRUE(form.panSpeedButtonsGraph->isVisible());
    EXPECT_FALSE(form.panSpeedButtonsCfg->isVisible());
    EXPECT_FALSE(form.panSpeedButtonsTable->isVisible());
  }

  QString file;
};

TEST_F(ViewerWindowPages, TableViewMovesAndGoesTo) {
  auto form = Open(file);
  TDataBase& db = form->DataBase();
  for (int c = 0; c < db.Curve_Count(); ++c) db.Curve_AxisSet(c, 1);
  db.Axis_MinMaxSet(0, 2995, 5000);  // the chart shows 3000 s onwards
  form->spbViewTable->click();
  ASSERT_EQ(form->onbView->currentWidget(), form->TablePage());
  TTablePage& page = *form->TablePage();
  EXPECT_TRUE(form->menTable->isEnabled());
  EXPECT_FALSE(form->menCfg->isEnabled());
  EXPECT_TRUE(form->panSpeedButtonsTable->isVisible());
  EXPECT_FALSE(page.panTableButtons->isVisible());  // the window's own go-to buttons serve
  EXPECT_EQ(Ms(db.Table_GetFirstTime()), 3000);     // entering starts at the chart's left edge
  EXPECT_EQ(page.scbTable->value(), 0);
  EXPECT_EQ(page.FModel->headerData(0, Qt::Horizontal).toString(), "Zeit");

  const int step = page.PageStep();
  QTest::keyClick(page.otbTable, Qt::Key_PageDown);
  EXPECT_EQ(Ms(db.Table_GetFirstTime()), 3000 + step * 10);
  QTest::keyClick(page.otbTable, Qt::Key_Home);
  EXPECT_EQ(Ms(db.Table_GetFirstTime()), 0);

  // the window's go-to button and menu item
  WhenModalShown([](QWidget* w) {
    auto* dlg = qobject_cast<TfrmGoToDlg*>(w);
    ASSERT_NE(dlg, nullptr);
    dlg->vedTime->setText("6543");
    dlg->btnOK->click();
  });
  form->spbTableGotoT->click();
  EXPECT_EQ(Ms(db.Table_GetFirstTime()), 6550);
  form->menTableGotoTMin->trigger();
  EXPECT_EQ(Ms(db.Table_GetFirstTime()), 3000);

  // dragging the scroll bar shows the time in the window's status bar; releasing it moves the table
  page.scbTable->setSliderDown(true);
  page.scbTable->setValue(50);
  EXPECT_EQ(form->StatusText(), "X= " + db.GetXValueStr(1, page.ScrollTime(50)));
  EXPECT_EQ(Ms(db.Table_GetFirstTime()), 3000);
  page.scbTable->setSliderDown(false);
  EXPECT_EQ(form->StatusText(), "");
  EXPECT_NEAR(db.Table_GetFirstTime(), page.ScrollTime(50), 10);

  // limits on: red cells in the window's table
  db.Curve_SetAllLimitLines(true);
  page.TableGotoTime(1475);
  EXPECT_FALSE(page.FModel->data(page.FModel->index(3, 1), Qt::BackgroundRole).isValid());  // 149
  EXPECT_TRUE(page.FModel->data(page.FModel->index(4, 1), Qt::BackgroundRole).isValid());   // 151
  QCoreApplication::processEvents();
  EXPECT_TRUE(SaveScreenshot(form.get(), "viewer_window_table"));

  // a newly loaded file starts the table at its beginning
  form->OpenDataFile(file);
  ASSERT_TRUE(WaitFor([&] { return !form->Loading(); }, 60000));
  EXPECT_EQ(Ms(db.Table_GetFirstTime()), 0);
}

TEST_F(ViewerWindowPages, ConfigurationViewAppliesStoresAndRefuses) {
  auto form = Open(file);
  TDataBase& db = form->DataBase();
  form->spbViewCfg->click();
  ASSERT_EQ(form->onbView->currentWidget(), form->CfgPage());
  TConfigPage& page = *form->CfgPage();
  EXPECT_TRUE(form->Modified());  // entering the view marks the window modified
  EXPECT_TRUE(form->menCfg->isEnabled());

  // the left axis: a name and a fixed range; an invalid increment keeps the view
  page.pclCfg->setCurrentIndex(3);
  page.edtCfgAxisName[1]->setText("Temperatur");
  page.chkCfgAxisAuto[1]->click();
  ASSERT_FALSE(page.chkCfgAxisAuto[1]->isChecked());
  page.vedCfgAxisMin[1]->setText("-10");
  page.vedCfgAxisMax[1]->setText("400");
  page.vedCfgAxisInc[1]->setText("zehn");
  form->spbViewGraph->click();
  EXPECT_EQ(form->onbView->currentWidget(), form->CfgPage());
  EXPECT_TRUE(form->spbViewCfg->isChecked());
  EXPECT_EQ(page.pclCfg->currentIndex(), 3);
  EXPECT_TRUE(page.vedCfgAxisInc[1]->hasFocus());
  EXPECT_NE(db.Axis_NameGet(1), "Temperatur");  // nothing applied

  page.vedCfgAxisInc[1]->setText("50");
  form->spbViewGraph->click();
  EXPECT_EQ(form->onbView->currentIndex(), cVIEW_GRAPH);
  EXPECT_EQ(db.Axis_NameGet(1), "Temperatur");
  EXPECT_EQ(db.Axis_MinGet(1), -10);
  EXPECT_EQ(db.Axis_MaxGet(1), 400);

  // undo drops the changes of the current tab since the chart was last updated
  form->menViewCfg->trigger();
  ASSERT_EQ(form->onbView->currentWidget(), form->CfgPage());
  EXPECT_EQ(page.pclCfg->currentIndex(), 3);
  page.edtCfgAxisName[1]->setText("anders");
  form->spbCfgRedo->click();
  EXPECT_EQ(page.edtCfgAxisName[1]->text(), "Temperatur");

  // a curve's format and colour, saved beside the data file and there again in a new window
  page.pclCfg->setCurrentIndex(1);
  page.otbCurveCfg->setCurrentIndex(page.FCurveModel->index(0, 7));
  page.otbCurveCfg->edit(page.FCurveModel->index(0, 7));
  auto* format = qobject_cast<QComboBox*>(page.otbCurveCfg->indexWidget(page.FCurveModel->index(0, 7)));
  ASSERT_NE(format, nullptr);
  format->setEditText("0.0");
  script.Answers.append(TDialogAnswer::ChooseColor(0x00008000));
  page.otbCurveCfg->setCurrentIndex(page.FCurveModel->index(0, 4));  // ends the format edit, taking it
  page.otbCurveCfg->edit(page.FCurveModel->index(0, 4));
  ASSERT_NE(page.FColorCell->Editor(), nullptr);
  page.FColorCell->Editor()->ButtonClick();
  EXPECT_EQ(db.Cfg_Curve_FormatGet(0), "0.0");
  QCoreApplication::processEvents();
  EXPECT_TRUE(SaveScreenshot(form.get(), "viewer_window_config"));
  form->spbFileSave->click();  // leaves the view's check first, then writes the settings
  EXPECT_FALSE(form->Modified());
  EXPECT_EQ(db.Curve_FormatGet(0), "0.0");
  EXPECT_EQ(db.Curve_ColorGet(0), 0x00008000);
  ASSERT_TRUE(QFile::exists(dir.filePath("count.mse")));
  form.reset();

  auto again = Open(file);
  EXPECT_EQ(again->DataBase().Curve_FormatGet(0), "0.0");
  EXPECT_EQ(again->DataBase().Curve_ColorGet(0), 0x00008000);
  EXPECT_EQ(again->DataBase().Axis_NameGet(1), "Temperatur");
}

TEST_F(ViewerWindowPages, ShiftClickOnAnAxisOpensItsTab) {
  auto form = Open(file);
  form->GUI_GraphClickAxis(2, Qt::ShiftModifier);
  ASSERT_EQ(form->onbView->currentWidget(), form->CfgPage());
  EXPECT_EQ(form->CfgPage()->pclCfg->currentIndex(), 4);
  EXPECT_EQ(form->CfgNewPage(), -1);
  // a shift-click on a legend entry opens the curve table
  form->spbViewGraph->click();
  form->GUI_GraphClickLegend(0, Qt::ShiftModifier);
  EXPECT_EQ(form->CfgPage()->pclCfg->currentIndex(), 1);
}

TEST_F(ViewerWindowPages, ColourCellTakesTheAnswerOfTheRealColourDialog) {
  // Configuration (Ctrl+C), tab "Curves", two clicks on a colour cell edit it, its button opens the real colour
  // dialog (shown with exec, answered through its own buttons). The edit goes on after the dialog; Cancel keeps the
  // curve's colour, OK gives the curve the chosen one once the view is left.
  auto form = Open(file);
  TDataBase& db = form->DataBase();
  const int before = db.Curve_ColorGet(0);
  ASSERT_NE(before, 0x00804020);
  struct RealDialogs {
    RealDialogs() : seam(SetDialogAnswerer(nullptr)) {}
    ~RealDialogs() { SetDialogAnswerer(seam); }
    TDialogAnswerer* seam;
  } real;

  QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
  ASSERT_EQ(form->onbView->currentWidget(), form->CfgPage());
  TConfigPage& page = *form->CfgPage();
  QTabBar* tabs = page.pclCfg->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  ASSERT_EQ(page.pclCfg->currentIndex(), 1);
  QTableView& grid = *page.otbCurveCfg;
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "OK" : "Cancel");
    const QPoint cell = grid.visualRect(page.FCurveModel->index(0, 4)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
    ASSERT_TRUE(WaitFor([&] { return page.FColorCell->Editor() != nullptr; }));
    QPointer<TMyTCColorPanel> panel = page.FColorCell->Editor();
    TMyTCColorButton* button = panel->Button();
    const auto answered = AnswerColorDialog(QColor(0x20, 0x40, 0x80), accept);
    RunFromEventLoop([button] { QTest::mouseClick(button, Qt::LeftButton); });
    ASSERT_TRUE(*answered);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(panel.isNull()) << "the dialog ended the edit";
    EXPECT_EQ(panel->SelColor(), accept ? 0x00804020 : before);
    form->activateWindow();  // as the desktop does when the dialog closes
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == button; }));
    if (!accept) {
      QTest::keyClick(button, Qt::Key_Return);  // ends the edit
      ASSERT_TRUE(WaitFor([&] { return page.FColorCell->Editor() == nullptr; }));
      EXPECT_EQ(db.Cfg_Curve_ColorGet(0), before);
    }
  }
  QTest::mouseClick(form->spbViewGraph, Qt::LeftButton);  // leaving the view ends the edit and applies it
  EXPECT_EQ(form->onbView->currentIndex(), cVIEW_GRAPH);
  EXPECT_EQ(db.Cfg_Curve_ColorGet(0), 0x00804020);
  EXPECT_EQ(db.Curve_ColorGet(0), 0x00804020);
}

}  // namespace

TEST_F(ViewerWindowPages, ClosingOnTheConfigurationViewSavesItsEdits) {
  auto form = Open(file);
  form->spbViewCfg->click();
  TConfigPage& page = *form->CfgPage();
  // one edit taken over by a tab change, one still in the fields of the tab shown
  page.pclCfg->setCurrentIndex(3);
  page.edtCfgAxisName[1]->setText("Links");
  page.pclCfg->setCurrentIndex(4);
  page.edtCfgAxisName[2]->setText("Rechts");
  script.Answers = {TDialogAnswer::Press("Yes")};
  EXPECT_TRUE(form->close());
  form.reset();

  auto again = Open(file);
  EXPECT_EQ(again->DataBase().Axis_NameGet(1), "Links");
  EXPECT_EQ(again->DataBase().Axis_NameGet(2), "Rechts");
}

TEST_F(ViewerWindowPages, ClosingOnTheConfigurationViewWithAnInvalidFieldIsRefused) {
  auto form = Open(file);
  form->spbViewCfg->click();
  TConfigPage& page = *form->CfgPage();
  page.pclCfg->setCurrentIndex(3);
  page.chkCfgAxisAuto[1]->click();
  page.vedCfgAxisInc[1]->setText("zehn");
  script.Answers = {TDialogAnswer::Press("Yes")};
  EXPECT_FALSE(form->close());
  EXPECT_EQ(form->onbView->currentWidget(), form->CfgPage());
  EXPECT_FALSE(QFile::exists(dir.filePath("count.mse")));
}

// A load ends on the main page with the chart, whichever view showed before; the configuration fields of the file
// before are dropped, and the configuration view shows the new file's own settings when it is entered again.
TEST_F(ViewerWindowPages, SecondFileOpenedOnTheConfigurationViewEndsOnTheChartWithItsOwnSettings) {
  auto form = Open(file);
  form->spbViewCfg->click();
  TConfigPage& page = *form->CfgPage();
  page.pclCfg->setCurrentIndex(3);
  page.edtCfgAxisName[1]->setText("Erste");
  const QString second = dir.filePath("second.qlg");
  WriteCountingFile(second, 500, 5);
  form->OpenDataFile(second);
  ASSERT_TRUE(WaitFor([&] { return !form->Loading(); }, 60000));
  QCoreApplication::processEvents();
  ExpectChartPage(*form);
  EXPECT_NE(form->DataBase().Axis_NameGet(1), "Erste");
  EXPECT_EQ(form->DataBase().Curve_Count(), 5);
  form->spbViewCfg->click();
  ASSERT_EQ(form->onbView->currentWidget(), form->CfgPage());
  page.pclCfg->setCurrentIndex(3);
  EXPECT_EQ(page.edtCfgAxisName[1]->text(), form->DataBase().Axis_NameGet(1));
  form->spbViewGraph->click();
  EXPECT_NE(form->DataBase().Axis_NameGet(1), "Erste");

  // the same after a load that fails: the empty main page with the chart
  const QString broken = dir.filePath("broken.qlg");
  ASSERT_TRUE(WriteBytes(broken, "no data file"));
  form->spbViewCfg->click();
  ASSERT_EQ(form->onbView->currentWidget(), form->CfgPage());
  script.Answers = {TDialogAnswer::Confirm()};
  form->OpenDataFile(broken);
  ASSERT_TRUE(WaitFor([&] { return !form->Loading(); }, 60000));
  QCoreApplication::processEvents();
  ExpectChartPage(*form);
  EXPECT_EQ(form->DataBase().Curve_Count(), 0);
}

TEST_F(ViewerWindowPages, TimeWindowCommandsTakeTheConfigurationViewOverFirst) {
  using Command = void (TViewerOutputs::*)();
  for (Command command : {&TViewerOutputs::GUI_FileSaveAs, &TViewerOutputs::GUI_FileExportText}) {
    auto form = Open(file);
    TDataBase& db = form->DataBase();
    form->spbViewCfg->click();
    TConfigPage& page = *form->CfgPage();
    // an invalid field: nothing is asked, the view stays
    page.pclCfg->setCurrentIndex(2);
    page.chkCfgAxisAuto[0]->click();
    page.vedCfgAxisMin[0]->setText("100");
    page.vedCfgAxisMax[0]->setText("900");
    page.vedCfgAxisInc[0]->setText("x");
    script.ShownDialogs.clear();
    (form->Outputs().*command)();
    EXPECT_TRUE(script.ShownDialogs.isEmpty());
    EXPECT_EQ(form->onbView->currentWidget(), form->CfgPage());
    EXPECT_TRUE(page.vedCfgAxisInc[0]->hasFocus());
    // a valid one: the time window typed there is the one handed over (the file dialog is cancelled here)
    page.vedCfgAxisInc[0]->setText("100");
    script.Answers = {TDialogAnswer::Cancel()};
    (form->Outputs().*command)();
    EXPECT_EQ(script.ShownDialogs.size(), 1);
    EXPECT_EQ(db.Axis_MinGet(0), 100);
    EXPECT_EQ(db.Axis_MaxGet(0), 900);
    script.Answers = {TDialogAnswer::Press("No")};
    form->close();
  }
}

TEST_F(ViewerWindowPages, SecondFileOpenedOnTheTableViewEndsOnTheChartAndScrollsOverItsOwnTimes) {
  auto form = Open(file);  // 0 .. 9990 s
  TDataBase& db = form->DataBase();
  form->spbViewTable->click();
  TTablePage& page = *form->TablePage();
  page.scbTable->setValue(60);
  const QString longer = dir.filePath("longer.qlg");
  WriteCountingFile(longer, 5000, 3);  // 0 .. 49990 s
  form->OpenDataFile(longer);
  ASSERT_TRUE(WaitFor([&] { return !form->Loading(); }, 60000));
  QCoreApplication::processEvents();
  ExpectChartPage(*form);
  form->spbViewTable->click();
  ASSERT_EQ(form->onbView->currentWidget(), form->TablePage());
  EXPECT_EQ(page.scbTable->value(), 0);
  EXPECT_EQ(page.ScrollTime(0), 0);
  EXPECT_EQ(Ms(page.ScrollTime(100)), 49990);
  page.scbTable->setSliderDown(true);
  page.scbTable->setValue(100);
  page.scbTable->setSliderDown(false);
  EXPECT_GT(db.Table_GetFirstTime(), 49000);
  // the window goes while the table view shows: hiding it reads the table's headings, the model must still be there
  form.reset();
}

TEST_F(ViewerWindowPages, ASecondClickOnTheShownViewKeepsItsButtonPushed) {
  auto form = Open(file);
  struct Case {
    QToolButton* button;
    QAction* item;
    QWidget* page;
  };
  for (const Case& c : {Case{form->spbViewTable, form->menViewTable, form->TablePage()},
                        Case{form->spbViewCfg, form->menViewCfg, form->CfgPage()},
                        Case{form->spbViewGraph, form->menViewGraph, nullptr}}) {
    SCOPED_TRACE(c.button->text().toStdString());
    c.button->click();
    c.button->click();
    c.item->trigger();
    if (c.page) {
      EXPECT_EQ(form->onbView->currentWidget(), c.page);
    }
    EXPECT_TRUE(c.button->isChecked());
    EXPECT_TRUE(c.item->isChecked());
  }
}

// Every button of the window and of the viewer's dialogs shows its symbol as an icon or in characters its font
// holds, so that none is an empty box on a machine with few fonts; the symbol buttons keep their hints. The button
// bar is photographed on each view (build/screenshots/viewer_button_bar_*.png).
TEST_F(ViewerWindowPages, EveryButtonSymbolIsAnIconOrCharactersOfItsFont) {
  auto form = Open(file);
  form->AppIdle();  // the print button is enabled at an idle moment while a file is open
  ASSERT_TRUE(form->spbFilePrint->isEnabled());
  EXPECT_EQ(ButtonSymbolFaults(form.get()), QStringList());
  for (QToolButton* b :
       {form->spbFilePrint, form->spbViewCfg, form->spbGraphGridBottom, form->spbGraphGridLeft, form->spbGraphGridRight,
        form->spbGraphAxisBottom, form->spbGraphAxisLeft, form->spbGraphAxisRight, form->spbGraphScale,
        form->spbGraphRedo, form->spbTableGotoT, form->spbTableGotoTMin, form->spbCfgRedo}) {
    EXPECT_FALSE(b->icon().isNull()) << b->toolTip().toStdString();
    EXPECT_FALSE(b->toolTip().isEmpty());
  }
  const struct {
    QToolButton* view;
    const char* name;
  } views[] = {{form->spbViewGraph, "graph"}, {form->spbViewTable, "table"}, {form->spbViewCfg, "config"}};
  for (const auto& v : views) {
    v.view->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(form->panSpeedButtons, QStringLiteral("viewer_button_bar_") + v.name));
  }

  TfrmCalcDlg calc;
  TfrmViewCalc statistics;
  TfrmViewLimit limits;
  TfrmGoToDlg goTo;
  TfrmReport report;
  TPrintPreviewPage preview;
  TChartEditorPage editor;
  TMyTCColorPanel colour(nullptr);
  for (QWidget* w :
       std::initializer_list<QWidget*>{&calc, &statistics, &limits, &goTo, &report, &preview, &editor, &colour})
    EXPECT_EQ(ButtonSymbolFaults(w), QStringList()) << w->metaObject()->className();
}
