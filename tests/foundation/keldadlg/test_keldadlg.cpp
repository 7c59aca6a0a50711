/*
 * Tests the dialog layer KeldaDlg through a scripted answerer. TDialogAnswererScope hooks up
 * `script`, so each dialog is recorded in script.ShownDialogs as a TDialogRequest and answered by
 * the next entry of script.Answers instead of by a user. When script.OnShow is set, it also
 * receives the dialog widget. Message boxes, file and folder pickers and the colour picker are
 * checked for translated captions, modal results, default buttons, the folder, filter and options
 * handed to the dialog, and the paths returned. The last sections check the answer-line format,
 * the JSON round trip of a recorded request, and screenshots.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "../guisupport/GuiTestSupport.h"
#include "KeldaDlg.h"
#include "StandardCaptions.h"

using namespace tz8;

namespace {

// Standard captions followed by the KeldaDlg captions, so one SetLanguage call switches both
// button labels and dialog texts.
std::vector<TLanguageRes> Table() {
  std::vector<TLanguageRes> table(StandardCaptionsTable.begin(), StandardCaptionsTable.end());
  table.insert(table.end(), KeldaDlgCaptionsTable.begin(), KeldaDlgCaptionsTable.end());
  return table;
}

// The QApplication is made once per suite. SetUp and TearDown both select German, so a test that
// switches to English leaves nothing behind.
class KeldaDlgTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureApplication(); }
  void SetUp() override { SetLanguage(Table(), cLANG_GERMAN); }
  void TearDown() override { SetLanguage(Table(), cLANG_GERMAN); }
  // script must be declared before scope: members are built in declaration order and destroyed in
  // reverse, so the scope never outlives the script it holds.
  TDialogScript script;
  TDialogAnswererScope scope{script};
};

// ----- message boxes -------------------------------------------------------------------------------------------

TEST_F(KeldaDlgTest, MessageBoxCaptionsFollowTheLanguage) {
  // Buttons holds the translated labels, while ButtonNames holds the fixed names in a fixed order:
  // {mbRetry, mbCancel} is shown as Cancel, Retry. The message text itself is never translated.
  struct Case {
    int language;
    TMsgDlgType type;
    const char* caption;
    QStringList buttons;
  };
  const Case cases[] = {
      {cLANG_GERMAN, mtConfirmation, "Bestätigung", {"Abbrechen", "&Wiederholen"}},
      {cLANG_ENGLISH, mtConfirmation, "Confirm", {"Cancel", "&Retry"}},
      {cLANG_FRENCH, mtConfirmation, "Confirmer", {"Annuler", "&Renouveler"}},
      {cLANG_GERMAN, mtWarning, "Warnung", {"Abbrechen", "&Wiederholen"}},
      {cLANG_ENGLISH, mtError, "Error", {"Cancel", "&Retry"}},
      {cLANG_ENGLISH, mtInformation, "Information", {"Cancel", "&Retry"}},
  };
  for (const Case& c : cases) {
    SetLanguage(Table(), c.language);
    // Cleared each round so index 0 is always this round's box.
    script.ShownDialogs.clear();
    script.Answers = {TDialogAnswer::Press("Retry")};
    EXPECT_EQ(KeldaDlg.ShowMsgBox("Noch einmal?", c.type, {mbRetry, mbCancel}, mbRetry), mrRetry);
    ASSERT_EQ(script.ShownDialogs.size(), 1);
    const TDialogRequest& shown = script.ShownDialogs[0];
    EXPECT_EQ(shown.Caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(shown.Buttons, c.buttons) << c.caption;
    EXPECT_EQ(shown.ButtonNames, (QStringList{"Cancel", "Retry"}));  // the buttons keep their fixed order
    EXPECT_EQ(shown.Text, "Noch einmal?");
  }
  SetLanguage(Table(), cLANG_ENGLISH);
  script.ShownDialogs.clear();
  // All twelve buttons with English labels in the fixed order, which here matches the list. Every
  // label carries an accelerator except OK and Cancel.
  KeldaDlg.ShowMsgBox(
      "all", mtCustom,
      {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose}, mbOK);
  EXPECT_EQ(script.ShownDialogs[0].Buttons, (QStringList{"&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore",
                                                         "&All", "N&o to All", "Yes to &All", "&Help", "&Close"}));
}

// A Press matches names regardless of case ("no" gives mrNo). A Cancel (Escape) gives mrCancel
// when there is a Cancel button. Otherwise it gives mrNo for Yes/No, mrOk for OK alone, and
// mrCancel for Abort/Retry/Ignore because the box is only closed. Confirm presses the default
// button, here mbNo. A button that is not in the box, or a folder answer, leaves the request
// unanswered.
TEST_F(KeldaDlgTest, PressedButtonGivesItsModalResult) {
  struct Case {
    TMsgDlgButtons buttons;
    TDialogAnswer answer;
    int result;
    bool answered;
  };
  const Case cases[] = {
      {{mbYes, mbNo, mbCancel}, TDialogAnswer::Press("Yes"), mrYes, true},
      {{mbYes, mbNo, mbCancel}, TDialogAnswer::Press("no"), mrNo, true},
      {{mbYes, mbNo, mbCancel}, TDialogAnswer::Cancel(), mrCancel, true},  // Escape
      {{mbYes, mbNo}, TDialogAnswer::Cancel(), mrNo, true},
      {{mbOK}, TDialogAnswer::Cancel(), mrOk, true},
      {{mbOK}, TDialogAnswer::Press("OK"), mrOk, true},
      {{mbAbort, mbRetry, mbIgnore}, TDialogAnswer::Press("Ignore"), mrIgnore, true},
      {{mbAbort, mbRetry, mbIgnore}, TDialogAnswer::Cancel(), mrCancel, true},  // no escape button: closed
      {{mbOK}, TDialogAnswer::Press("Retry"), mrOk, false},                     // not in the box
      {{mbYes, mbNo}, TDialogAnswer::Confirm(), mrNo, true},                    // the default button
      {{mbYes, mbNo, mbCancel}, TDialogAnswer::ChooseFolder("/"), mrCancel, false},
  };
  for (const Case& c : cases) {
    script.ShownDialogs.clear();
    script.Answers = {c.answer};
    EXPECT_EQ(KeldaDlg.ShowMsgBox("?", mtConfirmation, c.buttons, mbNo), c.result) << c.answer.Button.toStdString();
    ASSERT_EQ(script.ShownDialogs.size(), 1);
    EXPECT_EQ(script.ShownDialogs[0].Answered, c.answered);
  }
  // Without answers left the box is cancelled and recorded as unanswered.
  script.ShownDialogs.clear();
  EXPECT_EQ(KeldaDlg.ShowMsgBox("?", mtWarning, {mbYes, mbCancel}, mbYes), mrCancel);
  EXPECT_FALSE(script.ShownDialogs[0].Answered);
}

// OnShow makes the box really active before it reads which push buttons are default and which
// widget has focus. ASSERT_NE inside the lambda returns only from the lambda.
TEST_F(KeldaDlgTest, DefaultButtonIsDefaultAndFocused) {
  struct Case {
    TMsgDlgBtn defaultButton;
    const char* name;
  };
  const Case cases[] = {{mbYes, "Yes"}, {mbCancel, "Cancel"}, {mbNo, "No"}, {mbClose, ""}};
  for (const Case& c : cases) {
    QString defaultName, focusName;
    QStringList defaults;
    script.OnShow = [&](const TDialogRequest&, QWidget* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      ASSERT_NE(box, nullptr);
      box->show();
      box->activateWindow();
      test::WaitFor([&] { return box->isActiveWindow(); });
      for (QAbstractButton* b : box->buttons())
        if (auto* p = qobject_cast<QPushButton*>(b); p->isDefault()) defaults << p->objectName();
      if (box->focusWidget() != nullptr) focusName = box->focusWidget()->objectName();
      box->hide();
    };
    script.ShownDialogs.clear();
    KeldaDlg.ShowMsgBox("Speichern?", mtConfirmation, {mbYes, mbNo, mbCancel, mbClose}, c.defaultButton);
    EXPECT_EQ(script.ShownDialogs[0].DefaultButton, c.name);
    // mbClose as the default yields an empty DefaultButton, so there is nothing to check against
    // the widgets.
    if (*c.name) {
      EXPECT_EQ(defaults, QStringList{c.name});
      EXPECT_EQ(focusName, c.name);
    }
  }
}

// icon is overwritten by each box, so it ends as the second box's icon. ShowErrMsg gives the
// caption Error and a single OK button that is also the default.
TEST_F(KeldaDlgTest, ErrorAndNoticeBoxes) {
  SetLanguage(Table(), cLANG_ENGLISH);
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  script.OnShow = [&](const TDialogRequest&, QWidget* d) { icon = qobject_cast<QMessageBox*>(d)->icon(); };
  KeldaDlg.ShowErrMsg("Cannot read");
  KeldaDlg.ShowMsg("Done", mtInformation);
  ASSERT_EQ(script.ShownDialogs.size(), 2);
  EXPECT_EQ(script.ShownDialogs[0].Caption, "Error");
  EXPECT_EQ(script.ShownDialogs[0].ButtonNames, QStringList{"OK"});
  EXPECT_EQ(script.ShownDialogs[0].DefaultButton, "OK");
  EXPECT_EQ(script.ShownDialogs[1].Caption, "Information");
  EXPECT_EQ(icon, QMessageBox::Information);
}

// OnShow moves the cursor while the dialog is open. Each kind (message box, save dialog, colour
// dialog) must still be parented to the main form and put the cursor back at (123, 77).
TEST_F(KeldaDlgTest, DialogsBelongToTheMainWindowAndPutTheMouseBack) {
  QMainWindow main;
  TKeldaDlg::SetMainForm(&main);
  const QPoint before(123, 77);
  QCursor::setPos(before);
  QWidget* parent = nullptr;
  script.OnShow = [&](const TDialogRequest&, QWidget* dialog) {
    parent = dialog->parentWidget();
    QCursor::setPos(5, 5);  // the user moves the mouse while the dialog is open
  };
  KeldaDlg.ShowMsg("x", mtWarning);
  EXPECT_EQ(parent, &main);
  EXPECT_EQ(QCursor::pos(), before);
  QString file;
  KeldaDlg.SaveCsvFile("/tmp/a.csv", false, file);
  EXPECT_EQ(parent, &main);
  EXPECT_EQ(QCursor::pos(), before);
  TColor color = 0;
  KeldaDlg.SelectColor(1, color);
  EXPECT_EQ(parent, &main);
  EXPECT_EQ(QCursor::pos(), before);
  // Cleared so later tests do not refer to the destroyed local window.
  TKeldaDlg::SetMainForm(nullptr);
}

// ----- file dialogs --------------------------------------------------------------------------------------------

TEST_F(KeldaDlgTest, FiltersAndHelpers) {
  // A description that already shows its pattern is kept as is, while a bare one gets its patterns
  // appended in parentheses, with ";" becoming spaces. Pairs are joined by ";;".
  EXPECT_EQ(FilterToQt("LOG-Datei (*.qlg)|*.qlg"), "LOG-Datei (*.qlg)");
  EXPECT_EQ(FilterToQt("Bitmap (*.bmp)|*.bmp|All|*.*"), "Bitmap (*.bmp);;All (*.*)");
  EXPECT_EQ(FilterToQt("Bilder|*.bmp;*.jpg"), "Bilder (*.bmp *.jpg)");
  // The extension is added only when the file name part has no dot: the dot in "/d.x" does not
  // count, a leading dot in the extension is not doubled, and an empty extension changes nothing.
  EXPECT_EQ(ApplyDefaultExt("/d/name", "qlg"), "/d/name.qlg");
  EXPECT_EQ(ApplyDefaultExt("/d/name.txt", "qlg"), "/d/name.txt");
  EXPECT_EQ(ApplyDefaultExt("/d.x/name", ".jpg"), "/d.x/name.jpg");
  EXPECT_EQ(ApplyDefaultExt("/d/name", ""), "/d/name");
}

// The three answers are used by the three calls in order. "messung" is joined to the last file's
// folder and gets ".qlg". Open dialogs preset no name.
TEST_F(KeldaDlgTest, OpenDialogsReturnTheChosenFileWithTheDefaultExtension) {
  QString file;
  script.Answers = {TDialogAnswer::ChooseFiles({"messung"}), TDialogAnswer::ChooseFiles({"/other/x.qlg"}),
                    TDialogAnswer::Cancel()};
  EXPECT_TRUE(KeldaDlg.OpenKeldaFile("/data/in/last.qlg", file));
  EXPECT_EQ(file, "/data/in/messung.qlg");
  const TDialogRequest& shown = script.ShownDialogs[0];
  EXPECT_EQ(shown.Kind, dkOpenFile);
  EXPECT_EQ(shown.Folder, "/data/in/");
  EXPECT_EQ(shown.FileName, "");
  EXPECT_EQ(shown.Filter, "LOG-Datei (*.qlg)");
  EXPECT_EQ(shown.DefaultExt, "qlg");
  EXPECT_EQ(shown.Options, (QStringList{"HideReadOnly", "PathMustExist", "FileMustExist", "EnableSizing"}));
  EXPECT_FALSE(shown.MultiSelect);

  SetLanguage(Table(), cLANG_ENGLISH);
  EXPECT_TRUE(KeldaDlg.OpenMseFile("/data/in/", file));  // a folder ending in "/"
  // An absolute choice that already has an extension is returned unchanged, even though .qlg
  // differs from the .mse default.
  EXPECT_EQ(file, "/other/x.qlg");                       // a name with an extension keeps it
  EXPECT_EQ(script.ShownDialogs[1].Filter, "LOG template (*.mse)");
  EXPECT_EQ(script.ShownDialogs[1].Folder, "/data/in/");

  // Cancel gives false and empties the output.
  EXPECT_FALSE(KeldaDlg.OpenKeldaFile("/data/in/", file));
  EXPECT_EQ(file, "");

  // The general form with a title and the extension's dot removed.
  script.Answers = {TDialogAnswer::ChooseFiles({"a"})};
  EXPECT_TRUE(KeldaDlg.OpenFile("Titel", "/x/y.z", ".txt", "Text|*.txt", {ofFileMustExist}, file));
  EXPECT_EQ(file, "/x/a.txt");
  EXPECT_EQ(script.ShownDialogs.last().Caption, "Titel");
}

// Results are appended after the existing entry. Relative names are joined to /data/, and only
// names lacking an extension get .qlg.
TEST_F(KeldaDlgTest, MultipleSelectionAppendsFullPaths) {
  QStringList files{"/kept.qlg"};
  script.Answers = {TDialogAnswer::ChooseFiles({"a", "sub/b.qlg", "/abs/c"})};
  EXPECT_TRUE(KeldaDlg.OpenMultipleKeldaFile("/data/x.qlg", files));
  EXPECT_EQ(files, (QStringList{"/kept.qlg", "/data/a.qlg", "/data/sub/b.qlg", "/abs/c.qlg"}));
  EXPECT_TRUE(script.ShownDialogs[0].MultiSelect);
  EXPECT_TRUE(script.ShownDialogs[0].Options.contains("AllowMultiSelect"));
  // The single answer is used up, so this box is cancelled and the list keeps its four entries.
  EXPECT_FALSE(KeldaDlg.OpenMultipleKeldaFile("/data/", files));
  EXPECT_EQ(files.size(), 4);
}

// Confirm accepts whatever the dialog shows, so the result is true exactly when a name was preset.
// The preset is the name part of the path. It is empty when the second argument is true, or when
// the name is only an extension. OverwritePrompt is always the first option.
TEST_F(KeldaDlgTest, SaveDialogsPresetTheNameAndAlwaysPromptBeforeOverwriting) {
  struct Case {
    std::function<bool(QString&)> call;
    const char* folder;
    const char* preset;
    const char* filter;
    const char* ext;
    const char* chosen;
  };
  const Case cases[] = {
      {[](QString& f) { return KeldaDlg.SaveKeldaFile("/d/a.qlg", false, f); }, "/d/", "a.qlg", "LOG-Datei (*.qlg)",
       "qlg", "/d/a.qlg"},
      {[](QString& f) { return KeldaDlg.SaveKeldaFile("/d/a.qlg", true, f); }, "/d/", "", "LOG-Datei (*.qlg)", "qlg",
       ""},
      {[](QString& f) { return KeldaDlg.SaveMseFile("/d/e/t.mse", false, f); }, "/d/e/", "t.mse", "LOG-Vorlage (*.mse)",
       "mse", "/d/e/t.mse"},
      // A name made of an extension only: the current folder, no preset.
      {[](QString& f) { return KeldaDlg.SaveBmpFile(".bmp", false, f); }, "", "", "Bitmap (*.bmp)", "bmp", ""},
      {[](QString& f) { return KeldaDlg.SaveJpgFile("/p/.jpg", false, f); }, "/p/", "", "JEPG (*.jpg)", "jpg", ""},
      {[](QString& f) { return KeldaDlg.SaveCsvFile("/p/x", false, f); }, "/p/", "x", "Text (*.csv)", "csv",
       "/p/x.csv"},
      {[](QString& f) { return KeldaDlg.SaveMatlabFile("/p/m.mat", false, f); }, "/p/", "m.mat", "MATLAB (*.mat)",
       "mat", "/p/m.mat"},
      {[](QString& f) { return KeldaDlg.SaveFile("T", "/p/q", "dat", "D|*.dat", {}, false, f); }, "/p/", "q",
       "D (*.dat)", "dat", "/p/q.dat"},
  };
  for (const Case& c : cases) {
    script.ShownDialogs.clear();
    script.Answers = {TDialogAnswer::Confirm()};  // OK with what the dialog shows
    QString file = "old";
    // On failure, "old" is replaced by an empty string.
    EXPECT_EQ(c.call(file), *c.chosen != 0) << c.folder << c.preset;
    EXPECT_EQ(file, c.chosen);
    ASSERT_EQ(script.ShownDialogs.size(), 1);
    const TDialogRequest& shown = script.ShownDialogs[0];
    EXPECT_EQ(shown.Kind, dkSaveFile);
    EXPECT_EQ(shown.Folder, c.folder);
    EXPECT_EQ(shown.FileName, c.preset);
    EXPECT_EQ(shown.Filter, c.filter);
    EXPECT_EQ(shown.DefaultExt, c.ext);
    EXPECT_EQ(shown.Options, (QStringList{"OverwritePrompt", "HideReadOnly", "PathMustExist", "EnableSizing"}));
  }
  QString file;
  script.Answers = {TDialogAnswer::ChooseFiles({"bild"})};
  EXPECT_TRUE(KeldaDlg.SaveBmpFile("/img/.bmp", false, file));
  EXPECT_EQ(file, "/img/bild.bmp");
}

// A chosen new name is created as an empty file, and the dialog does not demand that the file
// exists.
TEST_F(KeldaDlgTest, CreateMseFileMakesANewFileAndLeavesAnExistingOne) {
  QTemporaryDir dir;
  QString file;
  script.Answers = {TDialogAnswer::ChooseFiles({"neu"})};
  EXPECT_TRUE(KeldaDlg.CreateMseFile(dir.filePath("x.mse"), file));
  EXPECT_EQ(file, dir.filePath("neu.mse"));
  EXPECT_TRUE(QFileInfo(file).isFile());
  EXPECT_EQ(QFileInfo(file).size(), 0);
  EXPECT_FALSE(script.ShownDialogs[0].Options.contains("FileMustExist"));

  {
    QFile f(dir.filePath("alt.mse"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\r\n");
  }
  script.Answers = {TDialogAnswer::ChooseFiles({"alt.mse"})};
  EXPECT_TRUE(KeldaDlg.CreateMseFile(dir.path() + "/", file));
  // The existing 12-byte file, "[Settings]" plus CRLF, is left as it was.
  EXPECT_EQ(QFileInfo(file).size(), 12);

  // A name that cannot be created: the cannot-open message, false.
  script.ShownDialogs.clear();
  const QString blocked = dir.filePath("no-folder/neu.mse");
  script.Answers = {TDialogAnswer::ChooseFiles({blocked})};
  EXPECT_FALSE(KeldaDlg.CreateMseFile(dir.path() + "/", file));
  // Two records: the save dialog, then the German error box, which finds no answer left and is
  // cancelled.
  ASSERT_EQ(script.ShownDialogs.size(), 2);
  EXPECT_EQ(script.ShownDialogs[1].Text, "Kann Datei [" + blocked + "] nicht öffnen !");
  EXPECT_EQ(script.ShownDialogs[1].Caption, "Fehler");
}

// ----- folders and colours -------------------------------------------------------------------------------------

TEST_F(KeldaDlgTest, FolderBrowsers) {
  QString out = "old";
  script.Answers = {TDialogAnswer::ChooseFolder("/data/new")};
  EXPECT_TRUE(KeldaDlg.SelectDir("", out));
  EXPECT_EQ(out, "/data/new/");
  EXPECT_EQ(script.ShownDialogs[0].Caption, "");

  script.Answers = {TDialogAnswer::Cancel()};
  EXPECT_FALSE(KeldaDlg.SelectDir("/data/", out));
  EXPECT_EQ(out, "");

  // The plain browser only preselects its start folder: any folder may be chosen.
  script.ShownDialogs.clear();
  script.Answers = {TDialogAnswer::ChooseFolder("/other"), TDialogAnswer::Confirm()};
  EXPECT_TRUE(KeldaDlg.SelectDir("/data/in/", out));
  EXPECT_EQ(out, "/other/");
  EXPECT_EQ(script.ShownDialogs[0].Folder, "/data/in");
  EXPECT_EQ(script.ShownDialogs[0].Root, "");
  // Confirm returns the preselected start folder.
  EXPECT_TRUE(KeldaDlg.SelectDir("/data/in/", out));
  EXPECT_EQ(out, "/data/in/");

  // With a start folder the choice must lie within it.
  script.Answers = {TDialogAnswer::ChooseFolder("/data/in/sub"), TDialogAnswer::ChooseFolder("/elsewhere"),
                    TDialogAnswer::Confirm()};
  script.ShownDialogs.clear();
  EXPECT_TRUE(KeldaDlg.SelectDir("Datenordner", "/data/in/", out));
  EXPECT_EQ(out, "/data/in/sub/");
  EXPECT_EQ(script.ShownDialogs[0].Caption, "Datenordner");
  EXPECT_EQ(script.ShownDialogs[0].Folder, "/data/in");
  EXPECT_EQ(script.ShownDialogs[0].Root, "/data/in");
  EXPECT_FALSE(KeldaDlg.SelectDir("Datenordner", "/data/in/", out));
  EXPECT_FALSE(script.ShownDialogs[1].Answered);
  EXPECT_TRUE(KeldaDlg.SelectDir("", "/data/in", out));
  EXPECT_EQ(out, "/data/in/");
}

// TColor keeps red in the low byte: 0x123456 becomes QColor(0x56, 0x34, 0x12). A chosen colour
// gives true. Cancel gives false and resets out to the start colour. Confirm returns the start
// colour with true.
TEST_F(KeldaDlgTest, ColourDialog) {
  TColor out = 0;
  script.OnShow = [](const TDialogRequest&, QWidget* dialog) {
    auto* d = qobject_cast<QColorDialog*>(dialog);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->currentColor(), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(QColorDialog::customColor(0), QColor(0x56, 0x34, 0x12));  // the current colour comes first
  };
  script.Answers = {TDialogAnswer::ChooseColor(0x00FF00), TDialogAnswer::Cancel(), TDialogAnswer::Confirm()};
  EXPECT_TRUE(KeldaDlg.SelectColor(0x123456, out));
  EXPECT_EQ(out, 0x00FF00);
  EXPECT_EQ(script.ShownDialogs[0].Color, 0x123456);
  EXPECT_FALSE(KeldaDlg.SelectColor(0x123456, out));
  EXPECT_EQ(out, 0x123456);
  out = 0;
  EXPECT_TRUE(KeldaDlg.SelectColor(0x123456, out));
  EXPECT_EQ(out, 0x123456);
}

// ----- the seam itself -----------------------------------------------------------------------------------------

TEST_F(KeldaDlgTest, AnswerFileLines) {
  struct Case {
    const char* line;
    bool ok;
    TDialogAnswer::TKind kind;
  };
  const Case cases[] = {
      {"{\"button\": \"Retry\"}", true, TDialogAnswer::daButton},
      {"{\"files\": [\"a\", \"b\"]}", true, TDialogAnswer::daFiles},
      {"{\"folder\": \"/x\"}", true, TDialogAnswer::daFolder},
      {"{\"color\": 255}", true, TDialogAnswer::daColor},
      {"{\"confirm\": true}", true, TDialogAnswer::daConfirm},
      {"  {\"cancel\": true}  ", true, TDialogAnswer::daCancel},
      {"# a comment", false, TDialogAnswer::daCancel},
      {"", false, TDialogAnswer::daCancel},
      {"{\"run\": \"rm -rf /\"}", false, TDialogAnswer::daCancel},
      {"{\"button\": 3}", false, TDialogAnswer::daCancel},
      {"button OK", false, TDialogAnswer::daCancel},
  };
  for (const Case& c : cases) {
    TDialogAnswer a;
    EXPECT_EQ(TDialogAnswer::FromScriptLine(c.line, a), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(a.Kind, c.kind) << c.line;
    }
  }
  QTemporaryDir dir;
  QFile f(dir.filePath("answers"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("# answers\n{\"button\":\"Yes\"}\r\nnonsense\n\n{\"files\":[\"/a b/c.qlg\"]}\n");
  f.close();
  TDialogScript s;
  // LoadFile skips rejected lines and accepts CRLF endings, keeping two answers. A missing file
  // gives false.
  ASSERT_TRUE(s.LoadFile(f.fileName()));
  ASSERT_EQ(s.Answers.size(), 2);
  EXPECT_EQ(s.Answers[0].Button, "Yes");
  EXPECT_EQ(s.Answers[1].Files, QStringList{"/a b/c.qlg"});
  EXPECT_FALSE(s.LoadFile(dir.filePath("missing")));
}

TEST_F(KeldaDlgTest, RecordSurvivesItsJsonForm) {
  script.Answers = {TDialogAnswer::Press("No")};
  KeldaDlg.ShowMsgBox("Zeile 1\r\nZeile 2 \"zitiert\"", mtWarning, {mbYes, mbNo}, mbYes);
  const TDialogRequest& shown = script.ShownDialogs[0];
  // Compact JSON escapes the CRLF in the text, so the record stays on one line. FromJson then
  // restores every field.
  const QByteArray json = QJsonDocument(shown.ToJson()).toJson(QJsonDocument::Compact);
  EXPECT_FALSE(json.contains('\n'));  // one line on the error stream
  const TDialogRequest back = TDialogRequest::FromJson(QJsonDocument::fromJson(json).object());
  EXPECT_EQ(back.Kind, dkMessage);
  EXPECT_EQ(back.Text, shown.Text);
  EXPECT_EQ(back.Caption, "Warnung");
  EXPECT_EQ(back.Buttons, shown.Buttons);
  EXPECT_EQ(back.DefaultButton, "Yes");
  EXPECT_TRUE(back.Answered);
}

// ----- screenshots ---------------------------------------------------------------------------------------------

TEST_F(KeldaDlgTest, Screenshots) {
  QString name;
  script.OnShow = [&](const TDialogRequest&, QWidget* dialog) {
    EXPECT_TRUE(test::SaveScreenshot(dialog, name));
    dialog->hide();
  };
  name = "KeldaDlg_MsgBox";
  KeldaDlg.ShowMsgBox("Die Datei kann nicht gelesen werden.\r\nNoch einmal versuchen?", mtWarning, {mbRetry, mbCancel},
                      mbRetry);
  name = "KeldaDlg_ErrMsg_English";
  SetLanguage(Table(), cLANG_ENGLISH);
  KeldaDlg.ShowErrMsg("Cannot open file [/data/a.qlg] !");
  SetLanguage(Table(), cLANG_GERMAN);
  QTemporaryDir dir;
  // The file exists so the save dialog shows it in its listing.
  QFile(dir.filePath("messung.qlg")).open(QIODevice::WriteOnly);
  QString file;
  name = "KeldaDlg_SaveFile";
  KeldaDlg.SaveKeldaFile(dir.filePath("messung.qlg"), false, file);
  name = "KeldaDlg_SelectDir";
  KeldaDlg.SelectDir("Datenordner", dir.path(), file);
  name = "KeldaDlg_SelectColor";
  TColor color = 0;
  KeldaDlg.SelectColor(0x00A5FF, color);
}

}  // namespace
