// The table page on loaded files: headings and column widths, red cells, every move (buttons and keys), the page
// step for the rows the grid shows, the scroll bar, the go-to dialog, and a screenshot of a 15-channel file.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "DataBlocks.h"
#include "GoToDialog.h"
#include "GuiTestSupport.h"
#include "KeldaDateTime.h"
#include "LanguageText.h"
#include "PagesFixture.h"
#include "QStringPrinter.h"
#include "TablePage.h"
#include "ValidateEdit.h"

using namespace tz8;
using namespace tz8::viewer;

namespace {

class TablePage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

  // Loads a counting file of `records` records into the model and shows the page with 20 displayed rows.
  void Open(int records, int curves = 3, int shownRows = 20) {
    const QString path = FDir.filePath(QStringLiteral("count%1.qlg").arg(records));
    test::WriteCountingFile(path, records, curves);
    FModel.OnAction = [this](int action) { FPage.DataBaseAction(action); };
    ASSERT_TRUE(FModel.Load(path));
    for (int c = 0; c < curves; ++c) Db().Curve_AxisSet(c, 1);  // every curve shown
    Db().Ini_Store(-1);
    Db().ViewExt = TViewExt::tvxNONE;
    FPage.SetDataBase(&Db());
    FPage.show();
    ShowRows(shownRows);
    FPage.View_Entered();
  }

  // Sizes the grid so that it displays n rows (counting the heading).
  void ShowRows(int n) {
    QTableView* grid = FPage.otbTable;
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    for (int attempt = 0; attempt < 5 && FPage.otbTable->DisplayedRows() != n; ++attempt) {
      const int wanted = (n - 1) * rowHeight + rowHeight / 2;
      grid->setFixedHeight(grid->height() + wanted - grid->viewport()->height());
      FPage.resize(700, grid->height() + 60);
      QCoreApplication::processEvents();
    }
    ASSERT_EQ(FPage.otbTable->DisplayedRows(), n);
  }

  TDataBase& Db() { return FModel.Db(); }
  // Times in milliseconds (the file keeps them as days, so 10 s may read 9.999999999).
  static double Ms(double seconds) { return std::round(seconds * 1000) / 1000; }
  double FirstTime() { return Ms(Db().Table_GetFirstTime()); }
  // The first record time at or after t, as the window starts there.
  double FirstAtOrAfter(double t) {
    const chart::TChartSeries* s = Db().Chart()->Series(0);
    for (int i = 0; i < s->Count(); ++i)
      if (s->XValue(i) >= t) return Ms(s->XValue(i));
    return Ms(s->XValue(s->Count() - 1));
  }
  // The text of a grid cell (grid row 0 the heading, rows from 2 the window's rows).
  QString Cell(int gridRow, int column) {
    if (gridRow == 0) return FPage.FModel->headerData(column, Qt::Horizontal).toString();
    return FPage.FModel->data(FPage.FModel->index(gridRow - 1, column)).toString();
  }
  bool Red(int gridRow, int column) {
    return FPage.FModel->data(FPage.FModel->index(gridRow - 1, column), Qt::BackgroundRole).isValid();
  }
  void Key(int key) { QTest::keyClick(FPage.otbTable, Qt::Key(key)); }

  bool FApplication = (test::EnsureApplication(), true);
  QTemporaryDir FDir;
  test::TLoadedModel FModel;
  TTablePage FPage;
};

TEST(TablePageStep, FollowsTheDisplayedRows) {
  const struct { int rows, step; } cases[] = {{1, 1}, {2, 1}, {4, 1}, {5, 2}, {20, 17}, {50, 47}};
  for (const auto& c : cases) EXPECT_EQ(TablePageStep(c.rows), c.step) << c.rows;
}

TEST_F(TablePage, HeadingsWidthsAndHiddenColumns) {
  Open(100);
  EXPECT_EQ(Cell(0, 0), "Zeit");
  EXPECT_EQ(Cell(0, 1), Db().Cfg_Curve_NameUnitGet(0));
  EXPECT_TRUE(Cell(0, 1).startsWith("Ch1")) << Cell(0, 1).toStdString();
  EXPECT_TRUE(Cell(0, 1).contains("°C")) << Cell(0, 1).toStdString();
  Db().Cfg_Curve_NameSet(1, "Spannung");
  EXPECT_EQ(Cell(0, 2), "Spannung,V");
  QHeaderView* header = FPage.otbTable->horizontalHeader();
  const QString sample = FormatDateTimeByKind(1, EncodeDateTime(2008, 12, 31));
  EXPECT_EQ(header->sectionSize(0), FPage.otbTable->fontMetrics().horizontalAdvance(sample) + 16);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(header->sectionSize(c), 150) << c;
  EXPECT_EQ(FPage.FModel->columnCount(), 5);
  EXPECT_TRUE(FPage.otbTable->isColumnHidden(4));  // the spare column
  for (int c = 0; c <= 3; ++c) EXPECT_FALSE(FPage.otbTable->isColumnHidden(c)) << c;

  // several loggers: the serial text and a comma before every curve heading
  Db().ViewExt = TViewExt::tvxDIFF_NAME;
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(Cell(0, c), "LOG1234," + Db().Cfg_Curve_NameUnitGet(c - 1)) << c;

  // a curve switched off loses its column at the next move
  Db().Curve_AxisSet(1, 0);
  FPage.GUI_TableGotoForward();
  EXPECT_TRUE(FPage.otbTable->isColumnHidden(2));
  EXPECT_FALSE(FPage.otbTable->isColumnHidden(3));
  EXPECT_EQ(Cell(2, 2), "");
}

TEST_F(TablePage, CellTextsAndRedCells) {
  Open(300);
  // the time column shows the time of each row, the curves their values in the curve's format
  double t = -1;
  ASSERT_TRUE(Db().Table_GetTimeValue(0, t));
  EXPECT_EQ(t, 0);
  EXPECT_EQ(Cell(2, 0), Db().Table_GetTime(0));
  EXPECT_EQ(Cell(3, 0), Db().GetXValueStr(1, 10));
  EXPECT_EQ(Cell(3, 2), Db().Table_GetValue(1, 1));
  EXPECT_EQ(Cell(1, 0), "");  // the dummy row

  FPage.TableGotoTime(1475);  // rows 148, 149, 150, 151, ... (limit: above 150)
  ASSERT_EQ(FirstTime(), 1480);
  auto redRows = [this](int column) {
    std::vector<int> rows;
    for (int r = 2; r < 2 + 10; ++r)
      if (Red(r, column)) rows.push_back(r);
    return rows;
  };
  EXPECT_TRUE(redRows(1).empty());  // limit lines not shown: no red cell
  Db().Curve_SetAllLimitLines(true);
  ASSERT_TRUE(Db().ShowLimits());
  EXPECT_EQ(redRows(1), (std::vector<int>{5, 6, 7, 8, 9, 10, 11}));  // values 151 and up
  EXPECT_TRUE(redRows(2).empty());                                   // no limits on the other curves
  EXPECT_TRUE(redRows(0).empty());                                   // the time column never
  EXPECT_FALSE(Red(1, 1));
}

TEST_F(TablePage, EveryMoveByButtonAndKey) {
  Open(1000);  // 20 displayed rows: page step 17; times 0..9990
  EXPECT_EQ(FPage.PageStep(), 17);
  const struct {
    const char* name;
    std::function<void()> act;
    double before, after;
  } moves[] = {
      {"PgDn key", [this] { Key(Qt::Key_PageDown); }, 0, 170},
      {"PgDn button", [this] { FPage.SpeedButton5->click(); }, 170, 340},
      {"on one row", [this] { FPage.SpeedButton4->click(); }, 340, 350},
      {"back one row", [this] { FPage.SpeedButton3->click(); }, 350, 340},
      {"PgUp key", [this] { Key(Qt::Key_PageUp); }, 340, 170},
      {"PgUp button", [this] { FPage.SpeedButton2->click(); }, 170, 0},
      {"PgUp at the start", [this] { Key(Qt::Key_PageUp); }, 0, 0},
      {"End key", [this] { Key(Qt::Key_End); }, 0, 9990 - 16 * 10},
      {"Home key", [this] { Key(Qt::Key_Home); }, 9990 - 160, 0},
      {"End button", [this] { FPage.SpeedButton6->click(); }, 0, 9990 - 160},
      {"First button", [this] { FPage.SpeedButton1->click(); }, 9990 - 160, 0},
  };
  for (const auto& m : moves) {
    EXPECT_EQ(FirstTime(), m.before) << m.name;
    m.act();
    EXPECT_EQ(FirstTime(), m.after) << m.name;
    EXPECT_LE(Db().Table_RowCount(), TDataBase::Table_GetMaxRows()) << m.name;
  }

  // to the chart's visible start
  Db().Axis_MinMaxSet(0, 1995, 3000);
  FPage.spbTableGotoTMin->click();
  EXPECT_EQ(FirstTime(), 2000);
}

TEST_F(TablePage, ArrowKeysPastTheDisplayedRowsMoveTheData) {
  Open(1000);
  FPage.TableGotoTime(495);
  FPage.otbTable->setFocus();
  QTableView* grid = FPage.otbTable;
  const int last = FPage.otbTable->DisplayedRows() - 1;  // model row of the last displayed grid row
  grid->setCurrentIndex(FPage.FModel->index(last, 1));
  Key(Qt::Key_Down);
  EXPECT_EQ(FirstTime(), 510);
  EXPECT_EQ(grid->currentIndex().row(), last);
  Key(Qt::Key_Down);
  EXPECT_EQ(FirstTime(), 520);
  Key(Qt::Key_Up);  // inside the view: only the cursor moves
  EXPECT_EQ(FirstTime(), 520);
  EXPECT_EQ(grid->currentIndex().row(), last - 1);

  grid->setCurrentIndex(FPage.FModel->index(1, 1));  // the first data row
  Key(Qt::Key_Up);
  EXPECT_EQ(FirstTime(), 510);
  EXPECT_EQ(grid->currentIndex().row(), 1);
  // the dummy row above stays out of sight
  EXPECT_EQ(grid->verticalScrollBar()->value(), 1);

  // a scroll of the grid itself (mouse wheel, a click on a part-shown row) moves by one row
  grid->verticalScrollBar()->setValue(3);
  EXPECT_EQ(FirstTime(), 520);
  EXPECT_EQ(grid->verticalScrollBar()->value(), 1);
  EXPECT_EQ(grid->currentIndex().row(), last);
}

TEST_F(TablePage, PageStepFollowsTheShownRows) {
  for (int rows : {2, 5, 50}) {
    SCOPED_TRACE(rows);
    Open(1000, 3, rows);
    const int step = TablePageStep(rows);
    EXPECT_EQ(FPage.PageStep(), step);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(FirstTime(), step * 10);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(FirstTime(), 2 * step * 10);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(FirstTime(), step * 10);
    // End then PgUp: the last rows fill the view, one page back from there
    Key(Qt::Key_End);
    EXPECT_EQ(FirstTime(), 9990 - (step - 1) * 10);
    double last = 0;
    ASSERT_TRUE(Db().Table_GetTimeValue(step - 1, last));
    EXPECT_EQ(Ms(last), 9990);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(FirstTime(), 9990 - (2 * step - 1) * 10);
    // the page shows only its own rows: never more than the window
    EXPECT_LE(Db().Table_RowCount(), std::max(rows - 1, 2 * step));
  }
}

TEST_F(TablePage, EndOnAFileShorterThanOnePageShowsItFromItsStart) {
  Open(6);
  Key(Qt::Key_End);
  EXPECT_EQ(FirstTime(), 0);
  EXPECT_EQ(Cell(2 + 5, 1), "5");
  EXPECT_EQ(Cell(2 + 6, 1), "");
}

TEST_F(TablePage, ScrollBarPositions) {
  Open(1001);  // X range 0..10000
  EXPECT_EQ(FPage.FTable_tMin, 0);
  EXPECT_EQ(FPage.FTable_tMax, 10000);
  QSignalSpy status(&FPage, &TTablePage::StatusText);
  FPage.scbTable->setValue(50);
  EXPECT_EQ(FirstTime(), FirstAtOrAfter(5000));
  EXPECT_NEAR(FirstTime(), 5000, 10);
  FPage.scbTable->setValue(100);
  EXPECT_EQ(FirstTime(), 10000);
  FPage.scbTable->setValue(0);
  EXPECT_EQ(FirstTime(), 0);
  ASSERT_FALSE(status.isEmpty());
  EXPECT_EQ(status.last().at(0).toString(), "");

  // while the thumb is dragged only the status text changes; releasing it moves the window
  status.clear();
  FPage.scbTable->setSliderDown(true);
  FPage.scbTable->setValue(25);
  EXPECT_EQ(FirstTime(), 0);
  ASSERT_EQ(status.size(), 1);
  EXPECT_EQ(status.last().at(0).toString(), "X= " + Db().GetXValueStr(1, 2500));
  FPage.scbTable->setValue(30);
  EXPECT_EQ(FirstTime(), 0);
  FPage.scbTable->setSliderDown(false);
  EXPECT_EQ(FirstTime(), FirstAtOrAfter(3000));
  EXPECT_EQ(status.last().at(0).toString(), "");

  // entering the view again puts the bar back to 0 and the table at the chart's start
  Db().Axis_MinMaxSet(0, 695, 900);
  FPage.View_Entered();
  EXPECT_EQ(FPage.scbTable->value(), 0);
  EXPECT_EQ(FirstTime(), 700);
}

TEST_F(TablePage, GoToTimeThroughTheDialog) {
  Open(1000);
  const struct {
    const char* text;
    double first;
  } cases[] = {{"-100", 0}, {"1234", 1240}, {"4995.5", 5000}, {"100000", 9990}};
  for (const auto& c : cases) {
    test::WhenModalShown([&c](QWidget* w) {
      auto* dlg = qobject_cast<TfrmGoToDlg*>(w);
      ASSERT_NE(dlg, nullptr);
      EXPECT_EQ(dlg->FMode, 0);
      EXPECT_FALSE(dlg->abtTime->isEnabled());
      dlg->vedTime->setText(c.text);
      dlg->btnOK->click();
    });
    FPage.spbTableGotoT->click();
    EXPECT_EQ(FirstTime(), c.first) << c.text;
  }
  // cancelled: the window stays
  test::WhenModalShown([](QWidget* w) {
    auto* dlg = qobject_cast<TfrmGoToDlg*>(w);
    dlg->vedTime->setText("300");
    dlg->btnCancel->click();
  });
  FPage.GUI_TableGotoTime();
  EXPECT_EQ(FirstTime(), 9990);
}

// A 15-channel file of an hour at 10 s, with limits on four channels so that some cells are red.
TEST_F(TablePage, Screenshot15Channels) {
  const QString path = FDir.filePath("fifteen.qlg");
  {
    test::TFixtureWriter w(path);
    w.Creator("tz8_reader.exe").StartTime(9483.375);
    std::vector<QString> moduls, names, channels, units;
    std::vector<test::TFixtureWriter::Limit> limits;
    for (int c = 0; c < 15; ++c) {
      moduls.push_back("LOG7788");
      names.push_back("Lager Nord");
      channels.push_back(c < 5 ? QStringLiteral("Temp %1").arg(c + 1) : QStringLiteral("Kanal %1").arg(c + 1));
      units.push_back(c < 5 ? "°C" : "%rH");
      limits.push_back(c < 4 ? test::TFixtureWriter::Limit{4, 0, 4.0f, 7.5f} : test::TFixtureWriter::Limit{0, 0, 0, 0});
    }
    w.Strings(cBLOCK_MODUL, moduls).Strings(cBLOCK_NAME, names).Strings(cBLOCK_CHANNEL, channels);
    w.Strings(cBLOCK_UNIT, units).Limits(limits);
    std::vector<test::TFixtureWriter::Record> records;
    for (int i = 0; i < 360; ++i) {
      std::vector<uint32_t> bits;
      for (int c = 0; c < 15; ++c) {
        const double v = c < 5 ? 5.8 + 2.2 * std::sin(i / 9.0 + c) : 45 + 8 * std::cos(i / 25.0 + c);
        bits.push_back(test::Bits(static_cast<float>(std::round(v * 10) / 10)));
      }
      records.push_back({i * 10.0 / 86400, bits});
    }
    w.Records(records);
    w.Close();
  }
  FModel.OnAction = [this](int action) { FPage.DataBaseAction(action); };
  ASSERT_TRUE(FModel.Load(path));
  for (int c = 0; c < 15; ++c) {
    Db().Curve_AxisSet(c, c < 5 ? 1 : 2);
    Db().Curve_FormatSet(c, "0.0");
  }
  Db().Ini_Store(-1);
  Db().Axis_XTypeSet(2);
  Db().Curve_SetAllLimitLines(true);
  FPage.SetDataBase(&Db());
  FPage.resize(1000, 560);
  FPage.show();
  FPage.View_Entered();
  FPage.otbTable->setCurrentIndex(FPage.FModel->index(3, 2));
  bool anyRed = false;
  for (int r = 2; r < FPage.otbTable->DisplayedRows() + 1; ++r)
    for (int c = 1; c <= 4; ++c) anyRed = anyRed || Red(r, c);
  EXPECT_TRUE(anyRed);
  QCoreApplication::processEvents();
  EXPECT_TRUE(test::SaveScreenshot(&FPage, "viewer_table_page"));
}

}  // namespace

namespace {

// Without a file the model has no curves: every move, the scroll bar and entering the view do nothing harmful.
TEST(TablePageWithoutFile, MovesOnAnEmptyModel) {
  test::EnsureApplication();
  chart::TChart chart;
  TTablePage page;
  TDataBase db(&chart, [&page](int action) { page.DataBaseAction(action); });
  db.SetsFilename(QString());
  db.Table_SetFirstRow(0);
  page.SetDataBase(&db);
  page.resize(600, 400);
  page.show();
  page.View_Entered();
  for (int key : {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Home, Qt::Key_Down, Qt::Key_Up})
    QTest::keyClick(page.otbTable, Qt::Key(key));
  page.scbTable->setValue(50);
  page.TableGotoTime(100);
  EXPECT_EQ(db.Table_RowCount(), 0);
  EXPECT_EQ(page.FModel->columnCount(), 2);
  EXPECT_EQ(page.FModel->headerData(0, Qt::Horizontal).toString(), "Zeit");
  EXPECT_EQ(page.FModel->data(page.FModel->index(1, 0)).toString(), "");
}

}  // namespace
