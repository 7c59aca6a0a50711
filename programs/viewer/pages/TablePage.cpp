/*
 * Shows the open file's data window as a grid, with one time column, one column per curve and a
 * hidden last column. TTableModel reads every cell from the model. Grid row 0 is the header, grid
 * row 1 is a dummy row kept just above the view, and window row n is grid row n + cTopRow. The
 * grid itself never scrolls. Buttons, keys, wheel, arrows past an edge, the scroll bar and the
 * go-to dialog all go through Move: it turns the chart's repaint off, moves the model's first row,
 * and on leaving turns repaint back on and makes the shown rows. KeepTopRow then resets the grid's
 * scroll position to the dummy row.
 */
#include "TablePage.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "DataBase.h"
#include "GoToDialog.h"
#include "KeldaDateTime.h"
#include "LanguageText.h"
#include "SymbolIcons.h"

namespace tz8::viewer {

namespace {

// The grid row that shows the window's first row (grid row 1 is the dummy row above it).
constexpr int cTopRow = 2;
// The time text that sets the width of the time column: 31 December 2008 in date/time kind 1.
const TDateTime cSampleTime = EncodeDateTime(2008, 12, 31);

// The icons of the move buttons: triangles pointing up or down, with a bar for first and end.
QIcon MoveIcon(bool up, int triangles, bool bar) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 40));
  // Two stacked triangles are 5 pixels high, spaced 6 apart from a top of 3: the second spans y 9
  // to 14. A single triangle is 6 high from 5, moved to 7 under an upper bar (bar at y 2 to 4) or
  // to 4 above a lower bar (bar at y 13 to 15).
  const int height = triangles == 2 ? 5 : 6;
  int top = triangles == 2 ? 3 : 5;
  if (bar) top += up ? 2 : -1;
  for (int i = 0; i < triangles; ++i) {
    const int y = top + i * (height + 1);
    QPainterPath path;
    if (up) {
      path.moveTo(8, y);
      path.lineTo(13, y + height);
      path.lineTo(3, y + height);
    } else {
      path.moveTo(3, y);
      path.lineTo(13, y);
      path.lineTo(8, y + height);
    }
    path.closeSubpath();
    p.drawPath(path);
  }
  if (bar) p.drawRect(QRectF(3, up ? 2 : 13, 10, 2));
  return QIcon(pixmap);
}

QToolButton* MakeButton(QWidget* parent, const char* name, const QIcon& icon, const QString& text = {}) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  if (icon.isNull()) {
    b->setText(text);
  } else {
    b->setIcon(icon);
  }
  return b;
}

}  // namespace

// A page move keeps three rows of overlap: 20 displayed rows step by 17; four or fewer step by one
// row.
int TablePageStep(int nDisplayedRows) { return nDisplayedRows > 4 ? nDisplayedRows - 3 : 1; }

// ---------------------------------------------------------------------------------------------------------------
// The grid's data

void TTableModel::Rebuild() {
  const int columns = 2 + (FDataBase ? FDataBase->Curve_Count() : 0);
  // Only a change in the curve count resets the model; otherwise just the headings are asked
  // again, for example after a language change.
  if (columns != FColumns) {
    beginResetModel();
    FColumns = columns;
    endResetModel();
  } else {
    emit headerDataChanged(Qt::Horizontal, 0, FColumns - 1);
  }
}

int TTableModel::rowCount(const QModelIndex& parent) const {
  // The dummy row plus every row the window can hold; rows past the window's data come back as
  // empty texts from the model's getters.
  return parent.isValid() ? 0 : 1 + TDataBase::Table_GetMaxRows();
}

int TTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FColumns; }

QString TTableModel::Table_OnGetCellData(int Row, int Column) const {
  if (!FDataBase || Row == 1 || Column < 0 || Column >= FColumns - 1) return {};
  TDataBase& db = *FDataBase;
  const int curve = Column - 1;
  if (Row == 0) {
    if (Column == 0) return GetLanguageText(rsGotoTime);
    // Curves beyond the configured ones show the file's own name and unit. With a view extension
    // the curve's serial number and a comma lead the heading.
    if (curve >= db.Cfg_Curve_Count()) return db.Curve_NameUnitGet(curve);
    QString heading = db.Cfg_Curve_NameUnitGet(curve);
    if (db.ViewExt != TViewExt::tvxNONE) heading = db.Curve_SNumberGet(curve) + u',' + heading;
    return heading;
  }
  const int row = Row - cTopRow;
  if (Column == 0) {
    // The time of a row the grid asks for first: the row is made as its values would make it.
    if (db.Curve_Count() > 0) db.Table_GetValue(0, row);
    return db.Table_GetTime(row);
  }
  return db.Table_GetValue(curve, row);
}

bool TTableModel::Table_OnGetCellAttributes(int Row, int Column) const {
  if (!FDataBase || Row < cTopRow || Column < 1 || Column >= FColumns - 1) return false;
  // A red background marks only curve cells of window rows, and only while the model shows limits
  // and reports an alarm for that value.
  return FDataBase->ShowLimits() && FDataBase->Table_IsAlarm(Column - 1, Row - cTopRow);
}

QVariant TTableModel::data(const QModelIndex& index, int role) const {
  // While painting is off, neither cells nor headings reach the model, so nothing is read while
  // the model changes its window.
  if (!index.isValid() || FPaintingOff) return {};
  // Model row r is grid row r + 1: model row 0 is the dummy row, model row 1 is the first window
  // row.
  const int row = index.row() + 1;  // the grid row; row 0 is the header
  if (role == Qt::DisplayRole) return Table_OnGetCellData(row, index.column());
  if (role == Qt::BackgroundRole && Table_OnGetCellAttributes(row, index.column())) return QColor(255, 0, 0);
  return {};
}

QVariant TTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || FPaintingOff) return {};
  return Table_OnGetCellData(0, section);
}

// ---------------------------------------------------------------------------------------------------------------
// The grid

TTableGrid::TTableGrid(QWidget* parent) : QTableView(parent) {
  setObjectName(QStringLiteral("otbTable"));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // The grid's own vertical bar is hidden; scbTable beside it scrolls through time instead of
  // rows.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A fixed row height of font height + 6 is what DisplayedRows divides the viewport by.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
}

int TTableGrid::DisplayedRows() const {
  const int rowHeight = verticalHeader()->defaultSectionSize();
  const int rows = rowHeight > 0 ? viewport()->height() / rowHeight : 0;
  // The grid number of the last fully visible row. A 300-pixel viewport with 20-pixel rows fits 15
  // rows, giving 16, so the last shown window row is 14. It never goes past the window's maximum
  // row count.
  return 1 + std::clamp(rows, 0, TDataBase::Table_GetMaxRows());
}

void TTableGrid::keyPressEvent(QKeyEvent* event) {
  if (OnKeyDown && OnKeyDown(event->key())) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TTableGrid::wheelEvent(QWheelEvent* event) {
  const int dy = event->angleDelta().y();
  if (dy != 0 && OnMovePastEdge) {
    // Every wheel step moves the window one row, whatever the size of the delta; turning towards
    // the user goes forward.
    OnMovePastEdge(dy < 0 ? 1 : -1);
    event->accept();
    return;
  }
  QTableView::wheelEvent(event);
}

QModelIndex TTableGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  const QModelIndex current = currentIndex();
  if (current.isValid() && OnMovePastEdge) {
    const int gridRow = current.row() + 1;
    // The arrow keys never leave the shown rows. Up on the first window row moves the window back
    // and the cursor stays on that row; down on the last shown row moves forward and the cursor
    // stays at the bottom.
    if (cursorAction == MoveUp && gridRow <= cTopRow) {
      OnMovePastEdge(-1);
      return model()->index(cTopRow - 1, current.column());
    }
    if (cursorAction == MoveDown && gridRow >= DisplayedRows()) {
      OnMovePastEdge(1);
      return model()->index(DisplayedRows() - 1, current.column());
    }
  }
  return QTableView::moveCursor(cursorAction, modifiers);
}

// ---------------------------------------------------------------------------------------------------------------
// The page

TTablePage::TTablePage(QWidget* parent) : QWidget(parent) {
  otbTable = new TTableGrid(this);
  FModel = new TTableModel(this);
  otbTable->setModel(FModel);
  scbTable = new QScrollBar(Qt::Vertical, this);
  scbTable->setObjectName(QStringLiteral("scbTable"));
  // The scroll bar counts percent of the time from tMin to tMax (see ScrollTime), not rows.
  scbTable->setRange(0, 100);
  scbTable->setPageStep(10);
  scbTable->setSingleStep(1);
  SpeedButton1 = MakeButton(this, "SpeedButton1", MoveIcon(true, 1, true));
  SpeedButton2 = MakeButton(this, "SpeedButton2", MoveIcon(true, 2, false));
  SpeedButton3 = MakeButton(this, "SpeedButton3", MoveIcon(true, 1, false));
  SpeedButton4 = MakeButton(this, "SpeedButton4", MoveIcon(false, 1, false));
  SpeedButton5 = MakeButton(this, "SpeedButton5", MoveIcon(false, 2, false));
  SpeedButton6 = MakeButton(this, "SpeedButton6", MoveIcon(false, 1, true));
  panTableButtons = new QWidget(this);
  spbTableGotoT = MakeButton(panTableButtons, "spbTableGotoT", SymbolIcon(TSymbol::GoToTime));
  spbTableGotoTMin = MakeButton(panTableButtons, "spbTableGotoTMin", SymbolIcon(TSymbol::GoToStart));

  auto* bar = new QHBoxLayout(panTableButtons);
  bar->setContentsMargins(2, 2, 2, 2);
  bar->addWidget(spbTableGotoT);
  bar->addWidget(spbTableGotoTMin);
  bar->addStretch(1);
  auto* side = new QVBoxLayout;
  side->setContentsMargins(0, 0, 0, 0);
  side->setSpacing(0);
  side->addWidget(SpeedButton1);
  side->addWidget(SpeedButton2);
  side->addWidget(SpeedButton3);
  side->addWidget(scbTable, 1, Qt::AlignHCenter);
  side->addWidget(SpeedButton4);
  side->addWidget(SpeedButton5);
  side->addWidget(SpeedButton6);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(2);
  body->addWidget(otbTable, 1);
  body->addLayout(side);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  page->addWidget(panTableButtons);
  page->addLayout(body, 1);

  connect(SpeedButton1, &QToolButton::clicked, this, &TTablePage::GUI_TableGotoFirst);
  connect(SpeedButton2, &QToolButton::clicked, this, &TTablePage::GUI_TableGotoReverseFast);
  connect(SpeedButton3, &QToolButton::clicked, this, &TTablePage::GUI_TableGotoReverse);
  connect(SpeedButton4, &QToolButton::clicked, this, &TTablePage::GUI_TableGotoForward);
  connect(SpeedButton5, &QToolButton::clicked, this, &TTablePage::GUI_TableGotoForwardFast);
  connect(SpeedButton6, &QToolButton::clicked, this, &TTablePage::GUI_TableGotoEnd);
  connect(spbTableGotoT, &QToolButton::clicked, this, &TTablePage::GUI_TableGotoTime);
  connect(spbTableGotoTMin, &QToolButton::clicked, this, &TTablePage::GUI_TableGotoTMin);
  // A released thumb, or a click on an arrow or the track, ends the scroll; a dragged thumb only shows the time.
  connect(scbTable, &QScrollBar::valueChanged, this,
          [this](int position) { GUI_TableScroll(!scbTable->isSliderDown(), position); });
  connect(scbTable, &QScrollBar::sliderReleased, this, [this] { GUI_TableScroll(true, scbTable->value()); });
  connect(otbTable->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int value) { Table_OnTopLeftCellChanging(value + 1); });
  otbTable->OnKeyDown = [this](int key) { return Table_OnKeyDown(key); };
  otbTable->OnMovePastEdge = [this](int direction) { MovePastEdge(direction); };

  LoadLanguageRes();
  TableInit();
}

void TTablePage::LoadLanguageRes() {
  spbTableGotoT->setToolTip(GetLanguageText(rsHintTableGotoT));
  spbTableGotoTMin->setToolTip(GetLanguageText(rsHintTableGotoTMin));
  // Rebuild re-asks the headings, so the time column's heading takes the new language.
  FModel->Rebuild();
}

void TTablePage::SetDataBase(TDataBase* db) {
  FDataBase = db;
  FModel->SetDataBase(db);
  TableInit();
}

void TTablePage::DataBaseAction(int Action) {
  // Action 0 renews the columns. Action 2 stops the grid's updates and the model's answers. Action
  // 1 resumes both and repaints the cells and the header.
  switch (Action) {
    case 0:
      TableInit();
      break;
    case 1:
      FModel->SetPaintingOff(false);
      otbTable->setUpdatesEnabled(true);
      otbTable->viewport()->update();
      otbTable->horizontalHeader()->viewport()->update();
      break;
    case 2:
      FModel->SetPaintingOff(true);
      otbTable->setUpdatesEnabled(false);
      break;
    default:
      break;
  }
}

void TTablePage::TableInit() {
  // The previous update state is restored at the end, so an init that runs while painting is off
  // leaves it off.
  const bool updates = otbTable->updatesEnabled();
  otbTable->setUpdatesEnabled(false);
  FModel->Rebuild();
  const int curves = FDataBase ? FDataBase->Curve_Count() : 0;
  QHeaderView* header = otbTable->horizontalHeader();
  const QString sample = FormatDateTimeByKind(1, cSampleTime);
  // The time column fits the sample text plus 16 pixels of padding; each curve column is 150
  // pixels, and inactive curves are hidden.
  header->resizeSection(0, otbTable->fontMetrics().horizontalAdvance(sample) + 16);
  for (int c = 0; c < curves; ++c) {
    header->resizeSection(c + 1, 150);
    otbTable->setColumnHidden(c + 1, !FDataBase->Curve_IsActive(c));
  }
  // The column after the last curve stays hidden and always shows empty cells.
  otbTable->setColumnHidden(curves + 1, true);
  KeepTopRow();
  otbTable->setUpdatesEnabled(updates);
  otbTable->viewport()->update();
}

void TTablePage::KeepTopRow() {
  QScrollBar* v = otbTable->verticalScrollBar();
  if (v->value() == cTopRow - 1) return;
  // The earlier flag value is saved and restored, so a call nested inside
  // Table_OnTopLeftCellChanging does not clear its guard too early.
  const bool was = FInTopRowChange;
  FInTopRowChange = true;
  v->setValue(cTopRow - 1);
  FInTopRowChange = was;
}

int TTablePage::PageStep() const { return TablePageStep(otbTable->DisplayedRows()); }

void TTablePage::Move(const std::function<void()>& move) {
  if (!FDataBase) return;
  // The destructor runs on every exit after this point, so repaint is turned back on and the shown
  // rows are made even if the move does not return normally.
  struct PaintingOn {
    TTablePage* page;
    ~PaintingOn() {
      page->FDataBase->Repaint(true);
      page->MakeShownRows();
    }
  };
  FDataBase->Repaint(false);
  PaintingOn on{this};
  // The first row is recalculated before the move, so the relative moves below start from the
  // model's current first row.
  FDataBase->Table_RecalcFirstRow();
  move();
}

void TTablePage::MakeShownRows() {
  // What painting the grid would do: the value getters make the rows the grid shows, and no others.
  if (FDataBase && FDataBase->Curve_Count() > 0) FDataBase->Table_GetValue(0, otbTable->DisplayedRows() - 2);
  KeepTopRow();
}

void TTablePage::GUI_TableGotoFirst() {
  Move([this] { FDataBase->Table_SetFirstRow(0); });
}

void TTablePage::GUI_TableGotoReverseFast() {
  Move([this] { FDataBase->Table_MoveFirstRow(-PageStep()); });
}

void TTablePage::GUI_TableGotoReverse() {
  Move([this] { FDataBase->Table_MoveFirstRow(-1); });
}

void TTablePage::MoveOn(int Count) {
  // The window only drops rows when it moves on, and it keeps its last row: the rows passed and the one that
  // becomes the first are made first, also when the grid shows fewer rows than it moves.
  if (FDataBase->Curve_Count() > 0) FDataBase->Table_GetValue(0, Count);
  FDataBase->Table_MoveFirstRow(Count);
}

void TTablePage::GUI_TableGotoForward() {
  Move([this] { MoveOn(1); });
}

void TTablePage::GUI_TableGotoForwardFast() {
  Move([this] { MoveOn(PageStep()); });
}

void TTablePage::GUI_TableGotoEnd() {
  // The window at the last time, then one page back, so that the last rows fill the view.
  Move([this] {
    FDataBase->Table_SetFirstRow(1e10);
    FDataBase->Table_MoveFirstRow(-PageStep());
  });
}

void TTablePage::GUI_TableGotoTMin() {
  Move([this] { FDataBase->Table_SetFirstRow(FDataBase->Axis_MinGet(0)); });
}

void TTablePage::GUI_TableGotoTime() {
  if (!FDataBase) return;
  double time = 0;
  bool ok = false;
  {
    TfrmGoToDlg dialog(window());
    // The X axis type picks the dialog's mode; a cancelled dialog leaves the table where it is.
    ok = dialog.Execute(FDataBase->Cfg_Axis_XTypeGet(), FDataBase->StartTime(), time);
  }
  if (ok) TableGotoTime(time);
}

void TTablePage::TableGotoTime(double Time) {
  Move([this, Time] { FDataBase->Table_SetFirstRow(Time); });
}

double TTablePage::ScrollTime(int Position) const {
  // Linear in the scroll position: with tMin 0, tMax 3600 and position 25, the time is 900.
  return FTable_tMin + (FTable_tMax - FTable_tMin) * Position / 100.0;
}

void TTablePage::GUI_TableScroll(bool bEndScroll, int Position) {
  if (!FDataBase) return;
  // While the thumb is dragged, only the time under it is shown in the status line; the table
  // moves once the scroll ends, and the status line is cleared.
  if (!bEndScroll) {
    emit StatusText(QStringLiteral("X= ") + FDataBase->GetXValueStr(1, ScrollTime(Position)));
    return;
  }
  emit StatusText(QString());
  const double t = ScrollTime(Position);
  Move([this, t] { FDataBase->Table_SetFirstRow(t); });
}

void TTablePage::View_Entered() {
  if (!FDataBase) return;
  otbTable->setFocus();
  ResetScrollRange();
  GUI_TableGotoTMin();
}

void TTablePage::ResetScrollRange() {
  if (!FDataBase) return;
  FDataBase->GetXMinXMax(FTable_tMin, FTable_tMax);
  // The reset to 0 is blocked from sending valueChanged, so it does not start a move of its own
  // before the jump to the axis minimum.
  const QSignalBlocker blocker(scbTable);
  scbTable->setValue(0);
}

bool TTablePage::Table_OnKeyDown(int key) {
  switch (key) {
    case Qt::Key_PageUp:
      GUI_TableGotoReverseFast();
      return true;
    case Qt::Key_PageDown:
      GUI_TableGotoForwardFast();
      return true;
    case Qt::Key_End:
      GUI_TableGotoEnd();
      return true;
    case Qt::Key_Home:
      GUI_TableGotoFirst();
      return true;
    default:
      return false;
  }
}

void TTablePage::MovePastEdge(int direction) {
  if (direction < 0) {
    GUI_TableGotoReverse();
  } else {
    GUI_TableGotoForward();
  }
}

void TTablePage::Table_OnTopLeftCellChanging(int Row) {
  // A scroll back to the top window row, or one made by KeepTopRow itself, is ignored.
  if (FInTopRowChange || Row == cTopRow) return;
  FInTopRowChange = true;
  const QModelIndex current = otbTable->currentIndex();
  const int column = current.isValid() ? current.column() : 0;
  // The direction comes from the current cell, not from the scroll: only a current cell on the
  // dummy row moves the window back. Any other scroll moves it forward, with the cursor on the
  // last shown row.
  const bool up = current.isValid() && current.row() + 1 < cTopRow;
  // The scroll is undone first and the guard is already set, so this setValue does not call back
  // into this method.
  otbTable->verticalScrollBar()->setValue(cTopRow - 1);
  if (up) {
    GUI_TableGotoReverse();
    otbTable->setCurrentIndex(FModel->index(cTopRow - 1, column));
  } else {
    GUI_TableGotoForward();
    otbTable->setCurrentIndex(FModel->index(otbTable->DisplayedRows() - 1, column));
  }
  FInTopRowChange = false;
}

}  // namespace tz8::viewer
