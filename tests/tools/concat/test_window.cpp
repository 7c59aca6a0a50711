// The concatenation window: the file grid (adding, sorting, deleting a line or all, moving a row by dragging), the
// buttons that follow it, a run over three files with its status texts and a screenshot, an error status, stopping,
// closing during a run (by the window or by application title), and the language table.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "../../foundation/guisupport/ButtonSymbols.h"
#include "../../foundation/guisupport/GuiTestSupport.h"
#include "ConcatTestUtil.h"
#include "ConcatTexts.h"
#include "DialogScript.h"
#include "FileSizeLimit.h"
#include "Grid.h"
#include "KeldaRegSettings.h"
#include "LanguageTable.h"
#include "MainWindow.h"
#include "QStringPrinter.h"
#include "TitleRequest.h"

using namespace tz8;
using namespace tz8::concat;
using namespace tz8::concat::test;

namespace {

std::vector<TChannelSpec> Logger(const char* modul, const char* name) {
  return {{modul, "Temp", "°C", name, 0, 0, 0, 0}, {modul, "Feuchte", "%rF", name, 0, 0, 0, 0}};
}

class ConcatWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tz8::test::EnsureApplication();
    SetLanguage(LanguageTable(), LanguageLastIndex(), cLANG_GERMAN);
  }
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    qputenv("TZ8_REGISTRY_FILE", QFile::encodeName(dir.filePath("registry.reg")));
    SetDefaultSettings();
    RegGeneral.sRegFileDir = dir.path() + u'/';
    out = dir.filePath("joined.qlg");
  }
  QString Path(const QString& name) const { return dir.filePath(name); }

  // Inputs of n records of two channels each.
  void WriteInputs(const QStringList& names, int records = 200) {
    for (int i = 0; i < names.size(); ++i)
      WriteInput(Path(names[i]), {9000.5 + i,
                                  Logger("LOG1", "Kühlraum"),
                                  true,
                                  {"Tz8 LAB", "SN 1", "Rev 1"},
                                  Records(records, 2, 0, 10, float(i * 1000)),
                                  400});
  }

  QStringList Column(TForm1& form, int col) {
    QStringList cells;
    for (int row = 1; row < grid::RowCount(*form.StringGrid1); ++row) cells << grid::Cell(*form.StringGrid1, col, row);
    return cells;
  }

  QTemporaryDir dir;
  QString out;
};

TEST_F(ConcatWindow, FileGridAndButtons) {
  TForm1 form;
  EXPECT_TRUE(grid::IsGridEmpty(*form.StringGrid1));
  EXPECT_EQ(form.StringGrid1->horizontalHeaderItem(0)->text(), "Nr.");
  EXPECT_EQ(form.StringGrid1->horizontalHeaderItem(1)->text(), "Datei");
  EXPECT_EQ(form.StringGrid1->columnWidth(0), 40);
  EXPECT_FALSE(form.chkTwoHours->isVisibleTo(&form));
  for (QPushButton* b : {form.btnSort, form.btnDeleteAll, form.btnDeleteLine, form.btnStart, form.btnStop})
    EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
  EXPECT_TRUE(form.btnAdd->isEnabled());
  EXPECT_TRUE(form.btnSelect->isEnabled());

  // The chosen files are sorted (case-insensitive) among themselves and fill the empty row first.
  TDialogScript script;
  TDialogAnswererScope scope(script);
  script.Answers << TDialogAnswer::ChooseFiles({Path("c.qlg"), Path("a.qlg"), Path("B.qlg")});
  form.btnAdd->click();
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_TRUE(script.ShownDialogs[0].MultiSelect);
  EXPECT_EQ(Column(form, 1), (QStringList{Path("a.qlg"), Path("B.qlg"), Path("c.qlg")}));
  EXPECT_EQ(Column(form, 0), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(form.FsInDir, Path("c.qlg"));  // the first file as chosen
  EXPECT_TRUE(form.btnSort->isEnabled());
  EXPECT_TRUE(form.btnDeleteAll->isEnabled());
  EXPECT_FALSE(form.btnDeleteLine->isEnabled());  // no row remembered
  EXPECT_FALSE(form.btnStart->isEnabled());       // no output name
  // Added again: below the existing rows; the next dialog starts at the last first choice.
  script.Answers << TDialogAnswer::ChooseFiles({Path("0.qlg")});
  form.btnAdd->click();
  EXPECT_EQ(script.ShownDialogs.last().Folder, dir.path() + u'/');
  EXPECT_EQ(Column(form, 1).last(), Path("0.qlg"));
  form.btnSort->click();
  EXPECT_EQ(Column(form, 1), (QStringList{Path("0.qlg"), Path("a.qlg"), Path("B.qlg"), Path("c.qlg")}));
  EXPECT_EQ(Column(form, 0), (QStringList{"1", "2", "3", "4"}));

  // A selected row is remembered and can be deleted.
  form.StringGrid1->setCurrentCell(1, 1);
  EXPECT_EQ(form.RememberedRow(), 2);
  EXPECT_TRUE(form.btnDeleteLine->isEnabled());
  form.btnDeleteLine->click();
  EXPECT_EQ(Column(form, 1), (QStringList{Path("0.qlg"), Path("B.qlg"), Path("c.qlg")}));
  EXPECT_EQ(Column(form, 0), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(form.RememberedRow(), 0);
  EXPECT_FALSE(form.btnDeleteLine->isEnabled());

  // Dragging the first row onto the last moves it there.
  form.resize(form.size());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QWidget* viewport = form.StringGrid1->viewport();
  const QPoint first = form.StringGrid1->visualItemRect(form.StringGrid1->item(0, 1)).center();
  const QPoint last = form.StringGrid1->visualItemRect(form.StringGrid1->item(2, 1)).center();
  QTest::mousePress(viewport, Qt::LeftButton, {}, first);
  QTest::mouseMove(viewport, first + QPoint(0, 8));
  QTest::mouseMove(viewport, last);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, last);
  EXPECT_EQ(Column(form, 1), (QStringList{Path("B.qlg"), Path("c.qlg"), Path("0.qlg")}));
  EXPECT_EQ(Column(form, 0), (QStringList{"1", "2", "3"}));

  // The output name enables the start; "Delete all" leaves one empty row.
  script.Answers << TDialogAnswer::ChooseFiles({out});
  form.btnSelect->click();
  EXPECT_EQ(form.edtOutName->text(), out);
  EXPECT_EQ(form.FsOutDir, out);
  EXPECT_TRUE(form.btnStart->isEnabled());
  form.btnDeleteAll->click();
  EXPECT_TRUE(grid::IsGridEmpty(*form.StringGrid1));
  EXPECT_EQ(grid::RowCount(*form.StringGrid1), 2);
  EXPECT_FALSE(form.btnStart->isEnabled());
  EXPECT_FALSE(form.btnSort->isEnabled());
  // Deleting the only row empties it.
  form.AddFiles({Path("x.qlg")});
  form.StringGrid1->setCurrentCell(0, 1);
  form.btnDeleteLine->click();
  EXPECT_TRUE(grid::IsGridEmpty(*form.StringGrid1));
}

TEST_F(ConcatWindow, RunOverThreeFilesAndScreenshot) {
  WriteInputs({"kuehlraum_1.qlg", "kuehlraum_2.qlg", "kuehlraum_3.qlg"});
  TForm1 form;
  form.AddFiles({Path("kuehlraum_3.qlg"), Path("kuehlraum_1.qlg"), Path("kuehlraum_2.qlg")});
  form.edtOutName->setText(out);
  form.show();
  form.btnStart->click();
  EXPECT_TRUE(form.IsBusy());
  EXPECT_TRUE(form.btnStop->isEnabled());
  for (QPushButton* b :
       {form.btnAdd, form.btnSort, form.btnDeleteAll, form.btnDeleteLine, form.btnSelect, form.btnStart})
    EXPECT_FALSE(b->isEnabled());
  ASSERT_TRUE(tz8::test::WaitFor([&] { return !form.IsBusy(); }, 30000));
  EXPECT_EQ(form.Edit2->text(), "Erfolgreich beendet..");
  EXPECT_TRUE(form.btnStart->isEnabled());
  EXPECT_FALSE(form.btnStop->isEnabled());
  const TOutput o = ReadOutput(out);
  EXPECT_EQ(o.modules.size(), 2);
  EXPECT_EQ(o.records.size(), 600u);
  EXPECT_EQ(o.records[200].time, 1.0);
  EXPECT_TRUE(tz8::test::SaveScreenshot(&form, "concat_main_window"));
}

// The remembered row: set by selecting a row, kept when the focus goes to "Zeile löschen", forgotten when it goes to
// any other control.
TEST_F(ConcatWindow, RememberedRowFollowsTheFocus) {
  TForm1 form;
  form.AddFiles({Path("a.qlg"), Path("b.qlg")});
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.StringGrid1->setFocus();
  form.StringGrid1->setCurrentCell(1, 1);
  EXPECT_EQ(form.RememberedRow(), 2);
  form.btnDeleteLine->setFocus();
  EXPECT_EQ(form.RememberedRow(), 2);
  EXPECT_TRUE(form.btnDeleteLine->isEnabled());
  form.StringGrid1->setFocus();
  form.edtOutName->setFocus();
  EXPECT_EQ(form.RememberedRow(), 0);
  EXPECT_FALSE(form.btnDeleteLine->isEnabled());
}

// The hidden option, ticked, takes two hours off the first file's start time.
TEST_F(ConcatWindow, HiddenTwoHourOption) {
  WriteInputs({"a.qlg", "b.qlg"});
  TForm1 form;
  form.AddFiles({Path("a.qlg"), Path("b.qlg")});
  form.edtOutName->setText(out);
  form.chkTwoHours->setChecked(true);
  form.btnStart->click();
  ASSERT_TRUE(tz8::test::WaitFor([&] { return !form.IsBusy(); }, 30000));
  EXPECT_EQ(form.Edit2->text(), "Erfolgreich beendet..");
  const TOutput o = ReadOutput(out);
  EXPECT_EQ(o.startTime, 9000.5 - 1.0 / 12.0);
  ASSERT_EQ(o.records.size(), 400u);
  EXPECT_EQ(o.records[200].time, 9001.5 - (9000.5 - 1.0 / 12.0));
}

TEST_F(ConcatWindow, ErrorStatusNamesTheFile) {
  WriteInputs({"a.qlg", "b.qlg"});
  TForm1 form;
  form.AddFiles({Path("a.qlg"), Path("b.qlg")});
  form.MoveRow(1, 2);  // the later file first: a time overlap in the second
  form.edtOutName->setText(out);
  form.btnStart->click();
  ASSERT_TRUE(tz8::test::WaitFor([&] { return !form.IsBusy(); }, 30000));
  EXPECT_EQ(form.Edit2->text(),
            QStringLiteral("FEHLER: Zeitüberlappung in Datei [%1] aufgetreten !").arg(Path("a.qlg")));
  EXPECT_FALSE(QFile::exists(out));
  // A file that is gone.
  ASSERT_TRUE(QFile::remove(Path("a.qlg")));
  form.btnStart->click();
  ASSERT_TRUE(tz8::test::WaitFor([&] { return !form.IsBusy(); }, 30000));
  EXPECT_EQ(form.Edit2->text(), QStringLiteral("Datei [%1] kann nicht geöffnet werden !").arg(Path("a.qlg")));
}

// An input whose records come without a module block is damaged: the status names it, nothing is written.
TEST_F(ConcatWindow, FileWithoutModuleBlockIsDamaged) {
  WriteInputs({"a.qlg"});
  tz8::test::WriteFileWithoutModulBlock(Path("nomodul.qlg"), 1000, 2);
  TForm1 form;
  form.AddFiles({Path("a.qlg"), Path("nomodul.qlg")});
  form.edtOutName->setText(out);
  form.btnStart->click();
  ASSERT_TRUE(tz8::test::WaitFor([&] { return !form.IsBusy(); }, 30000));
  EXPECT_EQ(form.Edit2->text(), QStringLiteral("FEHLER: Datei [%1] ist beschädigt !").arg(Path("nomodul.qlg")));
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_TRUE(form.btnStart->isEnabled());
}

// A write that fails (the file size limit stands in for a full disk): the status names the output and the system's
// cause, not "kann nicht geöffnet werden".
TEST_F(ConcatWindow, WriteFailureStatusNamesTheCause) {
  WriteInputs({"a.qlg", "b.qlg"}, 8000);
  TForm1 form;
  form.AddFiles({Path("a.qlg"), Path("b.qlg")});
  form.edtOutName->setText(out);
  {
    tz8::test::FileSizeLimit limit(16 * 1024);
    ASSERT_TRUE(limit.Set());
    form.btnStart->click();
    ASSERT_TRUE(tz8::test::WaitFor([&] { return !form.IsBusy(); }, 30000));
  }
  EXPECT_EQ(form.Edit2->text(), "FEHLER: Datei [" + out + "] kann nicht geschrieben werden ! (" +
                                    QString::fromLocal8Bit(std::strerror(EFBIG)) + ")");
  EXPECT_FALSE(QFile::exists(out));
}

// Stop ends the run with "Abbruch.."; closing during a run is never refused: the run is stopped and awaited, and
// neither leaves anything under the output name.
TEST_F(ConcatWindow, StopAndCloseDuringARun) {
  WriteInputs({"a.qlg", "b.qlg"}, 300000);
  {
    TForm1 form;
    form.AddFiles({Path("a.qlg"), Path("b.qlg")});
    form.edtOutName->setText(out);
    form.btnStart->click();
    ASSERT_TRUE(form.IsBusy());
    form.btnStop->click();
    ASSERT_TRUE(tz8::test::WaitFor([&] { return !form.IsBusy(); }, 30000));
    EXPECT_EQ(form.Edit2->text(), "Abbruch..");
    EXPECT_FALSE(QFile::exists(out));
  }
  TForm1 form;
  form.AddFiles({Path("a.qlg"), Path("b.qlg")});
  form.edtOutName->setText(out);
  bool closed = false;
  QObject::connect(&form, &TForm1::Closed, [&] { closed = true; });
  form.show();
  form.btnStart->click();
  ASSERT_TRUE(form.IsBusy());
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(closed);
  QCoreApplication::processEvents();
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_EQ(QDir(dir.path()).entryList({"joined.qlg*"}, QDir::Files | QDir::Hidden), QStringList());
}

// A request to end by application title (the control panel's exit) during a run is the window's own close: the run
// is stopped and awaited, and nothing is left under the output name.
TEST_F(ConcatWindow, ARequestToEndByTitleDuringARunStopsItThroughTheWindowsClose) {
  WriteInputs({"a.qlg", "b.qlg"}, 300000);
  TForm1 form;
  form.AddFiles({Path("a.qlg"), Path("b.qlg")});
  form.edtOutName->setText(out);
  bool closed = false;
  QObject::connect(&form, &TForm1::Closed, [&] { closed = true; });
  form.show();
  form.btnStart->click();
  ASSERT_TRUE(form.IsBusy());
  ASSERT_TRUE(tz8::test::RequestOwnTitle("Concat "));
  ASSERT_TRUE(tz8::test::WaitFor([&] { return closed; }, 60000));
  EXPECT_FALSE(form.isVisible());
  ASSERT_TRUE(tz8::test::WaitFor([&] { return !form.IsBusy(); }, 60000));
  EXPECT_EQ(form.Edit2->text(), "Abbruch..");
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_EQ(QDir(dir.path()).entryList({"joined.qlg*"}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(ConcatWindow, LanguageTable) {
  EXPECT_EQ(LanguageLastIndex(), 77);  // the texts of the design, then a damaged input and a failed write
  for (const TLanguageRes& r : LanguageTable()) {
    EXPECT_NE(QString::fromUtf8(r.ENG), QString());
    EXPECT_NE(QString::fromUtf8(r.FRA), QString());
  }
  SetLanguage(LanguageTable(), LanguageLastIndex(), cLANG_ENGLISH);
  {
    TForm1 form;
    EXPECT_EQ(form.btnAdd->text(), "Add");
    EXPECT_EQ(form.btnSelect->text(), "Browse..");
    EXPECT_EQ(form.lblSources->text(), "1. Select data source files :");
    EXPECT_EQ(FormatText(rsInputDamaged, "x"), "ERROR: File [x] is damaged !");
  }
  SetLanguage(LanguageTable(), LanguageLastIndex(), cLANG_GERMAN);
  EXPECT_EQ(GetLanguageText(rsTooFewFiles), "FEHLER: Zu wenige Dateien angegeben !");
}

}  // namespace

// Every button of the window shows its symbol as an icon or in characters its font holds, so that none is an empty
// box on a machine with few fonts.
TEST_F(ConcatWindow, EveryButtonSymbolIsAnIconOrCharactersOfItsFont) {
  TForm1 form;
  EXPECT_EQ(tz8::test::ButtonSymbolFaults(&form), QStringList());
}
