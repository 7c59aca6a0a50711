#pragma once
// Sizing of the monitor table: a cell's text fits when the row height and the column width leave 4 pixels (plus the
// grid line when lines are drawn) around it.
class QString;
class QTableWidget;

namespace tz8::online {

// True when text fits the grid's row height and the column's width; when it does not and apply is set, the row
// height or the column width is raised to what the text needs.
bool StringGridFitCell(QTableWidget& grid, int column, bool apply, const QString& text);
// Sets the row height from the text of cell (0, 0) and every column's width from its row-0 text.
void StringGridFitColumns(QTableWidget& grid);

}  // namespace tz8::online
