#pragma once
// The table view of the viewer: the open file as rows of one time each, one column per shown curve, limit
// violations in red. The page never holds the file: it shows the model's table window (at most 50 rows, made on
// demand) and turns every scroll, key and go-to request into a move of that window. The grid itself never scrolls
// vertically: its first data row stays on top, and any attempt to scroll becomes a move of the window by one row.
//
// Grid rows: the heading (the grid's header), a dummy row kept scrolled out of sight above the top, then the
// window's rows 0 to 49. The page takes the model through SetDataBase and learns of the model's actions through
// DataBaseAction (0 window set anew, 1 painting on, 2 painting off), which the window that owns the model's action
// callback forwards.
#include <QAbstractTableModel>
#include <QTableView>
#include <QWidget>
#include <functional>

class QScrollBar;
class QToolButton;

namespace tz8::viewer {

class TDataBase;

// The page step of a grid that displays n rows (counting the heading row): n - 3 when n > 4, else 1.
int TablePageStep(int nDisplayedRows);

// The grid's data: column 0 the time, then one column per curve, then a hidden spare column; row 0 the dummy row,
// row r >= 1 the window's row r - 1.
class TTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void SetDataBase(TDataBase* db) { FDataBase = db; }
  // While painting is off (a move or a load under way) the grid gets no data: the window may not fit the curves.
  void SetPaintingOff(bool bOff) { FPaintingOff = bOff; }
  // Takes the model's current curve count (a reset only when the column count changed) and renews the headings.
  void Rebuild();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The cell texts and the red mark of the grid (row 0 the heading, row 1 the dummy row, row r >= 2 the window's
  // row r - 2).
  QString Table_OnGetCellData(int Row, int Column) const;
  bool Table_OnGetCellAttributes(int Row, int Column) const;

 private:
  TDataBase* FDataBase = nullptr;
  int FColumns = 2;
  bool FPaintingOff = false;
};

// The read-only grid: it hands the page keys and the moves past its first and last displayed rows.
class TTableGrid : public QTableView {
  Q_OBJECT
 public:
  explicit TTableGrid(QWidget* parent = nullptr);
  // The page's key handler; true when it took the key.
  std::function<bool(int key)> OnKeyDown;
  // Called when the cursor would leave the displayed rows: -1 above the first data row, +1 below the last.
  std::function<void(int direction)> OnMovePastEdge;
  // The rows the grid displays, counting the heading row (only rows shown in full).
  int DisplayedRows() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
};

class TTablePage : public QWidget {
  Q_OBJECT
 public:
  explicit TTablePage(QWidget* parent = nullptr);

  void SetDataBase(TDataBase* db);
  TDataBase* DataBase() const { return FDataBase; }

  // The model's action callback as far as it concerns the table: 0 TableInit, 1 redraw on, 2 redraw off.
  void DataBaseAction(int Action);
  // Rebuilds the columns from the model's curves (widths, shown and hidden columns, headings).
  void TableInit();
  // Entering the table view: the X range of the shown curves and the scroll bar renewed, the focus on the grid,
  // and the window moved to where the chart's visible range starts.
  void View_Entered();
  // The scroll bar's time range taken anew from the shown curves (entering the view, a file loaded while it shows),
  // the bar at 0.
  void ResetScrollRange();

  // Moves.
  void GUI_TableGotoFirst();
  void GUI_TableGotoReverseFast();
  void GUI_TableGotoReverse();
  void GUI_TableGotoForward();
  void GUI_TableGotoForwardFast();
  void GUI_TableGotoEnd();
  void GUI_TableGotoTMin();
  // Asks for a time with the go-to dialog, then moves the window there.
  void GUI_TableGotoTime();
  // The move of the go-to dialog's answer (seconds from the file start).
  void TableGotoTime(double Time);

  // The scroll bar: while the thumb is dragged only the status text changes; when scrolling ends the window moves
  // to the time of the position.
  void GUI_TableScroll(bool bEndScroll, int Position);
  double ScrollTime(int Position) const;

  // The page step for the rows the grid displays now.
  int PageStep() const;

  TTableGrid* otbTable;
  TTableModel* FModel;
  QScrollBar* scbTable;
  QToolButton* SpeedButton1;  // first
  QToolButton* SpeedButton2;  // back one page
  QToolButton* SpeedButton3;  // back one row
  QToolButton* SpeedButton4;  // on one row
  QToolButton* SpeedButton5;  // on one page
  QToolButton* SpeedButton6;  // end
  // The go-to buttons on the page's own bar (panTableButtons); a window with its own button bar hides that bar.
  QWidget* panTableButtons;
  QToolButton* spbTableGotoT;
  QToolButton* spbTableGotoTMin;
  double FTable_tMin = 0;
  double FTable_tMax = 0;

  // Texts of the current language.
  void LoadLanguageRes();

 signals:
  // The window's status text ("" clears it).
  void StatusText(const QString& text);

 private:
  // A move inside the painting wrap: painting off, curves switched on or off since the window was set renewed,
  // the move, painting on in every case, and the rows the grid shows made.
  void Move(const std::function<void()>& move);
  void MakeShownRows();
  void MoveOn(int Count);
  void KeepTopRow();
  void Table_OnTopLeftCellChanging(int Row);
  bool Table_OnKeyDown(int key);
  void MovePastEdge(int direction);

  TDataBase* FDataBase = nullptr;
  bool FInTopRowChange = false;
};

}  // namespace tz8::viewer
