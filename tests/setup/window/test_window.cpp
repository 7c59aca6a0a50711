// The set-up window against the simulated logger: reading with "r:s" (identity, state, free memory with its
// forecast, clock difference, values), "r:f" and "r:o", demo mode, writing the recording set-up and limits with
// command 2 and stopping with command 3 (checked in the simulator's stored set-up and recording state), Freeze
// writing one set-up to two loggers of different scaling, and the failures: a silent logger cancelled (code 3, the
// window stays open and idle), an error status (code 15), a logger swapped between commands (code 42).
// Screenshots go to build/screenshots/.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <cmath>

#include "ButtonSymbols.h"
#include "ChannelCalDialog.h"
#include "ChannelCalcDialog.h"
#include "ChannelFormatDialog.h"
#include "DialogScript.h"
#include "DisplayPage.h"
#include "Exceptions.h"
#include "ForecastWindow.h"
#include "GeneralPage.h"
#include "GuiTestSupport.h"
#include "KeldaDateTime.h"
#include "KeldaPortList.h"
#include "KeldaRegSettings.h"
#include "KeldaT9.h"
#include "LanguageTable.h"
#include "LoggerSim.h"
#include "MainWindow.h"
#include "ProtocolClock.h"
#include "QStringPrinter.h"
#include "SetupCommThreadKeldaT9.h"
#include "SetupTexts.h"
#include "ShockDialog.h"
#include "SimRecording.h"
#include "ValidateEdit.h"
#include "SimulatedPortList.h"

using namespace tz8;
using namespace tz8::setup;
using tz8::loggersim::TSimLogger;
using tz8::loggersim::TSimRecordState;
using tz8::test::WaitFor;

namespace {

constexpr int cWait = 60000;

// Channel 0 of a simulated logger: pressure in mbar with the given gain.
void ScalePressure(TSimLogger& l, float gain) {
  auto& c = l.Setup.Channels[0];
  c.Info.Name = QByteArray("p     ");
  c.Info.Unit = QByteArray("mbar  ");
  c.Info.Gain = gain;
  c.Info.Ofs = 0;
  c.Info.Fmt = 1;
  c.Raw = 10000;
}

class SetupWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tz8::test::EnsureApplication();
    QuentrixEdition = true;
    LoadSettings(QLatin1String(cKEY_SETUP));
    SetLanguage(LanguageTable(), cLANGUAGE_LAST_INDEX, cLANG_ENGLISH);
    TProtocolClock::SetScale(0.01);
  }
  void SetUp() override {
    QString error;
    for (auto* sim : {&simA, &simB}) ASSERT_TRUE(sim->Open(&error)) << error.toStdString();
    simA.Logger().Locked([](TSimLogger& l) {
      l.SetSerial(4711);
      l.SetName("LAB 1");
      ScalePressure(l, 0.1f);
      l.bState = cSTATE_INACTIVE;
    });
    simB.Logger().Locked([](TSimLogger& l) {
      l.SetSerial(4712);
      l.SetName("LAB 2");
      ScalePressure(l, 0.05f);
      l.bState = cSTATE_INACTIVE;
    });
    for (auto* sim : {&simA, &simB}) ASSERT_TRUE(sim->Start(&error)) << error.toStdString();
    ASSERT_FALSE(PortSearchRunning);
    tz8::test::UseOnlySimulatedPort(simA.PortName());
    KeldaList.Clear();
    DemoMode = false;
    RegSetup = TRegSetup{};
  }
  void TearDown() override {
    if (form) {
      if (form->Busy()) {
        form->btnCancelClick();
        EXPECT_TRUE(WaitFor([&] { return !form->Busy(); }, cWait));
      }
      EXPECT_TRUE(WaitFor([] { return !PortSearchRunning; }, cWait));
      form->close();
    }
    form.reset();
    for (auto* sim : {&simA, &simB}) sim->Stop();
    EXPECT_TRUE(WaitForPortSearchThreads(10000));
    KeldaList.Clear();
    CurrentKelda = nullptr;
    DemoMode = false;
  }

  TfrmMain& Open(const QStringList& arguments) {
    form = std::make_unique<TfrmMain>(arguments);
    form->show();
    return *form;
  }
  // Waits until no command runs (and the first idle has passed).
  bool Idle() {
    QCoreApplication::processEvents();
    return WaitFor([&] { return !form->Busy(); }, cWait);
  }
  bool Run(const std::function<void()>& start) {
    start();
    EXPECT_TRUE(form->Busy());
    return Idle();
  }
  template <class F>
  auto A(F&& f) {
    return simA.Logger().Locked(std::forward<F>(f));
  }
  template <class F>
  auto B(F&& f) {
    return simB.Logger().Locked(std::forward<F>(f));
  }
  void TypeInto(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  QLineEdit* LimitField(int ch, int col) { return static_cast<QLineEdit*>(form->LimitTable->cellWidget(ch, col)); }
  QComboBox* LimitCombo(int ch, int col) { return static_cast<QComboBox*>(form->LimitTable->cellWidget(ch, col)); }
  // Visible combo boxes, edits and buttons of the window lower than their normal height (the limits table's cells
  // take the table's row height).
  QStringList SqueezedControls() const {
    QStringList squeezed;
    for (QWidget* w : form->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(form.get()) || form->LimitTable->isAncestorOf(w)) continue;
      const bool edit =
          qobject_cast<QLineEdit*>(w) != nullptr && qobject_cast<QAbstractSpinBox*>(w->parent()) == nullptr;
      if (!edit && !qobject_cast<QComboBox*>(w) && !qobject_cast<QAbstractSpinBox*>(w) &&
          !qobject_cast<QPushButton*>(w))
        continue;
      if (w->height() < w->sizeHint().height())
        squeezed << QStringLiteral("%1 %2: %3 < %4")
                        .arg(w->metaObject()->className(), w->objectName())
                        .arg(w->height())
                        .arg(w->sizeHint().height());
    }
    return squeezed;
  }
  QStringList DialogTexts() const {
    QStringList t;
    for (const auto& d : script.ShownDialogs) t << d.Text;
    return t;
  }

  loggersim::TLoggerSim simA, simB;
  TDialogScript script;
  TDialogAnswererScope scope{script};
  std::unique_ptr<TfrmMain> form;
};

}  // namespace

TEST_F(SetupWindow, ReadsTheLoggerWithRs) {
  A([](TSimLogger& l) {
    l.bState = 0;
    l.bRecCtrl = cREC_CTRL_RECORDING;
    l.wRecPage = 8000;
    l.wStopPage = 100;
    l.Setup.TimerTasks[0] = 0x0001;  // pressure on timer 1
    l.Setup.TimerPeriods[0] = 512;
    l.Setup.Clock.Freeze(DateTimeNow() - 42.0 / 86400.0);
  });
  Open({"r:s"});
  ASSERT_TRUE(WaitFor([&] { return form->StatusText() == "Reading successfully completed."; }, cWait));
  EXPECT_TRUE(Idle());
  EXPECT_TRUE(form->SetupPages->isVisible());
  EXPECT_EQ(form->SetupPages->currentIndex(), cPAGE_BASE);
  EXPECT_EQ(form->lblSN->text(), "4711");
  EXPECT_EQ(form->lblName->text().trimmed(), "LAB 1");
  EXPECT_TRUE(form->lblName->isVisible());
  EXPECT_EQ(form->lblState->text(), "Record active");
  EXPECT_EQ(form->lblFreeMemory->text(), "3% [10 h]");  // 292 pages at 2 bytes per second
  const QString diff = form->lblTimeDiff->text();
  EXPECT_TRUE(diff == "42s" || diff == "43s" || diff == "41s") << diff.toStdString();
  EXPECT_TRUE(form->lblVersion->text().endsWith("[26126]")) << form->lblVersion->text().toStdString();
  EXPECT_EQ(form->lblCHName[0]->text(), "p");
  EXPECT_EQ(form->lblCH[0]->text(), "= 1000.0 mbar");
  EXPECT_TRUE(form->btnExit->isVisible());
  EXPECT_FALSE(form->btnCancel->isVisible());
  // The port search starts after the read and finds the logger.
  EXPECT_TRUE(WaitFor([&] { return form->cbxInterfacePort->count() == 1 && !PortSearchRunning; }, cWait));
  EXPECT_TRUE(form->cbxInterfacePort->currentText().contains("4711"));
  EXPECT_TRUE(tz8::test::SaveScreenshot(form.get(), "setup_read"));
  EXPECT_TRUE(script.ShownDialogs.isEmpty()) << DialogTexts().join("|").toStdString();
}

TEST_F(SetupWindow, SwitchesFormatOnlineAndNone) {
  Open({"r:f"});
  ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
  EXPECT_TRUE(Idle());
  EXPECT_EQ(form->SetupPages->currentIndex(), cPAGE_FORMAT);
  form->close();
  EXPECT_TRUE(WaitFor([] { return !PortSearchRunning; }, cWait));
  form.reset();

  PortSearchDone = false;
  Open({"r:o"});
  ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
  EXPECT_TRUE(Idle());
  EXPECT_EQ(form->SetupPages->currentIndex(), cPAGE_BASE);
  EXPECT_TRUE(WaitFor([] { return !PortSearchRunning; }, cWait));
  form->close();
  form.reset();

  // Any other value: nothing is read, the port search fills the combo box.
  PortSearchDone = false;
  FoundPorts.Clear();
  const int reads = simA.RequestCount(2, 0);
  Open({"r:x"});
  EXPECT_TRUE(WaitFor([&] { return form->cbxInterfacePort->count() == 1 && !PortSearchRunning; }, cWait));
  EXPECT_FALSE(form->SetupPages->isVisible());
  EXPECT_EQ(simA.RequestCount(2, 0), reads);
}

TEST_F(SetupWindow, DemoModeRefusesCommands) {
  Open({"r:d"});
  ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
  EXPECT_TRUE(form->IsDemoMode());
  EXPECT_TRUE(form->windowTitle().endsWith(" [Demo mode]")) << form->windowTitle().toStdString();
  EXPECT_FALSE(form->SetupPages->isTabVisible(cPAGE_INTERN));
  const int requests = simA.RequestCount();
  form->btnRead->click();
  EXPECT_FALSE(form->Busy());
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  // The pages work on the new device model; commands stay refused.
  form->btnRecStop->click();
  EXPECT_FALSE(form->Busy());
  ASSERT_EQ(script.ShownDialogs.size(), 2);
  EXPECT_EQ(script.ShownDialogs.last().Text, "Aborted because this is the demo mode!");
  EXPECT_EQ(simA.RequestCount(), requests);
  EXPECT_TRUE(tz8::test::SaveScreenshot(form.get(), "setup_demo"));
}

TEST_F(SetupWindow, WritesTheSetupAndLimitsAndStops) {
  Open({"r:s"});
  ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
  ASSERT_TRUE(Idle());
  EXPECT_EQ(form->lblState->text(), "inactive");

  // Pressure on t1 = 10 s, acceleration on t2 = 1 min, LED, ring memory; start immediately.
  form->cbxGroup[0]->setCurrentIndex(1);
  form->cbxGroup[1]->setCurrentIndex(2);
  form->cbxGroup[2]->setCurrentIndex(0);
  form->cbxGroup[4]->setCurrentIndex(0);
  TypeInto(form->vedS, "10");
  TypeInto(form->vedS2, "0");
  TypeInto(form->vedM2, "1");
  form->CheckBox1->setChecked(true);
  form->CheckBox2->setChecked(true);
  form->rbnRecStart0->click();
  // Limits: channel 0 above L2 = 1100 mbar records, alarm below L1 = 900.5 mbar.
  form->chkLimitEn->click();
  ASSERT_TRUE(form->SetupPages->isTabEnabled(cPAGE_LIMITS));
  form->SetupPages->setCurrentIndex(cPAGE_LIMITS);
  LimitCombo(0, 1)->setCurrentIndex(2);
  emit LimitCombo(0, 1)->activated(2);
  LimitCombo(0, 2)->setCurrentIndex(1);
  emit LimitCombo(0, 2)->activated(1);
  TypeInto(LimitField(0, 3), "900.5");
  TypeInto(LimitField(0, 4), "1100");
  EXPECT_TRUE(tz8::test::SaveScreenshot(form.get(), "setup_limits"));
  form->SetupPages->setCurrentIndex(cPAGE_BASE);

  ASSERT_TRUE(Run([&] { form->btnRecStart->click(); }));
  EXPECT_EQ(form->StatusText(), "Writing successfully completed.");
  EXPECT_TRUE(script.ShownDialogs.isEmpty()) << DialogTexts().join("|").toStdString();
  A([](TSimLogger& l) {
    const auto s = loggersim::StoredRecordSetup(l);
    // Tasks of the page; the others (6, 8..14) keep what the logger had.
    EXPECT_EQ((std::array<uint8_t, 8>{s.Task[0], s.Task[1], s.Task[2], s.Task[3], s.Task[4], s.Task[5], s.Task[7],
                                      s.Task[15]}),
              (std::array<uint8_t, 8>{1, 2, 0, 0, 7, 0, 0, 8}));
    EXPECT_EQ(s.Tmr[0], 5120u);
    EXPECT_EQ(s.Tmr[1], 30720u);
    EXPECT_EQ(s.Tmr[6], 153600u);
    EXPECT_EQ(s.Tmr[7], 5120u);
    EXPECT_EQ(s.StartMode, cSTART_IMMEDIATELY);
    EXPECT_EQ(s.StopMode, cSTOP_NONE);
    EXPECT_EQ(s.RecOpt, 0);
    EXPECT_EQ(s.LimitMask, 0x0001);
    EXPECT_EQ(s.Limits[0].Rec, 2);
    EXPECT_EQ(s.Limits[0].Alarm, 1);
    EXPECT_EQ(s.Limits[0].Raw1, 9005);
    EXPECT_EQ(s.Limits[0].Raw2, 11000);
    EXPECT_EQ(loggersim::RecordState(l), TSimRecordState::Recording);
  });
  EXPECT_EQ(form->lblState->text(), "Record active");
  EXPECT_TRUE(form->LastWriteLog().startsWith("Write settings: RATE:t1=0h0m10s,t2=0h1m0s, RECORD:start:immediately"))
      << form->LastWriteLog().toStdString();
  EXPECT_TRUE(form->LastWriteLog().contains(", CHANNEL0: p/mbar, t1, RL:>L2, AL:<L1, L1=900.5, L2=1100.0"))
      << form->LastWriteLog().toStdString();

  // Writing to a recording logger is refused by the logger guard (code 7); stop first.
  ASSERT_TRUE(Run([&] { form->btnRecStart->click(); }));
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs.last().Text, GetDeviceErrorText(cERR_RECORD_ACTIVE));
  ASSERT_TRUE(Run([&] { form->btnRecStop->click(); }));
  EXPECT_EQ(form->StatusText(), "Stopping record successfully completed.");
  EXPECT_EQ(A([](TSimLogger& l) { return loggersim::RecordState(l); }), TSimRecordState::Idle);
  EXPECT_EQ(form->lblState->text(), "inactive");

  // Push-button start: the logger waits until the button is pressed.
  form->rbnRecStart2->click();
  ASSERT_TRUE(Run([&] { form->btnRecStart->click(); }));
  EXPECT_EQ(form->lblState->text(), "Record starts");
  EXPECT_EQ(form->lblStateEx->text(), "by push-button");
  EXPECT_EQ(A([](TSimLogger& l) { return l.Setup.StopMode; }), cSTOP_BY_BUTTON);
  A([](TSimLogger& l) { loggersim::PressButton(l); });
  ASSERT_TRUE(Run([&] { form->btnRead->click(); }));
  EXPECT_EQ(form->lblState->text(), "Record active");
  ASSERT_TRUE(Run([&] { form->btnRecStop->click(); }));

  // Start at a time two minutes ahead, stop a day later; limits off.
  form->chkLimitEn->click();
  form->rbnRecStart1->click();
  const QDateTime start = QDateTime::currentDateTime().addSecs(180);
  form->DateTimePicker1->setDateTime(start);
  form->DateTimePicker2->setDateTime(start);
  form->chkStopTime->click();
  form->DateTimePicker3->setDateTime(start.addDays(1));
  form->DateTimePicker4->setDateTime(start.addDays(1));
  ASSERT_TRUE(Run([&] { form->btnRecStart->click(); }));
  EXPECT_EQ(form->lblState->text(), "Record starts");
  EXPECT_TRUE(form->lblStateEx->text().startsWith("on " + start.toString("yyyy-MM-dd HH:mm")))
      << form->lblStateEx->text().toStdString();
  A([&](TSimLogger& l) {
    const auto s = loggersim::StoredRecordSetup(l);
    EXPECT_EQ(s.StartMode, cSTART_AT_TIME);
    EXPECT_EQ(s.StopMode, cSTOP_AT_TIME);
    EXPECT_EQ(s.LimitMask, 0);
    EXPECT_EQ(FormatDateTime(u"yyyy-MM-dd HH:mm", s.StartTime), start.toString("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(loggersim::RecordState(l), TSimRecordState::Waiting);
  });
  EXPECT_TRUE(tz8::test::SaveScreenshot(form.get(), "setup_waiting"));
}

TEST_F(SetupWindow, RefusedSetupSendsNothing) {
  Open({"r:s"});
  ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
  ASSERT_TRUE(Idle());
  for (QComboBox* c : form->cbxGroup) c->setCurrentIndex(0);
  const int requests = simA.RequestCount();
  form->btnRecStart->click();
  EXPECT_FALSE(form->Busy());
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs[0].Text, "Aborted because no sensor selected!");
  form->cbxGroup[0]->setCurrentIndex(1);
  TypeInto(form->vedH, "13");
  form->btnRecStart->click();
  EXPECT_EQ(script.ShownDialogs.last().Text, "Aborted because invalid storage rate t1 or t2!");
  EXPECT_EQ(simA.RequestCount(), requests);
}

TEST_F(SetupWindow, FreezeWritesOneSetupToTwoLoggers) {
  qputenv("TZ8_EXTRA_PORTS", (simA.PortName() + ":" + simB.PortName()).toLocal8Bit());
  Open({"r:s"});
  ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
  ASSERT_TRUE(Idle());
  ASSERT_TRUE(WaitFor([&] { return form->cbxInterfacePort->count() == 2 && !PortSearchRunning; }, cWait));
  form->cbxGroup[0]->setCurrentIndex(1);
  form->chkLimitEn->click();
  form->Limits().RL_EXT[0] = 5;
  form->Limits().Value1[0] = 950;
  form->Limits().Value2[0] = 1050;
  form->chkFreeze->click();
  EXPECT_FALSE(form->Panel7->isEnabled());
  // While frozen only page 0 can be shown.
  form->SetupPages->setCurrentIndex(cPAGE_LIMITS);
  EXPECT_EQ(form->SetupPages->currentIndex(), cPAGE_BASE);

  form->btnRecStart->click();
  ASSERT_TRUE(form->Busy()) << DialogTexts().join("|").toStdString();
  ASSERT_TRUE(Idle());
  ASSERT_TRUE(Run([&] { form->btnRecStop->click(); }));
  // The other logger: select it and read it; only the information area changes.
  const int b = form->cbxInterfacePort->findText("4712", Qt::MatchContains);
  ASSERT_GE(b, 0);
  form->cbxInterfacePort->setCurrentIndex(b);
  ASSERT_TRUE(Run([&] { form->btnRead->click(); }));
  EXPECT_EQ(form->lblSN->text(), "4712");
  EXPECT_EQ(form->cbxGroup[0]->currentIndex(), 1);
  ASSERT_TRUE(Run([&] { form->btnRecStart->click(); }));
  EXPECT_TRUE(script.ShownDialogs.isEmpty()) << DialogTexts().join("|").toStdString();

  // Each logger holds the limits in its own raw scale: 950 mbar is 9500 at gain 0.1 and 19000 at gain 0.05.
  A([](TSimLogger& l) {
    const auto s = loggersim::StoredRecordSetup(l);
    EXPECT_EQ(s.Task[0], 1);
    EXPECT_EQ(s.Limits[0].Rec, 5);
    EXPECT_EQ(s.Limits[0].Raw1, 9500);
    EXPECT_EQ(s.Limits[0].Raw2, 10500);
  });
  B([](TSimLogger& l) {
    const auto s = loggersim::StoredRecordSetup(l);
    EXPECT_EQ(s.Task[0], 1);
    EXPECT_EQ(s.Limits[0].Rec, 5);
    EXPECT_EQ(s.Limits[0].Raw1, 19000);
    EXPECT_EQ(s.Limits[0].Raw2, 21000);
    EXPECT_EQ(loggersim::RecordState(l), TSimRecordState::Recording);
  });
  EXPECT_TRUE(tz8::test::SaveScreenshot(form.get(), "setup_freeze"));
  form->chkFreeze->click();
  EXPECT_TRUE(form->Panel7->isEnabled());
}

TEST_F(SetupWindow, SilenceThenCancelEndsIdle) {
  Open({"r:s"});
  ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
  ASSERT_TRUE(Idle());
  ASSERT_TRUE(simA.AddFaults("silence*"));
  form->btnRead->click();
  ASSERT_TRUE(form->Busy());
  EXPECT_TRUE(form->btnCancel->isVisible());
  EXPECT_FALSE(form->btnRead->isEnabled());
  // The window keeps answering while the command retries.
  QTest::qWait(300);
  EXPECT_TRUE(form->Busy());
  // Closing is refused while a command runs.
  form->close();
  EXPECT_TRUE(form->isVisible());
  form->btnCancel->click();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(form->StatusText(), "Process cancelled!");
  EXPECT_TRUE(script.ShownDialogs.isEmpty());
  EXPECT_TRUE(form->btnExit->isVisible());
  EXPECT_TRUE(form->btnRead->isEnabled());
  EXPECT_TRUE(form->SetupPages->isEnabled());
  simA.ClearFaults();
}

TEST_F(SetupWindow, ErrorStatusAndSwappedLogger) {
  Open({"r:s"});
  ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
  ASSERT_TRUE(Idle());
  // The logger refuses a request: code 15.
  ASSERT_TRUE(simA.AddFaults("2/0:status"));
  ASSERT_TRUE(Run([&] { form->btnRead->click(); }));
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs[0].Text, GetDeviceErrorText(cERR_LOGGER_EXCEPTION));
  EXPECT_EQ(form->StatusText(), GetDeviceErrorText(cERR_LOGGER_EXCEPTION));
  // Another logger on the port between two commands: a command that needs the read logger gives code 42.
  A([](TSimLogger& l) { l.SetSerial(999); });
  ASSERT_TRUE(Run([&] { form->StartCommand("Reading LOG-Tz8..", cCMD_READ_CONFIG); }));
  ASSERT_EQ(script.ShownDialogs.size(), 2);
  EXPECT_EQ(script.ShownDialogs[1].Text, GetDeviceErrorText(cERR_OTHER_SERIAL));
  EXPECT_FALSE(form->Busy());
}

TEST_F(SetupWindow, ForecastWindow) {
  Open({"r:s"});
  ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
  ASSERT_TRUE(Idle());
  for (QComboBox* c : form->cbxGroup) c->setCurrentIndex(0);
  form->cbxGroup[0]->setCurrentIndex(1);
  form->CheckBox1->setChecked(false);
  TypeInto(form->vedS, "1");
  form->btnForecastClick();
  TfrmForecast* f = form->Forecast();
  ASSERT_TRUE(f->isVisible());
  // The simulated logger reports 2600 mAh: its item first, then the standard 2300 mAh.
  ASSERT_EQ(f->ComboBox1->count(), 2);
  EXPECT_EQ(f->ComboBox1->itemText(0), "2600 mAh");
  EXPECT_EQ(f->ComboBox1->itemText(1), "2300 mAh");
  EXPECT_EQ(f->Label2->text(), "12 days");
  EXPECT_TRUE(tz8::test::SaveScreenshot(f, "setup_forecast"));
  // An acceleration row without a selection: the internal error, the forecast runs with rate 0.
  form->cbxGroup[1]->setCurrentIndex(-1);
  form->btnForecastClick();
  ASSERT_EQ(script.ShownDialogs.size(), 1);
  EXPECT_EQ(script.ShownDialogs[0].Text, "Internal error in forecast");
  EXPECT_EQ(f->Label2->text(), "12 days");
  // Closing and opening again rebuilds the capacity list.
  f->close();
  form->cbxGroup[1]->setCurrentIndex(0);
  form->btnForecastClick();
  ASSERT_TRUE(f->isVisible());
  EXPECT_EQ(f->ComboBox1->count(), 2);
  EXPECT_EQ(f->ComboBox1->currentIndex(), 0);
  // Reading the logger closes the forecast.
  ASSERT_TRUE(Run([&] { form->btnRead->click(); }));
  EXPECT_FALSE(f->isVisible());
}

TEST_F(SetupWindow, InactiveLoggerShowsTheSavedSetupAndClosingSavesThePage) {
  RegSetup.Rec = {2, 3, 0, 2, 1, 1};
  RegSetup.RecRate1 = 90;
  RegSetup.RecRate2 = 3600;
  RegSetup.RecMode = 2;
  RegSetup.RecLED = false;
  RegSetup.RecMem = true;
  RegSetup.Limit_RL_EXT[0] = 9;  // not a mode: inactive
  RegSetup.Limit_AL_EXT[0] = 2;
  RegSetup.Limit_Value[0] = 12.5f;
  Open({"r:s"});
  ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
  ASSERT_TRUE(Idle());
  // The logger is inactive: the page shows the saved set-up; the light row always goes back to "off".
  EXPECT_EQ(form->cbxGroup[0]->currentIndex(), 2);
  EXPECT_EQ(form->cbxGroup[1]->currentIndex(), cITEM_FAST_PEAK);
  EXPECT_EQ(form->cbxGroup[3]->currentIndex(), 0);
  EXPECT_EQ(form->vedM->text(), "1");
  EXPECT_EQ(form->vedS->text(), "30");
  EXPECT_EQ(form->vedH2->text(), "1");
  EXPECT_TRUE(form->rbnRecStart2->isChecked());
  EXPECT_FALSE(form->CheckBox1->isChecked());
  EXPECT_TRUE(form->CheckBox2->isChecked());
  EXPECT_EQ(form->Limits().RL_EXT[0], 0);
  EXPECT_EQ(form->Limits().AL_EXT[0], 2);
  EXPECT_TRUE(form->chkLimitEn->isChecked());  // the tick follows the limits
  // A group's limit indicator only shows; clicking it opens the table.
  ASSERT_TRUE(form->chkLimit[0]->isChecked());
  EXPECT_FALSE(form->chkLimit[1]->isChecked());
  form->chkLimit[0]->click();
  EXPECT_TRUE(form->chkLimit[0]->isChecked());
  EXPECT_EQ(form->SetupPages->currentIndex(), cPAGE_LIMITS);
  form->btnLimitsBack->click();
  EXPECT_EQ(form->SetupPages->currentIndex(), cPAGE_BASE);

  TypeInto(form->vedM2, "5");
  form->Limits().Value2[3] = 7.0f;
  ASSERT_TRUE(WaitFor([] { return !PortSearchRunning; }, cWait));
  form->close();
  EXPECT_EQ(RegSetup.Rec, (std::array<int, 6>{2, 3, 0, 0, 1, 0}));
  EXPECT_EQ(RegSetup.RecRate1, 90);
  EXPECT_EQ(RegSetup.RecRate2, 3900);
  EXPECT_EQ(RegSetup.RecMode, 2);
  EXPECT_TRUE(RegSetup.RecLimit);
  EXPECT_EQ(RegSetup.Limit_RL_EXT[0], 0);
  EXPECT_EQ(RegSetup.Limit_AL_EXT[0], 2);
  EXPECT_EQ(RegSetup.Limit_ValueH[3], 7.0f);
}

TEST_F(SetupWindow, LimitsBeyondTheRawRangeAreHeldAtItsEnds) {
  // At gain 0.1 channel 0 measures -3276.8 .. 3276.7 mbar: a limit of +-4000 mbar must not wrap round to the other
  // side of the range (4000 would become -2553.6 mbar).
  Open({"r:s"});
  ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
  ASSERT_TRUE(Idle());
  form->cbxGroup[0]->setCurrentIndex(1);
  form->chkLimitEn->click();
  form->SetupPages->setCurrentIndex(cPAGE_LIMITS);
  LimitCombo(0, 2)->setCurrentIndex(3);
  emit LimitCombo(0, 2)->activated(3);
  TypeInto(LimitField(0, 3), "-4000");
  TypeInto(LimitField(0, 4), "4000");
  form->SetupPages->setCurrentIndex(cPAGE_BASE);
  ASSERT_TRUE(Run([&] { form->btnRecStart->click(); }));
  EXPECT_TRUE(script.ShownDialogs.isEmpty()) << DialogTexts().join("|").toStdString();
  A([](TSimLogger& l) {
    const auto s = loggersim::StoredRecordSetup(l);
    EXPECT_EQ(s.Limits[0].Alarm, 3);
    EXPECT_EQ(s.Limits[0].Raw1, -32768);
    EXPECT_EQ(s.Limits[0].Raw2, 32767);
  });
}

TEST_F(SetupWindow, FrozenSetupWritesOnlyTheLimitsTheTableShows) {
  // Logger A has no pressure sensor, so the limits table shows no pressure row; the settings still hold a record
  // limit for it from earlier work. Frozen and written to logger B, which has the sensor, that unseen limit must
  // not go with it: B would record only above 1100 mbar.
  qputenv("TZ8_EXTRA_PORTS", (simA.PortName() + ":" + simB.PortName()).toLocal8Bit());
  A([](TSimLogger& l) {
    l.Setup.ChannelMask = 0x7FFC;
    l.Setup.IntChannelActive = 0x7FFC;
  });
  RegSetup.Limit_RL_EXT[0] = 2;  // ">L2"
  RegSetup.Limit_ValueH[0] = 1100;
  Open({"r:s"});
  ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
  ASSERT_TRUE(Idle());
  ASSERT_TRUE(WaitFor([&] { return form->cbxInterfacePort->count() == 2 && !PortSearchRunning; }, cWait));
  EXPECT_TRUE(form->LimitTable->isRowHidden(0));
  // Humidity on t1 with a limit the table shows.
  form->cbxGroup[2]->setCurrentIndex(1);
  form->chkLimitEn->click();
  form->Limits().AL_EXT[5] = 2;
  form->Limits().Value1[5] = 80;
  form->chkFreeze->click();
  const int b = form->cbxInterfacePort->findText("4712", Qt::MatchContains);
  ASSERT_GE(b, 0);
  form->cbxInterfacePort->setCurrentIndex(b);
  ASSERT_TRUE(Run([&] { form->btnRead->click(); }));
  ASSERT_TRUE(Run([&] { form->btnRecStart->click(); }));
  EXPECT_TRUE(script.ShownDialogs.isEmpty()) << DialogTexts().join("|").toStdString();
  B([](TSimLogger& l) {
    const auto s = loggersim::StoredRecordSetup(l);
    EXPECT_EQ(s.Task[2], 1);
    EXPECT_EQ(s.LimitMask, 1 << 5);
    EXPECT_EQ(s.Limits[5].Alarm, 2);
    EXPECT_EQ(loggersim::RecordState(l), TSimRecordState::Recording);
  });
  EXPECT_FALSE(form->LastWriteLog().contains("CHANNEL0")) << form->LastWriteLog().toStdString();
}

TEST_F(SetupWindow, WritingTheSetupAsReadKeepsEveryLimitTheLoggerHeld) {
  // The battery (channel 14) never has a row in the limits table, yet its alarm is the logger's own: stopping a
  // recording logger and writing its set-up back unchanged must keep it, with or without other limits.
  struct TCase {
    uint16_t mask;
    bool pressureLimit;
  };
  for (const TCase c : {TCase{0x4001, true}, TCase{0x4000, false}}) {
    SCOPED_TRACE(c.mask);
    A([&](TSimLogger& l) {
      l.bState = 0;
      l.bRecCtrl = cREC_CTRL_RECORDING;
      l.Setup.TimerTasks[0] = 0x0001;  // pressure on timer 1
      l.Setup.TimerPeriods[0] = 512;
      l.Setup.LimitMask = c.mask;
      auto& p = l.Setup.Channels[0];
      p.LimitModes = c.pressureLimit ? uint8_t(2 | 1 << 3) : 0;  // record ">L2", alarm "<L1"
      p.Limit1 = c.pressureLimit ? 9005 : 0;
      p.Limit2 = c.pressureLimit ? 11000 : 0;
      auto& battery = l.Setup.Channels[14];
      battery.LimitModes = 1 << 3;  // alarm "<L1"
      battery.Limit1 = 3300;
      battery.Limit2 = 0;
    });
    const auto before = A([](TSimLogger& l) { return loggersim::StoredRecordSetup(l); });
    PortSearchDone = false;
    Open({"r:s"});
    ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(form->lblState->text(), "Record active");
    EXPECT_TRUE(form->chkLimitEn->isChecked());
    EXPECT_TRUE(form->LimitTable->isRowHidden(14));
    ASSERT_TRUE(Run([&] { form->btnRecStop->click(); }));
    ASSERT_TRUE(Run([&] { form->btnRecStart->click(); }));
    EXPECT_TRUE(script.ShownDialogs.isEmpty()) << DialogTexts().join("|").toStdString();
    A([&](TSimLogger& l) {
      const auto after = loggersim::StoredRecordSetup(l);
      EXPECT_EQ(after.LimitMask, c.mask);
      for (size_t ch = 0; ch < after.Limits.size(); ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(after.Limits[ch].Rec, before.Limits[ch].Rec);
        EXPECT_EQ(after.Limits[ch].Alarm, before.Limits[ch].Alarm);
        EXPECT_EQ(after.Limits[ch].Raw1, before.Limits[ch].Raw1);
        EXPECT_EQ(after.Limits[ch].Raw2, before.Limits[ch].Raw2);
      }
      EXPECT_EQ(loggersim::RecordState(l), TSimRecordState::Recording);
    });
    EXPECT_TRUE(form->LastWriteLog().contains(", AL:<L1, L1=")) << form->LastWriteLog().toStdString();
    ASSERT_TRUE(WaitFor([] { return !PortSearchRunning; }, cWait));
    form->close();
    form.reset();
    KeldaList.Clear();  // the next case reads its logger as a new program would
    CurrentKelda = nullptr;
  }
}

TEST_F(SetupWindow, FitsALaptopScreenWithEveryControlAtItsHeight) {
  // A 1366x768 screen: the window fits it, and lower than its pages (700 px) the pages scroll; no combo box, edit or
  // button is squeezed below its normal height.
  const QRect laptop(0, 0, 1366, 768);
  for (const auto& [language, name] : {std::pair{cLANG_GERMAN, "de"}, std::pair{cLANG_ENGLISH, "en"}}) {
    SCOPED_TRACE(name);
    SetLanguage(LanguageTable(), cLANGUAGE_LAST_INDEX, language);
    PortSearchDone = false;
    Open({"r:s"});
    ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
    ASSERT_TRUE(Idle());
    form->FitToScreen(laptop);
    QCoreApplication::processEvents();
    EXPECT_LE(form->width(), laptop.width());
    EXPECT_LE(form->height(), laptop.height() - 40);
    EXPECT_GE(form->height(), 700);
    for (int height : {form->height(), 700}) {
      form->resize(form->width(), height);
      QCoreApplication::processEvents();
      EXPECT_EQ(form->height(), height);
      for (int page = 0; page < form->SetupPages->count(); ++page) {
        if (!form->SetupPages->isTabVisible(page) || !form->SetupPages->isTabEnabled(page)) continue;
        form->SetupPages->setCurrentIndex(page);
        QCoreApplication::processEvents();
        EXPECT_TRUE(SqueezedControls().isEmpty())
            << height << " page " << page << ": " << SqueezedControls().join(", ").toStdString();
      }
      form->SetupPages->setCurrentIndex(cPAGE_BASE);
    }
    form->FitToScreen(laptop);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tz8::test::SaveScreenshot(form.get(), QStringLiteral("setup-1366x768-") + name));
    ASSERT_TRUE(WaitFor([] { return !PortSearchRunning; }, cWait));
    form->close();
    form.reset();
  }
  SetLanguage(LanguageTable(), cLANGUAGE_LAST_INDEX, cLANG_ENGLISH);
}

TEST_F(SetupWindow, ReadCommandsCloseTheForecastSoItsCapacityListIsRebuilt) {
  // Commands 1, 4 and 6 close the forecast window; the next forecast starts again from the logger's own capacity.
  Open({"r:s"});
  ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
  ASSERT_TRUE(Idle());
  TfrmForecast* f = form->Forecast();
  const std::vector<std::pair<const char*, QPushButton*>> reads{{"command 1", form->btnRead},
                                                                {"command 4", form->FSettingsPage->btnCfgRead},
                                                                {"command 6", form->FDisplayPage->btnDispRead}};
  for (const auto& [name, button] : reads) {
    SCOPED_TRACE(name);
    form->btnForecastClick();
    ASSERT_TRUE(f->isVisible());
    ASSERT_EQ(f->ComboBox1->count(), 2);
    f->ComboBox1->setCurrentIndex(1);  // 2300 mAh instead of the logger's 2600 mAh
    ASSERT_TRUE(Run([&] { button->click(); }));
    EXPECT_FALSE(f->isVisible());
    form->btnForecastClick();
    EXPECT_EQ(f->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(f->ComboBox1->itemText(0), "2600 mAh");
  }
  EXPECT_TRUE(script.ShownDialogs.isEmpty()) << DialogTexts().join("|").toStdString();
}

TEST_F(SetupWindow, WritesOfThePagesStartANewAuditLine) {
  // A recording set-up refused for its past start time leaves the audit texts it had gathered; commands 5 and 7
  // start from an empty line.
  Open({"r:s"});
  ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
  ASSERT_TRUE(Idle());
  const std::vector<std::pair<QPushButton*, QPushButton*>> pages{
      {form->FSettingsPage->btnCfgRead, form->FSettingsPage->btnCfgWrite},
      {form->FDisplayPage->btnDispRead, form->FDisplayPage->btnDispWrite}};
  for (const auto& [read, write] : pages) {
    SCOPED_TRACE(write->text().toStdString());
    ASSERT_TRUE(Run([&] { read->click(); }));
    script.ShownDialogs.clear();
    form->rbnRecStart1->click();
    form->DateTimePicker1->setDateTime(QDateTime::currentDateTime().addDays(-1));
    form->btnRecStart->click();
    ASSERT_FALSE(form->Busy());
    ASSERT_EQ(script.ShownDialogs.size(), 1);
    EXPECT_EQ(script.ShownDialogs[0].Text, GetLanguageText(rsErrStartTime));
    ASSERT_FALSE(form->Logs().Slots().isEmpty());
    ASSERT_TRUE(write->isEnabled());
    write->click();
    EXPECT_TRUE(form->Busy());
    EXPECT_TRUE(form->Logs().Slots().isEmpty()) << form->Logs().Slots().join("|").toStdString();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(script.ShownDialogs.size(), 1) << DialogTexts().join("|").toStdString();
  }
}

TEST_F(SetupWindow, CalibrationMeasuresThroughThePortSelectedAtItsClick) {
  // The user settings were read from logger A; then logger B is selected: the calibration measures through B.
  qputenv("TZ8_EXTRA_PORTS", (simA.PortName() + ":" + simB.PortName()).toLocal8Bit());
  Open({"r:s"});
  ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
  ASSERT_TRUE(Idle());
  ASSERT_TRUE(WaitFor([&] { return form->cbxInterfacePort->count() == 2 && !PortSearchRunning; }, cWait));
  form->SetupPages->setCurrentIndex(cPAGE_SETTINGS);
  TGeneralPage& settings = *form->FSettingsPage;
  ASSERT_TRUE(Run([&] { settings.btnCfgRead->click(); }));
  ASSERT_TRUE(WaitFor([] { return !PortSearchRunning; }, cWait));
  const int b = form->cbxInterfacePort->findText("4712", Qt::MatchContains);
  ASSERT_GE(b, 0);
  form->cbxInterfacePort->setCurrentIndex(b);
  ASSERT_GT(settings.lvwChannels->topLevelItemCount(), 0);
  settings.lvwChannels->setCurrentItem(settings.lvwChannels->topLevelItem(0));
  const int requestsA = simA.RequestCount(), requestsB = simB.RequestCount();
  bool measured = false;
  tz8::test::WhenModalShown([&measured](QWidget* w) {
    auto* cal = qobject_cast<TfrmChannelCal*>(w);
    ASSERT_NE(cal, nullptr);
    cal->btnMeasureP1->click();
    measured = WaitFor([cal] { return !cal->Measuring(); }, cWait);
    cal->btnCancel->click();
  });
  settings.btnCfgCal->click();
  EXPECT_TRUE(measured);
  EXPECT_GT(simB.RequestCount(), requestsB);
  EXPECT_EQ(simA.RequestCount(), requestsA);
}

// Every button of the set-up window, its pages and dialogs shows its symbol as an icon or in characters its font
// holds, so that none is an empty box on a machine with few fonts (the refresh button of the port is an icon).
TEST_F(SetupWindow, EveryButtonSymbolIsAnIconOrCharactersOfItsFont) {
  Open({"r:s"});
  ASSERT_TRUE(WaitFor([&] { return form->SetupPages->isVisible(); }, cWait));
  ASSERT_TRUE(Idle());
  EXPECT_FALSE(form->sbnInterfaceRefresh->icon().isNull());
  TfrmChannelCal calibration;
  TfrmChannelCalc gainOffset;
  TfrmChannelFormat format;
  TfrmForecast forecast;
  TfrmShock shock;
  for (QWidget* w : std::initializer_list<QWidget*>{form.get(), &calibration, &gainOffset, &format, &forecast, &shock})
    EXPECT_EQ(tz8::test::ButtonSymbolFaults(w), QStringList()) << w->metaObject()->className();
  EXPECT_TRUE(tz8::test::SaveScreenshot(form->gbxGeneral, "setup_general_group"));
}
