/*
 * Edits the open file's chart model through widgets that write each change straight into TDataBase
 * or the TChart it hands out. Refill copies the model into every control while FFilling is set,
 * and the change handlers return early while it is set, so filling neither writes values back nor
 * marks the page modified. Each real edit ends in SetChanged, which sets FModified for
 * TakeModified and emits Changed. Annotation tools are numbered by their rank among the chart's
 * annotation tools only, through Tool, and the list rows, the fields and the add and delete
 * buttons all use that numbering. SetDataBase must come before Refill; without a model, Refill and
 * the text, axis and annotation handlers return without effect.
 */
#include "ChartEditorPage.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "Chart.h"
#include "DataBase.h"
#include "KeldaDlg.h"
#include "LanguageText.h"
#include "NumberFormat.h"
#include "WheelGuard.h"

namespace tz8::viewer {

using namespace tz8::chart;

namespace {

QString T(const TResString& r) { return GetLanguageText(r); }

// The combo box in FillSeries lists its five entries in this same order, so combo index k stands
// for cStyles[k] both when a curve's style is shown and when a choice is written back.
const TPenStyle cStyles[] = {TPenStyle::psSolid, TPenStyle::psDash, TPenStyle::psDot, TPenStyle::psDashDot,
                             TPenStyle::psDashDotDot};

// Values are written with '.' as the decimal separator, the same separator ApplyAxis hands to
// TryTextToFloat, so a value shown in an axis field reads back unchanged.
QString Number(double v) { return FloatToStrGeneral(v, u'.'); }

// Turns a chart colour into a QColor, whose name() gives the "#rrggbb" text used in the colour
// buttons' style sheets.
QColor ToColor(TColor c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

}  // namespace

// The object names given to the group boxes and labels here are the keys LoadLanguageRes looks
// them up by with findChild; a widget renamed here and not there leaves findChild returning null.
TChartEditorPage::TChartEditorPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ChartEditor"));
  auto* layout = new QGridLayout(this);

  auto* titles = new QGroupBox(this);
  titles->setObjectName(QStringLiteral("gbxTitles"));
  auto* tl = new QFormLayout(titles);
  edtTitle = new QLineEdit(titles);
  edtFoot = new QLineEdit(titles);
  auto* lblTitle = new QLabel(titles);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  auto* lblFoot = new QLabel(titles);
  lblFoot->setObjectName(QStringLiteral("lblFoot"));
  tl->addRow(lblTitle, edtTitle);
  tl->addRow(lblFoot, edtFoot);
  layout->addWidget(titles, 0, 0);

  auto* axes = new QGroupBox(this);
  axes->setObjectName(QStringLiteral("gbxAxes"));
  auto* al = new QGridLayout(axes);
  // Rows 0, 1 and 2 are the time axis, the left axis and the right axis, matching the captions
  // LoadLanguageRes sets and the axis numbers ApplyAxis passes to the model. Each change to a row,
  // whether leaving an edit field or toggling a box, applies the whole row at once.
  for (int a = 0; a < 3; ++a) {
    auto* name = new QLabel(axes);
    name->setObjectName(QStringLiteral("lblAxis%1").arg(a));
    al->addWidget(name, a, 0);
    AxisRows[a].edtMin = new QLineEdit(axes);
    AxisRows[a].edtMax = new QLineEdit(axes);
    AxisRows[a].chkAuto = new QCheckBox(axes);
    AxisRows[a].chkGrid = new QCheckBox(axes);
    al->addWidget(AxisRows[a].edtMin, a, 1);
    al->addWidget(AxisRows[a].edtMax, a, 2);
    al->addWidget(AxisRows[a].chkAuto, a, 3);
    al->addWidget(AxisRows[a].chkGrid, a, 4);
    connect(AxisRows[a].edtMin, &QLineEdit::editingFinished, this, [this, a] { ApplyAxis(a); });
    connect(AxisRows[a].edtMax, &QLineEdit::editingFinished, this, [this, a] { ApplyAxis(a); });
    connect(AxisRows[a].chkAuto, &QCheckBox::toggled, this, [this, a] { ApplyAxis(a); });
    connect(AxisRows[a].chkGrid, &QCheckBox::toggled, this, [this, a] { ApplyAxis(a); });
  }
  layout->addWidget(axes, 0, 1);

  // Five columns: name, colour, width, line style and shown. Column 0 stretches; the width of the
  // others is set in LoadLanguageRes.
  tblSeries = new QTableWidget(0, 5, this);
  tblSeries->verticalHeader()->setVisible(false);
  tblSeries->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  layout->addWidget(tblSeries, 1, 0, 1, 2);

  auto* tools = new QGroupBox(this);
  tools->setObjectName(QStringLiteral("gbxTools"));
  auto* tol = new QGridLayout(tools);
  lstTools = new QListWidget(tools);
  lstTools->setMaximumHeight(110);
  edtToolText = new QLineEdit(tools);
  // Tool texts are limited to 255 characters, the same limit NoteTextQuery puts on its edit field.
  edtToolText->setMaxLength(255);
  spnToolLeft = new QSpinBox(tools);
  spnToolTop = new QSpinBox(tools);
  // The tool position spin boxes accept 0 to 10000; a tool placed outside that range shows clamped
  // to it.
  for (QSpinBox* s : {spnToolLeft, spnToolTop}) s->setRange(0, 10000);
  btnToolAdd = new QPushButton(QStringLiteral("+"), tools);
  btnToolDelete = new QPushButton(QStringLiteral("-"), tools);
  tol->addWidget(lstTools, 0, 0, 4, 1);
  tol->addWidget(edtToolText, 0, 1, 1, 2);
  tol->addWidget(spnToolLeft, 1, 1);
  tol->addWidget(spnToolTop, 1, 2);
  tol->addWidget(btnToolAdd, 2, 1);
  tol->addWidget(btnToolDelete, 2, 2);
  layout->addWidget(tools, 2, 0, 1, 2);
  layout->setRowStretch(1, 1);

  // A title or footer holds several lines. The edit field shows them joined by the two characters
  // backslash and n, and they are split at that marker here: typing A\nB gives the lines "A" and
  // "B". An empty field gives no lines at all rather than one empty line, which splitting an empty
  // string would give.
  auto applyTexts = [this] {
    if (FFilling || !FDataBase) return;
    TChart* chart = FDataBase->Chart();
    TChartText title = chart->Title();
    title.Text = edtTitle->text().isEmpty() ? QStringList() : edtTitle->text().split(QStringLiteral("\\n"));
    chart->SetTitle(title);
    TChartText foot = chart->Foot();
    foot.Text = edtFoot->text().isEmpty() ? QStringList() : edtFoot->text().split(QStringLiteral("\\n"));
    chart->SetFoot(foot);
    SetChanged();
  };
  connect(edtTitle, &QLineEdit::editingFinished, this, applyTexts);
  connect(edtFoot, &QLineEdit::editingFinished, this, applyTexts);
  connect(lstTools, &QListWidget::currentRowChanged, this, &TChartEditorPage::ToolSelected);
  connect(edtToolText, &QLineEdit::editingFinished, this, &TChartEditorPage::ApplyTool);
  connect(spnToolLeft, &QSpinBox::valueChanged, this, &TChartEditorPage::ApplyTool);
  connect(spnToolTop, &QSpinBox::valueChanged, this, &TChartEditorPage::ApplyTool);
  connect(btnToolAdd, &QPushButton::clicked, this, [this] { AddAnnotation(T(rsHintTextInsert), 20, 20); });
  connect(btnToolDelete, &QPushButton::clicked, this, [this] { DeleteAnnotation(lstTools->currentRow()); });
  // Texts are loaded only after every widget exists, because LoadLanguageRes reaches the widgets
  // through their object names and their member pointers.
  LoadLanguageRes();
  // The wheel over a curve's width or style without the focus scrolls the curve table and never changes them.
  TWheelGuard::Guard(this);
}

// Runs again on every change of language. It sets only texts, never values, so it can be called
// with or without a model.
void TChartEditorPage::LoadLanguageRes() {
  findChild<QGroupBox*>(QStringLiteral("gbxTitles"))->setTitle(T(rsCfgGeneral));
  findChild<QLabel*>(QStringLiteral("lblTitle"))->setText(T(rsCfgTitle));
  findChild<QLabel*>(QStringLiteral("lblFoot"))->setText(T(rsCfgFoot));
  findChild<QGroupBox*>(QStringLiteral("gbxAxes"))->setTitle(T(rsCfgFontAxes));
  findChild<QGroupBox*>(QStringLiteral("gbxTools"))->setTitle(T(rsCfgFontText));
  const TResString* axisNames[3] = {&rsCfgTimeAxisX, &rsCfgLeftYAxis, &rsCfgRightYAxis};
  for (int a = 0; a < 3; ++a) {
    findChild<QLabel*>(QStringLiteral("lblAxis%1").arg(a))->setText(T(*axisNames[a]));
    AxisRows[a].edtMin->setPlaceholderText(T(rsCfgAxisMinimum));
    AxisRows[a].edtMax->setPlaceholderText(T(rsCfgAxisMaximum));
    AxisRows[a].chkAuto->setText(T(rsCfgAxisAutomatic));
    AxisRows[a].chkGrid->setText(T(rsMenuGraphGrid));
  }
  tblSeries->setHorizontalHeaderLabels(
      {T(rsCfgName), T(rsCfgColour), T(rsCfgLineWidth), T(rsCfgStyle), T(rsMenuViewGraph)});
  // no heading is cut: a column narrower than its heading in the chosen language is widened to fit it (the first
  // column takes the remaining room)
  QHeaderView* h = tblSeries->horizontalHeader();
  // Starts at column 1 because column 0 stretches over the room that is left.
  for (int c = 1; c < h->count(); ++c) h->resizeSection(c, std::max(h->sectionSize(c), h->sectionSizeHint(c)));
}

// Read-and-clear: the window calls this when leaving the editor, and a second call without new
// edits returns false.
bool TChartEditorPage::TakeModified() {
  const bool m = FModified;
  FModified = false;
  return m;
}

// Changes made while filling are not edits. Changed lets the window mark the file modified
// straight away, and FModified lets it find out later through TakeModified.
void TChartEditorPage::SetChanged() {
  if (FFilling) return;
  FModified = true;
  emit Changed();
}

// Everything filled here happens under FFilling, so the controls' change signals neither write
// back into the model nor call SetChanged.
void TChartEditorPage::Refill() {
  if (!FDataBase) return;
  FFilling = true;
  TChart* chart = FDataBase->Chart();
  edtTitle->setText(chart->Title().Text.join(QStringLiteral("\\n")));
  edtFoot->setText(chart->Foot().Text.join(QStringLiteral("\\n")));
  FillAxes();
  FillSeries();
  FillTools();
  FFilling = false;
}

void TChartEditorPage::FillAxes() {
  for (int a = 0; a < 3; ++a) {
    AxisRows[a].edtMin->setText(Number(FDataBase->Axis_MinGet(a)));
    AxisRows[a].edtMax->setText(Number(FDataBase->Axis_MaxGet(a)));
    AxisRows[a].chkAuto->setChecked(FDataBase->Axis_AutoGet(a));
    AxisRows[a].chkGrid->setChecked(FDataBase->Axis_GridGet(a));
  }
}

// With the automatic box ticked, only the automatic state is set and the typed limits are ignored.
// Otherwise the limits are applied only when both fields parse and differ: for "5" and "5", or for
// text that does not parse, nothing is set. Either way the fields are then rewritten from the
// model, so a rejected entry shows the range that still holds.
void TChartEditorPage::ApplyAxis(int Axis) {
  if (FFilling || !FDataBase) return;
  TAxisRow& row = AxisRows[Axis];
  double min = 0, max = 0;
  if (row.chkAuto->isChecked()) {
    FDataBase->Axis_AutoSet(Axis, true);
  } else if (TryTextToFloat(row.edtMin->text(), min, u'.') && TryTextToFloat(row.edtMax->text(), max, u'.') &&
             min != max) {
    FDataBase->Axis_MinMaxSet(Axis, min, max);
  }
  FDataBase->Axis_GridSet(Axis, row.chkGrid->isChecked());
  // FFilling is raised around the rewrite so that any handler reached from it returns at once
  // instead of applying the row again.
  FFilling = true;
  row.edtMin->setText(Number(FDataBase->Axis_MinGet(Axis)));
  row.edtMax->setText(Number(FDataBase->Axis_MaxGet(Axis)));
  FFilling = false;
  SetChanged();
}

void TChartEditorPage::FillSeries() {
  // Rebuilds the whole table from the model: one row per curve, with each cell widget bound to its
  // curve by the row number i captured in its handlers.
  const int n = FDataBase->Curve_Count();
  tblSeries->setRowCount(n);
  TChart* chart = FDataBase->Chart();
  for (int i = 0; i < n; ++i) {
    TChartSeries* s = chart->Series(i);
    tblSeries->setItem(i, 0, new QTableWidgetItem(FDataBase->Curve_NameUnitGet(i)));
    tblSeries->item(i, 0)->setFlags(Qt::ItemIsEnabled);
    auto* colour = new QPushButton(tblSeries);
    colour->setStyleSheet(QStringLiteral("background-color: %1").arg(ToColor(s->SeriesColor()).name()));
    connect(colour, &QPushButton::clicked, this, [this, i, colour] {
      TColor c = FDataBase->Curve_ColorGet(i);
      // SelectColor gets the curve's colour as its start value and writes the choice into c; when
      // it returns false, neither the curve nor the button changes.
      if (!KeldaDlg.SelectColor(c, c)) return;
      FDataBase->Curve_ColorSet(i, c);
      colour->setStyleSheet(QStringLiteral("background-color: %1").arg(ToColor(c).name()));
      SetChanged();
    });
    tblSeries->setCellWidget(i, 1, colour);
    auto* width = new QSpinBox(tblSeries);
    width->setRange(1, 10);
    // The spin box only accepts 1 to 10, so a stored width of 0 shows as 1. Nothing is written
    // back while FFilling is set.
    width->setValue(std::max(1, s->LinePen().Width));
    connect(width, &QSpinBox::valueChanged, this, [this, i](int w) {
      if (FFilling) return;
      FDataBase->Curve_WidthSet(i, w);
      SetChanged();
    });
    tblSeries->setCellWidget(i, 2, width);
    auto* style = new QComboBox(tblSeries);
    style->addItems({QStringLiteral("\u2014\u2014\u2014"), QStringLiteral("\u2013 \u2013 \u2013"),
                     QStringLiteral("\u00b7 \u00b7 \u00b7"), QStringLiteral("\u2013 \u00b7 \u2013"),
                     QStringLiteral("\u2013 \u00b7 \u00b7")});
    // A style that is not among the five leaves the combo on its first entry, the one that stands
    // for psSolid.
    for (int k = 0; k < 5; ++k) {
      if (cStyles[k] == s->LinePen().Style) style->setCurrentIndex(k);
    }
    connect(style, &QComboBox::currentIndexChanged, this, [this, i](int k) {
      // An index below 0 comes from a combo box with no current entry and is ignored; otherwise
      // the curve's pen keeps its other fields and only its style changes.
      if (FFilling || k < 0) return;
      TChartSeries* series = FDataBase->Chart()->Series(i);
      TChartPen pen = series->LinePen();
      pen.Style = cStyles[k];
      series->SetLinePen(pen);
      SetChanged();
    });
    tblSeries->setCellWidget(i, 3, style);
    auto* shown = new QCheckBox(tblSeries);
    shown->setChecked(s->Active());
    connect(shown, &QCheckBox::toggled, this, [this, i](bool on) {
      if (FFilling) return;
      FDataBase->Chart()->Series(i)->SetActive(on);
      SetChanged();
    });
    tblSeries->setCellWidget(i, 4, shown);
  }
}

// Counts only the chart tools that are annotation tools and skips every other kind, so Index 0 is
// the first annotation tool in the chart's tool order. Each call walks the tool list from the
// start, and a negative or too large index, or having no model, gives nullptr.
TAnnotationTool* TChartEditorPage::Tool(int Index) const {
  if (!FDataBase || Index < 0) return nullptr;
  TChart* chart = FDataBase->Chart();
  int k = 0;
  for (int i = 0; i < chart->ToolCount(); ++i) {
    auto* t = dynamic_cast<TAnnotationTool*>(chart->Tool(i));
    if (!t) continue;
    if (k++ == Index) return t;
  }
  return nullptr;
}

void TChartEditorPage::FillTools() {
  // The caller's FFilling is saved and restored rather than cleared, because Refill calls this
  // while it is already filling.
  const bool filling = FFilling;
  FFilling = true;
  const int row = lstTools->currentRow();
  lstTools->clear();
  // Tool(i) returns null after the last annotation tool, and that ends the loop.
  for (int i = 0; TAnnotationTool* t = Tool(i); ++i) lstTools->addItem(t->Text());
  // Keeps the selected row where it can. With 4 entries and row 3 selected, deleting one leaves 3
  // entries and row min(3, 2) = 2; with an empty list the row becomes -1, so no tool is selected.
  lstTools->setCurrentRow(std::min(row, lstTools->count() - 1));
  FFilling = filling;
  ToolSelected();
}

// With no tool selected, the fields are cleared and disabled, along with the delete button. They
// are filled under FFilling, because setting the spin boxes emits valueChanged, which would
// otherwise reach ApplyTool and write the shown values back.
void TChartEditorPage::ToolSelected() {
  TAnnotationTool* t = Tool(lstTools->currentRow());
  const bool filling = FFilling;
  FFilling = true;
  edtToolText->setEnabled(t);
  spnToolLeft->setEnabled(t);
  spnToolTop->setEnabled(t);
  btnToolDelete->setEnabled(t);
  edtToolText->setText(t ? t->Text() : QString());
  spnToolLeft->setValue(t ? t->Left() : 0);
  spnToolTop->setValue(t ? t->Top() : 0);
  FFilling = filling;
}

// Writes the text and the position together, whichever field changed, then renames the list entry
// so that it follows the tool's text.
void TChartEditorPage::ApplyTool() {
  if (FFilling) return;
  TAnnotationTool* t = Tool(lstTools->currentRow());
  if (!t) return;
  t->SetText(edtToolText->text());
  t->SetPosition(spnToolLeft->value(), spnToolTop->value());
  if (QListWidgetItem* item = lstTools->currentItem()) item->setText(t->Text());
  SetChanged();
}

TAnnotationTool* TChartEditorPage::AddAnnotation(const QString& sText, int Left, int Top) {
  if (!FDataBase) return nullptr;
  // SetTextFont is applied before the text and position are set. The list is rebuilt and its last
  // row selected, and selecting it loads that entry's fields through currentRowChanged.
  auto* t = FDataBase->Chart()->AddTool<TAnnotationTool>();
  FDataBase->SetTextFont(*t);
  t->SetText(sText);
  t->SetPosition(Left, Top);
  FillTools();
  lstTools->setCurrentRow(lstTools->count() - 1);
  SetChanged();
  return t;
}

// The list index is turned into the chart's own tool index through ToolIndexOf before deleting,
// because the two numberings differ whenever other kinds of tool come before it.
void TChartEditorPage::DeleteAnnotation(int Index) {
  TAnnotationTool* t = Tool(Index);
  if (!t) return;
  TChart* chart = FDataBase->Chart();
  chart->DeleteTool(chart->ToolIndexOf(t));
  FillTools();
  SetChanged();
}

}  // namespace tz8::viewer
