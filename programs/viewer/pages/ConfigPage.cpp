/*
 * Edits a data file's display settings in six tabs: general texts and fonts, curves, the X axis,
 * the left and right Y axes, and the two cursors. FillTab copies the TDataBase values into the
 * shown tab's controls, and StoreTab writes them back when that tab is left. An invalid number
 * field stops the tab switch and puts the focus back on that field. The curve tab is a TCurveGrid
 * over TCurveTableModel, which reads and writes the database cell by cell, with TCurveCellDelegate
 * and a colour delegate as editors. View_Entered and GUI_CfgRedo call Ini_Store before refilling
 * the tab, and View_Leave stores the open tab before Ini_Update.
 */
#include "ConfigPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "CommaText.h"
#include "DataBase.h"
#include "DataBlocks.h"
#include "DateTimeInput.h"
#include "KeldaDateTime.h"
#include "KeldaDlg.h"
#include "LanguageText.h"
#include "MseSettings.h"
#include "MyOvcTCColor.h"
#include "ValidateEdit.h"
#include "WheelGuard.h"

namespace tz8::viewer {

namespace {

// Tab indexes in the order the constructor adds the tabs; FTab, FCfgNewPage and FillTab/StoreTab
// all use them.
enum { cTabGeneral, cTabCurve, cTabAxisBottom, cTabAxisLeft, cTabAxisRight, cTabCursor };
// Column indexes of the curve table; cColCount (8) sizes the width array and the ranges given to
// dataChanged and headerDataChanged.
enum { cColNumber, cColSerial, cColName, cColAxis, cColColor, cColWidth, cColStyle, cColFormat, cColCount };

// The relative time formats of the X axis, index 0 to 7.
const QStringList cRelTimeFormats = {"0+00:00:00.000", "000:00:00.000", "000:00.000", "0+00:00:00",
                                     "000:00:00",      "000:00",        "0+00:00",    "0+00"};
// The date-time formats after the pattern of date/time kind 1.
const QStringList cDateTimeFormats = {"dd.mm.yy hh:mm:ss", "dd.mm.yyyy hh:mm:ss.zzz", "dd.mm hh:mm", "dd hh:mm:ss"};

// Splits a stored comma text into lines; FillTab joins them with newlines to show title and foot
// in the memos.
QStringList Lines(const QString& commaText) { return CommaTextToList(commaText); }

// Turns the memo text back into comma text; one trailing empty line from a final newline is
// dropped, so "A\nB\n" gives two lines, not three.
QString FromLines(const QPlainTextEdit* memo) {
  QStringList lines = memo->toPlainText().split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return ToCommaText(lines);
}

// An editable combo takes any text, even one not in its list (index -1 then). A list combo first
// gets a missing text added through AddMissingComboItem and then selects it, so an unknown stored
// font name is still shown.
void SetComboText(QComboBox* combo, const QString& text) {
  const int i = combo->findText(text, Qt::MatchExactly);
  if (combo->isEditable()) {
    combo->setCurrentIndex(i);
    combo->setEditText(text);
  } else {
    if (i < 0) AddMissingComboItem(*combo, text);
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
  }
}

// Editable format field: NoInsert keeps typed text out of the list, and 40 characters is the same
// limit setData puts on a curve format.
QComboBox* FormatCombo(QWidget* parent, const char* name, int maxLength = 40) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->lineEdit()->setMaxLength(maxLength);
  return c;
}

// A plain, non-editable selection list.
QComboBox* ListCombo(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  return c;
}

// Replaces the items but keeps the choice: an editable combo keeps its typed text, and a list
// keeps its index, clamped to the last new item. For example, index 5 with 3 new items gives 2,
// and an empty list gives -1.
void SetItems(QComboBox* combo, const QStringList& items) {
  const int index = combo->currentIndex();
  const QString text = combo->currentText();
  combo->clear();
  combo->addItems(items);
  if (combo->isEditable()) {
    combo->setEditText(text);
  } else {
    combo->setCurrentIndex(std::min(index, combo->count() - 1));
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The curve table

void TCurveTableModel::Rebuild() {
  // There is always at least one row; with no curves that row is blank, because data returns
  // nothing for it, and CfgCurveTableInit hides it.
  const int rows = FDataBase && FDataBase->Cfg_Curve_Count() > 0 ? FDataBase->Cfg_Curve_Count() : 1;
  beginResetModel();
  FRows = rows;
  endResetModel();
}

// Redraws every cell after the database may have changed underneath, without resetting the model,
// so selection and scroll position stay.
void TCurveTableModel::Repaint() {
  if (FRows > 0) emit dataChanged(index(0, 0), index(FRows - 1, cColCount - 1));
}

// A flat table: only the invisible root has rows and columns.
int TCurveTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FRows; }
int TCurveTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cColCount; }

// The choice texts of a list column; a stored value is the position in this list. The format items
// come from InitFormatLists.
QStringList TCurveTableModel::Items(int Column) const {
  switch (Column) {
    case cColAxis:
      return CommaTextToList(GetAxisSideList());
    case cColWidth:
      return CommaTextToList(GetLineWidthList());
    case cColStyle:
      return CommaTextToList(GetLineStyleList());
    case cColFormat:
      return FormatItems;
    default:
      return {};
  }
}

// EditRole returns the stored index or value for the editors, and DisplayRole the text to draw.
// The colour column gives a value only for EditRole, and rows past the curve count (the
// placeholder) give nothing.
QVariant TCurveTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !FDataBase || index.row() >= FDataBase->Cfg_Curve_Count()) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole) return {};
  const TDataBase& db = *FDataBase;
  const int curve = index.row();
  const int column = index.column();
  if (role == Qt::TextAlignmentRole) return column == cColNumber ? QVariant(Qt::AlignCenter) : QVariant();
  // For list columns EditRole gives the index itself, and DisplayRole maps it to the item text,
  // empty when the index is outside the list.
  auto item = [&](int i) -> QVariant {
    if (role == Qt::EditRole) return i;
    const QStringList items = Items(column);
    return i >= 0 && i < items.size() ? items[i] : QString();
  };
  switch (column) {
    case cColNumber:
      return role == Qt::DisplayRole ? QVariant(QString::number(curve + 1)) : QVariant();
    case cColSerial:
      return role == Qt::DisplayRole ? QVariant(db.Curve_SNumberGet(curve)) : QVariant();
    case cColName:
      return db.Cfg_Curve_NameGet(curve);
    case cColAxis:
      return item(ClampAxisSide(db.Cfg_Curve_AxisGet(curve)));
    case cColColor:
      return role == Qt::EditRole ? QVariant(db.Cfg_Curve_ColorGet(curve)) : QVariant();
    case cColWidth:
      // Widths are stored from 1 and listed from 0: a stored width of 3, if ClampLineWidth leaves
      // it, shows item 2, the third entry.
      return item(ClampLineWidth(db.Cfg_Curve_WidthGet(curve)) - 1);
    case cColStyle:
      return item(db.Cfg_Curve_TypeGet(curve));
    case cColFormat:
      return db.Cfg_Curve_FormatGet(curve);
    default:
      return {};
  }
}

// Writes a single edited cell straight into the database, clamping or cutting each value. Name and
// format are cut to 255 and 40 characters, like their editors, and the width adds back the 1 that
// data subtracts.
bool TCurveTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || !FDataBase || role != Qt::EditRole || index.row() >= FDataBase->Cfg_Curve_Count())
    return false;
  TDataBase& db = *FDataBase;
  const int curve = index.row();
  switch (index.column()) {
    case cColName:
      // A read-only name is refused, so nothing is written and no change is signalled.
      if (FNameReadOnly) return false;
      db.Cfg_Curve_NameSet(curve, value.toString().left(255));
      break;
    case cColAxis:
      db.Cfg_Curve_AxisSet(curve, ClampAxisSide(value.toInt()));
      break;
    case cColColor:
      db.Cfg_Curve_ColorSet(curve, value.toInt());
      break;
    case cColWidth:
      db.Cfg_Curve_WidthSet(curve, ClampLineWidth(value.toInt() + 1));
      break;
    case cColStyle:
      db.Cfg_Curve_TypeSet(curve, ClampLineStyle(value.toInt()));
      break;
    case cColFormat:
      db.Cfg_Curve_FormatSet(curve, value.toString().left(40));
      break;
    default:
      return false;
  }
  // Only the edited cell is signalled; the other cells keep their values.
  emit dataChanged(index, index);
  return true;
}

// Number and serial are never editable; axis, colour, width, style and format always are, and the
// name only when it is not read-only. The blank placeholder row is never editable.
Qt::ItemFlags TCurveTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!FDataBase || index.row() >= FDataBase->Cfg_Curve_Count()) return f;
  if (index.column() >= cColAxis || (index.column() == cColName && !FNameReadOnly)) f |= Qt::ItemIsEditable;
  return f;
}

// The serial column falls to the default case and gets an empty heading.
QVariant TCurveTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case cColNumber:
      return GetLanguageText(rsCfgCurveNumber);
    case cColName:
      return GetLanguageText(rsCfgName);
    case cColAxis:
      return GetLanguageText(rsCfgAxis);
    case cColColor:
      return GetLanguageText(rsCfgColour);
    case cColWidth:
      return GetLanguageText(rsCfgLineWidth);
    case cColStyle:
      return GetLanguageText(rsCfgStyle);
    case cColFormat:
      return GetLanguageText(rsCfgFormat);
    default:
      return QString();
  }
}

// The name editor has the same 255-character limit as setData. Axis, width, style and format get a
// combo filled from Items, and only the format combo is editable. The colour column has its own
// delegate set per column, so it never reaches this one.
QWidget* TCurveCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
  if (index.column() == cColName) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(255);
    return edit;
  }
  if (index.column() == cColAxis || index.column() == cColWidth || index.column() == cColStyle ||
      index.column() == cColFormat) {
    auto* combo = new QComboBox(parent);
    combo->addItems(FModel->Items(index.column()));
    if (index.column() == cColFormat) {
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      combo->lineEdit()->setMaxLength(40);
    }
    return combo;
  }
  return QStyledItemDelegate::createEditor(parent, option, index);
}

// The format combo gets the stored text, while list combos select the stored index that data
// returns for EditRole.
void TCurveCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    if (combo->isEditable()) {
      SetComboText(combo, index.data(Qt::EditRole).toString());
    } else {
      combo->setCurrentIndex(index.data(Qt::EditRole).toInt());
    }
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

// A list combo hands back its index, which setData clamps before storing it.
void TCurveCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // the format: the chosen item's text, or the typed text when no item is chosen
    if (combo->isEditable()) {
      model->setData(index, combo->currentText(), Qt::EditRole);
    } else {
      model->setData(index, combo->currentIndex(), Qt::EditRole);
    }
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

// One cell at a time. Editing starts on a double-click, on a click into the selected cell, or from
// the keys handled in keyPressEvent. The heading cannot be clicked.
TCurveGrid::TCurveGrid(QWidget* parent) : QTableView(parent) {
  setObjectName(QStringLiteral("otbCurveCfg"));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
  verticalHeader()->hide();
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(false);
}

// Closes an open cell editor, first writing its value into the model when bTake is set. StoreTab
// commits the edit, while CfgCurveTableInit and GUI_CfgRedo drop it before the model is reset or
// refilled.
void TCurveGrid::EndEdit(bool bTake) {
  if (!IsEditing()) return;
  QWidget* editor = indexWidget(currentIndex());
  // An editor may not be registered as an index widget; the focus widget is then taken, but never
  // the table itself.
  if (!editor) editor = focusWidget();
  if (editor && editor != this) {
    if (bTake) commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

// Return, Enter and Space open the current cell's editor like a double-click. While an editor is
// open the keys go to the table view as usual.
void TCurveGrid::keyPressEvent(QKeyEvent* event) {
  const bool start = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
  if (start && !IsEditing() && currentIndex().isValid()) {
    edit(currentIndex());
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------------------------
// The page

TConfigPage::TConfigPage(QWidget* parent) : QWidget(parent) {
  // The tabs must be added in the order of the cTab indexes, because they are addressed by those
  // numbers throughout.
  pclCfg = new QTabWidget(this);
  pclCfg->setObjectName(QStringLiteral("pclCfg"));
  pclCfg->addTab(MakeGeneralTab(), QString());
  pclCfg->addTab(MakeCurveTab(), QString());
  pclCfg->addTab(MakeAxisTab(0), QString());
  pclCfg->addTab(MakeAxisTab(1), QString());
  pclCfg->addTab(MakeAxisTab(2), QString());
  pclCfg->addTab(MakeCursorTab(), QString());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pclCfg);
  // Connected after the tabs exist: adding the first tab emits currentChanged, and that must not
  // reach TabChanged while the page is still being built.
  connect(pclCfg, &QTabWidget::currentChanged, this, &TConfigPage::TabChanged);
  // Needs the curve model made by MakeCurveTab and the format combos of the axis and cursor tabs.
  InitFormatLists();
  LoadLanguageRes();
  CfgCurveTableInit();
  // The wheel over a field without the focus scrolls (the curve table) and never changes it.
  TWheelGuard::Guard(this);
}

// Groups 0 to 2 and labels 0 to 3 belong to this tab. Font row i is title, axes, legend and text
// in turn, and i is the index passed to Cfg_General_FontGet and Cfg_General_FontSet.
QWidget* TConfigPage::MakeGeneralTab() {
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("tbsCfgGeneral"));
  auto* grid = new QGridLayout(tab);
  FGroups[0] = new QGroupBox(tab);  // title
  FGroups[1] = new QGroupBox(tab);  // foot
  FGroups[2] = new QGroupBox(tab);  // fonts
  memCfgTitle = new QPlainTextEdit(FGroups[0]);
  memCfgTitle->setObjectName(QStringLiteral("memCfgTitle"));
  chkCfgName = new QCheckBox(FGroups[0]);
  chkCfgName->setObjectName(QStringLiteral("chkCfgName"));
  auto* t = new QVBoxLayout(FGroups[0]);
  t->addWidget(memCfgTitle);
  t->addWidget(chkCfgName);
  memCfgFoot = new QPlainTextEdit(FGroups[1]);
  memCfgFoot->setObjectName(QStringLiteral("memCfgFoot"));
  chkCfgStart = new QCheckBox(FGroups[1]);
  chkCfgStart->setObjectName(QStringLiteral("chkCfgStart"));
  auto* f = new QVBoxLayout(FGroups[1]);
  f->addWidget(memCfgFoot);
  f->addWidget(chkCfgStart);
  auto* fonts = new QGridLayout(FGroups[2]);
  const char* names[] = {"Title", "Axes", "Legend", "Text"};
  // The system's font families; a stored name missing here is added by SetComboText when the tab
  // is filled.
  const QStringList families = QFontDatabase::families();
  for (int i = 0; i < 4; ++i) {
    FLabels[i] = new QLabel(FGroups[2]);
    ofcCfgFont[i] = ListCombo(FGroups[2], qPrintable(QStringLiteral("ofcCfgFont") + QLatin1String(names[i])));
    ofcCfgFont[i]->addItems(families);
    ofcCfgFont[i]->setMinimumContentsLength(18);
    ofcCfgFont[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    osfCfgFontSize[i] = new QSpinBox(FGroups[2]);
    osfCfgFontSize[i]->setObjectName(QStringLiteral("osfCfgFontSize") + QLatin1String(names[i]));
    osfCfgFontSize[i]->setRange(0, 99);
    cbxCfgFontStyle[i] = ListCombo(FGroups[2], qPrintable(QStringLiteral("cbxCfgFontStyle") + QLatin1String(names[i])));
    fonts->addWidget(FLabels[i], i, 0);
    fonts->addWidget(ofcCfgFont[i], i, 1);
    fonts->addWidget(osfCfgFontSize[i], i, 2);
    fonts->addWidget(cbxCfgFontStyle[i], i, 3);
  }
  fonts->setColumnStretch(1, 1);
  grid->addWidget(FGroups[0], 0, 0);
  grid->addWidget(FGroups[1], 0, 1);
  grid->addWidget(FGroups[2], 1, 0, 1, 2);
  grid->setRowStretch(2, 1);
  return tab;
}

// The model belongs to the page. The colour column gets its own delegate, whose colour request
// goes through Cfg_OnGetColorEvent.
QWidget* TConfigPage::MakeCurveTab() {
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("tbsCfgCurve"));
  otbCurveCfg = new TCurveGrid(tab);
  FCurveModel = new TCurveTableModel(this);
  otbCurveCfg->setModel(FCurveModel);
  auto* cells = new TCurveCellDelegate(FCurveModel, this);
  otbCurveCfg->setItemDelegate(cells);
  FColorCell = new TMyTCColor(this);
  FColorCell->SetOnGetColorEvent([this](QObject*, TColor& colour) { Cfg_OnGetColorEvent(colour); });
  otbCurveCfg->setItemDelegateForColumn(cColColor, FColorCell);
  QHeaderView* h = otbCurveCfg->horizontalHeader();
  // Eight widths, one per column, in cColNumber to cColFormat order.
  const int widths[cColCount] = {64, 80, 185, 70, 64, 90, 90, 100};
  for (int c = 0; c < cColCount; ++c) h->resizeSection(c, widths[c]);
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(otbCurveCfg);
  return tab;
}

// Axis is 0 for the bottom X axis, 1 for the left and 2 for the right, the tab index minus
// cTabAxisBottom. Axis 2, for example, uses labels 16 to 21.
QWidget* TConfigPage::MakeAxisTab(int Axis) {
  static const char* const tabs[] = {"tbsCfgAxisBottom", "tbsCfgAxisLeft", "tbsCfgAxisRight"};
  static const char* const parts[] = {"Bottom", "Left", "Right"};
  const QString part = QLatin1String(parts[Axis]);
  auto* tab = new QWidget;
  tab->setObjectName(QLatin1String(tabs[Axis]));
  auto* grid = new QGridLayout(tab);
  const int label = 4 + Axis * 6;  // six labels per axis: name, minimum, maximum, increment, format, type
  for (int i = 0; i < 6; ++i) FLabels[label + i] = new QLabel(tab);
  edtCfgAxisName[Axis] = new QLineEdit(tab);
  edtCfgAxisName[Axis]->setObjectName(QStringLiteral("edtCfgAxis") + part + QStringLiteral("Name"));
  edtCfgAxisName[Axis]->setMaxLength(250);
  chkCfgAxisAuto[Axis] = new QCheckBox(tab);
  chkCfgAxisAuto[Axis]->setObjectName(QStringLiteral("chkCfgAxis") + part + QStringLiteral("Auto"));
  // Number fields in float mode; StoreAxis refuses to take one whose text is invalid.
  auto field = [&](const char* what) {
    auto* v = new TValidateEdit(tab);
    v->SetMode(vmFloat);
    v->setObjectName(QStringLiteral("vedCfgAxis") + part + QLatin1String(what));
    return v;
  };
  vedCfgAxisMin[Axis] = field("Min");
  vedCfgAxisMax[Axis] = field("Max");
  vedCfgAxisInc[Axis] = field("Inc");
  cbxCfgAxisFormat[Axis] = FormatCombo(tab, qPrintable(QStringLiteral("cbxCfgAxis") + part + QStringLiteral("Format")));
  grid->addWidget(FLabels[label], 0, 0);
  grid->addWidget(edtCfgAxisName[Axis], 0, 1, 1, 3);
  grid->addWidget(chkCfgAxisAuto[Axis], 1, 1, 1, 3);
  auto row = [&](int r, QLabel* l, QWidget* w, QPushButton* b) {
    grid->addWidget(l, r, 0);
    grid->addWidget(w, r, 1);
    if (b) grid->addWidget(b, r, 2);
  };
  auto button = [&](const char* name) {
    auto* b = new QPushButton(QStringLiteral("..."), tab);
    b->setObjectName(QLatin1String(name));
    b->setFixedWidth(28);
    return b;
  };
  QPushButton* abtMin = nullptr;
  QPushButton* abtMax = nullptr;
  QPushButton* abtInc = nullptr;
  // Only the X axis gets the "..." buttons that open time, date or interval inputs. The other axes
  // pass nullptr, so their rows get no button.
  if (Axis == 0) {
    abtMin = abtCfgAxisBottomMin = button("abtCfgAxisBottomMin");
    abtMax = abtCfgAxisBottomMax = button("abtCfgAxisBottomMax");
    abtInc = abtCfgAxisBottomInc = button("abtCfgAxisBottomInc");
    connect(abtCfgAxisBottomMin, &QPushButton::clicked, this, &TConfigPage::abtCfgAxisBottomMinClick);
    connect(abtCfgAxisBottomMax, &QPushButton::clicked, this, &TConfigPage::abtCfgAxisBottomMaxClick);
    connect(abtCfgAxisBottomInc, &QPushButton::clicked, this, &TConfigPage::abtCfgAxisBottomIncClick);
  }
  row(2, FLabels[label + 1], vedCfgAxisMin[Axis], abtMin);
  row(3, FLabels[label + 2], vedCfgAxisMax[Axis], abtMax);
  row(4, FLabels[label + 3], vedCfgAxisInc[Axis], abtInc);
  // The X axis has a type choice and three format controls sharing one row, and
  // SetAxisBottomTypeControls shows only the one that fits the type. The Y axes hide their type
  // label and keep the number format alone.
  if (Axis == 0) {
    cbxCfgAxisBottomType = ListCombo(tab, "cbxCfgAxisBottomType");
    cbxCfgAxisBottomFormat1 = ListCombo(tab, "cbxCfgAxisBottomFormat1");
    cbxCfgAxisBottomFormat1->addItems(cRelTimeFormats);
    cbxCfgAxisBottomFormat2 = FormatCombo(tab, "cbxCfgAxisBottomFormat2");
    btnCfgAxisBottomHelp = new QPushButton(QStringLiteral("?"), tab);
    btnCfgAxisBottomHelp->setObjectName(QStringLiteral("btnCfgAxisBottomHelp"));
    btnCfgAxisBottomHelp->setFixedWidth(28);
    grid->addWidget(FLabels[label + 5], 5, 0);
    grid->addWidget(cbxCfgAxisBottomType, 5, 1, 1, 2);
    auto* formats = new QHBoxLayout;
    formats->setContentsMargins(0, 0, 0, 0);
    formats->addWidget(cbxCfgAxisFormat[0]);
    formats->addWidget(cbxCfgAxisBottomFormat1);
    formats->addWidget(cbxCfgAxisBottomFormat2);
    grid->addWidget(FLabels[label + 4], 6, 0);
    grid->addLayout(formats, 6, 1);
    grid->addWidget(btnCfgAxisBottomHelp, 6, 2);
    // A type change switches the visible format control at once, before anything is stored.
    connect(cbxCfgAxisBottomType, &QComboBox::currentIndexChanged, this, &TConfigPage::SetAxisBottomTypeControls);
    connect(btnCfgAxisBottomHelp, &QPushButton::clicked, this, &TConfigPage::btnCfgAxisBottomHelpClick);
    connect(chkCfgAxisAuto[0], &QCheckBox::clicked, this, &TConfigPage::GUI_CfgAxisBottomAuto);
  } else {
    FLabels[label + 5]->hide();
    row(5, FLabels[label + 4], cbxCfgAxisFormat[Axis], nullptr);
    connect(chkCfgAxisAuto[Axis], &QCheckBox::clicked, this,
            Axis == 1 ? &TConfigPage::GUI_CfgAxisLeftAuto : &TConfigPage::GUI_CfgAxisRightAuto);
  }
  grid->setColumnStretch(3, 1);
  grid->setColumnMinimumWidth(1, 260);
  grid->setRowStretch(7, 1);
  return tab;
}

// The two cursor groups are FGroups 3 and 4, and the axis and width labels are FLabels 22 to 25.
// Each group names its own X and Y format labels "lblFormatX" and "lblFormatY", which
// LoadLanguageRes finds by searching inside that group.
QWidget* TConfigPage::MakeCursorTab() {
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("tbsCfgCursor"));
  auto* layout = new QGridLayout(tab);
  for (int i = 0; i < 2; ++i) {
    const QString n = QString::number(i + 1);
    FGroups[3 + i] = new QGroupBox(tab);
    FGroups[3 + i]->setObjectName(QStringLiteral("gbxCfgCursor") + n);
    auto* g = new QGridLayout(FGroups[3 + i]);
    const int label = 22 + i * 2;  // axis and width labels of this cursor; X and Y format labels follow at 26+
    cbxCfgCursorX[i] = FormatCombo(FGroups[3 + i], qPrintable(QStringLiteral("cbxCfgCursor") + n + u'X'));
    cbxCfgCursorY[i] = FormatCombo(FGroups[3 + i], qPrintable(QStringLiteral("cbxCfgCursor") + n + u'Y'));
    cbxCfgCursorAxis[i] = ListCombo(FGroups[3 + i], qPrintable(QStringLiteral("cbxCfgCursor") + n + "Axis"));
    cbxCfgCursorWidth[i] = ListCombo(FGroups[3 + i], qPrintable(QStringLiteral("cbxCfgCursor") + n + "Width"));
    // The width list; FillTab clamps a stored width to indexes 0 to 9.
    cbxCfgCursorWidth[i]->addItems(CommaTextToList(GetLineWidthList()));
    auto* lx = new QLabel(FGroups[3 + i]);
    auto* ly = new QLabel(FGroups[3 + i]);
    lx->setObjectName(QStringLiteral("lblFormatX"));
    ly->setObjectName(QStringLiteral("lblFormatY"));
    FLabels[label] = new QLabel(FGroups[3 + i]);
    FLabels[label + 1] = new QLabel(FGroups[3 + i]);
    g->addWidget(FLabels[label], 0, 0);
    g->addWidget(cbxCfgCursorAxis[i], 0, 1);
    g->addWidget(lx, 1, 0);
    g->addWidget(cbxCfgCursorX[i], 1, 1);
    g->addWidget(ly, 2, 0);
    g->addWidget(cbxCfgCursorY[i], 2, 1);
    g->addWidget(FLabels[label + 1], 3, 0);
    g->addWidget(cbxCfgCursorWidth[i], 3, 1);
    layout->addWidget(FGroups[3 + i], 0, i);
  }
  lblCfgCursorInfo = new QLabel(tab);
  lblCfgCursorInfo->setObjectName(QStringLiteral("lblCfgCursorInfo"));
  lblCfgCursorInfo->setWordWrap(true);
  layout->addWidget(lblCfgCursorInfo, 1, 0, 1, 2);
  layout->setRowStretch(2, 1);
  return tab;
}

// Can run again after a language change. SetItems keeps the chosen font style, X type and cursor
// side while their texts are replaced.
void TConfigPage::LoadLanguageRes() {
  pclCfg->setTabText(cTabGeneral, GetLanguageText(rsCfgGeneral));
  pclCfg->setTabText(cTabCurve, GetLanguageText(rsCfgCurves));
  pclCfg->setTabText(cTabAxisBottom, GetLanguageText(rsCfgTimeAxisX));
  pclCfg->setTabText(cTabAxisLeft, GetLanguageText(rsCfgLeftYAxis));
  pclCfg->setTabText(cTabAxisRight, GetLanguageText(rsCfgRightYAxis));
  pclCfg->setTabText(cTabCursor, GetLanguageText(rsCfgCursor));
  FGroups[0]->setTitle(GetLanguageText(rsCfgTitle));
  FGroups[1]->setTitle(GetLanguageText(rsCfgFoot));
  FGroups[2]->setTitle(GetLanguageText(rsCfgFont));
  FGroups[3]->setTitle(GetLanguageText(rsCfgCursor1));
  FGroups[4]->setTitle(GetLanguageText(rsCfgCursor2));
  chkCfgName->setText(GetLanguageText(rsCfgShowName));
  chkCfgStart->setText(GetLanguageText(rsCfgShowStart));
  const TResString* fonts[] = {&rsCfgFontTitle, &rsCfgFontAxes, &rsCfgFontLegend, &rsCfgFontText};
  const QStringList styles = CommaTextToList(GetLanguageText(rsCfgFontStyleList));
  for (int i = 0; i < 4; ++i) {
    FLabels[i]->setText(GetLanguageText(*fonts[i]));
    SetItems(cbxCfgFontStyle[i], styles);
  }
  for (int a = 0; a < 3; ++a) {
    const int label = 4 + a * 6;
    FLabels[label]->setText(GetLanguageText(rsCfgAxisName));
    FLabels[label + 1]->setText(GetLanguageText(rsCfgAxisMinimum));
    FLabels[label + 2]->setText(GetLanguageText(rsCfgAxisMaximum));
    FLabels[label + 3]->setText(GetLanguageText(rsCfgAxisIncrement));
    FLabels[label + 4]->setText(GetLanguageText(rsCfgAxisFormat));
    FLabels[label + 5]->setText(GetLanguageText(rsCfgXType));
    chkCfgAxisAuto[a]->setText(GetLanguageText(rsCfgAxisAutomatic));
  }
  SetItems(cbxCfgAxisBottomType, CommaTextToList(GetLanguageText(rsCfgXTypeList)));
  const QStringList sides = CommaTextToList(GetLanguageText(rsCfgCursorAxisList));
  for (int i = 0; i < 2; ++i) {
    FLabels[22 + i * 2]->setText(GetLanguageText(rsCfgCursorAxis));
    FLabels[23 + i * 2]->setText(GetLanguageText(rsCfgCursorWidth));
    FGroups[3 + i]->findChild<QLabel*>(QStringLiteral("lblFormatX"))->setText(GetLanguageText(rsCfgCursorFormatX));
    FGroups[3 + i]->findChild<QLabel*>(QStringLiteral("lblFormatY"))->setText(GetLanguageText(rsCfgCursorFormatY));
    SetItems(cbxCfgCursorAxis[i], sides);
  }
  lblCfgCursorInfo->setText(GetLanguageText(rsCfgCursorInfo));
  // Makes the table view read the curve column headings again in the new language.
  emit FCurveModel->headerDataChanged(Qt::Horizontal, 0, cColCount - 1);
  // no heading is cut: a column narrower than its heading in the chosen language is widened to fit it
  QHeaderView* h = otbCurveCfg->horizontalHeader();
  for (int c = 0; c < cColCount; ++c) h->resizeSection(c, std::max(h->sectionSize(c), h->sectionSizeHint(c)));
}

// Fills no tab: the controls are filled when the view is entered or the tab changes.
void TConfigPage::SetDataBase(TDataBase* db) {
  FDataBase = db;
  FCurveModel->SetDataBase(db);
  CfgCurveTableInit();
}

// Only action 0 rebuilds the curve table; any other action is ignored here.
void TConfigPage::DataBaseAction(int Action) {
  if (Action == 0) CfgCurveTableInit();
}

// One number format list shared by the curve format column, the format fields of all three axes
// and the cursor X and Y formats.
void TConfigPage::InitFormatLists() {
  const QStringList formats = CommaTextToList(GetNumberFormatList());
  FCurveModel->FormatItems = formats;
  for (QComboBox* c : cbxCfgAxisFormat) SetItems(c, formats);
  for (int i = 0; i < 2; ++i) {
    SetItems(cbxCfgCursorX[i], formats);
    SetItems(cbxCfgCursorY[i], formats);
  }
}

// The open edit is dropped first, because Rebuild resets the model under it. Row 0 is hidden when
// there are no curves, which hides the blank placeholder. The X date-time choices list the
// date/time kind 1 pattern first, then the four fixed formats.
void TConfigPage::CfgCurveTableInit() {
  otbCurveCfg->EndEdit(false);
  FCurveModel->Rebuild();
  const bool none = !FDataBase || FDataBase->Cfg_Curve_Count() == 0;
  otbCurveCfg->setRowHidden(0, none);
  // SetViewModeColumns, run on View_Entered, sets this again from the view mode.
  FCurveModel->SetNameReadOnly(FDataBase && FDataBase->ValidateSW);
  QStringList dates{GetDateTimePattern(1)};
  dates += cDateTimeFormats;
  SetItems(cbxCfgAxisBottomFormat2, dates);
}

void TConfigPage::SetViewModeColumns() {
  if (!FDataBase) return;
  // A joined view of several loggers lets the curve names be edited and shows each curve's serial.
  const bool ext = FDataBase->ViewExt != TViewExt::tvxNONE;
  FCurveModel->SetNameReadOnly(!ext);
  otbCurveCfg->setColumnHidden(cColSerial, !ext);
  // The name column gives up width when the serial column is shown beside it.
  otbCurveCfg->horizontalHeader()->resizeSection(cColName, ext ? 100 : 185);
}

// Signals Busy, then calls Ini_Store(-1) before the shown tab is filled from the database.
void TConfigPage::View_Entered() {
  if (!FDataBase) return;
  SetViewModeColumns();
  emit Busy();
  FDataBase->Ini_Store(-1);
  Cfg_OnChange();
}

// The open tab is stored first; an invalid field keeps the view. Any exception from Ini_Update is
// shown as an error and also refuses the leave.
bool TConfigPage::View_Leave() {
  if (!Cfg_OnChanging()) return false;
  if (!FDataBase) return true;
  emit Busy();
  try {
    FDataBase->Ini_Update();
  } catch (const std::exception& e) {
    KeldaDlg.ShowErrMsg(QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

// FChangingTab stops re-entry, because setCurrentIndex emits currentChanged again. For example,
// leaving the left axis tab with an invalid minimum makes StoreAxis fail, so tab 3 comes back and
// the field gets the focus.
void TConfigPage::TabChanged(int Index) {
  if (FChangingTab) return;
  // The tab that is left is stored first; an invalid field takes the user back to it.
  if (!StoreTab(FTab)) {
    FChangingTab = true;
    pclCfg->setCurrentIndex(FTab);
    FChangingTab = false;
    if (FInvalidField) FInvalidField->setFocus();
    return;
  }
  FTab = Index;
  FillTab(Index);
}

// A tab index waiting in FCfgNewPage is switched to without storing the old tab, and -1 means none
// is waiting. The current tab is then filled.
void TConfigPage::Cfg_OnChange() {
  if (FCfgNewPage >= 0) {
    FChangingTab = true;
    pclCfg->setCurrentIndex(FCfgNewPage);
    FChangingTab = false;
    FCfgNewPage = -1;
  }
  FTab = pclCfg->currentIndex();
  FillTab(FTab);
}

bool TConfigPage::Cfg_OnChanging() { return StoreTab(pclCfg->currentIndex()); }

// The curve edit in progress is dropped, not taken. Ini_Store gets the current tab index, and the
// tab is then filled again from the database.
void TConfigPage::GUI_CfgRedo() {
  if (!FDataBase || pclCfg->currentIndex() < 0) return;
  if (pclCfg->currentIndex() == cTabCurve) otbCurveCfg->EndEdit(false);
  emit Busy();
  FDataBase->Ini_Store(pclCfg->currentIndex());
  Cfg_OnChange();
}

// The current colour is passed in and changed only when the colour dialog returns true.
void TConfigPage::Cfg_OnGetColorEvent(int& colour) {
  TColor chosen = colour;
  if (KeldaDlg.SelectColor(colour, chosen)) colour = chosen;
}

// Fills only the given tab; the others are filled when they are shown. The name check box can be
// used only when no joined view is open, and the font style is clamped to the four styles.
void TConfigPage::FillTab(int Tab) {
  if (!FDataBase) return;
  TDataBase& db = *FDataBase;
  switch (Tab) {
    case cTabGeneral: {
      memCfgTitle->setPlainText(Lines(db.Cfg_General_TitleGet()).join(u'\n'));
      memCfgFoot->setPlainText(Lines(db.Cfg_General_FootGet()).join(u'\n'));
      chkCfgName->setEnabled(db.ViewExt == TViewExt::tvxNONE);
      chkCfgName->setChecked(db.Cfg_General_ShowKeldanameGet());
      chkCfgStart->setChecked(db.Cfg_General_ShowStarttimeGet());
      for (int i = 0; i < 4; ++i) {
        const TMseSettingsFont font = db.Cfg_General_FontGet(i);
        SetComboText(ofcCfgFont[i], font.Name.Value);
        osfCfgFontSize[i]->setValue(font.Size.Value);
        cbxCfgFontStyle[i]->setCurrentIndex(std::clamp(font.Style.Value, 0, 3));
      }
      break;
    }
    case cTabCurve:
      FCurveModel->Repaint();
      break;
    case cTabAxisBottom:
    case cTabAxisLeft:
    case cTabAxisRight:
      FillAxis(Tab - cTabAxisBottom);
      break;
    case cTabCursor: {
      for (int i = 0; i < 2; ++i) {
        SetComboText(cbxCfgCursorX[i], db.Cfg_Cursor_FormatGet(i * 2));
        SetComboText(cbxCfgCursorY[i], db.Cfg_Cursor_FormatGet(i * 2 + 1));
        // Cursor axis indexes are clamped to 0 and 1 and widths to 0 to 9, the ranges of their
        // lists.
        cbxCfgCursorAxis[i]->setCurrentIndex(std::clamp(db.Cfg_Cursor_AxisGet(i), 0, 1));
        cbxCfgCursorWidth[i]->setCurrentIndex(std::clamp(db.Cfg_Cursor_WidthGet(i), 0, 9));
        // time texts have fixed forms: the X formats count only for seconds
        cbxCfgCursorX[i]->setEnabled(db.Cfg_Axis_XTypeGet() == 0);
      }
      break;
    }
    default:
      break;
  }
}

// AxisAutoControls is called by hand because setChecked does not emit clicked. The stored X format
// means something different for each X type.
void TConfigPage::FillAxis(int Axis) {
  TDataBase& db = *FDataBase;
  edtCfgAxisName[Axis]->setText(db.Cfg_Axis_NameGet(Axis));
  chkCfgAxisAuto[Axis]->setChecked(db.Cfg_Axis_AutoGet(Axis));
  AxisAutoControls(Axis);
  vedCfgAxisMin[Axis]->SetFloatValue(db.Cfg_Axis_MinGet(Axis));
  vedCfgAxisMax[Axis]->SetFloatValue(db.Cfg_Axis_MaxGet(Axis));
  vedCfgAxisInc[Axis]->SetFloatValue(db.Cfg_Axis_IncGet(Axis));
  const QString format = db.Cfg_Axis_FormatGet(Axis);
  if (Axis != 0) {
    SetComboText(cbxCfgAxisFormat[Axis], format);
    return;
  }
  const int type = std::clamp(db.Cfg_Axis_XTypeGet(), 0, 2);
  cbxCfgAxisBottomType->setCurrentIndex(type);
  SetAxisBottomTypeControls(type);
  if (type == 1) {
    bool ok = false;
    const int index = format.trimmed().toInt(&ok);
    // For type 1 the format is an index into the relative time formats: "3" selects "0+00:00:00",
    // while text that is not a number or is out of range selects item 0.
    cbxCfgAxisBottomFormat1->setCurrentIndex(ok && index >= 0 && index < cbxCfgAxisBottomFormat1->count() ? index : 0);
  } else if (type == 2) {
    SetComboText(cbxCfgAxisBottomFormat2, format);
  } else {
    SetComboText(cbxCfgAxisFormat[0], format);
  }
}

// Remembers the bad field so that TabChanged can give it the focus after switching back.
bool TConfigPage::CheckCfgField(TValidateEdit* Field) {
  if (Field->IsValid()) return true;
  FInvalidField = Field;
  Field->setFocus();
  return false;
}

// Name and auto flag are written before any check. Minimum and maximum are checked and stored only
// when the axis is not automatic, so text in their disabled fields never blocks. Each value is
// written as soon as its field passes, so a bad maximum leaves the new minimum already stored.
bool TConfigPage::StoreAxis(int Axis) {
  TDataBase& db = *FDataBase;
  db.Cfg_Axis_NameSet(Axis, edtCfgAxisName[Axis]->text());
  const bool automatic = chkCfgAxisAuto[Axis]->isChecked();
  db.Cfg_Axis_AutoSet(Axis, automatic);
  if (!automatic) {
    if (!CheckCfgField(vedCfgAxisMin[Axis])) return false;
    db.Cfg_Axis_MinSet(Axis, vedCfgAxisMin[Axis]->FloatValue());
    if (!CheckCfgField(vedCfgAxisMax[Axis])) return false;
    db.Cfg_Axis_MaxSet(Axis, vedCfgAxisMax[Axis]->FloatValue());
  }
  if (!CheckCfgField(vedCfgAxisInc[Axis])) return false;
  db.Cfg_Axis_IncSet(Axis, vedCfgAxisInc[Axis]->FloatValue());
  if (Axis != 0) {
    db.Cfg_Axis_FormatSet(Axis, cbxCfgAxisFormat[Axis]->currentText());
    return true;
  }
  // Writes the X format from the control of the chosen type: the list index for type 1, the date
  // text for type 2, and the number format for type 0.
  const int type = cbxCfgAxisBottomType->currentIndex();
  db.Cfg_Axis_XTypeSet(type);
  if (type == 1) {
    db.Cfg_Axis_FormatSet(0, QString::number(cbxCfgAxisBottomFormat1->currentIndex()));
  } else if (type == 2) {
    db.Cfg_Axis_FormatSet(0, cbxCfgAxisBottomFormat2->currentText());
  } else {
    db.Cfg_Axis_FormatSet(0, cbxCfgAxisFormat[0]->currentText());
  }
  return true;
}

// Without a database nothing is stored and leaving is always allowed. Only the axis tabs can
// refuse.
bool TConfigPage::StoreTab(int Tab) {
  if (!FDataBase) return true;
  TDataBase& db = *FDataBase;
  switch (Tab) {
    case cTabGeneral:
      db.Cfg_General_TitleSet(FromLines(memCfgTitle));
      db.Cfg_General_FootSet(FromLines(memCfgFoot));
      db.Cfg_General_ShowKeldanameSet(chkCfgName->isChecked());
      db.Cfg_General_ShowStarttimeSet(chkCfgStart->isChecked());
      for (int i = 0; i < 4; ++i) {
        TMseSettingsFont font;
        font.Name.Value = ofcCfgFont[i]->currentText();
        font.Size.Value = osfCfgFontSize[i]->value();
        font.Style.Value = cbxCfgFontStyle[i]->currentIndex();
        db.Cfg_General_FontSet(i, font);
      }
      return true;
    case cTabCurve:
      // The curve cells are already in the database; only an editor still open is committed.
      otbCurveCfg->EndEdit(true);
      return true;
    case cTabAxisBottom:
    case cTabAxisLeft:
    case cTabAxisRight:
      return StoreAxis(Tab - cTabAxisBottom);
    case cTabCursor:
      for (int i = 0; i < 2; ++i) {
        db.Cfg_Cursor_FormatSet(i * 2, cbxCfgCursorX[i]->currentText());
        db.Cfg_Cursor_FormatSet(i * 2 + 1, cbxCfgCursorY[i]->currentText());
      }
      for (int i = 0; i < 2; ++i) db.Cfg_Cursor_AxisSet(i, cbxCfgCursorAxis[i]->currentIndex());
      for (int i = 0; i < 2; ++i) db.Cfg_Cursor_WidthSet(i, cbxCfgCursorWidth[i]->currentIndex());
      return true;
    default:
      return true;
  }
}

// Only minimum and maximum are switched off for an automatic axis; the increment stays editable.
// On the X axis their buttons and the help button follow, but the increment button does not.
void TConfigPage::AxisAutoControls(int Axis) {
  const bool on = !chkCfgAxisAuto[Axis]->isChecked();
  vedCfgAxisMin[Axis]->setEnabled(on);
  vedCfgAxisMax[Axis]->setEnabled(on);
  if (Axis == 0) {
    abtCfgAxisBottomMin->setEnabled(on);
    abtCfgAxisBottomMax->setEnabled(on);
    btnCfgAxisBottomHelp->setEnabled(on);
  }
}

void TConfigPage::GUI_CfgAxisBottomAuto() { AxisAutoControls(0); }
void TConfigPage::GUI_CfgAxisLeftAuto() { AxisAutoControls(1); }
void TConfigPage::GUI_CfgAxisRightAuto() { AxisAutoControls(2); }

// Type 1 uses the relative time list and type 2 the editable date-time formats. Type 0 uses the
// number formats and has no time buttons or help.
void TConfigPage::SetAxisBottomTypeControls(int nType) {
  const bool time = nType == 1 || nType == 2;
  abtCfgAxisBottomMin->setVisible(time);
  abtCfgAxisBottomMax->setVisible(time);
  abtCfgAxisBottomInc->setVisible(time);
  btnCfgAxisBottomHelp->setVisible(time);
  cbxCfgAxisBottomFormat2->setVisible(nType == 2);
  cbxCfgAxisBottomFormat1->setVisible(nType == 1);
  cbxCfgAxisFormat[0]->setVisible(nType == 0);
}

// The input opens just below the field. The increment always gets an interval input, while minimum
// and maximum get a time input for type 1 or a date input for type 2. The date input gets
// cDATE_2000 plus the database's StartTime(), and with type 0 no input opens. The field changes
// only when the input ends with mrOk.
void TConfigPage::EditBottomTime(TValidateEdit* Field, bool bInterval) {
  if (!FDataBase) return;
  const QPoint position = Field->mapToGlobal(QPoint(0, Field->height()));
  double value = Field->FloatValue();
  int result = mrCancel;
  const int type = cbxCfgAxisBottomType->currentIndex();
  if (bInterval) {
    result = ShowIntervalInput(position, value);
  } else if (type == 1) {
    result = ShowTimeInput(position, value);
  } else if (type == 2) {
    result = ShowDateInput(position, value, cDATE_2000 + FDataBase->StartTime());
  }
  if (result == mrOk) Field->SetFloatValue(value);
}

void TConfigPage::abtCfgAxisBottomMinClick() { EditBottomTime(vedCfgAxisMin[0], false); }
void TConfigPage::abtCfgAxisBottomMaxClick() { EditBottomTime(vedCfgAxisMax[0], false); }
void TConfigPage::abtCfgAxisBottomIncClick() { EditBottomTime(vedCfgAxisInc[0], true); }

// Shows the X axis information text in a message box.
void TConfigPage::btnCfgAxisBottomHelpClick() { KeldaDlg.ShowMsg(GetLanguageText(rsCfgXAxisInfo), mtInformation); }

}  // namespace tz8::viewer
