#pragma once
// TfrmGoToDlg: asks for the time the table page goes to. The time is entered as seconds from the file's start; in
// the modes of relative time (1) and date and time (2) the "..." button edits it with the date and time input
// dialog (a duration, or a date-time counted from the file's start). OK closes only while the field holds a number.
#include <QDialog>

class QLabel;
class QPushButton;

namespace tz8 {
class TValidateEdit;
}

namespace tz8::viewer {

class TfrmGoToDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmGoToDlg(QWidget* AOwner = nullptr);

  // Mode: the X type (0 seconds, 1 relative time, 2 date and time); StartTime: the file's start in days since
  // 2000-01-01. On OK Time takes the field's value (seconds from the file start) and the answer is true; otherwise
  // Time stays as it was.
  bool Execute(int Mode, double StartTime, double& Time);

  void btnOKClick();
  void abtTimeClick();

  int FMode = 0;
  double FStartTime = 0;
  QLabel* Label1;
  TValidateEdit* vedTime;
  QPushButton* abtTime;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 private:
  void FormCreate();
};

}  // namespace tz8::viewer
