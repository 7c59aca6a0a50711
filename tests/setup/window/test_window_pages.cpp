// The user-settings, display, format and internal pages and the shock wizard inside the set-up window, against
// the simulated logger: each page's commands run through the window's command flow and come back to the page.
// Screenshots of the window on each page in German and English go to build/screenshots/.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "DialogScript.h"
#include "DisplayPage.h"
#include "FormatPage.h"
#include "GeneralPage.h"
#include "GuiTestSupport.h"
#include "InternPage.h"
#include "KeldaPortList.h"
#include "KeldaRegSettings.h"
#include "LanguageTable.h"
#include "LoggerSim.h"
#include "MainWindow.h"
#include "ProtocolClock.h"
#include "SetupTexts.h"
#include "ShockDialog.h"
#include "SimulatedPortList.h"
#include "ValidateEdit.h"
#include "WheelTestSupport.h"

using namespace tz8;
using namespace tz8::setup;
using tz8::loggersim::TSimLogger;
using tz8::test::WaitFor;

namespace {

constexpr int cWait = 60000;

class SetupWindowPages : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    tz8::test::EnsureApplication();
    QuentrixEdition = true;
    LoadSettings(QLatin1String(cKEY_SETUP));
    TProtocolClock::SetScale(0.01);
  }
  void SetUp() override {
    SetLanguage(LanguageTable(), cLANGUAGE_LAST_INDEX, GetParam());
    QString error;
    ASSERT_TRUE(sim.Open(&error)) << error.toStdString();
    sim.Logger().Locked([](TSimLogger& l) {
      l.SetSerial(4711);
      l.SetName("LAB 1");
      l.bState = cSTATE_INACTIVE;
      l.Setup.PollsUntilReady = 1;
    });
    ASSERT_TRUE(sim.Start(&error)) << error.toStdString();
    tz8::test::UseOnlySimulatedPort(sim.PortName());
    KeldaList.Clear();
    DemoMode = false;
    RegSetup = TRegSetup{};
  }
  void TearDown() override {
    if (form) {
      EXPECT_TRUE(WaitFor([&] { return !form->Busy() && !PortSearchRunning; }, cWait));
      form->close();
    }
    form.reset();
    sim.Stop();
    EXPECT_TRUE(WaitForPortSearchThreads(10000));
    KeldaList.Clear();
    CurrentKelda = nullptr;
  }
  bool Idle() {
    QCoreApplication::processEvents();
    return WaitFor([&] { return !form->Busy(); }, cWait);
  }
  void Shot(const char* what) {
    const QString name = QString("setup_window_%1_%2").arg(what).arg(GetParam() == cLANG_GERMAN ? "de" : "en");
    EXPECT_TRUE(tz8::test::SaveScreenshot(form.get(), name));
  }

  loggersim::TLoggerSim sim;
  TDialogScript script;
  TDialogAnswererScope scope{script};
  std::unique_ptr<TfrmMain> form;
};

TEST_P(SetupWindowPages, PagesRunTheirCommandsThroughTheWindow) {
  form = std::make_unique<TfrmMain>(QStringList{"r:s"});
  form->resize(900, 640);
  form->show();
  ASSERT_TRUE(
      WaitFor([&] { return CurrentKelda != nullptr && !form->Busy() && form->SetupPages->isVisible(); }, cWait));
  ASSERT_TRUE(Idle());

  // Shock wizard on page 0.
  tz8::test::WhenModalShown([](QWidget* w) {
    auto* s = qobject_cast<TfrmShock*>(w);
    ASSERT_NE(s, nullptr);
    s->vdtLevel->setText("1.5");
    s->btnOK->click();
  });
  form->btnShock->click();
  EXPECT_EQ(form->cbxGroup[1]->currentIndex(), 3);
  EXPECT_TRUE(form->chkLimitEn->isChecked());
  EXPECT_EQ(form->Limits().RL_EXT[3], 4);
  EXPECT_EQ(form->Limits().Value1[4], -1.5f);
  EXPECT_EQ(form->Limits().Value2[2], 1.5f);
  EXPECT_TRUE(form->SetupPages->isTabEnabled(cPAGE_LIMITS));

  // User settings: read, change the name, write; the simulator stores it.
  form->SetupPages->setCurrentIndex(cPAGE_SETTINGS);
  TGeneralPage& settings = *form->FSettingsPage;
  EXPECT_FALSE(settings.btnCfgWrite->isEnabled());
  settings.btnCfgRead->click();
  ASSERT_TRUE(Idle());
  ASSERT_TRUE(settings.SettingsPages->isVisible());
  EXPECT_EQ(settings.edtKeldaName->text(), "LAB 1");
  Shot("settings");
  settings.edtKeldaName->setText("LAB 9");
  settings.btnCfgWrite->click();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(sim.Logger().Locked([](TSimLogger& l) { return l.Name(); }), "LAB 9       ");
  settings.SettingsPages->setCurrentIndex(1);
  Shot("channels");

  // Display: read and write back.
  form->SetupPages->setCurrentIndex(cPAGE_DISPLAY);
  TDisplayPage& display = *form->FDisplayPage;
  display.btnDispRead->click();
  ASSERT_TRUE(Idle());
  ASSERT_TRUE(display.DisplayPages->isVisible());
  display.DisplayPages->setCurrentIndex(1);
  display.LineKind(2, 3)->setCurrentIndex(2);
  const uint8_t expected = uint8_t(display.LineChannel(2, 3)->currentData().toInt() + cVIEW_LIMIT2);
  display.btnDispWrite->click();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(sim.Logger().Locked([](TSimLogger& l) { return l.Setup.Views[6]; }), expected);
  Shot("display");

  // Format: confirmed, progress to the end, the success text.
  form->SetupPages->setCurrentIndex(cPAGE_FORMAT);
  TFormatPage& format = *form->FFormatPage;
  script.Answers = {TDialogAnswer::Press("Yes"), TDialogAnswer::Confirm()};
  format.btnFormat->click();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(format.pgbFormat->value(), 100);
  ASSERT_FALSE(script.ShownDialogs.isEmpty());
  EXPECT_EQ(script.ShownDialogs.back().Text, GetLanguageText(rsFormatDone));
  Shot("format");

  // A new logger read hides what the pages showed of the previous one.
  form->btnRead->click();
  ASSERT_TRUE(Idle());
  EXPECT_FALSE(settings.btnCfgWrite->isEnabled());
  EXPECT_FALSE(display.btnDispWrite->isEnabled());
}

TEST_P(SetupWindowPages, InternalPageInTheInternalMode) {
  RegGeneral.iRegIntern = cINTERNAL_MODE_CODE;
  form = std::make_unique<TfrmMain>(QStringList{"r:s"});
  form->resize(900, 640);
  form->show();
  ASSERT_TRUE(
      WaitFor([&] { return CurrentKelda != nullptr && !form->Busy() && form->SetupPages->isVisible(); }, cWait));
  ASSERT_TRUE(Idle());
  RegGeneral.iRegIntern = 0;
  ASSERT_TRUE(form->SetupPages->isTabVisible(cPAGE_INTERN));
  form->SetupPages->setCurrentIndex(cPAGE_INTERN);
  TInternPage& intern = *form->FInternPage;
  intern.btnInternRead->click();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(intern.osfSN->text(), "4711");
  intern.vedInternAccu->setText("1800");
  intern.CheckBox3->setChecked(true);
  intern.Edit1->setText("COLDCHAIN");
  intern.btnInternWrite->click();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(sim.Logger().Locked([](TSimLogger& l) { return l.wAccu; }), 1800);
  // The type name in the information area follows the new user name.
  EXPECT_EQ(form->lblType->text().trimmed(), "COLDCHAIN");
  Shot("intern");
}

TEST_P(SetupWindowPages, WheelOverAnUnfocusedComboBoxScrollsThePage) {
  // A window lower than the display page: turning the wheel over a line's combo box scrolls the page and leaves the
  // value the logger gave; the next write sends the logger what it had. Tabbed into, the combo box takes the wheel;
  // after a click elsewhere the wheel scrolls again.
  form = std::make_unique<TfrmMain>(QStringList{"r:s"});
  form->resize(900, 640);
  form->show();
  form->activateWindow();
  ASSERT_TRUE(
      WaitFor([&] { return CurrentKelda != nullptr && !form->Busy() && form->SetupPages->isVisible(); }, cWait));
  ASSERT_TRUE(Idle());
  form->SetupPages->setCurrentIndex(cPAGE_DISPLAY);
  TDisplayPage& display = *form->FDisplayPage;
  display.btnDispRead->click();
  ASSERT_TRUE(Idle());
  display.DisplayPages->setCurrentIndex(1);
  form->resize(form->width(), 400);
  QCoreApplication::processEvents();
  auto* scroll = qobject_cast<QScrollArea*>(form->SetupPages->currentWidget());
  ASSERT_NE(scroll, nullptr);
  QScrollBar* bar = scroll->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the page does not scroll";
  QComboBox* kind = display.LineKind(4, 1);
  ASSERT_EQ(kind->currentIndex(), 0);
  EXPECT_EQ(kind->currentText(), GetLanguageText(rsShockMeasurement));  // "Messwert"
  const auto views = [&] { return sim.Logger().Locked([](TSimLogger& l) { return l.Setup.Views; }); };
  const auto stored = views();
  // The combo box in sight under the pointer, with room to scroll down.
  const auto inSight = [&] {
    bar->setValue(0);
    scroll->ensureWidgetVisible(kind, 0, 0);
    QCoreApplication::processEvents();
    ASSERT_LT(bar->value(), bar->maximum());
    ASSERT_TRUE(scroll->viewport()->rect().contains(kind->mapTo(scroll->viewport(), kind->rect().center())));
  };

  inSight();
  int top = bar->value();
  tz8::test::TurnWheel(kind, -1);
  tz8::test::TurnWheel(kind, -1);
  EXPECT_EQ(kind->currentIndex(), 0) << kind->currentText().toStdString();
  EXPECT_GT(bar->value(), top);
  EXPECT_FALSE(kind->hasFocus());
  display.btnDispWrite->click();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(views(), stored);

  // the keyboard: Tab from the line's channel into its kind
  inSight();
  display.LineChannel(4, 1)->setFocus();
  QTest::keyClick(display.LineChannel(4, 1), Qt::Key_Tab);
  ASSERT_TRUE(kind->hasFocus());
  top = bar->value();
  tz8::test::TurnWheel(kind, -1);
  EXPECT_EQ(kind->currentIndex(), 1);
  EXPECT_EQ(bar->value(), top);

  // the mouse: a click on another line's combo box (its list closed with Escape) takes the focus away
  QComboBox* other = display.LineChannel(4, 2);
  scroll->ensureWidgetVisible(other);
  QTest::mouseClick(other, Qt::LeftButton);
  if (QWidget* list = QApplication::activePopupWidget()) QTest::keyClick(list, Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([&] { return QApplication::activePopupWidget() == nullptr; }));
  ASSERT_TRUE(other->hasFocus());
  inSight();
  top = bar->value();
  tz8::test::TurnWheel(kind, -1);
  EXPECT_EQ(kind->currentIndex(), 1);
  EXPECT_GT(bar->value(), top);
  Shot("wheel");
}

INSTANTIATE_TEST_SUITE_P(Languages, SetupWindowPages, ::testing::Values(cLANG_GERMAN, cLANG_ENGLISH),
                         [](const auto& info) { return info.param == cLANG_GERMAN ? "German" : "English"; });

}  // namespace
