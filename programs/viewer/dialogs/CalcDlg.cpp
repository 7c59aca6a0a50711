/*
 * Builds and runs the integration dialog. Prepare resets every text and control, takes the time
 * range from the first axis and the cross-hair, and fills the list with the qualifying curves,
 * each item keeping its curve index as user data. Execute runs Prepare, centres the dialog on the
 * owner's window and shows it modally. Button1Click, also reached by a double-click in the list,
 * integrates the selected curve over the stored range, reporting progress, while SetBusy locks the
 * controls; Prepare must have run first, since without a database Button1Click does nothing.
 */
#include "CalcDlg.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "DataBase.h"
#include "LanguageText.h"

namespace tz8::viewer {

// The captions are set here and set again on every Prepare.
TfrmCalcDlg::TfrmCalcDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCalcDlg"));
  setMinimumSize(450, 350);
  resize(450, 350);
  auto* layout = new QVBoxLayout(this);

  Panel1 = new QWidget(this);
  auto* top = new QGridLayout(Panel1);
  top->setContentsMargins(0, 0, 0, 0);
  Label1 = new QLabel(Panel1);
  Label2 = new QLabel(Panel1);
  Label3 = new QLabel(Panel1);
  Label4 = new QLabel(Panel1);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label4->setObjectName(QStringLiteral("Label4"));
  top->addWidget(Label1, 0, 0);
  top->addWidget(Label3, 0, 1);
  top->addWidget(Label2, 1, 0);
  top->addWidget(Label4, 1, 1);
  top->setColumnStretch(1, 1);
  Bevel1 = new QFrame(Panel1);
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  top->addWidget(Bevel1, 2, 0, 1, 2);
  Label7 = new QLabel(Panel1);
  top->addWidget(Label7, 3, 0, 1, 2);
  layout->addWidget(Panel1);

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  layout->addWidget(ListBox1, 1);

  Panel2 = new QWidget(this);
  auto* bottom = new QGridLayout(Panel2);
  bottom->setContentsMargins(0, 0, 0, 0);
  Button1 = new QPushButton(Panel2);
  Button1->setObjectName(QStringLiteral("Button1"));
  ProgressBar1 = new QProgressBar(Panel2);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setTextVisible(false);
  Label5 = new QLabel(Panel2);
  Label6 = new QLabel(Panel2);
  Label6->setObjectName(QStringLiteral("Label6"));
  Label6->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = Label6->font();
  bold.setBold(true);
  Label6->setFont(bold);
  Button2 = new QPushButton(Panel2);
  Button2->setObjectName(QStringLiteral("Button2"));
  bottom->addWidget(Button1, 0, 0);
  bottom->addWidget(ProgressBar1, 0, 1, 1, 2);
  bottom->addWidget(Label5, 1, 0);
  bottom->addWidget(Label6, 1, 1);
  bottom->addWidget(Button2, 1, 2);
  bottom->setColumnStretch(1, 1);
  layout->addWidget(Panel2);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  // A double-click on a curve calculates exactly as Button1 does.
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });

  Label1->setText(GetLanguageText(rsCalcBegin));
  Label2->setText(GetLanguageText(rsCalcEnd));
  Label7->setText(GetLanguageText(rsCalcSelectCurve));
  Button1->setText(GetLanguageText(rsCalcCompute));
  Button2->setText(GetLanguageText(rsCalcClose));
  Label5->setText(GetLanguageText(rsCalcResult));
}

bool TfrmCalcDlg::Prepare(TDataBase* DataBase, const TCursorState& CrossHair, bool Flow) {
  FDataBase = DataBase;
  FFlow = Flow;
  setWindowTitle(GetLanguageText(Flow ? rsCalcFlow : rsCalcIntegral));
  // The captions are reloaded on every call, so they follow the current language table rather than
  // the one at construction.
  Label1->setText(GetLanguageText(rsCalcBegin));
  Label2->setText(GetLanguageText(rsCalcEnd));
  Label7->setText(GetLanguageText(rsCalcSelectCurve));
  Button1->setText(GetLanguageText(rsCalcCompute));
  Button2->setText(GetLanguageText(rsCalcClose));
  Label5->setText(GetLanguageText(rsCalcResult));
  Button1->setEnabled(true);
  Button2->setEnabled(true);
  ProgressBar1->setValue(0);
  Label6->clear();
  ListBox1->clear();
  // Without a database the dialog is reset but the range labels and the list stay empty, and false
  // is returned.
  if (!DataBase) return false;

  // Each end of the range comes from the axis limit or from the cross-hair; the labels append the
  // text naming which source was used.
  const TCalcRange range = CalcRange(DataBase->Axis_MinGet(0), DataBase->Axis_MaxGet(0), CrossHair);
  FXMin = range.XMin;
  FXMax = range.XMax;
  Label3->setText(DataBase->GetXValueStr(2, FXMin) + CalcSourceText(range.MinSource));
  Label4->setText(DataBase->GetXValueStr(3, FXMax) + CalcSourceText(range.MaxSource));

  for (int c = 0; c < DataBase->Curve_Count(); ++c) {
    // The flow variant lists only flow curves, the other only active curves. The item keeps c, so
    // the list row need not match the curve index.
    const bool take = Flow ? DataBase->IsFlowCurve(c) : DataBase->Curve_IsActive(c);
    if (!take) continue;
    auto* item = new QListWidgetItem(DataBase->Curve_NameUnitGet(c), ListBox1);
    item->setData(Qt::UserRole, c);
  }
  // An empty list returns false, so Execute never shows the dialog then.
  if (ListBox1->count() == 0) return false;
  ListBox1->setCurrentRow(0);
  return true;
}

bool TfrmCalcDlg::Execute(TDataBase* DataBase, const TCursorState& CrossHair, bool Flow) {
  if (!Prepare(DataBase, CrossHair, Flow)) return false;
  // Centred on the owner's top-level frame. For example, a frame centre of (500, 400) and a
  // 450×350 dialog move it to (275, 225).
  if (QWidget* owner = parentWidget()) {
    const QRect r = owner->window()->frameGeometry();
    move(r.center() - QPoint(width() / 2, height() / 2));
  }
  exec();
  // True whatever button or key closes the dialog.
  return true;
}

// Each true sets an override cursor that the next false restores, so the calls must come in pairs.
void TfrmCalcDlg::SetBusy(bool busy) {
  Panel1->setEnabled(!busy);
  Panel2->setEnabled(!busy);
  Button1->setEnabled(!busy);
  Button2->setEnabled(!busy);
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void TfrmCalcDlg::Button1Click() {
  QListWidgetItem* item = ListBox1->currentItem();
  // Nothing happens without a prepared database or a selected curve.
  if (!FDataBase || !item) return;
  const int curve = item->data(Qt::UserRole).toInt();
  SetBusy(true);
  ProgressBar1->setValue(0);
  // The "?" stays visible during the calculation and remains when it fails.
  Label6->setText(QStringLiteral("?"));
  // Lets the "?", the disabled controls and the wait cursor paint before the computation blocks.
  QCoreApplication::processEvents();
  try {
    // An index that is no longer valid ends in the catch, leaving "?".
    if (!FDataBase->Curve_IsValid(curve)) throw std::out_of_range("curve");
    const double sum = CalcIntegral(*FDataBase->Chart()->Series(curve)->Data(), FXMin, FXMax, [this](int percent) {
      ProgressBar1->setValue(percent);
      QCoreApplication::processEvents();
    });
    // Set to 100 after the call, whatever percentage the callback last reported.
    ProgressBar1->setValue(100);
    QCoreApplication::processEvents();
    Label6->setText(CalcResultText(sum, FFlow, FDataBase->Curve_UnitGet(curve)));
  } catch (...) {
    // the result stays "?"
  }
  // Reached after success and after any exception alike, so the wait cursor is restored in both
  // cases.
  SetBusy(false);
}

void TfrmCalcDlg::Button2Click() { accept(); }

}  // namespace tz8::viewer
