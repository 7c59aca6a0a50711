// The cutter's window: reading a file through the open dialog, the channel list and the time fields, a cut through
// the save dialog, the "..." buttons, the automatic layout, a bad number on the command line, closing during a cut
// (by the window or by application title), and screenshots.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "../../foundation/guisupport/ButtonSymbols.h"
#include "../../foundation/guisupport/GuiTestSupport.h"
#include "CutterTestUtil.h"
#include "DateTimeInput.h"
#include "DialogScript.h"
#include "KeldaDateTime.h"
#include "KeldaRegSettings.h"
#include "LanguageTable.h"
#include "MainWindow.h"
#include "TitleRequest.h"
#include "ValidateEdit.h"

using namespace tz8;
using namespace tz8::cutter;
using namespace tz8::cutter::test;

namespace {

const double cStart = EncodeDateTime(2013, 5, 21, 12, 0, 0) - cDATE_2000;

// Three channels of two loggers, records every second from 5 s to 40 s; channel 1 alone has a value at 12 s.
void WriteSmallFile(const QString& path, int records = 36) {
  WriteDataFile(path, [records](TDataFile& df) {
    Block(df, cBLOCK_CREATOR, TBytes().S("tz8_reader").W(1).W(0));
    Block(df, cBLOCK_STARTTIME, TBytes().D(cStart));
    Block(df, cBLOCK_MODUL, TBytes().S("LOG4711").S("LOG4711").S("LOG4712"));
    Block(df, cBLOCK_CHANNEL, TBytes().S("Temp").S("Feuchte").S("Druck"));
    Block(df, cBLOCK_UNIT, TBytes().S(cDegreesC).S("%rF").S("mbar"));
    TRecordBlockWriter w(df);
    for (int r = 0; r < records; ++r) {
      w.BeginRecord(Days(5 + r));
      w.AddValue(20.0f + r * 0.5f);
      w.AddValue(40.0f + r);
      w.AddValue(1000.0f + r);
      w.EndRecord();
    }
    w.Finish();
  });
}

class CutterWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tz8::test::EnsureApplication(); }
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    qputenv("TZ8_REGISTRY_FILE", QFile::encodeName(dir.filePath("registry.reg")));
    SetDefaultSettings();
    RegGeneral.sRegFileExt = QStringLiteral(".qlg");
    RegGeneral.sRegTemplateExt = QStringLiteral(".mse");
    LastAnswer = 0;
    in = dir.filePath("in.qlg");
    out = dir.filePath("out.qlg");
  }
  QTemporaryDir dir;
  QString in, out;
};

QStringList RowTexts(const QTreeWidget* list, int row) {
  QStringList texts;
  for (int c = 1; c < 4; ++c) texts << list->topLevelItem(row)->text(c);
  return texts;
}

}  // namespace

TEST_F(CutterWindow, ReadThenCutInteractively) {
  WriteSmallFile(in);
  TDialogScript script;
  TDialogAnswererScope scope(script);
  script.Answers << TDialogAnswer::ChooseFiles({in}) << TDialogAnswer::ChooseFiles({out});

  TForm1 form{TCutterCommandLine()};
  form.resize(640, 480);
  form.show();
  EXPECT_TRUE(form.windowTitle().startsWith("Log-Tz8 Cutter V"));
  EXPECT_TRUE(form.MainPanel->isVisible());
  EXPECT_TRUE(form.StatusPanel->isVisible());
  EXPECT_FALSE(form.btnContinue->isEnabled());
  EXPECT_EQ(form.btnStart->text(), "&Start");
  EXPECT_EQ(form.btnExit->text(), "Be&enden");
  EXPECT_EQ(form.btnContinue->text(), "&Weiter");
  EXPECT_EQ(form.ListView1->headerItem()->text(1), "Modul");
  EXPECT_EQ(form.ListView1->headerItem()->text(3), "Einheit");

  form.btnStart->click();
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs[0].Kind, dkOpenFile);
  ASSERT_TRUE(tz8::test::WaitFor([&] { return !form.IsWorking(); }, 60000));
  EXPECT_EQ(LastAnswer, cRESULT_READ);
  EXPECT_EQ(form.FIn, in);
  EXPECT_EQ(form.Edit1->text(), "108 Messwerte gelesen..");
  EXPECT_EQ(form.edtStartTime->text(), "2013-05-21 12:00:00");
  EXPECT_EQ(form.vedFirstTime->text(), "5");
  EXPECT_EQ(form.vedLastTime->text(), "40");
  ASSERT_EQ(form.ListView1->topLevelItemCount(), 3);
  EXPECT_EQ(RowTexts(form.ListView1, 0), (QStringList{"LOG4711", "Temp", "°C"}));
  EXPECT_EQ(RowTexts(form.ListView1, 2), (QStringList{"LOG4712", "Druck", "mbar"}));
  EXPECT_EQ(form.SelectedChannels(), (TChannelFlags{1, 1, 1}));
  EXPECT_TRUE(form.btnContinue->isEnabled());
  EXPECT_TRUE(form.btnStart->isEnabled());
  EXPECT_TRUE(tz8::test::SaveScreenshot(&form, "cutter_main_window"));

  // Untick the middle channel, narrow the window to [10, 20] and save.
  form.ListView1->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  form.vedFirstTime->setText("10");
  form.vedLastTime->setText("20");
  form.btnContinue->click();
  ASSERT_EQ(script.ShownDialogs.size(), 2);
  EXPECT_EQ(script.ShownDialogs[1].Kind, dkSaveFile);
  ASSERT_TRUE(tz8::test::WaitFor([&] { return !form.IsWorking(); }, 60000));
  EXPECT_EQ(LastAnswer, cRESULT_CUT);
  EXPECT_EQ(form.Edit1->text(), "22 Messwerte konvertiert.");
  EXPECT_EQ(form.ListView1->topLevelItemCount(), 0);  // the list and the times are cleared after a cut
  EXPECT_TRUE(form.vedFirstTime->text().isEmpty());
  EXPECT_FALSE(form.btnContinue->isEnabled());
  const std::vector<TBlock> blocks = ReadBlocks(out);
  ASSERT_EQ(blocks.size(), 7u);
  EXPECT_EQ(blocks[3], (TBlock{cBLOCK_MODUL, TBytes().S("LOG4711").S("LOG4712").b}));
  EXPECT_EQ(blocks[6].Type, cBLOCK_DATA);
  EXPECT_EQ(blocks[6].Payload.size(), 11 * 16);  // 11 records, 10 s to 20 s, of a time and two values
  EXPECT_TRUE(form.isVisible());                 // an interactive cut leaves the window open
}

// The "..." buttons open the time input below their field; OK takes its seconds (to the millisecond), Cancel
// leaves the field as it was.
TEST_F(CutterWindow, TimeInputButtons) {
  TForm1 form{TCutterCommandLine()};
  form.show();
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    form.vedFirstTime->setText("12.3456");
    tz8::test::WhenModalShown([ok](QWidget* w) {
      auto* input = qobject_cast<TDateTimeInput*>(w);
      ASSERT_NE(input, nullptr);
      if (ok)
        input->btnOKClick();
      else
        input->btnCancel->click();
    });
    form.abtFirstTime->click();
    EXPECT_EQ(form.vedFirstTime->text(), ok ? "12.346" : "12.3456");
  }
}

// Started with a command line: only the status line shows, the cut runs at once with the mask, and the window
// closes with the result.
TEST_F(CutterWindow, AutomaticCutShowsStatusOnly) {
  WriteSmallFile(in);
  TForm1 form(ParseCommandLine({in, out, "10", "20", "3", "5"}));
  QSignalSpy closed(&form, &TForm1::Closed);
  form.show();
  EXPECT_EQ(form.AutoExit(), aeCut);
  EXPECT_FALSE(form.MainPanel->isVisible());
  EXPECT_TRUE(form.StatusPanel->isVisible());
  EXPECT_LT(form.height(), form.StatusPanel->height() * 3);
  ASSERT_TRUE(tz8::test::WaitFor([&] { return closed.count() > 0; }, 60000));
  EXPECT_EQ(LastAnswer, cRESULT_CUT);
  EXPECT_EQ(form.Edit1->text(), "22 Messwerte konvertiert.");
  EXPECT_EQ(ReadBlocks(out)[3], (TBlock{cBLOCK_MODUL, TBytes().S("LOG4711").S("LOG4712").b}));
  form.show();
  EXPECT_TRUE(tz8::test::SaveScreenshot(&form, "cutter_status_window"));
}

// A time or count that is no number: an error box, no cut, and then the program ends with 1000 (a script that
// started it does not wait for good).
TEST_F(CutterWindow, BadNumberStartsNoCut) {
  WriteSmallFile(in);
  const struct {
    QStringList args;
    const char* message;
  } cases[] = {
      {{in, out, "ten", "20"}, "'ten' ist kein gültiger Gleitkommawert"},
      {{in, out, "10", "20,5", "3", "5"}, "'20,5' ist kein gültiger Gleitkommawert"},
      {{in, out, "10", "20", "three", "5", "csv"}, "'three' ist kein gültiger ganzzahliger Wert"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    TDialogScript script;
    TDialogAnswererScope scope(script);
    script.Answers << TDialogAnswer::Confirm();
    TForm1 form(ParseCommandLine(c.args));
    QSignalSpy closed(&form, &TForm1::Closed);
    form.show();
    ASSERT_TRUE(tz8::test::WaitFor([&] { return !script.ShownDialogs.isEmpty(); }));
    EXPECT_EQ(script.ShownDialogs[0].Text, c.message);
    EXPECT_FALSE(form.IsWorking());
    EXPECT_FALSE(form.MainPanel->isVisible());
    ASSERT_TRUE(tz8::test::WaitFor([&] { return closed.count() == 1; }));
    EXPECT_EQ(LastAnswer, cRESULT_NONE);
    EXPECT_EQ(form.Edit1->text(), c.message);
  }
  EXPECT_FALSE(QFile::exists(out));
}

// Closing during a cut: the first close is refused and stops the worker; the window closes after the worker's
// answer or a second later, and going away it waits for the worker, so no unfinished output is left behind.
TEST_F(CutterWindow, ClosingDuringACut) {
  WriteSmallFile(in, 400000);
  {
    TForm1 form(ParseCommandLine({in, out, "0", "1e9"}));
    QSignalSpy closed(&form, &TForm1::Closed);
    form.show();
    ASSERT_TRUE(form.IsWorking());
    EXPECT_FALSE(form.close());
    ASSERT_TRUE(tz8::test::WaitFor([&] { return closed.count() > 0; }, 60000));
    EXPECT_TRUE(LastAnswer == cRESULT_ABORTED || LastAnswer == 0) << LastAnswer;
  }
  // Whatever reached the disk is a whole data file: no temporary file, and no damage in what is there.
  const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
  for (const QString& f : files) EXPECT_TRUE(f == "in.qlg" || f == "out.qlg" || f == "registry.reg") << f.toStdString();
  if (QFile::exists(out)) {
    bool damaged = true;
    ReadBlocks(out, &damaged);
    EXPECT_FALSE(damaged);
  }
}

// A request to end by application title (the control panel's exit) during a cut is the window's own close: the
// worker is stopped, the window closes a second later at the latest, and no unfinished output is left behind.
TEST_F(CutterWindow, ARequestToEndByTitleDuringACutStopsItThroughTheWindowsClose) {
  WriteSmallFile(in, 400000);
  {
    TForm1 form(ParseCommandLine({in, out, "0", "1e9"}));
    QSignalSpy closed(&form, &TForm1::Closed);
    form.show();
    ASSERT_TRUE(form.IsWorking());
    ASSERT_TRUE(tz8::test::RequestOwnTitle("Cutter "));
    ASSERT_TRUE(tz8::test::WaitFor([&] { return closed.count() > 0; }, 60000));
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(LastAnswer == cRESULT_ABORTED || LastAnswer == 0) << LastAnswer;
  }
  EXPECT_FALSE(QFile::exists(out));
  for (const QString& f : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
    EXPECT_TRUE(f == "in.qlg" || f == "registry.reg") << f.toStdString();
}

// The window's texts in the three languages; the table ends at its last index.
TEST_F(CutterWindow, Languages) {
  ASSERT_EQ(LanguageTable().size(), size_t(cLANGUAGE_LAST_INDEX + 1));
  const struct {
    int language;
    const char *next, *exit, *first, *module, *sensor, *status;
  } cases[] = {
      {cLANG_ENGLISH, "&Next", "&Exit", "Beginning [s]", "Module", "Sensor", "Status :"},
      {cLANG_FRENCH, "&Suivant", "&Quitter", "Début [s]", "Module", "Capteur", "État :"},
      {cLANG_GERMAN, "&Weiter", "Be&enden", "Beginn [s]", "Modul", "Sensor", "Status :"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    SetLanguage(LanguageTable(), cLANGUAGE_LAST_INDEX, c.language);
    TForm1 form{TCutterCommandLine()};
    EXPECT_EQ(form.btnContinue->text(), c.next);
    EXPECT_EQ(form.btnExit->text(), c.exit);
    EXPECT_EQ(form.ListView1->headerItem()->text(1), c.module);
    EXPECT_EQ(form.ListView1->headerItem()->text(2), c.sensor);
    EXPECT_EQ(form.Label1->text(), c.status);
    bool found = false;
    for (const QLabel* l : form.findChildren<QLabel*>()) found = found || l->text() == c.first;
    EXPECT_TRUE(found);
  }
}

// Every button of the window and of its time input dialog shows its symbol as an icon or in characters its font holds,
// so that none is an empty box on a machine with few fonts.
TEST_F(CutterWindow, EveryButtonSymbolIsAnIconOrCharactersOfItsFont) {
  TForm1 form{TCutterCommandLine()};
  TDateTimeInput input;
  for (QWidget* w : std::initializer_list<QWidget*>{&form, &input})
    EXPECT_EQ(tz8::test::ButtonSymbolFaults(w), QStringList()) << w->metaObject()->className();
}
