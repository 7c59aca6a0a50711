/*
 * Implements the concatenation window and its file grid, which moves a row when it is dragged onto
 * another. The grid holds a header row plus one row per input file. FileNames, SetFileNames,
 * AddFiles and Renumber keep the number column in step with the row order, and UpdateButtons
 * enables the controls from the grid and the output name. Start copies the output and input names
 * into FFiles and creates the worker. The worker reports back through window-message events that
 * event() hands to HandleThreadMessage, and every end of a run goes through SetWait(false). While
 * FbWait is set, row moves and button updates are ignored.
 */
#include "MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ConcatTexts.h"
#include "Exceptions.h"
#include "Grid.h"
#include "KeldaDlg.h"
#include "KeldaRegSettings.h"
#include "WinTools.h"
#include "WindowMessage.h"

namespace tz8::concat {

namespace {

constexpr int cCOL_NUMBER = 0;
constexpr int cCOL_FILE = 1;
// How long a closing window waits for a run it asked to stop (the run checks the request after every block read
// and every record written).
constexpr int cSTOP_WAIT_MS = 30000;
// The two hours the hidden option takes off the first input's start time, in days.
constexpr double cTWO_HOURS = -1.0 / 12.0;

// Names that differ only in case keep their relative order. For example "b", "B", "a" becomes "a",
// "b", "B".
void SortNames(QStringList& names) {
  std::stable_sort(names.begin(), names.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

}  // namespace

// ---- the file grid ----------------------------------------------------------------------------------------------

void TFileGrid::mousePressEvent(QMouseEvent* event) {
  // The base handler runs first, so the press still selects the row. The drag state is reset on
  // every press, so a press with another button, or a press below the last row, never starts a
  // drag.
  QTableWidget::mousePressEvent(event);
  FDragging = false;
  FDragRow = -1;
  if (event->button() != Qt::LeftButton) return;
  const int r = rowAt(event->position().toPoint().y());
  if (r >= 0) {
    // rowAt counts from the first data row. Adding the fixed rows converts it to the grid's
    // numbering, in which the header is row 0.
    FDragRow = r + grid::cFIXED_ROWS;
    FPressPos = event->position().toPoint();
  }
}

void TFileGrid::mouseMoveEvent(QMouseEvent* event) {
  // A drag starts only after the pointer has moved the platform's drag distance (measured as a
  // Manhattan length) with the left button held. A shorter move stays a plain click.
  if (FDragRow >= 0 && (event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - FPressPos).manhattanLength() >= QApplication::startDragDistance())
    FDragging = true;
  if (FDragging) return;  // the selection stays on the dragged row
  QTableWidget::mouseMoveEvent(event);
}

void TFileGrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableWidget::mouseReleaseEvent(event);
  // The state is copied and then cleared before any return, so the next press always starts fresh.
  const bool dragging = FDragging;
  const int from = FDragRow;
  FDragging = false;
  FDragRow = -1;
  if (!dragging || event->button() != Qt::LeftButton) return;
  const int r = rowAt(event->position().toPoint().y());
  // A release below the last data row drops the row onto the last row.
  const int to = r >= 0 ? r + grid::cFIXED_ROWS : grid::RowCount(*this) - 1;
  // A drop onto the row it started from emits nothing.
  if (to != from) emit RowDragged(from, to);
}

// ---- the window -------------------------------------------------------------------------------------------------

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  // The controls must exist before LoadLanguageRes sets their texts.
  BuildControls();
  LoadLanguageRes();
  setWindowTitle(QStringLiteral("Log-Tz8  Concat ") + GetLanguageText(rsVersionPrefix) +
                 GetVersionString(QCoreApplication::applicationFilePath()));
  SetApplicationTitle(QStringLiteral("Concat "), this);
  KeldaDlg.SetMainForm(this);

  connect(btnAdd, &QPushButton::clicked, this, &TForm1::btnAddClick);
  connect(btnSort, &QPushButton::clicked, this, &TForm1::btnSortClick);
  connect(btnDeleteAll, &QPushButton::clicked, this, &TForm1::btnDeleteAllClick);
  connect(btnDeleteLine, &QPushButton::clicked, this, &TForm1::btnDeleteLineClick);
  connect(btnSelect, &QPushButton::clicked, this, &TForm1::btnSelectClick);
  connect(btnStart, &QPushButton::clicked, this, &TForm1::btnStartClick);
  connect(btnStop, &QPushButton::clicked, this, &TForm1::btnStopClick);
  connect(edtOutName, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  // Only the current row is used. A row of -1, meaning no current cell, keeps the remembered row.
  connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (row >= 0) FGridTag = row + grid::cFIXED_ROWS;
    UpdateButtons();
  });
  connect(StringGrid1, &TFileGrid::RowDragged, this, &TForm1::MoveRow);
  // The application-wide signal also reports focus leaving this window, which FocusChanged relies
  // on.
  connect(qApp, &QApplication::focusChanged, this, &TForm1::FocusChanged);
  // This ends in UpdateButtons, so the window opens with sort, delete and start disabled on the
  // empty grid.
  SetWait(false);
}

// Destroying the window stops a running worker and waits for it, with a time limit.
TForm1::~TForm1() { StopThread(true); }

void TForm1::BuildControls() {
  auto* top = new QVBoxLayout(this);

  lblSources = new QLabel(this);
  top->addWidget(lblSources);
  auto* fileButtons = new QHBoxLayout;
  btnAdd = new QPushButton(this);
  btnSort = new QPushButton(this);
  btnDeleteAll = new QPushButton(this);
  btnDeleteLine = new QPushButton(this);
  for (QPushButton* b : {btnAdd, btnSort, btnDeleteAll, btnDeleteLine}) fileButtons->addWidget(b);
  fileButtons->addStretch(1);
  top->addLayout(fileButtons);

  StringGrid1 = new TFileGrid(this);
  StringGrid1->setColumnCount(2);
  // The grid starts with one row. An empty grid keeps that one blank row, which the grid helpers
  // report as empty.
  StringGrid1->setRowCount(1);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid1->horizontalHeader()->setStretchLastSection(true);
  StringGrid1->horizontalHeader()->setSectionsClickable(false);
  StringGrid1->setColumnWidth(cCOL_NUMBER, 40);
  StringGrid1->setWordWrap(false);
  StringGrid1->setTextElideMode(Qt::ElideLeft);  // a long path shows its file name
  top->addWidget(StringGrid1, 1);

  lblDestination = new QLabel(this);
  top->addWidget(lblDestination);
  auto* output = new QHBoxLayout;
  edtOutName = new QLineEdit(this);
  btnSelect = new QPushButton(this);
  output->addWidget(edtOutName, 1);
  output->addWidget(btnSelect);
  top->addLayout(output);

  lblCalculate = new QLabel(this);
  top->addWidget(lblCalculate);
  auto* run = new QHBoxLayout;
  btnStart = new QPushButton(this);
  btnStop = new QPushButton(this);
  Edit2 = new QLineEdit(this);
  Edit2->setReadOnly(true);
  run->addWidget(btnStart);
  run->addWidget(btnStop);
  run->addWidget(Edit2, 1);
  top->addLayout(run);

  // The two-hour option is built but never shown.
  chkTwoHours = new QCheckBox(this);
  chkTwoHours->setVisible(false);
  top->addWidget(chkTwoHours);

  // The window cannot be resized; the grid takes the spare height through its stretch factor.
  setFixedSize(620, 440);
}

void TForm1::LoadLanguageRes() {
  lblSources->setText(GetLanguageText(rsSelectSources));
  lblDestination->setText(GetLanguageText(rsSelectDestination));
  lblCalculate->setText(GetLanguageText(rsCalculate));
  btnAdd->setText(GetLanguageText(rsAdd));
  btnSort->setText(GetLanguageText(rsSort));
  btnDeleteAll->setText(GetLanguageText(rsDeleteAll));
  btnDeleteLine->setText(GetLanguageText(rsDeleteLine));
  btnSelect->setText(GetLanguageText(rsBrowse));
  btnStart->setText(GetLanguageText(rsStart));
  btnStop->setText(GetLanguageText(rsStop));
  chkTwoHours->setText(GetLanguageText(rsTwoHours));
  StringGrid1->setHorizontalHeaderLabels({GetLanguageText(rsNumber), GetLanguageText(rsFile)});
}

// ---- the file grid's rows ---------------------------------------------------------------------------------------

QStringList TForm1::FileNames() const {
  QStringList names;
  // An empty grid gives no names, not the text of its blank row.
  if (grid::IsGridEmpty(*StringGrid1)) return names;
  for (int row = grid::cFIXED_ROWS; row < grid::RowCount(*StringGrid1); ++row)
    names << grid::Cell(*StringGrid1, cCOL_FILE, row);
  return names;
}

void TForm1::SetFileNames(const QStringList& files) {
  grid::ClearGrid(*StringGrid1);
  for (int i = 0; i < files.size(); ++i) {
    const int row = grid::cFIXED_ROWS + i;
    // The cleared grid still has its one row to fill, so only the second and later files need a
    // new row.
    if (i > 0) grid::InsertRow(*StringGrid1, row);
    grid::SetCell(*StringGrid1, cCOL_FILE, row, files[i]);
  }
  Renumber();
}

void TForm1::Renumber() {
  if (grid::IsGridEmpty(*StringGrid1)) return;
  for (int row = grid::cFIXED_ROWS; row < grid::RowCount(*StringGrid1); ++row)
    grid::SetCell(*StringGrid1, cCOL_NUMBER, row, QString::number(row));
  UpdateButtons();
}

void TForm1::AddFiles(QStringList files) {
  if (files.isEmpty()) return;
  // Only the new files are sorted among themselves and appended after the existing rows, which
  // keep their order. For example, existing [c] plus added [b, a] gives [c, a, b].
  SortNames(files);
  for (const QString& f : files) {
    int row = grid::RowCount(*StringGrid1);
    // The first file into an empty grid fills the blank row instead of inserting one.
    if (grid::IsGridEmpty(*StringGrid1))
      row = grid::cFIXED_ROWS;
    else
      grid::InsertRow(*StringGrid1, row);
    grid::SetCell(*StringGrid1, cCOL_FILE, row, f);
  }
  Renumber();
}

void TForm1::MoveRow(int from, int to) {
  // Rows cannot be moved while a run uses the list.
  if (FbWait) return;
  QStringList names = FileNames();
  // The two rows are converted to list indices; out-of-range indices and a move onto the same row
  // are ignored.
  const int f = from - grid::cFIXED_ROWS, t = to - grid::cFIXED_ROWS;
  if (f < 0 || f >= names.size() || t < 0 || t >= names.size() || f == t) return;
  // The name is taken out at f and put back at t. For example, [a, b, c, d] with f=0 and t=2 gives
  // [b, c, a, d].
  names.move(f, t);
  SetFileNames(names);
  // setCurrentCell uses view rows, which equal the list indices.
  StringGrid1->setCurrentCell(t, cCOL_FILE);
}

void TForm1::UpdateButtons() {
  // During a run SetWait owns the enabled states, so nothing here may re-enable a button.
  if (FbWait) return;
  const bool e = grid::IsGridEmpty(*StringGrid1);
  btnDeleteAll->setEnabled(!e);
  btnSort->setEnabled(!e);
  // Deleting a line also needs a remembered row, which is set by selecting in the grid and cleared
  // when another control takes the focus.
  btnDeleteLine->setEnabled(!e && FGridTag >= 1);
  btnStart->setEnabled(!e && !edtOutName->text().isEmpty());
}

void TForm1::FocusChanged(QWidget* /*old*/, QWidget* now) {
  // Entering any other control of this window forgets the remembered row; the delete-line button keeps it, and the
  // grid losing the focus remembers its current row.
  if (now == nullptr || now == btnDeleteLine || !isAncestorOf(now)) {
    if (StringGrid1->currentRow() >= 0) FGridTag = StringGrid1->currentRow() + grid::cFIXED_ROWS;
  } else if (now != StringGrid1) {
    FGridTag = 0;
  }
  UpdateButtons();
}

// ---- buttons ----------------------------------------------------------------------------------------------------

void TForm1::btnAddClick() {
  QStringList chosen;
  // The dialog starts at the last chosen input, otherwise at the folder from the settings. A
  // cancelled dialog or an empty choice changes nothing.
  if (!KeldaDlg.OpenMultipleKeldaFile(FsInDir.isEmpty() ? RegGeneral.sRegFileDir : FsInDir, chosen)) return;
  if (chosen.isEmpty()) return;
  // The path of the first chosen file is kept as the next dialog's starting point.
  FsInDir = chosen.first();
  AddFiles(chosen);
}

void TForm1::btnSortClick() {
  QStringList names = FileNames();
  if (names.isEmpty()) return;
  SortNames(names);
  SetFileNames(names);
}

void TForm1::btnDeleteAllClick() {
  grid::ClearGrid(*StringGrid1);
  grid::ClearSelection(*StringGrid1);
  // With no remembered row, delete-line stays disabled until a row is selected again.
  FGridTag = 0;
  UpdateButtons();
}

void TForm1::btnDeleteLineClick() {
  // Without a remembered row there is nothing to delete.
  if (FGridTag < 1) return;
  grid::DeleteRow(*StringGrid1, FGridTag);
  grid::ClearSelection(*StringGrid1);
  FGridTag = 0;
  Renumber();
  // Renumber returns early on an empty grid without calling UpdateButtons, so this call covers a
  // grid emptied by this delete.
  UpdateButtons();
}

void TForm1::btnSelectClick() {
  const bool fromOut = !FsOutDir.isEmpty();
  // The dialog starts at the last output if one was chosen, otherwise at the last input, otherwise
  // at the folder from the settings.
  const QString start = fromOut ? FsOutDir : !FsInDir.isEmpty() ? FsInDir : RegGeneral.sRegFileDir;
  QString sFile;
  // The second argument is true only when no output has been chosen yet.
  if (!KeldaDlg.SaveKeldaFile(start, !fromOut, sFile)) return;
  FsOutDir = sFile;
  edtOutName->setText(sFile);
}

void TForm1::btnStartClick() {
  // A second start is refused while a worker is still referenced.
  if (FConcatThread || grid::IsGridEmpty(*StringGrid1) || edtOutName->text().isEmpty()) return;
  SetWait(true);
  SetStatus(QStringLiteral("Start.."));
  // FFiles[0] is the output and the inputs follow. The worker's error file index refers to this
  // same list, which RunFailed relies on.
  FFiles = QStringList{edtOutName->text()} + FileNames();
  // The thread works on its own copy of the list.
  FConcatThread = TConcatThread::Create(this, FFiles, chkTwoHours->isChecked() ? cTWO_HOURS : 0.0);
}

void TForm1::btnStopClick() { StopThread(false); }

void TForm1::StopThread(bool bWait) {
  if (!FConcatThread) return;
  // The stop button only requests the stop. The window learns the outcome from the worker's
  // message, while closing also waits up to cSTOP_WAIT_MS.
  FConcatThread->Terminate();
  if (bWait) FConcatThread->wait(QDeadlineTimer(cSTOP_WAIT_MS));
}

void TForm1::SetWait(bool bWait) {
  FbWait = bWait;
  // During a run every button except stop is disabled. The grid stays usable, but MoveRow ignores
  // drags.
  for (QPushButton* b : {btnAdd, btnSort, btnDeleteAll, btnDeleteLine, btnSelect, btnStart}) b->setEnabled(!bWait);
  btnStop->setEnabled(bWait);
  // UpdateButtons must come after FbWait is cleared, because it does nothing while FbWait is set.
  if (!bWait) UpdateButtons();
}

void TForm1::SetStatus(const QString& text) {
  Edit2->setText(text);
  Edit2->setCursorPosition(0);  // a long text shows its beginning
}

// ---- the worker's messages --------------------------------------------------------------------------------------

bool TForm1::event(QEvent* event) {
  // Every window-message event is consumed here, including those with another Msg.
  if (event->type() == TWindowMessage::EventType()) {
    const auto* m = static_cast<TWindowMessage*>(event);
    if (m->Msg == WM_FILETHREAD) HandleThreadMessage(static_cast<int>(m->WParam), m->LParam);
    return true;
  }
  return QWidget::event(event);
}

void TForm1::HandleThreadMessage(int wParam, qintptr lParam) {
  switch (wParam) {
    case cMSG_DONE:
      // Clearing the pointer allows a new start, which btnStartClick refuses while it is set.
      FConcatThread = nullptr;
      SetStatus(GetLanguageText(rsSuccess));
      SetWait(false);
      return;
    case cMSG_ERROR:
      RunFailed(static_cast<int>(lParam));
      return;
    case cMSG_BLOCK_READ:
      // lParam carries the number of the block just read, shown in the status line.
      SetStatus(FormatText(rsBlockRead, QString::number(lParam)));
      return;
    case cMSG_BLOCK_WRITTEN:
      SetStatus(FormatText(rsBlockWritten, QString::number(lParam)));
      return;
    default:
      return;
  }
}

void TForm1::RunFailed(int code) {
  // The pointer is cleared first in every branch, so a new run can start after any failure.
  FConcatThread = nullptr;
  if (code == cERR_CANCEL) {
    SetStatus(GetLanguageText(rsAborted));
  } else if (code == cERR_CONCAT) {
    QApplication::beep();
    QApplication::beep();
    const int index = ConcatErrors.nFile;
    // nFile indexes FFiles, so 0 names the output and 1 the first input. An index outside the list
    // gives an empty name in the message.
    const QString file = index >= 0 && index < FFiles.size() ? FFiles[index] : QString();
    switch (ConcatErrors.nKind) {
      case ceCannotOpen:
        SetStatus(FormatText(rsCannotOpen, file));
        break;
      case ceTooFewFiles:
        SetStatus(GetLanguageText(rsTooFewFiles));
        break;
      case ceTimeOverlap:
        SetStatus(FormatText(rsTimeOverlap, file));
        break;
      case ceNoData:
        SetStatus(GetLanguageText(rsNoData));
        break;
      case ceWriteFailed:
        SetStatus(GetLastExceptionText());  // the file and the system's cause
        break;
      // Any other error kind is reported as damaged input for the indexed file.
      default:
        SetStatus(FormatText(rsInputDamaged, file));
        break;
    }
  } else {
    // Other codes are device errors, shown both in the status line and in a message box.
    const QString text = GetDeviceErrorText(code);
    SetStatus(text);
    KeldaDlg.ShowErrMsg(text);
  }
  SetWait(false);
}

// ---- closing ----------------------------------------------------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event) {
  // Closing is never refused. A run is asked to stop and awaited (bounded): it ends at its next block or record and
  // leaves no output under the output name.
  StopThread(true);
  event->accept();
  // main connects this signal to quit through a queued connection, so the program ends after the
  // close has been handled.
  emit Closed();
}

}  // namespace tz8::concat
