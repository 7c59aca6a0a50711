#pragma once
// The chart editor (work page 3, reached through the extended Graph menu): a compact editor over the chart model
// of the open file: the titles, each curve (colour, width, line style, shown), each axis (range, automatic, grid)
// and the annotation tools (add, edit text, move, delete). It is the only place where annotation tools are made;
// in note mode a double click on one edits its text.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tz8::chart {
class TAnnotationTool;
}

namespace tz8::viewer {

class TDataBase;

class TChartEditorPage : public QWidget {
  Q_OBJECT

 public:
  explicit TChartEditorPage(QWidget* parent = nullptr);

  void SetDataBase(TDataBase* DataBase) { FDataBase = DataBase; }
  // Fills every control from the chart (when the page is shown).
  void Refill();
  void LoadLanguageRes();
  // Whether anything was changed since the last call.
  bool TakeModified();

  // Operations of the annotation part (also driven by tests).
  chart::TAnnotationTool* AddAnnotation(const QString& sText, int Left, int Top);
  void DeleteAnnotation(int Index);

  QLineEdit *edtTitle = nullptr, *edtFoot = nullptr;
  QTableWidget* tblSeries = nullptr;
  struct TAxisRow {
    QLineEdit* edtMin;
    QLineEdit* edtMax;
    QCheckBox* chkAuto;
    QCheckBox* chkGrid;
  };
  TAxisRow AxisRows[3]{};
  QListWidget* lstTools = nullptr;
  QLineEdit* edtToolText = nullptr;
  QSpinBox *spnToolLeft = nullptr, *spnToolTop = nullptr;
  QPushButton *btnToolAdd = nullptr, *btnToolDelete = nullptr;

 signals:
  void Changed();

 private:
  void FillSeries();
  void FillAxes();
  void FillTools();
  void ApplyAxis(int Axis);
  void ToolSelected();
  void ApplyTool();
  chart::TAnnotationTool* Tool(int Index) const;
  void SetChanged();

  TDataBase* FDataBase = nullptr;
  bool FFilling = false;
  bool FModified = false;
};

}  // namespace tz8::viewer
