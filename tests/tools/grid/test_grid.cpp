// The grid helpers: row numbers count the header as row 0; an empty grid is the header plus one empty data row.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTableWidget>

#include "../../foundation/guisupport/GuiTestSupport.h"
#include "Grid.h"
#include "QStringPrinter.h"

using namespace tz8::grid;

namespace {

class GridTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tz8::test::EnsureApplication(); }

  // A grid with rows of "<row><col>" texts ("a0", "a1"; "b0", "b1"; ...).
  void Fill(int rows) {
    grid.setColumnCount(2);
    grid.setRowCount(rows);
    for (int r = 1; r <= rows; ++r)
      for (int c = 0; c < 2; ++c) SetCell(grid, c, r, QString(QChar(u'a' + r - 1)) + QString::number(c));
  }
  // The first column of every data row.
  QStringList Rows() const {
    QStringList list;
    for (int r = 1; r < RowCount(grid); ++r) list << Cell(grid, 0, r) + u'|' + Cell(grid, 1, r);
    return list;
  }
  QTableWidget grid;
};

}  // namespace

TEST_F(GridTest, InsertRowMovesWholeRowsDown) {
  struct TCase {
    int row;
    QStringList rows;
  };
  const TCase cases[] = {
      {1, {"|", "a0|a1", "b0|b1", "c0|c1"}}, {2, {"a0|a1", "|", "b0|b1", "c0|c1"}},
      {4, {"a0|a1", "b0|b1", "c0|c1", "|"}},  // one past the end: appends
      {0, {"a0|a1", "b0|b1", "c0|c1"}},       // the header row: nothing
      {5, {"a0|a1", "b0|b1", "c0|c1"}},       // beyond: nothing
  };
  for (const TCase& c : cases) {
    Fill(3);
    InsertRow(grid, c.row);
    EXPECT_EQ(Rows(), c.rows) << c.row;
  }
}

TEST_F(GridTest, DeleteRowMovesRowsUpAndKeepsTheLastDataRow) {
  struct TCase {
    int rows;
    int row;
    QStringList result;
  };
  const TCase cases[] = {
      {3, 1, {"b0|b1", "c0|c1"}},
      {3, 2, {"a0|a1", "c0|c1"}},
      {3, 3, {"a0|a1", "b0|b1"}},           // the last data row: removed without moving anything
      {3, 4, {"a0|a1", "b0|b1", "c0|c1"}},  // outside: nothing
      {1, 1, {"|"}},                        // the only data row is emptied and stays
  };
  for (const TCase& c : cases) {
    Fill(c.rows);
    DeleteRow(grid, c.row);
    EXPECT_EQ(Rows(), c.result) << c.rows << " " << c.row;
  }
  Fill(1);
  DeleteRow(grid, 1);
  EXPECT_TRUE(IsGridEmpty(grid));
}

TEST_F(GridTest, ClearGridAndIsGridEmpty) {
  Fill(3);
  EXPECT_FALSE(IsGridEmpty(grid));
  ClearGrid(grid);
  EXPECT_EQ(RowCount(grid), 2);
  EXPECT_TRUE(IsGridEmpty(grid));
  // One data row with text in any column is not empty.
  SetCell(grid, 1, 1, QStringLiteral("x"));
  EXPECT_FALSE(IsGridEmpty(grid));
  // Two empty data rows are not "empty" either: the empty grid has exactly one.
  ClearGrid(grid);
  InsertRow(grid, 2);
  EXPECT_FALSE(IsGridEmpty(grid));
}

TEST_F(GridTest, ClearSelectionLeavesNoCurrentCell) {
  Fill(2);
  grid.setCurrentCell(1, 1);
  ASSERT_FALSE(grid.selectedItems().isEmpty());
  ClearSelection(grid);
  EXPECT_TRUE(grid.selectedItems().isEmpty());
  EXPECT_EQ(grid.currentRow(), -1);
  EXPECT_EQ(grid.currentColumn(), -1);
}
