#pragma once
// The template editor: the sensor formats (curve sections) of a display template, by module and channel name.
// Page 0 lists the entries, page 1 edits one entry or adds new ones (with a channel range: one entry per channel,
// "%n" in the title becoming the channel number), page 2 picks entries of another template to import. Only the
// curve sections of the file are rewritten, and only when the dialog ends with OK.
#include <QDialog>
#include <QStringList>

#include "MseSettings.h"
#include "WinColor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

namespace tz8::panel {

class TfrmTemplate : public QDialog {
 public:
  explicit TfrmTemplate(QWidget* parent = nullptr);

  // The modal editing dialog for the file; OK saves the curve sections. Returns the dialog's result.
  int ShowMseFile(const QString& sFileName);
  // The two halves of ShowMseFile around the modal loop: load the file and show page 0; store the entries when ok
  // (false when the file could not be written).
  void BeginEdit(const QString& sFileName);
  bool FinishEdit(bool ok);

  void LoadLanguageRes();

  // Handlers (public so that tests can drive the dialog as a user does).
  void ListView1SelectItem();
  void btnModifyClick();
  void btnAddClick();
  void btnImportClick();
  void btnDeleteClick();
  void oabColorClick();
  void btnModifyOkClick();
  void btnModifyCancelClick();
  void btnImportOkClick();
  void btnImportCancelClick();
  void chkChannelRangeClick();

  TMseSettings& Settings() { return FSettings; }
  // The colour shown in edtColor.
  TColor Colour() const { return FColor; }
  void SetColour(TColor color);

  QStackedWidget* OvcNotebook1;
  QLabel* lblList;
  QTreeWidget* ListView1;
  QPushButton *btnModify, *btnAdd, *btnImport, *btnDelete, *btnOk, *btnCancel;
  QLabel *lblModul, *lblSensor;
  QLineEdit *edtModulname, *edtChannelname, *edtName;
  QCheckBox *chkName, *chkAxis, *chkColor, *chkWidth, *chkType, *chkFormat;
  QComboBox *cbxAxis, *cbxWidth, *cbxType, *cbxFormat;
  QLineEdit *edtColor, *edtColorValue;
  QToolButton* oabColor;
  QWidget* Panel1;
  QCheckBox* chkChannelRange;
  QLabel *lblFrom, *lblTo;
  QSpinBox *osfChannelRangeFrom, *osfChannelRangeTo;
  QPlainTextEdit* memChannelRangeInfo;
  QPushButton *btnModifyOk, *btnModifyCancel;
  QLabel* lblImport;
  QTreeWidget* ListView2;
  QPushButton *btnImportOk, *btnImportCancel;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillList(QTreeWidget* list, const TMseSettings& settings, bool checkable);
  void LoadEntryPage(const TMseSettingsCurve* curve);
  void StoreEntryPage(TMseSettingsCurve& curve);
  void ShowPage(int page, QWidget* focus);

  TMseSettings FSettings;
  TMseSettings FImportSettings;
  TMseSettingsCurve* FSettingsCurve = nullptr;
  QString FsFileName;
  QString FsFileDir;
  QStringList FCurveWidth;
  TColor FColor = clBlack;
};

}  // namespace tz8::panel
