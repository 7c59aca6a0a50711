/*
 * Implements the pop-up that edits one time value, plus the text helpers it needs. Each Execute
 * method calls Prepare to set the mode and layout, converts the caller's seconds into days in
 * FDateTime, and runs the form modally. The OK check (btnOKClick) parses the shown text by mode
 * and stores the result in FDateTime before accepting, so FDateTime carries the edited value back
 * to the Execute method, which turns it into seconds rounded to the millisecond. In mode 2
 * FDateTime is not used for the result: ExecuteInterval reads the combo box index instead. The
 * Show functions build one form per call on the stack.
 */
#include "DateTimeInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "KeldaDlg.h"
#include "StandardCaptions.h"

namespace tz8 {
namespace {

// The seconds of each item of cIntervalList, in the same order: index 0 is 30 s for "00:00:30",
// and index 8 is 86400 s for "24:00:00".
constexpr int cIntervals[] = {30, 60, 300, 600, 1800, 3600, 7200, 43200, 86400};

// An integer text whose value, taken as a 16-bit unsigned number, lies in lo..hi.
bool ParseRange(const QString& text, int lo, int hi, int& value) {
  bool ok = false;
  const int v = text.toInt(&ok, 10);
  if (!ok) return false;
  // The number is cut to 16 bits before the range check, so "-1" becomes 65535 and fails every
  // range used here.
  const int word = int(uint16_t(v));
  if (word < lo || word > hi) return false;
  value = word;
  return true;
}

// Rounds in long double before narrowing to double: 1.23456 s gives 1.235 s.
double RoundToMilliseconds(long double seconds) { return double(std::round(seconds * 1000.0L) / 1000.0L); }

// Characters with a meaning in a Qt input mask, written with "\" when they stand for themselves.
bool IsInputMaskMetaChar(QChar c) { return QStringLiteral("AaNnXx90DdHhBb#><!\\[]{};").contains(c); }

}  // namespace

// Any index outside the table, including -1 for a combo box with no current item, gives 0.
int IntervalSeconds(int index) { return index >= 0 && index < int(std::size(cIntervals)) ? cIntervals[index] : 0; }

QString FormatElapsed(TDateTime days) {
  // Negative, infinite and NaN values give an empty text.
  if (days < 0 || !std::isfinite(days)) return QString();
  // Rounded to the millisecond first, so a time of day never shows 24:00:00.000.
  const long long ms = std::llround(days * double(cMSECS_PER_DAY));
  // Whole days and the leftover milliseconds: one day plus 3661.5 s gives ms = 90061500, so d = 1
  // and the remainder 3661500 ms forms the time of day, as in "001+01:01:01.500".
  const long long d = ms / cMSECS_PER_DAY;
  const TDateTime timeOfDay = TDateTime(ms % cMSECS_PER_DAY) / cMSECS_PER_DAY;
  // Days are padded to three digits; from 1000 days on, the day part stays at 999 while the time
  // of day is still shown.
  const QString dayText = d > 999 ? QStringLiteral("999") : QStringLiteral("%1").arg(d, 3, 10, QLatin1Char('0'));
  return dayText + QLatin1Char('+') + FormatDateTimeByKind(3, timeOfDay);
}

bool ParseDuration(const QString& text, TDateTime& days) {
  // Fixed positions: days at 0..2, hours at 4..5, minutes at 7..8, seconds at 10..11 and
  // milliseconds at 13..15. The characters at 3, 6, 9 and 12 are skipped.
  if (text.size() != 16) return false;
  int d = 0, h = 0, m = 0, s = 0, ms = 0;
  if (!ParseRange(text.mid(0, 3), 0, 999, d) || !ParseRange(text.mid(4, 2), 0, 23, h) ||
      !ParseRange(text.mid(7, 2), 0, 59, m) || !ParseRange(text.mid(10, 2), 0, 59, s) ||
      !ParseRange(text.mid(13, 3), 0, 999, ms))
    return false;
  TDateTime time = 0;
  // TryEncodeTime builds the fraction of a day from the checked parts; if it fails, the text is
  // rejected.
  if (!TryEncodeTime(h, m, s, ms, time)) return false;
  days = d + time;
  return true;
}

QString EditMaskToInputMask(const QString& editMask) {
  // Place holders of an edit mask and the line edit's letter for each: required and optional digits, letters,
  // letters or digits, any characters; case and sign characters mean the same in both.
  static const QString cEditMaskChars = QStringLiteral("09LlAaCc#><!");
  static const QString cInputMaskChars = QStringLiteral("90AaNnXx#><!");
  const TFormatSettings& settings = FormatSettings();
  QString out;
  auto literal = [&out](QChar c) {
    if (IsInputMaskMetaChar(c)) out += QLatin1Char('\\');
    out += c;
  };
  qsizetype i = 0;
  // The mask part ends at the first ";" that is not escaped; i is kept so the fields after it can
  // be read below.
  for (; i < editMask.size() && editMask[i] != QLatin1Char(';'); ++i) {
    const QChar c = editMask[i];
    const qsizetype placeHolder = cEditMaskChars.indexOf(c);
    if (c == QLatin1Char('\\')) {
      // A backslash makes the next character a literal; a backslash at the very end is dropped.
      if (i + 1 < editMask.size()) literal(editMask[++i]);
    } else if (placeHolder >= 0) {
      out += cInputMaskChars[placeHolder];
    } else if (c == QLatin1Char(':')) {
      // The mask's ":" and "/" are replaced by the separators of the current format settings and
      // written as literals.
      literal(settings.TimeSeparator);
    } else if (c == QLatin1Char('/')) {
      literal(settings.DateSeparator);
    } else if (c == QLatin1Char('_')) {
      // An underscore in the mask stands for a literal space.
      literal(QLatin1Char(' '));
    } else {
      literal(c);
    }
  }
  // The fields after the mask: whether literals are kept (a line edit always keeps them) and the blank character.
  const QStringList fields = editMask.mid(i).split(QLatin1Char(';'));
  // For "...;1;_" the rest splits into "", "1" and "_", so the blank is "_". With fewer than three
  // fields, or an empty third field, the blank is a space.
  const QString blank = fields.size() >= 3 && !fields[2].isEmpty() ? fields[2].left(1) : QStringLiteral(" ");
  return out + QLatin1Char(';') + blank;
}

// ---------------------------------------------------------------------------------------------------------------

TDateTimeInput::TDateTimeInput(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  // Fixed pixel layout. Prepare decides which input shows: the edit in modes 0 and 1, or the combo
  // box moved up to y 4 in mode 2. The buttons sit in the row below.
  setFixedSize(188, 53);
  QFont small = font();  // the form's small font, so the captions fit the 62-pixel buttons
  small.setPointSize(8);
  setFont(small);
  medDateTime = new QLineEdit(this);
  medDateTime->setGeometry(4, 4, 178, 21);
  cbxInterval = new QComboBox(this);
  cbxInterval->setGeometry(4, 16, 178, 21);
  cbxInterval->setEditable(false);
  btnOK = new QPushButton(this);
  btnOK->setGeometry(52, 28, 62, 20);
  // Neither button is auto-default, so neither becomes the dialog's default button by taking
  // focus.
  btnOK->setAutoDefault(false);
  btnCancel = new QPushButton(this);
  btnCancel->setGeometry(120, 28, 62, 20);
  btnCancel->setAutoDefault(false);
  connect(btnOK, &QPushButton::clicked, this, &TDateTimeInput::btnOKClick);
  // Cancel rejects without touching FDateTime, so the Execute methods leave the caller's Time as
  // it was.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  setTabOrder(medDateTime, btnOK);
  setTabOrder(btnOK, btnCancel);
}

void TDateTimeInput::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  // A one-pixel black frame around the borderless window; the rectangle is shrunk by one so that
  // the right and bottom edges fall inside the widget.
  painter.setPen(QPen(Qt::black, 0));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TDateTimeInput::SetEditColor(const QColor& color) {
  QPalette p = medDateTime->palette();
  p.setColor(QPalette::Base, color);
  medDateTime->setPalette(p);
}

void TDateTimeInput::Prepare(QPoint position, int mode) {
  FType = mode;
  btnOK->setText(GetLanguageText(rsBtnOK));
  btnCancel->setText(GetLanguageText(rsBtnCancel));
  move(position);
  if (mode == 2) {
    medDateTime->hide();
    cbxInterval->move(cbxInterval->x(), 4);
    cbxInterval->clear();
    cbxInterval->addItems(QString::fromLatin1(cIntervalList).split(QLatin1Char(',')));
    cbxInterval->setCurrentIndex(0);
    cbxInterval->show();
  } else {
    cbxInterval->hide();
    SetEditColor(Qt::white);
    // Mode 0 uses date-time mask kind 1 and mode 1 uses kind 7, each converted for the line edit.
    medDateTime->setInputMask(EditMaskToInputMask(GetDateTimeMask(mode == 0 ? 1 : 7)));
    medDateTime->show();
  }
  // Focus starts on Cancel.
  btnCancel->setFocus();
}

int TDateTimeInput::RunModal() { return exec() == QDialog::Accepted ? mrOk : mrCancel; }

int TDateTimeInput::ExecuteDate(QPoint Position, TDateTime StartTime, double& Time) {
  Prepare(Position, 0);
  // Seconds after StartTime become days: StartTime 45000.5 with Time 3600 gives FDateTime
  // 45000.5416…
  FDateTime = (long double)Time / 86400.0L + StartTime;
  medDateTime->setText(FormatDateTimeByKind(1, TDateTime(FDateTime)));
  const int result = RunModal();
  // On OK, back to seconds relative to StartTime.
  if (result == mrOk) Time = RoundToMilliseconds((FDateTime - StartTime) * 86400.0L);
  return result;
}

int TDateTimeInput::ExecuteTime(QPoint Position, double& Time) {
  Prepare(Position, 1);
  FDateTime = (long double)Time / 86400.0L;
  medDateTime->setText(FormatElapsed(TDateTime(FDateTime)));
  const int result = RunModal();
  if (result == mrOk) Time = RoundToMilliseconds(FDateTime * 86400.0L);
  return result;
}

int TDateTimeInput::ExecuteInterval(QPoint Position, double& Time) {
  Prepare(Position, 2);
  for (int i = 0; i < cbxInterval->count(); ++i)
    if (IntervalSeconds(i) == Time) {
      cbxInterval->setCurrentIndex(i);
      break;
    }
  const int result = RunModal();
  // On OK the selected item's seconds replace Time, even when the old Time was not in the list.
  if (result == mrOk) Time = IntervalSeconds(cbxInterval->currentIndex());
  return result;
}

void TDateTimeInput::btnOKClick() {
  // The shown text keeps the blank character in every empty position, so an incomplete entry never reads.
  const QString text = medDateTime->displayText();
  TDateTime value = 0;
  bool valid = false;
  switch (FType) {
    case 0:
      // An absolute date-time that parses but lies before day zero is rejected.
      valid = ParseDateTimeText(text, value) && value >= 0;
      break;
    case 1:
      valid = ParseDuration(text, value);
      break;
    default:
      // Mode 2 has no text to check; FDateTime keeps its value.
      valid = true;
      value = TDateTime(FDateTime);
  }
  if (!valid) {
    // Red marks the rejected text; the form stays open, and Prepare resets the colour to white at
    // the next run.
    SetEditColor(QColor(255, 0, 0));
    return;
  }
  FDateTime = value;
  accept();
}

int ShowDateInput(QPoint position, double& time, TDateTime startTime) {
  TDateTimeInput form;
  return form.ExecuteDate(position, startTime, time);
}

int ShowTimeInput(QPoint position, double& time) {
  TDateTimeInput form;
  return form.ExecuteTime(position, time);
}

int ShowIntervalInput(QPoint position, double& time) {
  TDateTimeInput form;
  return form.ExecuteInterval(position, time);
}

}  // namespace tz8
