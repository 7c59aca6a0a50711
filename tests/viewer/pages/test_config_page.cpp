// The configuration page on a loaded file: each tab filled from the settings and stored back, the refusal of an
// invalid minimum, maximum or increment, undo, the X type and format lists, the curve table's editors, a ".mse"
// round trip of every curve column, and screenshots of the six tabs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "ConfigPage.h"
#include "DateTimeInput.h"
#include "DialogScript.h"
#include "GuiTestSupport.h"
#include "KeldaDlg.h"
#include "MyOvcTCColor.h"
#include "PagesFixture.h"
#include "QStringPrinter.h"
#include "ValidateEdit.h"

using namespace tz8;
using namespace tz8::viewer;

namespace {

// Tab indices of pclCfg in their order; AxisBottom + axis depends on left and right directly
// following bottom, so axis 1 gives AxisLeft and axis 2 gives AxisRight, and Screenshots walks 0
// to 5 in this same order.
enum { General, Curves, AxisBottom, AxisLeft, AxisRight, Cursors };

// Each test gets its own 50-record, 3-curve file in a fresh temporary directory, a model loaded
// from it, and a shown page whose view has already been entered, so a test starts from the state
// the page has after a load.
class ConfigPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FPath = FDir.filePath("cfg.qlg");
    test::WriteCountingFile(FPath, 50, 3);
    // The callback is set before Load, so every action the model raises while it loads and
    // prepares already reaches the page.
    FModel.OnAction = [this](int action) { FPage.DataBaseAction(action); };
    ASSERT_TRUE(FModel.Load(FPath));
    FPage.SetDataBase(&Db());
    FPage.resize(760, 440);
    FPage.show();
    // hasFocus, checked in the invalid-field test, is true only for a widget in the active window,
    // so the page is made active here.
    QApplication::setActiveWindow(&FPage);
    // Fills every tab from the freshly loaded settings, as when the user switches to this page.
    FPage.View_Entered();
  }

  TDataBase& Db() { return FModel.Db(); }
  // Changes the tab as a click on it does.
  void Tab(int index) { FPage.pclCfg->setCurrentIndex(index); }
  int CurrentTab() const { return FPage.pclCfg->currentIndex(); }
  // Rows are curve indices; columns, as the heading test shows, are 0 number, 1 logger, 2 name, 3
  // axis, 4 colour, 5 width, 6 style and 7 format.
  QModelIndex Cell(int curve, int column) { return FPage.FCurveModel->index(curve, column); }
  // Starts editing a curve cell and returns its editor.
  template <class TEditor>
  TEditor* Edit(int curve, int column) {
    FPage.otbCurveCfg->setCurrentIndex(Cell(curve, column));
    // edit opens the delegate's editor, and indexWidget then returns it; qobject_cast gives null
    // when the editor has another type, which callers ASSERT against.
    FPage.otbCurveCfg->edit(Cell(curve, column));
    return qobject_cast<TEditor*>(FPage.otbCurveCfg->indexWidget(Cell(curve, column)));
  }

  // Members are built in declaration order, so the application exists before FPage is constructed,
  // and FPage is destroyed before the model it points at.
  bool FApplication = (test::EnsureApplication(), true);
  QTemporaryDir FDir;
  QString FPath;
  test::TLoadedModel FModel;
  TConfigPage FPage;
};

TEST_F(ConfigPage, GeneralTabFilledAndStored) {
  // The title is kept as quoted, comma-separated strings and shown one string per line in the
  // memo.
  Db().Cfg_General_TitleSet("\"Kühlraum 3\",\"Woche 12\"");
  Db().Cfg_General_FootSet("Fuss");
  Db().Cfg_General_ShowKeldanameSet(true);
  Db().Cfg_General_ShowStarttimeSet(false);
  TMseSettingsFont font;
  font.Name.Value = "DejaVu Serif";
  font.Size.Value = 14;
  font.Style.Value = 3;
  Db().Cfg_General_FontSet(2, font);
  // Cfg_OnChange re-reads the settings into the fields; without it the page would still show the
  // values from SetUp.
  FPage.Cfg_OnChange();  // refilled as when the view is entered
  EXPECT_EQ(FPage.memCfgTitle->toPlainText(), "Kühlraum 3\nWoche 12");
  EXPECT_EQ(FPage.memCfgFoot->toPlainText(), "Fuss");
  EXPECT_TRUE(FPage.chkCfgName->isChecked());
  EXPECT_FALSE(FPage.chkCfgStart->isChecked());
  EXPECT_EQ(FPage.ofcCfgFont[2]->currentText(), "DejaVu Serif");
  EXPECT_EQ(FPage.osfCfgFontSize[2]->value(), 14);
  // Style 3 is shown as "fett+kursiv".
  EXPECT_EQ(FPage.cbxCfgFontStyle[2]->currentText(), "fett+kursiv");
  // the logger name can be switched only for a single logger's file
  Db().ViewExt = TViewExt::tvxNONE;
  FPage.Cfg_OnChange();
  EXPECT_TRUE(FPage.chkCfgName->isEnabled());
  // tvxNONE leaves the logger-name box enabled, tvxDIFF_NAME disables it.
  Db().ViewExt = TViewExt::tvxDIFF_NAME;
  FPage.Cfg_OnChange();
  EXPECT_FALSE(FPage.chkCfgName->isEnabled());

  FPage.memCfgTitle->setPlainText("Zeile 1\nZeile, 2");
  FPage.memCfgFoot->setPlainText("");
  FPage.chkCfgStart->setChecked(true);
  FPage.ofcCfgFont[0]->setCurrentIndex(FPage.ofcCfgFont[0]->findText("DejaVu Sans Mono"));
  FPage.osfCfgFontSize[0]->setValue(9);
  FPage.cbxCfgFontStyle[0]->setCurrentIndex(1);
  // Leaving a tab stores the page's fields into the settings; the checks below read that result
  // back, and "Zeile, 2" keeps its comma because each line is quoted.
  Tab(AxisLeft);
  EXPECT_EQ(Db().Cfg_General_TitleGet(), "\"Zeile 1\",\"Zeile, 2\"");
  EXPECT_EQ(Db().Cfg_General_FootGet(), "");
  EXPECT_TRUE(Db().Cfg_General_ShowStarttimeGet());
  const TMseSettingsFont title = Db().Cfg_General_FontGet(0);
  EXPECT_EQ(title.Name.Value, FPage.ofcCfgFont[0]->currentText());
  EXPECT_EQ(title.Size.Value, 9);
  EXPECT_EQ(title.Style.Value, 1);
  // Only font 0 was edited, so storing must not overwrite font 2.
  EXPECT_EQ(Db().Cfg_General_FontGet(2).Name.Value, "DejaVu Serif");  // unchanged fonts stay
}

TEST_F(ConfigPage, AxisTabsFilledAndStored) {
  for (int axis : {1, 2}) {
    SCOPED_TRACE(axis);
    Db().Cfg_Axis_NameSet(axis, "Achse " + QString::number(axis));
    Db().Cfg_Axis_AutoSet(axis, false);
    Db().Cfg_Axis_MinSet(axis, -5.5);
    Db().Cfg_Axis_MaxSet(axis, 40);
    Db().Cfg_Axis_IncSet(axis, 2.5);
    Db().Cfg_Axis_FormatSet(axis, "0.00");
    // Switching to the axis tab fills its fields from the settings just set.
    Tab(AxisBottom + axis);
    EXPECT_EQ(FPage.edtCfgAxisName[axis]->text(), "Achse " + QString::number(axis));
    EXPECT_FALSE(FPage.chkCfgAxisAuto[axis]->isChecked());
    EXPECT_TRUE(FPage.vedCfgAxisMin[axis]->isEnabled());
    EXPECT_EQ(FPage.vedCfgAxisMin[axis]->FloatValue(), -5.5);
    EXPECT_EQ(FPage.vedCfgAxisMax[axis]->FloatValue(), 40);
    EXPECT_EQ(FPage.vedCfgAxisInc[axis]->FloatValue(), 2.5);
    EXPECT_EQ(FPage.cbxCfgAxisFormat[axis]->currentText(), "0.00");

    FPage.edtCfgAxisName[axis]->setText("neu");
    FPage.vedCfgAxisMin[axis]->setText("1");
    FPage.vedCfgAxisMax[axis]->setText("2.25");
    FPage.vedCfgAxisInc[axis]->setText("0.25");
    FPage.cbxCfgAxisFormat[axis]->setEditText("0.000");
    // Leaving the axis tab stores the typed texts as numbers: "2.25" becomes 2.25.
    Tab(General);
    EXPECT_EQ(Db().Cfg_Axis_NameGet(axis), "neu");
    EXPECT_EQ(Db().Cfg_Axis_MinGet(axis), 1);
    EXPECT_EQ(Db().Cfg_Axis_MaxGet(axis), 2.25);
    EXPECT_EQ(Db().Cfg_Axis_IncGet(axis), 0.25);
    EXPECT_EQ(Db().Cfg_Axis_FormatGet(axis), "0.000");

    // automatic: minimum and maximum disabled and not taken
    Tab(AxisBottom + axis);
    // Auto was off, so the click turns it on; min and max are disabled, and the "7" typed into the
    // disabled minimum is not stored, so the minimum stays 1.
    FPage.chkCfgAxisAuto[axis]->click();
    EXPECT_FALSE(FPage.vedCfgAxisMin[axis]->isEnabled());
    EXPECT_FALSE(FPage.vedCfgAxisMax[axis]->isEnabled());
    FPage.vedCfgAxisMin[axis]->setText("7");
    Tab(General);
    EXPECT_TRUE(Db().Cfg_Axis_AutoGet(axis));
    EXPECT_EQ(Db().Cfg_Axis_MinGet(axis), 1);
  }

  // the X axis: seconds with a number format, then relative time, then date and time
  Db().Cfg_Axis_XTypeSet(0);
  // X type 0 is seconds, which shows the number format combo and hides the relative-time list, the
  // time buttons and the help button.
  Db().Cfg_Axis_AutoSet(0, false);
  Db().Cfg_Axis_FormatSet(0, "#.0");
  Tab(AxisBottom);
  EXPECT_EQ(FPage.cbxCfgAxisBottomType->currentIndex(), 0);
  EXPECT_TRUE(FPage.cbxCfgAxisFormat[0]->isVisible());
  EXPECT_FALSE(FPage.cbxCfgAxisBottomFormat1->isVisible());
  EXPECT_FALSE(FPage.abtCfgAxisBottomMin->isVisible());
  EXPECT_EQ(FPage.cbxCfgAxisFormat[0]->currentText(), "#.0");
  FPage.cbxCfgAxisBottomType->setCurrentIndex(1);
  EXPECT_TRUE(FPage.cbxCfgAxisBottomFormat1->isVisible());
  EXPECT_TRUE(FPage.abtCfgAxisBottomMin->isVisible());
  EXPECT_TRUE(FPage.btnCfgAxisBottomHelp->isVisible());
  // For relative time the stored format is the list index as text: index 7 is stored as "7" and
  // shown again as "0+00".
  FPage.cbxCfgAxisBottomFormat1->setCurrentIndex(7);
  Tab(General);
  EXPECT_EQ(Db().Cfg_Axis_XTypeGet(), 1);
  EXPECT_EQ(Db().Cfg_Axis_FormatGet(0), "7");
  Tab(AxisBottom);
  EXPECT_EQ(FPage.cbxCfgAxisBottomFormat1->currentText(), "0+00");
  // "12", "abc" and "-1" are none of them a usable index, and each one selects item 0.
  for (const char* stored : {"12", "abc", "-1"}) {
    Db().Cfg_Axis_FormatSet(0, stored);
    FPage.Cfg_OnChange();
    EXPECT_EQ(FPage.cbxCfgAxisBottomFormat1->currentIndex(), 0) << stored;
  }
  FPage.cbxCfgAxisBottomType->setCurrentIndex(2);
  EXPECT_TRUE(FPage.cbxCfgAxisBottomFormat2->isVisible());
  EXPECT_FALSE(FPage.cbxCfgAxisBottomFormat1->isVisible());
  EXPECT_FALSE(FPage.cbxCfgAxisFormat[0]->isVisible());
  // In the date-time list, item 0 is built by GetDateTimePattern(1) and item 2 is a fixed pattern;
  // typed text is stored unchanged.
  EXPECT_EQ(FPage.cbxCfgAxisBottomFormat2->itemText(0), GetDateTimePattern(1));
  EXPECT_EQ(FPage.cbxCfgAxisBottomFormat2->itemText(2), "dd.mm.yyyy hh:mm:ss.zzz");
  FPage.cbxCfgAxisBottomFormat2->setEditText("yyyy hh:mm");
  Tab(Cursors);
  EXPECT_EQ(Db().Cfg_Axis_XTypeGet(), 2);
  EXPECT_EQ(Db().Cfg_Axis_FormatGet(0), "yyyy hh:mm");
  // the cursors' X formats count only for seconds
  EXPECT_FALSE(FPage.cbxCfgCursorX[0]->isEnabled());
  // Switching back to seconds must hide the time buttons and the help button again and show the
  // number format.
  Tab(AxisBottom);
  FPage.cbxCfgAxisBottomType->setCurrentIndex(0);
  EXPECT_FALSE(FPage.abtCfgAxisBottomMin->isVisible());
  EXPECT_FALSE(FPage.btnCfgAxisBottomHelp->isVisible());
  EXPECT_TRUE(FPage.cbxCfgAxisFormat[0]->isVisible());
}

TEST_F(ConfigPage, CursorTabFilledAndStored) {
  // Cursor formats 0 to 3 belong to cursor 0 X, cursor 0 Y, cursor 1 X and cursor 1 Y, so the
  // format index is 2 × cursor plus 1 for Y.
  Db().Cfg_Axis_XTypeSet(0);
  Db().Cfg_Cursor_FormatSet(0, "0.0");
  Db().Cfg_Cursor_FormatSet(1, "#.#");
  Db().Cfg_Cursor_FormatSet(2, "0.00");
  Db().Cfg_Cursor_FormatSet(3, "0.0E+00");
  Db().Cfg_Cursor_AxisSet(0, 1);
  Db().Cfg_Cursor_AxisSet(1, 0);
  Db().Cfg_Cursor_WidthSet(0, 4);
  Db().Cfg_Cursor_WidthSet(1, 0);
  Tab(Cursors);
  EXPECT_EQ(FPage.cbxCfgCursorX[0]->currentText(), "0.0");
  EXPECT_EQ(FPage.cbxCfgCursorY[0]->currentText(), "#.#");
  EXPECT_EQ(FPage.cbxCfgCursorX[1]->currentText(), "0.00");
  EXPECT_EQ(FPage.cbxCfgCursorY[1]->currentText(), "0.0E+00");
  EXPECT_EQ(FPage.cbxCfgCursorAxis[0]->currentIndex(), 1);
  // The width combo's index is the stored width and its text is one more: 4 shows "5", 0 shows
  // "1", and choosing index 9 stores 9.
  EXPECT_EQ(FPage.cbxCfgCursorWidth[0]->currentText(), "5");
  EXPECT_EQ(FPage.cbxCfgCursorWidth[1]->currentText(), "1");
  EXPECT_TRUE(FPage.cbxCfgCursorX[0]->isEnabled());
  FPage.cbxCfgCursorX[1]->setEditText("0");
  FPage.cbxCfgCursorAxis[1]->setCurrentIndex(1);
  FPage.cbxCfgCursorWidth[1]->setCurrentIndex(9);
  Tab(General);
  // Editing cursor 1's X field writes format 2 and leaves format 0 as it was.
  EXPECT_EQ(Db().Cfg_Cursor_FormatGet(2), "0");
  EXPECT_EQ(Db().Cfg_Cursor_FormatGet(0), "0.0");
  EXPECT_EQ(Db().Cfg_Cursor_AxisGet(1), 1);
  EXPECT_EQ(Db().Cfg_Cursor_WidthGet(1), 9);
}

TEST_F(ConfigPage, InvalidFieldsKeepTheTabAndTheView) {
  Tab(AxisLeft);
  FPage.chkCfgAxisAuto[1]->setChecked(false);
  // The auto handler is called directly so the min and max fields follow the box that was just
  // unchecked.
  FPage.GUI_CfgAxisLeftAuto();
  FPage.vedCfgAxisMin[1]->setText("0");
  FPage.vedCfgAxisMax[1]->setText("10");
  FPage.vedCfgAxisInc[1]->setText("1,5x");
  // an invalid increment: neither the tab nor the view can be left
  Tab(Cursors);
  EXPECT_EQ(CurrentTab(), AxisLeft);
  EXPECT_EQ(FPage.InvalidField(), FPage.vedCfgAxisInc[1]);
  EXPECT_TRUE(FPage.vedCfgAxisInc[1]->hasFocus());
  EXPECT_FALSE(FPage.View_Leave());
  // The invalid text is not stored, and it is not read as 1.5 either.
  EXPECT_NE(Db().Cfg_Axis_IncGet(1), 1.5);

  // an invalid minimum while automatic is off: refused, and nothing after it is stored
  FPage.vedCfgAxisInc[1]->setText("2");
  // With auto off an empty minimum is invalid; since it is checked before the maximum is stored,
  // the 55 never reaches the settings.
  FPage.vedCfgAxisMin[1]->setText("");
  FPage.vedCfgAxisMax[1]->setText("55");
  EXPECT_FALSE(FPage.Cfg_OnChanging());
  EXPECT_EQ(FPage.InvalidField(), FPage.vedCfgAxisMin[1]);
  EXPECT_TRUE(FPage.vedCfgAxisMin[1]->hasFocus());
  EXPECT_NE(Db().Cfg_Axis_MaxGet(1), 55);
  Tab(General);
  EXPECT_EQ(CurrentTab(), AxisLeft);

  // automatic on: the minimum is not tested
  FPage.chkCfgAxisAuto[1]->click();
  // With auto on, the empty minimum is skipped, so leaving succeeds; the increment 2 is stored and
  // auto is applied to the chart itself.
  EXPECT_TRUE(FPage.View_Leave());
  Tab(General);
  EXPECT_EQ(CurrentTab(), General);
  EXPECT_EQ(Db().Cfg_Axis_IncGet(1), 2);
  EXPECT_TRUE(Db().Axis_AutoGet(1));  // applied to the chart on leaving the view
}

TEST_F(ConfigPage, UndoRestoresTheChartsStateOfTheTab) {
  Db().Axis_NameSet(1, "Temperatur");
  // The name is set on the chart, so the view is entered again to make the page take it as the
  // state to restore.
  FPage.View_Entered();
  Tab(AxisLeft);
  EXPECT_EQ(FPage.edtCfgAxisName[1]->text(), "Temperatur");
  FPage.edtCfgAxisName[1]->setText("anders");
  Tab(General);
  Tab(AxisLeft);
  EXPECT_EQ(FPage.edtCfgAxisName[1]->text(), "anders");
  // GUI_CfgRedo brings back the chart's state for the current tab: the stored "anders" is replaced
  // by "Temperatur" in both the field and the settings.
  FPage.GUI_CfgRedo();
  EXPECT_EQ(FPage.edtCfgAxisName[1]->text(), "Temperatur");
  EXPECT_EQ(Db().Cfg_Axis_NameGet(1), "Temperatur");
}

TEST_F(ConfigPage, ATabChosenOnTheChartOpensFirst) {
  Tab(General);
  FPage.FCfgNewPage = AxisRight;
  // A pending FCfgNewPage is opened on entry and reset to -1, so the next entry keeps whatever tab
  // the user chose.
  FPage.View_Entered();
  EXPECT_EQ(CurrentTab(), AxisRight);
  EXPECT_EQ(FPage.FCfgNewPage, -1);
}

TEST_F(ConfigPage, CurveTableShowsTheSettings) {
  Tab(Curves);
  ASSERT_EQ(FPage.FCurveModel->rowCount(), 3);
  auto text = [this](int curve, int column) { return Cell(curve, column).data().toString(); };
  // Column 0 numbers curves from 1; Load put curve 0 on axis 1, which shows as "links".
  EXPECT_EQ(text(0, 0), "1");
  EXPECT_EQ(text(2, 0), "3");
  EXPECT_EQ(text(0, 1), "LOG1234");
  EXPECT_EQ(text(0, 2), Db().Cfg_Curve_NameGet(0));
  EXPECT_EQ(text(0, 3), "links");
  Db().Cfg_Curve_WidthSet(1, 0);
  // An axis value of 7 shows as "rechts", and style 2 shows as "Punkt".
  Db().Cfg_Curve_AxisSet(1, 7);
  Db().Cfg_Curve_TypeSet(1, 2);
  Db().Cfg_Curve_FormatSet(1, "0.000");
  FPage.Cfg_OnChange();
  EXPECT_EQ(text(1, 5), "1");  // a width of 0 shows 1
  EXPECT_EQ(text(1, 3), "rechts");
  EXPECT_EQ(text(1, 6), "Punkt");
  EXPECT_EQ(text(1, 7), "0.000");
  // The colour cell's EditRole holds the colour as a number, which the colour editor works with.
  EXPECT_EQ(Cell(1, 4).data(Qt::EditRole).toInt(), Db().Cfg_Curve_ColorGet(1));
  const QStringList headings = {"Nummer", "", "Name", "Achse", "Farbe", "Strichstärke", "Stil", "Format"};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(FPage.FCurveModel->headerData(c, Qt::Horizontal).toString(), headings[c]);
  EXPECT_FALSE(FPage.FCurveModel->flags(Cell(0, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(FPage.FCurveModel->flags(Cell(0, 1)) & Qt::ItemIsEditable);

  // one logger: names read-only, no serial column, a wide name column; several: the opposite
  Db().ViewExt = TViewExt::tvxNONE;
  // The logger mode is read on View_Entered, which decides name editability, whether the serial
  // column shows, and the column widths.
  FPage.View_Entered();
  EXPECT_FALSE(FPage.FCurveModel->flags(Cell(0, 2)) & Qt::ItemIsEditable);
  EXPECT_TRUE(FPage.otbCurveCfg->isColumnHidden(1));
  EXPECT_EQ(FPage.otbCurveCfg->columnWidth(2), 185);
  Db().ViewExt = TViewExt::tvxSAME_NAME;
  FPage.View_Entered();
  EXPECT_TRUE(FPage.FCurveModel->flags(Cell(0, 2)) & Qt::ItemIsEditable);
  EXPECT_FALSE(FPage.otbCurveCfg->isColumnHidden(1));
  EXPECT_EQ(FPage.otbCurveCfg->columnWidth(2), 100);

  // no curve: one empty hidden row
  Db().Settings().CurveList.Clear();
  // After the curve list is emptied, the table is rebuilt with a single empty row, which is hidden
  // rather than removed.
  FPage.CfgCurveTableInit();
  EXPECT_EQ(FPage.FCurveModel->rowCount(), 1);
  EXPECT_TRUE(FPage.otbCurveCfg->isRowHidden(0));
  EXPECT_EQ(text(0, 0), "");
}

TEST_F(ConfigPage, EnterOrSpaceStartsEditingAndTheColourButtonAsks) {
  Db().ViewExt = TViewExt::tvxSAME_NAME;
  FPage.View_Entered();
  Tab(Curves);
  FPage.otbCurveCfg->setFocus();
  FPage.otbCurveCfg->setCurrentIndex(Cell(0, 2));
  QTest::keyClick(FPage.otbCurveCfg, Qt::Key_Return);
  EXPECT_TRUE(FPage.otbCurveCfg->IsEditing());
  // EndEdit(false) closes the editor without storing anything, so the name stays unchanged.
  FPage.otbCurveCfg->EndEdit(false);
  FPage.otbCurveCfg->setFocus();
  FPage.otbCurveCfg->setCurrentIndex(Cell(1, 4));
  QTest::keyClick(FPage.otbCurveCfg, Qt::Key_Space);
  ASSERT_TRUE(FPage.otbCurveCfg->IsEditing());
  ASSERT_NE(FPage.FColorCell->Editor(), nullptr);
  TDialogScript script;
  // The script answers the next colour dialog in place of a user; the scope installs it only for
  // its own lifetime.
  script.Answers.append(TDialogAnswer::ChooseColor(0x00336699));
  TDialogAnswererScope scope(script);
  FPage.FColorCell->Editor()->ButtonClick();
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs[0].Kind, dkColor);
  // The dialog opens with the curve's current colour, and the answer is stored only when
  // EndEdit(true) closes the editor.
  EXPECT_EQ(script.ShownDialogs[0].Color, Db().Cfg_Curve_ColorGet(1));  // preset with the curve's colour
  FPage.otbCurveCfg->EndEdit(true);
  EXPECT_EQ(Db().Cfg_Curve_ColorGet(1), 0x00336699);
}

TEST_F(ConfigPage, EveryCurveColumnSurvivesAMseRoundTrip) {
  Db().ViewExt = TViewExt::tvxSAME_NAME;  // names editable
  FPage.View_Entered();
  Tab(Curves);
  // name
  auto* name = Edit<QLineEdit>(1, 2);
  ASSERT_NE(name, nullptr);
  name->setText("Spannung Akku");
  FPage.otbCurveCfg->EndEdit(true);
  // axis: right
  auto* axis = Edit<QComboBox>(1, 3);
  ASSERT_NE(axis, nullptr);
  EXPECT_EQ(axis->count(), 3);
  axis->setCurrentIndex(2);
  FPage.otbCurveCfg->EndEdit(true);
  // colour
  TDialogScript script;
  script.Answers.append(TDialogAnswer::ChooseColor(0x0000A0FF));
  {
    TDialogAnswererScope scope(script);
    FPage.otbCurveCfg->setCurrentIndex(Cell(1, 4));
    FPage.otbCurveCfg->edit(Cell(1, 4));
    ASSERT_NE(FPage.FColorCell->Editor(), nullptr);
    FPage.FColorCell->Editor()->ButtonClick();
    FPage.otbCurveCfg->EndEdit(true);
  }
  // width: "10" stores 10
  auto* width = Edit<QComboBox>(1, 5);
  ASSERT_NE(width, nullptr);
  width->setCurrentIndex(width->findText("10"));
  FPage.otbCurveCfg->EndEdit(true);
  // style: line + point
  auto* style = Edit<QComboBox>(1, 6);
  ASSERT_NE(style, nullptr);
  style->setCurrentIndex(1);
  FPage.otbCurveCfg->EndEdit(true);
  // format: typed on curve 1, chosen on curve 2
  auto* format = Edit<QComboBox>(1, 7);
  ASSERT_NE(format, nullptr);
  format->setEditText("0.00 V");
  FPage.otbCurveCfg->EndEdit(true);
  auto* chosen = Edit<QComboBox>(2, 7);
  ASSERT_NE(chosen, nullptr);
  chosen->setCurrentIndex(chosen->findText("#.0"));
  FPage.otbCurveCfg->EndEdit(true);

  EXPECT_EQ(Db().Cfg_Curve_NameGet(1), "Spannung Akku");
  EXPECT_EQ(Db().Cfg_Curve_AxisGet(1), 2);
  EXPECT_EQ(Db().Cfg_Curve_ColorGet(1), 0x0000A0FF);
  EXPECT_EQ(Db().Cfg_Curve_WidthGet(1), 10);
  EXPECT_EQ(Db().Cfg_Curve_TypeGet(1), 1);
  EXPECT_EQ(Db().Cfg_Curve_FormatGet(1), "0.00 V");
  EXPECT_EQ(Db().Cfg_Curve_FormatGet(2), "#.0");

  // leaving the view applies the settings to the chart; Save writes them beside the data file
  ASSERT_TRUE(FPage.View_Leave());
  const QString mse = FDir.filePath("cfg.mse");
  // View_Leave has already applied the settings to the chart; Ini_FileSave then writes them to the
  // settings file next to the data file.
  ASSERT_TRUE(Db().Ini_FileSave(mse));

  test::TLoadedModel again;
  ASSERT_TRUE(again.Load(FPath));
  // The second model loads the data file first, which builds its settings from its own chart;
  // opening the settings file afterwards must override both the settings and the chart.
  again.Db().Ini_FileOpen(mse);
  TDataBase& db = again.Db();
  EXPECT_EQ(db.Cfg_Curve_NameGet(1), "Spannung Akku");
  EXPECT_EQ(db.Cfg_Curve_AxisGet(1), 2);
  EXPECT_EQ(db.Cfg_Curve_ColorGet(1), 0x0000A0FF);
  EXPECT_EQ(db.Cfg_Curve_WidthGet(1), 10);
  EXPECT_EQ(db.Cfg_Curve_TypeGet(1), 1);
  EXPECT_EQ(db.Cfg_Curve_FormatGet(1), "0.00 V");
  EXPECT_EQ(db.Cfg_Curve_FormatGet(2), "#.0");
  // and on the chart
  EXPECT_EQ(db.Curve_NameGet(1), "Spannung Akku");
  EXPECT_EQ(db.Curve_AxisGet(1), 2);
  EXPECT_EQ(db.Curve_ColorGet(1), 0x0000A0FF);
  EXPECT_EQ(db.Curve_WidthGet(1), 10);
  EXPECT_EQ(db.Curve_TypeGet(1), 1);
  EXPECT_EQ(db.Curve_FormatGet(1), "0.00 V");
}

TEST_F(ConfigPage, ValidatedFileKeepsItsNames) {
  Db().ValidateSW = true;
  // CfgCurveTableInit re-reads ValidateSW, after which the names are read-only and setData on a
  // name cell returns false.
  FPage.CfgCurveTableInit();
  Tab(Curves);
  EXPECT_FALSE(FPage.FCurveModel->flags(Cell(0, 2)) & Qt::ItemIsEditable);
  EXPECT_FALSE(FPage.FCurveModel->setData(Cell(0, 2), "neu"));
}

TEST_F(ConfigPage, TimeButtonsOfTheXAxis) {
  // The start time is stored in days since cDATE_2000, so a minimum of 60 s shows as 06:01:00.
  Db().SetStartTime(EncodeDateTime(2013, 5, 10, 6) - cDATE_2000);
  Db().Cfg_Axis_XTypeSet(2);
  Db().Cfg_Axis_AutoSet(0, false);
  Db().Cfg_Axis_MinSet(0, 60);
  Tab(AxisBottom);
  // A modal dialog blocks, so the handler is registered before the click; entering 08:00 gives a
  // minimum of 7200 s after the 06:00 start.
  test::WhenModalShown([](QWidget* w) {
    auto* input = qobject_cast<TDateTimeInput*>(w);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->medDateTime->text(), "2013-05-10 06:01:00.000");
    input->medDateTime->setText("2013-05-10 08:00:00.000");
    input->btnOK->click();
  });
  FPage.abtCfgAxisBottomMin->click();
  EXPECT_EQ(FPage.vedCfgAxisMin[0]->FloatValue(), 7200);
  test::WhenModalShown([](QWidget* w) {
    auto* input = qobject_cast<TDateTimeInput*>(w);
    ASSERT_NE(input, nullptr);
    input->cbxInterval->setCurrentIndex(5);  // 01:00:00
    input->btnOK->click();
  });
  // The slot is called directly; interval index 5 gives 3600 s.
  FPage.abtCfgAxisBottomIncClick();
  EXPECT_EQ(FPage.vedCfgAxisInc[0]->FloatValue(), 3600);
  // the help box
  TDialogScript script;
  // The script takes the help box in place of a user and records its text.
  TDialogAnswererScope scope(script);
  FPage.btnCfgAxisBottomHelp->click();
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_TRUE(script.ShownDialogs[0].Text.startsWith("Hinweis:\nDie Beschriftung der Zeitachse"));
}

TEST_F(ConfigPage, Screenshots) {
  Db().Cfg_General_TitleSet("\"Kühlraum 3\",\"Woche 12\"");
  Db().Cfg_Axis_XTypeSet(2);
  Db().Cfg_Axis_FormatSet(0, "dd.mm hh:mm");
  FPage.Cfg_OnChange();
  const char* names[] = {"general", "curves", "axis_bottom", "axis_left", "axis_right", "cursor"};
  for (int tab = 0; tab < 6; ++tab) {
    Tab(tab);
    ASSERT_EQ(CurrentTab(), tab);
    // Pending layout and paint events are handled before the grab so each screenshot shows the tab
    // fully drawn.
    QCoreApplication::processEvents();
    EXPECT_TRUE(test::SaveScreenshot(&FPage, QStringLiteral("viewer_config_") + names[tab]));
  }
}

}  // namespace

namespace {

// Without a file: the tabs fill and store without curves, the curve table keeps its one hidden row.
TEST(ConfigPageWithoutFile, TabsWithoutCurves) {
  test::EnsureApplication();
  chart::TChart chart;
  TConfigPage page;
  TDataBase db(&chart, [&page](int action) { page.DataBaseAction(action); });
  // An empty filename stands for a model without data; every tab switch must still be accepted,
  // and the loop ends back on General.
  db.SetsFilename(QString());
  page.SetDataBase(&db);
  page.show();
  page.View_Entered();
  for (int tab : {1, 2, 3, 4, 5, 0}) {
    page.pclCfg->setCurrentIndex(tab);
    EXPECT_EQ(page.pclCfg->currentIndex(), tab);
  }
  EXPECT_EQ(page.FCurveModel->rowCount(), 1);
  EXPECT_TRUE(page.otbCurveCfg->isRowHidden(0));
  EXPECT_TRUE(page.View_Leave());
}

}  // namespace
