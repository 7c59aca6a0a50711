#pragma once
// TfrmChannelCal: the two-point user calibration of one channel, in the channel's base unit, with a live
// measurement of the channel's present value through the logger (command 15) for either point.
//
// A measurement runs in its own command thread; the measure buttons and OK stay disabled until its end. Cancelling
// or closing the dialog ends a running measurement (the thread is told to stop and its messages go to a receiver
// that is dropped with it), so a result that arrives late never reaches a later use of the dialog; the measure
// buttons of a later use wait until that thread has ended and freed the port.
#include <QDialog>
#include <QPointer>

#include "ChannelData.h"
#include "ChannelSettings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

#include "SetupCommThreadKeldaT9.h"

namespace tz8 {
class TValidateEdit;
}  // namespace tz8

namespace tz8::setup {

class TfrmChannelCal : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmChannelCal(QWidget* parent = nullptr);
  ~TfrmChannelCal() override;

  // The device model the dialog edits; measurements fill its raw values, so it is the command threads' model
  // (CurrentKelda).
  void SetKelda(TKelda* kelda) { FKelda = kelda; }
  // Runs modally; true when confirmed (the channel's calibration then holds the fields).
  bool Execute(TChannelCalData& data);
  void LoadLanguageRes();

  void btnMeasureClick(int mode);  // FMODE: 0 point 1, 2 point 2
  void SetCalButtons(bool enabled);
  bool Measuring() const { return !FReceiver.isNull(); }
  // The thread of the running measurement (null when none runs or it was told to stop).
  TSetupCommThread_KeldaT9* MeasureThread() const { return FCommThread.data(); }

  QGroupBox *gbxP1, *gbxP2, *gbxGeneral;
  QLabel *lblOut1, *lblIn1, *lblOut2, *lblIn2, *lblU1, *lblU2, *lblU3, *lblU4;
  TValidateEdit *vedA1L_out, *vedA1L_adc, *vedA1H_out, *vedA1H_adc;
  QPushButton *btnMeasureP1, *btnMeasureP2, *btnOK, *btnCancel;
  QCheckBox* chkUserCal;

 public slots:
  void done(int result) override;

 private:
  friend class TMeasureReceiver;
  void MeasureMessage(qintptr wParam, qintptr lParam);
  void ShowMeasurement();
  void EndMeasurement();

  TKelda* FKelda = nullptr;
  QString FPort;
  int FCh = 0;
  TCalScaling FScaling;
  int FMODE = 0;
  QPointer<TSetupCommThread_KeldaT9> FCommThread;
  // A measurement told to stop that has not ended yet: it still holds the port, so no new one starts meanwhile.
  QPointer<TSetupCommThread_KeldaT9> FEndingThread;
  QPointer<QObject> FReceiver;
};

}  // namespace tz8::setup
