/*
 * Drives the cutter from the window: each run is a TCutJob handed to a TCutterThread by
 * StartThread, whose answer link calls ThreadAnswer in the window's thread. Interactively, Start
 * runs a read pass whose final answer fills the time fields and channel list from the shared
 * TFileInfo, and Continue then runs a cut with the edited window and ticks. Started with a command
 * line, the constructor builds the cut job itself and shows only the status line, and the final
 * answer closes the window. FCutterThread marks a working run, so a new run starts only after the
 * last one's final answer.
 */
#include "MainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "CutterTexts.h"
#include "DateTimeInput.h"
#include "Files.h"
#include "KeldaDateTime.h"
#include "KeldaDlg.h"
#include "KeldaRegSettings.h"
#include "ProgramNames.h"
#include "ValidateEdit.h"
#include "WinTools.h"

namespace tz8::cutter {

// Every answer writes it, status answers with 0, so it holds a result code only once a final
// answer has come; main returns it as the exit code.
uint32_t LastAnswer = 0;

namespace {

// The delay between asking a working run to stop and closing the window a second time.
constexpr int cEXIT_TIMER_MS = 1000;
constexpr int cCOLUMN_CHECK = 0;  // the check box column; then module, sensor, unit

}  // namespace

TForm1::TForm1(const TCutterCommandLine& commandLine, QWidget* parent) : QWidget(parent) {
  BuildControls();
  LoadLanguageRes();
  setWindowTitle(QStringLiteral("Log-Tz8 Cutter ") + GetLanguageText(rsVersionPrefix) +
                 GetVersionString(QCoreApplication::applicationFilePath()));
  SetApplicationTitle(QStringLiteral("Cutter "), this);
  KeldaDlg.SetMainForm(this);

  ExitTimer = new QTimer(this);
  ExitTimer->setInterval(cEXIT_TIMER_MS);
  ExitTimer->setSingleShot(true);
  // The flag makes closeEvent accept this close even if the run has not answered yet.
  connect(ExitTimer, &QTimer::timeout, this, [this] {
    FClosingAgain = true;
    close();
  });
  connect(btnStart, &QPushButton::clicked, this, &TForm1::btnStartClick);
  connect(btnContinue, &QPushButton::clicked, this, &TForm1::btnContinueClick);
  connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
  connect(abtFirstTime, &QPushButton::clicked, this, [this] { AskTime(vedFirstTime); });
  connect(abtLastTime, &QPushButton::clicked, this, [this] { AskTime(vedLastTime); });

  // File dialogs start in the data folder.
  FIn = RegGeneral.sRegFileDir.isEmpty() ? QString() : GetFileFolder(RegGeneral.sRegFileDir);
  FOut = FIn;

  if (commandLine.AutoExit == aeInteractive) {
    SetFullLayout();
    return;
  }
  // bOk false means a time or count argument is not a number; bFloat tells which message fits and
  // sBadArgument holds the text.
  const TCutterNumbers numbers = ReadNumbers(commandLine);
  if (!numbers.bOk) {
    // No cut starts. The message is shown, then the program ends with 1000: a script that started it must not wait
    // for a window nobody closes.
    SetStatusOnlyLayout();
    const QString message = FormatText(numbers.bFloat ? rsNoFloat : rsNoInteger, numbers.sBadArgument);
    Edit1->setText(message);
    // Deferred to the event loop, so the message and close come after main has shown the window
    // and entered exec; the 1000 set here becomes the exit code.
    QTimer::singleShot(0, this, [this, message] {
      KeldaDlg.ShowErrMsg(message);
      LastAnswer = cRESULT_NONE;
      close();
    });
    return;
  }
  FAutoExit = commandLine.AutoExit;
  SetStatusOnlyLayout();
  TCutJob job;
  job.Mode = cmCut;
  // FIn is set too, so the window's input name matches the job's.
  job.sInpFile = FIn = commandLine.sInput;
  job.FirstTime = numbers.FirstTime;
  job.LastTime = numbers.LastTime;
  FOut = commandLine.sOutput;
  if (FAutoExit == aeCutToCsv) {
    // For the CSV hand-over the cut writes a temporary file, and the final output is given as
    // sHandOverFile so the run can refuse it when it is the input.
    job.sOutFile = FTempFile = HandOverTempFile(FOut, RegGeneral.sRegFileExt);
    job.sHandOverFile = FOut;
  } else {
    job.sOutFile = FOut;
  }
  // Without a mask Selection stays empty and the run selects every channel; with one, the list is
  // filled with Count rows from the mask and read back as the selection.
  if (commandLine.bWithMask) {
    SetChannelMask(numbers.Count, commandLine.sMask);
    job.Selection = SelectedChannels();
  }
  StartThread(job);
}

TForm1::~TForm1() {
  // Closing the link releases a worker that waits for an answer; asked to stop, it ends before its next block and
  // closes its files. The window waits for it (bounded), so no cut runs on while the program ends.
  if (FAnswerLink) FAnswerLink->Close();
  // FLastThread turns null once the thread has deleted itself, so only a thread that still exists
  // is stopped and waited for.
  if (FLastThread && FLastThread->isRunning()) {
    FLastThread->Terminate();
    // The wait ends after 30 seconds even if the thread is still running.
    FLastThread->wait(QDeadlineTimer(30000));
  }
}

// Builds two panels: MainPanel with the buttons, the three time fields, the channel list and
// Continue, and StatusPanel with the status line; the layout methods choose which is shown.
void TForm1::BuildControls() {
  auto* top = new QVBoxLayout(this);

  MainPanel = new QWidget(this);
  auto* main = new QVBoxLayout(MainPanel);
  main->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QHBoxLayout;
  btnStart = new QPushButton(MainPanel);
  btnExit = new QPushButton(MainPanel);
  buttons->addWidget(btnStart);
  buttons->addStretch(1);
  buttons->addWidget(btnExit);
  main->addLayout(buttons);

  auto* times = new QGridLayout;
  FStartTimeLabel = new QLabel(MainPanel);
  edtStartTime = new QLineEdit(MainPanel);
  edtStartTime->setReadOnly(true);
  FFirstTimeLabel = new QLabel(MainPanel);
  vedFirstTime = new TValidateEdit(MainPanel);
  vedFirstTime->SetMode(vmFloat);
  abtFirstTime = new QPushButton(QStringLiteral("..."), MainPanel);
  FLastTimeLabel = new QLabel(MainPanel);
  vedLastTime = new TValidateEdit(MainPanel);
  vedLastTime->SetMode(vmFloat);
  abtLastTime = new QPushButton(QStringLiteral("..."), MainPanel);
  // Both "..." buttons are only as wide as their text plus 16 pixels.
  for (QPushButton* b : {abtFirstTime, abtLastTime}) b->setFixedWidth(b->fontMetrics().horizontalAdvance("...") + 16);
  FStartTimeLabel->setBuddy(edtStartTime);
  FFirstTimeLabel->setBuddy(vedFirstTime);
  FLastTimeLabel->setBuddy(vedLastTime);
  times->addWidget(FStartTimeLabel, 0, 0);
  times->addWidget(edtStartTime, 0, 1);
  times->addWidget(FFirstTimeLabel, 1, 0);
  times->addWidget(vedFirstTime, 1, 1);
  times->addWidget(abtFirstTime, 1, 2);
  times->addWidget(FLastTimeLabel, 2, 0);
  times->addWidget(vedLastTime, 2, 1);
  times->addWidget(abtLastTime, 2, 2);
  for (QLineEdit* e : {static_cast<QLineEdit*>(edtStartTime), static_cast<QLineEdit*>(vedFirstTime),
                       static_cast<QLineEdit*>(vedLastTime)})
    e->setMinimumWidth(220);
  // The empty fourth column takes the spare width, so the fields keep their minimum width.
  times->setColumnStretch(3, 1);
  main->addLayout(times);

  ListView1 = new QTreeWidget(MainPanel);
  ListView1->setColumnCount(4);
  ListView1->setRootIsDecorated(false);
  ListView1->setItemsExpandable(false);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->header()->setSectionsClickable(false);
  ListView1->header()->setSectionsMovable(false);
  ListView1->setMinimumSize(420, 220);
  main->addWidget(ListView1, 1);

  auto* bottom = new QHBoxLayout;
  btnContinue = new QPushButton(MainPanel);
  // Continue stays disabled until a read pass has succeeded.
  btnContinue->setEnabled(false);
  bottom->addStretch(1);
  bottom->addWidget(btnContinue);
  main->addLayout(bottom);

  StatusPanel = new QWidget(this);
  auto* status = new QHBoxLayout(StatusPanel);
  status->setContentsMargins(0, 0, 0, 0);
  Label1 = new QLabel(StatusPanel);
  Edit1 = new QLineEdit(StatusPanel);
  Edit1->setReadOnly(true);
  Edit1->setMinimumWidth(360);
  status->addWidget(Label1);
  status->addWidget(Edit1, 1);

  top->addWidget(MainPanel, 1);
  top->addWidget(StatusPanel);
}

void TForm1::LoadLanguageRes() {
  btnStart->setText(GetLanguageText(rsStart));
  btnExit->setText(GetLanguageText(rsExit));
  btnContinue->setText(GetLanguageText(rsContinue));
  Label1->setText(GetLanguageText(rsStatus));
  FStartTimeLabel->setText(GetLanguageText(rsStartTime));
  FFirstTimeLabel->setText(GetLanguageText(rsFirstTime));
  FLastTimeLabel->setText(GetLanguageText(rsLastTime));
  ListView1->setHeaderLabels(
      {QString(), GetLanguageText(rsModule), GetLanguageText(rsSensor), GetLanguageText(rsUnit)});
  // Column widths are set after the header labels, which create the four sections.
  ListView1->header()->resizeSection(cCOLUMN_CHECK, 32);
  ListView1->header()->resizeSection(1, 130);
  ListView1->header()->resizeSection(2, 160);
}

// The layout is activated before the size hint is read, so the height counts only the status
// panel; the height is then fixed.
void TForm1::SetStatusOnlyLayout() {
  MainPanel->hide();
  StatusPanel->show();
  layout()->activate();
  resize(width(), minimumSizeHint().height());
  setFixedHeight(minimumSizeHint().height());
}

void TForm1::SetFullLayout() {
  MainPanel->show();
  StatusPanel->show();
}

// The first shown size becomes the minimum, so the window cannot shrink below its initial layout.
void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!FMinimumSizeSet) {
    FMinimumSizeSet = true;
    setMinimumSize(size());
  }
}

// One flag per list row in list order, 1 when ticked; after a read pass the rows follow
// TFileInfo::Rows, so flag i belongs to block 3's i-th module name.
TChannelFlags TForm1::SelectedChannels() const {
  TChannelFlags flags;
  flags.reserve(static_cast<size_t>(ListView1->topLevelItemCount()));
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
    flags.push_back(ListView1->topLevelItem(i)->checkState(cCOLUMN_CHECK) == Qt::Checked ? 1 : 0);
  return flags;
}

namespace {

// Each row is user-checkable, with its check box in the first column.
QTreeWidgetItem* NewRow(QTreeWidget* list, bool ticked) {
  auto* item = new QTreeWidgetItem(list);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(cCOLUMN_CHECK, ticked ? Qt::Checked : Qt::Unchecked);
  return item;
}

}  // namespace

void TForm1::SetChannelMask(int count, const QString& mask) {
  ListView1->clear();
  for (uint8_t flag : ChannelMaskFlags(count, mask)) NewRow(ListView1, flag != 0);
}

// The old link is closed before a new one is made, so each thread answers through its own link;
// Info() is kept so the window still has it after the thread deletes itself.
void TForm1::StartThread(const TCutJob& job) {
  if (FCutterThread) return;
  if (FAnswerLink) FAnswerLink->Close();
  FAnswerLink =
      std::make_shared<TAnswerLink>([this](uint32_t Index, const QString& sText) { ThreadAnswer(Index, sText); }, this);
  FCutterThread = TCutterThread::Create(FAnswerLink, job);
  FLastThread = FCutterThread;
  FInfo = FCutterThread->Info();
}

// Index 0 is a status text; any other index is the final answer, which frees the window for a new
// run.
void TForm1::ThreadAnswer(uint32_t Index, const QString& sText) {
  LastAnswer = Index;
  if (Index == 0) {
    Edit1->setText(sText);
    return;
  }
  btnStart->setEnabled(true);
  FCutterThread = nullptr;
  // Only a successful read pass fills the fields and enables Continue.
  if (Index == cRESULT_READ) {
    if (FInfo) ShowFileInfo(*FInfo);
    btnContinue->setEnabled(true);
    return;
  }
  // Every other final answer (a cut, a stop or a failure) clears the fields, so a new cut needs a
  // new read pass; in interactive mode the window stays open.
  ClearFileInfo();
  if (FAutoExit == aeInteractive) return;
  // Only a cut that succeeded is handed to the converter: a failed one would leave an old temporary file.
  if (FAutoExit == aeCutToCsv && Index == cRESULT_CUT) StartConverter();
  close();
}

// Start time and x-type are kept for AskTime; each row starts ticked and gets at most three texts
// in columns 1 to 3, and any further texts are ignored.
void TForm1::ShowFileInfo(const TFileInfo& info) {
  FStartTime = info.StartTime;
  FXType = info.XType;
  edtStartTime->setText(FormatDateTimeByKind(0, info.StartTime));
  vedFirstTime->SetFloatValue(info.FirstTime);
  vedLastTime->SetFloatValue(info.LastTime);
  ListView1->clear();
  for (const QStringList& row : info.Rows) {
    QTreeWidgetItem* item = NewRow(ListView1, true);
    for (int i = 0; i < row.size() && i < 3; ++i) item->setText(i + 1, row[i]);
  }
}

void TForm1::ClearFileInfo() {
  edtStartTime->clear();
  vedFirstTime->clear();
  vedLastTime->clear();
  ListView1->clear();
}

void TForm1::StartConverter() {
  // The temporary cut file and the final output name are passed as the converter's two arguments,
  // in that order.
  StartProgram(GetSuiteProgramPath(TSuiteProgram::Csv), {FTempFile, FOut}, cSW_SHOWNORMAL, 0);
}

// A cancelled dialog changes nothing; otherwise the list is cleared and both buttons stay disabled
// until the final answer.
void TForm1::btnStartClick() {
  if (FCutterThread) return;
  QString sFile;
  if (!KeldaDlg.OpenKeldaFile(FIn, sFile)) return;
  FIn = sFile;
  ListView1->clear();
  btnStart->setEnabled(false);
  btnContinue->setEnabled(false);
  TCutJob job;
  job.Mode = cmOnlyRead;
  job.sInpFile = FIn;
  StartThread(job);
}

// The cut uses the time fields as edited and the list's current ticks; Start is enabled again by
// the final answer, while Continue stays disabled until another read pass succeeds.
void TForm1::btnContinueClick() {
  if (FCutterThread) return;
  QString sFile;
  if (!KeldaDlg.SaveKeldaFile(FOut, true, sFile)) return;
  FOut = sFile;
  btnStart->setEnabled(false);
  btnContinue->setEnabled(false);
  TCutJob job;
  job.Mode = cmCut;
  job.sInpFile = FIn;
  job.sOutFile = FOut;
  job.FirstTime = vedFirstTime->FloatValue();
  job.LastTime = vedLastTime->FloatValue();
  job.Selection = SelectedChannels();
  StartThread(job);
}

// seconds goes to the picker and comes back changed; x-types 0 and 2 use the date picker from the
// start time and 1 the time picker; any other x-type leaves the result at cancel and the field as
// it was.
void TForm1::AskTime(TValidateEdit* field) {
  double seconds = field->FloatValue();
  const QPoint below = field->mapToGlobal(QPoint(0, field->height()));
  int result = mrCancel;
  if (FXType == 0 || FXType == 2)
    result = ShowDateInput(below, seconds, FStartTime);
  else if (FXType == 1)
    result = ShowTimeInput(below, seconds);
  if (result == mrOk) field->SetFloatValue(seconds);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (FCutterThread && !FClosingAgain) {
    // The first close while a run works asks it to stop and closes again a second later.
    FCutterThread->Terminate();
    ExitTimer->start();
    event->ignore();
    return;
  }
  // A close that goes through stops a pending exit timer and closes the link, then Closed tells
  // main to quit.
  ExitTimer->stop();
  if (FAnswerLink) FAnswerLink->Close();
  event->accept();
  emit Closed();
}

}  // namespace tz8::cutter
