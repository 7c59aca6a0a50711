#pragma once
// The configuration view of the viewer: the display settings of the open file on six tabs (general, curves, X axis,
// left and right Y axis, cursors). It edits the settings side of the model (the Cfg_ families), never the chart:
// each tab is filled from the settings when it becomes current and stored when it is left. A minimum, maximum or
// increment that is no number keeps the user on its tab with the field focused; the window asks Cfg_OnChanging
// before it leaves the view and then applies the settings to the chart (Ini_Update).
//
// The tab index is the model's settings section (Ini_Store): 0 general, 1 curves, 2 X axis, 3 left axis, 4 right
// axis, 5 cursors.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tz8 {
class TMyTCColor;
class TValidateEdit;
}  // namespace tz8

namespace tz8::viewer {

class TDataBase;

// The curve table's data: row r is curve r, eight columns (number, serial, name, axis, colour, line width, style,
// format). Display texts and edit values come from the model's settings getters; an edit goes to the setters.
class TCurveTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TCurveTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void SetDataBase(TDataBase* db) { FDataBase = db; }
  // Takes the curve count (one empty row, hidden by the page, when there is none).
  void Rebuild();
  void SetNameReadOnly(bool bReadOnly) { FNameReadOnly = bReadOnly; }
  bool NameReadOnly() const { return FNameReadOnly; }
  void Repaint();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The items of the list cells: axis side (3), line width (5), style (6), number formats (7).
  QStringList Items(int Column) const;
  QStringList FormatItems;

 private:
  TDataBase* FDataBase = nullptr;
  int FRows = 1;
  bool FNameReadOnly = false;
};

// The list cells of the curve table: a drop-down list of the column's items; the format column also takes a typed
// format (at most 40 characters). The name column edits a text of at most 255 characters.
class TCurveCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit TCurveCellDelegate(TCurveTableModel* model, QObject* parent = nullptr)
      : QStyledItemDelegate(parent), FModel(model) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  TCurveTableModel* FModel;
};

// The curve table: Enter or Space starts editing the current cell; an edit can be ended taking or dropping it.
class TCurveGrid : public QTableView {
  Q_OBJECT
 public:
  explicit TCurveGrid(QWidget* parent = nullptr);
  bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
  // Ends a running edit: bTake stores the edited value, otherwise it is dropped.
  void EndEdit(bool bTake);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class TConfigPage : public QWidget {
  Q_OBJECT
 public:
  explicit TConfigPage(QWidget* parent = nullptr);

  void SetDataBase(TDataBase* db);
  TDataBase* DataBase() const { return FDataBase; }

  // The model's action callback: 0 (the table window was set anew, after every load) renews the curve table.
  void DataBaseAction(int Action);
  // Fills the number-format lists (curve format cell, axis formats, cursor formats).
  void InitFormatLists();
  // Row count, the read-only name of validated files and the date-time format list.
  void CfgCurveTableInit();
  // Entering the view: the curve table's columns set up (SetViewModeColumns), the chart copied into the settings and
  // the current tab filled.
  void View_Entered();
  // The curve table for the model's view: with several loggers the names are editable, the serial column shows and
  // the name column is 100 pixels wide; otherwise names are read-only, no serial column, the name 185 pixels wide.
  void SetViewModeColumns();
  // Leaving the view: the current tab stored (false: refused, the view stays); then the settings go to the chart.
  // A failure while they are applied is shown and refuses too.
  bool View_Leave();

  // Fills the current tab from the settings (a tab chosen by a click on the chart first).
  void Cfg_OnChange();
  // Stores the current tab into the settings; false when a field is invalid (the field gets the focus).
  bool Cfg_OnChanging();
  // Drops the changes of the current tab: the chart's state of that section back into the settings, tab refilled.
  void GUI_CfgRedo();
  // The colour dialog for the colour cell, preset with colour.
  void Cfg_OnGetColorEvent(int& colour);

  void GUI_CfgAxisBottomAuto();
  void GUI_CfgAxisLeftAuto();
  void GUI_CfgAxisRightAuto();
  void SetAxisBottomTypeControls(int nType);
  void abtCfgAxisBottomMinClick();
  void abtCfgAxisBottomMaxClick();
  void abtCfgAxisBottomIncClick();
  void btnCfgAxisBottomHelpClick();

  void LoadLanguageRes();

  // The tab to show when the view opens next (-1: keep the current one).
  int FCfgNewPage = -1;

  QTabWidget* pclCfg;
  // General
  QPlainTextEdit* memCfgTitle;
  QCheckBox* chkCfgName;
  QPlainTextEdit* memCfgFoot;
  QCheckBox* chkCfgStart;
  std::array<QComboBox*, 4> ofcCfgFont;       // title, axes, legend, text
  std::array<QSpinBox*, 4> osfCfgFontSize;    // at most 2 digits
  std::array<QComboBox*, 4> cbxCfgFontStyle;  // normal, bold, italic, bold + italic
  // Curves
  TCurveGrid* otbCurveCfg;
  TCurveTableModel* FCurveModel;
  TMyTCColor* FColorCell;
  // Axes (index 0 bottom, 1 left, 2 right)
  std::array<QLineEdit*, 3> edtCfgAxisName;
  std::array<QCheckBox*, 3> chkCfgAxisAuto;
  std::array<TValidateEdit*, 3> vedCfgAxisMin;
  std::array<TValidateEdit*, 3> vedCfgAxisMax;
  std::array<TValidateEdit*, 3> vedCfgAxisInc;
  std::array<QComboBox*, 3> cbxCfgAxisFormat;  // number formats
  QPushButton* abtCfgAxisBottomMin;
  QPushButton* abtCfgAxisBottomMax;
  QPushButton* abtCfgAxisBottomInc;
  QComboBox* cbxCfgAxisBottomType;
  QComboBox* cbxCfgAxisBottomFormat1;  // relative time formats
  QComboBox* cbxCfgAxisBottomFormat2;  // date-time formats
  QPushButton* btnCfgAxisBottomHelp;
  // Cursors (index 0 cursor 1, 1 cursor 2)
  std::array<QComboBox*, 2> cbxCfgCursorX;
  std::array<QComboBox*, 2> cbxCfgCursorY;
  std::array<QComboBox*, 2> cbxCfgCursorAxis;
  std::array<QComboBox*, 2> cbxCfgCursorWidth;
  QLabel* lblCfgCursorInfo;

 signals:
  // The page starts a piece of work the window shows as busy.
  void Busy();

 private:
  QWidget* MakeGeneralTab();
  QWidget* MakeCurveTab();
  QWidget* MakeAxisTab(int Axis);
  QWidget* MakeCursorTab();
  void FillTab(int Tab);
  bool StoreTab(int Tab);
  void FillAxis(int Axis);
  bool StoreAxis(int Axis);
  bool CheckCfgField(TValidateEdit* Field);
  void AxisAutoControls(int Axis);
  void EditBottomTime(TValidateEdit* Field, bool bInterval);
  void TabChanged(int Index);

  TDataBase* FDataBase = nullptr;
  int FTab = 0;                            // the tab filled last (the one a change leaves)
  bool FChangingTab = false;               // a refused change is being undone
  TValidateEdit* FInvalidField = nullptr;  // the field that refused the last change

  std::array<QLabel*, 26> FLabels{};
  std::array<QGroupBox*, 5> FGroups{};

 public:
  // The field that refused the last change of tab or view (null before any).
  TValidateEdit* InvalidField() const { return FInvalidField; }
};

}  // namespace tz8::viewer
