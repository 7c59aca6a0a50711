#pragma once
// TValidateEdit: the single-line field of the suite's forms for numbers. It lets through only the keys that can
// form a value of its kind, checks the whole text on Enter and when the focus leaves it, paints itself in the ok
// or the error colour, and lets the form add its own rule (a range, say) through OnValidInput. Pasted text is not
// filtered, which is why IsValid always checks the whole text.
#include <QLineEdit>
#include <functional>

#include "WinColor.h"

namespace tz8 {

enum TValidateMode { vmString, vmFloat, vmSigned, vmUnsigned };

// The form's own check: it gets the text and the field's verdict, may change the verdict, and may change the text
// (setting bChange makes the field take sText as its new text).
using TValidInputEvent = std::function<void(QObject* Sender, QString& sText, bool& bChange, bool& bValid)>;

// A decimal integer text (an optional sign, digits) in the range of Integer; false when the text is none.
bool TryTextToInt(const QString& text, int& value);

class TValidateEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TValidateEdit(QWidget* AOwner = nullptr);

  TValidateMode Mode() const { return FMode; }
  void SetMode(TValidateMode mode) { FMode = mode; }
  const TValidInputEvent& OnValidInput() const { return FOnValidInput; }
  void SetOnValidInput(TValidInputEvent handler) { FOnValidInput = std::move(handler); }
  TColor ColorOk() const { return FColorOk; }
  void SetColorOk(TColor color) { FColorOk = color; }
  TColor ColorError() const { return FColorError; }
  void SetColorError(TColor color) { FColorError = color; }
  // The background colour the field shows now.
  TColor Color() const;
  void SetColor(TColor color);

  // Checks the text (the mode, then OnValidInput) and recolours the field.
  bool IsValid();

  // The text as a number (0 when it is none); writing sets the text and runs IsValid.
  double FloatValue() const;
  void SetFloatValue(double value);
  int IntValue() const;
  void SetIntValue(int value);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TValidateMode FMode = vmString;
  TValidInputEvent FOnValidInput;
  TColor FColorOk = clWhite;
  TColor FColorError = clRed;
};

}  // namespace tz8
