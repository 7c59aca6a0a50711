#pragma once
// Small helpers on the tools' text grids. A grid is a QTableWidget whose horizontal header is the one fixed row:
// row numbers here count that header as row 0, so data row r is the widget's row r - 1. The tools keep an "empty"
// grid as the header plus one data row whose cells are empty, never as a header alone.
#include <QString>

class QTableWidget;

namespace tz8::grid {

// The number of fixed (header) rows of every grid.
constexpr int cFIXED_ROWS = 1;

// Rows including the header row.
int RowCount(const QTableWidget& grid);
// The text of a cell (row counted with the header as 0); empty for a cell without text or outside the grid.
QString Cell(const QTableWidget& grid, int col, int row);
// Sets the text of a cell inside the grid; outside it nothing happens.
void SetCell(QTableWidget& grid, int col, int row, const QString& text);

// No cell is shown as selected, and there is no current cell.
void ClearSelection(QTableWidget& grid);
// The row count grows by one; every row from row on moves one down (whole rows); row itself becomes empty. row may
// be one past the last row (an empty row is appended).
void InsertRow(QTableWidget& grid, int row);
// Removes row, the rows below move up. The only data row is not removed but emptied. A row outside the data rows
// changes nothing.
void DeleteRow(QTableWidget& grid, int row);
// One empty data row.
void ClearGrid(QTableWidget& grid);
// True exactly when the grid has one data row and every cell of it is empty.
bool IsGridEmpty(const QTableWidget& grid);

}  // namespace tz8::grid
