// Values of a curve without a number format in the viewer's main window, on a file whose values a logger made as
// counts times a step in single precision (10136 * 0.1f is the single 1013.6000366..., whose shortest text is
// "1013.60004"): the statistics window, the cursor readout and the table view show at most 7 significant digits.
// Screenshots of the statistics window and the table view go to build/screenshots/.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

#include "../CurveFixtures.h"
#include "Chart.h"
#include "ChartTools.h"
#include "CrossHair.h"
#include "DataBase.h"
#include "GuiTestSupport.h"
#include "MainWindow.h"
#include "QStringPrinter.h"
#include "TablePage.h"
#include "ViewCalcWindow.h"
#include "ViewerOutputs.h"
#include "WindowFixture.h"

using namespace tz8;
using namespace tz8::test;
using namespace tz8::viewer;

namespace {

class ViewerWindowValues : public viewer::test::TViewerWindowTest {};

TEST_F(ViewerWindowValues, CurveValuesWithoutFormatShowSevenDigits) {
  TCurveData pressure{"LOG9", "Pressure", "hPa", {}};
  const int counts[4] = {10136, 10231, 10174, 10173};
  for (int i = 0; i < 4; ++i) pressure.Points.push_back({i * 60.0, double(counts[i] * 0.1f)});
  const QString path = dir.filePath("pressure.qlg");
  WriteCurvesFile(path, {pressure});
  auto form = OpenWindow(path);
  TDataBase& db = form->DataBase();
  ASSERT_EQ(db.Curve_Count(), 1);
  ASSERT_TRUE(db.Curve_IsActive(0));
  ASSERT_EQ(db.Curve_FormatGet(0), "");

  // the statistics window, switched on through the window's menu
  form->AppIdle();  // enables the commands of the open file
  ASSERT_TRUE(form->menGraphFuncCalc->isEnabled());
  form->menGraphFuncCalc->trigger();
  TfrmViewCalc* calc = form->Outputs().ViewCalc();
  // the window recomputes at the window's idle moments
  ASSERT_TRUE(WaitFor(
      [&] {
        form->AppIdle();
        return calc->ListView1->rowCount() == 4;
      },
      30000));
  EXPECT_EQ(calc->ListView1->item(0, 2)->text(), "1013.6");
  EXPECT_EQ(calc->ListView1->item(1, 2)->text(), "1023.1");
  EXPECT_EQ(calc->ListView1->item(2, 2)->text(), "1017.85");
  EXPECT_EQ(calc->ListView1->item(3, 2)->text(), "3.92131E+00");
  calc->resize(380, 160);
  EXPECT_TRUE(SaveScreenshot(calc, "viewer_statistics_seven_digits"));

  // the cursor readout of cursor 1 without a number format
  db.Cursor_FormatSet(1, "");
  form->CrossHair().SetCursor(0, 0);
  form->CrossHair().Cursor(0)->SetXY(60, double(10231 * 0.1f));
  QCoreApplication::processEvents();
  EXPECT_EQ(form->Label2->text(), "Y1=1023.1");

  // the table view
  form->spbViewTable->click();
  ASSERT_EQ(form->onbView->currentWidget(), form->TablePage());
  QAbstractItemModel* table = form->TablePage()->otbTable->model();
  const char* expected[4] = {"1013.6", "1023.1", "1017.4", "1017.3"};
  for (int r = 0; r < 4; ++r) EXPECT_EQ(table->data(table->index(r + 1, 1)).toString(), expected[r]) << r;
  QCoreApplication::processEvents();
  EXPECT_TRUE(SaveScreenshot(form.get(), "viewer_table_seven_digits"));
}

}  // namespace
