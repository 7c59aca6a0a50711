// The control panel's window offscreen: the lists it shows for the programs found, starting entries by double
// click, Enter and the finder button, every settings control to its setting and back, leaving the settings tab,
// the language switch and the window's width after it, the manuals, the exit work, and screenshots of every page in
// German and English (build/screenshots/panel_*.png).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>
#include <map>
#include <ostream>

#include "DialogScript.h"
#include "EditorDialog.h"
#include "GuiTestSupport.h"
#include "KeldaRegSettings.h"
#include "PanelTestSupport.h"
#include "PanelTexts.h"
#include "PanelWindow.h"
#include "QStringPrinter.h"
#include "TemplateDialog.h"

using namespace tz8;
using namespace tz8::panel;

namespace {

const bool gPrivateRuntime = test::UsePrivateRuntimeFolder();

// One recorded program start. The defaulted == compares the program and its arguments together.
struct TStart {
  QString Program;
  QStringList Arguments;
  bool operator==(const TStart&) const = default;
};

class PanelWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(gPrivateRuntime);
    test::EnsureApplication();
  }

  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    // Folder ends in "/" so program paths are built by plain concatenation, as the expected starts
    // below do.
    Folder = FDir.path() + "/";
    // Every program file the panel looks for is created empty. Each test starts with the full
    // suite present and removes what it wants missing.
    for (const QString& f : test::AllProgramFiles()) ASSERT_TRUE(test::TouchFile(Folder + f));
    // Each test starts from an empty registry and default settings, then applies language 0, whose
    // German texts the expectations use.
    test::WriteRegistry("");
    SetDefaultSettings();
    ApplyLanguage(0);
  }

  void TearDown() override {
    // FormDestroy runs the exit work before the form is deleted. A repeated call does nothing, as
    // the exit test checks, so a test that already called it may leave Form set. Tests that reset
    // Form themselves skip it here.
    if (Form) Form->FormDestroy();
    Form.reset();
  }

  TfrmKelda& MakeForm() {
    // Replaces any earlier form. Starter records each start and reports success; CloseOne records
    // each title it is asked to close. The tests read Starts and Closed instead of launching or
    // closing processes.
    Form = std::make_unique<TfrmKelda>(Folder);
    Form->Starter = [this](const QString& p, const QStringList& a) {
      Starts.push_back({p, a});
      return true;
    };
    Form->CloseOne = [this](const QString& t) { Closed << t; };
    return *Form;
  }

  static QStringList Captions(QListWidget* list) {
    QStringList r;
    for (int i = 0; i < list->count(); ++i) r << list->item(i)->text();
    return r;
  }

  QTemporaryDir FDir;
  QString Folder;
  std::unique_ptr<TfrmKelda> Form;
  std::vector<TStart> Starts;
  QStringList Closed;
};

}  // namespace

TEST_F(PanelWindowTest, ListsInfoAndSettingsTreeFollowTheProgramsFound) {
  // With tz8_concat removed, the tools list below has no Concat entry.
  ASSERT_TRUE(QFile::remove(Folder + "tz8_concat"));
  TfrmKelda& form = MakeForm();
  // Trailing spaces in some captions belong to the texts and are compared exactly.
  EXPECT_EQ(Captions(form.ListProg), QStringList({"Viewer ", "Setup", "Reader", "Online"}));
  EXPECT_EQ(Captions(form.ListTools), QStringList({"Format", "Calc ", "Csv ", "Cutter "}));
  EXPECT_FALSE(form.Panel11->isVisibleTo(&form));
  ASSERT_EQ(form.ListViewInfo->topLevelItemCount(), 9);
  EXPECT_EQ(form.ListViewInfo->topLevelItem(0)->text(0), "LOG-TZ8 ");
  EXPECT_EQ(form.ListViewInfo->topLevelItem(2)->text(1), "tz8_viewer");
  EXPECT_EQ(form.ListViewInfo->topLevelItem(2)->text(2), "0.00.00");  // a file without a version record
  EXPECT_EQ(form.ListViewInfo->headerItem()->text(0), "Programm");
  // Only two settings nodes appear: the panel's own general page and the reader.
  ASSERT_EQ(form.TreeViewSetup->topLevelItemCount(), 2);
  EXPECT_EQ(form.TreeViewSetup->topLevelItem(0)->text(0), "LOG-TZ8 ");
  EXPECT_EQ(form.TreeViewSetup->topLevelItem(1)->text(0), "Reader");
  EXPECT_FALSE(form.PageControl1->isTabVisible(cTAB_SECURITY));
  EXPECT_EQ(form.PageControl1->tabText(cTAB_MANUALS), "&Benutzerhandbücher");
  EXPECT_TRUE(form.windowTitle().startsWith("Log-Tz8 V")) << form.windowTitle().toStdString();
  EXPECT_FALSE(form.GroupBox11->isVisibleTo(&form));  // no tool checklists in this product
  // The checklist starts with a standard-tools entry, followed by one entry per tool.
  EXPECT_EQ(Captions(form.clbMainTools),
            QStringList({"Standard-Hilfsprogramme", "Format", "Calc ", "Csv ", "Cutter "}));
}

TEST_F(PanelWindowTest, DoubleClickEnterAndTheFinderButtonStartTheirPrograms) {
  TfrmKelda& form = MakeForm();
  form.show();
  // Nothing selected: a double click starts nothing.
  emit form.ListProg->itemDoubleClicked(nullptr);
  EXPECT_TRUE(Starts.empty());
  form.ListProg->setCurrentRow(2);  // Reader
  emit form.ListProg->itemDoubleClicked(form.ListProg->item(2));
  form.ListTools->setCurrentRow(0);  // Format
  // Return and Enter both start the current item; one key is sent to each list.
  QTest::keyClick(form.ListTools, Qt::Key_Return);
  form.ListProg->setCurrentRow(0);  // Viewer
  QTest::keyClick(form.ListProg, Qt::Key_Enter);
  form.btnLoader->click();
  // Reader and Format both start through tz8_loader with "r:s" and an "a:" index, 0 and 3. The
  // viewer starts directly with no arguments, and the finder button starts the loader with "r:l".
  const std::vector<TStart> expected = {{Folder + "tz8_loader", {"r:s", "a:0"}},
                                        {Folder + "tz8_loader", {"r:s", "a:3"}},
                                        {Folder + "tz8_viewer", {}},
                                        {Folder + "tz8_loader", {"r:l"}}};
  ASSERT_EQ(Starts.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Starts[i].Program, expected[i].Program) << i;
    EXPECT_EQ(Starts[i].Arguments, expected[i].Arguments) << i;
  }
}

TEST_F(PanelWindowTest, EverySettingsControlIsFilledFromItsSettingAndStoredBack) {
  test::WriteRegistry(
      "[Software\\Tremalvix\\Kelda]\n\"ComportSearch\"=dword:00000003\n\"Comport\"=\"ttyUSB7\"\n"
      "\"FileDir\"=\"/data/dir/\"\n\"TemplateFile\"=\"/data/t.mse\"\n\"ValReportFirma\"=\"Kelda Electronics GmbH\"\n"
      "[Software\\Tremalvix\\Kelda\\reader]\n\"FileMode\"=dword:00000002\n\"OutputMode\"=dword:00000003\n");
  // Loads the panel's settings from that registry into the global Reg* structures, which the form
  // reads when it is built.
  LoadSettings(cKEY_PANEL);
  // LoadSettings checks the folder and template; these stand for what the user had.
  RegGeneral.sRegFileDir = "/data/dir/";
  RegGeneral.sRegTemplateFile = "/data/t.mse";
  // Language 1 is English, as the English reader-output text below shows.
  ApplyLanguage(1);
  TfrmKelda& form = MakeForm();
  EXPECT_EQ(form.cbxGeneralSearch->currentIndex(), 3);
  EXPECT_EQ(form.cbxGeneralComport->currentText(), "ttyUSB7");
  EXPECT_EQ(form.edtGeneralFileDir->text(), "/data/dir/");
  EXPECT_EQ(form.edtGeneralTempFile->text(), "/data/t.mse");
  EXPECT_EQ(form.cbxGeneralLanguage->currentIndex(), 1);
  // The audit company field does not show the ValReportFirma string from the registry; after
  // loading it holds the product text expected here.
  EXPECT_EQ(form.edtGeneralAuditFirma->text(), "QUENTRIX LOG-TZ8");
  EXPECT_TRUE(form.rbnReaderFileMode2->isChecked());
  // Output mode 3 selects item 3, and the description memo follows the chosen output item.
  EXPECT_EQ(form.cbxReaderOut->currentIndex(), 3);
  EXPECT_TRUE(form.memReaderOut->toPlainText().startsWith("Text files (*.csv) are generated"));

  form.cbxGeneralSearch->setCurrentIndex(0);
  form.cbxGeneralComport->setCurrentText("ttyS1");
  form.edtGeneralFileDir->setText("/other/");
  form.edtGeneralTempFile->setText("/other/x.mse");
  form.edtGeneralAuditFirma->setText("Lab 4");
  form.rbnReaderFileMode0->setChecked(true);
  form.cbxReaderOut->setCurrentIndex(1);
  // ControlsToSettings copies each control into its Reg* field and stores the settings in the
  // registry, which the substring checks below read.
  form.ControlsToSettings();
  EXPECT_EQ(RegGeneral.iRegPortSearch, 0);
  EXPECT_EQ(RegGeneral.sRegPort, "ttyS1");
  EXPECT_EQ(RegGeneral.sRegFileDir, "/other/");
  EXPECT_EQ(RegGeneral.sRegTemplateFile, "/other/x.mse");
  EXPECT_EQ(RegGeneral.iRegLanguage, 1);
  EXPECT_EQ(RegGeneral.sRegValReportFirma, "Lab 4");
  EXPECT_EQ(RegReader.FileMode, 0);
  EXPECT_EQ(RegReader.OutputMode, 1);
  const QByteArray stored = test::StoredRegistry();
  // Each line is checked as a substring of the stored text. Language is 1 from the active
  // language; no control was changed for it here.
  for (const char* line : {"\"ComportSearch\"=dword:00000000", "\"Comport\"=\"ttyS1\"", "\"FileDir\"=\"/other/\"",
                           "\"ValReportFirma\"=\"Lab 4\"", "\"FileMode\"=dword:00000000",
                           "\"OutputMode\"=dword:00000001", "\"Language\"=dword:00000001"})
    EXPECT_TRUE(stored.contains(line)) << line << "\n" << stored.toStdString();
}

TEST_F(PanelWindowTest, OutOfRangeValuesSelectTheFirstItemOrNothing) {
  // These values lie beyond the controls' items: search index 9, file mode 5, output mode 7.
  RegGeneral.iRegPortSearch = 9;
  RegReader.FileMode = 5;
  RegReader.OutputMode = 7;
  ApplyLanguage(2);
  TfrmKelda& form = MakeForm();
  // The search list falls back to item 0, no file mode button is ticked, and the output memo stays
  // empty.
  EXPECT_EQ(form.cbxGeneralSearch->currentIndex(), 0);
  EXPECT_FALSE(form.rbnReaderFileMode0->isChecked() || form.rbnReaderFileMode1->isChecked() ||
               form.rbnReaderFileMode2->isChecked());
  EXPECT_TRUE(form.memReaderOut->toPlainText().isEmpty());
  form.ControlsToSettings();
  // With no button ticked, writing back stores file mode 0. The language stored is the active one,
  // 2.
  EXPECT_EQ(RegReader.FileMode, 0);
  EXPECT_EQ(RegGeneral.iRegLanguage, 2);
}

TEST_F(PanelWindowTest, LeavingTheSettingsTabStoresThemAndTheToolListFollowsTheChecklist) {
  TfrmKelda& form = MakeForm();
  form.show();
  // Entering the settings tab makes the first tree node current and shows the general page, index
  // 1.
  form.PageControl1->setCurrentIndex(cTAB_SETTINGS);
  EXPECT_EQ(form.OvcNotebook1->currentIndex(), 1);  // the general page
  EXPECT_EQ(form.TreeViewSetup->currentItem(), form.TreeViewSetup->topLevelItem(0));
  form.TreeViewSetup->setCurrentItem(form.TreeViewSetup->topLevelItem(1));
  EXPECT_EQ(form.OvcNotebook1->currentIndex(), 2);           // the reader page
  // Unticking a tool is not stored at once; the registry gets it only when the settings tab is
  // left.
  form.clbMainTools->item(2)->setCheckState(Qt::Unchecked);  // Calc
  EXPECT_FALSE(test::StoredRegistry().contains("tz8_calc"));
  form.PageControl1->setCurrentIndex(cTAB_INFO);
  // On leaving the tab the tools list is rebuilt: Calc is gone and Concat appears in its place.
  EXPECT_EQ(Captions(form.ListTools), QStringList({"Format", "Concat ", "Csv ", "Cutter "}));
  const QByteArray stored = test::StoredRegistry();
  // The checklist and the general settings both reach the registry on the same tab change.
  EXPECT_TRUE(stored.contains("\"tz8_calc\"=dword:00000000")) << stored.toStdString();
  EXPECT_TRUE(stored.contains("\"Format\"=dword:00000001")) << stored.toStdString();
  EXPECT_TRUE(stored.contains("\"ComportSearch\"")) << stored.toStdString();
}

TEST_F(PanelWindowTest, TheLanguageSwitchesEveryWindowAtOnceAndIsSavedLater) {
  TfrmKelda& form = MakeForm();
  form.edtGeneralAuditFirma->setText("not stored yet");
  // Choosing in the language list switches the language at once. The form, its template and
  // raw-editor dialogs, the checklist and the info header all change.
  form.cbxGeneralLanguage->setCurrentIndex(1);
  EXPECT_EQ(GetActiveLanguage(), 1);
  EXPECT_EQ(form.PageControl1->tabText(cTAB_PROGRAMS), "&Programs");
  EXPECT_EQ(form.lblTools->text(), "Tools");
  EXPECT_EQ(form.frmTemplate->btnModify->text(), "Modify");
  EXPECT_EQ(form.frmEditor->btnSave->text(), "Save");
  EXPECT_EQ(form.clbMainTools->item(0)->text(), "Standard tools");
  EXPECT_EQ(form.ListViewInfo->headerItem()->text(0), "Program");
  EXPECT_EQ(form.cbxGeneralLanguage->itemText(2), "Français");
  // The switch refills the controls from the settings, so text typed but not stored is replaced by
  // the stored value.
  EXPECT_EQ(form.edtGeneralAuditFirma->text(), RegGeneral.sRegValReportFirma);  // unsaved edits return
  // The language is set in memory at once, but the registry does not get it yet.
  EXPECT_EQ(RegGeneral.iRegLanguage, 1);
  EXPECT_FALSE(test::StoredRegistry().contains("\"Language\"=dword:00000001"));
}

TEST_F(PanelWindowTest, ManualsAreListedAndOpenedOrTheErrorIsShown) {
  // Only PDF files in the doc subfolder are listed, sorted by name; the one in the main folder is
  // ignored.
  ASSERT_TRUE(QDir(Folder).mkdir("doc"));
  ASSERT_TRUE(test::TouchFile(Folder + "doc/Reader manual.pdf"));
  ASSERT_TRUE(test::TouchFile(Folder + "doc/A.pdf"));
  ASSERT_TRUE(test::TouchFile(Folder + "ignored.pdf"));
  TfrmKelda& form = MakeForm();
  EXPECT_EQ(Captions(form.HelpList), QStringList({"A.pdf", "Reader manual.pdf"}));
  QList<QUrl> opened;
  bool opens = true;
  // OpenUrl is replaced so the test sees each URL and decides whether opening succeeds.
  form.OpenUrl = [&](const QUrl& url) {
    opened << url;
    return opens;
  };
  TDialogScript script;
  TDialogAnswererScope scope(script);
  // OpenManual takes a row of HelpList and opens that file as a local-file URL.
  form.OpenManual(1);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].toLocalFile(), Folder + "doc/Reader manual.pdf");
  EXPECT_TRUE(script.ShownDialogs.isEmpty());
  opens = false;
  // A failed open shows one message about the PDF reader.
  form.OpenManual(0);
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs[0].Text,
            "Der Acrobat-Reader zum Anzeigen der PDF-Datei konnte nicht gefunden werden !");
  // A row past the end of the list does not call OpenUrl.
  form.OpenManual(5);  // no such row
  EXPECT_EQ(opened.size(), 2);
}

TEST_F(PanelWindowTest, AMissingTemplateIsNamedAndNothingOpens) {
  TfrmKelda& form = MakeForm();
  form.edtGeneralTempFile->setText(Folder + "none.mse");
  TDialogScript script;
  TDialogAnswererScope scope(script);
  // Both with and without Shift, a missing template shows one message naming the file in brackets,
  // and no editor opens.
  form.BitBtn1Click(false);
  form.BitBtn1Click(true);
  ASSERT_EQ(script.ShownDialogs.size(), 2);
  EXPECT_EQ(script.ShownDialogs[0].Text, "Kann Datei [" + Folder + "none.mse] nicht öffnen !");
}

TEST_F(PanelWindowTest, TheExitRunsTheBackupSavesAndClosesTheSuiteTwice) {
  // A backup script in the folder is run at exit through /bin/sh, with its path as the only
  // argument.
  ASSERT_TRUE(test::TouchFile(Folder + "kelda_backup.sh"));
  ASSERT_TRUE(QFile::remove(Folder + "tz8_online"));
  TfrmKelda& form = MakeForm();
  form.edtGeneralFileDir->setText("/saved/at/exit/");
  form.FormDestroy();
  // The second call does nothing, so the backup, the audit texts and the closes happen only once.
  // The folder typed before exit is stored.
  form.FormDestroy();  // runs once
  ASSERT_EQ(Starts.size(), 1u);
  EXPECT_EQ(Starts[0].Program, "/bin/sh");
  EXPECT_EQ(Starts[0].Arguments, QStringList{Folder + "kelda_backup.sh"});
  EXPECT_EQ(form.AuditTexts(), QStringList({"login", "run kelda_backup.sh", "logout"}));
  const QStringList titles = {"LOG-TZ8 ", "Loader ", "Viewer ", "Setup ", "Reader ",
                              "Calc ",    "Concat ", "Csv ",    "Cutter "};
  // The suite's windows are asked to close in two passes over the same nine titles.
  EXPECT_EQ(Closed, titles + titles);
  EXPECT_TRUE(test::StoredRegistry().contains("\"FileDir\"=\"/saved/at/exit/\""));
}

TEST_F(PanelWindowTest, ScreenshotsOfEveryPageInGermanAndEnglish) {
  ASSERT_TRUE(test::TouchFile(Folder + "Reader manual.pdf"));
  ASSERT_TRUE(test::TouchFile(Folder + "Viewer manual.pdf"));
  for (int language : {0, 1}) {
    ApplyLanguage(language);
    // Fixed paths and a fixed company text go into the settings before each form reads them, so
    // every run shows the same values.
    RegGeneral.sRegFileDir = "/home/lab/Documents/LOG-Tz8/data/";
    RegGeneral.sRegTemplateFile = "/opt/tz8/LogTz8.mse";
    RegGeneral.sRegValReportFirma = "Quentrix AG";
    TfrmKelda& form = MakeForm();
    form.show();
    const QString suffix = language == 0 ? "_de" : "_en";
    EXPECT_TRUE(test::SaveScreenshot(&form, "panel_programs" + suffix));
    form.PageControl1->setCurrentIndex(cTAB_SETTINGS);
    EXPECT_TRUE(test::SaveScreenshot(&form, "panel_settings_general" + suffix));
    form.TreeViewSetup->setCurrentItem(form.TreeViewSetup->topLevelItem(1));
    EXPECT_TRUE(test::SaveScreenshot(&form, "panel_settings_reader" + suffix));
    form.PageControl1->setCurrentIndex(cTAB_INFO);
    EXPECT_TRUE(test::SaveScreenshot(&form, "panel_info" + suffix));
    form.PageControl1->setCurrentIndex(cTAB_MANUALS);
    EXPECT_TRUE(test::SaveScreenshot(&form, "panel_manuals" + suffix));
    // Each pass destroys and releases its form, so the next language starts a new one.
    form.FormDestroy();
    Form.reset();
  }
}

TEST_F(PanelWindowTest, WithoutThePanelsOwnFileTheGeneralControlsAreNeitherFilledNorStored) {
  // Without the panel's own file LogTz8, the settings tree has only the reader node and the
  // general controls stay empty.
  ASSERT_TRUE(QFile::remove(Folder + "LogTz8"));
  RegGeneral.sRegFileDir = "/kept/";
  RegGeneral.sRegValReportFirma = "Other firm";
  TfrmKelda& form = MakeForm();
  ASSERT_EQ(form.TreeViewSetup->topLevelItemCount(), 1);
  EXPECT_TRUE(form.edtGeneralFileDir->text().isEmpty());
  form.show();
  form.PageControl1->setCurrentIndex(cTAB_SETTINGS);
  EXPECT_EQ(form.OvcNotebook1->currentIndex(), 1);  // the general page all the same
  form.edtGeneralFileDir->setText("/typed/");
  // Leaving the tab does not copy the typed folder into the settings. The earlier values stay, and
  // the registry holds "/kept/".
  form.PageControl1->setCurrentIndex(cTAB_PROGRAMS);
  EXPECT_EQ(RegGeneral.sRegFileDir, "/kept/");
  EXPECT_EQ(RegGeneral.sRegValReportFirma, "Other firm");
  EXPECT_TRUE(test::StoredRegistry().contains("\"FileDir\"=\"/kept/\"")) << test::StoredRegistry().toStdString();
  // The info list then starts at the loader, since the panel's own row is gone.
  EXPECT_EQ(form.ListViewInfo->topLevelItem(0)->text(0), "Loader ");
}

// No tree node shows the online page in this system; with one added, its controls follow their settings too.
TEST_F(PanelWindowTest, TheOnlinePageControlsFollowTheirSettingsWhenTheyHaveANode) {
  TfrmKelda& form = MakeForm();
  // The node is parented to the tree. cCFG_ONLINE in its user role is what selects the online page
  // when the node becomes current.
  auto* node = new QTreeWidgetItem(form.TreeViewSetup);
  node->setData(0, Qt::UserRole, cCFG_ONLINE);
  struct TCase {
    int rate, item, storedRate;
    bool autostart, showErrors;
    int port;
  };
  // Each case gives rate, expected list item, stored rate, the two flags and the port. 1500 is not
  // a list rate, so item 0 is selected and 1000 is stored. 5000 is item 2 and 60000 item 6, both
  // stored unchanged. Every port, even -3, comes back unchanged.
  for (const TCase& c : {TCase{5000, 2, 5000, true, false, 8080}, TCase{1500, 0, 1000, false, true, -3},
                         TCase{60000, 6, 60000, true, true, 0}}) {
    RegOnline.Rate = c.rate;
    RegOnline.Autostart = c.autostart;
    RegOnline.ShowServerError = c.showErrors;
    RegOnline.Port = c.port;
    form.SettingsToControls();
    EXPECT_EQ(form.cbxOnlineRate->currentIndex(), c.item) << c.rate;
    EXPECT_EQ(form.chkOnlineAutostart->isChecked(), c.autostart);
    EXPECT_EQ(form.chkOnlineShowServerError->isChecked(), c.showErrors);
    EXPECT_EQ(form.osfOnlinePort->text(), QString::number(c.port));
    // Settings are reset to defaults before writing back, so each stored value must come from the
    // controls.
    RegOnline = TRegOnline{};
    form.ControlsToSettings();
    EXPECT_EQ(RegOnline.Rate, c.storedRate);
    EXPECT_EQ(RegOnline.Autostart, c.autostart);
    EXPECT_EQ(RegOnline.ShowServerError, c.showErrors);
    EXPECT_EQ(RegOnline.Port, c.port);
  }
  form.TreeViewSetup->setCurrentItem(node);
  // The online page is notebook index 4.
  EXPECT_EQ(form.OvcNotebook1->currentIndex(), 4);
}

namespace {

// What decides the window's width: the window's own, and the smallest widths of the lists whose items are texts.
struct TWidths {
  // Window is the form's real width. Search and ReaderOut are the minimum size hints of the two
  // lists whose items are texts.
  int Window = 0, Search = 0, ReaderOut = 0;
  bool operator==(const TWidths&) const = default;
};

// Lets gtest print both TWidths values when a comparison fails.
std::ostream& operator<<(std::ostream& out, const TWidths& w) {
  return out << "window " << w.Window << ", search list " << w.Search << ", reader output list " << w.ReaderOut;
}

TWidths WidthsOf(TfrmKelda& form) {
  // Pending events are processed first so layout changes from a language switch apply before the
  // widths are read.
  QApplication::processEvents();
  return {form.width(), form.cbxGeneralSearch->minimumSizeHint().width(), form.cbxReaderOut->minimumSizeHint().width()};
}

}  // namespace

// A language switch leaves the window as wide as a window started in that language, narrower ones too, or as wide as
// the user made it (never narrower than the texts need).
TEST_F(PanelWindowTest, AfterALanguageSwitchTheWidthIsThatOfAStartInTheLanguageOrTheUsersOwn) {
  // The same numbers are the languages and the items of the language list.
  const int english = 1, german = 0, french = 2;  // also the items of the language list
  std::map<int, TWidths> fresh;
  // Reference widths of a window started fresh in each language, measured after it is exposed.
  for (int language : {english, german, french}) {
    ApplyLanguage(language);
    TfrmKelda& form = MakeForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    fresh[language] = WidthsOf(form);
    form.FormDestroy();
    Form.reset();
  }
  // The asserts require English narrower than German and German narrower than French, so the
  // switches below both widen and narrow the window.
  ASSERT_LT(fresh[english].Window, fresh[german].Window);  // the texts of the languages need different widths
  ASSERT_LT(fresh[german].Window, fresh[french].Window);

  // 0: nobody resizes the window; else the user drags it to that width while English is shown.
  for (const int userWidth : {0, fresh[french].Window + 100, (fresh[english].Window + fresh[french].Window) / 2}) {
    SCOPED_TRACE(testing::Message() << "user's width " << userWidth);
    ApplyLanguage(english);
    TfrmKelda& form = MakeForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(WidthsOf(form), fresh[english]);
    if (userWidth > 0) {
      // Resizing the native window, not the widget, acts like the window system carrying out a
      // user's drag. The wait allows up to 10 seconds for the new width.
      form.windowHandle()->resize(userWidth, form.height());  // as the window system does for the user
      ASSERT_TRUE(QTest::qWaitFor([&] { return form.width() == userWidth; }, 10000));
    }
    form.PageControl1->setCurrentIndex(cTAB_SETTINGS);
    // The order German, French, English widens the window twice and then returns to the narrowest
    // language.
    for (const int language : {german, french, english}) {
      form.cbxGeneralLanguage->setCurrentIndex(language);
      ASSERT_EQ(GetActiveLanguage(), language);
      TWidths expected = fresh[language];
      // Expected width is the language's fresh width, or the user's width if larger. A userWidth
      // of 0 leaves the fresh width, e.g. German's own for the first switch.
      expected.Window = std::max(expected.Window, userWidth);
      EXPECT_EQ(WidthsOf(form), expected) << "language " << language;
    }
    form.FormDestroy();
    Form.reset();
  }
}
