#pragma once
// Page "Speicher formatieren" / "Format memory": erases the logger's recording memory with command 10 after a
// warning and a confirmation, and shows the progress and the result. A failed or cancelled format is reported by
// the window; the bar keeps its last position.
#include "SetupPage.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tz8::setup {

class TFormatPage : public TSetupPage {
  Q_OBJECT
 public:
  explicit TFormatPage(QWidget* parent = nullptr);

  void LoadLanguageRes() override;
  void CommandDone(int cmd) override;
  void CommandProgress(int cmd, int percent) override;

  void btnFormatClick();

  QPlainTextEdit* Memo1;
  QProgressBar* pgbFormat;
  QPushButton* btnFormat;
};

}  // namespace tz8::setup
