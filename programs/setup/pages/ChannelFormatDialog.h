#pragma once
// TfrmChannelFormat: a channel's base scaling (mode 0) or display scaling (mode 1): name, unit, gain, offset and
// display format of the user side, shown beside the side it builds on.
#include <QDialog>

#include "ChannelData.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tz8 {
class TValidateEdit;
}

namespace tz8::setup {

class TfrmChannelCalc;

class TfrmChannelFormat : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmChannelFormat(QWidget* parent = nullptr);

  // Runs modally; true when confirmed, with the user side in data.
  bool Execute(TChannelFormatData& data);
  void LoadLanguageRes();

  void medUserNameChange();
  void spbCalcClick();
  void spbFahrenheitClick();
  TfrmChannelCalc* CalcDialog() const { return FCalc; }

  QGroupBox *gbxBase, *gbxUser;
  QLabel *lblBaseName, *lblBaseUnit, *lblBaseFmt, *lblUserName, *lblUserUnit, *lblUserFmt, *lblGain, *lblOfs;
  QLineEdit *edtBaseName, *edtBaseUnit, *edtBaseFmt;
  QLineEdit *medUserName, *medUserUnit;
  QComboBox* cbxUserFmt;
  TValidateEdit *vedGain, *vedOfs;
  QToolButton *spbCalc, *spbFahrenheit;
  QCheckBox* chkUser;
  QPushButton *btnOK, *btnCancel;

 private:
  TfrmChannelCalc* FCalc;
  TChannelFormatData FData;
};

}  // namespace tz8::setup
