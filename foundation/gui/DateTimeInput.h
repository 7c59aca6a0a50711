#pragma once
// TDateTimeInput: a small borderless pop-up for entering one time value next to a field: an absolute date and time
// (mode 0), a duration (mode 1) or an interval from a fixed list (mode 2). Values come and go in seconds; the form
// edits them as date-time values in days. Invalid input never closes the form: the edit turns red and the user
// corrects it or cancels (button or Escape), which leaves the caller's value untouched.
#include <QDialog>

#include "KeldaDateTime.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tz8 {

// The interval list and the seconds of its items (any other index gives 0).
inline constexpr char cIntervalList[] =
    "00:00:30,00:01:00,00:05:00,00:10:00,00:30:00,01:00:00,02:00:00,12:00:00,24:00:00";
int IntervalSeconds(int index);

// A duration as days with three digits, "+" and the time of day with milliseconds ("001+01:01:01.500"); days above
// 999 show as "999+"; empty for a negative value.
QString FormatElapsed(TDateTime days);
// Reads a duration text of exactly 16 characters "ddd+HH:mm:ss.zzz" (days 0..999, hours 0..23, minutes and
// seconds 0..59, milliseconds 0..999; the separators are not checked) into days.
bool ParseDuration(const QString& text, TDateTime& days);
// The input mask of a line edit for an edit mask of the suite ("0000\-00\-00 ...;1;_").
QString EditMaskToInputMask(const QString& editMask);

class TDateTimeInput : public QDialog {
  Q_OBJECT
 public:
  explicit TDateTimeInput(QWidget* parent = nullptr);

  // Time in seconds after StartTime (a date-time in days); on OK Time receives the edited value, rounded to
  // 0.001 s. Each returns the modal result (mrOk 1, mrCancel 2).
  int ExecuteDate(QPoint Position, TDateTime StartTime, double& Time);
  int ExecuteTime(QPoint Position, double& Time);
  int ExecuteInterval(QPoint Position, double& Time);

  // The check of the OK button: a valid value closes the form with OK, otherwise the edit turns red.
  void btnOKClick();

  int FType = 0;
  long double FDateTime = 0;
  QLineEdit* medDateTime;
  QComboBox* cbxInterval;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Prepare(QPoint position, int mode);
  void SetEditColor(const QColor& color);
  int RunModal();
};

// Entry points: each creates the form, runs one method, frees the form and returns its modal result.
int ShowDateInput(QPoint position, double& time, TDateTime startTime);
int ShowTimeInput(QPoint position, double& time);
int ShowIntervalInput(QPoint position, double& time);

}  // namespace tz8
