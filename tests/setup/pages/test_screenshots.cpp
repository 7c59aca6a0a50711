// Screenshots of every page and dialog in German and English (build/screenshots/setup_pages_*.png), with a simulated
// logger read into them.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "ChannelCalDialog.h"
#include "ChannelCalcDialog.h"
#include "ChannelFormatDialog.h"
#include "ChannelSettings.h"
#include "DisplayPage.h"
#include "FormatPage.h"
#include "GeneralPage.h"
#include "InternPage.h"
#include "KeldaProtocol.h"
#include "PagesFixture.h"
#include "ShockDialog.h"
#include "ValidateEdit.h"

using namespace tz8;
using namespace tz8::setup;
using namespace tz8::testing;
using loggersim::TSimLogger;

namespace {

// Runs once per language; SetUp fills the simulated logger with named channels, a display scaling
// on channel 6, calibration on channel 5 and a view set-up, reads it, and then switches to the
// language under test.
class Screenshots : public SetupPagesTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    SetupPagesTest::SetUp();
    Logger([](TSimLogger& l) {
      const char* names[15] = {"p",      "T(p)",  "x",  "y",  "z",  "RH", "T(RH)", "RH2",
                               "T(RH2)", "Light", "A1", "A2", "A3", "A4", "Batt"};
      const char* units[15] = {"mbar", "C", "g", "g", "g", "%", "C", "%", "C", "lx", "mV", "mV", "mV", "mV", "V"};
      for (int ch = 0; ch < 15; ++ch) {
        auto& c = l.Setup.Channels[size_t(ch)];
        // Formats cycle 1, 2, 3 through ch % 3 + 1, and only channel 14 gets Option 1.
        c.Device = {TextToBytes(names[ch], 6), TextToBytes(units[ch], 6), 0.01f, 0.0f,
                    uint8_t(ch % 3 + 1),       uint8_t(ch == 14 ? 1 : 0)};
        c.Info = c.Device;
        c.Base.Fmt = 0x80;
        c.Disp.Fmt = 0x80;
        c.Task = uint8_t(ch);
      }
      l.Setup.Channels[6].Disp = {TextToBytes("TempF", 6), TextToBytes("F", 6), 1.8f, 32.0f, 1, 0};
      l.Setup.Channels[5].CalOn = true;
      l.SetName("Cold store 3");
      l.Setup.VwCtrl = 1;
      l.Setup.Views = {0, 1, 0x85, 0x45, 2, 3, 4, 0xFE, 5, 6, 7, 8, 9, 10, 0xFE, 0xFE};
    });
    ReadLogger();
    // Set after the read, so every page the test builds afterwards shows its texts in the chosen
    // language.
    SetLanguage(LanguageTable(), GetParam());
  }
  QString Name(const char* what) const {
    // E.g. "intern" in German gives "setup_pages_intern_de".
    return QString("setup_pages_%1_%2").arg(what).arg(GetParam() == cLANG_GERMAN ? "de" : "en");
  }
  // A failed shot is reported under its name and the test goes on.
  void Shot(QWidget* w, const char* what) { EXPECT_TRUE(tz8::test::SaveScreenshot(w, Name(what))) << what; }
};

TEST_P(Screenshots, PagesAndDialogs) {
  TGeneralPage general;
  Attach(general);
  general.SetPort(Sim.PortName());
  general.resize(760, 420);
  general.show();
  Shot(&general, "settings_empty");
  ASSERT_TRUE(Click(general.btnCfgRead).Done(cCMD_READ_CONFIG));
  general.edtCalInfo->setText("Lab 4");
  Shot(&general, "settings_general");
  general.SettingsPages->setCurrentIndex(1);
  Shot(&general, "settings_channels");

  // The dialogs, each as the page opens it.
  general.lvwChannels->setCurrentItem(general.lvwChannels->topLevelItem(1));
  // The calculation dialog opens modally from inside the format dialog, so its handler has to be
  // registered inside the format handler, before spbCalc is clicked.
  tz8::test::WhenModalShown([this](QWidget* w) {
    auto* f = qobject_cast<TfrmChannelFormat*>(w);
    Shot(f, "format_base");
    tz8::test::WhenModalShown([this](QWidget* w2) {
      auto* c = qobject_cast<TfrmChannelCalc*>(w2);
      c->vedA1L_out->setText("4");
      c->vedA1L_adc->setText("0");
      c->vedA1H_out->setText("20");
      c->vedA1H_adc->setText("x");
      // Validating every field makes the shot show each one's check state, with "x" failing.
      for (TValidateEdit* e : {c->vedA1L_out, c->vedA1L_adc, c->vedA1H_out, c->vedA1H_adc}) e->IsValid();
      Shot(c, "calc_assistant");
      c->btnCancel->click();
    });
    f->spbCalc->click();
    f->btnCancel->click();
  });
  general.btnCfgBaseClick();
  general.lvwChannels->setCurrentItem(general.lvwChannels->topLevelItem(6));
  tz8::test::WhenModalShown([this](QWidget* w) {
    Shot(w, "format_display");
    qobject_cast<TfrmChannelFormat*>(w)->btnCancel->click();
  });
  general.btnCfgShowClick();
  // A constant raw value gives the measurement in the calibration shot the same result on every
  // run.
  Logger([](TSimLogger& l) { l.Setup.Live.SetConstant(5, 4512); });
  general.lvwChannels->setCurrentItem(general.lvwChannels->topLevelItem(5));
  tz8::test::WhenModalShown([this](QWidget* w) {
    auto* d = qobject_cast<TfrmChannelCal*>(w);
    d->btnMeasureP1->click();
    ASSERT_TRUE(tz8::test::WaitFor([d] { return d->btnOK->isEnabled(); }, LimitMs));
    d->vedA1L_out->setText("45.0");
    Shot(d, "calibration");
    d->btnCancel->click();
  });
  general.btnCfgCalClick();

  TDisplayPage display;
  Attach(display);
  display.resize(640, 420);
  display.show();
  Shot(&display, "display_empty");
  ASSERT_TRUE(Click(display.btnDispRead).Done(cCMD_READ_DISPLAY));
  Shot(&display, "display_startup");
  display.DisplayPages->setCurrentIndex(1);
  display.resize(760, 460);
  Shot(&display, "display_groups");

  TFormatPage format;
  Attach(format);
  format.resize(640, 420);
  // The bar is set by hand to show it part-way, without running a format.
  format.pgbFormat->setValue(37);
  Shot(&format, "format_page");

  TInternPage intern;
  Attach(intern);
  intern.resize(760, 420);
  intern.show();
  ASSERT_TRUE(Click(intern.btnInternRead).Done(cCMD_READ_INTERNAL));
  Shot(&intern, "intern");

  TfrmShock shock;
  // Channel 2's unit is "g" from the units table in SetUp.
  shock.SetUnit(CurrentKelda->GetChUnit(2));
  Shot(&shock, "shock");
}

// The suffix names the instances "German" and "English" instead of parameter indices.
INSTANTIATE_TEST_SUITE_P(Languages, Screenshots, ::testing::Values(cLANG_GERMAN, cLANG_ENGLISH),
                         [](const auto& info) { return info.param == cLANG_GERMAN ? "German" : "English"; });

}  // namespace
