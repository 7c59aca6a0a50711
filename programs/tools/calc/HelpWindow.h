#pragma once
// The help window of the calculated-channels tool: a read-only guide to the formulas and a close button. It is shown
// without waiting, beside the main window.
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace tz8::calc {

class TForm2 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* parent = nullptr);
  void LoadLanguageRes();

  QPlainTextEdit* Memo1;
  QPushButton* btnClose;
};

}  // namespace tz8::calc
