/*
 * Shows the store's users in a read-only five-column grid and edits them through one reused
 * TfrmSecurityUserDlg. Each navigator action calls into TUserStore, which saves at once, and
 * Refresh then rebuilds every row from the store's list, so grid row i stands for the store's
 * record i. The current grid row is the index that edit and delete pass to the store. Edit and
 * delete are shown or hidden on each row change, and the print menu only forwards to the optional
 * OnPrinterSetup and OnPreview callbacks.
 */
#include "SecurityUsersWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "SecurityTexts.h"
#include "SecurityUserDialog.h"
#include "SymbolIcons.h"

namespace tz8::panel {

// Any nonzero state shows as active, as IsValidLogin refuses only state 0.
QString UserStateText(uint16_t state) { return GetLanguageText(state != 0 ? rsStateActive : rsStateInactive); }

// Any nonzero privilege shows as administrator, as IsValidLogin treats PRIVILEGE > 0.
QString UserPrivilegeText(uint16_t privilege) {
  return GetLanguageText(privilege != 0 ? rsPrivAdmin : rsPrivRestricted);
}

// A zero end date marks unlimited validity (AgeingValidTill gives 0 for 0 days) and shows as "--".
QString UserValidTillText(TDateTime validTill) {
  return validTill == 0 ? QStringLiteral("--") : FormatDateTimeByKind(0, validTill);
}

TfrmSecurityUsers::TfrmSecurityUsers(TUserStore& users, QWidget* parent) : QDialog(parent), FUsers(users) {
  setObjectName(QStringLiteral("frmSecurityUsers"));
  // The dialog refuses a new name that IsValidUser finds; the lookup is exact, with case.
  UserDlg = new TfrmSecurityUserDlg([this](const QString& name) { return FUsers.IsValidUser(name) >= 0; }, this);
  MainMenu = new QMenuBar(this);
  QMenu* print = MainMenu->addMenu(QString());
  print->setObjectName(QStringLiteral("mnuPrint"));
  actPrintSettings = print->addAction(QString());
  actPrintPreview = print->addAction(QString());
  // Without a callback the print actions do nothing.
  connect(actPrintSettings, &QAction::triggered, this, [this] {
    if (OnPrinterSetup) OnPrinterSetup();
  });
  connect(actPrintPreview, &QAction::triggered, this, [this] {
    if (OnPreview) OnPreview();
  });
  Grid = new QTableWidget(this);
  Grid->setColumnCount(5);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->verticalHeader()->hide();
  Grid->setWordWrap(false);
  Grid->horizontalHeader()->setStretchLastSection(true);
  // Pixel widths for user, state, privilege, valid till and valid days; the last column also
  // stretches to the window edge.
  const int widths[] = {150, 120, 120, 140, 120};
  for (int i = 0; i < 5; ++i) Grid->setColumnWidth(i, widths[i]);
  auto navButton = [this](const QString& text, const QString& tip) {
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setToolTip(tip);
    return b;
  };
  // symbols are painted icons, so that they do not depend on the fonts installed
  auto symbolButton = [&navButton](TSymbol symbol, const QString& tip) {
    QToolButton* b = navButton(QString(), tip);
    b->setIcon(SymbolIcon(symbol));
    return b;
  };
  btnFirst = symbolButton(TSymbol::First, QStringLiteral("first"));
  btnPrior = symbolButton(TSymbol::Prior, QStringLiteral("prior"));
  btnNext = symbolButton(TSymbol::Next, QStringLiteral("next"));
  btnLast = symbolButton(TSymbol::Last, QStringLiteral("last"));
  btnInsert = navButton(QStringLiteral("+"), QStringLiteral("insert"));
  btnDelete = navButton(QStringLiteral("-"), QStringLiteral("delete"));
  btnEdit = symbolButton(TSymbol::Up, QStringLiteral("edit"));
  btnClose = new QPushButton(this);
  auto* bottom = new QHBoxLayout;
  for (QToolButton* b : {btnFirst, btnPrior, btnNext, btnLast, btnInsert, btnDelete, btnEdit}) bottom->addWidget(b);
  bottom->addStretch();
  bottom->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(MainMenu);
  layout->addWidget(Grid);
  layout->addLayout(bottom);
  // Prior and next need no end checks because SetCurrentRow clamps: prior on row 0 stays on row 0,
  // and next on the last row stays there.
  connect(btnFirst, &QToolButton::clicked, this, [this] { SetCurrentRow(0); });
  connect(btnPrior, &QToolButton::clicked, this, [this] { SetCurrentRow(CurrentRow() - 1); });
  connect(btnNext, &QToolButton::clicked, this, [this] { SetCurrentRow(CurrentRow() + 1); });
  connect(btnLast, &QToolButton::clicked, this, [this] { SetCurrentRow(Grid->rowCount() - 1); });
  connect(btnInsert, &QToolButton::clicked, this, &TfrmSecurityUsers::NavInsert);
  connect(btnDelete, &QToolButton::clicked, this, &TfrmSecurityUsers::NavDelete);
  connect(btnEdit, &QToolButton::clicked, this, &TfrmSecurityUsers::NavEdit);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  // Moving the selection re-evaluates delete, which is hidden on the logged-in user's own row.
  connect(Grid, &QTableWidget::currentCellChanged, this, [this] { UpdateButtons(); });
  LoadLanguageRes();
  Refresh();
}

void TfrmSecurityUsers::LoadLanguageRes() {
  setWindowTitle(GetLanguageText(rsUserAdminCaption));
  // The print menu is the menu bar's only entry, so its action is at index 0.
  MainMenu->actions().at(0)->setText(GetLanguageText(rsPrintMenu));
  actPrintSettings->setText(GetLanguageText(rsPrintSettings));
  actPrintPreview->setText(GetLanguageText(rsPrintPreview));
  Grid->setHorizontalHeaderLabels({GetLanguageText(rsColUser), GetLanguageText(rsColState),
                                   GetLanguageText(rsColPrivilege), GetLanguageText(rsColValidTill),
                                   GetLanguageText(rsColValidDays)});
  btnClose->setText(GetLanguageText(rsClose));
}

int TfrmSecurityUsers::CurrentRow() const { return Grid->currentRow(); }

// Does nothing on an empty grid; otherwise the row is clamped, so row 7 with 5 rows selects row 4.
void TfrmSecurityUsers::SetCurrentRow(int row) {
  if (Grid->rowCount() == 0) return;
  Grid->setCurrentCell(qBound(0, row, Grid->rowCount() - 1), 0);
}

// Keeps the selected index across the rebuild. After a delete, the same index shows the following
// user, or the new last row if the last one was removed; with no selection, the first row is
// chosen.
void TfrmSecurityUsers::Refresh() {
  const int row = CurrentRow();
  const QList<TUserRecord>& users = FUsers.Users();
  Grid->setRowCount(int(users.size()));
  for (int i = 0; i < users.size(); ++i) {
    const TUserRecord& u = users[i];
    const QString cells[] = {u.USER, UserStateText(u.STATE), UserPrivilegeText(u.PRIVILEGE),
                             UserValidTillText(u.VALID_TILL), QString::number(u.VALID_DAYS)};
    // Fresh items on every rebuild; the grid owns them and deletes any item it replaces.
    for (int c = 0; c < 5; ++c) Grid->setItem(i, c, new QTableWidgetItem(cells[c]));
  }
  SetCurrentRow(row < 0 ? 0 : row);
  UpdateButtons();
}

// Edit needs at least one user. CanDelete is false for row -1, so delete is hidden with no
// selection.
void TfrmSecurityUsers::UpdateButtons() {
  btnEdit->setVisible(!FUsers.Users().isEmpty());
  btnDelete->setVisible(FUsers.CanDelete(CurrentRow()));
}

// Texts and rows are reloaded each time the window is shown, and the bounds also become the
// minimum size.
int TfrmSecurityUsers::Execute(const QRect& bounds) {
  LoadLanguageRes();
  Refresh();
  setMinimumSize(bounds.size());
  setGeometry(bounds);
  return exec();
}

// A cancelled dialog changes nothing. AddUser appends, so the new user is the last row and is
// selected.
void TfrmSecurityUsers::NavInsert() {
  TUserData data;
  if (!UserDlg->Execute(udmAdminNew, data)) return;
  FUsers.AddUser(data, Now());
  Refresh();
  SetCurrentRow(Grid->rowCount() - 1);
}

void TfrmSecurityUsers::NavEdit() {
  const int row = CurrentRow();
  // With no selection or an out-of-range row, nothing happens.
  if (row < 0 || row >= FUsers.Users().size()) return;
  // The record's hashes go into the dialog so a reused password is refused.
  TUserData data = FUsers.RecordToUserData(row);
  if (!UserDlg->Execute(udmAdminEdit, data)) return;
  FUsers.ApplyAdminEdit(row, data, Now());
  Refresh();
}

void TfrmSecurityUsers::NavDelete() {
  const int row = CurrentRow();
  // NavDelete is public, so it repeats the store's check instead of relying on the hidden button.
  if (!FUsers.CanDelete(row)) return;
  FUsers.DeleteUser(row);
  Refresh();
}

}  // namespace tz8::panel
