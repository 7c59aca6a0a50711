#pragma once
// The control panel's main window: the launcher lists (main programs, tools, applications), the settings pages,
// the info page with each program's file and version, and the manuals. It starts the suite's programs (device
// programs through the device finder), and when it ends it runs the backup script, saves the settings and ends
// the suite's other running programs by their application titles.
#include <QIcon>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "KeldaValidateSW.h"
#include "PanelPrograms.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace tz8::panel {

class TfrmEditor;
class TfrmTemplate;
class TSecurity;

// Start states of the window (the validated edition's login adds negative ones).
constexpr int cSTATE_CREATED = 0, cSTATE_RUNNING = 2, cSTATE_LOGIN_FAILED = -3;

// Tabs of PageControl1.
constexpr int cTAB_PROGRAMS = 0, cTAB_SETTINGS = 1, cTAB_INFO = 2, cTAB_SECURITY = 3, cTAB_MANUALS = 4;

class TfrmKelda : public QWidget {
 public:
  // folder: the panel's own folder, where every program and the manuals are looked for. validated: the validated
  // edition is on (the shipped panel passes IsValidatedBuild; tests switch it on). security: the validated
  // edition's security layer to use, taken over by the window (tests make their own); null: one with the users
  // file beside the panel and the audit folder of the settings.
  explicit TfrmKelda(const QString& folder, QWidget* parent = nullptr, bool validated = IsValidatedBuild,
                     TSecurity* security = nullptr);
  ~TfrmKelda() override;

  // How programs are started, manuals opened and other programs ended (tests replace them).
  TStarter Starter;
  std::function<bool(const QUrl&)> OpenUrl;
  std::function<void(const QString&)> CloseOne;

  TProgramList& Programs() { return FProgs; }
  int StartState() const { return FStartState; }
  // False when the start ended early (audit trail or users not opened, login failed): the window is never shown.
  bool StartedUp() const;
  bool IsValidated() const { return FValidated; }
  // The validated edition's security layer; null in the normal edition.
  TSecurity* Security() const { return FSecurity; }
  // The audit-trail texts of the panel's run (recorded in the audit trail only in the validated edition).
  const QStringList& AuditTexts() const { return FAuditTexts; }

  // Window parts.
  void LoadLanguageRes();
  void FillProgramList();
  void FillAppList();
  void FillToolList();
  void FillInfoList();
  void FillManualList();
  void FillSettingsTree();
  void FillToolChecklists();
  void ShowSettingsPage(int key);
  void SettingsToControls();
  void ControlsToSettings();
  void ReadToolChecks();

  // Actions.
  void StartProgramEntry(int index);
  void btnLoaderClick();
  // Switches the language at once; the window then has the width it would have had when started in that language,
  // or the width the user gave it (never narrower than the texts need).
  void cbxGeneralLanguageChange();
  void cbxReaderOutChange();
  void OvcAttachedButton1Click();
  void OvcAttachedButton2Click();
  void BitBtn1Click(bool shiftHeld);
  void btnSetupLoadClick();
  void btnSetupDefaultClick();
  void OpenManual(int row);
  // The exit work (runs once; the destructor calls it).
  void FormDestroy();

  TfrmEditor* frmEditor;
  TfrmTemplate* frmTemplate;

  QTabWidget* PageControl1;
  QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5;
  // Programs tab.
  QLabel *lblProg, *lblTools;
  QListWidget *ListProg, *ListTools, *ListApp;
  QWidget* Panel11;
  // Settings tab.
  QTreeWidget* TreeViewSetup;
  QStackedWidget* OvcNotebook1;
  QGroupBox *GroupBox3, *GroupBox4, *GroupBox10, *GroupBox13, *GroupBox5, *GroupBox11, *GroupBox12, *GroupBox6;
  QComboBox *cbxGeneralSearch, *cbxGeneralComport, *cbxGeneralLanguage;
  QLabel *Label1, *Label2;
  QPushButton* btnLoader;
  QLineEdit *edtGeneralFileDir, *edtGeneralTempFile, *edtGeneralAuditFirma, *edtGeneralAuditDir;
  QToolButton *OvcAttachedButton1, *OvcAttachedButton2, *OvcAttachedButton3;
  QPushButton* BitBtn1;
  QListWidget *clbMainTools, *clbUserTools;
  QPushButton *btnSetupLoad, *btnSetupDefault;
  QLabel *lblSetupLoad, *lblSetupDefault;
  QGroupBox *GroupBox1, *GroupBox2;
  QLabel* Label11;
  QRadioButton *rbnReaderFileMode0, *rbnReaderFileMode1, *rbnReaderFileMode2;
  QButtonGroup* FileModeGroup;
  QComboBox* cbxReaderOut;
  QPlainTextEdit* memReaderOut;
  QGroupBox *GroupBox8, *GroupBox9, *GroupBoxCsv;
  QLabel *Label9, *Label4, *lblViewer, *lblSetup, *lblCsv;
  QComboBox *cbxOnlineRate, *cbxCsvFormat;
  QCheckBox *chkOnlineAutostart, *chkOnlineShowServerError;
  QLineEdit* osfOnlinePort;
  // Info tab.
  QLabel *Label10, *OvcURL1, *OvcURL2;
  QTreeWidget* ListViewInfo;
  // Manuals tab.
  QListWidget* HelpList;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildProgramsTab();
  void BuildSettingsTab();
  QWidget* BuildGeneralPage();
  QWidget* BuildReaderPage();
  QWidget* BuildOnlinePage();
  void BuildInfoTab();
  void BuildManualsTab();
  void AddListItem(QListWidget* list, int index);
  void AddSettingsNode(int key);
  QIcon EntryIcon(int index) const;
  void OnPageControlChange(int index);
  void OnProgramActivated(QListWidget* list);
  void LogAudit(const QString& text);
  void Start(const TStartCommand& command);
  void OnFirstIdle();
  void FitWidthToLanguage();

  const bool FValidated;
  TSecurity* FSecurity = nullptr;  // child of the window
  TProgramList FProgs;
  QList<QIcon> ProgIconList;
  int FStartState = cSTATE_CREATED;
  int FPreviousTab = cTAB_PROGRAMS;
  bool FDestroyed = false;
  bool FUpdating = false;
  int FUserWidth = 0;  // the width the user gave the window; 0 while none
  QStringList FAuditTexts;
};

}  // namespace tz8::panel
