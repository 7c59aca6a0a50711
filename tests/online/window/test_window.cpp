// The online window against the simulated logger with scripted live values: reading the logger and choosing
// channels, the poll loop (points, "?" for a value out of range, the monitor table, the sliding time window, the
// floored rate, at most one poll in flight), a silent logger (Stop ends the stuck poll, a new Start works, closing
// ends cleanly), "Save as.." (the data file and its display settings, a failing save) and screenshots of the
// online, monitor and properties pages in build/screenshots/.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "ButtonSymbols.h"
#include "ChartWidget.h"
#include "DialogScript.h"
#include "GuiTestSupport.h"
#include "KeldaPortList.h"
#include "KeldaRegSettings.h"
#include "KeldaT9.h"
#include "LanguageTable.h"
#include "LoggerSim.h"
#include "MainWindow.h"
#include "OnlineTestSupport.h"
#include "ProtocolClock.h"
#include "SimulatedPortList.h"
#include "ValidateEdit.h"
#include "WheelTestSupport.h"

using namespace tz8;
using namespace tz8::online;
using namespace tz8::online::test;
using tz8::test::WaitFor;

namespace {

// A live value as the logger's factory scaling gives it (the gain travels as a 32-bit float).
float Scaled(int16_t raw) { return TKelda::CalcValue(raw, 0.1f, 0.0f); }

constexpr double cSecond = 1.0 / 86400.0;

class OnlineWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tz8::test::EnsureApplication();
    QuentrixEdition = true;
    LoadSettings(QLatin1String(cKEY_ONLINE));
    SetLanguage(LanguageTable(), LanguageLastIndex(), cLANG_ENGLISH);
    // The protocol's fixed waits (the measurement wait of every poll) run a hundred times faster.
    TProtocolClock::SetScale(0.01);
  }
  void SetUp() override {
    QString error;
    ASSERT_TRUE(sim.Open(&error)) << error.toStdString();
    sim.Logger().Locked([](loggersim::TSimLogger& l) {
      l.SetSerial(4711);
      l.SetName("LAB 1");
      // RH1: 45.0, 45.5, out of range, 46.0, ...; T1 constant 21.3 °C.
      l.Setup.Live.SetSequence(5, {450, 455, loggersim::cSIM_LIVE_OUT_OF_RANGE, 460});
      l.Setup.Live.SetConstant(6, 213);
    });
    ASSERT_TRUE(sim.Start(&error)) << error.toStdString();
    ASSERT_FALSE(PortSearchRunning);
    tz8::test::UseOnlySimulatedPort(sim.PortName());
    RegOnline = TRegOnline{};
    RegOnline.ScreenFull = false;
    RegGeneral.sRegFileDir = dir.path() + "/";
    RegGeneral.sRegTemplateFile.clear();
    RegGeneral.bRegCheckRange = true;
  }
  void TearDown() override {
    // A port search the window started ends with its message to the window: let it arrive first.
    if (form) {
      EXPECT_TRUE(WaitFor([] { return !PortSearchRunning; }, 30000));
    }
    form.reset();
    sim.Stop();
    EXPECT_TRUE(WaitForPortSearchThreads(10000));
  }

  // Opens the window, reads the logger and starts polling the channels RH1 and T1.
  TForm1& OpenAndShow(const QStringList& channels = {"RH1", "T1"}) {
    form = std::make_unique<TForm1>(QStringList{});
    form->resize(900, 600);
    form->show();
    EXPECT_TRUE(WaitFor([&] { return form->cbxPort->count() > 0 && !PortSearchRunning; }, 30000));
    form->btnScanStopClick();
    EXPECT_TRUE(WaitFor([&] { return form->ListView1->topLevelItemCount() > 0; }, 30000));
    for (int i = 0; i < form->ListView1->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = form->ListView1->topLevelItem(i);
      if (channels.contains(item->text(2))) item->setCheckState(0, Qt::Checked);
    }
    EXPECT_TRUE(form->btnShow->isEnabled());
    // The reading measured once: the scripted sequences start at the first poll.
    sim.Logger().Locked([](loggersim::TSimLogger& l) { l.Setup.Live.Rewind(); });
    form->btnShow->click();
    return *form;
  }
  // One poll now (as the timer's tick), waited for.
  bool Poll() {
    form->Timer1Timer();
    return WaitFor([&] { return !form->PollInFlight(); }, 30000);
  }
  int Measurements() {
    return sim.Logger().Locked([](loggersim::TSimLogger& l) { return l.Setup.Measurements; });
  }

  QTemporaryDir dir;
  loggersim::TLoggerSim sim;
  TDialogScript script;
  TDialogAnswererScope scope{script};
  std::unique_ptr<TForm1> form;
};

}  // namespace

TEST_F(OnlineWindow, ReadsTheLoggerAndListsItsChannels) {
  form = std::make_unique<TForm1>(QStringList{});
  form->show();
  ASSERT_TRUE(WaitFor([&] { return form->cbxPort->count() > 0 && !PortSearchRunning; }, 30000));
  EXPECT_EQ(form->OvcNotebook1->currentIndex(), cPAGE_SEARCH);
  EXPECT_FALSE(form->btnShow->isEnabled());
  form->btnScanStopClick();
  EXPECT_EQ(form->btnScanStop->text(), "&Stop");
  EXPECT_FALSE(form->btnExit0->isEnabled());
  ASSERT_TRUE(WaitFor([&] { return form->ListView1->topLevelItemCount() > 0; }, 30000));
  EXPECT_EQ(form->ListView1->topLevelItemCount(), 15);
  EXPECT_EQ(form->ListView1->headerItem()->text(1), "Module");
  EXPECT_EQ(form->ListView1->topLevelItem(0)->text(1), "LAB 1, LOG4711");
  EXPECT_EQ(form->ListView1->topLevelItem(0)->text(2), "p");
  EXPECT_EQ(form->ListView1->topLevelItem(0)->text(3), "mbar");
  EXPECT_EQ(form->btnScanStop->text(), "&Search");
  EXPECT_FALSE(form->btnShow->isEnabled());
  form->btnSelect->click();
  EXPECT_TRUE(form->btnShow->isEnabled());
  EXPECT_EQ(form->btnSelect->text(), "Select &none");
  EXPECT_TRUE(tz8::test::SaveScreenshot(form.get(), "online_search"));
  form->btnSelect->click();
  EXPECT_FALSE(form->btnShow->isEnabled());
  EXPECT_TRUE(script.ShownDialogs.isEmpty());
}

// Points and monitor values appear, "?" for the value out of range, the time window slides once its span is
// full, and the rate never goes below the floor.
TEST_F(OnlineWindow, PollsDrawPointsAndTheMonitor) {
  TForm1& f = OpenAndShow();
  EXPECT_EQ(f.OvcNotebook1->currentIndex(), cPAGE_ONLINE);
  EXPECT_TRUE(f.Polling());
  EXPECT_EQ(f.btnStartStop->text(), "&Stop");
  EXPECT_FALSE(f.meSaveAs->isEnabled());
  EXPECT_EQ(f.FChart->SeriesCount(), 2);
  EXPECT_EQ(f.FChart->Series(0)->Title(), "RH1= ?");
  EXPECT_EQ(f.Timer1->interval(), cFIRST_POLL_MS);

  ASSERT_TRUE(Poll());
  // The setting Rate 1000 is below the floor: the polls come every 2 s.
  EXPECT_EQ(f.Timer1->interval(), 2000);
  EXPECT_NE(f.Settings().StartTime, -1);
  EXPECT_TRUE(f.StatusText().startsWith("state of record: "));
  EXPECT_TRUE(f.FChart->Foot().Text.join("").startsWith("Start time: "));
  ASSERT_TRUE(Poll());
  ASSERT_TRUE(Poll());  // RH1 out of range
  const chart::TChartSeries& rh = *f.FChart->Series(0);
  const chart::TChartSeries& t = *f.FChart->Series(1);
  EXPECT_EQ(rh.Count(), 2);
  EXPECT_EQ(t.Count(), 3);
  EXPECT_EQ(float(rh.YValue(0)), Scaled(450));
  EXPECT_EQ(float(rh.YValue(1)), Scaled(455));
  EXPECT_EQ(float(t.YValue(2)), Scaled(213));
  EXPECT_EQ(rh.Title(), "RH1= ?");
  EXPECT_EQ(t.Title(), "T1= 21.3 °C");

  // The monitor: one row per shown channel, "?" for the invalid value.
  f.meViewMonitor->trigger();
  ASSERT_EQ(f.OvcNotebook1->currentIndex(), cPAGE_MONITOR);
  ASSERT_EQ(f.StringGrid1->rowCount(), 2);
  EXPECT_EQ(f.StringGrid1->item(0, 0)->text(), "RH1  ");
  EXPECT_EQ(f.StringGrid1->item(0, 1)->text(), "?");
  EXPECT_EQ(f.StringGrid1->item(1, 1)->text(), "21.3  ");
  EXPECT_EQ(f.StringGrid1->item(1, 2)->text(), "°C  ");
  ASSERT_TRUE(Poll());
  EXPECT_EQ(f.StringGrid1->item(0, 1)->text(), "46.0  ");
  EXPECT_TRUE(tz8::test::SaveScreenshot(&f, "online_monitor"));
  f.meViewGraph->trigger();

  // A time window of 10 s with polls 2 s apart: everything until the data span 10 s, then the last 10 s.
  double now = f.Settings().StartTime + 10 * cSecond;
  f.SetNowFunction([&now] { return now; });
  f.meDT_10s->trigger();
  EXPECT_EQ(f.Settings().DispTime().Value, 10);
  const chart::TChartAxis& x = f.FChart->BottomAxis();
  for (int i = 0; i < 6; ++i) {
    now += 2 * cSecond;
    ASSERT_TRUE(Poll());
    const double last = f.FChart->Series(1)->MaxXValue();
    EXPECT_NEAR(x.Maximum(), last, 1e-6);
    EXPECT_NEAR(x.Minimum(), last - 10 >= f.FChart->Series(1)->MinXValue() ? last - 10 : 0.0, 1e-6) << i;
  }
  EXPECT_NEAR(x.Maximum() - x.Minimum(), 10, 1e-6);
  emit f.meTimeWindow->aboutToShow();
  EXPECT_TRUE(f.meDT_10s->isChecked());
  EXPECT_TRUE(script.ShownDialogs.isEmpty());
}

// Ticks while a poll runs do nothing: at most one poll is in flight.
TEST_F(OnlineWindow, OnlyOnePollInFlight) {
  TForm1& f = OpenAndShow();
  const int before = Measurements();
  f.Timer1Timer();
  ASSERT_TRUE(f.PollInFlight());
  f.Timer1Timer();
  f.Timer1Timer();
  ASSERT_TRUE(WaitFor([&] { return !f.PollInFlight(); }, 30000));
  EXPECT_EQ(Measurements() - before, 1);
  EXPECT_EQ(f.FChart->Series(1)->Count(), 1);
}

// A silent logger: Stop ends the stuck poll at once (no error box, the online page stays), and Start polls again.
TEST_F(OnlineWindow, StopEndsAStuckPollAndStartWorksAgain) {
  TForm1& f = OpenAndShow();
  ASSERT_TRUE(Poll());
  sim.AddFaults("silence*");
  f.Timer1Timer();
  ASSERT_TRUE(f.PollInFlight());
  ASSERT_FALSE(WaitFor([&] { return !f.PollInFlight(); }, 1500));  // stuck
  f.btnStartStop->click();
  EXPECT_FALSE(f.Polling());
  EXPECT_FALSE(f.Timer1->isActive());
  EXPECT_EQ(f.btnStartStop->text(), "&Continue");
  EXPECT_EQ(f.StatusText(), "");  // neither "?" nor the record state of the last poll
  ASSERT_TRUE(WaitFor([&] { return !f.PollInFlight(); }, 5000));
  EXPECT_EQ(f.OvcNotebook1->currentIndex(), cPAGE_ONLINE);
  EXPECT_TRUE(script.ShownDialogs.isEmpty());

  sim.ClearFaults();
  f.btnStartStop->click();
  EXPECT_TRUE(f.Polling());
  const int before = f.FChart->Series(1)->Count();
  ASSERT_TRUE(WaitFor([&] { return f.FChart->Series(1)->Count() > before; }, 30000));
  EXPECT_TRUE(script.ShownDialogs.isEmpty());
}

// Closing while a poll hangs cancels it and waits for it: the window closes and no worker is left running.
TEST_F(OnlineWindow, ClosingWhileAPollHangs) {
  TForm1& f = OpenAndShow();
  sim.AddFaults("silence*");
  f.Timer1Timer();
  ASSERT_TRUE(f.PollInFlight());
  EXPECT_TRUE(f.close());
  EXPECT_FALSE(TForm1::WorkerLeftRunning());
  form.reset();
  QCoreApplication::processEvents();
  EXPECT_TRUE(script.ShownDialogs.isEmpty());
}

TEST_F(OnlineWindow, SaveAsWritesTheRecordingAndItsDisplaySettings) {
  TForm1& f = OpenAndShow();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Poll());
  f.btnStartStop->click();
  ASSERT_TRUE(f.meSaveAs->isEnabled());
  f.Settings().Curve_ColorSet(1, 0x0000FF);
  const QString file = dir.filePath("rec.qlg");
  script.Answers = {TDialogAnswer::ChooseFiles({file})};
  f.meSaveAs->trigger();
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_TRUE(script.ShownDialogs[0].FileName.contains("KELDA_")) << script.ShownDialogs[0].FileName.toStdString();
  ASSERT_TRUE(WaitFor([&] { return !f.Saving() && f.OvcNotebook1->currentIndex() == cPAGE_ONLINE; }, 30000));
  EXPECT_EQ(f.DataFile(), file);

  bool damaged = true;
  const auto blocks = ReadAllBlocks(file, &damaged);
  EXPECT_FALSE(damaged);
  const auto rows = RecordRows(blocks, 2);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].Bits[0], Bits(Scaled(450)));
  EXPECT_EQ(rows[2].Bits[0], cNOVALUE_BITS);  // RH1 out of range at the third poll
  EXPECT_EQ(rows[2].Bits[1], Bits(Scaled(213)));
  EXPECT_EQ(rows[0].Time, 0.0);
  EXPECT_GT(rows[3].Time, rows[2].Time);

  TOnlineModel restored;
  restored.AddChannel(5, "RH1", "%rH");
  restored.AddChannel(6, "T1", "°C");
  restored.Used.GetItem(0)->sModulName = restored.Used.GetItem(1)->sModulName = "LAB 1, LOG4711";
  restored.Settings.FileOpen(dir.filePath("rec.mse"), false);
  EXPECT_EQ(restored.Settings.Curve_ColorGet(1), 0x0000FF);
  EXPECT_EQ(script.ShownDialogs.size(), 1);
}

// A save into a folder that cannot be written shows its error and leaves no file; before the first sample there
// is nothing to save.
TEST_F(OnlineWindow, FailingSaveShowsItsError) {
  TForm1& f = OpenAndShow();
  f.btnStartStop->click();
  ASSERT_TRUE(WaitFor([&] { return !f.PollInFlight(); }, 30000));
  EXPECT_FALSE(f.meSaveAs->isEnabled());  // no sample yet
  f.btnStartStop->click();
  ASSERT_TRUE(Poll());
  f.btnStartStop->click();
  ASSERT_TRUE(f.meSaveAs->isEnabled());
  const QString notAFolder = dir.filePath("plain");
  {
    QFile plain(notAFolder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  }
  script.Answers = {TDialogAnswer::ChooseFiles({notAFolder + "/x.qlg"})};
  f.meSaveAs->trigger();
  ASSERT_TRUE(WaitFor([&] { return !f.Saving() && f.OvcNotebook1->currentIndex() == cPAGE_ONLINE; }, 30000));
  ASSERT_EQ(script.ShownDialogs.size(), 2);
  EXPECT_TRUE(script.ShownDialogs[1].Text.contains("could not be saved")) << script.ShownDialogs[1].Text.toStdString();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"plain"});
}

// A line error while polling: the error box, then the search page with "Next >" off and the status bar cleared.
// The samples recorded before it stay savable from there (also after the logger was read again) until "Next >"
// starts a new recording; the saved file holds every one of them.
TEST_F(OnlineWindow, APollErrorKeepsTheRecordedSamplesForSaveAs) {
  TForm1& f = OpenAndShow();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Poll());
  // Every request from now on is answered with the logger's error status: the next poll fails.
  sim.AddFaults("status*");
  script.Answers = {TDialogAnswer::Confirm()};
  f.Timer1Timer();
  ASSERT_TRUE(WaitFor([&] { return f.OvcNotebook1->currentIndex() == cPAGE_SEARCH; }, 60000));
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs[0].Kind, dkMessage);
  EXPECT_FALSE(f.Polling());
  EXPECT_FALSE(f.Timer1->isActive());
  EXPECT_FALSE(f.btnShow->isEnabled());
  EXPECT_EQ(f.StatusText(), "");
  EXPECT_TRUE(f.meFile->menuAction()->isEnabled());
  EXPECT_TRUE(f.meSaveAs->isEnabled());
  const int samples = f.FChart->Series(1)->Count();  // T1: valid at every poll
  ASSERT_GE(samples, 4);

  // The logger is read again: nothing to save while it is read, the kept samples again afterwards.
  sim.ClearFaults();
  f.btnScanStopClick();
  EXPECT_FALSE(f.meSaveAs->isEnabled());
  ASSERT_TRUE(WaitFor([&] { return f.btnScanStop->text() == "&Search"; }, 30000));
  ASSERT_EQ(f.ListView1->topLevelItemCount(), 15);
  ASSERT_TRUE(f.meSaveAs->isEnabled());

  const QString file = dir.filePath("kept.qlg");
  script.Answers = {TDialogAnswer::ChooseFiles({file})};
  f.meSaveAs->trigger();
  ASSERT_EQ(script.ShownDialogs.size(), 2);
  EXPECT_TRUE(script.ShownDialogs[1].FileName.contains("KELDA_")) << script.ShownDialogs[1].FileName.toStdString();
  ASSERT_TRUE(WaitFor([&] { return !f.Saving() && f.OvcNotebook1->currentIndex() == cPAGE_SEARCH; }, 30000));
  EXPECT_EQ(f.DataFile(), file);
  EXPECT_TRUE(f.meSaveAs->isEnabled());  // it may be saved again
  bool damaged = true;
  const auto blocks = ReadAllBlocks(file, &damaged);
  EXPECT_FALSE(damaged);
  const auto rows = RecordRows(blocks, 2);
  ASSERT_EQ(int(rows.size()), samples);
  EXPECT_EQ(rows[0].Time, 0.0);
  EXPECT_EQ(rows[0].Bits[0], Bits(Scaled(450)));
  EXPECT_EQ(rows[1].Bits[0], Bits(Scaled(455)));
  EXPECT_EQ(rows[2].Bits[0], cNOVALUE_BITS);
  for (const TRow& row : rows) EXPECT_EQ(row.Bits[1], Bits(Scaled(213)));
  EXPECT_TRUE(QFile::exists(dir.filePath("kept.mse")));

  // "Next >" starts a new recording: the kept samples are given up.
  f.ListView1->topLevelItem(5)->setCheckState(0, Qt::Checked);
  ASSERT_TRUE(f.btnShow->isEnabled());
  f.btnShow->click();
  EXPECT_FALSE(f.HasKeptRecording());
  f.btnStartStop->click();
  ASSERT_TRUE(WaitFor([&] { return !f.PollInFlight(); }, 30000));
  f.btnBack->click();
  EXPECT_EQ(f.OvcNotebook1->currentIndex(), cPAGE_SEARCH);
  EXPECT_FALSE(f.meSaveAs->isEnabled());
  EXPECT_EQ(script.ShownDialogs.size(), 2);
}

// A stored rate that the rate menu does not offer is the poll interval all the same; the menu then checks none of
// its items.
TEST_F(OnlineWindow, AStoredRateOffTheMenuIsThePollInterval) {
  RegOnline.Rate = 3000;
  TForm1& f = OpenAndShow();
  ASSERT_TRUE(Poll());
  EXPECT_EQ(f.Timer1->interval(), 3000);
  emit f.meRate->aboutToShow();
  for (QAction* a : f.meRate->actions()) {
    if (a->isVisible()) {
      EXPECT_FALSE(a->isChecked()) << a->text().toStdString();
    }
  }
}

// The curve table of the properties page cuts neither a heading nor an axis or line width choice, in any
// language ("Épaisseur de ligne", "gauche"); no column is narrower than designed.
TEST_F(OnlineWindow, CurveTableColumnsFitTheirTexts) {
  const int designed[] = {60, 150, 70, 70, 70};
  for (int language : {cLANG_GERMAN, cLANG_ENGLISH, cLANG_FRENCH}) {
    SetLanguage(LanguageTable(), LanguageLastIndex(), language);
    TForm1& f = OpenAndShow();
    f.btnStartStop->click();
    f.meProperties->trigger();
    ASSERT_EQ(f.OvcNotebook1->currentIndex(), cPAGE_CFG);
    QTableWidget* table = f.otbCurveCfg;
    for (int c = 0; c < table->columnCount(); ++c) {
      const std::string where = "language " + std::to_string(language) + ", column " + std::to_string(c);
      EXPECT_GE(table->columnWidth(c), designed[c]) << where;
      EXPECT_GE(table->columnWidth(c), table->horizontalHeader()->sectionSizeHint(c)) << where;
      if (QWidget* cell = table->cellWidget(0, c)) {
        if (qobject_cast<QComboBox*>(cell)) {
          EXPECT_GE(table->columnWidth(c), cell->sizeHint().width()) << where;
        }
      }
    }
    if (language == cLANG_FRENCH) {
      EXPECT_TRUE(tz8::test::SaveScreenshot(&f, "online_properties_fr"));
    }
    ASSERT_TRUE(WaitFor([] { return !PortSearchRunning; }, 30000));
    form.reset();
    PortSearchDone = false;  // the next window searches the ports again
  }
  SetLanguage(LanguageTable(), LanguageLastIndex(), cLANG_ENGLISH);
}

// The online page with live curves on both axes and the properties page.
TEST_F(OnlineWindow, Screenshots) {
  sim.Logger().Locked([](loggersim::TSimLogger& l) {
    l.Setup.Live.SetSequence(5, {450, 458, 470, 482, 490, 494, 490, 480, 468, 455, 445, 438, 434, 436, 442, 450});
    l.Setup.Live.SetSequence(6, {213, 214, 216, 219, 222, 224, 225, 224, 222, 219, 216, 214, 212, 211, 211, 212});
    l.Setup.Live.SetSequence(14, {2500, 2500, 2499, 2499, 2498, 2498, 2497, 2497, 2496, 2496, 2495, 2495}, false);
  });
  TForm1& f = OpenAndShow({"RH1", "T1", "BAT"});
  f.Settings().Curve_AxisSet(2, 2);
  f.Settings().Refresh(false);
  // Polls two seconds apart on the chart's clock.
  double now = 45000.25;
  f.SetNowFunction([&now] { return now; });
  for (int i = 0; i < 24; ++i) {
    ASSERT_TRUE(Poll());
    now += 2 * cSecond;
  }
  f.btnStartStop->click();
  f.Chart1->ReplotNow();
  EXPECT_TRUE(tz8::test::SaveScreenshot(&f, "online_chart"));
  f.meProperties->trigger();
  ASSERT_EQ(f.OvcNotebook1->currentIndex(), cPAGE_CFG);
  EXPECT_EQ(f.otbCurveCfg->rowCount(), 3);
  EXPECT_EQ(f.otbCurveCfg->item(0, 1)->text(), "LAB 1, LOG4711, RH1");
  EXPECT_EQ(qobject_cast<QComboBox*>(f.otbCurveCfg->cellWidget(2, 2))->currentIndex(), 2);
  EXPECT_TRUE(tz8::test::SaveScreenshot(&f, "online_properties"));
  // A maximum below the minimum is refused and keeps the page.
  f.PageControl1->setCurrentIndex(1);
  f.AxisTabs[1].cbAuto->setChecked(false);
  f.AxisTabs[1].edMin->setText("50");
  f.AxisTabs[1].edMax->setText("10");
  f.btnCfgOKClick();
  EXPECT_EQ(f.OvcNotebook1->currentIndex(), cPAGE_CFG);
  f.AxisTabs[1].edMax->setText("60");
  f.btnCfgOKClick();
  EXPECT_EQ(f.OvcNotebook1->currentIndex(), cPAGE_ONLINE);
  EXPECT_DOUBLE_EQ(f.FChart->LeftAxis().Maximum(), 60);
}

TEST_F(OnlineWindow, WheelOverAnUnfocusedChoiceScrollsTheCurveTable) {
  // Properties: the curve table's axis and line width choices (made when the page is filled) keep their values
  // under the wheel; the table scrolls instead.
  TForm1& f =
      OpenAndShow({"p", "T_p", "ACCx", "ACCy", "ACCz", "RH1", "T1", "RH2", "T2", "L", "A1", "A2", "A3", "A4", "BAT"});
  f.btnStartStop->click();
  f.meProperties->trigger();
  ASSERT_EQ(f.OvcNotebook1->currentIndex(), cPAGE_CFG);
  QCoreApplication::processEvents();
  QTableWidget* table = f.otbCurveCfg;
  QScrollBar* bar = table->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the curve table does not scroll";
  const int row = table->rowAt(table->viewport()->height() / 2);
  auto* axis = qobject_cast<QComboBox*>(table->cellWidget(row, 2));
  auto* width = qobject_cast<QComboBox*>(table->cellWidget(row, 4));
  ASSERT_TRUE(axis != nullptr && width != nullptr);
  axis->setCurrentIndex(1);
  width->setCurrentIndex(1);
  const int top = bar->value();
  tz8::test::TurnWheel(axis, -1);
  tz8::test::TurnWheel(width, -1);
  EXPECT_EQ(axis->currentIndex(), 1);
  EXPECT_EQ(width->currentIndex(), 1);
  EXPECT_EQ(f.Settings().Curve_AxisGet(row), 1);
  EXPECT_GT(bar->value(), top);
}

// "r:o" reads the logger at once, without a click.
TEST_F(OnlineWindow, SwitchReadsTheLoggerAtOnce) {
  form = std::make_unique<TForm1>(QStringList{"r:o", "p:" + sim.PortName(), "n:Simulated logger"});
  form->show();
  ASSERT_TRUE(WaitFor([&] { return form->ListView1->topLevelItemCount() == 15; }, 30000));
  EXPECT_EQ(form->btnScanStop->text(), "&Search");
  EXPECT_TRUE(script.ShownDialogs.isEmpty());
}

// The rate menu offers nothing below 2 s; a chosen rate brings the next poll within a second and then holds; a
// template with a rate below the floor polls at the floor.
TEST_F(OnlineWindow, RateMenuAndTheFloor) {
  TForm1& f = OpenAndShow();
  for (QAction* hidden : {f.meRate0_05s, f.meRate0_1s, f.meRate1s}) EXPECT_FALSE(hidden->isVisible());
  emit f.meRate->aboutToShow();
  EXPECT_TRUE(f.meRate2s->isChecked());
  f.meRate5s->trigger();
  EXPECT_EQ(f.Settings().OnlineRate().Value, 5000);
  EXPECT_EQ(f.Timer1->interval(), cFIRST_POLL_MS);
  ASSERT_TRUE(Poll());
  EXPECT_EQ(f.Timer1->interval(), 5000);

  f.btnStartStop->click();
  TMseSettings fast;
  fast.OnlineRate() = {100, true};
  const QString file = dir.filePath("fast.mse");
  ASSERT_TRUE(fast.SaveFile(file));
  script.Answers = {TDialogAnswer::ChooseFiles({file})};
  f.meUseTemplate->trigger();
  EXPECT_EQ(f.TemplateFile(), file);
  EXPECT_EQ(f.Settings().OnlineRate().Value, 100);
  f.btnStartStop->click();
  ASSERT_TRUE(Poll());
  EXPECT_EQ(f.Timer1->interval(), 2000);
}

// Closing during a save cancels it and waits: the data file is whole (perhaps shorter) and its display settings
// are written.
TEST_F(OnlineWindow, ClosingDuringASaveWaitsForIt) {
  TForm1& f = OpenAndShow();
  ASSERT_TRUE(Poll());
  f.btnStartStop->click();
  for (int i = 1; i < 300000; ++i) {
    f.FChart->Series(0)->AddXY(i * 2.0, i % 100);
    f.FChart->Series(1)->AddXY(i * 2.0 + 1, i % 50);
  }
  const QString file = dir.filePath("closing.qlg");
  script.Answers = {TDialogAnswer::ChooseFiles({file})};
  f.meSaveAs->trigger();
  ASSERT_TRUE(f.Saving());
  EXPECT_EQ(f.OvcNotebook1->currentIndex(), cPAGE_SAVE);
  EXPECT_TRUE(f.close());
  EXPECT_FALSE(TForm1::WorkerLeftRunning());
  bool damaged = true;
  const auto rows = RecordRows(ReadAllBlocks(file, &damaged), 2);
  EXPECT_FALSE(damaged);
  EXPECT_GE(rows.size(), 1u);
  EXPECT_LE(rows.size(), 2u * 300000u);
  EXPECT_TRUE(QFile::exists(dir.filePath("closing.mse")));
  form.reset();
}

// Every button of the window, on its search page and on its chart page, shows its symbol as an icon or in
// characters its font holds, so that none is an empty box on a machine with few fonts.
TEST_F(OnlineWindow, EveryButtonSymbolIsAnIconOrCharactersOfItsFont) {
  TForm1& f = OpenAndShow();
  EXPECT_EQ(tz8::test::ButtonSymbolFaults(&f), QStringList());
}
