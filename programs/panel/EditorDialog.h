#pragma once
// The plain-text editor of a display template: the whole file in a fixed-pitch editor; "Save" writes the text back
// to the same file, "Close" (or Escape) writes nothing.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tz8::panel {

class TfrmEditor : public QDialog {
 public:
  explicit TfrmEditor(QWidget* parent = nullptr);

  // The modal dialog for the file; returns its result.
  int ShowMseFile(const QString& sFilename);
  // The halves around the modal loop: load the file; write it when ok (false when it could not be written).
  void BeginEdit(const QString& sFilename);
  bool FinishEdit(bool ok);
  void LoadLanguageRes();

  QPlainTextEdit* OvcTextFileEditor1;
  QPushButton *btnSave, *btnClose;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString FFileName;
};

// Centres a dialog over the main window (halves rounded towards zero), or leaves it where it is without one.
void CentreOverMainWindow(QWidget* dialog);

}  // namespace tz8::panel
