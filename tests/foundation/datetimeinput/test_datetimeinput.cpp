/*
 * Tests the modal TDateTimeInput dialog in its three modes: a date-time relative to a start, a
 * duration as "DDD+hh:mm:ss.zzz", and a choice from a fixed interval list. Each case first
 * registers its action with WhenModalShown through RunWith, then opens the dialog, which blocks in
 * its own event loop until the action accepts or rejects it. A refused entry keeps the dialog open
 * and paints the edit's base colour red. Cancel leaves the caller's value as it was. Also covered
 * are the conversion of edit masks to line-edit input masks, the duration text helpers and the
 * Show* entry points.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../guisupport/GuiTestSupport.h"
#include "DateTimeInput.h"
#include "KeldaDlg.h"
#include "StandardCaptions.h"

using namespace tz8;

namespace {

class DateTimeInput : public ::testing::Test {
 protected:
  // Runs once per suite. The German captions are why Cancel reads "Abbrechen".
  static void SetUpTestSuite() {
    test::EnsureApplication();
    SetLanguage(StandardCaptionsTable, cLANG_GERMAN);
  }
};

// The edit's base colour, which a refused entry turns red.
QColor EditColor(TDateTimeInput* form) { return form->medDateTime->palette().color(QPalette::Base); }

// Runs `action` on the form once it is shown modally by `execute`.
template <typename Execute>
int RunWith(TDateTimeInput& form, std::function<void(TDateTimeInput*)> action, Execute execute) {
  // The action must be registered before execute(), because execute() does not return while the
  // dialog is shown.
  test::WhenModalShown([&form, action](QWidget* modal) {
    EXPECT_EQ(modal, &form);
    action(&form);
    // Rejecting makes execute() return mrCancel, so an action that leaves the dialog open cannot
    // block the test.
    if (form.isVisible()) form.reject();  // never leave a test hanging
  });
  return execute();
}

TEST_F(DateTimeInput, MasksOfTheTwoEditKinds) {
  // Required digits "0" become Qt's required "9". The middle ";1" field is dropped, and "_" stays
  // as the blank character.
  EXPECT_EQ(EditMaskToInputMask(GetDateTimeMask(1)), "9999-99-99 99:99:99.999;_");
  EXPECT_EQ(EditMaskToInputMask(GetDateTimeMask(7)), "999+99:99:99.999;_");
  // Meta characters of the line edit standing as literals are escaped; optional digits map too.
  EXPECT_EQ(EditMaskToInputMask("!99\\A\\0/00:L;0; "), "!00\\A\\0-99:A; ");

  TDateTimeInput form;
  double t = 0;
  RunWith(
      form,
      [](TDateTimeInput* f) {
        f->medDateTime->clear();
        EXPECT_EQ(f->medDateTime->displayText(), "____-__-__ __:__:__.___");
        EXPECT_TRUE(f->medDateTime->isVisible());
        EXPECT_FALSE(f->cbxInterval->isVisible());
        EXPECT_EQ(f->btnOK->text(), "OK");
        EXPECT_EQ(f->btnCancel->text(), "Abbrechen");
        // The point passed to ExecuteDate places the form, here at (30, 40).
        EXPECT_EQ(f->pos(), QPoint(30, 40));
        EXPECT_EQ(f->size(), QSize(188, 53));
      },
      [&] { return form.ExecuteDate(QPoint(30, 40), 0, t); });

  TDateTimeInput form2;
  RunWith(
      form2,
      [](TDateTimeInput* f) {
        f->medDateTime->clear();
        EXPECT_EQ(f->medDateTime->displayText(), "___+__:__:__.___");
      },
      [&] { return form2.ExecuteTime(QPoint(), t); });
}

TEST_F(DateTimeInput, DurationTexts) {
  // 90061.5 s = 1 day + 1 h + 1 min + 1.5 s.
  EXPECT_EQ(FormatElapsed(90061.5 / 86400), "001+01:01:01.500");
  EXPECT_EQ(FormatElapsed(0), "000+00:00:00.000");
  // The day field stops at 999, but the 0.25-day remainder is still written as 06:00.
  EXPECT_EQ(FormatElapsed(1234.25), "999+06:00:00.000");
  // 0.99999999999 of a day rounds to 86400.000 s, which carries into the day count.
  EXPECT_EQ(FormatElapsed(0.99999999999), "001+00:00:00.000");  // rounds into the next day, never 24:00
  // A negative duration has no text.
  EXPECT_EQ(FormatElapsed(-0.001), "");

  struct Case {
    const char* text;
    bool valid;
    double seconds;
  };
  // The text must be exactly 16 characters. Hours must be below 24 and minutes and seconds below
  // 60, every field must be digits, and up to 999 days are accepted.
  const Case cases[] = {
      {"001+01:01:01.500", true, 90061.5},
      {"000+23:59:59.999", true, 86399.999},
      {"999+00:00:00.000", true, 999 * 86400.0},
      {"000+24:00:00.000", false, 0},
      {"000+00:60:00.000", false, 0},
      {"000+00:00:60.000", false, 0},
      {"-01+00:00:00.000", false, 0},  // -1 read as a 16-bit number is 65535
      {"001+01:01:01.50", false, 0},   // 15 characters
      {"001+01:01:01.5000", false, 0},
      {"001x01y01z01w500", true, 90061.5},  // the separators are not checked
      {"001+01:01:__.500", false, 0},
  };
  for (const Case& c : cases) {
    TDateTime days = -1;
    EXPECT_EQ(ParseDuration(c.text, days), c.valid) << c.text;
    if (c.valid) {
      // The result is in days and the table is in seconds.
      EXPECT_NEAR(days * 86400, c.seconds, 1e-6) << c.text;
    }
  }
}

TEST_F(DateTimeInput, TimeShowsTheDurationAndReturnsItOnOk) {
  TDateTimeInput form;
  // ExecuteTime takes and returns seconds.
  double t = 90061.5;
  const int result = RunWith(
      form,
      [](TDateTimeInput* f) {
        EXPECT_EQ(f->medDateTime->text(), "001+01:01:01.500");
        f->btnOK->click();
      },
      [&] { return form.ExecuteTime(QPoint(), t); });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(t, 90061.5);
}

TEST_F(DateTimeInput, HoursOf24AreRefusedUntilCorrected) {
  TDateTimeInput form;
  double t = 10;
  const int result = RunWith(
      form,
      [](TDateTimeInput* f) {
        f->medDateTime->setText("000+24:00:00.000");
        f->btnOK->click();
        EXPECT_TRUE(f->isVisible());
        // The refused entry stays in the dialog and turns it red; only the corrected text is
        // accepted.
        EXPECT_EQ(EditColor(f), QColor(255, 0, 0));
        f->medDateTime->setText("000+23:59:59.999");
        f->btnOK->click();
      },
      [&] { return form.ExecuteTime(QPoint(), t); });
  EXPECT_EQ(result, mrOk);
  EXPECT_DOUBLE_EQ(t, 86399.999);
}

TEST_F(DateTimeInput, IncompleteEntryIsRefusedAndCancelKeepsTheValue) {
  TDateTimeInput form;
  double t = 3600;
  const int result = RunWith(
      form,
      [](TDateTimeInput* f) {
        f->medDateTime->clear();
        // The typed digits fill the date, but the time fields stay blank, so the entry is
        // incomplete.
        QTest::keyClicks(f->medDateTime, "20000101");  // the time part stays empty
        EXPECT_EQ(f->medDateTime->displayText(), "2000-01-01 __:__:__.___");
        f->btnOK->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(EditColor(f), QColor(255, 0, 0));
        // Escape rejects the dialog, and t keeps 3600.
        QTest::keyClick(f, Qt::Key_Escape);
      },
      [&] { return form.ExecuteDate(QPoint(), EncodeDateTime(2000, 1, 1), t); });
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(t, 3600);

  TDateTimeInput durationForm;
  const int r2 = RunWith(
      durationForm,
      [](TDateTimeInput* f) {
        // Too short for the duration mask, so it is refused.
        f->medDateTime->setText("00101");
        f->btnOK->click();
        EXPECT_TRUE(f->isVisible());
        f->btnCancel->click();
      },
      [&] { return durationForm.ExecuteTime(QPoint(), t); });
  EXPECT_EQ(r2, mrCancel);
  EXPECT_EQ(t, 3600);
}

TEST_F(DateTimeInput, NegativeDurationShowsNothingAndCannotBeConfirmed) {
  TDateTimeInput form;
  double t = -5;
  const int result = RunWith(
      form,
      [](TDateTimeInput* f) {
        // The negative value gives an empty duration text, so the edit holds only the mask's
        // literals. That cannot be confirmed.
        EXPECT_EQ(f->medDateTime->text(), "+::.");  // only the literals of the mask
        f->btnOK->click();
        EXPECT_TRUE(f->isVisible());
        f->btnCancel->click();
      },
      [&] { return form.ExecuteTime(QPoint(), t); });
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(t, -5);
}

TEST_F(DateTimeInput, DateShowsMillisecondsAndReturnsRoundedSeconds) {
  const TDateTime start = EncodeDateTime(2000, 1, 1);
  TDateTimeInput form;
  // The 0.0004 s is below the millisecond the edit shows, and is lost on OK.
  double t = 3600.0004;
  const int result = RunWith(
      form,
      [](TDateTimeInput* f) {
        EXPECT_EQ(f->medDateTime->text(), "2000-01-01 01:00:00.000");
        f->btnOK->click();
      },
      [&] { return form.ExecuteDate(QPoint(), start, t); });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(t, 3600.0);

  TDateTimeInput form2;
  const int r2 = RunWith(
      form2,
      [](TDateTimeInput* f) {
        // One day plus 1.25 s after the start: 86400 + 1.25 = 86401.25.
        f->medDateTime->setText("2000-01-02 00:00:01.250");
        f->btnOK->click();
      },
      [&] { return form2.ExecuteDate(QPoint(), start, t); });
  EXPECT_EQ(r2, mrOk);
  EXPECT_EQ(t, 86401.25);

  TDateTimeInput form3;  // a date before 1899-12-30 is refused
  const int r3 = RunWith(
      form3,
      [](TDateTimeInput* f) {
        // Before day 0, so it is refused. The action leaves the dialog open, and RunWith's reject
        // gives mrCancel.
        f->medDateTime->setText("1899-12-29 00:00:00.000");
        f->btnOK->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(EditColor(f), QColor(255, 0, 0));
      },
      [&] { return form3.ExecuteDate(QPoint(), start, t); });
  EXPECT_EQ(r3, mrCancel);
}

TEST_F(DateTimeInput, IntervalList) {
  const int seconds[] = {30, 60, 300, 600, 1800, 3600, 7200, 43200, 86400};
  // Indexes 0 to 8 map to the nine lengths; any other index gives 0.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(IntervalSeconds(i), seconds[i]);
  EXPECT_EQ(IntervalSeconds(9), 0);
  EXPECT_EQ(IntervalSeconds(-1), 0);

  TDateTimeInput form;
  double t = 600;
  int r = RunWith(
      form,
      [](TDateTimeInput* f) {
        // 600 s preselects its entry, shown as hh:mm:ss.
        EXPECT_EQ(f->cbxInterval->currentText(), "00:10:00");
        EXPECT_EQ(f->cbxInterval->count(), 9);
        // In interval mode the combo box takes the edit's place at the top of the form.
        EXPECT_EQ(f->cbxInterval->y(), 4);
        EXPECT_FALSE(f->medDateTime->isVisible());
        f->cbxInterval->setCurrentIndex(7);
        f->btnOK->click();
      },
      [&] { return form.ExecuteInterval(QPoint(), t); });
  EXPECT_EQ(r, mrOk);
  EXPECT_EQ(t, 43200);

  TDateTimeInput form2;
  // 100 s matches no entry, so the first entry is selected, and OK returns its 30 s.
  t = 100;
  r = RunWith(
      form2,
      [](TDateTimeInput* f) {
        EXPECT_EQ(f->cbxInterval->currentIndex(), 0);
        f->btnOK->click();
      },
      [&] { return form2.ExecuteInterval(QPoint(), t); });
  EXPECT_EQ(t, 30);
}

TEST_F(DateTimeInput, EntryPointsReturnTheModalResult) {
  double t = 60;
  // The Show* functions create their own form, so the action reaches it through the modal widget.
  test::WhenModalShown([](QWidget* w) { static_cast<TDateTimeInput*>(w)->btnOK->click(); });
  EXPECT_EQ(ShowIntervalInput(QPoint(), t), mrOk);
  test::WhenModalShown([](QWidget* w) { static_cast<TDateTimeInput*>(w)->reject(); });
  EXPECT_EQ(ShowTimeInput(QPoint(), t), mrCancel);
  test::WhenModalShown([](QWidget* w) { static_cast<TDateTimeInput*>(w)->btnOK->click(); });
  EXPECT_EQ(ShowDateInput(QPoint(), t, 0), mrOk);
  // Each call leaves t at 60: the interval mode keeps it because 60 is in the list, and the time
  // mode was cancelled.
  EXPECT_EQ(t, 60);
}

TEST_F(DateTimeInput, Screenshots) {
  const struct {
    const char* name;
    int mode;
  } shots[] = {{"DateTimeInput_Date", 0}, {"DateTimeInput_Duration", 1}, {"DateTimeInput_Interval", 2}};
  for (const auto& shot : shots) {
    TDateTimeInput form;
    double t = 90061.5;
    RunWith(
        form,
        [&](TDateTimeInput* f) {
          if (shot.mode == 1) {
            f->medDateTime->setText("000+24:00:00.000");
            // A 24-hour entry is refused, so the duration screenshot shows the red edit.
            f->btnOK->click();  // shows the refused entry in red
          }
          // The screenshot is taken while the dialog is modal and shown, before RunWith rejects
          // it.
          EXPECT_TRUE(test::SaveScreenshot(f, shot.name));
        },
        [&] {
          if (shot.mode == 0) return form.ExecuteDate(QPoint(), EncodeDateTime(2013, 5, 21), t);
          if (shot.mode == 1) return form.ExecuteTime(QPoint(), t);
          return form.ExecuteInterval(QPoint(), t);
        });
  }
}

}  // namespace
