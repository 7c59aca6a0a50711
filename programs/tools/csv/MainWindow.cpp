/*
 * The converter's window builds the option controls, shows the stored choices, and starts at most
 * one conversion thread, whose answers come back through an answer link into ThreadAnswer. The
 * choices are written into the program-wide options (ApplySettings) before each run, because the
 * thread copies them when it is made. Started in automatic mode, the window checks the separators,
 * runs at once and closes when the result arrives; LastAnswer keeps the last index received. A
 * close during a run first asks the thread to stop, then closes again a second later.
 */
#include "MainWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <vector>

#include "CsvTexts.h"
#include "FormatSettings.h"
#include "KeldaDlg.h"
#include "KeldaRegSettings.h"
#include "StandardCaptions.h"
#include "WinTools.h"

namespace tz8::csv {

// The last answer index: 0 after a status text, otherwise the run's result code; a refused
// automatic run sets cRESULT_NONE.
uint32_t LastAnswer = 0;

std::span<const TLanguageRes> LanguageTable() {
  // Built once, on the first call: the dialog captions, the standard captions, then the
  // converter's own texts. The returned span points into this static vector.
  static const std::vector<TLanguageRes> table = [] {
    std::vector<TLanguageRes> t(KeldaDlgCaptionsTable.begin(), KeldaDlgCaptionsTable.end());
    t.insert(t.end(), StandardCaptionsTable.begin(), StandardCaptionsTable.end());
    const std::span<const TLanguageRes> own = OwnLanguageTexts();
    t.insert(t.end(), own.begin(), own.end());
    return t;
  }();
  return table;
}

namespace {

// The delay between a close that is ignored during a run and the second close.
constexpr int cEXIT_TIMER_MS = 1000;

// A stored index that is negative or beyond the list shows the first choice.
int ChoiceIndex(const QComboBox* combo, int stored) { return stored >= 0 && stored < combo->count() ? stored : 0; }

// The index of an editable control: the item its text equals, else -1 (a typed text).
int EditableIndex(const QComboBox* combo) { return combo->findText(combo->currentText(), Qt::MatchExactly); }

QString SystemChoice(const QString& current) {
  return GetLanguageText(rsSystemSetting) + QStringLiteral(" (") + current + u')';
}

}  // namespace

TForm1::TForm1(const TCommandLine& commandLine, QWidget* parent) : QWidget(parent) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  BuildControls();
  LoadLanguageTexts();
  ShowChoices(StoredChoices());
  setWindowTitle(QStringLiteral("Log-Tz8 Csv V") + GetVersionString(QCoreApplication::applicationFilePath()));
  SetApplicationTitle(QStringLiteral("Csv "), this);
  KeldaDlg.SetMainForm(this);

  // On its timeout, FClosingAgain lets closeEvent accept the close even if the thread is still
  // running.
  ExitTimer = new QTimer(this);
  ExitTimer->setInterval(cEXIT_TIMER_MS);
  ExitTimer->setSingleShot(true);
  connect(ExitTimer, &QTimer::timeout, this, [this] {
    FClosingAgain = true;
    close();
  });
  connect(btnStart, &QPushButton::clicked, this, &TForm1::btnStartClick);
  connect(btnSave, &QPushButton::clicked, this, &TForm1::btnSaveClick);
  connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
  connect(cbxTimeColumn, &QComboBox::currentIndexChanged, this, &TForm1::UpdateDateTimeControls);
  // ShowChoices set the time-column index before this signal was connected, so the date and time
  // controls are updated once here by hand.
  UpdateDateTimeControls();

  // With FAutoExit set, the final answer closes the window; the status-only layout hides the
  // buttons and the settings.
  if (commandLine.bAutomatic) {
    FAutoExit = true;
    if (commandLine.bStatusOnly)
      SetStatusOnlyLayout();
    else
      SetFullLayout();
    if (SeparatorsClash(ReadChoices())) {
      RefuseAutomaticRun(commandLine.bStatusOnly);
      return;
    }
    // ApplySettings must come first, because the thread copies the program-wide options when
    // StartConversion makes it.
    ApplySettings(ReadChoices());
    StartConversion(commandLine.sInput, commandLine.sOutput);
  } else {
    SetFullLayout();
  }
}

TForm1::~TForm1() {
  // Closing the link releases a worker that waits for an answer; it stops before its next block.
  if (FAnswerLink) FAnswerLink->Close();
  if (FConvertThread && FConvertThread->isRunning()) {
    FConvertThread->Terminate();
    // Waits at most 30 seconds for the worker to end.
    FConvertThread->wait(QDeadlineTimer(30000));
  }
}

void TForm1::BuildControls() {
  auto* top = new QVBoxLayout(this);
  top->setSizeConstraint(QLayout::SetFixedSize);  // a fixed size that follows the groups shown

  GroupBox1 = new QGroupBox(this);
  auto* buttons = new QHBoxLayout(GroupBox1);
  btnStart = new QPushButton(GroupBox1);
  btnExit = new QPushButton(GroupBox1);
  buttons->addWidget(btnStart);
  buttons->addStretch(1);
  buttons->addWidget(btnExit);

  GroupBox3 = new QGroupBox(this);
  auto* status = new QHBoxLayout(GroupBox3);
  FStatusLabel = new QLabel(GroupBox3);
  Edit1 = new QLineEdit(GroupBox3);
  Edit1->setReadOnly(true);
  Edit1->setMinimumWidth(440);
  status->addWidget(FStatusLabel);
  status->addWidget(Edit1, 1);

  GroupBox2 = new QGroupBox(this);
  auto* grid = new QGridLayout(GroupBox2);
  int row = 0;
  // Editable rows do not insert a typed text into their list, so no item matches a typed pattern
  // or extension and EditableIndex gives -1 for it.
  auto addRow = [&](QLabel*& label, QComboBox*& combo, bool editable) {
    label = new QLabel(GroupBox2);
    combo = new QComboBox(GroupBox2);
    combo->setEditable(editable);
    if (editable) combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(260);
    label->setBuddy(combo);
    grid->addWidget(label, row, 0);
    grid->addWidget(combo, row, 1);
    ++row;
  };
  addRow(FColumnLabel, cbxColumn, false);
  addRow(FDecimalLabel, cbxDecimal, false);
  addRow(FNumberLabel, cbxNumber, false);
  addRow(FNaNLabel, cbxNaN, false);
  addRow(FTimeColumnLabel, cbxTimeColumn, false);
  addRow(FDateLabel, cbxDateFormat, true);
  addRow(FTimeLabel, cbxTimeFormat, true);
  addRow(FFileExtLabel, cbxFileExt, true);
  btnSave = new QPushButton(GroupBox2);
  grid->addWidget(btnSave, row, 1, Qt::AlignRight);

  top->addWidget(GroupBox1);
  top->addWidget(GroupBox3);
  top->addWidget(GroupBox2);
}

void TForm1::LoadLanguageTexts() {
  btnStart->setText(GetLanguageText(rsStart));
  btnExit->setText(GetLanguageText(rsExit));
  btnSave->setText(GetLanguageText(rsSave));
  FStatusLabel->setText(GetLanguageText(rsStatus));
  GroupBox2->setTitle(GetLanguageText(rsSettings));
  FColumnLabel->setText(GetLanguageText(rsColumnSeparator));
  FDecimalLabel->setText(GetLanguageText(rsDecimalSeparator));
  FNumberLabel->setText(GetLanguageText(rsNumberFormat));
  FNaNLabel->setText(GetLanguageText(rsMissingNumber));
  FTimeColumnLabel->setText(GetLanguageText(rsTimeColumns));
  FDateLabel->setText(GetLanguageText(rsDateFormat));
  FTimeLabel->setText(GetLanguageText(rsTimeFormat));
  FFileExtLabel->setText(GetLanguageText(rsFileExtension));

  // Item order carries meaning: index 0 of the separator, date and time lists is the system
  // setting, and the number and no-value lists follow TNumberFormat and TNanFormat, so a stored
  // index selects the same kind.
  const TFormatSettings& fs = FormatSettings();
  const QChar list = GetSystemListSeparator();
  cbxColumn->addItems({SystemChoice(list == u'\t' ? QStringLiteral("TAB") : QString(list)), QStringLiteral(";"),
                       QStringLiteral("TAB"), QStringLiteral(",")});
  cbxDecimal->addItems({SystemChoice(QString(fs.DecimalSeparator)), QStringLiteral("."), QStringLiteral(",")});
  cbxNumber->addItems({GetLanguageText(rsByTemplate), QStringLiteral("0.000"), QStringLiteral("0.000E+00"),
                       GetLanguageText(rsComplete)});
  cbxNaN->addItems({GetLanguageText(rsEmpty), QStringLiteral("0"), QStringLiteral("NaN")});
  for (const TResString* r :
       {&rsTimeColumn0, &rsTimeColumn1, &rsTimeColumn2, &rsTimeColumn3, &rsTimeColumn4, &rsTimeColumn5})
    cbxTimeColumn->addItem(GetLanguageText(*r));
  // The date and time lists hold only the system item; any other pattern is typed into the edit
  // field.
  cbxDateFormat->addItem(SystemChoice(fs.ShortDateFormat));
  cbxTimeFormat->addItem(SystemChoice(fs.LongTimeFormat));
  cbxFileExt->addItems({QStringLiteral("csv"), QStringLiteral("txt")});
}

// For the editable controls both the item index and the text are kept; the index is -1 for a typed
// text.
TCsvChoices TForm1::ReadChoices() const {
  TCsvChoices c;
  c.iListSeparator = cbxColumn->currentIndex();
  c.iDecimalSeparator = cbxDecimal->currentIndex();
  c.iNumberFormat = cbxNumber->currentIndex();
  c.iNanFormat = cbxNaN->currentIndex();
  c.iTimeColumn = cbxTimeColumn->currentIndex();
  c.iDateFormat = EditableIndex(cbxDateFormat);
  c.sDateFormat = cbxDateFormat->currentText();
  c.iTimeFormat = EditableIndex(cbxTimeFormat);
  c.sTimeFormat = cbxTimeFormat->currentText();
  c.iFileExt = EditableIndex(cbxFileExt);
  c.sFileExt = cbxFileExt->currentText();
  return c;
}

void TForm1::ShowChoices(const TCsvChoices& c) {
  cbxColumn->setCurrentIndex(ChoiceIndex(cbxColumn, c.iListSeparator));
  cbxDecimal->setCurrentIndex(ChoiceIndex(cbxDecimal, c.iDecimalSeparator));
  cbxNumber->setCurrentIndex(ChoiceIndex(cbxNumber, c.iNumberFormat));
  cbxNaN->setCurrentIndex(ChoiceIndex(cbxNaN, c.iNanFormat));
  cbxTimeColumn->setCurrentIndex(ChoiceIndex(cbxTimeColumn, c.iTimeColumn));
  // A valid index selects its item. Otherwise a stored text is shown as typed text with no item
  // selected, and with neither the first item is selected. For example, index -1 with "yyyy-MM-dd"
  // shows that pattern in the edit field.
  auto showEditable = [](QComboBox* combo, int index, const QString& text) {
    if (index >= 0 && index < combo->count()) {
      combo->setCurrentIndex(index);
    } else if (!text.isEmpty()) {
      combo->setCurrentIndex(-1);
      combo->setEditText(text);
    } else {
      combo->setCurrentIndex(0);
    }
  };
  showEditable(cbxDateFormat, c.iDateFormat, c.sDateFormat);
  showEditable(cbxTimeFormat, c.iTimeFormat, c.sTimeFormat);
  showEditable(cbxFileExt, c.iFileExt, c.sFileExt);
}

void TForm1::SetStatusOnlyLayout() {
  GroupBox1->hide();
  GroupBox2->hide();
  GroupBox3->show();
}

void TForm1::SetFullLayout() {
  GroupBox1->show();
  GroupBox3->show();
  GroupBox2->show();
}

void TForm1::UpdateDateTimeControls() {
  // The pattern controls are shown for the kinds tcDateTimeMs to tcDateTimeAndMs (index 2 and
  // above) and hidden for tcTemplate and tcSeconds.
  const bool visible = cbxTimeColumn->currentIndex() >= tcDateTimeMs;
  for (QWidget* w : {static_cast<QWidget*>(FDateLabel), static_cast<QWidget*>(cbxDateFormat),
                     static_cast<QWidget*>(FTimeLabel), static_cast<QWidget*>(cbxTimeFormat)})
    w->setVisible(visible);
}

void TForm1::StartConversion(const QString& sInpFile, const QString& sOutFile) {
  // One run at a time: FConvertThread is cleared only in ThreadAnswer, when the result answer
  // arrives.
  if (FConvertThread) return;
  if (FAnswerLink) FAnswerLink->Close();
  Edit1->clear();  // the text of an earlier run never stands for this one
  FAnswerLink =
      std::make_shared<TAnswerLink>([this](uint32_t Index, const QString& sText) { ThreadAnswer(Index, sText); }, this);
  // Create takes TConvertSetup::Current() by default, so the options just applied are copied now,
  // and changes to the controls during the run do not reach it.
  FConvertThread = TConvertThread::Create(FAnswerLink, sInpFile, sOutFile);
}

// Index 0 carries a status text; any other index is the result code that ends the run, after which
// Start may begin a new one.
void TForm1::ThreadAnswer(uint32_t Index, const QString& sText) {
  LastAnswer = Index;
  if (Index == 0) {
    Edit1->setText(sText);
    return;
  }
  FConvertThread = nullptr;
  if (FAutoExit) close();
}

void TForm1::btnStartClick() {
  if (FConvertThread) return;
  if (!CheckSeparators()) return;
  ApplySettings(ReadChoices());
  QString sFile;
  if (!KeldaDlg.OpenKeldaFile(RegGeneral.sRegFileDir, sFile)) return;
  RegGeneral.sRegFileDir = sFile;  // the next dialog starts here; not saved
  StartConversion(sFile, InteractiveOutputName(sFile, cbxFileExt->currentText()));
}

// Shows the error box and returns false when the chosen column and decimal separators clash.
bool TForm1::CheckSeparators() {
  if (!SeparatorsClash(ReadChoices())) return true;
  KeldaDlg.ShowErrMsg(GetLanguageText(rsSameSeparators));
  return false;
}

void TForm1::RefuseAutomaticRun(bool bShowMessage) {
  // Stored choices that write one character between columns and inside numbers start no run: the status says why
  // (the status window also in a box, since it closes at once), and the program ends with 1000, so whoever
  // started it goes on.
  const QString message = GetLanguageText(rsSameSeparators);
  Edit1->setText(message);
  // The message box and the close run from the event loop, after the constructor has returned.
  QTimer::singleShot(0, this, [this, message, bShowMessage] {
    if (bShowMessage) KeldaDlg.ShowErrMsg(message);
    LastAnswer = cRESULT_NONE;
    close();
  });
}

void TForm1::btnSaveClick() {
  if (!CheckSeparators()) return;
  ApplySettings(ReadChoices());
  // The settings are applied before they are saved, as before a run, and are saved under the
  // converter's key.
  SaveSettings(QString::fromLatin1(cKEY_CSV));
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (FConvertThread && !FClosingAgain) {
    // The first close while a conversion runs asks it to stop and closes again a second later.
    FConvertThread->Terminate();
    ExitTimer->start();
    event->ignore();
    return;
  }
  // Stops a timer that may still be pending from an earlier ignored close, and closes the answer
  // link before Closed is emitted.
  ExitTimer->stop();
  if (FAnswerLink) FAnswerLink->Close();
  event->accept();
  emit Closed();
}

}  // namespace tz8::csv
