// The go-to dialog: its modes, OK only with a number in the field, the "..." button with the duration and the
// date-time input, the texts of each language, and a screenshot.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DataBlocks.h"
#include "DateTimeInput.h"
#include "GoToDialog.h"
#include "GuiTestSupport.h"
#include "KeldaDateTime.h"
#include "LanguageTable.h"
#include "LanguageText.h"
#include "QStringPrinter.h"
#include "StandardCaptions.h"
#include "ValidateEdit.h"

using namespace tz8;
using namespace tz8::viewer;

namespace {

class GoToDialog : public ::testing::Test {
 protected:
  // Each test creates its dialogs only after the application exists.
  bool FApplication = (test::EnsureApplication(), true);
};

// Runs Execute with the dialog answered by action; returns Execute's answer.
bool RunDialog(TfrmGoToDlg& dlg, int mode, double start, double& time, std::function<void(TfrmGoToDlg&)> action) {
  // Execute blocks in a modal loop, so the action is registered first and runs inside that loop.
  test::WhenModalShown([&dlg, action](QWidget* w) {
    EXPECT_EQ(w, &dlg);
    action(dlg);
    // If the action left the dialog open, rejecting it lets Execute return instead of waiting
    // forever.
    if (dlg.isVisible()) dlg.reject();  // never leave a test hanging
  });
  // Execute returns true on OK and writes the field's value to time; on cancel time keeps its old
  // value.
  return dlg.Execute(mode, start, time);
}

TEST_F(GoToDialog, ModesEnableTheTimeButton) {
  for (int mode : {0, 1, 2}) {
    TfrmGoToDlg dlg;
    double time = 7;
    bool enabled = true;
    // Mode 0 disables the time button, while modes 1 and 2 enable it.
    EXPECT_FALSE(RunDialog(dlg, mode, 0, time, [&enabled](TfrmGoToDlg& d) {
      enabled = d.abtTime->isEnabled();
      EXPECT_TRUE(d.vedTime->text().isEmpty());
      d.btnCancel->click();
    }));
    EXPECT_EQ(enabled, mode != 0) << mode;
    EXPECT_EQ(time, 7);  // cancelled: unchanged
  }
}

TEST_F(GoToDialog, OkNeedsANumber) {
  TfrmGoToDlg dlg;
  double time = 1;
  bool stayedOpen = false;
  EXPECT_TRUE(RunDialog(dlg, 0, 0, time, [&stayedOpen](TfrmGoToDlg& d) {
    // An empty field and "12a" both keep the dialog open; only "-12.5" closes it with OK.
    d.btnOK->click();  // empty field
    d.vedTime->setText("12a");
    d.btnOK->click();
    stayedOpen = d.isVisible();
    d.vedTime->setText("-12.5");
    d.btnOK->click();
  }));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(time, -12.5);
  // the field starts empty on every run
  EXPECT_FALSE(RunDialog(dlg, 0, 0, time, [](TfrmGoToDlg& d) {
    EXPECT_TRUE(d.vedTime->text().isEmpty());
    d.reject();
  }));
  EXPECT_EQ(time, -12.5);
}

TEST_F(GoToDialog, TimeButtonEditsADurationOrADateTime) {
  // mode 1: a duration
  TfrmGoToDlg dlg;
  double time = 0;
  EXPECT_TRUE(RunDialog(dlg, 1, 0, time, [](TfrmGoToDlg& d) {
    d.vedTime->setText("90");
    test::WhenModalShown([](QWidget* w) {
      auto* input = qobject_cast<TDateTimeInput*>(w);
      ASSERT_NE(input, nullptr);
      // 90 s is shown as 0 days + 00:01:30; entering 1 day + 1 hour gives 86400 + 3600 = 90000 s.
      EXPECT_EQ(input->medDateTime->text(), "000+00:01:30.000");
      input->medDateTime->setText("001+01:00:00.000");
      input->btnOK->click();
    });
    d.abtTime->click();
    EXPECT_EQ(d.vedTime->FloatValue(), 90000);
    d.btnOK->click();
  }));
  EXPECT_EQ(time, 90000);

  // mode 2: a date-time counted from the file's start (2013-05-10 06:00 = 4878.25 days after 2000-01-01)
  const double start = EncodeDateTime(2013, 5, 10, 6) - cDATE_2000;
  // An empty field opens the input at the file start; 07:02:03.500 is 1 h 2 min 3.5 s later, which
  // is 3723.5 s.
  EXPECT_TRUE(RunDialog(dlg, 2, start, time, [](TfrmGoToDlg& d) {
    test::WhenModalShown([](QWidget* w) {
      auto* input = qobject_cast<TDateTimeInput*>(w);
      ASSERT_NE(input, nullptr);
      EXPECT_EQ(input->medDateTime->text(), "2013-05-10 06:00:00.000");  // the empty field is the start
      input->medDateTime->setText("2013-05-10 07:02:03.500");
      input->btnOK->click();
    });
    d.abtTime->click();
    d.btnOK->click();
  }));
  EXPECT_DOUBLE_EQ(time, 3723.5);

  // a cancelled input leaves the field
  EXPECT_TRUE(RunDialog(dlg, 2, start, time, [](TfrmGoToDlg& d) {
    d.vedTime->setText("10");
    // Rejecting the input leaves the typed "10" in the field, so OK returns 10.
    test::WhenModalShown([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    d.abtTime->click();
    EXPECT_EQ(d.vedTime->text(), "10");
    d.btnOK->click();
  }));
  EXPECT_EQ(time, 10);
}

TEST_F(GoToDialog, TextsFollowTheLanguage) {
  const struct {
    int language;
    const char *caption, *label, *cancel;
  } cases[] = {{cLANG_ENGLISH, "Go to time required", "Please enter time:", "Cancel"},
               {cLANG_FRENCH, "Atteindre le temps requis", "Entrer le temps, SVP:", "Annuler"},
               {cLANG_GERMAN, "Sprung zur gewünschten Zeit", "Bitte Zeit eingeben :", "Abbrechen"}};
  for (const auto& c : cases) {
    SetLanguage(LanguageTable(), LanguageLastIndex(), c.language);
    // The dialog is built after SetLanguage, so its texts come from that language.
    TfrmGoToDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), c.caption);
    EXPECT_EQ(dlg.Label1->text(), c.label);
    EXPECT_EQ(dlg.btnCancel->text(), c.cancel);
  }
}

TEST_F(GoToDialog, Screenshot) {
  TfrmGoToDlg dlg;
  double time = 0;
  RunDialog(dlg, 2, 0, time, [](TfrmGoToDlg& d) {
    d.vedTime->setText("3600");
    EXPECT_TRUE(test::SaveScreenshot(&d, "viewer_goto_dialog"));
    d.reject();
  });
}

}  // namespace
