/*
 * Wraps a QTableWidget in grid row numbers that count cFIXED_ROWS rows ahead of the widget's own
 * rows; each function subtracts them before touching a widget row. SetCell, InsertRow and
 * DeleteRow ignore rows and columns out of range. The grid always keeps at least one row: deleting
 * the only row blanks it, and clearing leaves one blank row, which is the state IsGridEmpty
 * detects.
 */
#include "Grid.h"

#include <QTableWidget>

namespace tz8::grid {

namespace {

// Only cells that already have an item are blanked; cells without one are left alone.
void EmptyRow(QTableWidget& grid, int widgetRow) {
  for (int c = 0; c < grid.columnCount(); ++c)
    if (QTableWidgetItem* item = grid.item(widgetRow, c)) item->setText(QString());
}

}  // namespace

int RowCount(const QTableWidget& grid) { return grid.rowCount() + cFIXED_ROWS; }

QString Cell(const QTableWidget& grid, int col, int row) {
  const QTableWidgetItem* item = grid.item(row - cFIXED_ROWS, col);
  return item ? item->text() : QString();
}

void SetCell(QTableWidget& grid, int col, int row, const QString& text) {
  const int r = row - cFIXED_ROWS;
  if (r < 0 || r >= grid.rowCount() || col < 0 || col >= grid.columnCount()) return;
  if (QTableWidgetItem* item = grid.item(r, col))
    item->setText(text);
  else
    grid.setItem(r, col, new QTableWidgetItem(text));
}

void ClearSelection(QTableWidget& grid) {
  grid.clearSelection();
  grid.setCurrentCell(-1, -1);
}

void InsertRow(QTableWidget& grid, int row) {
  const int r = row - cFIXED_ROWS;
  // r may equal the row count, which appends a row at the end.
  if (r < 0 || r > grid.rowCount()) return;
  grid.insertRow(r);
}

void DeleteRow(QTableWidget& grid, int row) {
  const int r = row - cFIXED_ROWS;
  if (r < 0 || r >= grid.rowCount()) return;
  if (grid.rowCount() == 1)
    EmptyRow(grid, 0);
  else
    grid.removeRow(r);
}

void ClearGrid(QTableWidget& grid) {
  grid.setRowCount(1);
  EmptyRow(grid, 0);
}

bool IsGridEmpty(const QTableWidget& grid) {
  if (grid.rowCount() != 1) return false;
  for (int c = 0; c < grid.columnCount(); ++c)
    if (!Cell(grid, c, cFIXED_ROWS).isEmpty()) return false;
  return true;
}

}  // namespace tz8::grid
