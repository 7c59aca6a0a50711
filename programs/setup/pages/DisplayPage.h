#pragma once
// Page "Anzeige" / "Display settings": what the logger's display shows after power-on (a group display or one
// channel) and the four lines of each of the four group displays. Commands 6 (read) and 7 (write).
#include <array>

#include "SetupPage.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tz8::setup {

class TDisplayPage : public TSetupPage {
  Q_OBJECT
 public:
  explicit TDisplayPage(QWidget* parent = nullptr);

  void LoadLanguageRes() override;
  void HideContents() override { ShowDisplayPages(false); }
  void CommandDone(int cmd) override;
  // Freeze: the display set-up shown is written unchanged to each following logger; nothing here can be changed
  // or read meanwhile.
  void SetFreeze(bool freeze);

  void btnDispReadClick();
  void btnDispWriteClick();
  void ShowDisplayPages(bool shown);
  void FillDisplayCombos();
  void DeviceToDisplay();
  void DisplayToDevice();
  enum TDisplayMode { dmGroup, dmChannel };
  void SetDisplayMode(TDisplayMode mode);

  // The channel and kind combo boxes of line l (1..4) of group g (1..4).
  QComboBox* LineChannel(int g, int l) const { return FLineA[size_t(4 * (g - 1) + (l - 1))]; }
  QComboBox* LineKind(int g, int l) const { return FLineB[size_t(4 * (g - 1) + (l - 1))]; }

  QLabel* Label2;
  QPushButton *btnDispRead, *btnDispWrite;
  QTabWidget* DisplayPages;
  QGroupBox* gbxDispStartup;
  QRadioButton *rbnDispView, *rbnDispChannel;
  QComboBox *cbxDMV_VIEW, *cbxDMC_CHANNEL;
  std::array<QGroupBox*, 4> gbxDisplay{};

 private:
  void FillDisplayCombo(QComboBox* a, QComboBox* b);
  void SelectViewCode(QComboBox* a, QComboBox* b, uint8_t code);
  uint8_t ViewCode(QComboBox* a, QComboBox* b) const;

  std::array<QComboBox*, 16> FLineA{}, FLineB{};
  std::array<QLabel*, 16> FLineLabels{};
  bool FFreeze = false;
};

}  // namespace tz8::setup
