/*
 * Tests `TValidateEdit`, a line edit that judges its text by one of four modes (string, float,
 * signed, unsigned) and colours its background accordingly. `setText` alone neither checks nor
 * colours. `IsValid`, Return and leaving the field check the whole text, call the form's
 * valid-input handler and set the colour. The handler may overrule the verdict and rewrite the
 * text. Typed keys are filtered by mode, while pasted text is not. Further tests cover number
 * getters and setters, colours held as 0x00BBGGRR integers, and a screenshot.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

#include "../guisupport/GuiTestSupport.h"
#include "ValidateEdit.h"

using namespace tz8;

namespace {

class ValidateEdit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureApplication(); }
};

// Assumes the mode values run 0 to 3 in this order.
const char* ModeName(TValidateMode m) {
  static const char* names[] = {"string", "float", "signed", "unsigned"};
  return names[m];
}

TEST_F(ValidateEdit, WholeTextCheckPerMode) {
  struct Case {
    TValidateMode mode;
    const char* text;
    bool valid;
  };
  // Empty text passes only in string mode. Signed takes the full 32-bit range, and "1e309" exceeds
  // the double range. A pasted comma is not turned into a point, so "1,5" fails.
  const Case cases[] = {
      {vmString, "abc", true},
      {vmString, "", true},
      {vmString, " 1,2 ", true},
      {vmFloat, "1.5", true},
      {vmFloat, "-0.25", true},
      {vmFloat, "1e3", true},
      {vmFloat, "1E-3", true},
      {vmFloat, "1.7976931348623157e308", true},  // the largest double
      {vmFloat, "1e309", false},                  // beyond it
      {vmFloat, "1.2.3", false},
      {vmFloat, "1,5", false},  // pasted with a comma: the decimal separator is "."
      {vmFloat, "nan", false},
      {vmFloat, "-", false},
      {vmFloat, "", false},
      {vmSigned, "-2147483648", true},
      {vmSigned, "2147483647", true},
      {vmSigned, "2147483648", false},
      {vmSigned, "--1", false},
      {vmSigned, "1.0", false},
      {vmSigned, "1,000", false},
      {vmSigned, "+7", true},
      {vmSigned, "", false},
      {vmUnsigned, "0", true},
      {vmUnsigned, "2147483647", true},
      {vmUnsigned, "-1", false},
      {vmUnsigned, "12a", false},
      {vmUnsigned, "", false},
  };
  for (const Case& c : cases) {
    // A fresh field per case, so no earlier text or colour carries over.
    TValidateEdit edit;
    edit.SetMode(c.mode);
    edit.setText(QString::fromUtf8(c.text));
    EXPECT_EQ(edit.IsValid(), c.valid) << ModeName(c.mode) << " [" << c.text << "]";
    EXPECT_EQ(edit.Color(), c.valid ? clWhite : clRed) << ModeName(c.mode) << " [" << c.text << "]";
  }
}

TEST_F(ValidateEdit, TypedKeysAreFilteredByMode) {
  struct Case {
    TValidateMode mode;
    const char* typed;
    const char* text;
    bool valid;
  };
  // Float drops "+", letters other than "e" and blanks, but keeps a second "." (so "1.2.3" fails).
  // Signed drops "." yet keeps a second "-". Unsigned drops "-" and "e", so "3e2" becomes "32".
  const Case cases[] = {
      {vmString, "+a,b", "+a,b", true},   {vmFloat, "1,5", "1.5", true},  // a typed comma becomes the decimal point
      {vmFloat, "1e3", "1e3", true},      {vmFloat, "+2", "2", true},     // no plus sign
      {vmFloat, "1.2.3", "1.2.3", false}, {vmFloat, "x7 ", "7", true},     {vmSigned, "--5", "--5", false},
      {vmSigned, "-4.2", "-42", true},    {vmUnsigned, "-12", "12", true}, {vmUnsigned, "3e2", "32", true},
  };
  for (const Case& c : cases) {
    TValidateEdit edit;
    edit.SetMode(c.mode);
    QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.text)) << ModeName(c.mode) << " typed [" << c.typed << "]";
    // Return runs the check, so the colour shows the verdict on what was typed.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.Color(), c.valid ? edit.ColorOk() : edit.ColorError()) << ModeName(c.mode) << " " << c.typed;
  }
  // Characters above code 255 never pass in a number field.
  TValidateEdit edit;
  edit.SetMode(vmFloat);
  // Characters above code 255 are sent as plain key events carrying only their text; only the "1"
  // is kept.
  for (QChar c : QString::fromUtf8("٣1€")) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(&edit, &press);
  }
  EXPECT_EQ(edit.text(), "1");
  // Backspace passes.
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "");
}

TEST_F(ValidateEdit, ReturnAndLeavingTheFieldValidate) {
  TValidateEdit edit;
  edit.SetMode(vmUnsigned);
  int calls = 0;
  edit.SetOnValidInput([&](QObject*, QString&, bool&, bool&) { ++calls; });
  // The edit is still white and `calls` still 0 until Return.
  edit.setText("-1");  // pasted: not filtered, not yet checked
  EXPECT_EQ(edit.Color(), clWhite);
  EXPECT_EQ(calls, 0);
  // Return checks once: the handler runs and "-1" turns the unsigned field red.
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(edit.Color(), clRed);
  edit.setText("5");
  // A focus-out event checks the text just as Return does.
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(&edit, &leave);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(edit.Color(), clWhite);
}

TEST_F(ValidateEdit, FormRuleMayChangeVerdictAndText) {
  TValidateEdit edit;
  edit.SetMode(vmSigned);
  QObject* sender = nullptr;
  bool verdictSeen = false;
  // The handler sees the mode's verdict first: "11" arrives as valid and is then refused by the
  // range 1 to 10.
  edit.SetOnValidInput([&](QObject* s, QString& sText, bool& bChange, bool& bValid) {
    sender = s;
    verdictSeen = bValid;
    if (!bValid) return;
    const int v = sText.toInt();
    bValid = v >= 1 && v <= 10;
    // Changing the text only counts with `bChange` set; "007" then becomes "7".
    if (sText.startsWith('0')) {  // the form may tidy the text
      sText = QString::number(v);
      bChange = true;
    }
  });
  edit.setText("11");
  EXPECT_FALSE(edit.IsValid());  // a valid integer, but outside the form's range
  EXPECT_EQ(sender, &edit);
  EXPECT_TRUE(verdictSeen);
  EXPECT_EQ(edit.Color(), clRed);
  edit.setText("007");
  EXPECT_TRUE(edit.IsValid());
  EXPECT_EQ(edit.text(), "7");
  EXPECT_EQ(edit.Color(), clWhite);
}

TEST_F(ValidateEdit, NumberPropertiesAndColours) {
  TValidateEdit edit;
  EXPECT_EQ(edit.Mode(), vmString);
  // 16777215 is 0xFFFFFF (white); 255 sets only the low byte, which is red in 0x00BBGGRR.
  EXPECT_EQ(edit.ColorOk(), 16777215);
  EXPECT_EQ(edit.ColorError(), 255);
  EXPECT_EQ(ToQColor(edit.ColorError()), QColor(255, 0, 0));
  edit.SetMode(vmFloat);
  edit.setText("1.2.3");
  // Text that fails the check reads as 0 in both getters.
  EXPECT_EQ(edit.FloatValue(), 0.0);
  EXPECT_EQ(edit.IntValue(), 0);
  edit.SetFloatValue(0.1);
  EXPECT_EQ(edit.text(), "0.1");
  EXPECT_EQ(edit.FloatValue(), 0.1);
  edit.SetFloatValue(-1.5e-7);
  // Very small values are written with an upper-case "E" exponent.
  EXPECT_EQ(edit.text(), "-1.5E-7");
  EXPECT_EQ(edit.FloatValue(), -1.5e-7);
  EXPECT_EQ(edit.Color(), clWhite);
  edit.SetMode(vmUnsigned);
  edit.setText("x");
  // Marks "x" red; `SetIntValue` then checks again, so the colour returns to `ColorOk`.
  edit.IsValid();
  edit.SetIntValue(42);
  EXPECT_EQ(edit.text(), "42");
  EXPECT_EQ(edit.IntValue(), 42);
  EXPECT_EQ(edit.Color(), edit.ColorOk());
  edit.SetColorError(0x00FF00);  // green as 0x00BBGGRR
  // -3 fails in unsigned mode, so the background takes the new error colour.
  edit.SetIntValue(-3);
  EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(0, 255, 0));
}

TEST_F(ValidateEdit, Screenshot) {
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* ok = new TValidateEdit;
  ok->SetMode(vmFloat);
  ok->SetFloatValue(12.5);
  auto* bad = new TValidateEdit;
  bad->SetMode(vmUnsigned);
  bad->setText("-1");
  // Runs the check so that `bad` is red before it is drawn.
  bad->IsValid();
  layout->addWidget(ok);
  layout->addWidget(bad);
  form.resize(200, 80);
  EXPECT_TRUE(test::SaveScreenshot(&form, "ValidateEdit"));
  const QImage image = bad->grab().toImage();
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(255, 0, 0));
}

}  // namespace
