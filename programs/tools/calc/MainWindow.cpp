/*
 * Builds the main window and drives its jobs. A window holds at most one TCalcThread at a time,
 * tracked in FCalcThread, and is disabled by SetBusy while the thread runs. The worker's results
 * come back as posted window-message events, which are handled in event() and HandleThreadMessage.
 * A final message clears FCalcThread and restores the idle state. The output grid is edited by
 * drops from the input grid, by row drags, by clicks and by keys. Its form rows are the table
 * widget's rows plus grid::cFIXED_ROWS. In auto-run, a finished job 0 starts job 1 and a finished
 * job 1 closes the window.
 */
#include "MainWindow.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "CalcStart.h"
#include "CalcTexts.h"
#include "Exceptions.h"
#include "Files.h"
#include "Grid.h"
#include "HelpWindow.h"
#include "KeldaDlg.h"
#include "KeldaRegSettings.h"
#include "WinTools.h"
#include "WindowMessage.h"

namespace tz8::calc {

// Only HandleThreadMessage (1, when job 1 reports done) and JobFailed (0, for any failure) write
// it, so a successful open leaves the previous value in place.
int CalcExitCode = 0;

namespace {

// Period of the retries in closeEvent: while a job runs, the window tries to close again every
// second.
constexpr int cEXIT_TIMER_MS = 1000;
constexpr int cAUTORUN_WIDTH = 500;
// Column 0 holds the curve number; columns 1 to cFORMULA_COL are the text cells (module, sensor,
// unit, formula).
constexpr int cFORMULA_COL = 4;
// Both formats carry a form row as decimal text; having two formats lets AcceptsDrag tell an input
// curve being dropped from an output row being moved.
const char cMIME_IN_ROW[] = "application/x-tz8-calc-input-row";
const char cMIME_OUT_ROW[] = "application/x-tz8-calc-output-row";

// Data row (counted with the header as 0) under a point of the grid's viewport, or -1.
int RowAt(const QTableWidget& grid, const QPoint& viewportPos) {
  const int r = grid.rowAt(viewportPos.y());
  // rowAt gives -1 for a point below the last row, and that -1 is passed on unchanged rather than
  // shifted.
  return r < 0 ? -1 : r + grid::cFIXED_ROWS;
}

// exec runs until the drop ends, and the QDrag takes ownership of the mime data; whether the
// result is a move or a copy is left to the target.
void StartRowDrag(QTableWidget* grid, const char* mime, int row) {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(mime), QByteArray::number(row));
  auto* drag = new QDrag(grid);
  drag->setMimeData(data);
  drag->exec(Qt::MoveAction | Qt::CopyAction);
}

}  // namespace

// ---- the grids --------------------------------------------------------------------------------------------------

void TInGrid::mousePressEvent(QMouseEvent* event) {
  QTableWidget::mousePressEvent(event);
  // The base handler runs first so the press still selects; only a left press on a data row arms a
  // drag.
  FDragRow = event->button() == Qt::LeftButton ? RowAt(*this, event->position().toPoint()) : -1;
  FPressPos = event->position().toPoint();
}

void TInGrid::mouseMoveEvent(QMouseEvent* event) {
  // FDragRow is reset before exec, so mouse moves that arrive after the drop cannot start a second
  // drag from the same press.
  if (FDragRow > 0 && (event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
    const int row = FDragRow;
    FDragRow = -1;
    StartRowDrag(this, cMIME_IN_ROW, row);
    return;
  }
  QTableWidget::mouseMoveEvent(event);
}

TOutGrid::TOutGrid(TForm1* form, QWidget* parent) : QTableWidget(parent), FForm(form) { setAcceptDrops(true); }

void TOutGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const int row = RowAt(*this, pos);
  const int col = columnAt(pos.x());
  FDragRow = -1;
  // A right click on the number cell selects it and opens the delete menu without the base
  // handler. This happens only while the grid holds curves, so the empty row of a cleared grid
  // offers nothing.
  if (row > 0 && col == 0 && event->button() == Qt::RightButton && FForm->OutHasCurves()) {
    setCurrentCell(row - grid::cFIXED_ROWS, 0);
    FForm->ShowDeletePopup(row, event->globalPosition().toPoint());
    return;
  }
  // The header already set NoEditTriggers, so this is the only place a click starts editing; it
  // too needs curves to be present.
  if (row > 0 && col >= 1 && col <= cFORMULA_COL && event->button() == Qt::LeftButton && FForm->OutHasCurves()) {
    // A left click on a text cell edits it at once.
    setCurrentCell(row - grid::cFIXED_ROWS, col);
    editItem(item(row - grid::cFIXED_ROWS, col));
    return;
  }
  // Column 0 or another button: leave editing and select the cell; the number cell can be dragged to move its row.
  QTableWidget::mousePressEvent(event);
  // Only the number cell arms a row move, and it does so after the base handler has selected the
  // cell.
  if (row > 0 && col == 0 && event->button() == Qt::LeftButton && FForm->OutHasCurves()) {
    FDragRow = row;
    FPressPos = pos;
  }
}

void TOutGrid::mouseMoveEvent(QMouseEvent* event) {
  if (FDragRow > 0 && (event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
    const int row = FDragRow;
    FDragRow = -1;
    StartRowDrag(this, cMIME_OUT_ROW, row);
    return;
  }
  QTableWidget::mouseMoveEvent(event);
}

void TOutGrid::keyPressEvent(QKeyEvent* event) {
  // Keys reach the grid itself only while no cell is edited.
  if (event->key() == Qt::Key_Delete && FForm->OutHasCurves() && currentRow() >= 0) {
    FForm->DeleteCurve(currentRow() + grid::cFIXED_ROWS);
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void TOutGrid::focusOutEvent(QFocusEvent* event) {
  QTableWidget::focusOutEvent(event);
  // Leaving the grid (not for its own cell editor) clears its selection.
  QWidget* focus = QApplication::focusWidget();
  // The cell editor is a child of the grid, so focus moving into it keeps the selection; focus
  // going anywhere else clears it.
  if (focus == nullptr || !isAncestorOf(focus)) grid::ClearSelection(*this);
}

bool TOutGrid::AcceptsDrag(const QDropEvent* event) const {
  // Drops are refused from any other source or format, for example a row dragged from sgdIn to
  // sgdIn's own drop or an out-row format arriving from another widget.
  if (event->source() == FForm->sgdIn && event->mimeData()->hasFormat(QString::fromLatin1(cMIME_IN_ROW))) return true;
  return event->source() == this && event->mimeData()->hasFormat(QString::fromLatin1(cMIME_OUT_ROW));
}

void TOutGrid::dragEnterEvent(QDragEnterEvent* event) {
  if (AcceptsDrag(event))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TOutGrid::dragMoveEvent(QDragMoveEvent* event) {
  if (AcceptsDrag(event))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TOutGrid::dropEvent(QDropEvent* event) {
  if (!AcceptsDrag(event)) {
    event->ignore();
    return;
  }
  // Drops reach the grid through its viewport: the position is in viewport coordinates.
  const int target = RowAt(*this, event->position().toPoint());
  if (event->source() == this) {
    const int from = event->mimeData()->data(QString::fromLatin1(cMIME_OUT_ROW)).toInt();
    // A drop below the last row (target -1) moves the row to the end. For example, with 3 curves
    // RowCount is 4 and the target becomes 3; MoveOutRow clamps any other value.
    FForm->MoveOutRow(from, target < 0 ? grid::RowCount(*this) - 1 : target);
  } else {
    // Here target -1 is passed through, and DropInputRow appends the curve.
    FForm->DropInputRow(event->mimeData()->data(QString::fromLatin1(cMIME_IN_ROW)).toInt(), target);
  }
  event->acceptProposedAction();
}

// ---- the window -------------------------------------------------------------------------------------------------

TForm1::TForm1(const QStringList& arguments, QWidget* parent) : QMainWindow(parent) {
  // The channel sets are shared pointers handed to each worker, so a running job and the window
  // both keep them alive.
  FInChannels = std::make_shared<TCalcChannels>();
  FOutChannels = std::make_shared<TCalcChannels>();
  BuildControls();
  LoadLanguageRes();
  SetupGrids();
  // Template dialogs start at the remembered template file if it still exists, otherwise in the
  // data file folder.
  FsTemplateFile = IsExistingFile(RegGeneral.sRegTemplateFile) ? RegGeneral.sRegTemplateFile : RegGeneral.sRegFileDir;
  setWindowTitle(QStringLiteral("Log-Tz8 Calc ") + GetLanguageText(rsVersionPrefix) +
                 GetVersionString(QCoreApplication::applicationFilePath()));
  SetApplicationTitle(QStringLiteral("Calc "), this);
  KeldaDlg.SetMainForm(this);
  FInChannels->sFilename = GetFileFolder(RegGeneral.sRegFileDir);
  FOutChannels->sFilename = FInChannels->sFilename;
  SetIdle();

  // The command line may fill FSettings. In auto-run, the output grid is built from
  // FSettings.CalcList before the input is opened, so that StartCalc can read the curves once job
  // 0 is done.
  const TCalcStart start =
      ResolveCommandLine(arguments, FSettings, RegGeneral.sRegTemplateExt, RegGeneral.sRegTemplateFile);
  if (start.bAutoRun) {
    FbAutoRun = true;
    FsAutoSaveFile = start.sOutput;
    SetAutoRunLayout();
    FillOutGridFromList();
    OpenFile(start.sInput);
  }
}

TForm1::~TForm1() {
  // A worker still running ends on the channel sets it shares; it is asked to stop and awaited (bounded).
  if (FCalcThread && FCalcThread->isRunning()) {
    FCalcThread->Terminate();
    FCalcThread->wait(QDeadlineTimer(30000));
  }
}

void TForm1::BuildControls() {
  menTemplate = menuBar()->addMenu(QString());
  menRead = menTemplate->addAction(QString());
  menWrite = menTemplate->addAction(QString());
  menTemplate->addSeparator();
  menDelete = menTemplate->addAction(QString());
  menHelp = menuBar()->addAction(QString());
  PopupMenu1 = new QMenu(this);
  menDeleteLine = PopupMenu1->addAction(QString());

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  Splitter1 = new QSplitter(Qt::Horizontal, central);
  pnlIn = new QWidget(Splitter1);
  auto* inLayout = new QVBoxLayout(pnlIn);
  inLayout->setContentsMargins(0, 0, 0, 0);
  FInCaption = new QLabel(pnlIn);
  sgdIn = new TInGrid(pnlIn);
  inLayout->addWidget(FInCaption);
  inLayout->addWidget(sgdIn, 1);
  pnlOut = new QWidget(Splitter1);
  auto* outLayout = new QVBoxLayout(pnlOut);
  outLayout->setContentsMargins(0, 0, 0, 0);
  FOutCaption = new QLabel(pnlOut);
  sgdOut = new TOutGrid(this, pnlOut);
  outLayout->addWidget(FOutCaption);
  outLayout->addWidget(sgdOut, 1);
  Splitter1->addWidget(pnlIn);
  Splitter1->addWidget(pnlOut);
  Splitter1->setStretchFactor(0, 2);
  Splitter1->setStretchFactor(1, 3);

  pnlBottom = new QWidget(central);
  auto* bottom = new QHBoxLayout(pnlBottom);
  bottom->setContentsMargins(0, 0, 0, 0);
  btnOpen = new QPushButton(pnlBottom);
  btnCalc = new QPushButton(pnlBottom);
  FStatusLabel = new QLabel(pnlBottom);
  Edit1 = new QLineEdit(pnlBottom);
  Edit1->setReadOnly(true);
  btnClose = new QPushButton(pnlBottom);
  btnCancel = new QPushButton(pnlBottom);  // at the close button's place; only one of them is visible
  bottom->addWidget(btnOpen);
  bottom->addWidget(btnCalc);
  bottom->addWidget(FStatusLabel);
  bottom->addWidget(Edit1, 1);
  bottom->addWidget(btnClose);
  bottom->addWidget(btnCancel);
  layout->addWidget(Splitter1, 1);
  layout->addWidget(pnlBottom);
  setCentralWidget(central);
  resize(900, 480);

  HelpForm = new TForm2(this);
  ExitTimer = new QTimer(this);
  ExitTimer->setInterval(cEXIT_TIMER_MS);
  // Each tick calls close again, so closeEvent is retried until no job remains.
  connect(ExitTimer, &QTimer::timeout, this, &QWidget::close);

  connect(btnOpen, &QPushButton::clicked, this, &TForm1::btnOpenClick);
  connect(btnCalc, &QPushButton::clicked, this, &TForm1::btnCalcClick);
  connect(btnCancel, &QPushButton::clicked, this, &TForm1::btnCancelClick);
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
  connect(menRead, &QAction::triggered, this, &TForm1::ReadTemplate);
  connect(menWrite, &QAction::triggered, this, &TForm1::WriteTemplate);
  connect(menDelete, &QAction::triggered, this, &TForm1::DeleteAllCurves);
  connect(menHelp, &QAction::triggered, this, [this] {
    HelpForm->show();
    HelpForm->raise();
  });
  // Evaluated every time the menu opens, so Write and Delete are enabled only while curves exist.
  connect(menTemplate, &QMenu::aboutToShow, this, [this] {
    menWrite->setEnabled(FOutHasCurves);
    menDelete->setEnabled(FOutHasCurves);
  });
}

void TForm1::LoadLanguageRes() {
  menTemplate->setTitle(GetLanguageText(rsTemplate));
  menRead->setText(GetLanguageText(rsTemplateRead));
  menWrite->setText(GetLanguageText(rsTemplateWrite));
  menDelete->setText(GetLanguageText(rsDeleteCurves));
  menHelp->setText(GetLanguageText(rsHelp));
  FInCaption->setText(GetLanguageText(rsReadCurves));
  FOutCaption->setText(GetLanguageText(rsWriteCurves));
  btnOpen->setText(GetLanguageText(rsOpen));
  btnCalc->setText(GetLanguageText(rsCalculate));
  FStatusLabel->setText(GetLanguageText(rsStatus));
  btnClose->setText(GetLanguageText(rsExit));
  btnCancel->setText(GetLanguageText(rsCancel));
  HelpForm->LoadLanguageRes();
}

void TForm1::SetupGrids() {
  const QStringList inHeaders = {GetLanguageText(rsCurve), GetLanguageText(rsModul), GetLanguageText(rsSensor),
                                 GetLanguageText(rsUnit)};
  sgdIn->setColumnCount(4);
  sgdIn->setHorizontalHeaderLabels(inHeaders);
  sgdIn->verticalHeader()->hide();
  sgdIn->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgdIn->setSelectionMode(QAbstractItemView::SingleSelection);
  sgdIn->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgdIn->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  sgdIn->horizontalHeader()->setStretchLastSection(true);
  sgdIn->setColumnWidth(0, 50);
  // Both grids use the same row height, the font height plus 8 pixels.
  const int rowHeight = sgdIn->fontMetrics().height() + 8;
  sgdIn->verticalHeader()->setDefaultSectionSize(rowHeight);
  grid::ClearGrid(*sgdIn);

  sgdOut->setColumnCount(5);
  sgdOut->setHorizontalHeaderLabels(inHeaders + QStringList{GetLanguageText(rsFormula)});
  sgdOut->verticalHeader()->hide();
  sgdOut->setSelectionBehavior(QAbstractItemView::SelectItems);
  sgdOut->setSelectionMode(QAbstractItemView::SingleSelection);
  sgdOut->setEditTriggers(QAbstractItemView::NoEditTriggers);  // editing starts at the first click (TOutGrid)
  sgdOut->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  sgdOut->horizontalHeader()->setStretchLastSection(true);  // the formula takes the width the others leave
  sgdOut->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sgdOut->setColumnWidth(0, 50);
  sgdOut->verticalHeader()->setDefaultSectionSize(rowHeight);
  grid::ClearGrid(*sgdOut);
  // Leaving an edited formula cell (another cell, another control, Enter or Escape) normalises it.
  connect(sgdOut->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
    // Editing only starts after setCurrentCell, so the current cell is the one that was edited;
    // edits of the other columns are left as typed.
    if (sgdOut->currentColumn() == cFORMULA_COL) NormalizeFormula(sgdOut->currentRow() + grid::cFIXED_ROWS);
  });
}

void TForm1::SetAutoRunLayout() {
  menuBar()->hide();
  Splitter1->hide();
  btnOpen->hide();
  btnCalc->hide();
  setMinimumSize(0, 0);
  // Only the bottom bar stays visible, and the window is sized to its height hint plus 20 pixels.
  resize(cAUTORUN_WIDTH, pnlBottom->sizeHint().height() + 20);
}

// ---- states -----------------------------------------------------------------------------------------------------

void TForm1::UpdateIdleState() {
  // While a job runs, SetBusy's disabled controls must stay disabled; they are updated again from
  // SetIdle.
  if (FBusy) return;
  const bool hasInput = FInChannels->Count() > 0;
  sgdIn->setEnabled(hasInput);
  // Calculating needs both a read channel list and at least one curve to write.
  btnCalc->setEnabled(hasInput && FOutHasCurves);
}

void TForm1::SetIdle() {
  FBusy = false;
  btnOpen->setEnabled(true);
  btnCancel->hide();
  btnClose->show();
  pnlIn->setEnabled(true);
  pnlOut->setEnabled(true);
  UpdateIdleState();
}

void TForm1::SetBusy() {
  FBusy = true;
  btnOpen->setEnabled(false);
  btnCalc->setEnabled(false);
  btnClose->hide();
  btnCancel->show();
  pnlIn->setEnabled(false);
  pnlOut->setEnabled(false);
}

// ---- jobs -------------------------------------------------------------------------------------------------------

void TForm1::StartJob(int mode) {
  // The window is disabled before the worker starts, so no grid edit or second job can begin while
  // it uses the channel sets.
  SetBusy();
  // The QPointer also becomes null once the thread deletes itself, and the final message handlers
  // set it to null explicitly.
  FCalcThread = TCalcThread::Create(this, mode, FInChannels, FOutChannels);
}

void TForm1::OpenFile(const QString& sFile) {
  // Only one job at a time: any call while a thread exists is ignored.
  if (FCalcThread) return;
  grid::ClearGrid(*sgdIn);
  FInChannels->Clear();
  FInChannels->sFilename = sFile;
  StartJob(0);
}

void TForm1::StartCalc(const QString& sFile) {
  if (FCalcThread) return;
  // The output set is rebuilt from the grid on every calculation, with its creator fields emptied.
  FOutChannels->Clear();
  FOutChannels->sFilename = sFile;
  FOutChannels->sKeldaName.clear();
  FOutChannels->sKeldaSN.clear();
  FOutChannels->sKeldaRev.clear();
  // Without curves, the output set stays empty when job 1 starts; this path is reachable in
  // auto-run with an empty template list.
  if (FOutHasCurves) {
    for (int row = 1; row < grid::RowCount(*sgdOut); ++row) {
      TCalcChannel& c = FOutChannels->Add();
      c.sModul = grid::Cell(*sgdOut, 1, row);
      c.sSensor = grid::Cell(*sgdOut, 2, row);
      c.sUnit = grid::Cell(*sgdOut, 3, row);
      // Every '=' becomes a space before trimming. For example, "= A+B" gives "A+B", and "A==B"
      // gives "A  B".
      c.sFormel = grid::Cell(*sgdOut, cFORMULA_COL, row).replace(u'=', u' ').trimmed();
    }
  }
  StartJob(1);
}

void TForm1::btnOpenClick() {
  QString sFile;
  // The dialog starts at the current input path; cancelling it leaves everything unchanged.
  if (!KeldaDlg.OpenKeldaFile(FInChannels->sFilename, sFile)) return;
  OpenFile(sFile);
}

void TForm1::btnCalcClick() {
  QString sFile;
  if (!KeldaDlg.SaveKeldaFile(FInChannels->sFilename, true, sFile)) return;
  StartCalc(sFile);
}

void TForm1::btnCancelClick() {
  if (FCalcThread) {
    FCalcThread->Terminate();
    return;
  }
  // With no job running, Cancel only beeps and restores the idle state.
  QApplication::beep();
  SetIdle();
}

bool TForm1::event(QEvent* event) {
  if (event->type() == TWindowMessage::EventType()) {
    const auto* m = static_cast<TWindowMessage*>(event);
    // Every window-message event is consumed here, even one that is not WM_FILETHREAD.
    if (m->Msg == WM_FILETHREAD) HandleThreadMessage(static_cast<int>(m->WParam), m->LParam);
    return true;
  }
  return QMainWindow::event(event);
}

void TForm1::HandleThreadMessage(int wParam, qintptr lParam) {
  switch (wParam) {
    case cMSG_DONE:
      FCalcThread = nullptr;
      // lParam is the job number: 0 means a channel list was read; any other value is taken as a
      // finished calculation.
      if (lParam == 0) {
        FillInGrid();
        SetStatus(GetLanguageText(rsFileOpened));
        SetIdle();
        // Auto-run chain: once the input's channels are known, the calculation into the command
        // line's output starts at once.
        if (FbAutoRun) StartCalc(FsAutoSaveFile);
      } else {
        // A nonzero CalcErrors.Math selects the text that reports that count instead of the plain
        // success text.
        SetStatus(CalcErrors.Math > 0 ? FormatText(rsCalcWithErrors, QString::number(CalcErrors.Math))
                                      : GetLanguageText(rsCalcOk));
        CalcExitCode = 1;
        SetIdle();
        if (FbAutoRun) close();
      }
      return;
    case cMSG_ERROR:
      JobFailed(static_cast<int>(lParam));
      return;
    case cMSG_BLOCKS_READ:
      SetStatus(FormatText(rsBlockRead, QString::number(lParam)));
      return;
    case cMSG_POINTS:
      SetStatus(FormatText(rsValueCalc, QString::number(lParam)));
      return;
    case cMSG_BLOCKS_WRITTEN:
      SetStatus(FormatText(rsBlockWritten, QString::number(lParam)));
      return;
    default:
      return;
  }
}

void TForm1::SetStatus(const QString& text) {
  Edit1->setText(text);
  Edit1->setCursorPosition(0);  // a long text shows its beginning
}

void TForm1::JobFailed(int code) {
  FCalcThread = nullptr;
  CalcExitCode = 0;
  // A cancel shows only a status text, never a dialog, and sets the exit code to 0 like any
  // failure.
  if (code == cERR_CANCEL) {
    SetStatus(GetLanguageText(rsAborted));
    SetIdle();
    if (FbAutoRun) close();
    return;
  }
  QString text;
  // Formula and variable errors name the curve counted from 1: CalcErrors.nChannel 2 shows as
  // curve 3.
  if (code == cERR_CALC && CalcErrors.nType == ceFormula)
    text = FormatText(rsFormulaError, QString::number(CalcErrors.nChannel + 1));
  else if (code == cERR_CALC && CalcErrors.nType == ceVariable)
    text = FormatText(rsVariableError, QString::number(CalcErrors.nChannel + 1));
  else
    text = GetDeviceErrorText(code);
  SetStatus(text);
  // In auto-run there is no message box, so the window can close without waiting for the user.
  if (!FbAutoRun) KeldaDlg.ShowErrMsg(text);
  SetIdle();
  if (FbAutoRun) close();
}

// ---- grids ------------------------------------------------------------------------------------------------------

void TForm1::FillInGrid() {
  // A cleared grid keeps one data row, so the first channel fills row 1 and each further channel
  // appends a row.
  grid::ClearGrid(*sgdIn);
  for (int i = 0; i < FInChannels->Count(); ++i) {
    if (i > 0) grid::InsertRow(*sgdIn, grid::RowCount(*sgdIn));
    const TCalcChannel& c = FInChannels->GetItem(i);
    const int row = i + 1;
    grid::SetCell(*sgdIn, 0, row, c.sCalcName);
    grid::SetCell(*sgdIn, 1, row, c.sModul);
    grid::SetCell(*sgdIn, 2, row, c.sSensor);
    grid::SetCell(*sgdIn, 3, row, c.sUnit);
  }
  UpdateIdleState();
}

void TForm1::SetOutHasCurves(bool has) {
  FOutHasCurves = has;
  UpdateIdleState();
}

void TForm1::SetOutRow(int row, const QStringList& cells) {
  // cells[0] goes to column 1, because column 0 is reserved for the number.
  for (int c = 0; c < cells.size(); ++c) grid::SetCell(*sgdOut, c + 1, row, cells[c]);
}

// Numbers all rows 1 to n in order and makes each number cell read-only, so only the text cells
// can be edited.
void TForm1::RenumberOut() {
  for (int row = 1; row < grid::RowCount(*sgdOut); ++row) {
    grid::SetCell(*sgdOut, 0, row, QString::number(row));
    if (QTableWidgetItem* item = sgdOut->item(row - grid::cFIXED_ROWS, 0))
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  }
}

void TForm1::DropInputRow(int inputRow, int targetRow) {
  // inputRow is a form row of sgdIn, from 1 to the channel count; anything else is ignored.
  if (inputRow < 1 || inputRow > FInChannels->Count()) return;
  int row;
  if (!FOutHasCurves) {
    grid::ClearGrid(*sgdOut);
    row = 1;
  } else {
    const int count = grid::RowCount(*sgdOut);
    // Target 0 (the header) inserts at 1; -1 appends at count, which is one past the last form
    // row; larger targets are capped at count. For example, with 3 curves (count 4), target 2
    // pushes the old row 2 down and target 9 appends at 4.
    row = targetRow < 1 ? (targetRow == 0 ? 1 : count) : std::min(targetRow, count);
    grid::InsertRow(*sgdOut, row);
  }
  const TCalcChannel& c = FInChannels->GetItem(inputRow - 1);
  // The input's letter name becomes the formula, and NormalizeFormula then turns "A" into "=A".
  SetOutRow(row, {c.sModul, c.sSensor, c.sUnit, c.sCalcName});
  RenumberOut();
  NormalizeFormula(row);
  SetOutHasCurves(true);
}

void TForm1::MoveOutRow(int from, int to) {
  const int count = grid::RowCount(*sgdOut);
  if (!FOutHasCurves || from < 1 || from >= count) return;
  // The target is clamped to an existing curve row before moving.
  to = std::clamp(to, 1, count - 1);
  if (from == to) return;
  QStringList cells;
  for (int c = 1; c <= cFORMULA_COL; ++c) cells << grid::Cell(*sgdOut, c, from);
  // The row is deleted before the insert, so to counts in the shortened list. For example, with 3
  // curves, moving 1 to 3 removes row 1 and inserts at 3, which makes that curve the last one.
  grid::DeleteRow(*sgdOut, from);
  grid::InsertRow(*sgdOut, to);
  SetOutRow(to, cells);
  RenumberOut();
}

void TForm1::DeleteCurve(int row) {
  if (!FOutHasCurves || row < 1 || row >= grid::RowCount(*sgdOut)) return;
  // RowCount 2 means one curve: instead of deleting the only data row, the grid is cleared to its
  // empty row and the curve flag drops.
  if (grid::RowCount(*sgdOut) == 2) {
    grid::ClearGrid(*sgdOut);
    SetOutHasCurves(false);
    return;
  }
  grid::DeleteRow(*sgdOut, row);
  RenumberOut();
}

void TForm1::NormalizeFormula(int row) {
  if (row < 1 || row >= grid::RowCount(*sgdOut)) return;
  QString text = grid::Cell(*sgdOut, cFORMULA_COL, row);
  text.replace(u'=', u' ');
  // Every '=' becomes a space, then exactly one is put in front. For example, "==A+1 " gives
  // "=A+1".
  grid::SetCell(*sgdOut, cFORMULA_COL, row, u'=' + text.trimmed());
}

void TForm1::ShowDeletePopup(int row, const QPoint& globalPos) {
  menDeleteLine->setText(QStringLiteral("Kurve ") + QString::number(row) + QStringLiteral(" löschen"));
  // The previous row's connection is dropped so that the action deletes only the row captured for
  // this pop-up.
  menDeleteLine->disconnect();
  connect(menDeleteLine, &QAction::triggered, this, [this, row] { DeleteCurve(row); });
  PopupMenu1->popup(globalPos);
}

void TForm1::FillOutGridFromList() {
  grid::ClearGrid(*sgdOut);
  const TMseCalcList& list = FSettings.CalcList;
  for (int i = 0; i < list.Count(); ++i) {
    if (i > 0) grid::InsertRow(*sgdOut, grid::RowCount(*sgdOut));
    const TMseCalc& calc = *list.GetItem(i);
    SetOutRow(i + 1, {calc.sModulName.Value, calc.sChannelName.Value, calc.sUnit.Value, calc.sFormula.Value});
  }
  // With an empty list the grid stays cleared and unnumbered.
  if (list.Count() > 0) RenumberOut();
  SetOutHasCurves(list.Count() > 0);
}

// ---- templates --------------------------------------------------------------------------------------------------

void TForm1::ReadTemplate() {
  QString sFile;
  if (!KeldaDlg.OpenMseFile(FsTemplateFile, sFile)) return;
  // Pending events are handled once the dialog closes, before the template is read.
  QCoreApplication::processEvents();
  FsTemplateFile = sFile;
  // Appended to what the list holds already (the command line's template, the last writing or reading).
  FSettings.OpenCalcFile(sFile);
  FillOutGridFromList();
}

void TForm1::WriteTemplate() {
  if (!FOutHasCurves) return;
  QString sFile;
  if (!KeldaDlg.SaveMseFile(FsTemplateFile, false, sFile)) return;
  QCoreApplication::processEvents();
  // The list is replaced by the grid's curves, so a later ReadTemplate appends to exactly what was
  // written.
  FSettings.CalcList.Clear();
  for (int row = 1; row < grid::RowCount(*sgdOut); ++row) {
    TMseCalc* calc = FSettings.CalcList.Add();
    calc->sModulName.Value = grid::Cell(*sgdOut, 1, row);
    calc->sChannelName.Value = grid::Cell(*sgdOut, 2, row);
    calc->sUnit.Value = grid::Cell(*sgdOut, 3, row);
    calc->sFormula.Value = grid::Cell(*sgdOut, cFORMULA_COL, row);
  }
  // A failed save is reported in a dialog; the list keeps the grid's curves either way.
  if (!FSettings.SaveCalcFile(sFile)) KeldaDlg.ShowErrMsg(FormatText(rsOutputFailed, sFile));
}

void TForm1::DeleteAllCurves() {
  grid::ClearGrid(*sgdOut);
  SetOutHasCurves(false);
  // The settings list is emptied too, so the next ReadTemplate starts from nothing.
  FSettings.CalcList.Clear();
}

// ---- closing ----------------------------------------------------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event) {
  if (FCalcThread) {
    // While a job runs every close is refused; the first asks it to stop, and the exit timer closes again every
    // second until the job's final message has arrived.
    if (!ExitTimer->isActive()) {
      FCalcThread->Terminate();
      ExitTimer->start();
    }
    event->ignore();
    return;
  }
  // No job remains, so the retry timer is stopped before the window accepts the close.
  ExitTimer->stop();
  HelpForm->close();
  event->accept();
  // Emitted only for an accepted close, never for one refused while a job runs.
  emit Closed();
}

}  // namespace tz8::calc
