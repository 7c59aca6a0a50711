#pragma once
// The user administration window (TfrmSecurityUsers): the users in a read-only grid, a navigator (first, prior,
// next, last, insert, delete, edit) and a print menu. Insert and edit run the user dialog; every change is saved
// at once. The own record cannot be deleted.
#include <QDialog>
#include <functional>

#include "UserStore.h"

class QMenuBar;
class QAction;
class QTableWidget;
class QToolButton;
class QPushButton;

namespace tz8::panel {

class TfrmSecurityUserDlg;

// The grid texts of a user's fields.
QString UserStateText(uint16_t state);
QString UserPrivilegeText(uint16_t privilege);
QString UserValidTillText(TDateTime validTill);

class TfrmSecurityUsers : public QDialog {
 public:
  TfrmSecurityUsers(TUserStore& users, QWidget* parent = nullptr);

  // Shows the window modally in the given bounds; returns its modal result.
  int Execute(const QRect& bounds);
  void Refresh();

  // Navigator.
  void NavInsert();
  void NavEdit();
  void NavDelete();
  int CurrentRow() const;
  void SetCurrentRow(int row);

  // The user dialog the navigator runs (tests answer it).
  TfrmSecurityUserDlg* UserDlg;
  std::function<TDateTime()> Now = [] { return DateTimeNow(); };
  std::function<void()> OnPreview;       // the users report
  std::function<void()> OnPrinterSetup;  // the printer set-up dialog

  QMenuBar* MainMenu;
  QAction *actPrintSettings, *actPrintPreview;
  QTableWidget* Grid;
  QToolButton *btnFirst, *btnPrior, *btnNext, *btnLast, *btnInsert, *btnDelete, *btnEdit;
  QPushButton* btnClose;

 private:
  void LoadLanguageRes();
  void UpdateButtons();

  TUserStore& FUsers;
};

}  // namespace tz8::panel
