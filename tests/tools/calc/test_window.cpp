// The calculated-channels window: opening a file, building the curve list by dropping read curves, formula cells,
// deleting and moving rows, templates written and read back, a calculation with its status texts, the error box,
// the automatic run from the command line, closing during a job, and screenshots of the window and the help window.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include "../../foundation/guisupport/ButtonSymbols.h"
#include "../../foundation/guisupport/GuiTestSupport.h"
#include "CalcTestUtil.h"
#include "CalcTexts.h"
#include "DialogScript.h"
#include "Exceptions.h"
#include "Grid.h"
#include "HelpWindow.h"
#include "KeldaRegSettings.h"
#include "LanguageTable.h"
#include "MainWindow.h"
#include "QStringPrinter.h"

using namespace tz8;
using namespace tz8::calc;
using namespace tz8::calc::test;

namespace {

constexpr double cSEC = 1.0 / 86400.0;

class CalcWindow : public ::testing::Test {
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
    RegGeneral.sRegTemplateFile.clear();
    CalcExitCode = 0;
    in = dir.filePath("in.qlg");
    out = dir.filePath("out.qlg");
    std::vector<TRecord> records;
    for (int i = 0; i < 50; ++i) records.push_back({i * 60 * cSEC, {float(i), float(2 * i), float(i % 7)}});
    WriteInput(in, {"Temp", "Feuchte", "Druck"}, records);
  }

  // A window with the input opened.
  void Open(TForm1& form) {
    form.OpenFile(in);
    ASSERT_TRUE(tz8::test::WaitFor([&] { return !form.IsBusy(); }, 30000));
    ASSERT_EQ(form.InChannels().Count(), 3);
  }

  QStringList OutRow(TForm1& form, int row) {
    QStringList cells;
    for (int c = 0; c < 5; ++c) cells << grid::Cell(*form.sgdOut, c, row);
    return cells;
  }

  void WriteTemplateFile(const QString& path, const QStringList& formulas) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < formulas.size(); ++i)
      f.write(QStringLiteral("[Calc%1]\r\nModulName=M%1\r\nChannelName=C%1\r\nUnit=U%1\r\nFormula=%2\r\n")
                  .arg(i)
                  .arg(formulas[i])
                  .toUtf8());
  }

  QTemporaryDir dir;
  QString in, out;
};

}  // namespace

TEST_F(CalcWindow, OpenFileFillsTheReadCurves) {
  TForm1 form{QStringList()};
  EXPECT_FALSE(form.btnCalc->isEnabled());
  EXPECT_FALSE(form.sgdIn->isEnabled());
  Open(form);
  EXPECT_EQ(form.Edit1->text(), QString::fromUtf8("Datei geöffnet.."));
  EXPECT_EQ(grid::RowCount(*form.sgdIn), 4);
  EXPECT_EQ(grid::Cell(*form.sgdIn, 0, 2), "B");
  EXPECT_EQ(grid::Cell(*form.sgdIn, 1, 2), "LOG4711");
  EXPECT_EQ(grid::Cell(*form.sgdIn, 2, 2), "Feuchte");
  EXPECT_EQ(grid::Cell(*form.sgdIn, 3, 2), "U1");
  EXPECT_TRUE(form.sgdIn->isEnabled());
  EXPECT_FALSE(form.btnCalc->isEnabled());  // no curves to write yet
  EXPECT_TRUE(form.windowTitle().startsWith("Log-Tz8 Calc V"));
}

TEST_F(CalcWindow, DropsBuildTheCurveList) {
  TForm1 form{QStringList()};
  Open(form);
  EXPECT_FALSE(form.OutHasCurves());
  // Channel B on the empty grid: row 1 with number, module, sensor, unit and =B.
  form.DropInputRow(2, 5);
  EXPECT_TRUE(form.OutHasCurves());
  EXPECT_EQ(OutRow(form, 1), (QStringList{"1", "LOG4711", "Feuchte", "U1", "=B"}));
  EXPECT_TRUE(form.btnCalc->isEnabled());
  // On the header row: inserted as row 1; below the last row or outside: appended.
  form.DropInputRow(1, 0);
  form.DropInputRow(3, -1);
  form.DropInputRow(3, 99);
  EXPECT_EQ(grid::RowCount(*form.sgdOut), 5);
  EXPECT_EQ(OutRow(form, 1), (QStringList{"1", "LOG4711", "Temp", "U0", "=A"}));
  EXPECT_EQ(OutRow(form, 2)[4], "=B");
  EXPECT_EQ(OutRow(form, 3), (QStringList{"3", "LOG4711", "Druck", "U2", "=C"}));
  EXPECT_EQ(OutRow(form, 4)[0], "4");
  // On a row: inserted there, the rows below renumbered.
  form.DropInputRow(2, 2);
  EXPECT_EQ(OutRow(form, 2), (QStringList{"2", "LOG4711", "Feuchte", "U1", "=B"}));
  EXPECT_EQ(OutRow(form, 3)[0], "3");
  EXPECT_EQ(OutRow(form, 5)[0], "5");
}

TEST_F(CalcWindow, FormulaCellNormalisation) {
  TForm1 form{QStringList()};
  Open(form);
  form.DropInputRow(1, -1);
  struct TCase {
    const char* typed;
    const char* shown;
  };
  const TCase cases[] = {{"A*2", "=A*2"}, {"==A=*2", "=A *2"}, {"  =A ", "=A"}, {"", "="}};
  for (const TCase& c : cases) {
    grid::SetCell(*form.sgdOut, 4, 1, QString::fromLatin1(c.typed));
    form.NormalizeFormula(1);
    EXPECT_EQ(grid::Cell(*form.sgdOut, 4, 1), c.shown) << c.typed;
  }
  // A left click on the formula cell edits it at once; leaving the edited cell normalises it.
  form.show();
  QWidget* viewport = form.sgdOut->viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, form.sgdOut->visualItemRect(form.sgdOut->item(0, 4)).center());
  auto* editor = viewport->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->isVisible());
  editor->setText(QStringLiteral("B/2"));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(grid::Cell(*form.sgdOut, 4, 1), "=B/2");
  // Escape puts the text before editing back.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, form.sgdOut->visualItemRect(form.sgdOut->item(0, 2)).center());
  editor = viewport->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("typed"));
  QTest::keyClick(editor, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(grid::Cell(*form.sgdOut, 2, 1), "Temp");
  // The number column is not edited by a click.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, form.sgdOut->visualItemRect(form.sgdOut->item(0, 0)).center());
  QApplication::processEvents();
  EXPECT_EQ(viewport->findChildren<QLineEdit*>().size(), 0);
  EXPECT_EQ(form.sgdOut->currentColumn(), 0);
}

TEST_F(CalcWindow, DeleteAndMoveRows) {
  TForm1 form{QStringList()};
  Open(form);
  for (int i = 1; i <= 3; ++i) form.DropInputRow(i, -1);
  form.MoveOutRow(3, 1);
  EXPECT_EQ(OutRow(form, 1), (QStringList{"1", "LOG4711", "Druck", "U2", "=C"}));
  EXPECT_EQ(OutRow(form, 3)[4], "=B");
  form.DeleteCurve(2);
  EXPECT_EQ(grid::RowCount(*form.sgdOut), 3);
  EXPECT_EQ(OutRow(form, 2), (QStringList{"2", "LOG4711", "Feuchte", "U1", "=B"}));
  // The Delete key deletes the current row.
  form.show();
  form.sgdOut->setFocus();
  form.sgdOut->setCurrentCell(0, 0);
  QTest::keyClick(form.sgdOut, Qt::Key_Delete);
  EXPECT_EQ(grid::RowCount(*form.sgdOut), 2);
  EXPECT_EQ(OutRow(form, 1)[4], "=B");
  // The pop-up menu of a number cell names its row and deletes it.
  form.DropInputRow(3, -1);
  form.ShowDeletePopup(2, form.mapToGlobal(QPoint(10, 10)));
  EXPECT_EQ(form.menDeleteLine->text(), QString::fromUtf8("Kurve 2 löschen"));
  form.PopupMenu1->close();
  form.menDeleteLine->trigger();
  EXPECT_EQ(grid::RowCount(*form.sgdOut), 2);
  EXPECT_EQ(OutRow(form, 1)[4], "=B");
  // Deleting the only row returns the grid to the no-curves state.
  form.DeleteCurve(1);
  EXPECT_FALSE(form.OutHasCurves());
  EXPECT_TRUE(grid::IsGridEmpty(*form.sgdOut));
  EXPECT_FALSE(form.btnCalc->isEnabled());
}

TEST_F(CalcWindow, TemplatesWrittenAndReadBack) {
  TForm1 form{QStringList()};
  Open(form);
  form.DropInputRow(1, -1);
  form.DropInputRow(2, -1);
  grid::SetCell(*form.sgdOut, 4, 2, QStringLiteral("=B*2+A"));
  const QString templ = dir.filePath("t.mse");
  TDialogScript script;
  script.Answers << TDialogAnswer::ChooseFiles({templ});
  TDialogAnswererScope scope(script);
  form.WriteTemplate();
  ASSERT_TRUE(QFile::exists(templ));
  EXPECT_EQ(form.TemplateFile(), RegGeneral.sRegFileDir);  // writing keeps the template folder
  // "Delete" empties the grid and the list; reading the template restores the rows with their "=".
  form.DeleteAllCurves();
  EXPECT_FALSE(form.OutHasCurves());
  script.Answers << TDialogAnswer::ChooseFiles({templ});
  form.ReadTemplate();
  ASSERT_EQ(grid::RowCount(*form.sgdOut), 3);
  EXPECT_EQ(OutRow(form, 1), (QStringList{"1", "LOG4711", "Temp", "U0", "=A"}));
  EXPECT_EQ(OutRow(form, 2), (QStringList{"2", "LOG4711", "Feuchte", "U1", "=B*2+A"}));
  EXPECT_EQ(form.TemplateFile(), templ);
  // Reading again appends to the list: four rows.
  script.Answers << TDialogAnswer::ChooseFiles({templ});
  form.ReadTemplate();
  EXPECT_EQ(grid::RowCount(*form.sgdOut), 5);
  EXPECT_EQ(OutRow(form, 4)[4], "=B*2+A");
  // A cancelled dialog changes nothing.
  form.ReadTemplate();
  EXPECT_EQ(grid::RowCount(*form.sgdOut), 5);
}

TEST_F(CalcWindow, TemplateMenuEntriesFollowTheCurves) {
  TForm1 form{QStringList()};
  Open(form);
  emit form.menTemplate->aboutToShow();
  EXPECT_FALSE(form.menWrite->isEnabled());
  EXPECT_FALSE(form.menDelete->isEnabled());
  form.DropInputRow(1, -1);
  emit form.menTemplate->aboutToShow();
  EXPECT_TRUE(form.menWrite->isEnabled());
  EXPECT_TRUE(form.menDelete->isEnabled());
}

TEST_F(CalcWindow, CalculationAndScreenshot) {
  TForm1 form{QStringList()};
  form.resize(980, 420);
  Open(form);
  form.DropInputRow(1, -1);
  form.DropInputRow(2, -1);
  form.DropInputRow(3, -1);
  grid::SetCell(*form.sgdOut, 4, 2, QStringLiteral("=(A+B)/2"));
  grid::SetCell(*form.sgdOut, 4, 3, QStringLiteral("=1/C"));  // C is 0 at every seventh record
  grid::SetCell(*form.sgdOut, 2, 3, QStringLiteral("Kehrwert"));
  TDialogScript script;
  script.Answers << TDialogAnswer::ChooseFiles({out});
  TDialogAnswererScope scope(script);
  form.btnCalc->click();
  ASSERT_TRUE(tz8::test::WaitFor([&] { return !form.IsBusy(); }, 30000));
  EXPECT_EQ(form.Edit1->text(), QString::fromUtf8("Berechnung mit 8 Fehler(n) durchgeführt.."));
  EXPECT_EQ(CalcExitCode, 1);
  const TOutput o = ReadOutput(out);
  EXPECT_EQ(o.sensors, (QList<QByteArray>{"Temp", "Feuchte", "Kehrwert"}));
  ASSERT_EQ(o.records.size(), 50u);
  EXPECT_EQ(o.records[3].values[1], 4.5f);
  EXPECT_TRUE(IsNoValueBits(o.records[7].values[2]));
  form.show();
  EXPECT_TRUE(tz8::test::SaveScreenshot(&form, "calc_main_window"));
}

TEST_F(CalcWindow, ErrorsShowABoxInteractively) {
  TForm1 form{QStringList()};
  Open(form);
  form.DropInputRow(1, -1);
  grid::SetCell(*form.sgdOut, 4, 1, QStringLiteral("=A+D"));
  TDialogScript script;
  TDialogAnswererScope scope(script);
  form.StartCalc(out);
  ASSERT_TRUE(tz8::test::WaitFor([&] { return !form.IsBusy(); }, 30000));
  EXPECT_EQ(form.Edit1->text(), "Variablen-Fehler in Kurve 1");
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs[0].Text, "Variablen-Fehler in Kurve 1");
  EXPECT_EQ(CalcExitCode, 0);
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_TRUE(form.btnClose->isVisibleTo(&form));
  EXPECT_FALSE(form.btnCancel->isVisibleTo(&form));
  // The cancel button without a job beeps and stays idle.
  form.btnCancel->click();
  EXPECT_FALSE(form.IsBusy());
}

// A file whose records come without a module block: opened interactively, the status and a box say it is damaged
// and name it; the automatic run says it in the status only, writes nothing and closes with exit code 0.
TEST_F(CalcWindow, FileWithoutModuleBlockIsDamaged) {
  const QString noModul = dir.filePath("nomodul.qlg");
  tz8::test::WriteFileWithoutModulBlock(noModul, 1000, 2);
  // The calculation's error text, with the damaged input named.
  const QString damaged = QStringLiteral("Datei [%1] ist beschädigt !").arg(noModul);
  SetLastExceptionText(damaged);
  const QString text = GetDeviceErrorText(cERR_CALC);
  ASSERT_TRUE(text.endsWith(damaged));
  SetLastExceptionText(QString());
  {
    TDialogScript script;
    TDialogAnswererScope scope(script);
    TForm1 form{QStringList()};
    form.OpenFile(noModul);
    ASSERT_TRUE(tz8::test::WaitFor([&] { return !form.IsBusy(); }, 30000));
    EXPECT_EQ(form.Edit1->text(), text);
    ASSERT_EQ(script.ShownDialogs.size(), 1);
    EXPECT_EQ(script.ShownDialogs[0].Text, text);
    EXPECT_EQ(form.InChannels().Count(), 0);
  }
  const QString templ = dir.filePath("t.mse");
  WriteTemplateFile(templ, {"=A"});
  TDialogScript script;
  TDialogAnswererScope scope(script);
  TForm1 form{QStringList{"-i:" + noModul, "-o:" + out, "-t:" + templ}};
  ASSERT_TRUE(form.IsAutoRun());
  bool closed = false;
  QObject::connect(&form, &TForm1::Closed, [&] { closed = true; });
  form.show();
  ASSERT_TRUE(tz8::test::WaitFor([&] { return closed; }, 30000));
  EXPECT_EQ(form.Edit1->text(), text);
  EXPECT_TRUE(script.ShownDialogs.isEmpty());
  EXPECT_EQ(CalcExitCode, 0);
  EXPECT_FALSE(QFile::exists(out));
}

TEST_F(CalcWindow, CommandLineWithoutUsableTemplateOpensInteractively) {
  TForm1 form{QStringList{"-i:" + in, "-o:" + out}};
  EXPECT_FALSE(form.IsAutoRun());
  EXPECT_FALSE(form.IsBusy());  // does not start reading
  EXPECT_EQ(form.InChannels().Count(), 0);
  EXPECT_TRUE(form.Splitter1->isVisibleTo(&form));
}

// With "-i:", "-o:" and a template whose first formula names no input channel: no box, the status text, the window
// closes and the exit code is 0.
TEST_F(CalcWindow, AutomaticRunVariableErrorClosesWithoutBox) {
  const QString templ = dir.filePath("t.mse");
  WriteTemplateFile(templ, {"=X*2", "=A"});
  TDialogScript script;
  TDialogAnswererScope scope(script);
  TForm1 form{QStringList{"-i:" + in, "-o:" + out, "-t:" + templ}};
  ASSERT_TRUE(form.IsAutoRun());
  EXPECT_FALSE(form.Splitter1->isVisibleTo(&form));
  EXPECT_FALSE(form.btnOpen->isVisibleTo(&form));
  EXPECT_EQ(form.width(), 500);
  bool closed = false;
  QObject::connect(&form, &TForm1::Closed, [&] { closed = true; });
  form.show();
  ASSERT_TRUE(tz8::test::WaitFor([&] { return closed; }, 30000));
  EXPECT_EQ(form.Edit1->text(), "Variablen-Fehler in Kurve 1");
  EXPECT_TRUE(script.ShownDialogs.isEmpty());
  EXPECT_EQ(CalcExitCode, 0);
}

// With "-i:" but no "-o:" the output cannot be created: the status shows the numbered error with the exception
// text, no box, the window closes with exit code 0.
TEST_F(CalcWindow, AutomaticRunWithoutOutputName) {
  const QString templ = dir.filePath("t.mse");
  WriteTemplateFile(templ, {"=A"});
  TDialogScript script;
  TDialogAnswererScope scope(script);
  TForm1 form{QStringList{"-i:" + in, "-t:" + templ}};
  ASSERT_TRUE(form.IsAutoRun());
  bool closed = false;
  QObject::connect(&form, &TForm1::Closed, [&] { closed = true; });
  form.show();
  ASSERT_TRUE(tz8::test::WaitFor([&] { return closed; }, 30000));
  EXPECT_TRUE(form.Edit1->text().startsWith("Es ist die Exception 40 aufgetreten !\n\r"))
      << form.Edit1->text().toStdString();
  EXPECT_GT(form.Edit1->text().size(), 40);  // followed by the exception's own text
  EXPECT_TRUE(script.ShownDialogs.isEmpty());
  EXPECT_EQ(CalcExitCode, 0);
  EXPECT_TRUE(tz8::test::SaveScreenshot(&form, "calc_automatic_run"));
}

TEST_F(CalcWindow, AutomaticRunCalculatesAndCloses) {
  // The template beside the input is used when "-t:" names none.
  WriteTemplateFile(dir.filePath("in.mse"), {"=A*10", "=B-A"});
  TForm1 form{QStringList{"-i:" + in, "-o:" + out}};
  ASSERT_TRUE(form.IsAutoRun());
  bool closed = false;
  QObject::connect(&form, &TForm1::Closed, [&] { closed = true; });
  form.show();
  ASSERT_TRUE(tz8::test::WaitFor([&] { return closed; }, 30000));
  EXPECT_EQ(CalcExitCode, 1);
  const TOutput o = ReadOutput(out);
  EXPECT_EQ(o.modules, (QList<QByteArray>{"M0", "M1"}));
  ASSERT_EQ(o.records.size(), 50u);
  EXPECT_EQ(o.records[5].values[0], 50.0f);
  EXPECT_EQ(o.records[5].values[1], 5.0f);
}

// While a job runs every close is refused; the first refusal asks the job to stop, and the window closes once the
// job has reported "Abbruch..".
TEST_F(CalcWindow, CloseDuringAJob) {
  std::vector<TRecord> records;
  for (int i = 0; i < 400000; ++i) records.push_back({i * cSEC, {float(i), 1.0f, 2.0f}});
  WriteInput(in, {"Temp", "Feuchte", "Druck"}, records, 5000, 800);
  TForm1 form{QStringList()};
  Open(form);
  form.DropInputRow(1, -1);
  bool closed = false;
  QObject::connect(&form, &TForm1::Closed, [&] { closed = true; });
  form.show();
  form.StartCalc(out);
  EXPECT_TRUE(form.IsBusy());
  EXPECT_TRUE(form.btnCancel->isVisibleTo(&form));
  EXPECT_FALSE(form.btnOpen->isEnabled());
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.ExitTimer->isActive());
  ASSERT_TRUE(tz8::test::WaitFor([&] { return closed; }, 60000));
  EXPECT_EQ(form.Edit1->text(), "Abbruch..");
  EXPECT_EQ(CalcExitCode, 0);
  EXPECT_FALSE(QFile::exists(out));
}

TEST_F(CalcWindow, HelpWindowScreenshot) {
  TForm1 form{QStringList()};
  form.menHelp->trigger();
  ASSERT_TRUE(form.HelpForm->isVisible());
  EXPECT_EQ(form.HelpForm->windowTitle(), "Hilfe");
  EXPECT_EQ(form.HelpForm->btnClose->text(), "Schliessen");
  EXPECT_TRUE(form.HelpForm->Memo1->toPlainText().startsWith(
      "Calc: Programm zur Berechnung neuer Kurven aus vorhandenen Kurven"));
  EXPECT_TRUE(form.HelpForm->Memo1->isReadOnly());
  EXPECT_TRUE(tz8::test::SaveScreenshot(form.HelpForm, "calc_help_window"));
  form.HelpForm->btnClose->click();
  EXPECT_FALSE(form.HelpForm->isVisible());
}

TEST_F(CalcWindow, EnglishTexts) {
  SetLanguage(LanguageTable(), LanguageLastIndex(), cLANG_ENGLISH);
  TForm1 form{QStringList()};
  EXPECT_EQ(form.btnOpen->text(), "Open");
  EXPECT_EQ(form.menTemplate->title(), "Template");
  EXPECT_EQ(form.sgdOut->horizontalHeaderItem(4)->text(), "Formula");
  EXPECT_EQ(form.HelpForm->btnClose->text(), "Close");
  SetLanguage(LanguageTable(), LanguageLastIndex(), cLANG_GERMAN);
}

// Every button of the window and of its help window shows its symbol as an icon or in characters its font holds, so
// that none is an empty box on a machine with few fonts.
TEST_F(CalcWindow, EveryButtonSymbolIsAnIconOrCharactersOfItsFont) {
  TForm1 form{QStringList()};
  form.menHelp->trigger();
  ASSERT_NE(form.HelpForm, nullptr);
  for (QWidget* w : std::initializer_list<QWidget*>{&form, form.HelpForm})
    EXPECT_EQ(tz8::test::ButtonSymbolFaults(w), QStringList()) << w->metaObject()->className();
  form.HelpForm->close();
}
