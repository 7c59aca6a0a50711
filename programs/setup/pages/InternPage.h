#pragma once
// Page "Intern" (internal mode only): the logger's service data: serial number, the sensors present in the
// hardware and those active, the pressure-sensor options, the battery capacity and the device's own type name.
// Commands 12 (read) and 13 (write). Its captions are fixed German texts.
#include "SetupPage.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tz8 {
class TValidateEdit;
}

namespace tz8::setup {

struct TInternPageState;

class TInternPage : public TSetupPage {
  Q_OBJECT
 public:
  explicit TInternPage(QWidget* parent = nullptr);

  void LoadLanguageRes() override {}
  void CommandDone(int cmd) override;

  void btnInternReadClick();
  void btnInternWriteClick();
  void InternToPage();
  // false with a message when the serial number field holds no serial number (red) or an active sensor has no
  // hardware.
  bool PageToIntern();

  TValidateEdit* osfSN;
  QRadioButton *rbnBaro, *rbn14;
  QCheckBox *chkInternTK, *chkInternNeg;
  QListWidget *clbChannelsActive, *clbChannelsHW;
  QGroupBox* gbxInternAccu;
  TValidateEdit* vedInternAccu;
  QLineEdit *Edit1, *Edit2;
  QCheckBox *CheckBox3, *chkDefault;
  QPushButton *btnInternRead, *btnInternWrite;

 signals:
  // The type name may have changed: the window shows the device information again.
  void DeviceInfoChanged();

 private:
  void FillSensorList(QListWidget* list, const std::array<bool, 6>& ticked);
  TInternPageState State() const;
};

}  // namespace tz8::setup
