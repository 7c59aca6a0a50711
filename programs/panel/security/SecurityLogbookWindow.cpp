/*
 * Shows audit-trail entries in a modal window with a five-column grid. The entries come either
 * from the shared TAuditTrail or from an earlier file picked in the small TfrmLogbookHistory list
 * dialog. Menu actions change the Filter fields or the FShowCurrent switch. Each change ends in
 * ApplyFilters, which rewrites the filter captions and refills the grid from ShownEntries.
 * Printing goes to the optional OnPrinterSetup and OnPreview callbacks, and filter texts are asked
 * through the replaceable InputText function. Execute resets the filters and returns to the
 * current trail before showing the window modally.
 */
#include "SecurityLogbookWindow.h"

#include <QActionGroup>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "SecurityTexts.h"
#include "SymbolIcons.h"

namespace tz8::panel {

// The list and buttons are children of the dialog, so Qt deletes them with it. OK and a
// double-click on an item both accept the dialog.
TfrmLogbookHistory::TfrmLogbookHistory(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmLogbookHistory"));
  List = new QListWidget(this);
  btnOK = new QPushButton(this);
  btnCancel = new QPushButton(this);
  btnOK->setDefault(true);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(btnOK, QDialogButtonBox::AcceptRole);
  buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(List);
  layout->addWidget(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(List, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

// Captions are set on every call, so they follow the language in force at that moment. The list is
// cleared and refilled each time, and its first item is preselected so that OK at once takes it.
bool TfrmLogbookHistory::ShowAndGet(const QString& sDir, const QString& sActiveFile, QString& sFile) {
  setWindowTitle(GetLanguageText(rsHistoryCaption));
  btnOK->setText(GetLanguageText(rsOK));
  btnCancel->setText(GetLanguageText(rsCancel));
  List->clear();
  List->addItems(ListHistoryFiles(sDir, sActiveFile));
  if (List->count() > 0) List->setCurrentRow(0);
  // Accepting with an empty list still yields false. sFile is only written on a true result.
  if (exec() != QDialog::Accepted || List->currentItem() == nullptr) return false;
  sFile = List->currentItem()->text();
  return true;
}

// FTrail is a reference, so the trail must outlive the window.
TfrmSecurityLogbook::TfrmSecurityLogbook(TAuditTrail& trail, QWidget* parent) : QDialog(parent), FTrail(trail) {
  setObjectName(QStringLiteral("frmSecurityLogbook"));
  // The default asks with a line-edit dialog prefilled with the current text. The text is only
  // replaced when the user confirms.
  InputText = [this](const QString& title, const QString& prompt, QString& text) {
    bool ok = false;
    const QString t = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, text, &ok);
    if (ok) text = t;
    return ok;
  };
  History = new TfrmLogbookHistory(this);
  MainMenu = new QMenuBar(this);
  mnuFile = MainMenu->addMenu(QString());
  actActual = mnuFile->addAction(QString());
  actHistory = mnuFile->addAction(QString());
  for (QAction* a : {actActual, actHistory}) a->setCheckable(true);
  // The two file actions are in no group, so a click toggles only its own check. Their checks are
  // reset from FShowCurrent just before the menu opens, so they match however the view was
  // switched.
  connect(mnuFile, &QMenu::aboutToShow, this, [this] {
    actActual->setChecked(FShowCurrent);
    actHistory->setChecked(!FShowCurrent);
  });
  connect(actActual, &QAction::triggered, this, &TfrmSecurityLogbook::ShowCurrent);
  connect(actHistory, &QAction::triggered, this, &TfrmSecurityLogbook::FileHistory);
  mnuFilter = MainMenu->addMenu(QString());
  // Row index equals the filter index (cFILTER_USER, cFILTER_PROGRAM, cFILTER_SN), which FilterAll
  // and FilterSelect decode. Column 0 is the "all" action and column 1 the "select" action.
  QAction** items[3][2] = {
      {&actUserAll, &actUserSelect}, {&actProgramAll, &actProgramSelect}, {&actSNAll, &actSNSelect}};
  for (int which = 0; which < 3; ++which) {
    if (which > 0) mnuFilter->addSeparator();
    // An action group is exclusive by default, so only one action of each pair can be checked.
    auto* group = new QActionGroup(this);
    *items[which][0] = mnuFilter->addAction(QString());
    *items[which][1] = mnuFilter->addAction(QString());
    for (QAction* a : {*items[which][0], *items[which][1]}) {
      a->setCheckable(true);
      group->addAction(a);
    }
    // which is captured by value, so each lambda keeps its own filter index.
    connect(*items[which][0], &QAction::triggered, this, [this, which] { FilterAll(which); });
    connect(*items[which][1], &QAction::triggered, this, [this, which] { FilterSelect(which); });
  }
  mnuPrint = MainMenu->addMenu(QString());
  actPrintSetting = mnuPrint->addAction(QString());
  actPrintPreview = mnuPrint->addAction(QString());
  // Both print callbacks are optional; when unset, the actions do nothing.
  connect(actPrintSetting, &QAction::triggered, this, [this] {
    if (OnPrinterSetup) OnPrinterSetup();
  });
  connect(actPrintPreview, &QAction::triggered, this, [this] {
    // The preview receives the same filtered entries as the grid, but in ascending order instead
    // of the grid's default order.
    if (OnPreview) OnPreview(ShownEntries(true));
  });

  Grid = new QTableWidget(this);
  Grid->setColumnCount(5);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->verticalHeader()->hide();
  Grid->setWordWrap(false);
  Grid->horizontalHeader()->setStretchLastSection(true);
  // Only the first four columns get fixed widths; the fifth, the message, takes the rest through
  // the stretched last section.
  const int widths[] = {150, 100, 80, 80};
  for (int i = 0; i < 4; ++i) Grid->setColumnWidth(i, widths[i]);
  // symbols are painted icons, so that they do not depend on the fonts installed
  auto navButton = [this](TSymbol symbol) {
    auto* b = new QToolButton(this);
    b->setIcon(SymbolIcon(symbol));
    return b;
  };
  btnFirst = navButton(TSymbol::First);
  btnPrior = navButton(TSymbol::Prior);
  btnNext = navButton(TSymbol::Next);
  btnLast = navButton(TSymbol::Last);
  btnClose = new QPushButton(this);
  auto* bottom = new QHBoxLayout;
  for (QToolButton* b : {btnFirst, btnPrior, btnNext, btnLast}) bottom->addWidget(b);
  bottom->addStretch();
  bottom->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(MainMenu);
  layout->addWidget(Grid);
  layout->addLayout(bottom);
  // The target row is clamped to 0..rowCount-1, and nothing happens on an empty grid. For example,
  // Prior on row 0 asks for -1 and stays on 0, and Next on the last row stays there.
  auto go = [this](int row) {
    if (Grid->rowCount() > 0) Grid->setCurrentCell(qBound(0, row, Grid->rowCount() - 1), 0);
  };
  connect(btnFirst, &QToolButton::clicked, this, [go] { go(0); });
  connect(btnPrior, &QToolButton::clicked, this, [this, go] { go(Grid->currentRow() - 1); });
  connect(btnNext, &QToolButton::clicked, this, [this, go] { go(Grid->currentRow() + 1); });
  connect(btnLast, &QToolButton::clicked, this, [this, go] { go(Grid->rowCount() - 1); });
  // Closing rejects, so Execute then returns QDialog::Rejected.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  LoadLanguageRes();
}

// The "SN" column title is the same literal in every language; the other texts come from the
// language table.
void TfrmSecurityLogbook::LoadLanguageRes() {
  mnuFile->setTitle(GetLanguageText(rsFileMenu));
  actActual->setText(GetLanguageText(rsFileActual));
  actHistory->setText(GetLanguageText(rsFileHistory));
  mnuFilter->setTitle(GetLanguageText(rsFilterMenu));
  mnuPrint->setTitle(GetLanguageText(rsPrintMenu));
  actPrintSetting->setText(GetLanguageText(rsPrintSetting));
  actPrintPreview->setText(GetLanguageText(rsPrintPreview));
  Grid->setHorizontalHeaderLabels({GetLanguageText(rsColDate), GetLanguageText(rsColUser),
                                   GetLanguageText(rsColProgram), QStringLiteral("SN"), GetLanguageText(rsColText)});
  btnClose->setText(GetLanguageText(rsClose));
  UpdateFilterCaptions();
}

// Rebuilds all six filter captions from Filter. For example, a user filter text "adm" gives "<user
// title> ('adm')". The checked item of each pair follows the on flag, which also undoes the
// group's check after a cancelled selection.
void TfrmSecurityLogbook::UpdateFilterCaptions() {
  const QString words[] = {GetLanguageText(rsColUser), GetLanguageText(rsColProgram), QStringLiteral("SN")};
  const QString texts[] = {Filter.sUser, Filter.sProgram, Filter.sSN};
  QAction* all[] = {actUserAll, actProgramAll, actSNAll};
  QAction* select[] = {actUserSelect, actProgramSelect, actSNSelect};
  const bool on[] = {Filter.bUser, Filter.bProgram, Filter.bSN};
  for (int i = 0; i < 3; ++i) {
    all[i]->setText(words[i] + QStringLiteral(" (") + GetLanguageText(rsFilterAll) + QLatin1Char(')'));
    select[i]->setText(words[i] + QStringLiteral(" ('") + texts[i] + QStringLiteral("')"));
    (on[i] ? select[i] : all[i])->setChecked(true);
  }
}

// Returns a reference into either the trail or FsFilename2, so it is only valid until the view or
// the trail changes.
const QString& TfrmSecurityLogbook::ShownFileName() const { return FShowCurrent ? FTrail.FileName() : FsFilename2; }

void TfrmSecurityLogbook::UpdateCaption() {
  setWindowTitle(GetLanguageText(rsAuditCaption) + QStringLiteral(" [") + QFileInfo(ShownFileName()).fileName() +
                 QLatin1Char(']'));
}

// The same Filter is applied to whichever list is shown: the trail's entries or the earlier file's
// entries.
QList<TAuditEntry> TfrmSecurityLogbook::ShownEntries(bool ascending) const {
  return FilterAuditEntries(FShowCurrent ? FTrail.Entries() : FEntries2, Filter, ascending);
}

// Repainting is held off while rows are rebuilt. setRowCount drops surplus rows and setItem
// replaces older items, so refilling does not accumulate rows.
void TfrmSecurityLogbook::Fill() {
  Grid->setUpdatesEnabled(false);
  const QList<TAuditEntry> shown = ShownEntries();
  Grid->setRowCount(int(shown.size()));
  for (int i = 0; i < shown.size(); ++i) {
    const TAuditEntry& e = shown[i];
    // Date format kind 0 is the same one the audit report uses, so grid and print show identical
    // dates.
    const QString cells[] = {FormatDateTimeByKind(0, e.TIMEMARK), e.USER, e.PROGRAM, e.SN, e.MSG};
    for (int c = 0; c < 5; ++c) Grid->setItem(i, c, new QTableWidgetItem(cells[c]));
  }
  // The cursor returns to the first row after every refill.
  if (!shown.isEmpty()) Grid->setCurrentCell(0, 0);
  Grid->setUpdatesEnabled(true);
}

// Captions are updated first, so a selection caption shows the text just entered.
void TfrmSecurityLogbook::ApplyFilters() {
  UpdateFilterCaptions();
  Fill();
}

void TfrmSecurityLogbook::ShowCurrent() {
  FShowCurrent = true;
  ApplyFilters();
  UpdateCaption();
}

// The file is loaded into a local list first, so a failed load leaves the earlier name, entries
// and view mode unchanged.
bool TfrmSecurityLogbook::ShowEarlier(const QString& fileName) {
  QList<TAuditEntry> entries;
  if (!TAuditTrail::LoadFile(fileName, entries)) return false;
  FsFilename2 = fileName;
  FEntries2 = std::move(entries);
  FShowCurrent = false;
  ApplyFilters();
  UpdateCaption();
  return true;
}

// The trail's folder is listed with the current file's bare name passed as the active file. The
// picked name is joined back onto the folder. On cancel only the caption is refreshed.
void TfrmSecurityLogbook::FileHistory() {
  QString file;
  if (History->ShowAndGet(FTrail.AuditDir(), QFileInfo(FTrail.FileName()).fileName(), file))
    ShowEarlier(QDir(FTrail.AuditDir()).filePath(file));
  else
    UpdateCaption();
}

// which 0 is user, 1 is program, and any other value is SN. Only the flag is cleared; the text
// stays as the next default.
void TfrmSecurityLogbook::FilterAll(int which) {
  (which == cFILTER_USER ? Filter.bUser : which == cFILTER_PROGRAM ? Filter.bProgram : Filter.bSN) = false;
  ApplyFilters();
}

// The prompt, text and flag use the same mapping of which. On cancel, text and flag stay
// unchanged, but the refill still runs and resets the menu checks.
void TfrmSecurityLogbook::FilterSelect(int which) {
  const TResString& prompt = which == cFILTER_USER      ? rsSelectUser
                             : which == cFILTER_PROGRAM ? rsSelectProgram
                                                        : rsSelectSN;
  QString& text = which == cFILTER_USER ? Filter.sUser : which == cFILTER_PROGRAM ? Filter.sProgram : Filter.sSN;
  bool& on = which == cFILTER_USER ? Filter.bUser : which == cFILTER_PROGRAM ? Filter.bProgram : Filter.bSN;
  QString value = text;
  if (InputText(GetLanguageText(rsFilterMenu), GetLanguageText(prompt), value)) {
    text = value;
    on = true;
  }
  ApplyFilters();
}

// Texts are reloaded on each opening. The bounds become both the geometry and the minimum size, so
// the window cannot shrink below them.
int TfrmSecurityLogbook::Execute(const QRect& bounds) {
  LoadLanguageRes();
  // Every opening starts unfiltered; the user text stays as the default of the next selection.
  Filter.bUser = Filter.bProgram = Filter.bSN = false;
  Filter.sProgram.clear();
  Filter.sSN.clear();
  // ShowCurrent also refills the grid and sets the caption.
  FShowCurrent = true;
  ShowCurrent();
  setMinimumSize(bounds.size());
  setGeometry(bounds);
  return exec();
}

}  // namespace tz8::panel
