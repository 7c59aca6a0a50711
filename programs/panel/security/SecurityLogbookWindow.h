#pragma once
// The audit-trail window (TfrmSecurityLogbook): the current month's entries newest first, three filters (user,
// program, serial number; without case), earlier months from the audit folder, and the audit-trail report of the
// entries shown (oldest first). New entries always go to the current month, also while an earlier one is shown.
#include <QDialog>
#include <functional>

#include "AuditTrail.h"

class QAction;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace tz8::panel {

// The list of earlier months' files (TfrmLogbookHistory).
class TfrmLogbookHistory : public QDialog {
 public:
  explicit TfrmLogbookHistory(QWidget* parent = nullptr);
  // Fills the list from sDir without sActiveFile and shows it modally; true when OK ended it with an item
  // selected (sFile: that item's name).
  bool ShowAndGet(const QString& sDir, const QString& sActiveFile, QString& sFile);
  QListWidget* List;
  QPushButton *btnOK, *btnCancel;
};

class TfrmSecurityLogbook : public QDialog {
 public:
  TfrmSecurityLogbook(TAuditTrail& trail, QWidget* parent = nullptr);

  int Execute(const QRect& bounds);

  // The entries shown, in the grid's order (newest first), with the filters applied.
  QList<TAuditEntry> ShownEntries(bool ascending = false) const;
  // Shows the current month or an earlier file (false when it cannot be loaded: the shown data stays).
  void ShowCurrent();
  bool ShowEarlier(const QString& fileName);
  bool ShowsCurrent() const { return FShowCurrent; }
  const QString& ShownFileName() const;
  void ApplyFilters();
  // The filter menu's actions: switch a filter off, or ask for its text and switch it on.
  void FilterAll(int which);
  void FilterSelect(int which);
  // The history item of the file menu.
  void FileHistory();

  TAuditFilter Filter;
  // Asks for a filter text (title, prompt, default); false on cancel. Tests replace it.
  std::function<bool(const QString&, const QString&, QString&)> InputText;
  std::function<void(const QList<TAuditEntry>& ascending)> OnPreview;  // the audit-trail report
  std::function<void()> OnPrinterSetup;

  TfrmLogbookHistory* History;
  QMenuBar* MainMenu;
  QMenu *mnuFile, *mnuFilter, *mnuPrint;
  QAction *actActual, *actHistory;
  QAction *actUserAll, *actUserSelect, *actProgramAll, *actProgramSelect, *actSNAll, *actSNSelect;
  QAction *actPrintSetting, *actPrintPreview;
  QTableWidget* Grid;
  QToolButton *btnFirst, *btnPrior, *btnNext, *btnLast;
  QPushButton* btnClose;

 private:
  void LoadLanguageRes();
  void UpdateCaption();
  void UpdateFilterCaptions();
  void Fill();

  TAuditTrail& FTrail;
  bool FShowCurrent = true;
  QString FsFilename2;
  QList<TAuditEntry> FEntries2;
};

// The filters of the window, in menu order.
inline constexpr int cFILTER_USER = 0, cFILTER_PROGRAM = 1, cFILTER_SN = 2;

}  // namespace tz8::panel
