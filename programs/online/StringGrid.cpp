/*
 * Sizes a QTableWidget's rows and columns to their text. A cell needs the font height, or the
 * text's advance, plus 4 pixels, plus 1 more when grid lines are drawn.
 */
#include "StringGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

namespace tz8::online {

namespace {

// The one-pixel grid line counts only when the table draws its lines.
int LineWidth(const QTableWidget& grid) { return grid.showGrid() ? 1 : 0; }

QString CellText(const QTableWidget& grid, int row, int column) {
  const QTableWidgetItem* item = grid.item(row, column);
  return item ? item->text() : QString();
}

}  // namespace

bool StringGridFitCell(QTableWidget& grid, int column, bool apply, const QString& text) {
  const QFontMetrics fm(grid.font());
  // For example, a 16-pixel font with lines shown needs rows of 16 + 4 + 1 = 21 pixels.
  const int height = fm.height() + 4 + LineWidth(grid);
  const int width = fm.horizontalAdvance(text) + 4 + LineWidth(grid);
  bool fits = true;
  if (height > grid.verticalHeader()->defaultSectionSize()) {
    fits = false;
    if (apply) grid.verticalHeader()->setDefaultSectionSize(height);
  }
  // An out-of-range column checks the height alone.
  if (column >= 0 && column < grid.columnCount() && width > grid.columnWidth(column)) {
    fits = false;
    if (apply) grid.setColumnWidth(column, width);
  }
  return fits;
}

void StringGridFitColumns(QTableWidget& grid) {
  const QFontMetrics fm(grid.font());
  // This lets the default row height below go under the header's usual minimum.
  grid.verticalHeader()->setMinimumSectionSize(1);
  grid.verticalHeader()->setDefaultSectionSize(fm.height() + 4 + LineWidth(grid));
  // Only row 0 sets the widths, so a missing or empty item leaves just 4 or 5 pixels.
  for (int c = 0; c < grid.columnCount(); ++c)
    grid.setColumnWidth(c, fm.horizontalAdvance(CellText(grid, 0, c)) + 4 + LineWidth(grid));
}

}  // namespace tz8::online
