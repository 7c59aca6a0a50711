#pragma once
// TfrmShock, the shock-threshold wizard: asks for the threshold beyond which acceleration values are recorded.
// Created once, so the field keeps the last value entered.
#include <QDialog>

#include "KeldaT9.h"
#include "ShockLimits.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tz8 {
class TValidateEdit;
}

namespace tz8::setup {

class TfrmShock : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmShock(QWidget* parent = nullptr);

  // The unit shown beside the field (that of the first acceleration channel).
  void SetUnit(const QString& unit);
  // Runs modally; true when confirmed, with the threshold. The value handed in is not shown.
  bool Execute(double& threshold);
  void LoadLanguageRes();
  // Closes with OK only while the field holds a number.
  void btnOKClick();

  QPlainTextEdit* Memo1;
  QLabel *Label1, *Label2, *Label3;
  TValidateEdit* vdtLevel;
  QPushButton *btnOK, *btnCancel;
};

// The wizard behind "Schockassistent": asks for the threshold (unit of channel 2), then sets the limits of the three
// acceleration channels and selects the fast peak entry in the acceleration row (accChoice). False, with nothing
// changed, when the dialog is cancelled. The caller then ticks "Limits aktiv" and runs its click handler.
// Works on any limits record with the four per-channel arrays (see ApplyShockLimits).
template <class TLimits>
bool ShockWizard(TfrmShock& dialog, const TKelda& k, TLimits& limits, int& accChoice) {
  dialog.SetUnit(k.GetChUnit(cSHOCK_CHANNELS[0]));
  double threshold = 0;
  if (!dialog.Execute(threshold)) return false;
  ApplyShockLimits(limits, threshold);
  accChoice = cSHOCK_ACC_CHOICE;
  return true;
}

}  // namespace tz8::setup
