// The output commands inside the viewer's main window: the file and function menu items follow the open file,
// the statistics and limit-time windows are switched from the menu, placed beside the window, recompute at idle
// moments, hide with another page and are switched off by their close button (the window then counts as changed),
// the print-preview page and the way back, the report (the tool windows hidden meanwhile) and the integration
// dialog from the function menu. Screenshot: build/screenshots/viewer_main_with_statistics.png.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "../CurveFixtures.h"
#include "CalcDlg.h"
#include "ChartWidget.h"
#include "DataBase.h"
#include "DialogScript.h"
#include "GuiTestSupport.h"
#include "KeldaRegSettings.h"
#include "LanguageTable.h"
#include "MainWindow.h"
#include "PrintPreviewPage.h"
#include "QStringPrinter.h"
#include "ViewCalcWindow.h"
#include "ViewerOutputs.h"
#include "ViewerReportWindow.h"

using namespace tz8;
using namespace tz8::test;
using namespace tz8::viewer;

namespace {

class ViewerOutputs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureApplication();
    SetLanguage(LanguageTable(), LanguageLastIndex(), cLANG_GERMAN);
  }
  void SetUp() override {
    qputenv("TZ8_REGISTRY_FILE", QFile::encodeName(dir.filePath("registry.reg")));
    SetDefaultSettings();
    RegGeneral.sRegFileDir = dir.path() + u'/';
    RegGeneral.sRegTemplateFile.clear();
    RegViewer = TRegViewer{};
    TCurveData temp{"LOG9", "Temp", "°C", {}, {2, 0, 24.0f, 0}};
    TCurveData hum{"LOG9", "Hum", "%rH", {}};
    for (int i = 0; i <= 720; ++i) {
      temp.Points.push_back({i * 10.0, 20 + 5 * std::sin(i / 90.0)});
      hum.Points.push_back({i * 10.0, 55 + 10 * std::cos(i / 130.0)});
    }
    file = dir.filePath("box.qlg");
    WriteCurvesFile(file, {temp, hum});
  }
  std::unique_ptr<TForm1> Open() {
    auto form = std::make_unique<TForm1>(QStringList{file});
    bool done = false;
    QObject::connect(form.get(), &TForm1::FileLoaded, [&done](bool) { done = true; });
    form->setGeometry(100, 100, 1000, 700);
    form->show();
    EXPECT_TRUE(WaitFor([&] { return done; }, 60000));
    form->KeldaChart->ReplotNow();
    QCoreApplication::processEvents();
    form->AppIdle();
    return form;
  }
  QTemporaryDir dir;
  QString file;
  TDialogScript script;
  TDialogAnswererScope scope{script};
};

TEST_F(ViewerOutputs, MenusFollowTheOpenFile) {
  TForm1 empty(QStringList{});
  empty.AppIdle();
  EXPECT_FALSE(empty.menFilePrintReport->isEnabled());
  EXPECT_FALSE(empty.menGraphFuncCalc->isEnabled());
  auto form = Open();
  for (QAction* a :
       {form->menFilePrintReport, form->menFilePrintPreview, form->menFilePrint, form->menFileExportBmp,
        form->menFileExportJpg, form->menGraphFuncIntegral, form->menGraphFuncCalc, form->menGraphFuncLimit}) {
    EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
  }
  EXPECT_FALSE(form->menGraphFuncFlow->isEnabled());  // no flow curve
  EXPECT_TRUE(form->spbFilePrint->isEnabled());
  EXPECT_EQ(form->PrintPreviewPage(), form->Outputs().PrintPreview());
}

TEST_F(ViewerOutputs, StatisticsWindowsFromTheMenu) {
  auto form = Open();
  TfrmViewCalc& calc = *form->Outputs().ViewCalc();
  TfrmViewLimit& limit = *form->Outputs().ViewLimit();
  form->menGraphFuncCalc->trigger();
  form->menGraphFuncLimit->trigger();
  EXPECT_TRUE(form->DataBase().ViewCalc);
  EXPECT_TRUE(form->Modified());
  EXPECT_TRUE(calc.isVisible());
  // beside the main window's right edge (20 pixels in, 40 down), moved as far as needed to lie on the screen
  const QRect area = form->screen()->availableGeometry();
  EXPECT_EQ(calc.pos(), ToolWindowPosition(area, form->frameGeometry(), calc.frameGeometry().size(), -20, 40));
  EXPECT_TRUE(area.contains(calc.frameGeometry()));
  EXPECT_TRUE(area.contains(limit.frameGeometry()));
  form->AppIdle();
  EXPECT_EQ(calc.ListView1->rowCount(), 4);  // a new file shows its first curve
  EXPECT_EQ(limit.ListView1->rowCount(), 2);
  const int done = calc.Cnt2();
  form->AppIdle();
  EXPECT_EQ(calc.Cnt2(), done);  // nothing changed: no recomputation
  form->DataBase().Axis_MinMaxSet(0, 0, 600);
  form->AppIdle();
  EXPECT_EQ(calc.Cnt2(), done + 1);
  {
    // the main window with the two tool windows where they float beside it
    form->KeldaChart->ReplotNow();
    const QRect all = form->frameGeometry().united(calc.frameGeometry()).united(limit.frameGeometry());
    QImage shot(all.size(), QImage::Format_RGB32);
    shot.fill(Qt::darkGray);
    QPainter painter(&shot);
    for (QWidget* w :
         {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(&limit), static_cast<QWidget*>(&calc)}) {
      painter.drawPixmap(w->geometry().topLeft() - all.topLeft(), w->grab());
    }
    painter.end();
    EXPECT_TRUE(shot.save(ScreenshotFolder() + "/viewer_main_with_statistics.png"));
  }

  // another page hides them, the chart shows them again
  form->Outputs().GUI_FilePrintPreview();
  EXPECT_EQ(form->onbWork->currentIndex(), cWORK_PRINT);
  EXPECT_EQ(form->MenuMode(), 2);
  form->AppIdle();
  EXPECT_FALSE(calc.isVisible());
  form->Outputs().PrintPreview()->btnPrintCancel->click();
  EXPECT_EQ(form->onbWork->currentIndex(), cWORK_MAIN);
  form->AppIdle();
  EXPECT_TRUE(calc.isVisible());

  // the close button switches the window off; the main window notices at the next idle moment
  form->GUI_FileSave();
  EXPECT_FALSE(form->Modified());
  calc.close();
  form->AppIdle();
  EXPECT_FALSE(form->DataBase().ViewCalc);
  EXPECT_FALSE(form->menGraphFuncCalc->isChecked());
  EXPECT_TRUE(form->Modified());

  // a file whose settings say "statistics on" opens with the window on
  form->GUI_FileSave();
  form.reset();
  auto again = Open();
  EXPECT_FALSE(again->Outputs().ViewCalc()->Active());
  EXPECT_TRUE(again->Outputs().ViewLimit()->Active());
}

// "Save time window as" onto the open file itself, under any spelling of its name (its own name as the dialog
// proposes it, "." or ".." in the path, a link to it): the cutter would refuse to write over the file it reads, so
// the window refuses it first with the cutter's text in the viewer's language, writes no display settings and stays
// modified.
TEST_F(ViewerOutputs, SavingTheTimeWindowOntoTheOpenFileIsRefused) {
  ASSERT_TRUE(QDir().mkpath(dir.filePath("sub")));
  ASSERT_TRUE(QFile::link(file, dir.filePath("link.qlg")));
  auto form = Open();
  form->menGraphGridBottom->trigger();
  ASSERT_TRUE(form->Modified());
  const QString title = form->windowTitle();
  ASSERT_TRUE(title.endsWith("box.qlg*]")) << title.toStdString();
  struct Case {
    const char* name;
    TDialogAnswer answer;
    int language;
    const char* text;
  };
  const char* german = "FEHLER: Eingabe- und Ausgabedatei müssen verschieden sein !";
  const Case cases[] = {
      {"the proposed name", TDialogAnswer::Confirm(), cLANG_GERMAN, german},
      {"with ./", TDialogAnswer::ChooseFiles({dir.path() + "/./box.qlg"}), cLANG_GERMAN, german},
      {"with ..", TDialogAnswer::ChooseFiles({dir.path() + "/sub/../box.qlg"}), cLANG_GERMAN, german},
      {"a link to it", TDialogAnswer::ChooseFiles({dir.filePath("link.qlg")}), cLANG_GERMAN, german},
      {"in English", TDialogAnswer::Confirm(), cLANG_ENGLISH, "ERROR: Input and output files must be different!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLanguage(LanguageTable(), LanguageLastIndex(), c.language);
    script.ShownDialogs.clear();
    script.Answers = {c.answer, TDialogAnswer::Confirm()};
    form->Outputs().GUI_FileSaveAs();
    ASSERT_EQ(script.ShownDialogs.size(), 2);
    EXPECT_EQ(script.ShownDialogs[0].Kind, dkSaveFile);
    EXPECT_EQ(script.ShownDialogs[0].FileName, "box.qlg");
    EXPECT_EQ(script.ShownDialogs[1].Kind, dkMessage);
    EXPECT_EQ(script.ShownDialogs[1].Text, QString::fromUtf8(c.text));
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_TRUE(form->spbFileSave->isEnabled());
    EXPECT_EQ(QDir(dir.path()).entryList({"*.mse"}, QDir::Files), QStringList{});
  }
  SetLanguage(LanguageTable(), LanguageLastIndex(), cLANG_GERMAN);
}

TEST_F(ViewerOutputs, ReportHidesTheToolWindows) {
  auto form = Open();
  form->menGraphFuncCalc->trigger();
  form->AppIdle();
  bool hiddenDuringReport = false;
  QString status;
  WhenModalShown([&](QWidget* w) {
    hiddenDuringReport = !form->Outputs().ViewCalc()->isVisible() && form->Outputs().PrintReportActive();
    auto* report = qobject_cast<TfrmReport*>(w);
    if (report) {
      WaitFor([report] { return report->Report() != nullptr; });
      status = report->StatusText();
    }
    w->close();
  });
  form->menFilePrintReport->trigger();
  EXPECT_TRUE(hiddenDuringReport);
  EXPECT_EQ(status, "1/2");
  EXPECT_FALSE(form->Outputs().PrintReportActive());
  form->AppIdle();
  EXPECT_TRUE(form->Outputs().ViewCalc()->isVisible());
}

TEST_F(ViewerOutputs, IntegrationFromTheFunctionMenu) {
  auto form = Open();
  QString result;
  WhenModalShown([&](QWidget* w) {
    auto* dlg = qobject_cast<TfrmCalcDlg*>(w);
    if (dlg) {
      dlg->Button1Click();
      result = dlg->Label6->text();
    }
    w->close();
  });
  form->menGraphFuncIntegral->trigger();
  EXPECT_TRUE(result.endsWith(" °C * s")) << result.toStdString();
}

}  // namespace
