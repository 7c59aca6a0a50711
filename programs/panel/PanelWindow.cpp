/*
 * Builds and runs the control panel window, with five tabs for the program lists, the settings
 * pages, program information, validation and user manuals, all created in the constructor and
 * captioned from the language table. Start-up fills the program catalogue FProgs, the settings
 * tree and every list, then copies the stored settings (RegGeneral, RegReader, RegOnline) into the
 * controls. Leaving the settings tab, and the final FormDestroy, copy the controls back and save
 * them. In the validated edition a TSecurity object logs the user in before anything is filled,
 * and its start state decides in OnFirstIdle whether the window keeps running or closes. Program
 * starts, opening files and closing other windows go through the Starter, OpenUrl and CloseOne
 * function members.
 */
#include "PanelWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "EditorDialog.h"
#include "KeldaDlg.h"
#include "KeldaRegSettings.h"
#include "KeldaValidateSW.h"
#include "PanelTexts.h"
#include "ProcessStart.h"
#include "SecurityLayer.h"
#include "SelfPath.h"
#include "TemplateDialog.h"
#include "WinTools.h"

namespace tz8::panel {

namespace {

// Equals the number of pages that BuildSettingsTab adds to OvcNotebook1: the empty page, general,
// reader, viewer, online, setup and CSV.
constexpr int cSETTINGS_PAGES = 7;
// The window's size as designed; it is never narrower than its texts need.
constexpr int cDESIGNED_WIDTH = 640, cDESIGNED_HEIGHT = 480;
// The constructor compares the stored report company line with the first value and replaces a
// match with the second.
constexpr char cFIRM_OLD[] = "Kelda Electronics GmbH";
constexpr char cFIRM_NEW[] = "QUENTRIX LOG-TZ8";

// A 32 x 32 tile with a letter: the images of the built-in icon lists.
QIcon LetterIcon(const QString& letter, const QColor& colour) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(colour);
  p.setPen(colour.darker(140));
  // The outline sits 1.5 pixels inside the tile, so the outline and its antialiased edge stay
  // within the 32 x 32 pixmap.
  p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
  QFont font = p.font();
  font.setBold(true);
  font.setPixelSize(18);
  p.setFont(font);
  p.setPen(Qt::white);
  // The letter is centred on the whole tile, not on the rounded rectangle. An empty letter leaves
  // just the coloured tile.
  p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, letter);
  return QIcon(pixmap);
}

// A label with word wrap, used for hint texts whose length changes with the language.
QLabel* NewLabel(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setWordWrap(true);
  return l;
}

// The folder part of a path with a trailing "/".
QString FolderOf(const QString& path) {
  // An empty path and a path that already ends in / come back unchanged. Otherwise QFileInfo::path
  // gives the folder part: "C:/data/log.qlg" becomes "C:/data/", and a bare "log.qlg" becomes
  // "./".
  if (path.isEmpty() || path.endsWith(QLatin1Char('/'))) return path;
  const QFileInfo info(path);
  return info.path() + QLatin1Char('/');
}

}  // namespace

// Builds the whole window, then starts the security layer when validated. The security object is
// kept only in the validated edition; otherwise it is deleted below, so the constructor takes
// ownership of it either way. Starter, OpenUrl and CloseOne are set here, and every program start,
// manual opening and window closing further down goes through them.
TfrmKelda::TfrmKelda(const QString& folder, QWidget* parent, bool validated, TSecurity* security)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      FValidated(validated),
      FSecurity(validated ? security : nullptr),
      FProgs(folder) {
  setObjectName(QStringLiteral("frmKelda"));
  Starter = [](const QString& program, const QStringList& arguments) {
    return StartProgram(program, arguments, cSW_SHOWNORMAL, 0);
  };
  OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  CloseOne = [](const QString& title) { CloseOtherInstances(title); };
  // Registers this window as the main form of the shared dialog helper before any dialog can be
  // shown.
  KeldaDlg.SetMainForm(this);

  // Built-in program icons: 0 format, 3 online, 4 reader, 5 set-up (1 and 2 belong to the other product variant).
  ProgIconList = {LetterIcon(QStringLiteral("F"), QColor(0x8e, 0x44, 0xad)),
                  LetterIcon(QStringLiteral("R"), Qt::gray),
                  LetterIcon(QStringLiteral("S"), Qt::gray),
                  LetterIcon(QStringLiteral("O"), QColor(0x27, 0xae, 0x60)),
                  LetterIcon(QStringLiteral("R"), QColor(0x29, 0x80, 0xb9)),
                  LetterIcon(QStringLiteral("S"), QColor(0xd3, 0x54, 0x00))};

  PageControl1 = new QTabWidget(this);
  TabSheet1 = new QWidget;
  TabSheet2 = new QWidget;
  TabSheet3 = new QWidget;
  TabSheet4 = new QWidget;
  TabSheet5 = new QWidget;
  // The tabs start with empty captions. LoadLanguageRes fills them in using the cTAB_* indexes,
  // which follow this order of adding.
  for (QWidget* t : {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5}) PageControl1->addTab(t, QString());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(PageControl1);
  BuildProgramsTab();
  BuildSettingsTab();
  BuildInfoTab();
  BuildManualsTab();
  // The two editors are created after the settings tab, whose template button opens them.
  frmEditor = new TfrmEditor(this);
  frmTemplate = new TfrmTemplate(this);

  // The window as it is created.
  FStartState = cSTATE_CREATED;
  // The Tz8 variant shows no tool checklists; an old company line of the reports gets the product's name.
  GroupBox11->setVisible(false);
  // Only an exact match of the old company line is replaced. Any other stored text stays as the
  // user entered it.
  if (RegGeneral.sRegValReportFirma == QLatin1String(cFIRM_OLD))
    RegGeneral.sRegValReportFirma = QLatin1String(cFIRM_NEW);
  if (FValidated) {
    // The validated edition opens its audit trail and user store here and asks for the login; a failure sets the
    // negative start states, and only an administrator may change the settings.
    if (FSecurity == nullptr) FSecurity = new TSecurity(UsersFileName(folder), LoadAuditDir(), this);
    FSecurity->SetMainWindow(this);
    FStartState = FSecurity->Start();
    // On a failed start the window is left unfilled and uncaptioned. OnFirstIdle then closes it,
    // and FormDestroy skips saving because StartedUp is false.
    if (!StartedUp()) {
      QTimer::singleShot(0, this, [this] { OnFirstIdle(); });
      return;
    }
    OvcNotebook1->setEnabled(FSecurity->Users().CurrentUserIsAdmin);
    // The security layer fills the validation tab itself.
    FSecurity->BuildTab(TabSheet4);
  } else {
    delete security;
    // Without validation the validation tab stays hidden.
    PageControl1->setTabVisible(cTAB_SECURITY, false);
  }
  // LoadLanguageRes runs before the lists are filled. FillSettingsTree must come before
  // SettingsToControls, because SettingsToControls only fills the pages whose node is in the tree.
  LoadLanguageRes();
  LogAudit(QStringLiteral("login"));
  // The program catalogue is built before any list, info row or settings node reads entries from
  // it.
  FProgs.BuildProgramList();
  FillSettingsTree();
  FillInfoList();
  // The tab is chosen before the currentChanged connection below, so this change does not reach
  // OnPageControlChange, which would otherwise save settings that are not yet loaded.
  PageControl1->setCurrentIndex(cTAB_PROGRAMS);
  // Shows the settings page for key -1 until a node is chosen.
  ShowSettingsPage(-1);
  SettingsToControls();
  FillProgramList();
  FillAppList();
  // The application panel is shown only when the application list has at least one entry.
  Panel11->setVisible(ListApp->count() > 0);
  FillToolList();
  FillManualList();
  // The checklists come after SettingsToControls, whose ReadToolVisibility sets the bVisible flags
  // that the ticks are taken from.
  FillToolChecklists();
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) { OnPageControlChange(index); });
  // Starts at the designed size. FitWidthToLanguage can widen the window later if the texts need
  // more room.
  resize(cDESIGNED_WIDTH, cDESIGNED_HEIGHT);
  // On the first idle moment the start is complete.
  QTimer::singleShot(0, this, [this] { OnFirstIdle(); });
}

// Only the three failure states count as a failed start. Created, running, first user, expired
// password and an open dialog all count as started.
bool TfrmKelda::StartedUp() const {
  return FStartState != cSTATE_TRAIL_FAILED && FStartState != cSTATE_USERS_FAILED && FStartState != cSTATE_LOGIN_FAILED;
}

// Runs from a zero-delay timer, so it executes once the event loop is running and the window
// exists.
void TfrmKelda::OnFirstIdle() {
  if (FStartState == cSTATE_CREATED) {
    FStartState = cSTATE_RUNNING;
  } else if (FStartState == cSTATE_FIRST_USER || FStartState == cSTATE_PASSWORD_EXPIRED) {
    // The first user's account or the forced password change; cancelled, the panel closes.
    const int pending = FStartState;
    // While the first-user or password dialog is open, the state is neither pending nor running,
    // so a second OnFirstIdle would leave it alone.
    FStartState = cSTATE_DIALOG_OPEN;
    if (FSecurity->RunPendingDialog(pending)) {
      FStartState = cSTATE_RUNNING;
      FSecurity->UpdateTab();
    } else {
      // A cancelled first-user or password dialog closes the panel.
      close();
    }
  } else if (!StartedUp()) {
    // A failed login, a missing audit trail or missing users closes the window as soon as the
    // event loop runs.
    close();
  }
}

// FormDestroy keeps its own flag, so the work there runs at most once even if it is called
// elsewhere as well.
TfrmKelda::~TfrmKelda() { FormDestroy(); }

// ---- building the tabs ------------------------------------------------------------------------------------------

void TfrmKelda::BuildProgramsTab() {
  // All three program lists share this setup: 32-pixel icons on a 96 x 64 grid that re-flows when
  // the list is resized, with single selection.
  const auto makeList = [this](QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(32, 32));
    list->setGridSize(QSize(96, 64));
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setWordWrap(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click starts the selected entry of any of the three lists, including the
    // application list.
    connect(list, &QListWidget::itemDoubleClicked, this, [this, list] { OnProgramActivated(list); });
    return list;
  };
  lblProg = new QLabel(TabSheet1);
  ListProg = makeList(TabSheet1);
  lblTools = new QLabel(TabSheet1);
  ListTools = makeList(TabSheet1);
  Panel11 = new QWidget(TabSheet1);
  ListApp = makeList(Panel11);
  auto* appLayout = new QVBoxLayout(Panel11);
  appLayout->setContentsMargins(0, 0, 0, 0);
  appLayout->addWidget(ListApp);
  // Enter starts the selected entry of the main programs and the tools (not of the application list).
  ListProg->installEventFilter(this);
  ListTools->installEventFilter(this);
  auto* l = new QVBoxLayout(TabSheet1);
  l->addWidget(lblProg);
  l->addWidget(ListProg);
  l->addWidget(lblTools);
  l->addWidget(ListTools);
  l->addWidget(Panel11);
}

QWidget* TfrmKelda::BuildGeneralPage() {
  auto* page = new QWidget;
  GroupBox3 = new QGroupBox(page);
  cbxGeneralSearch = new QComboBox(GroupBox3);
  Label1 = new QLabel(GroupBox3);
  cbxGeneralComport = new QComboBox(GroupBox3);
  btnLoader = new QPushButton(GroupBox3);
  // The serial port label and box are hidden, but SettingsToControls still fills them, and
  // ControlsToSettings stores their current text as the port.
  Label1->setVisible(false);
  cbxGeneralComport->setVisible(false);
  auto* g3 = new QHBoxLayout(GroupBox3);
  g3->addWidget(cbxGeneralSearch, 1);
  g3->addWidget(Label1);
  g3->addWidget(cbxGeneralComport);
  g3->addWidget(btnLoader);

  GroupBox4 = new QGroupBox(page);
  edtGeneralFileDir = new QLineEdit(GroupBox4);
  OvcAttachedButton1 = new QToolButton(GroupBox4);
  OvcAttachedButton1->setText(QStringLiteral("..."));
  auto* g4 = new QHBoxLayout(GroupBox4);
  g4->addWidget(edtGeneralFileDir);
  g4->addWidget(OvcAttachedButton1);

  GroupBox10 = new QGroupBox(page);
  edtGeneralTempFile = new QLineEdit(GroupBox10);
  OvcAttachedButton2 = new QToolButton(GroupBox10);
  OvcAttachedButton2->setText(QStringLiteral("..."));
  BitBtn1 = new QPushButton(GroupBox10);
  auto* g10 = new QHBoxLayout(GroupBox10);
  g10->addWidget(edtGeneralTempFile);
  g10->addWidget(OvcAttachedButton2);
  g10->addWidget(BitBtn1);

  GroupBox13 = new QGroupBox(page);
  edtGeneralAuditFirma = new QLineEdit(GroupBox13);
  (new QHBoxLayout(GroupBox13))->addWidget(edtGeneralAuditFirma);

  GroupBox5 = new QGroupBox(page);
  Label2 = new QLabel(GroupBox5);
  cbxGeneralLanguage = new QComboBox(GroupBox5);
  // The language names are never translated.
  cbxGeneralLanguage->addItems({QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Français")});
  auto* g5 = new QHBoxLayout(GroupBox5);
  g5->addWidget(Label2);
  g5->addWidget(cbxGeneralLanguage, 1);

  GroupBox11 = new QGroupBox(page);
  clbMainTools = new QListWidget(GroupBox11);
  clbUserTools = new QListWidget(GroupBox11);
  auto* g11 = new QHBoxLayout(GroupBox11);
  g11->addWidget(clbMainTools);
  g11->addWidget(clbUserTools);

  GroupBox12 = new QGroupBox(page);
  edtGeneralAuditDir = new QLineEdit(GroupBox12);
  OvcAttachedButton3 = new QToolButton(GroupBox12);
  OvcAttachedButton3->setText(QStringLiteral("..."));
  auto* g12 = new QHBoxLayout(GroupBox12);
  g12->addWidget(edtGeneralAuditDir);
  g12->addWidget(OvcAttachedButton3);
  // The audit directory group and the read/default group are built and captioned but hidden.
  GroupBox12->setVisible(false);

  GroupBox6 = new QGroupBox(page);
  btnSetupLoad = new QPushButton(GroupBox6);
  btnSetupDefault = new QPushButton(GroupBox6);
  lblSetupLoad = NewLabel(GroupBox6);
  lblSetupDefault = NewLabel(GroupBox6);
  auto* g6 = new QGridLayout(GroupBox6);
  g6->addWidget(btnSetupLoad, 0, 0);
  g6->addWidget(lblSetupLoad, 0, 1);
  g6->addWidget(btnSetupDefault, 1, 0);
  g6->addWidget(lblSetupDefault, 1, 1);
  GroupBox6->setVisible(false);

  // The groups stacked from the top, 10 pixels from the edges and 4 pixels apart.
  auto* l = new QVBoxLayout(page);
  l->setContentsMargins(10, 10, 10, 10);
  l->setSpacing(4);
  for (QGroupBox* g : {GroupBox3, GroupBox4, GroupBox10, GroupBox13, GroupBox5, GroupBox11, GroupBox12, GroupBox6})
    l->addWidget(g);
  l->addStretch();

  connect(btnLoader, &QPushButton::clicked, this, [this] { btnLoaderClick(); });
  connect(OvcAttachedButton1, &QToolButton::clicked, this, [this] { OvcAttachedButton1Click(); });
  connect(OvcAttachedButton2, &QToolButton::clicked, this, [this] { OvcAttachedButton2Click(); });
  connect(OvcAttachedButton3, &QToolButton::clicked, this, [this] {
    QString chosen;
    // Only a confirmed choice replaces the field. A cancelled dialog leaves the audit directory
    // unchanged.
    if (KeldaDlg.SelectDir(FolderOf(edtGeneralAuditDir->text()), chosen)) edtGeneralAuditDir->setText(chosen);
  });
  connect(BitBtn1, &QPushButton::clicked, this,
          [this] { BitBtn1Click(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier); });
  connect(cbxGeneralLanguage, &QComboBox::currentIndexChanged, this, [this] {
    // FUpdating is set while code fills the controls, so index changes made by LoadLanguageRes or
    // SettingsToControls do not start another language switch from inside the current one.
    if (!FUpdating) cbxGeneralLanguageChange();
  });
  connect(btnSetupLoad, &QPushButton::clicked, this, [this] { btnSetupLoadClick(); });
  connect(btnSetupDefault, &QPushButton::clicked, this, [this] { btnSetupDefaultClick(); });
  return page;
}

QWidget* TfrmKelda::BuildReaderPage() {
  auto* page = new QWidget;
  GroupBox1 = new QGroupBox(page);
  Label11 = NewLabel(GroupBox1);
  rbnReaderFileMode0 = new QRadioButton(GroupBox1);
  rbnReaderFileMode1 = new QRadioButton(GroupBox1);
  rbnReaderFileMode2 = new QRadioButton(GroupBox1);
  // The button ids 0 to 2 are the numbers that FileModeToButton returns and SettingsToControls
  // compares with.
  FileModeGroup = new QButtonGroup(this);
  FileModeGroup->addButton(rbnReaderFileMode0, 0);
  FileModeGroup->addButton(rbnReaderFileMode1, 1);
  FileModeGroup->addButton(rbnReaderFileMode2, 2);
  auto* g1 = new QVBoxLayout(GroupBox1);
  g1->addWidget(Label11);
  g1->addWidget(rbnReaderFileMode0);
  g1->addWidget(rbnReaderFileMode1);
  g1->addWidget(rbnReaderFileMode2);
  GroupBox2 = new QGroupBox(page);
  cbxReaderOut = new QComboBox(GroupBox2);
  memReaderOut = new QPlainTextEdit(GroupBox2);
  memReaderOut->setReadOnly(true);
  memReaderOut->setMaximumHeight(80);
  auto* g2 = new QVBoxLayout(GroupBox2);
  g2->addWidget(cbxReaderOut);
  g2->addWidget(memReaderOut);
  auto* l = new QVBoxLayout(page);
  l->setContentsMargins(10, 10, 10, 10);
  l->setSpacing(4);
  l->addWidget(GroupBox1);
  l->addWidget(GroupBox2);
  l->addStretch();
  // This handler has no FUpdating check, so every index change, including a refill, updates the
  // explanation text.
  connect(cbxReaderOut, &QComboBox::currentIndexChanged, this, [this] { cbxReaderOutChange(); });
  return page;
}

QWidget* TfrmKelda::BuildOnlinePage() {
  auto* page = new QWidget;
  GroupBox8 = new QGroupBox(page);
  Label9 = new QLabel(GroupBox8);
  cbxOnlineRate = new QComboBox(GroupBox8);
  // The items' order is the index that RateToItem and ItemToRate translate to and from the stored
  // rate.
  cbxOnlineRate->addItems({QStringLiteral("1 s"), QStringLiteral("2 s"), QStringLiteral("5 s"), QStringLiteral("10 s"),
                           QStringLiteral("20 s"), QStringLiteral("30 s"), QStringLiteral("60 s")});
  chkOnlineAutostart = new QCheckBox(GroupBox8);
  auto* g8 = new QGridLayout(GroupBox8);
  g8->addWidget(Label9, 0, 0);
  g8->addWidget(cbxOnlineRate, 0, 1);
  g8->addWidget(chkOnlineAutostart, 1, 0, 1, 2);
  GroupBox9 = new QGroupBox(page);
  Label4 = new QLabel(GroupBox9);
  osfOnlinePort = new QLineEdit(GroupBox9);
  // Eleven characters fit the widest value the int validator accepts, "-2147483648".
  osfOnlinePort->setMaxLength(11);
  osfOnlinePort->setValidator(new QIntValidator(osfOnlinePort));
  chkOnlineShowServerError = new QCheckBox(GroupBox9);
  auto* g9 = new QGridLayout(GroupBox9);
  g9->addWidget(Label4, 0, 0);
  g9->addWidget(osfOnlinePort, 0, 1);
  g9->addWidget(chkOnlineShowServerError, 1, 0, 1, 2);
  auto* l = new QVBoxLayout(page);
  l->setContentsMargins(10, 10, 10, 10);
  l->addWidget(GroupBox8);
  l->addWidget(GroupBox9);
  l->addStretch();
  return page;
}

void TfrmKelda::BuildSettingsTab() {
  TreeViewSetup = new QTreeWidget(TabSheet2);
  TreeViewSetup->setHeaderHidden(true);
  TreeViewSetup->setRootIsDecorated(false);
  TreeViewSetup->setIconSize(QSize(32, 32));
  TreeViewSetup->setFixedWidth(170);
  TreeViewSetup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  OvcNotebook1 = new QStackedWidget(TabSheet2);
  // The pages' order is the index that SettingsPageOf maps keys to: 0 empty, 1 general, 2 reader,
  // 3 viewer, 4 online, 5 setup, 6 CSV.
  OvcNotebook1->addWidget(new QWidget);  // 0: shown before a node is chosen
  OvcNotebook1->addWidget(BuildGeneralPage());
  OvcNotebook1->addWidget(BuildReaderPage());
  auto* viewerPage = new QWidget;
  lblViewer = new QLabel(viewerPage);
  (new QVBoxLayout(viewerPage))->addWidget(lblViewer, 0, Qt::AlignTop);
  OvcNotebook1->addWidget(viewerPage);
  OvcNotebook1->addWidget(BuildOnlinePage());
  auto* setupPage = new QWidget;
  lblSetup = new QLabel(setupPage);
  (new QVBoxLayout(setupPage))->addWidget(lblSetup, 0, Qt::AlignTop);
  OvcNotebook1->addWidget(setupPage);
  auto* csvPage = new QWidget;
  GroupBoxCsv = new QGroupBox(csvPage);
  lblCsv = new QLabel(GroupBoxCsv);
  cbxCsvFormat = new QComboBox(GroupBoxCsv);
  cbxCsvFormat->addItems(
      {QStringLiteral("0.00"), QStringLiteral("0.##"), QStringLiteral("0.00E+00"), QStringLiteral("0.##E-##")});
  auto* gc = new QHBoxLayout(GroupBoxCsv);
  gc->addWidget(lblCsv);
  gc->addWidget(cbxCsvFormat);
  (new QVBoxLayout(csvPage))->addWidget(GroupBoxCsv, 0, Qt::AlignTop);
  OvcNotebook1->addWidget(csvPage);
  auto* l = new QHBoxLayout(TabSheet2);
  l->addWidget(TreeViewSetup);
  l->addWidget(OvcNotebook1, 1);
  // A node carries its settings key in its UserRole data. A null node, as when the tree is
  // cleared, leaves the page unchanged.
  connect(TreeViewSetup, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
    if (node != nullptr) ShowSettingsPage(node->data(0, Qt::UserRole).toInt());
  });
}

void TfrmKelda::BuildInfoTab() {
  Label10 = new QLabel(TabSheet3);
  OvcURL1 = new QLabel(TabSheet3);
  OvcURL2 = new QLabel(TabSheet3);
  // The two labels hold HTML links that open in the system's handler when clicked.
  for (QLabel* link : {OvcURL1, OvcURL2}) link->setOpenExternalLinks(true);
  QFont bold = Label10->font();
  bold.setBold(true);
  // The heading is bold and 1.3 times the default point size.
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  Label10->setFont(bold);
  ListViewInfo = new QTreeWidget(TabSheet3);
  ListViewInfo->setRootIsDecorated(false);
  ListViewInfo->setIconSize(QSize(16, 16));
  auto* l = new QVBoxLayout(TabSheet3);
  l->addWidget(Label10);
  l->addWidget(OvcURL1);
  l->addWidget(OvcURL2);
  l->addWidget(ListViewInfo);
}

void TfrmKelda::BuildManualsTab() {
  HelpList = new QListWidget(TabSheet5);
  HelpList->setViewMode(QListView::IconMode);
  HelpList->setIconSize(QSize(32, 32));
  HelpList->setGridSize(QSize(140, 72));
  HelpList->setMovement(QListView::Static);
  HelpList->setResizeMode(QListView::Adjust);
  HelpList->setWordWrap(true);
  // Sorting is on, so the row passed to OpenManual is the item's sorted row. OpenManual looks the
  // item up by that same row, which keeps the two in step.
  HelpList->setSortingEnabled(true);
  (new QVBoxLayout(TabSheet5))->addWidget(HelpList);
  connect(HelpList, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenManual(HelpList->row(item)); });
}

// ---- captions ---------------------------------------------------------------------------------------------------

void TfrmKelda::LoadLanguageRes() {
  // The version text comes from the running executable's own file.
  setWindowTitle(MarkInternalTitle(QStringLiteral("Log-Tz8 ") + GetLanguageText(rsVersionPrefix) +
                                   GetVersionString(SelfExecutablePath())));
  // The application title is set only when it differs from the current one.
  if (GetApplicationTitle() != QLatin1String("LOG-TZ8 ")) SetApplicationTitle(QStringLiteral("LOG-TZ8 "), this);
  setWindowIcon(LetterIcon(QStringLiteral("L"), QColor(0x1f, 0x5f, 0x99)));
  Label10->setText(QStringLiteral("Quentrix AG"));
  OvcURL1->setText(QStringLiteral("<a href=\"https://www.quentrix.example\">www.quentrix.example</a>"));
  OvcURL2->setText(QStringLiteral("<a href=\"mailto:info@quentrix.example\">info@quentrix.example</a>"));
  PageControl1->setTabText(cTAB_PROGRAMS, GetLanguageText(rsTabPrograms));
  PageControl1->setTabText(cTAB_SETTINGS, GetLanguageText(rsTabSettings));
  PageControl1->setTabText(cTAB_INFO, GetLanguageText(rsTabInfo));
  PageControl1->setTabText(cTAB_SECURITY, GetLanguageText(rsTabValidation));
  PageControl1->setTabText(cTAB_MANUALS, GetLanguageText(rsTabManuals));
  lblProg->setText(GetLanguageText(rsMainPrograms));
  lblTools->setText(GetLanguageText(rsToolPrograms));

  // The rollback resets FUpdating to its earlier value when the function returns, so a call made
  // inside another guarded section leaves the flag set.
  const QScopedValueRollback guard(FUpdating, true);
  GroupBox3->setTitle(GetLanguageText(rsGroupCommunication));
  // Refilling clears the selection, so the index is saved and restored. For example, index 2
  // (quick search) is kept across a language switch, and an index of -1 before the first fill
  // stays at no selection.
  const int search = cbxGeneralSearch->currentIndex();
  cbxGeneralSearch->clear();
  cbxGeneralSearch->addItems({GetLanguageText(rsSearchManual), GetLanguageText(rsSearchComplete),
                              GetLanguageText(rsSearchQuick), GetLanguageText(rsSearchList)});
  cbxGeneralSearch->setCurrentIndex(search);
  Label1->setText(GetLanguageText(rsSerialPort));
  btnLoader->setText(GetLanguageText(rsSearchList));
  GroupBox4->setTitle(GetLanguageText(rsGroupDataDir));
  GroupBox10->setTitle(GetLanguageText(rsGroupTemplate));
  BitBtn1->setText(GetLanguageText(rsEditTemplate));
  GroupBox13->setTitle(GetLanguageText(rsGroupReportTitle));
  GroupBox5->setTitle(GetLanguageText(rsGroupMisc));
  Label2->setText(GetLanguageText(rsLanguage));
  GroupBox11->setTitle(GetLanguageText(rsGroupTools));
  GroupBox12->setTitle(GetLanguageText(rsGroupAuditDir));
  btnSetupLoad->setText(GetLanguageText(rsSetupLoad));
  lblSetupLoad->setText(GetLanguageText(rsSetupLoadHint));
  btnSetupDefault->setText(GetLanguageText(rsSetupDefault));
  lblSetupDefault->setText(GetLanguageText(rsSetupDefaultHint));

  GroupBox1->setTitle(GetLanguageText(rsReaderSaveOptions));
  Label11->setText(GetLanguageText(rsReaderFileNameNote));
  rbnReaderFileMode0->setText(GetLanguageText(rsReaderFileMode0));
  rbnReaderFileMode1->setText(GetLanguageText(rsReaderFileMode1));
  rbnReaderFileMode2->setText(GetLanguageText(rsReaderFileMode2));
  GroupBox2->setTitle(GetLanguageText(rsReaderOutput));
  const int out = cbxReaderOut->currentIndex();
  cbxReaderOut->clear();
  cbxReaderOut->addItems({GetLanguageText(rsReaderOut0), GetLanguageText(rsReaderOut1), GetLanguageText(rsReaderOut2),
                          GetLanguageText(rsReaderOut3)});
  cbxReaderOut->setCurrentIndex(out);
  // The clear, add and set calls may or may not have fired the change handler, so it is called
  // here to make sure the text shows the restored item in the new language.
  cbxReaderOutChange();

  GroupBox8->setTitle(GetLanguageText(rsOnlineGeneral));
  Label9->setText(GetLanguageText(rsOnlineRate));
  chkOnlineAutostart->setText(GetLanguageText(rsOnlineAutostart));
  GroupBox9->setTitle(GetLanguageText(rsOnlineServer));
  Label4->setText(GetLanguageText(rsOnlinePort));
  chkOnlineShowServerError->setText(GetLanguageText(rsOnlineShowServerError));
  lblViewer->setText(GetLanguageText(rsViewerNoEntry));
  lblSetup->setText(GetLanguageText(rsSetupNoEntry));
  GroupBoxCsv->setTitle(GetLanguageText(rsCsvOutputFormat));
  lblCsv->setText(GetLanguageText(rsCsvForValues));

  // In the constructor this runs before FillInfoList, while the list has only its default single
  // column, so the headers are set only once FillInfoList has made three columns.
  if (ListViewInfo->columnCount() > 2)
    ListViewInfo->setHeaderLabels(
        {GetLanguageText(rsInfoProgram), GetLanguageText(rsInfoFile), GetLanguageText(rsInfoVersion)});
}

// ---- lists ------------------------------------------------------------------------------------------------------

QIcon TfrmKelda::EntryIcon(int index) const {
  // An icon number outside the built-in list, negative numbers included, falls back to a letter
  // tile.
  const int icon = FProgs[index].nIcon;
  if (icon >= 0 && icon < ProgIconList.size()) return ProgIconList[icon];
  // Programs of this system carry no icon in their files: a tile with the title's first letter stands in.
  const QString title = FProgs[index].sTitle.trimmed();
  // The first letter of the trimmed title is shown in upper case. An empty title gives an empty
  // tile.
  return LetterIcon(title.left(1).toUpper(), QColor(0x55, 0x6b, 0x7d));
}

void TfrmKelda::AddListItem(QListWidget* list, int index) {
  auto* item = new QListWidgetItem(EntryIcon(index), FProgs[index].sTitle, list);
  // The catalogue index stored here is what OnProgramActivated reads to start the entry.
  item->setData(Qt::UserRole, index);
}

void TfrmKelda::FillProgramList() {
  ListProg->clear();
  for (int i : FProgs.ProgramListEntries()) AddListItem(ListProg, i);
}

void TfrmKelda::FillAppList() {
  ListApp->clear();
  for (int i : FProgs.AppListEntries()) AddListItem(ListApp, i);
}

void TfrmKelda::FillToolList() {
  ListTools->clear();
  for (int i : FProgs.ToolListEntries()) AddListItem(ListTools, i);
}

void TfrmKelda::FillInfoList() {
  ListViewInfo->clear();
  ListViewInfo->setColumnCount(3);
  ListViewInfo->setHeaderLabels(
      {GetLanguageText(rsInfoProgram), GetLanguageText(rsInfoFile), GetLanguageText(rsInfoVersion)});
  ListViewInfo->setColumnWidth(0, 150);
  ListViewInfo->setColumnWidth(1, 150);
  ListViewInfo->setColumnWidth(2, 100);
  for (int i : FProgs.InfoEntries()) {
    const TProgram& p = FProgs[i];
    auto* row = new QTreeWidgetItem(ListViewInfo);
    row->setText(0, p.sInfo);
    if (p.nIcon >= 0 && p.nIcon < ProgIconList.size()) row->setIcon(0, ProgIconList[p.nIcon]);
    row->setText(1, p.sExe);
    // The version column is read from the program's file at the path the catalogue resolves for
    // it.
    row->setText(2, GetVersionString(FProgs.GetProgramPath(p.sExe)));
  }
}

void TfrmKelda::FillManualList() {
  HelpList->clear();
  const QIcon icon = LetterIcon(QStringLiteral("?"), QColor(0xc0, 0x39, 0x2b));
  // Each item's text is the manual's file name, which OpenManual appends to the manuals folder.
  for (const QString& name : ListManuals(ManualFolder(FProgs.Folder()))) new QListWidgetItem(icon, name, HelpList);
}

void TfrmKelda::OpenManual(int row) {
  QListWidgetItem* item = HelpList->item(row);
  if (item == nullptr) return;
  const QString path = ManualFolder(FProgs.Folder()) + item->text();
  // Any failure to open the file shows the reader-not-found message.
  if (!OpenUrl(QUrl::fromLocalFile(path))) KeldaDlg.ShowErrMsg(GetLanguageText(rsManualNotOpened));
}

void TfrmKelda::AddSettingsNode(int key) {
  const int index = FProgs.FindCfgEntry(key);
  // A key with no configuration entry in the catalogue gets no node.
  if (index < 0) return;
  auto* node = new QTreeWidgetItem(TreeViewSetup);
  node->setText(0, FProgs[index].sTitle);
  // The key stored here drives both ShowSettingsPage and the switches in SettingsToControls and
  // ControlsToSettings.
  node->setData(0, Qt::UserRole, key);
  node->setIcon(0, EntryIcon(index));
}

void TfrmKelda::FillSettingsTree() {
  TreeViewSetup->clear();
  AddSettingsNode(cCFG_GENERAL);
  // Only the general node and, outside the validated edition, the reader node are added, so only
  // those pages are loaded and saved.
  if (!FValidated) AddSettingsNode(cCFG_READER);
}

// SettingsPageOf receives the page count along with the key.
void TfrmKelda::ShowSettingsPage(int key) { OvcNotebook1->setCurrentIndex(SettingsPageOf(key, OvcNotebook1->count())); }

void TfrmKelda::FillToolChecklists() {
  // Every nBox is reset first, so entries not in either checklist keep -1 and ReadToolChecks skips
  // them.
  for (int i = 0; i < FProgs.Count(); ++i) FProgs[i].nBox = -1;
  const auto fill = [this](QListWidget* list, const TResString& header, int type) {
    list->clear();
    auto* head = new QListWidgetItem(GetLanguageText(header), list);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    // The header row is enabled but not checkable, and it takes row 0.
    head->setFlags(Qt::ItemIsEnabled);  // a header row: no tick
    for (int i : FProgs.ToolChecklistEntries(type)) {
      auto* row = new QListWidgetItem(FProgs[i].sTitle, list);
      row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      row->setCheckState(FProgs[i].bVisible ? Qt::Checked : Qt::Unchecked);
      // nBox records the row in its own list. With the header at row 0, the first tool gets row 1
      // and the third gets row 3.
      FProgs[i].nBox = list->count() - 1;
    }
  };
  fill(clbMainTools, rsStandardTools, cTYPE_STANDARD);
  fill(clbUserTools, rsUserTools, cTYPE_USER);
}

void TfrmKelda::ReadToolChecks() {
  for (int i = 0; i < FProgs.Count(); ++i) {
    TProgram& p = FProgs[i];
    if (p.nBox < 0) continue;
    // The type decides which checklist the stored row belongs to. Other types are skipped.
    QListWidget* list = p.nType == cTYPE_STANDARD ? clbMainTools : (p.nType == cTYPE_USER ? clbUserTools : nullptr);
    // A row that no longer exists is skipped.
    if (list == nullptr || list->item(p.nBox) == nullptr) continue;
    p.bVisible = list->item(p.nBox)->checkState() == Qt::Checked;
  }
}

// ---- settings ---------------------------------------------------------------------------------------------------

void TfrmKelda::SettingsToControls() {
  // The guard keeps the language box's change during the fill from triggering a language switch.
  const QScopedValueRollback guard(FUpdating, true);
  for (int n = 0; n < TreeViewSetup->topLevelItemCount(); ++n) {
    switch (TreeViewSetup->topLevelItem(n)->data(0, Qt::UserRole).toInt()) {
      case cCFG_GENERAL: {
        cbxGeneralSearch->setCurrentIndex(SearchModeToItem(RegGeneral.iRegPortSearch, cbxGeneralSearch->count()));
        QStringList ports;
        // The port list is read from the system and completed with the stored port before that
        // port is selected by its text.
        ReadSerialPorts(ports);
        CompletePortList(ports, RegGeneral.sRegPort);
        cbxGeneralComport->clear();
        cbxGeneralComport->addItems(ports);
        cbxGeneralComport->setCurrentText(RegGeneral.sRegPort);
        edtGeneralFileDir->setText(RegGeneral.sRegFileDir);
        edtGeneralTempFile->setText(RegGeneral.sRegTemplateFile);
        // The language item follows the active language, not the stored number.
        cbxGeneralLanguage->setCurrentIndex(LanguageToItem(GetActiveLanguage()));
        edtGeneralAuditDir->setText(RegGeneral.sRegValAuditDir);
        edtGeneralAuditFirma->setText(RegGeneral.sRegValReportFirma);
        break;
      }
      case cCFG_READER: {
        const int button = FileModeToButton(RegReader.FileMode);
        // An exclusive button group does not let its checked button be unchecked, so exclusivity
        // is turned off while every button is set, allowing a file mode that matches no button to
        // leave all three unchecked.
        FileModeGroup->setExclusive(false);  // "none selected" is a state of its own
        for (QAbstractButton* b : FileModeGroup->buttons()) b->setChecked(FileModeGroup->id(b) == button);
        FileModeGroup->setExclusive(true);
        cbxReaderOut->setCurrentIndex(RegReader.OutputMode);
        cbxReaderOutChange();
        break;
      }
      case cCFG_ONLINE:
        cbxOnlineRate->setCurrentIndex(RateToItem(RegOnline.Rate));
        chkOnlineAutostart->setChecked(RegOnline.Autostart);
        chkOnlineShowServerError->setChecked(RegOnline.ShowServerError);
        osfOnlinePort->setText(QString::number(RegOnline.Port));
        break;
      default:
        break;
    }
  }
  // Tool visibility is read into the catalogue whichever pages are in the tree.
  ReadToolVisibility(FProgs);
}

void TfrmKelda::ControlsToSettings() {
  for (int n = 0; n < TreeViewSetup->topLevelItemCount(); ++n) {
    switch (TreeViewSetup->topLevelItem(n)->data(0, Qt::UserRole).toInt()) {
      case cCFG_GENERAL:
        RegGeneral.iRegPortSearch = cbxGeneralSearch->currentIndex();
        RegGeneral.sRegPort = cbxGeneralComport->currentText();
        RegGeneral.sRegFileDir = edtGeneralFileDir->text();
        RegGeneral.sRegTemplateFile = edtGeneralTempFile->text();
        RegGeneral.iRegLanguage = ItemToLanguage(cbxGeneralLanguage->currentIndex());
        // The audit directory is stored only in the validated edition.
        if (FValidated) RegGeneral.sRegValAuditDir = edtGeneralAuditDir->text();
        RegGeneral.sRegValReportFirma = edtGeneralAuditFirma->text();
        break;
      case cCFG_READER:
        RegReader.FileMode = ButtonsToFileMode(rbnReaderFileMode0->isChecked(), rbnReaderFileMode1->isChecked(),
                                               rbnReaderFileMode2->isChecked());
        RegReader.OutputMode = cbxReaderOut->currentIndex();
        break;
      case cCFG_ONLINE:
        RegOnline.Rate = ItemToRate(cbxOnlineRate->currentIndex());
        RegOnline.Autostart = chkOnlineAutostart->isChecked();
        RegOnline.ShowServerError = chkOnlineShowServerError->isChecked();
        // toInt gives 0 for an empty or unparsable field.
        RegOnline.Port = osfOnlinePort->text().toInt();
        break;
      default:
        break;
    }
  }
  WriteToolVisibility(FProgs);
  // Visibility and all page values are written before one save under the panel's key.
  SaveSettings(QLatin1String(cKEY_PANEL));
}

void TfrmKelda::cbxGeneralLanguageChange() {
  RegGeneral.iRegLanguage = ItemToLanguage(cbxGeneralLanguage->currentIndex());
  // The hook must run first, so that GetLanguageText returns the new language for every
  // LoadLanguageRes that follows.
  LanguageHook(RegGeneral.iRegLanguage);
  LoadLanguageRes();
  frmEditor->LoadLanguageRes();
  frmTemplate->LoadLanguageRes();
  // The checklists are rebuilt to translate their header rows, taking their ticks from the
  // bVisible flags.
  FillToolChecklists();
  // Puts the stored values back into the controls that were just refilled.
  SettingsToControls();
  FitWidthToLanguage();
}

void TfrmKelda::FitWidthToLanguage() {
  // A list box measures its items once; told that its style changed, it measures the new language's items.
  for (QComboBox* list : {cbxGeneralSearch, cbxReaderOut}) {
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(list, &styleChange);
  }
  // The layouts of hidden pages keep the measures of the old texts: every control and layout measures again, and
  // the window's smallest size follows the new texts, smaller ones too.
  for (QWidget* w : findChildren<QWidget*>()) w->updateGeometry();
  for (QLayout* l : findChildren<QLayout*>()) l->invalidate();
  layout()->activate();
  // The width is the user's own width, or 640 if none was set, but never less than the new
  // minimum. With no user width and a minimum of 700 the result is 700; with a user width of 800
  // it is 800.
  resize(std::max(FUserWidth > 0 ? FUserWidth : cDESIGNED_WIDTH, minimumWidth()), height());
}

void TfrmKelda::resizeEvent(QResizeEvent* event) {
  // A width the window system sets (the user drew the border) is the user's own: a language switch keeps it.
  if (event->spontaneous() && isVisible() && event->size().width() != event->oldSize().width())
    FUserWidth = event->size().width();
  QWidget::resizeEvent(event);
}

void TfrmKelda::cbxReaderOutChange() {
  static const TResString* texts[] = {&rsReaderOutText0, &rsReaderOutText1, &rsReaderOutText2, &rsReaderOutText3};
  const int item = cbxReaderOut->currentIndex();
  // An index of -1, as during a refill, or any index beyond the four texts gives an empty
  // explanation.
  memReaderOut->setPlainText(item >= 0 && item < 4 ? GetLanguageText(*texts[item]) : QString());
}

void TfrmKelda::OvcAttachedButton1Click() {
  QString chosen;
  if (KeldaDlg.SelectDir(QString(), FolderOf(edtGeneralFileDir->text()), chosen)) edtGeneralFileDir->setText(chosen);
}

void TfrmKelda::OvcAttachedButton2Click() {
  QString chosen;
  if (KeldaDlg.CreateMseFile(edtGeneralTempFile->text(), chosen)) edtGeneralTempFile->setText(chosen);
}

void TfrmKelda::BitBtn1Click(bool shiftHeld) {
  const QString file = edtGeneralTempFile->text();
  // The file is checked before either editor opens. The error text's %s is replaced with the file
  // name.
  if (!QFileInfo(file).isFile()) {
    KeldaDlg.ShowMsg(GetLanguageText(rsCannotOpenFile).replace(QStringLiteral("%s"), file), mtError);
    return;
  }
  if (shiftHeld)
    frmEditor->ShowMseFile(file);
  else
    frmTemplate->ShowMseFile(file);
}

void TfrmKelda::btnSetupLoadClick() {
  LoadSettings(QLatin1String(cKEY_PANEL));
  // After loading or resetting, the controls show the new values straight away.
  SettingsToControls();
}

void TfrmKelda::btnSetupDefaultClick() {
  SetDefaultSettings();
  SettingsToControls();
}

// ---- starting ---------------------------------------------------------------------------------------------------

void TfrmKelda::Start(const TStartCommand& command) {
  // With the administrator flag, RunAsAdmin receives whether the current user is already an
  // administrator, along with the same Starter.
  if (command.AsAdministrator)
    RunAsAdmin(command.Program, command.Arguments, IsUserAdmin(), Starter);
  else
    Starter(command.Program, command.Arguments);  // a failed start shows nothing
}

void TfrmKelda::StartProgramEntry(int index) {
  // When StartCommandOf returns no command, nothing is started.
  if (const auto command = StartCommandOf(FProgs, index, FValidated)) Start(*command);
}

void TfrmKelda::btnLoaderClick() { Start(LoaderButtonCommand(FProgs, FValidated)); }

void TfrmKelda::OnProgramActivated(QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  // With nothing selected, Enter or a double click does nothing.
  if (selected.isEmpty()) return;
  StartProgramEntry(selected.first()->data(Qt::UserRole).toInt());
}

bool TfrmKelda::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == ListProg || watched == ListTools)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      OnProgramActivated(static_cast<QListWidget*>(watched));
      // Returning true consumes the key, so the list does not handle Return itself.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- tabs and end -----------------------------------------------------------------------------------------------

void TfrmKelda::OnPageControlChange(int index) {
  // Leaving the settings tab saves it. The ticks are read back first so ControlsToSettings writes
  // them, and the tool list is rebuilt from the new visibility.
  if (FPreviousTab == cTAB_SETTINGS && index != cTAB_SETTINGS) {
    // Leaving the settings: store and save them; the tool list follows the checklists.
    ReadToolChecks();
    ControlsToSettings();
    FillToolList();
  }
  // FPreviousTab is updated before the new tab is handled, so the next change compares against
  // this tab.
  FPreviousTab = index;
  switch (index) {
    case cTAB_PROGRAMS:
      ListProg->setFocus();
      ListProg->clearSelection();
      break;
    case cTAB_SETTINGS:
      TreeViewSetup->setFocus();
      // setCurrentItem shows the node's page only if the current node changes. The call that
      // follows sets the page for key 0 either way.
      if (TreeViewSetup->topLevelItemCount() > 0) TreeViewSetup->setCurrentItem(TreeViewSetup->topLevelItem(0));
      ShowSettingsPage(0);
      break;
    case cTAB_INFO:
      ListViewInfo->setFocus();
      ListViewInfo->clearSelection();
      ListViewInfo->setCurrentItem(nullptr);
      break;
    case cTAB_SECURITY:
      if (FSecurity) FSecurity->UpdateTab();
      break;
    default:
      break;
  }
}

void TfrmKelda::closeEvent(QCloseEvent* event) {
  // Closing on the settings tab reads the ticks back, so the ControlsToSettings call in
  // FormDestroy saves them.
  if (PageControl1->currentIndex() == cTAB_SETTINGS) ReadToolChecks();
  event->accept();
}

void TfrmKelda::LogAudit(const QString& text) {
  // The text is kept in the window's own list even when there is no security object to write it to
  // the audit trail.
  FAuditTexts << text;
  if (FSecurity) FSecurity->LogAudit(QLatin1String(cAUDIT_PANEL_PROGRAM), QString(), text);
}

void TfrmKelda::FormDestroy() {
  if (FDestroyed) return;
  FDestroyed = true;
  // A start that ended early (failed login, or no audit trail or users) runs, saves and ends nothing: its settings
  // controls were never filled.
  if (!StartedUp()) return;
  try {
    // The backup script's result is logged. Any exception is swallowed so the logout entry, the
    // settings save and the closing of the suite still happen.
    LogAudit(RunBackupScript(FProgs.Folder(), Starter));
  } catch (...) {
  }
  LogAudit(QStringLiteral("logout"));
  try {
    ControlsToSettings();
  } catch (...) {
  }
  // Finally, other windows are closed by their titles through CloseOne.
  CloseSuite(FProgs.CloseTitles(), CloseOne);
}

}  // namespace tz8::panel
