/*
 * A modal dialog to edit one channel's two-point calibration (target and actual values of P1 and
 * P2) and whether it is applied. Execute fills the fields from FKelda's channel, runs the dialog
 * and writes the fields back only on acceptance. A measure button starts a communication thread
 * that sends its messages to a TMeasureReceiver, which forwards them to MeasureMessage. A finished
 * or failed measurement calls EndMeasurement, which terminates the thread and detaches the
 * receiver. FEndingThread keeps both measure buttons disabled until the ended thread object is
 * destroyed.
 */
#include "ChannelCalDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogButtons.h"
#include "Exceptions.h"
#include "KeldaDlg.h"
#include "SetupCommThreadKeldaT9.h"
#include "SetupTexts.h"
#include "StandardCaptions.h"
#include "ValidateEdit.h"
#include "WindowMessage.h"

namespace tz8::setup {

// Receives the messages of one measurement's thread and hands them to the dialog; dropped when the measurement is
// ended, so that nothing of that thread reaches the dialog afterwards.
class TMeasureReceiver : public QObject {
 public:
  // The receiver is a child of the dialog, so it is deleted with the dialog at the latest.
  explicit TMeasureReceiver(TfrmChannelCal* dialog) : QObject(dialog), FDialog(dialog) {}
  bool event(QEvent* e) override {
    // Other events go to QObject. Every window message is consumed, even after Detach, so a late
    // message from an ended thread is simply dropped.
    if (e->type() != TWindowMessage::EventType()) return QObject::event(e);
    const auto* m = static_cast<TWindowMessage*>(e);
    if (m->Msg == WM_COMMTHREAD && FDialog != nullptr) FDialog->MeasureMessage(m->WParam, m->LParam);
    return true;
  }
  void Detach() { FDialog = nullptr; }

 private:
  TfrmChannelCal* FDialog;
};

namespace {
TValidateEdit* FloatField(QWidget* parent, const char* name) {
  auto* e = new TValidateEdit(parent);
  e->SetMode(vmFloat);
  e->setObjectName(name);
  return e;
}

// Device errors whose own text is shown; any other code is an invalid answer.
bool HasOwnText(int code) {
  // Device error codes that have their own message text.
  for (int c : {2, 4, 5, 7, 15, 30, 41, 42, 43})
    if (c == code) return true;
  return false;
}
}  // namespace

TfrmChannelCal::TfrmChannelCal(QWidget* parent) : QDialog(parent) {
  setObjectName("frmChannelCal");
  auto* top = new QVBoxLayout(this);
  // The edits are created first and only moved into the box here. Each group lays out its target
  // row above its actual row, with the measure button beside the actual value.
  auto makeGroup = [&](QGroupBox*& box, QLabel*& lOut, TValidateEdit* out, QLabel*& uOut, QLabel*& lIn,
                       TValidateEdit* in, QLabel*& uIn, QPushButton*& measure) {
    box = new QGroupBox(this);
    auto* g = new QGridLayout(box);
    lOut = new QLabel(box);
    uOut = new QLabel(box);
    lIn = new QLabel(box);
    uIn = new QLabel(box);
    measure = new QPushButton(box);
    out->setParent(box);
    in->setParent(box);
    g->addWidget(lOut, 0, 0);
    g->addWidget(out, 0, 1);
    g->addWidget(uOut, 0, 2);
    g->addWidget(lIn, 1, 0);
    g->addWidget(in, 1, 1);
    g->addWidget(uIn, 1, 2);
    g->addWidget(measure, 1, 3);
    g->setColumnMinimumWidth(2, 40);
    top->addWidget(box);
  };
  vedA1L_out = FloatField(this, "vedA1L_out");
  vedA1L_adc = FloatField(this, "vedA1L_adc");
  vedA1H_out = FloatField(this, "vedA1H_out");
  vedA1H_adc = FloatField(this, "vedA1H_adc");
  // P1 uses the L edits and P2 the H edits, all with the same layout.
  makeGroup(gbxP1, lblOut1, vedA1L_out, lblU1, lblIn1, vedA1L_adc, lblU2, btnMeasureP1);
  makeGroup(gbxP2, lblOut2, vedA1H_out, lblU3, lblIn2, vedA1H_adc, lblU4, btnMeasureP2);
  btnMeasureP1->setObjectName("btnMeasureP1");
  btnMeasureP2->setObjectName("btnMeasureP2");
  gbxGeneral = new QGroupBox(this);
  auto* gg = new QVBoxLayout(gbxGeneral);
  chkUserCal = new QCheckBox(gbxGeneral);
  gg->addWidget(chkUserCal);
  top->addWidget(gbxGeneral);
  AddOkCancelRow(this, top, btnOK, btnCancel);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Mode 0 belongs to P1 and 2 to P2. ShowMeasurement treats any non-zero mode as P2.
  connect(btnMeasureP1, &QPushButton::clicked, this, [this] { btnMeasureClick(0); });
  connect(btnMeasureP2, &QPushButton::clicked, this, [this] { btnMeasureClick(2); });
  // Execute loads the texts again before each run, so a language chosen after construction still
  // shows.
  LoadLanguageRes();
}

// Ending the measurement here stops the thread and detaches the receiver before the dialog's
// members go away.
TfrmChannelCal::~TfrmChannelCal() { EndMeasurement(); }

void TfrmChannelCal::LoadLanguageRes() {
  gbxP1->setTitle(GetLanguageText(rsCalPointP1));
  gbxP2->setTitle(GetLanguageText(rsCalPointP2));
  lblOut1->setText(GetLanguageText(rsCalTarget1));
  lblOut2->setText(GetLanguageText(rsCalTarget2));
  lblIn1->setText(GetLanguageText(rsCalActual1));
  lblIn2->setText(GetLanguageText(rsCalActual2));
  btnMeasureP1->setText(GetLanguageText(rsCalMeasure1));
  btnMeasureP2->setText(GetLanguageText(rsCalMeasure2));
  gbxGeneral->setTitle(GetLanguageText(rsCalGeneral));
  chkUserCal->setText(GetLanguageText(rsCalApply));
  btnOK->setText(GetLanguageText(rsBtnOK));
  btnCancel->setText(GetLanguageText(rsBtnCancel));
}

bool TfrmChannelCal::Execute(TChannelCalData& data) {
  // With no logger or a channel outside 0..cKELDA_CHANNELS-1, the dialog is not shown and false is
  // returned.
  if (FKelda == nullptr || data.nChannel < 0 || data.nChannel >= cKELDA_CHANNELS) return false;
  LoadLanguageRes();
  FPort = data.sPort;
  FCh = data.nChannel;
  FScaling = CalScaling(*FKelda, FCh);
  for (QLabel* l : {lblU1, lblU2, lblU3, lblU4}) l->setText(FScaling.unit);
  const TKeldaChannelCal& cal = FKelda->CHANNELS[size_t(FCh)].Cal;
  vedA1L_out->setText(FormatDisplayValue(FScaling.fmt, cal.P1S));
  vedA1L_adc->setText(FormatDisplayValue(FScaling.fmt, cal.P1I));
  vedA1H_out->setText(FormatDisplayValue(FScaling.fmt, cal.P2S));
  vedA1H_adc->setText(FormatDisplayValue(FScaling.fmt, cal.P2I));
  // IsValid is called only for its effect on each edit, and its result is discarded.
  for (TValidateEdit* e : {vedA1L_out, vedA1L_adc, vedA1H_out, vedA1H_adc}) e->IsValid();
  chkUserCal->setChecked(cal.bEnabled);
  setWindowTitle(GetLanguageText(rsCalCaption) + " " + QString::number(FCh + 1) + " : " + FScaling.name);
  SetCalButtons(true);
  // A cancelled dialog leaves the channel's calibration unchanged.
  if (exec() != QDialog::Accepted) return false;
  TKeldaChannelCal& out = FKelda->CHANNELS[size_t(FCh)].Cal;
  out.bEnabled = chkUserCal->isChecked();
  out.P1S = float(vedA1L_out->FloatValue());
  out.P1I = float(vedA1L_adc->FloatValue());
  out.P2S = float(vedA1H_out->FloatValue());
  out.P2I = float(vedA1H_adc->FloatValue());
  return true;
}

void TfrmChannelCal::btnMeasureClick(int mode) {
  if (DemoMode) {
    KeldaDlg.ShowMsg(GetLanguageText(rsDemoRefused), mtInformation);
    return;
  }
  // A click is ignored while a measurement runs or while an ended thread has not yet been
  // destroyed.
  if (Measuring() || !FEndingThread.isNull() || FKelda == nullptr) return;
  SetCalButtons(false);
  auto* receiver = new TMeasureReceiver(this);
  FReceiver = receiver;
  // The thread posts to the receiver, not to the dialog, so EndMeasurement can cut it off by
  // detaching.
  auto* thread = new TSetupCommThread_KeldaT9(receiver, nullptr, FPort);
  thread->TaskMask = ChannelTaskMask(*FKelda, FCh);
  FCommThread = thread;
  // FMODE decides which actual-value field receives the measured value.
  FMODE = mode;
  thread->Start(cCMD_MEASURE);
}

void TfrmChannelCal::MeasureMessage(qintptr wParam, qintptr lParam) {
  // Only a done message for the measure command shows a value. Any done message still ends the
  // measurement. Other messages are ignored and leave it running.
  if (wParam == cMSG_DONE) {
    if (lParam == cCMD_MEASURE) ShowMeasurement();
  } else if (wParam == cMSG_ERROR) {
    QApplication::beep();
    // The code is copied before EndMeasurement. An unlisted code is reported as an invalid answer
    // instead of the device's own text.
    const int code = int(lParam);
    EndMeasurement();
    SetCalButtons(true);
    KeldaDlg.ShowErrMsg(HasOwnText(code) ? GetDeviceErrorText(code) : GetLanguageText(rsInvalidAnswer));
    return;
  } else {
    return;
  }
  EndMeasurement();
  SetCalButtons(true);
}

void TfrmChannelCal::ShowMeasurement() {
  if (FKelda == nullptr) return;
  const double value = CalValue(FScaling, FKelda->CHANNELS[size_t(FCh)].iValue);
  // Mode 0 fills P1's actual value, and any other mode fills P2's.
  TValidateEdit* target = FMODE != 0 ? vedA1H_adc : vedA1L_adc;
  target->setText(FormatDisplayValue(FScaling.fmt, value));
  target->IsValid();
}

void TfrmChannelCal::SetCalButtons(bool enabled) {
  // The measure buttons also wait for the ended thread to be gone. OK follows the enabled state
  // alone.
  const bool measure = enabled && FEndingThread.isNull();
  btnMeasureP1->setEnabled(measure);
  btnMeasureP2->setEnabled(measure);
  btnOK->setEnabled(enabled);
}

void TfrmChannelCal::EndMeasurement() {
  if (FCommThread) {
    FCommThread->Terminate();  // a running measurement stops at its next request
    FEndingThread = FCommThread;
    // When the terminated thread object is destroyed, the buttons come back unless a new
    // measurement has started since.
    connect(FCommThread.data(), &QObject::destroyed, this, [this] {
      if (!Measuring()) SetCalButtons(true);
    });
  }
  // Measuring() depends on this pointer, so clearing it lets a new measurement start once the
  // ended thread is gone.
  FCommThread = nullptr;
  if (FReceiver) {
    // Its thread's later messages go nowhere (the receiver may be the one delivering right now).
    static_cast<TMeasureReceiver*>(FReceiver.data())->Detach();
    FReceiver->deleteLater();
  }
  FReceiver = nullptr;
}

// Every way of closing (OK, cancel or closing the window) passes here, so no measurement result
// arrives after the dialog has closed.
void TfrmChannelCal::done(int result) {
  EndMeasurement();
  SetCalButtons(true);
  QDialog::done(result);
}

}  // namespace tz8::setup
