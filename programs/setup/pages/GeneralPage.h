#pragma once
// Page "Diverses" / "User settings": the logger's name, calibration note and date, start-up time of the analog
// inputs and power option, and its channel list, from which the base, display and calibration dialogs change one
// channel. Commands 4 (read) and 5 (write); the dialogs' changes go into the model at once and reach the logger
// with the next command 5.
#include <functional>

#include "SetupPage.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace tz8 {
class TValidateEdit;
}

namespace tz8::setup {

class TfrmChannelCal;
class TfrmChannelFormat;

class TGeneralPage : public TSetupPage {
  Q_OBJECT
 public:
  explicit TGeneralPage(QWidget* parent = nullptr);

  void LoadLanguageRes() override;
  void HideContents() override { ShowSettingsPages(false); }
  void CommandDone(int cmd) override;

  // The port the calibration dialog measures through, asked for at the click: the port selected in the window.
  void SetPortSource(std::function<QString()> source) { FPortSource = std::move(source); }
  // A fixed port.
  void SetPort(const QString& port) {
    SetPortSource([port] { return port; });
  }

  void btnCfgReadClick();
  void btnCfgWriteClick();
  void btnCfgPowerOffClick();
  void btnCfgBaseClick();
  void btnCfgShowClick();
  void btnCfgCalClick();

  void ShowSettingsPages(bool shown);
  void ShowAnalogBox();
  void GeneralToPage();
  bool PageToGeneral();
  void FillChannelList();
  void UpdateChannelRow(int row);
  // The channel of the selected row, -1 without one.
  int SelectedChannel() const;

  TfrmChannelFormat* FormatDialog() const { return FFormat; }
  TfrmChannelCal* CalDialog() const { return FCal; }

  QLabel* Label1;
  QPushButton *btnCfgRead, *btnCfgWrite;
  QTabWidget* SettingsPages;
  QGroupBox *gbxSettingsInfo, *gbxSettingsCal, *gbxSettingsAnalog, *gbxPowerMode;
  QLabel *lblSettingsName, *lblCal, *lblAnalogPre4;
  QLineEdit *edtKeldaName, *edtCalInfo;
  QDateEdit* dtpCal;
  QCheckBox *CheckBox4, *chkCfgPowerDown;
  TValidateEdit* vedAnalogPre;
  QPushButton* btnCfgPowerOff;
  QTreeWidget* lvwChannels;
  QPushButton *btnCfgBase, *btnCfgShow, *btnCfgCal;

 private:
  void EditFormat(int mode);

  std::function<QString()> FPortSource;
  TfrmChannelFormat* FFormat;
  TfrmChannelCal* FCal;
};

}  // namespace tz8::setup
