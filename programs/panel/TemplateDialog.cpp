/*
 * A dialog that edits the entries of one file, each entry holding module, sensor, name, axis,
 * colour, line width, line style and format, and each value having its own flag. A stacked widget
 * holds three pages: the entry list (0), the editor for one entry (1) and the entries of a file to
 * import (2). ShowMseFile loads the file into FSettings through BeginEdit, runs the dialog
 * modally, and lets FinishEdit save only when it is accepted. Modify, Add, Delete and Import all
 * change FSettings, then rebuild ListView1 from it, so the row index always matches the CurveList
 * index.
 */
#include "TemplateDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "EditorDialog.h"
#include "KeldaDlg.h"
#include "PanelPrograms.h"
#include "PanelTexts.h"
#include "WheelGuard.h"

namespace tz8::panel {

namespace {

// The entry lists' designed column widths: module, sensor, name, axis, colour, line width, style, format.
constexpr int cColumnWidths[] = {80, 60, 100, 50, 80, 90, 50, 100};
// Indexes into cColumnWidths of the three columns whose texts the dialog takes from its own lists;
// FitColumns widens only these beyond the heading width.
constexpr int cCOL_AXIS = 3, cCOL_WIDTH = 5, cCOL_STYLE = 6;

// Sorting stays off so that top-level item i always shows CurveList item i; SelectedRow,
// btnDeleteClick and btnImportOkClick map rows to entries by that index.
QTreeWidget* MakeEntryList(QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setRootIsDecorated(false);
  list->setSortingEnabled(false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setColumnCount(8);
  for (int i = 0; i < 8; ++i) list->setColumnWidth(i, cColumnWidths[i]);
  list->header()->setSectionsClickable(false);
  return list;
}

// Widens the columns whose texts the dialog itself writes, so that none is cut in any language: every heading,
// and the axis side, line width and line style texts (with the "*" of a value left out). No column gets narrower
// than designed; the texts the user types (module, sensor, name, format) keep the designed widths.
void FitColumns(QTreeWidget* list, const QStringList& axisTexts, const QStringList& widthTexts,
                const QStringList& styleTexts) {
  // Measured with the list's own font, because that font draws the cells.
  const QFontMetrics fm(list->font());
  // The item view's cell margin on both sides.
  const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 2;
  // Each text is measured with a "*" in front, so the marked form of an invalid value fits as
  // well. For example, if the style returns a focus margin of 2, margin is 2*(2+1)+2 = 8 and a 40
  // px text needs 48 px.
  const auto widest = [&](const QStringList& texts) {
    int w = 0;
    for (const QString& t : texts) w = std::max(w, fm.horizontalAdvance(QStringLiteral("*") + t) + margin);
    return w;
  };
  for (int i = 0; i < list->columnCount(); ++i) {
    // Starts from the larger of the designed width and the heading's size hint. Example: an axis
    // column designed at 50, with a heading hint of 62 and a widest axis text of 71, ends at 71.
    int w = std::max(cColumnWidths[i], list->header()->sectionSizeHint(i));
    if (i == cCOL_AXIS) w = std::max(w, widest(axisTexts));
    if (i == cCOL_WIDTH) w = std::max(w, widest(widthTexts));
    if (i == cCOL_STYLE) w = std::max(w, widest(styleTexts));
    list->setColumnWidth(i, w);
  }
}

// A value whose flag is off is shown with a leading "*".
QString Cell(const QString& text, bool valid) { return valid ? text : QStringLiteral("*") + text; }

// Out-of-range indexes give an empty text rather than failing; for example, index 5 of a
// three-item list gives "".
QString ListItem(const QString& commaList, int index) {
  const QStringList items = CommaTextToList(commaList);
  return (index >= 0 && index < items.size()) ? items[index] : QString();
}

}  // namespace

// The pages are added in the order 0, 1, 2, and ShowPage and every button handler rely on those
// page numbers.
TfrmTemplate::TfrmTemplate(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmTemplate"));
  OvcNotebook1 = new QStackedWidget(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(OvcNotebook1);

  // Page 0: the entries.
  auto* page0 = new QWidget;
  lblList = new QLabel(page0);
  ListView1 = MakeEntryList(page0);
  btnModify = new QPushButton(page0);
  btnAdd = new QPushButton(page0);
  btnImport = new QPushButton(page0);
  btnDelete = new QPushButton(page0);
  btnOk = new QPushButton(page0);
  btnCancel = new QPushButton(page0);
  auto* l0 = new QVBoxLayout(page0);
  l0->addWidget(lblList);
  l0->addWidget(ListView1);
  auto* b0 = new QHBoxLayout;
  for (QPushButton* b : {btnModify, btnAdd, btnImport, btnDelete}) b0->addWidget(b);
  b0->addStretch();
  b0->addWidget(btnOk);
  b0->addWidget(btnCancel);
  l0->addLayout(b0);
  OvcNotebook1->addWidget(page0);

  // Page 1: one entry.
  auto* page1 = new QWidget;
  lblModul = new QLabel(page1);
  lblSensor = new QLabel(page1);
  edtModulname = new QLineEdit(page1);
  edtChannelname = new QLineEdit(page1);
  chkName = new QCheckBox(page1);
  edtName = new QLineEdit(page1);
  chkAxis = new QCheckBox(page1);
  cbxAxis = new QComboBox(page1);
  chkColor = new QCheckBox(page1);
  edtColor = new QLineEdit(page1);
  // The colour field only shows a swatch through its style sheet and cannot take focus; the colour
  // is picked only with oabColor, and edtColorValue shows it as a number.
  edtColor->setReadOnly(true);
  edtColor->setFocusPolicy(Qt::NoFocus);
  edtColorValue = new QLineEdit(page1);
  edtColorValue->setReadOnly(true);
  oabColor = new QToolButton(page1);
  oabColor->setText(QStringLiteral("..."));
  chkWidth = new QCheckBox(page1);
  cbxWidth = new QComboBox(page1);
  chkType = new QCheckBox(page1);
  cbxType = new QComboBox(page1);
  chkFormat = new QCheckBox(page1);
  cbxFormat = new QComboBox(page1);
  // Editable, so a format that is not in the list can be typed; StoreEntryPage then adds it to the
  // list.
  cbxFormat->setEditable(true);
  auto* grid = new QGridLayout;
  int row = 0;
  grid->addWidget(lblModul, row, 0);
  grid->addWidget(edtModulname, row++, 1, 1, 3);
  grid->addWidget(lblSensor, row, 0);
  grid->addWidget(edtChannelname, row++, 1, 1, 3);
  grid->addWidget(chkName, row, 0);
  grid->addWidget(edtName, row++, 1, 1, 3);
  grid->addWidget(chkAxis, row, 0);
  grid->addWidget(cbxAxis, row++, 1, 1, 3);
  grid->addWidget(chkColor, row, 0);
  grid->addWidget(edtColor, row, 1);
  grid->addWidget(edtColorValue, row, 2);
  grid->addWidget(oabColor, row++, 3);
  grid->addWidget(chkWidth, row, 0);
  grid->addWidget(cbxWidth, row++, 1, 1, 3);
  grid->addWidget(chkType, row, 0);
  grid->addWidget(cbxType, row++, 1, 1, 3);
  grid->addWidget(chkFormat, row, 0);
  grid->addWidget(cbxFormat, row++, 1, 1, 3);
  // Panel1 holds the channel range, which LoadEntryPage shows only while a new entry is being
  // added.
  Panel1 = new QWidget(page1);
  chkChannelRange = new QCheckBox(Panel1);
  lblFrom = new QLabel(Panel1);
  lblTo = new QLabel(Panel1);
  osfChannelRangeFrom = new QSpinBox(Panel1);
  osfChannelRangeTo = new QSpinBox(Panel1);
  for (QSpinBox* s : {osfChannelRangeFrom, osfChannelRangeTo}) s->setRange(0, 255);  // byte fields
  memChannelRangeInfo = new QPlainTextEdit(Panel1);
  memChannelRangeInfo->setReadOnly(true);
  memChannelRangeInfo->setMaximumHeight(48);
  auto* rangeLayout = new QGridLayout(Panel1);
  rangeLayout->setContentsMargins(0, 0, 0, 0);
  rangeLayout->addWidget(chkChannelRange, 0, 0);
  rangeLayout->addWidget(lblFrom, 0, 1);
  rangeLayout->addWidget(osfChannelRangeFrom, 0, 2);
  rangeLayout->addWidget(lblTo, 0, 3);
  rangeLayout->addWidget(osfChannelRangeTo, 0, 4);
  rangeLayout->setColumnStretch(5, 1);
  rangeLayout->addWidget(memChannelRangeInfo, 1, 0, 1, 6);
  btnModifyOk = new QPushButton(page1);
  btnModifyCancel = new QPushButton(page1);
  auto* l1 = new QVBoxLayout(page1);
  l1->addLayout(grid);
  l1->addWidget(Panel1);
  l1->addStretch();
  auto* b1 = new QHBoxLayout;
  b1->addStretch();
  b1->addWidget(btnModifyOk);
  b1->addWidget(btnModifyCancel);
  l1->addLayout(b1);
  OvcNotebook1->addWidget(page1);

  // Page 2: the entries of a file to import.
  auto* page2 = new QWidget;
  lblImport = new QLabel(page2);
  ListView2 = MakeEntryList(page2);
  btnImportOk = new QPushButton(page2);
  btnImportCancel = new QPushButton(page2);
  auto* l2 = new QVBoxLayout(page2);
  l2->addWidget(lblImport);
  l2->addWidget(ListView2);
  auto* b2 = new QHBoxLayout;
  b2->addStretch();
  b2->addWidget(btnImportOk);
  b2->addWidget(btnImportCancel);
  l2->addLayout(b2);
  OvcNotebook1->addWidget(page2);

  // Selection changes switch Modify and Delete on and off; nothing is edited until one of those
  // buttons is pressed.
  connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { ListView1SelectItem(); });
  connect(btnModify, &QPushButton::clicked, this, [this] { btnModifyClick(); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
  connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
  // Accept makes exec return Accepted, which is what makes ShowMseFile save the file.
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(oabColor, &QToolButton::clicked, this, [this] { oabColorClick(); });
  connect(btnModifyOk, &QPushButton::clicked, this, [this] { btnModifyOkClick(); });
  connect(btnModifyCancel, &QPushButton::clicked, this, [this] { btnModifyCancelClick(); });
  connect(btnImportOk, &QPushButton::clicked, this, [this] { btnImportOkClick(); });
  connect(btnImportCancel, &QPushButton::clicked, this, [this] { btnImportCancelClick(); });
  // Ticking the range box enables the two channel numbers; LoadEntryPage calls the same handler
  // directly after resetting the box.
  connect(chkChannelRange, &QCheckBox::toggled, this, [this] { chkChannelRangeClick(); });
  // The wheel over an entry's choice or channel number without the focus never changes it.
  TWheelGuard::Guard(this);

  // LoadLanguageRes comes last because it writes every text, fills the option lists and fits the
  // columns of both lists, all of which need the widgets above to exist.
  resize(660, 420);
  LoadLanguageRes();
}

// Can run again on an open dialog: option lists keep their chosen rows, and ListView1 is rebuilt
// so axis and style cells show the current language.
void TfrmTemplate::LoadLanguageRes() {
  const QStringList columns = {GetLanguageText(rsColModule), GetLanguageText(rsColSensor), GetLanguageText(rsColName),
                               GetLanguageText(rsColAxis),   GetLanguageText(rsColColour), GetLanguageText(rsColWidth),
                               GetLanguageText(rsColStyle),  GetLanguageText(rsColFormat)};
  ListView1->setHeaderLabels(columns);
  ListView2->setHeaderLabels(columns);
  lblList->setText(GetLanguageText(rsExistingFormats));
  btnModify->setText(GetLanguageText(rsBtnModify));
  btnAdd->setText(GetLanguageText(rsBtnAdd));
  btnImport->setText(GetLanguageText(rsBtnImport));
  btnDelete->setText(GetLanguageText(rsBtnDelete));
  for (QPushButton* b : {btnOk, btnModifyOk, btnImportOk}) b->setText(GetLanguageText(rsBtnAccept));
  for (QPushButton* b : {btnCancel, btnModifyCancel, btnImportCancel}) b->setText(GetLanguageText(rsBtnCancelEdit));
  lblModul->setText(GetLanguageText(rsColModule));
  lblSensor->setText(GetLanguageText(rsColSensor));
  chkName->setText(GetLanguageText(rsColName));
  chkAxis->setText(GetLanguageText(rsColAxis));
  chkColor->setText(GetLanguageText(rsColColour));
  chkWidth->setText(GetLanguageText(rsColWidth));
  chkType->setText(GetLanguageText(rsColStyle));
  chkFormat->setText(GetLanguageText(rsColFormat));
  chkChannelRange->setText(GetLanguageText(rsChannelRange));
  lblFrom->setText(GetLanguageText(rsRangeFrom));
  lblTo->setText(GetLanguageText(rsRangeTo));
  lblImport->setText(GetLanguageText(rsImportTitle));
  memChannelRangeInfo->setPlainText(GetLanguageText(rsRangeNoteTitle) + QLatin1Char('\n') +
                                    GetLanguageText(rsRangeNote));
  // The option lists, keeping the chosen rows.
  const auto refill = [](QComboBox* combo, const QStringList& items) {
    // Keeps the chosen row across a refill. An empty combo reports -1, which becomes 0; a chosen
    // row of 4 in a new list of three items becomes 2.
    const int index = combo->currentIndex();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(index < 0 ? 0 : std::min(index, int(items.size()) - 1));
  };
  // Kept as a member because the width texts also size the width column.
  FCurveWidth = CommaTextToList(GetLineWidthList());
  refill(cbxAxis, CommaTextToList(GetAxisSideList()));
  refill(cbxWidth, FCurveWidth);
  refill(cbxType, CommaTextToList(GetLineStyleList()));
  // The format list is filled only once, so formats added by AddMissingComboItem survive a
  // language reload.
  if (cbxFormat->count() == 0) cbxFormat->addItems(CommaTextToList(GetNumberFormatList()));
  for (QTreeWidget* list : {ListView1, ListView2})
    FitColumns(list, CommaTextToList(GetAxisSideList()), FCurveWidth, CommaTextToList(GetLineStyleList()));
  FillList(ListView1, FSettings, false);
}

// Writes one row per CurveList item, in list order. Axis and style show the list text at the
// clamped index, and width shows the clamped number. Any value whose flag is off gets a leading
// "*". With checkable, column 0 gets an unchecked box so import rows can be picked.
void TfrmTemplate::FillList(QTreeWidget* list, const TMseSettings& settings, bool checkable) {
  list->clear();
  for (int i = 0; i < settings.CurveList.Count(); ++i) {
    const TMseSettingsCurve& c = *settings.CurveList.Items(i);
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, Cell(c.sModulName.Value, c.sModulName.Valid));
    item->setText(1, Cell(c.sChannelName.Value, c.sChannelName.Valid));
    item->setText(2, Cell(c.sName.Value, c.sName.Valid));
    item->setText(3, Cell(ListItem(GetAxisSideList(), ClampAxisSide(c.nAxis.Value)), c.nAxis.Valid));
    item->setText(4, Cell(QString::number(c.nColor.Value), c.nColor.Valid));
    item->setText(5, Cell(QString::number(ClampLineWidth(c.nWidth.Value)), c.nWidth.Valid));
    item->setText(6, Cell(ListItem(GetLineStyleList(), ClampLineStyle(c.nType.Value)), c.nType.Valid));
    item->setText(7, Cell(c.sFormat.Value, c.sFormat.Valid));
    if (checkable) item->setCheckState(0, Qt::Unchecked);
  }
}

// Switches page and moves focus, so the Cancel button of the new page has focus by default.
void TfrmTemplate::ShowPage(int page, QWidget* focus) {
  OvcNotebook1->setCurrentIndex(page);
  if (focus != nullptr) focus->setFocus();
}

// Resets everything tied to the previous file. FsFileDir keeps a trailing '/' and becomes the
// start folder for imports. FSettingsCurve is cleared so that no pointer into the old list is
// left.
void TfrmTemplate::BeginEdit(const QString& sFileName) {
  FsFileName = sFileName;
  setWindowTitle(sFileName);
  FsFileDir = QFileInfo(sFileName).absolutePath() + QLatin1Char('/');
  FSettings.Clear();
  FSettings.OpenCurveFile(sFileName);
  FSettingsCurve = nullptr;
  FillList(ListView1, FSettings, false);
  // Nothing is selected in the freshly filled list, so both buttons start disabled.
  btnModify->setEnabled(false);
  btnDelete->setEnabled(false);
  ShowPage(0, btnCancel);
}

// A cancelled dialog counts as success and nothing is saved. On accept, the module and sensor
// flags of every entry are forced on before saving. The result is the save's own result.
bool TfrmTemplate::FinishEdit(bool ok) {
  if (!ok) return true;
  for (int i = 0; i < FSettings.CurveList.Count(); ++i) {
    FSettings.CurveList.Items(i)->sModulName.Valid = true;
    FSettings.CurveList.Items(i)->sChannelName.Valid = true;
  }
  return FSettings.SaveCurveFile(FsFileName);
}

// Returns exec's result. The error text has its "%s" replaced by the file name and is shown only
// when an accepted dialog could not be saved.
int TfrmTemplate::ShowMseFile(const QString& sFileName) {
  BeginEdit(sFileName);
  const int result = exec();
  if (!FinishEdit(result == QDialog::Accepted))
    KeldaDlg.ShowErrMsg(GetLanguageText(rsCannotOpenFile).replace(QStringLiteral("%s"), sFileName));
  return result;
}

// Every show starts on the entry list, even if the dialog was last closed on another page.
void TfrmTemplate::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOverMainWindow(this);
  ShowPage(0, btnCancel);
}

void TfrmTemplate::ListView1SelectItem() {
  const bool selected = !ListView1->selectedItems().isEmpty();
  btnModify->setEnabled(selected);
  btnDelete->setEnabled(selected);
}

namespace {
// Returns -1 when nothing is selected; single selection means only the first selected item counts.
int SelectedRow(QTreeWidget* list) {
  const QList<QTreeWidgetItem*> items = list->selectedItems();
  return items.isEmpty() ? -1 : list->indexOfTopLevelItem(items.first());
}
}  // namespace

// FColor is the value StoreEntryPage writes; the field shows it as a background colour and as its
// number.
void TfrmTemplate::SetColour(TColor color) {
  FColor = color;
  edtColor->setStyleSheet(QStringLiteral("background-color: %1").arg(ToQColor(color).name()));
  edtColorValue->setText(QString::number(color));
}

// A null curve means a new entry. It gets every flag on except module and sensor, width 1 and the
// first format. The width combo row is the width minus 1, so width 3 selects row 2. The range is
// reset to an unticked 1..1 on every load.
void TfrmTemplate::LoadEntryPage(const TMseSettingsCurve* curve) {
  TMseSettingsCurve defaults;
  if (curve == nullptr) {  // a new entry: every value ticked, the first item of each list
    defaults.sName.Valid = defaults.nAxis.Valid = defaults.nColor.Valid = true;
    defaults.nWidth = {1, true};
    defaults.nType.Valid = defaults.sFormat.Valid = true;
    defaults.sFormat.Value = cbxFormat->itemText(0);
  }
  const TMseSettingsCurve& c = curve != nullptr ? *curve : defaults;
  Panel1->setVisible(curve == nullptr);
  edtModulname->setText(c.sModulName.Value);
  edtChannelname->setText(c.sChannelName.Value);
  edtName->setText(c.sName.Value);
  chkName->setChecked(c.sName.Valid);
  cbxAxis->setCurrentIndex(ClampAxisSide(c.nAxis.Value));
  chkAxis->setChecked(c.nAxis.Valid);
  SetColour(c.nColor.Value);
  chkColor->setChecked(c.nColor.Valid);
  cbxWidth->setCurrentIndex(ClampLineWidth(c.nWidth.Value) - 1);
  chkWidth->setChecked(c.nWidth.Valid);
  cbxType->setCurrentIndex(ClampLineStyle(c.nType.Value));
  chkType->setChecked(c.nType.Valid);
  // Makes sure the entry's format is in the list, so findText finds a row for it.
  AddMissingComboItem(*cbxFormat, c.sFormat.Value);
  cbxFormat->setCurrentIndex(cbxFormat->findText(c.sFormat.Value));
  chkFormat->setChecked(c.sFormat.Valid);
  chkChannelRange->setChecked(false);
  osfChannelRangeFrom->setValue(1);
  osfChannelRangeTo->setValue(1);
  // Called directly because setChecked(false) on a box that is already off emits no toggled
  // signal, so the spin boxes' enabled state would not be updated.
  chkChannelRangeClick();
}

// Module and sensor are always stored as valid; the width comes from the combo row plus 1.
void TfrmTemplate::StoreEntryPage(TMseSettingsCurve& curve) {
  curve.sModulName = {edtModulname->text(), true};
  curve.sChannelName = {edtChannelname->text(), true};
  curve.sName = {edtName->text(), chkName->isChecked()};
  curve.nAxis = {ClampAxisSide(cbxAxis->currentIndex()), chkAxis->isChecked()};
  curve.nColor = {FColor, chkColor->isChecked()};
  curve.nWidth = {ClampLineWidth(cbxWidth->currentIndex() + 1), chkWidth->isChecked()};
  curve.nType = {ClampLineStyle(cbxType->currentIndex()), chkType->isChecked()};
  const QString format = cbxFormat->currentText();
  AddMissingComboItem(*cbxFormat, format);
  curve.sFormat = {format, chkFormat->isChecked()};
}

// FSettingsCurve points into FSettings.CurveList. It stays in use while page 1 is open and is
// cleared by the OK and Cancel handlers.
void TfrmTemplate::btnModifyClick() {
  const int row = SelectedRow(ListView1);
  if (row < 0 || row >= FSettings.CurveList.Count()) return;
  FSettingsCurve = FSettings.CurveList.Items(row);
  LoadEntryPage(FSettingsCurve);
  ShowPage(1, btnModifyCancel);
}

void TfrmTemplate::btnAddClick() {
  FSettingsCurve = nullptr;
  LoadEntryPage(nullptr);
  ShowPage(1, btnModifyCancel);
}

void TfrmTemplate::chkChannelRangeClick() {
  osfChannelRangeFrom->setEnabled(chkChannelRange->isChecked());
  osfChannelRangeTo->setEnabled(chkChannelRange->isChecked());
}

// Handles three cases: editing the entry FSettingsCurve points to, adding one entry per channel in
// a range, or adding one entry. Range example: from 3 to 5 with sensor "T" appends three entries
// named "T3", "T4" and "T5", each passing its number to ExpandTitle. An invalid range shows an
// error and stays on page 1.
void TfrmTemplate::btnModifyOkClick() {
  if (FSettingsCurve != nullptr) {
    StoreEntryPage(*FSettingsCurve);
    FSettingsCurve->sName.Value = ExpandTitle(FSettingsCurve->sName.Value, std::nullopt);
  } else if (chkChannelRange->isChecked()) {
    const int from = osfChannelRangeFrom->value();
    const int to = osfChannelRangeTo->value();
    if (!IsChannelRangeValid(from, to)) {
      KeldaDlg.ShowErrMsg(GetLanguageText(rsRangeWrong));
      return;
    }
    for (int n = from; n <= to; ++n) {
      auto curve = std::make_unique<TMseSettingsCurve>();
      StoreEntryPage(*curve);
      curve->sChannelName.Value += QString::number(n);
      curve->sName.Value = ExpandTitle(curve->sName.Value, n);
      FSettings.CurveList.Add(std::move(curve));
    }
  } else {
    auto curve = std::make_unique<TMseSettingsCurve>();
    StoreEntryPage(*curve);
    curve->sName.Value = ExpandTitle(curve->sName.Value, std::nullopt);
    FSettings.CurveList.Add(std::move(curve));
  }
  // Cleared before the list is rebuilt, so that no edit pointer survives past this page.
  FSettingsCurve = nullptr;
  FillList(ListView1, FSettings, false);
  // Rebuilding the list drops the selection, so the buttons are brought back in line with it.
  ListView1SelectItem();
  ShowPage(0, btnCancel);
}

void TfrmTemplate::btnModifyCancelClick() {
  FSettingsCurve = nullptr;
  ShowPage(0, btnCancel);
}

// The row is checked against the list count before DeleteCurve; afterwards the list is rebuilt and
// the buttons are updated, since no row is selected any more.
void TfrmTemplate::btnDeleteClick() {
  const int row = SelectedRow(ListView1);
  if (row < 0 || row >= FSettings.CurveList.Count()) return;
  FSettings.DeleteCurve(row);
  FillList(ListView1, FSettings, false);
  ListView1SelectItem();
}

// The colour dialog starts at the current colour; the colour changes only when the dialog is
// confirmed.
void TfrmTemplate::oabColorClick() {
  TColor chosen = FColor;
  if (KeldaDlg.SelectColor(FColor, chosen)) SetColour(chosen);
}

// Import starts browsing in the edited file's folder. If the file dialog is cancelled, nothing
// changes and page 0 stays.
void TfrmTemplate::btnImportClick() {
  QString file;
  if (!KeldaDlg.OpenMseFile(FsFileDir, file)) return;
  FImportSettings.Clear();
  FImportSettings.OpenCurveFile(file);
  FillList(ListView2, FImportSettings, true);
  ShowPage(2, btnImportCancel);
}

// Row i of ListView2 matches FImportSettings item i. Checked entries are copied into new objects
// appended to FSettings, and the import set is cleared afterwards.
void TfrmTemplate::btnImportOkClick() {
  for (int i = 0; i < FImportSettings.CurveList.Count(); ++i) {
    QTreeWidgetItem* item = ListView2->topLevelItem(i);
    if (item == nullptr || item->checkState(0) != Qt::Checked) continue;
    FSettings.CurveList.Add(std::make_unique<TMseSettingsCurve>(*FImportSettings.CurveList.Items(i)));
  }
  FImportSettings.Clear();
  FillList(ListView1, FSettings, false);
  ListView1SelectItem();
  ShowPage(0, btnCancel);
}

// The import set is kept until the next import clears it, and FSettings is not changed.
void TfrmTemplate::btnImportCancelClick() { ShowPage(0, btnCancel); }

}  // namespace tz8::panel
