#pragma once
// TfrmChannelCalc, the calculation assistant of the format dialog: gain and offset from two pairs of target and
// actual values.
#include <QDialog>

#include "ChannelData.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace tz8 {
class TValidateEdit;
}

namespace tz8::setup {

class TfrmChannelCalc : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmChannelCalc(QWidget* parent = nullptr);

  // Runs modally; true with dGain and dOfs computed.
  bool Execute(TChannelCalcData& data);
  void LoadLanguageRes();

  // Computes from the four fields; closes with OK, or shows the failure and stays open.
  void btnOKClick();

  TValidateEdit *vedA1L_out, *vedA1L_adc, *vedA1H_out, *vedA1H_adc;
  QGroupBox *gbxP1, *gbxP2;
  QLabel *lblOut1, *lblIn1, *lblOut2, *lblIn2;
  QLabel *lblU1, *lblU2, *lblU3, *lblU4;
  QPushButton *btnOK, *btnCancel;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  double FGain = 1.0, FOfs = 0.0;
};

}  // namespace tz8::setup
