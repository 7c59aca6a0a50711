// The converter's window and options: layouts, the option controls, an interactive run through the open dialog,
// options stored only by the save button, the decimal separator choice, closing during a conversion, screenshots.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "../../foundation/guisupport/ButtonSymbols.h"
#include "../../foundation/guisupport/GuiTestSupport.h"
#include "CsvTestUtil.h"
#include "DialogScript.h"
#include "FormatSettings.h"
#include "KeldaReg.h"
#include "KeldaRegSettings.h"
#include "MainWindow.h"
#include "Options.h"

using namespace tz8;
using namespace tz8::csv;
using namespace tz8::csv::test;

namespace {

class CsvWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tz8::test::EnsureApplication(); }
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // A fresh settings store for each test, inside its own folder.
    qputenv("TZ8_REGISTRY_FILE", QFile::encodeName(dir.filePath("registry.reg")));
    SetDefaultSettings();
    FormatSettings().DecimalSeparator = u'.';
    CsvOptions = TCsvOptions();
    LastAnswer = 0;
  }
  QTemporaryDir dir;
};

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int StoredCsvValue(const char* name) {
  TKeldaRegistry reg;
  reg.OpenKeyRead(QString::fromLatin1(cREG_CSV));
  return reg.ReadI(QString::fromLatin1(name), -99);
}

}  // namespace

TEST_F(CsvWindow, InteractiveLayoutAndChoices) {
  TForm1 form{TCommandLine()};
  form.show();
  EXPECT_TRUE(form.GroupBox1->isVisible());
  EXPECT_TRUE(form.GroupBox2->isVisible());
  EXPECT_TRUE(form.GroupBox3->isVisible());
  EXPECT_TRUE(form.windowTitle().startsWith("Log-Tz8 Csv V"));
  EXPECT_EQ(form.cbxColumn->count(), 4);
  EXPECT_EQ(form.cbxColumn->itemText(2), "TAB");
  EXPECT_EQ(form.cbxDecimal->itemText(0), "Systemeinstellung (.)");
  EXPECT_EQ(form.cbxNumber->itemText(3), "vollständig");
  EXPECT_EQ(form.cbxTimeColumn->count(), 6);
  EXPECT_EQ(form.cbxDateFormat->itemText(0), "Systemeinstellung (yyyy-MM-dd)");
  EXPECT_EQ(form.cbxTimeFormat->itemText(0), "Systemeinstellung (HH:mm:ss)");

  // The date and time controls only for the time columns with dates.
  EXPECT_FALSE(form.cbxDateFormat->isVisible());
  form.cbxTimeColumn->setCurrentIndex(tcDateTimeMs);
  EXPECT_TRUE(form.cbxDateFormat->isVisible());
  EXPECT_TRUE(form.cbxTimeFormat->isVisible());
  form.cbxTimeColumn->setCurrentIndex(tcSeconds);
  EXPECT_FALSE(form.cbxTimeFormat->isVisible());

  // Stored indices out of range show the first choice; typed texts come back as index -1 with their text.
  TCsvChoices c;
  c.iListSeparator = -1;
  c.iNumberFormat = 9;
  c.iDateFormat = -1;
  c.sDateFormat = "dd.MM.yyyy";
  c.iFileExt = -1;
  c.sFileExt = "txt2";
  form.ShowChoices(c);
  EXPECT_EQ(form.cbxColumn->currentIndex(), 0);
  EXPECT_EQ(form.cbxNumber->currentIndex(), 0);
  const TCsvChoices back = form.ReadChoices();
  EXPECT_EQ(back.iDateFormat, -1);
  EXPECT_EQ(back.sDateFormat, "dd.MM.yyyy");
  EXPECT_EQ(back.iFileExt, -1);
  EXPECT_EQ(back.sFileExt, "txt2");
  EXPECT_EQ(back.iTimeFormat, 0);
  form.cbxFileExt->setEditText("txt");
  EXPECT_EQ(form.ReadChoices().iFileExt, 1);
  EXPECT_EQ(InteractiveOutputName("/d/a.qlg", "txt2"), "/d/a.txt2");
  EXPECT_EQ(InteractiveOutputName("/d/a", "csv"), "/d/a.csv");

  form.ShowChoices(TCsvChoices());
  form.cbxTimeColumn->setCurrentIndex(tcDateTimeAndMs);
  EXPECT_TRUE(tz8::test::SaveScreenshot(&form, "csv_main_window"));
}

TEST_F(CsvWindow, StatusOnlyLayoutInAutomaticMode) {
  const QString in = dir.filePath("in.qlg");
  WriteSampleFile(in);
  TCommandLine cl = ParseCommandLine({in, dir.filePath("out.csv")});
  ASSERT_TRUE(cl.bAutomatic);
  ASSERT_TRUE(cl.bStatusOnly);
  TForm1 form(cl);
  QSignalSpy closed(&form, &TForm1::Closed);
  form.show();
  EXPECT_FALSE(form.GroupBox1->isVisible());
  EXPECT_FALSE(form.GroupBox2->isVisible());
  EXPECT_TRUE(form.GroupBox3->isVisible());
  EXPECT_LT(form.height(), form.GroupBox3->height() * 3);
  ASSERT_TRUE(tz8::test::WaitFor([&] { return closed.count() > 0; }, 60000));
  EXPECT_EQ(LastAnswer, cRESULT_CONVERTED);
  EXPECT_EQ(form.Edit1->text(), "3 Messwerte konvertiert.");
  form.show();
  EXPECT_TRUE(tz8::test::SaveScreenshot(&form, "csv_status_window"));
}

TEST(CsvCommandLine, Modes) {
  const struct {
    QStringList args;
    bool automatic, statusOnly, hidden;
    const char* input;
  } cases[] = {
      {{}, false, false, false, ""},
      {{"a.qlg"}, false, false, false, ""},
      {{"a.qlg", "b.csv"}, true, true, false, "a.qlg"},
      {{"q:y", "a.qlg", "b.csv"}, true, false, true, "a.qlg"},
      {{"q:Y", "a.qlg", "b.csv"}, true, false, false, "a.qlg"},  // only a lower-case "y" hides the window
      {{"q:n", "a.qlg", "b.csv"}, true, false, false, "a.qlg"},
      {{"Q:y", "a.qlg", "b.csv"}, true, false, true, "a.qlg"},  // the switch's key compares without case
      {{"a", "b", "c", "d"}, false, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const TCommandLine cl = ParseCommandLine(c.args);
    EXPECT_EQ(cl.bAutomatic, c.automatic);
    EXPECT_EQ(cl.bStatusOnly, c.statusOnly);
    EXPECT_EQ(cl.bHidden, c.hidden);
    EXPECT_EQ(cl.sInput, c.input);
  }
}

// Start opens the file dialog; the chosen file is converted with the options the controls show, next to it, with
// the chosen extension. The options reach the settings store only through the save button.
TEST_F(CsvWindow, InteractiveRunAndSavedOptions) {
  const QString in = dir.filePath("in.qlg");
  WriteSampleFile(in);
  TForm1 form{TCommandLine()};
  form.show();
  form.cbxColumn->setCurrentIndex(2);  // TAB
  form.cbxNumber->setCurrentIndex(1);  // 0.000
  form.cbxNaN->setCurrentIndex(2);     // NaN
  form.cbxTimeColumn->setCurrentIndex(tcDateAndTime);
  form.cbxDateFormat->setEditText("dd.MM.yyyy");
  form.cbxFileExt->setEditText("txt2");

  TDialogScript script;
  script.Answers << TDialogAnswer::ChooseFiles({in});
  TDialogAnswererScope scope(script);
  form.btnStart->click();
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs[0].Kind, dkOpenFile);
  ASSERT_TRUE(tz8::test::WaitFor([&] { return LastAnswer != 0 && !form.IsConverting(); }, 60000));
  EXPECT_EQ(LastAnswer, cRESULT_CONVERTED);
  EXPECT_EQ(RegGeneral.sRegFileDir, in);  // the next dialog starts there
  const QList<QByteArray> lines = DataLines(ReadAll(dir.filePath("in.txt2")));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], "21.05.2013\t12:01:00\tNaN\t41.250");
  EXPECT_TRUE(form.isVisible());  // an interactive run leaves the window open

  EXPECT_EQ(StoredCsvValue("iListSeparator"), -99);  // nothing stored yet
  form.btnSave->click();
  EXPECT_EQ(StoredCsvValue("iListSeparator"), 2);
  EXPECT_EQ(StoredCsvValue("iNumberFormat"), 1);
  EXPECT_EQ(StoredCsvValue("iNanFormat"), 2);
  EXPECT_EQ(StoredCsvValue("iTimeColumn"), tcDateAndTime);
  EXPECT_EQ(StoredCsvValue("iDateFormat"), -1);
  EXPECT_EQ(StoredCsvValue("iFileExt"), -1);
  TKeldaRegistry reg;
  reg.OpenKeyRead(QString::fromLatin1(cREG_CSV));
  EXPECT_EQ(reg.ReadS("sDateFormat", "?"), "dd.MM.yyyy");
  EXPECT_EQ(reg.ReadS("sFileExt", "?"), "txt2");

  // A cancelled dialog starts nothing.
  LastAnswer = 0;
  form.btnStart->click();
  EXPECT_FALSE(form.IsConverting());
  EXPECT_EQ(LastAnswer, 0u);
}

// Choices that write one character between columns and inside numbers are neither saved nor run: a message says
// why. The system column separator follows a "," decimal separator to ";".
TEST_F(CsvWindow, SameColumnAndDecimalSeparatorIsRefused) {
  const QString in = dir.filePath("in.qlg");
  WriteSampleFile(in);
  TForm1 form{TCommandLine()};
  form.show();
  form.cbxColumn->setCurrentIndex(3);   // ","
  form.cbxDecimal->setCurrentIndex(2);  // ","
  form.cbxNumber->setCurrentIndex(1);   // 0.000
  form.cbxTimeColumn->setCurrentIndex(tcSeconds);
  TDialogScript script;
  script.Answers << TDialogAnswer::Confirm() << TDialogAnswer::Confirm();
  TDialogAnswererScope scope(script);
  form.btnSave->click();
  form.btnStart->click();
  ASSERT_EQ(script.ShownDialogs.size(), 2);  // two messages, no file dialog
  for (const auto& shown : script.ShownDialogs) {
    EXPECT_EQ(shown.Kind, dkMessage);
    EXPECT_EQ(shown.Text, "Spaltentrennzeichen und Dezimaltrennzeichen müssen verschieden sein !");
  }
  EXPECT_EQ(StoredCsvValue("iListSeparator"), -99);
  EXPECT_FALSE(form.IsConverting());

  // The system column separator with a "," decimal separator: ";" between the columns, and saved without a word.
  form.cbxColumn->setCurrentIndex(0);
  script.Answers << TDialogAnswer::ChooseFiles({in});
  form.btnSave->click();
  EXPECT_EQ(StoredCsvValue("iListSeparator"), 0);
  form.btnStart->click();
  ASSERT_TRUE(tz8::test::WaitFor([&] { return LastAnswer != 0 && !form.IsConverting(); }, 60000));
  EXPECT_EQ(script.ShownDialogs.size(), 3);  // only the file dialog more
  EXPECT_EQ(DataLines(ReadAll(dir.filePath("in.csv"))).value(1), "120,000000;21,500;40,000");
}

// Stored choices that clash start no automatic run: the status holds the window's text, the status window of the
// two-name form shows it in a box as well, and the window closes with 1000 without writing.
TEST_F(CsvWindow, AutomaticRunRefusesSameColumnAndDecimalSeparator) {
  const QString in = dir.filePath("in.qlg");
  WriteSampleFile(in);
  const QString out = dir.filePath("out.csv");
  RegCsv.iListSeparator = 3;     // ","
  RegCsv.iDecimalSeparator = 2;  // ","
  const QString message = "Spaltentrennzeichen und Dezimaltrennzeichen müssen verschieden sein !";
  const struct {
    QStringList args;
    bool box;
  } cases[] = {{{in, out}, true}, {{"q:y", in, out}, false}, {{"q:n", in, out}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    LastAnswer = 0;
    TDialogScript script;
    script.Answers << TDialogAnswer::Confirm();
    TDialogAnswererScope scope(script);
    const TCommandLine cl = ParseCommandLine(c.args);
    TForm1 form(cl);
    QSignalSpy closed(&form, &TForm1::Closed);
    if (!cl.bHidden) form.show();
    EXPECT_FALSE(form.IsConverting());
    EXPECT_EQ(form.Edit1->text(), message);
    ASSERT_TRUE(tz8::test::WaitFor([&] { return closed.count() > 0; }, 60000));
    EXPECT_EQ(LastAnswer, cRESULT_NONE);
    ASSERT_EQ(script.ShownDialogs.size(), c.box ? 1 : 0);
    if (c.box) {
      EXPECT_EQ(script.ShownDialogs[0].Kind, dkMessage);
      EXPECT_EQ(script.ShownDialogs[0].Text, message);
    }
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(RegCsv.iListSeparator, 3);  // nothing applied or stored
  }
}

// A run never leaves the text of an earlier one standing: after a successful run, an input that is no data file
// shows its own message in the status field.
TEST_F(CsvWindow, StatusFieldShowsOnlyTheLatestRun) {
  const QString good = dir.filePath("good.qlg");
  WriteSampleFile(good);
  const QString text = dir.filePath("text.qlg");
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("just text\n");
  f.close();
  TForm1 form{TCommandLine()};
  form.show();
  TDialogScript script;
  script.Answers << TDialogAnswer::ChooseFiles({good}) << TDialogAnswer::ChooseFiles({text});
  TDialogAnswererScope scope(script);
  form.btnStart->click();
  ASSERT_TRUE(tz8::test::WaitFor([&] { return LastAnswer != 0 && !form.IsConverting(); }, 60000));
  EXPECT_TRUE(form.Edit1->text().endsWith("Messwerte konvertiert.")) << form.Edit1->text().toStdString();
  LastAnswer = 0;
  form.btnStart->click();
  ASSERT_TRUE(tz8::test::WaitFor([&] { return LastAnswer != 0 && !form.IsConverting(); }, 60000));
  EXPECT_EQ(LastAnswer, cRESULT_NONE);
  EXPECT_EQ(form.Edit1->text(), "FEHLER: Eingabedatei [" + text + "] ist keine LOG-Datei !");
}

TEST(CsvSeparators, ColumnSeparatorNeverEqualsTheDecimalSeparator) {
  const QChar system = GetSystemListSeparator();
  const struct {
    int list, decimal;
    QChar column;
    bool clash;
  } cases[] = {
      {0, 2, u';', false},  // system choice with a decimal comma: ";" whatever the system says
      {0, 1, system, system == u'.'},
      {1, 2, u';', false},
      {2, 2, u'\t', false},
      {3, 2, u',', true},
      {3, 1, u',', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("list %1 decimal %2").arg(c.list).arg(c.decimal).toStdString());
    TCsvChoices choices;
    choices.iListSeparator = c.list;
    choices.iDecimalSeparator = c.decimal;
    EXPECT_EQ(SeparatorsClash(choices), c.clash);
    EXPECT_EQ(ColumnSeparatorOf(c.list, DecimalSeparatorOf(c.decimal)), c.column);
    ApplySettings(choices);
    EXPECT_EQ(CsvOptions.cSeparator, c.column);
  }
  FormatSettings().DecimalSeparator = u'.';
}

// "," as decimal separator stays for two runs, and choosing the system entry afterwards keeps it.
TEST_F(CsvWindow, DecimalSeparatorChoiceLastsUntilTheProgramEnds) {
  const QString in = dir.filePath("in.qlg");
  WriteSampleFile(in);
  TCsvChoices c;
  c.iListSeparator = 1;
  c.iNumberFormat = 1;
  c.iTimeColumn = tcSeconds;
  c.iDecimalSeparator = 2;
  for (int run = 0; run < 3; ++run) {
    if (run == 2) c.iDecimalSeparator = 0;
    ApplySettings(c);
    TConvertThread thread(nullptr, in, dir.filePath("out.csv"), TConvertSetup::Current());
    ASSERT_EQ(thread.Execute(), cRESULT_CONVERTED);
    EXPECT_EQ(DataLines(ReadAll(dir.filePath("out.csv"))).value(0), "60,000000;;41,250") << run;
  }
  c.iDecimalSeparator = 1;
  ApplySettings(c);
  EXPECT_EQ(FormatSettings().DecimalSeparator, u'.');
}

// Closing while a conversion runs: the close is refused, the conversion is asked to stop, and the window closes
// once the final answer is in or a second later; the exit code is the abort. The text converted so far (megabytes
// of whole lines) never takes the output's name: an older output stays byte for byte, and nothing else is left.
// The window is closed from its status field when it shows block 300, while the worker waits for that answer, so
// the run is always stopped in the middle.
TEST_F(CsvWindow, CloseDuringAConversion) {
  const QString in = dir.filePath("big.qlg");
  WriteDataFile(in, [](TDataFile& df) {
    WriteChannelBlocks(df, 15);
    TRecordBlockWriter w(df);
    for (int r = 0; r < 200000; ++r) {
      w.BeginRecord(Seconds(r));
      for (int i = 0; i < 15; ++i) w.AddValue(float(r + i));
      w.EndRecord();
    }
    w.Finish();
  });
  const QByteArray older = "*CREATOR\r\nan older conversion\r\n";
  for (const bool automatic : {false, true}) {
    SCOPED_TRACE(automatic ? "automatic" : "interactive");
    LastAnswer = 0;
    const QString out = dir.filePath(automatic ? "big.csv" : "big.inter");
    QFile o(out);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write(older);
    o.close();
    TForm1 form(automatic ? ParseCommandLine({in, out}) : TCommandLine());
    QSignalSpy closed(&form, &TForm1::Closed);
    QStringList statusTexts;
    QObject::connect(form.Edit1, &QLineEdit::textChanged, &form, [&](const QString& text) {
      statusTexts << text;
      if (text == "Block 300 gelesen ..") form.close();
    });
    form.show();
    if (!automatic) {
      TDialogScript script;
      script.Answers << TDialogAnswer::ChooseFiles({in});
      TDialogAnswererScope scope(script);
      form.cbxFileExt->setEditText("inter");
      form.btnStart->click();
    }
    ASSERT_TRUE(form.IsConverting());
    ASSERT_TRUE(tz8::test::WaitFor([&] { return closed.count() > 0; }, 120000));
    EXPECT_TRUE(statusTexts.contains("Block 300 gelesen .."));
    EXPECT_FALSE(statusTexts.contains("Block 301 gelesen .."));  // stopped before its next block
    EXPECT_EQ(statusTexts.value(statusTexts.size() - 1), "Abbruch..");
    EXPECT_EQ(LastAnswer, cRESULT_ABORTED);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(ReadAll(out), older);
    EXPECT_EQ(QDir(dir.path()).entryList({"big*"}, QDir::Files | QDir::Hidden),
              automatic ? QStringList({"big.csv", "big.inter", "big.qlg"}) : QStringList({"big.inter", "big.qlg"}));
  }
}

// Every button of the window shows its symbol as an icon or in characters its font holds, so that none is an empty
// box on a machine with few fonts.
TEST_F(CsvWindow, EveryButtonSymbolIsAnIconOrCharactersOfItsFont) {
  TForm1 form{TCommandLine()};
  EXPECT_EQ(tz8::test::ButtonSymbolFaults(&form), QStringList());
}
