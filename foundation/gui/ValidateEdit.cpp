/*
 * Backs the numeric line edit with two checks. keyPressEvent drops typed characters that cannot
 * occur in a value of the current mode and turns a typed point or comma into the program's decimal
 * separator; IsValid then parses the whole text by mode, lets OnValidInput change text and
 * verdict, and paints the background. IsValid runs on Enter, on focus loss and after each
 * SetFloatValue or SetIntValue. The value getters parse on their own and give 0 for text that does
 * not parse.
 */
#include "ValidateEdit.h"

#include <QKeyEvent>

#include "FormatSettings.h"
#include "NumberFormat.h"

namespace tz8 {
namespace {

// The program's decimal separator (fixed by the language switch).
QChar DecimalSeparator() { return FormatSettings().DecimalSeparator; }

bool TextToFloat(const QString& text, double& value) { return TryTextToFloat(text, value, DecimalSeparator()); }

bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Whether a typed character may stand in a field of this mode.
bool KeyPasses(TValidateMode mode, QChar c) {
  switch (mode) {
    case vmString:
      return true;
    case vmFloat:
      return IsAsciiDigit(c) || c == QLatin1Char('-') || c == QLatin1Char('E') || c == QLatin1Char('e') ||
             c == DecimalSeparator();
    case vmSigned:
      return IsAsciiDigit(c) || c == QLatin1Char('-');
    case vmUnsigned:
      return IsAsciiDigit(c);
  }
  return false;
}

}  // namespace

bool TryTextToInt(const QString& text, int& value) {
  // Example: "12 " is refused here; text out of the int range makes toInt fail, and value is left
  // untouched.
  if (!text.isEmpty() && text.back().isSpace()) return false;  // leading blanks only, as for floats
  bool ok = false;
  const int v = text.toInt(&ok, 10);
  if (!ok) return false;
  value = v;
  return true;
}

TValidateEdit::TValidateEdit(QWidget* AOwner) : QLineEdit(AOwner) { SetColor(FColorOk); }

TColor TValidateEdit::Color() const { return FromQColor(palette().color(QPalette::Base)); }

void TValidateEdit::SetColor(TColor color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, ToQColor(color));
  setPalette(p);
}

bool TValidateEdit::IsValid() {
  QString sText = text();
  bool bValid = false;
  double f = 0;
  int i = 0;
  switch (FMode) {
    case vmString:
      bValid = true;
      break;
    case vmFloat:
      bValid = TextToFloat(sText, f);
      break;
    case vmSigned:
      bValid = TryTextToInt(sText, i);
      break;
    case vmUnsigned:
      // "-5" is valid for vmSigned and invalid for vmUnsigned.
      bValid = TryTextToInt(sText, i) && i >= 0;
      break;
  }
  bool bChange = false;
  if (FOnValidInput) FOnValidInput(this, sText, bChange, bValid);
  if (bChange) setText(sText);
  SetColor(bValid ? FColorOk : FColorError);
  return bValid;
}

double TValidateEdit::FloatValue() const {
  double v = 0;
  return TextToFloat(text(), v) ? v : 0.0;
}

void TValidateEdit::SetFloatValue(double value) {
  setText(FloatToStrGeneral(value, DecimalSeparator()));
  IsValid();
}

int TValidateEdit::IntValue() const {
  int v = 0;
  return TryTextToInt(text(), v) ? v : 0;
}

void TValidateEdit::SetIntValue(int value) {
  setText(QString::number(value));
  IsValid();
}

void TValidateEdit::keyPressEvent(QKeyEvent* event) {
  // The check comes first; Enter's text is a control character, so the key then still goes to
  // QLineEdit below.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) IsValid();
  const QString typed = event->text();
  // Only typed characters are filtered; editing keys, control characters and shortcuts (paste) pass.
  if (typed.size() != 1 || typed.at(0).unicode() < 0x20 || typed.at(0).unicode() == 0x7F ||
      (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  QChar c = typed.at(0);
  // Example: with the separator ',' a typed '.' becomes a key event with text ',', and its
  // acceptance is copied back; a typed ',' passes through KeyPasses unchanged.
  if (FMode == vmFloat && (c == QLatin1Char('.') || c == QLatin1Char(','))) {
    if (c != DecimalSeparator()) {
      QKeyEvent replaced(event->type(), Qt::Key_Period, event->modifiers(), QString(DecimalSeparator()),
                         event->isAutoRepeat(), ushort(event->count()));
      QLineEdit::keyPressEvent(&replaced);
      event->setAccepted(replaced.isAccepted());
      return;
    }
  }
  if (!KeyPasses(FMode, c)) {
    // Accepting it keeps the dropped key from reaching the parent widget.
    event->accept();  // dropped
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TValidateEdit::focusOutEvent(QFocusEvent* event) {
  // The base class finishes its focus handling before the text is checked and recoloured.
  QLineEdit::focusOutEvent(event);
  IsValid();
}

}  // namespace tz8
