// The template editor and the plain-text editor: listing the sensor formats of a template, modifying, adding (with
// channel ranges and "%n" titles), deleting, importing, the colour, saving only on OK, and the raw text editor;
// screenshots of the editor's pages (build/screenshots/panel_template_*.png).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "ChildFiles.h"
#include "DialogScript.h"
#include "EditorDialog.h"
#include "GuiTestSupport.h"
#include "KeldaRegSettings.h"
#include "PanelTestSupport.h"
#include "PanelTexts.h"
#include "PanelWindow.h"
#include "QStringPrinter.h"
#include "TemplateDialog.h"
#include "WheelTestSupport.h"

using namespace tz8;
using namespace tz8::panel;

namespace {

// The call runs during static initialisation, before any test. SetUpTestSuite then refuses to run
// the suite if it returned false.
const bool gPrivateRuntime = test::UsePrivateRuntimeFolder();

// A template with a chart title and two sensor formats, the second without title, colour, width, style and format.
constexpr char cTemplate[] =
    "[General]\r\nTitle='Chart'\r\n"
    "[Curve1]\r\nModulName='T9'\r\nChannelName='Temp'\r\nTitle='Temperature'\r\nAxis=1\r\nColor=255\r\nWidth=2\r\n"
    "Type=1\r\nFormat='0.0'\r\n"
    "[Curve7]\r\nModulName='T9'\r\nChannelName='Hum'\r\nAxis=2\r\n";

// Second template, used by the import page. It has two sections; only the second has a colour
// (65280 is 0x00FF00), and neither has an Axis.
constexpr char cImport[] =
    "[Curve1]\r\nModulName='A'\r\nChannelName='P1'\r\nTitle='Pressure'\r\n"
    "[Curve2]\r\nModulName='B'\r\nChannelName='Q'\r\nTitle='Flow'\r\nColor=65280\r\n";

// Returns the text of every column of one top-level row. When the row does not exist it returns
// the single marker "<no row>", so a failed comparison prints something readable instead of
// dereferencing null.
QStringList Row(QTreeWidget* list, int row) {
  QStringList r;
  QTreeWidgetItem* item = list->topLevelItem(row);
  if (item == nullptr) return {"<no row>"};
  for (int c = 0; c < list->columnCount(); ++c) r << item->text(c);
  return r;
}

// Collects one column's text from every top-level row, in list order. The loop bounds keep every
// index inside the list, so no null check is needed here.
QStringList Column(QTreeWidget* list, int column) {
  QStringList r;
  for (int i = 0; i < list->topLevelItemCount(); ++i) r << list->topLevelItem(i)->text(column);
  return r;
}

// Each test gets a fresh temporary folder holding the template file, and a fresh dialog. Members
// are destroyed in reverse declaration order, so the folder outlives the dialog that edits a file
// inside it.
class PanelTemplateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(gPrivateRuntime);
    test::EnsureApplication();
  }
  // Rewrites cTemplate into the folder before each test and applies language 0. The German texts
  // expected below rely on that language.
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    File = FDir.path() + "/LogTz8.mse";
    Write(File, cTemplate);
    ApplyLanguage(0);
  }
  // Truncate matters when a test writes content shorter than what is already in File. A failed
  // ASSERT here returns only from this helper; the calling test goes on.
  static void Write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  // Making a row current is what enables the Modify and Delete buttons, as the first test checks.
  void Select(int row) { Dialog.ListView1->setCurrentItem(Dialog.ListView1->topLevelItem(row)); }

  QTemporaryDir FDir;
  QString File;
  TfrmTemplate Dialog;
};

}  // namespace

// Row 1 has no Title, Color, Width, Type or Format in the file. Those cells show "*" before the
// value the dialog falls back to (0, 1, "Linie"), or "*" alone where there is no value. Axis 1
// shows as "links" and Axis 2 as "rechts".
TEST_F(PanelTemplateTest, EntriesAreListedWithMissingValuesStarred) {
  Dialog.BeginEdit(File);
  EXPECT_EQ(Dialog.windowTitle(), File);
  ASSERT_EQ(Dialog.ListView1->topLevelItemCount(), 2);
  EXPECT_EQ(Row(Dialog.ListView1, 0),
            QStringList({"T9", "Temp", "Temperature", "links", "255", "2", "Linie+Punkt", "0.0"}));
  EXPECT_EQ(Row(Dialog.ListView1, 1), QStringList({"T9", "Hum", "*", "rechts", "*0", "*1", "*Linie", "*"}));
  EXPECT_FALSE(Dialog.btnModify->isEnabled());
  EXPECT_FALSE(Dialog.btnDelete->isEnabled());
  Select(1);
  EXPECT_TRUE(Dialog.btnModify->isEnabled());
  EXPECT_TRUE(Dialog.btnDelete->isEnabled());
  EXPECT_EQ(Dialog.ListView1->headerItem()->text(5), "Strichstärke");
}

// In every language no heading is cut, nor an axis side, line width or line style text ("Linie+Punkt" in the
// style column, also with the "*" of a value left out); no column is narrower than designed.
TEST_F(PanelTemplateTest, ColumnsFitTheirHeadingsAndTheirOptionTexts) {
  // Three rows with axis 0, 1 and 2, width 10, and types 1, 2 and none. The wide option texts and
  // a starred default appear together in the same columns.
  Write(File,
        "[Curve1]\r\nModulName='T9'\r\nChannelName='a'\r\nAxis=0\r\nWidth=10\r\nType=1\r\n"
        "[Curve2]\r\nModulName='T9'\r\nChannelName='b'\r\nAxis=1\r\nType=2\r\n"
        "[Curve3]\r\nModulName='T9'\r\nChannelName='c'\r\nAxis=2\r\n");
  // Holds the designed width for each column, indexed by column number. Both lists are checked
  // against this one array, so neither may have more than eight columns.
  const int designed[] = {80, 60, 100, 50, 80, 90, 50, 100};
  for (int language : {cLANG_GERMAN, cLANG_ENGLISH, cLANG_FRENCH}) {
    ApplyLanguage(language);
    // The dialog already exists, so LoadLanguageRes is needed to give it the new language's texts
    // before BeginEdit reloads the file and sizes the columns.
    Dialog.LoadLanguageRes();
    Dialog.BeginEdit(File);
    for (QTreeWidget* l : {Dialog.ListView1, Dialog.ListView2}) {
      for (int c = 0; c < l->columnCount(); ++c) {
        const std::string where = "language " + std::to_string(language) + ", column " + std::to_string(c);
        EXPECT_GE(l->columnWidth(c), designed[c]) << where;
        // Each width must reach both the designed minimum and the header's hint for its heading
        // text, so no heading is cut.
        EXPECT_GE(l->columnWidth(c), l->header()->sectionSizeHint(c)) << where;
      }
    }
    QTreeWidget* list = Dialog.ListView1;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Columns 3, 5 and 6 hold the axis side, line width and line style texts. sizeHintForColumn is
    // called through the QAbstractItemView base because QTreeView makes its override protected; it
    // measures the widest cell text.
    for (int c : {3, 5, 6}) {
      EXPECT_GE(list->columnWidth(c), static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c))
          << "language " << language << ", column " << c;
    }
  }
  // The style texts of the three rows, the longest among them.
  ApplyLanguage(cLANG_GERMAN);
  Dialog.LoadLanguageRes();
  Dialog.BeginEdit(File);
  EXPECT_EQ(Column(Dialog.ListView1, 6), QStringList({"Linie+Punkt", "Punkt", "*Linie"}));
}

TEST_F(PanelTemplateTest, ModifyingAndOkRewritesOnlyTheCurveSections) {
  Dialog.BeginEdit(File);
  Select(0);
  // Modify switches the notebook to page 1 and fills the entry fields from the selected row. Width
  // index 1 stands for the stored Width=2, and the colour 255 is shown as its number.
  Dialog.btnModifyClick();
  EXPECT_EQ(Dialog.OvcNotebook1->currentIndex(), 1);
  EXPECT_FALSE(Dialog.Panel1->isVisibleTo(&Dialog));  // no channel range while modifying
  EXPECT_EQ(Dialog.edtName->text(), "Temperature");
  EXPECT_EQ(Dialog.cbxWidth->currentIndex(), 1);
  EXPECT_EQ(Dialog.edtColorValue->text(), "255");
  // In a modified title "%n" is dropped, because there is no channel number, while "%%" stays as
  // typed. The result is "Air  (%%)", with two spaces.
  Dialog.edtName->setText("Air %n (%%)");
  // With Format unticked, the list shows the old value only as the starred hint "*0.0", and the
  // saved section has no Format line.
  Dialog.chkFormat->setChecked(false);
  Dialog.cbxType->setCurrentIndex(2);
  Dialog.btnModifyOkClick();
  EXPECT_EQ(Dialog.OvcNotebook1->currentIndex(), 0);
  EXPECT_EQ(Row(Dialog.ListView1, 0), QStringList({"T9", "Temp", "Air  (%%)", "links", "255", "2", "Punkt", "*0.0"}));
  // Saving renumbers the sections from Curve0 in list order, so [Curve1] and [Curve7] become
  // [Curve0] and [Curve1]. [General] is kept, and sections are separated by a blank line.
  ASSERT_TRUE(Dialog.FinishEdit(true));
  EXPECT_EQ(test::ReadFile(File),
            "[General]\r\nTitle='Chart'\r\n\r\n"
            "[Curve0]\r\nModulName='T9'\r\nChannelName='Temp'\r\nTitle='Air  (%%)'\r\nAxis=1\r\nColor=255\r\n"
            "Width=2\r\nType=2\r\n\r\n"
            "[Curve1]\r\nModulName='T9'\r\nChannelName='Hum'\r\nAxis=2\r\n");
}

TEST_F(PanelTemplateTest, CancelWritesNothingAndTheNextOpenShowsTheFileAgain) {
  Dialog.BeginEdit(File);
  Select(1);
  // Deleting changes only the dialog's list. FinishEdit(false) leaves the file's bytes unchanged,
  // and the next BeginEdit reloads both entries from disk.
  Dialog.btnDeleteClick();
  EXPECT_EQ(Dialog.ListView1->topLevelItemCount(), 1);
  ASSERT_TRUE(Dialog.FinishEdit(false));
  EXPECT_EQ(test::ReadFile(File), QByteArray(cTemplate));
  Dialog.BeginEdit(File);
  EXPECT_EQ(Column(Dialog.ListView1, 1), QStringList({"Temp", "Hum"}));
}

TEST_F(PanelTemplateTest, AddingWithAChannelRangeMakesOneEntryPerChannel) {
  Dialog.BeginEdit(File);
  // A fresh entry starts with every field ticked and colour 0. The range spinners stay disabled
  // until the range box is ticked.
  Dialog.btnAddClick();
  EXPECT_TRUE(Dialog.Panel1->isVisibleTo(&Dialog));
  EXPECT_FALSE(Dialog.osfChannelRangeFrom->isEnabled());
  EXPECT_TRUE(Dialog.chkName->isChecked() && Dialog.chkAxis->isChecked() && Dialog.chkColor->isChecked() &&
              Dialog.chkWidth->isChecked() && Dialog.chkType->isChecked() && Dialog.chkFormat->isChecked());
  EXPECT_EQ(Dialog.edtColorValue->text(), "0");
  Dialog.edtModulname->setText("T9");
  Dialog.edtChannelname->setText("T");
  Dialog.edtName->setText("Temp %n");
  Dialog.chkChannelRange->setChecked(true);
  EXPECT_TRUE(Dialog.osfChannelRangeFrom->isEnabled());
  Dialog.osfChannelRangeFrom->setValue(3);
  // A range from 3 to 5 appends three entries after the existing two. Each channel name is the
  // base "T" plus the number, and each "%n" in the title is replaced by that number.
  Dialog.osfChannelRangeTo->setValue(5);
  Dialog.btnModifyOkClick();
  EXPECT_EQ(Column(Dialog.ListView1, 1), QStringList({"Temp", "Hum", "T3", "T4", "T5"}));
  EXPECT_EQ(Column(Dialog.ListView1, 2).mid(2), QStringList({"Temp 3", "Temp 4", "Temp 5"}));

  // A wrong range keeps the page open with the error; a range of one channel adds one entry.
  TDialogScript script;
  // While the scope lives, each dialog shown is recorded in script.ShownDialogs, which the checks
  // below read.
  TDialogAnswererScope scope(script);
  struct TCase {
    int from, to;
    bool refused;
    QString title, channel, expanded;
  };
  // Case 8 to 7 is refused. Case 7 to 7 makes one entry and turns "%%" into "%", giving "100% 7".
  // Case 0 to 0 shows that channel 0 is accepted, with "%n" alone becoming "0".
  const QList<TCase> cases = {
      {8, 7, true, "x", "C", ""}, {7, 7, false, "100%% %n", "C", "100% 7"}, {0, 0, false, "%n", "Z", "0"}};
  for (const TCase& c : cases) {
    const int before = Dialog.ListView1->topLevelItemCount();
    Dialog.btnAddClick();
    Dialog.edtChannelname->setText(c.channel);
    Dialog.edtName->setText(c.title);
    Dialog.chkChannelRange->setChecked(true);
    Dialog.osfChannelRangeFrom->setValue(c.from);
    Dialog.osfChannelRangeTo->setValue(c.to);
    Dialog.btnModifyOkClick();
    if (c.refused) {
      EXPECT_EQ(Dialog.OvcNotebook1->currentIndex(), 1);
      EXPECT_EQ(Dialog.ListView1->topLevelItemCount(), before);
      // Only the reversed range shows a message; the accepted cases add none, so the count stays
      // at one for all cases.
      ASSERT_EQ(script.ShownDialogs.size(), 1);
      EXPECT_EQ(script.ShownDialogs[0].Text, "Bereichsangaben sind falsch !");
    } else {
      EXPECT_EQ(Dialog.ListView1->topLevelItemCount(), before + 1);
      // The new entry lands at index before, the old row count, which is the end of the list.
      EXPECT_EQ(Row(Dialog.ListView1, before)[1], c.channel + QString::number(c.from));
      EXPECT_EQ(Row(Dialog.ListView1, before)[2], c.expanded);
    }
  }
  // Without a range: one entry, the title without a number.
  Dialog.btnAddClick();
  Dialog.edtChannelname->setText("S");
  Dialog.edtName->setText("100%% %n");
  Dialog.btnModifyOkClick();
  EXPECT_EQ(Row(Dialog.ListView1, Dialog.ListView1->topLevelItemCount() - 1)[2], "100% ");
  EXPECT_EQ(script.ShownDialogs.size(), 1);
}

TEST_F(PanelTemplateTest, ImportAddsOnlyTheTickedEntries) {
  const QString other = FDir.path() + "/other.mse";
  Write(other, cImport);
  Dialog.BeginEdit(File);
  TDialogScript script;
  TDialogAnswererScope scope(script);
  // Two file choices are queued, one for each of the first two import clicks. The third click
  // later finds the queue empty and acts as a cancelled choice.
  script.Answers << TDialogAnswer::ChooseFiles({other}) << TDialogAnswer::ChooseFiles({other});
  Dialog.btnImportClick();
  ASSERT_EQ(Dialog.OvcNotebook1->currentIndex(), 2);
  // The file dialog opens in the folder of the template being edited, with a trailing slash.
  EXPECT_EQ(script.ShownDialogs[0].Folder, FDir.path() + "/");
  ASSERT_EQ(Dialog.ListView2->topLevelItemCount(), 2);
  EXPECT_EQ(Dialog.ListView2->topLevelItem(1)->checkState(0), Qt::Unchecked);
  // OK with no row ticked adds nothing to the main list.
  Dialog.btnImportOkClick();  // nothing ticked
  EXPECT_EQ(Dialog.ListView1->topLevelItemCount(), 2);
  Dialog.btnImportClick();
  Dialog.ListView2->topLevelItem(1)->setCheckState(0, Qt::Checked);
  Dialog.btnImportOkClick();
  EXPECT_EQ(Column(Dialog.ListView1, 1), QStringList({"Temp", "Hum", "Q"}));
  // The imported colour comes from the file, 65280, and is shown as a plain number.
  EXPECT_EQ(Row(Dialog.ListView1, 2)[4], "65280");
  Dialog.btnImportClick();  // cancelled dialog: nothing changes
  EXPECT_EQ(Dialog.OvcNotebook1->currentIndex(), 0);
  ASSERT_TRUE(Dialog.FinishEdit(true));
  // Reading the saved file back with the settings class checks that the import reached disk. The
  // third entry keeps "Flow", and since its section had no Axis its axis is not valid.
  TMseSettings saved;
  saved.OpenCurveFile(File);
  ASSERT_EQ(saved.CurveList.Count(), 3);
  EXPECT_EQ(saved.CurveList.Items(2)->sName.Value, "Flow");
  EXPECT_FALSE(saved.CurveList.Items(2)->nAxis.Valid);
}

TEST_F(PanelTemplateTest, TheColourButtonSetsTheColourAndItsNumber) {
  Dialog.BeginEdit(File);
  Select(0);
  Dialog.btnModifyClick();
  TDialogScript script;
  TDialogAnswererScope scope(script);
  // The first colour choice answers pure green, 0x00FF00, which is 65280. The second choice is
  // cancelled.
  script.Answers << TDialogAnswer::ChooseColor(0x00FF00) << TDialogAnswer::Cancel();
  Dialog.oabColorClick();
  // The colour dialog opens on the entry's current colour, 255 from the file.
  EXPECT_EQ(script.ShownDialogs[0].Color, 255);
  EXPECT_EQ(Dialog.edtColorValue->text(), "65280");
  Dialog.oabColorClick();  // cancelled: unchanged
  // After a cancelled choice, Colour() still returns the last chosen value.
  EXPECT_EQ(Dialog.Colour(), 0x00FF00);
  Dialog.btnModifyOkClick();
  EXPECT_EQ(Row(Dialog.ListView1, 0)[4], "65280");
}

TEST_F(PanelTemplateTest, ShiftOpensTheRawTextWhichSavesTheWholeFileAsEdited) {
  test::WriteRegistry("");
  QTemporaryDir folder;
  TfrmKelda form(folder.path());
  // Starter reports success without starting anything, and CloseOne does nothing, so the form's
  // program handling stays inside the test.
  form.Starter = [](const QString&, const QStringList&) { return true; };
  form.CloseOne = [](const QString&) {};
  // The template button opens whatever file this field names, here the fixture's template.
  form.edtGeneralTempFile->setText(File);
  // The handler runs while the modal raw editor is shown. It replaces the whole text and presses
  // Save.
  test::WhenModalShown([](QWidget* modal) {
    auto* editor = dynamic_cast<TfrmEditor*>(modal);
    ASSERT_NE(editor, nullptr);
    editor->OvcTextFileEditor1->setPlainText("[General]\nTitle='Edited ä'\n");
    editor->btnSave->click();
  });
  // The true argument takes the Shift path, which opens the raw text editor.
  form.BitBtn1Click(true);
  // The file is written with CRLF line ends, and 'ä' is stored as the single byte 0xE4, not as
  // UTF-8.
  EXPECT_EQ(test::ReadFile(File), "[General]\r\nTitle='Edited \xE4'\r\n");
  // Close writes nothing.
  test::WhenModalShown([](QWidget* modal) {
    auto* editor = dynamic_cast<TfrmEditor*>(modal);
    ASSERT_NE(editor, nullptr);
    editor->OvcTextFileEditor1->setPlainText("lost");
    editor->btnClose->click();
  });
  // Close discards the edited text, so the file keeps the bytes saved before.
  form.BitBtn1Click(true);
  EXPECT_EQ(test::ReadFile(File), "[General]\r\nTitle='Edited \xE4'\r\n");
  // Without Shift the template editor opens.
  test::WhenModalShown([](QWidget* modal) {
    auto* editor = dynamic_cast<TfrmTemplate*>(modal);
    ASSERT_NE(editor, nullptr);
    editor->btnCancel->click();
  });
  // With false the template dialog opens and is cancelled at once. FormDestroy runs the form's
  // exit work before the form goes out of scope.
  form.BitBtn1Click(false);
  form.FormDestroy();
}

TEST_F(PanelTemplateTest, WheelOverAnUnfocusedChoiceChangesNothing) {
  // The entry page: turning the wheel over a choice or a channel number changes it only once it has the focus.
  Dialog.BeginEdit(File);
  // The dialog is shown and made active so that a mouse click can give focus, which the wheel rule
  // depends on.
  Dialog.show();
  Dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
  Dialog.btnAddClick();
  Dialog.chkChannelRange->setChecked(true);
  QCoreApplication::processEvents();
  Dialog.cbxWidth->setCurrentIndex(1);
  Dialog.osfChannelRangeFrom->setValue(3);
  // Neither control has the focus, so a wheel step on the width list and on the spinner changes
  // neither value.
  test::TurnWheel(Dialog.cbxWidth, -1);
  test::TurnWheel(Dialog.osfChannelRangeFrom, 1);
  EXPECT_EQ(Dialog.cbxWidth->currentIndex(), 1);
  EXPECT_EQ(Dialog.osfChannelRangeFrom->value(), 3);
  QSpinBox* from = Dialog.osfChannelRangeFrom;
  // A click 8 pixels from the left edge gives the spinner the focus. The next wheel step then
  // raises 3 to 4.
  QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(8, from->height() / 2));
  ASSERT_TRUE(from->hasFocus());
  test::TurnWheel(from, 1);
  EXPECT_EQ(Dialog.osfChannelRangeFrom->value(), 4);
  // Cancelling the entry page and then the edit leaves the file as SetUp wrote it.
  Dialog.btnModifyCancelClick();
  ASSERT_TRUE(Dialog.FinishEdit(false));
}

TEST_F(PanelTemplateTest, ScreenshotsOfTheEditorPages) {
  for (int language : {0, 1}) {
    ApplyLanguage(language);
    // A new dialog is built for each language after ApplyLanguage. The file suffix follows the
    // language: 0 gives "_de", 1 gives "_en".
    TfrmTemplate dialog;
    dialog.BeginEdit(File);
    const QString suffix = language == 0 ? "_de" : "_en";
    EXPECT_TRUE(test::SaveScreenshot(&dialog, "panel_template_list" + suffix));
    dialog.btnAddClick();
    EXPECT_TRUE(test::SaveScreenshot(&dialog, "panel_template_entry" + suffix));
    // The raw text editor is captured on the same template file.
    TfrmEditor editor;
    editor.BeginEdit(File);
    EXPECT_TRUE(test::SaveScreenshot(&editor, "panel_text_editor" + suffix));
  }
}
