// The channel dialogs and the shock wizard: the calculation assistant's results and refusal, the format dialog's
// Fahrenheit button and format list, the calibration dialog's demo mode, failures and the end of a measurement
// when the dialog is cancelled, and the shock wizard's field.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "ChannelCalDialog.h"
#include "ChannelCalcDialog.h"
#include "ChannelFormatDialog.h"
#include "Exceptions.h"
#include "LimitsModel.h"
#include "PagesFixture.h"
#include "ShockDialog.h"
#include "ValidateEdit.h"

using namespace tz8;
using namespace tz8::setup;
using namespace tz8::testing;
using loggersim::TSimLogger;

namespace {

// Runs with the page fixture: German texts, demo mode off and a logger simulator.
class DialogsTest : public SetupPagesTest {};

// Enters the assistant's two points, each a target value and its actual value, as texts.
void Fill(TfrmChannelCalc* d, const char* o1, const char* i1, const char* o2, const char* i2) {
  d->vedA1L_out->setText(o1);
  d->vedA1L_adc->setText(i1);
  d->vedA1H_out->setText(o2);
  d->vedA1H_adc->setText(i2);
}

TEST_F(DialogsTest, CalculationAssistantFromTheFormatDialog) {
  // While the scope lives, the script answers message boxes in the order of Answers and records
  // each shown text in ShownDialogs.
  TDialogAnswererScope scope(Script);
  Script.Answers = {TDialogAnswer::Confirm(), TDialogAnswer::Confirm()};
  TfrmChannelFormat format;
  TChannelFormatData data{0, 2, false, "acc", "g", 2, "Shock", "m/s2", 1, 0, 2};
  bool calcChecked = false;
  // The callback runs once the format dialog is shown modally; the nested one handles the
  // assistant opened from it.
  tz8::test::WhenModalShown([&](QWidget* w) {
    auto* f = qobject_cast<TfrmChannelFormat*>(w);
    ASSERT_NE(f, nullptr);
    // The Fahrenheit button is hidden for this channel, unlike the °C channel in the next test.
    EXPECT_FALSE(f->spbFahrenheit->isVisible());
    tz8::test::WhenModalShown([&](QWidget* w2) {
      auto* c = qobject_cast<TfrmChannelCalc*>(w2);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->windowTitle(), "Berechnungsassistent");
      EXPECT_EQ(c->lblOut1->text(), "Sollwert");
      EXPECT_EQ(c->lblIn2->text(), "Istwert");
      EXPECT_EQ(c->lblU1->text(), "m/s2");
      EXPECT_EQ(c->lblU2->text(), "g");
      EXPECT_TRUE(c->vedA1L_out->text().isEmpty());
      // Equal actual values and a field without a number: the message, the dialog stays open.
      Fill(c, "4", "7", "20", "7");
      c->btnOK->click();
      EXPECT_TRUE(c->isVisible());
      Fill(c, "4", "", "20", "100");
      c->btnOK->click();
      EXPECT_TRUE(c->isVisible());
      // Actual 0 → target 4 and actual 100 → target 20 give gain (20 − 4) / (100 − 0) = 0.16 and
      // offset 4 − 0.16·0 = 4, the values the format dialog shows after the assistant closes;
      // equal actual values such as 7 and 7 would divide by zero.
      Fill(c, "4", "0", "20", "100");
      c->btnOK->click();
      EXPECT_FALSE(c->isVisible());
      calcChecked = true;
    });
    f->spbCalc->click();
    EXPECT_EQ(f->vedGain->text(), "0.16");
    EXPECT_EQ(f->vedOfs->text(), "4");
    f->btnOK->click();
  });
  ASSERT_TRUE(format.Execute(data));
  EXPECT_TRUE(calcChecked);
  EXPECT_DOUBLE_EQ(data.dGain, 0.16);
  EXPECT_DOUBLE_EQ(data.dOfs, 4);
  EXPECT_TRUE(data.bUserName);  // the change made the user side the one in use
  // Both refused attempts showed the same message, one box each.
  ASSERT_EQ(Script.ShownDialogs.size(), 2u);
  for (const auto& shown : Script.ShownDialogs)
    EXPECT_EQ(shown.Text, QString::fromUtf8("Verstärkung und Nullpunkt können nicht berechnet werden !"));

  SetLanguage(LanguageTable(), cLANG_ENGLISH);
  Script.ShownDialogs.clear();
  Script.Answers = {TDialogAnswer::Confirm()};
  // The assistant on its own, in English: equal actual values are refused, Cancel then closes it
  // and Execute returns false.
  TfrmChannelCalc calc;
  TChannelCalcData cd;
  tz8::test::WhenModalShown([](QWidget* w) {
    auto* c = qobject_cast<TfrmChannelCalc*>(w);
    Fill(c, "1", "5", "2", "5");
    c->btnOK->click();
    c->btnCancel->click();
  });
  EXPECT_FALSE(calc.Execute(cd));
  ASSERT_EQ(Script.ShownDialogs.size(), 1u);
  EXPECT_EQ(Script.ShownDialogs[0].Text, "Gain and offset cannot be calculated !");
}

TEST_F(DialogsTest, FormatDialogFahrenheitAndFormats) {
  TfrmChannelFormat format;
  // Five display formats, the last with four decimals.
  ASSERT_EQ(format.cbxUserFmt->count(), 5);
  EXPECT_EQ(format.cbxUserFmt->itemText(4), "0.0000");

  TChannelFormatData base{0, 1, false, "T(p)", QString::fromUtf8("°C"), 1, "", "", 1, 0, 0x80};
  tz8::test::WhenModalShown([](QWidget* w) {
    auto* f = qobject_cast<TfrmChannelFormat*>(w);
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Basisgrösse von Kanal 2 ändern"));
    EXPECT_EQ(f->gbxBase->title(), "Werkseinstellung");
    EXPECT_TRUE(f->spbFahrenheit->isVisible());
    EXPECT_EQ(f->cbxUserFmt->currentIndex(), -1);  // format byte with bit 7: no selection
    EXPECT_FALSE(f->chkUser->isChecked());
    // Fahrenheit fills the user side from the base with the same name, unit °F, gain 1.8 and
    // offset 32, so 100 °C reads 1.8·100 + 32 = 212 °F, and it ticks the user box.
    f->spbFahrenheit->click();
    EXPECT_TRUE(f->chkUser->isChecked());
    f->btnOK->click();
  });
  ASSERT_TRUE(format.Execute(base));
  EXPECT_EQ(base.sUserName, "T(p)");
  EXPECT_EQ(base.sUserUnit, QString::fromUtf8("°F"));
  EXPECT_DOUBLE_EQ(base.dGain, 1.8);
  EXPECT_DOUBLE_EQ(base.dOfs, 32);
  EXPECT_EQ(base.nUserFmt, 1);
  EXPECT_TRUE(base.bUserName);

  // Confirmed without a selected format: the index -1 goes back as a byte, stored as format 7 ("0").
  TChannelFormatData disp{1, 2, true, "acc", "g", 2, "A", "B", 1, 0, 0x83};
  tz8::test::WhenModalShown([](QWidget* w) {
    auto* f = qobject_cast<TfrmChannelFormat*>(w);
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Anzeigegrösse von Kanal 3 ändern"));
    EXPECT_EQ(f->gbxBase->title(), "Anzeigeeinheit");
    EXPECT_FALSE(f->spbFahrenheit->isVisible());
    EXPECT_TRUE(f->chkUser->isChecked());
    f->chkUser->setChecked(false);
    f->btnOK->click();
  });
  ASSERT_TRUE(format.Execute(disp));
  EXPECT_EQ(disp.nUserFmt, 0xFF);
  EXPECT_FALSE(disp.bUserName);

  TChannelFormatData other{2, 0, false, "", "", 0, "", "", 1, 0, 0};
  tz8::test::WhenModalShown([](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "??");
    qobject_cast<TfrmChannelFormat*>(w)->btnCancel->click();
  });
  EXPECT_FALSE(format.Execute(other));
}

// The threshold edit starts at 2.000 with the unit beside it; only a number is taken, negative
// ones too, and the last accepted value is shown next time.
TEST_F(DialogsTest, ShockWizardKeepsItsThreshold) {
  TfrmShock shock;
  shock.SetUnit("g");
  EXPECT_EQ(shock.vdtLevel->text(), "2.000");
  EXPECT_EQ(shock.Label3->text(), "g");
  double threshold = 99;
  tz8::test::WhenModalShown([](QWidget* w) {
    auto* s = qobject_cast<TfrmShock*>(w);
    s->vdtLevel->setText("abc");
    s->btnOK->click();
    EXPECT_TRUE(s->isVisible());  // no number: OK does nothing
    s->vdtLevel->setText("-3");
    s->btnOK->click();
  });
  ASSERT_TRUE(shock.Execute(threshold));
  EXPECT_EQ(threshold, -3);
  threshold = 99;
  tz8::test::WhenModalShown([](QWidget* w) {
    auto* s = qobject_cast<TfrmShock*>(w);
    EXPECT_EQ(s->vdtLevel->text(), "-3");
    s->btnCancel->click();
  });
  // Cancel leaves the caller's threshold untouched.
  EXPECT_FALSE(shock.Execute(threshold));
  EXPECT_EQ(threshold, 99);
}

// Channel 2 is given unit g, which the wizard shows in the shock dialog.
TEST_F(DialogsTest, ShockWizardSetsTheAccelerationLimitsAndTheFastPeakChoice) {
  TKelda k;
  for (auto& c : k.CHANNELS) c.bEnabled = true;
  k.CHANNELS[2].Info.sUnit = "g";
  TfrmShock shock;
  TLimitsEdit limits;
  limits.RL_EXT[0] = 2;
  limits.Value1[5] = 7;
  int accChoice = 1;
  tz8::test::WhenModalShown([](QWidget* w) {
    auto* s = qobject_cast<TfrmShock*>(w);
    EXPECT_EQ(s->Label3->text(), "g");
    s->btnCancel->click();
  });
  // Cancelling changes neither the fast-peak choice nor any limit.
  EXPECT_FALSE(ShockWizard(shock, k, limits, accChoice));
  EXPECT_EQ(accChoice, 1);
  EXPECT_EQ(limits.RL_EXT[2], 0);
  tz8::test::WhenModalShown([](QWidget* w) {
    auto* s = qobject_cast<TfrmShock*>(w);
    s->vdtLevel->setText("-3");
    s->btnOK->click();
  });
  // Threshold -3 sets channels 2 to 4 to record mode 4, alarm mode 0 and limits -3 and +3; the
  // other slots keep their values.
  ASSERT_TRUE(ShockWizard(shock, k, limits, accChoice));
  EXPECT_EQ(accChoice, 3);  // "50Hz (3200Hz)"
  for (int ch : {2, 3, 4}) {
    EXPECT_EQ(limits.RL_EXT[size_t(ch)], 4);
    EXPECT_EQ(limits.AL_EXT[size_t(ch)], 0);
    EXPECT_EQ(limits.Value1[size_t(ch)], -3.0f);
    EXPECT_EQ(limits.Value2[size_t(ch)], 3.0f);
  }
  EXPECT_EQ(limits.RL_EXT[0], 2);
  EXPECT_EQ(limits.Value1[5], 7.0f);
}

// Reads the logger, then gives channel 5 a unit and a stored calibration of 10 → 10.5 and 90 →
// 89.2, the readings the edits show.
class CalDialogTest : public SetupPagesTest {
 protected:
  void SetUp() override {
    SetupPagesTest::SetUp();
    ReadLogger();
    auto& c = CurrentKelda->CHANNELS[5];
    c.DeviceInfo = {"RH", "%", 0.01, 0, 1, 0};
    c.BaseInfo.nDispFmt = 0x80;
    c.Cal = {true, 10, 10.5f, 90, 89.2f};
    c.nTask = 5;
    Dialog.SetKelda(CurrentKelda);
  }
  TfrmChannelCal Dialog;
};

TEST_F(CalDialogTest, DemoModeAndFailures) {
  TDialogAnswererScope scope(Script);
  Script.Answers = {TDialogAnswer::Confirm(), TDialogAnswer::Confirm(), TDialogAnswer::Confirm()};
  // A port path that cannot be opened, for the failure below.
  TChannelCalData data{"/nonexistent/ttyTZ8", 5};
  tz8::test::WhenModalShown([this](QWidget*) {
    EXPECT_EQ(Dialog.vedA1L_adc->text(), "10.5");
    EXPECT_EQ(Dialog.vedA1H_adc->text(), "89.2");
    // With DemoMode on, the measuring button shows the demo refusal and starts nothing; OK stays
    // enabled.
    DemoMode = true;
    Dialog.btnMeasureP1->click();
    EXPECT_FALSE(Dialog.Measuring());
    EXPECT_TRUE(Dialog.btnOK->isEnabled());
    DemoMode = false;
    // The port cannot be opened: code 2 with its own text, the buttons enabled again.
    Dialog.btnMeasureP2->click();
    // The measuring button is disabled while the thread runs and enabled again once it has failed.
    EXPECT_FALSE(Dialog.btnMeasureP1->isEnabled());
    EXPECT_TRUE(tz8::test::WaitFor([this] { return Dialog.btnMeasureP1->isEnabled(); }, 20000));
    EXPECT_EQ(Dialog.vedA1H_adc->text(), "89.2");
    Dialog.btnCancel->click();
  });
  EXPECT_FALSE(Dialog.Execute(data));
  // Cancel keeps the channel's calibration as it was before the dialog.
  EXPECT_EQ(CurrentKelda->CHANNELS[5].Cal, (TKeldaChannelCal{true, 10, 10.5f, 90, 89.2f}));
  ASSERT_EQ(Script.ShownDialogs.size(), 2u);
  EXPECT_EQ(Script.ShownDialogs[0].Text, "Abbruch, da Demomodus !");
  EXPECT_EQ(Script.ShownDialogs[1].Text, GetDeviceErrorText(cERR_PORT_OPEN));

  // A logger that answers with an error status: code 15 has its own text.
  Sim.AddFaults("6/3:status*");
  Script.ShownDialogs.clear();
  data.sPort = Sim.PortName();
  tz8::test::WhenModalShown([this](QWidget*) {
    Dialog.btnMeasureP1->click();
    EXPECT_TRUE(tz8::test::WaitFor([this] { return Dialog.btnMeasureP1->isEnabled(); }, LimitMs));
    Dialog.btnCancel->click();
  });
  EXPECT_FALSE(Dialog.Execute(data));
  ASSERT_EQ(Script.ShownDialogs.size(), 1u);
  EXPECT_EQ(Script.ShownDialogs[0].Text, GetDeviceErrorText(cERR_LOGGER_EXCEPTION));
}

TEST_F(CalDialogTest, CancellingEndsTheMeasurementAndItsLateResultIsIgnored) {
  TDialogAnswererScope scope(Script);
  Logger([](TSimLogger& l) { l.Setup.Live.SetConstant(5, 7000); });
  Sim.AddFaults("2/2:silence*");  // the live values never come
  TChannelCalData data{Sim.PortName(), 5};
  // QPointer turns null when the thread object is deleted, which is how the test sees the thread
  // end.
  QPointer<TSetupCommThread_KeldaT9> thread;
  tz8::test::WhenModalShown([&](QWidget*) {
    Dialog.btnMeasureP1->click();
    thread = Dialog.MeasureThread();
    ASSERT_FALSE(thread.isNull());
    ASSERT_TRUE(
        tz8::test::WaitFor([this] { return Logger([](TSimLogger& l) { return l.Setup.Measurements; }) > 0; }, LimitMs));
    Dialog.btnCancel->click();
  });
  EXPECT_FALSE(Dialog.Execute(data));
  EXPECT_FALSE(Dialog.Measuring());
  // Until the stopped thread has ended (and freed the port) no new measurement can start.
  EXPECT_EQ(Dialog.btnMeasureP1->isEnabled(), thread.isNull());
  EXPECT_TRUE(Dialog.btnOK->isEnabled());
  // The stopped thread must still end within 20 s; once it is gone the button is enabled.
  EXPECT_TRUE(tz8::test::WaitFor([&] { return thread.isNull(); }, 20000)) << "the measurement thread still runs";
  EXPECT_TRUE(Dialog.btnMeasureP1->isEnabled());

  // The next use of the dialog: no message of the old thread reaches it, the buttons work, a measurement runs.
  Sim.ClearFaults();
  tz8::test::WhenModalShown([this](QWidget*) {
    // Both buttons start out enabled in the new session.
    EXPECT_TRUE(Dialog.btnMeasureP1->isEnabled());
    EXPECT_TRUE(Dialog.btnOK->isEnabled());
    tz8::test::WaitFor([] { return false; }, 300);  // time for a late message to arrive
    EXPECT_EQ(Dialog.vedA1L_adc->text(), "10.5");
    Dialog.btnMeasureP1->click();
    EXPECT_TRUE(tz8::test::WaitFor([this] { return Dialog.btnOK->isEnabled(); }, LimitMs));
    // The simulator's constant 7000 on channel 5 arrives as 70.0 in the point's actual value.
    EXPECT_EQ(Dialog.vedA1L_adc->text(), "70.0");
    Dialog.btnOK->click();
  });
  ASSERT_TRUE(Dialog.Execute(data));
  // OK stores the measured value into channel 5's calibration.
  EXPECT_EQ(CurrentKelda->CHANNELS[5].Cal.P1I, 70.0f);
  EXPECT_TRUE(Script.ShownDialogs.isEmpty());  // the cancelled thread's end (code 3) showed nothing
}

}  // namespace
