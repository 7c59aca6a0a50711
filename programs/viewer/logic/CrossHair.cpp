/*
 * Manages two cursor tools added to the model's chart and the six readout texts. SetCursor ties a
 * cursor to the first active curve on the chosen side, places it at one or two thirds of the axes
 * and refreshes. Each cursor move calls CursorChange, which rewrites that cursor's readouts and,
 * when both cursors are on, the differences. While a zoom rectangle is shown, cursor moves leave
 * the readouts alone, and SetZoomRect and DispZoomRect write the rectangle's corners instead.
 * Readout changes are reported through OnLabelsChanged.
 */
#include "CrossHair.h"

#include "Chart.h"
#include "DataBase.h"
#include "NumberFormat.h"

namespace tz8::viewer {

using namespace tz8::chart;

namespace {

// Curve values are always formatted with a point as the decimal separator.
QString FormatY(const QString& format, double value) { return FormatCurveValue(format, value, u'.'); }

}  // namespace

// DataBase is dereferenced at once, so it must be non-null and already have its chart.
TCrossHair::TCrossHair(TDataBase* DataBase) : FDataBase(DataBase) {
  TChart* chart = FDataBase->Chart();
  FCursor0 = chart->AddTool<TCursorTool>();
  FCursor1 = chart->AddTool<TCursorTool>();
  FCursor0->SetPen({clBlack, 2, TPenStyle::psDash, true});
  FCursor1->SetPen({clBlack, 2, TPenStyle::psDashDotDot, true});
  for (TCursorTool* c : {FCursor0, FCursor1}) {
    c->SetActive(false);
    c->SetSnap(false);
    // The handler captures this, so cursor moves report to this object until the destructor
    // deletes the tools.
    c->OnChange = [this](TCursorTool& sender, double x, double y) { CursorChange(sender, x, y); };
  }
  Refresh();
}

TCrossHair::~TCrossHair() {
  TChart* chart = FDataBase->Chart();
  // The index is looked up again for each tool because deleting one tool can shift the others.
  for (TCursorTool* c : {FCursor1, FCursor0}) {
    const int i = chart->ToolIndexOf(c);
    if (i >= 0) chart->DeleteTool(i);
  }
}

bool TCrossHair::IsActive(int iIndex) const {
  // Selection 0 needs a curve on axis 1 (left) and selection 1 a curve on axis 2 (right).
  if (iIndex == 0) return FDataBase->IsUsedAxis(1);
  if (iIndex == 1) return FDataBase->IsUsedAxis(2);
  return false;
}

int TCrossHair::GetActive(int nCursor) const {
  if (nCursor == 0) return nCursor0;
  if (nCursor == 1) return nCursor1;
  return -1;
}

void TCrossHair::SetCursor(int nCursor, int nSelect) {
  if (nCursor != 0 && nCursor != 1) return;
  // A side without a drawn curve turns the request into switching the cursor off.
  if (!IsActive(nSelect)) nSelect = -1;
  TCursorTool* cursor = Cursor(nCursor);
  int& state = nCursor == 0 ? nCursor0 : nCursor1;
  if (nSelect < 0) {
    cursor->SetActive(false);
    state = -1;
    // A cursor that is being dragged is released when it is switched off.
    if (FDragCursor == cursor) EndDrag();
    cursor->SetXValue(cursor->XValue() - 1);
  } else {
    TChart* chart = FDataBase->Chart();
    const TVertAxis side = nSelect == 0 ? TVertAxis::aLeftAxis : TVertAxis::aRightAxis;
    TChartSeries* series = nullptr;
    // Only the first Curve_Count series are searched. The cursor follows the first active one on
    // that side, or no series when none is found.
    for (int i = 0; i < FDataBase->Curve_Count() && !series; ++i) {
      TChartSeries* s = chart->Series(i);
      if (s->Active() && s->VertAxis() == side) series = s;
    }
    cursor->SetSeries(series);
    cursor->SetSnap(false);
    state = 0;
    cursor->SetActive(true);
    // Cursor 1 goes to one third and cursor 2 to two thirds of both axes. Example: a bottom axis
    // of 0..90 gives X 30 and X 60.
    const double part = nCursor == 0 ? 1.0 / 3 : 2.0 / 3;
    const TChartAxis& bottom = chart->BottomAxis();
    const TChartAxis& vert = nSelect == 0 ? chart->LeftAxis() : chart->RightAxis();
    const double x = bottom.Minimum() + (bottom.Maximum() - bottom.Minimum()) * part;
    const double y = vert.Minimum() + (vert.Maximum() - vert.Minimum()) * part;
    cursor->SetXValue(x);
    cursor->SetXValue(x);
    cursor->SetYValue(y);
    cursor->SetYValue(y);
  }
  Refresh();
}

bool TCrossHair::IsClicked(int X, int Y) const {
  for (const TCursorTool* c : {FCursor0, FCursor1}) {
    if (c->Active() && c->Clicked(X, Y) != TCursorClicked::ccNone) return true;
  }
  return false;
}

bool TCrossHair::BeginDrag(int X, int Y) {
  FDragCursor = nullptr;
  for (TCursorTool* c : {FCursor1, FCursor0}) {  // cursor 2 is drawn on top
    if (!c->Active()) continue;
    const TCursorClicked part = c->Clicked(X, Y);
    if (part == TCursorClicked::ccNone) continue;
    FDragCursor = c;
    FDragPart = part;
    return true;
  }
  return false;
}

void TCrossHair::DragTo(int X, int Y) {
  if (!FDragCursor) return;
  TChart* chart = FDataBase->Chart();
  double x = FDragCursor->XValue();
  double y = FDragCursor->YValue();
  // A hit on the vertical line moves X only, a hit on the horizontal line moves Y only, and a hit
  // on the crossing moves both. Y moves only when the cursor has a vertical axis.
  if (FDragPart != TCursorClicked::ccHorizontal) x = chart->BottomAxis().CalcPosPoint(X);
  if (FDragPart != TCursorClicked::ccVertical && FDragCursor->VertAxis()) y = FDragCursor->VertAxis()->CalcPosPoint(Y);
  FDragCursor->SetXY(x, y);
}

void TCrossHair::SetWidth(int nCursor, int nWidth) {
  TCursorTool* cursor = nCursor == 0 ? FCursor0 : FCursor1;
  TChartPen pen = cursor->Pen();
  // Example: width number 3 gives a pen width of 5. Negative numbers give 2, and numbers above 9
  // give 11.
  if (nWidth < 0) {
    pen.Width = 2;
  } else if (nWidth <= 9) {
    pen.Width = nWidth + 2;
  } else {
    pen.Width = 11;
  }
  cursor->SetPen(pen);
}

int TCrossHair::GetWidth(int nCursor) const {
  const int w = (nCursor == 0 ? FCursor0 : FCursor1)->Pen().Width;
  // Reverses SetWidth: a pen width of 5 gives 3, widths below 2 give 0, and widths above 11 give
  // 9.
  if (w < 2) return 0;
  if (w <= 11) return w - 2;
  return 9;
}

void TCrossHair::SetCursorPrintColor(bool bOn) {
  for (TCursorTool* c : {FCursor0, FCursor1}) {
    TChartPen pen = c->Pen();
    // The print colour makes both cursors mid grey; otherwise they are black.
    pen.Color = bOn ? RGBColor(128, 128, 128) : clBlack;
    c->SetPen(pen);
  }
}

void TCrossHair::CursorChange(TCursorTool& Sender, double X, double Y) {
  // While a zoom rectangle is shown, the readouts belong to it; FXValue0 and FXValue1 are not
  // updated either.
  if (FbDispZoomRect) return;
  if (&Sender == FCursor0) {
    FXValue0 = X;
    if (nCursor0 == 0) {
      SetLabel(0, QStringLiteral("X1=") + FDataBase->GetXValueStr(2, X));
      SetLabel(1, QStringLiteral("Y1=") + FormatY(FDataBase->Cursor_FormatGet(1), Y));
    }
  } else if (&Sender == FCursor1) {
    FXValue1 = X;
    if (nCursor1 == 0) {
      SetLabel(2, QStringLiteral("X2=") + FDataBase->GetXValueStr(3, X));
      SetLabel(3, QStringLiteral("Y2=") + FormatY(FDataBase->Cursor_FormatGet(3), Y));
    }
  }
  if (nCursor0 == 0 && nCursor1 == 0) {
    // The differences use both tools' current positions, so they are right whichever cursor moved.
    SetLabel(4, QStringLiteral("X2-X1=") + FDataBase->GetXValueStr(4, FCursor1->XValue() - FCursor0->XValue()));
    // Y2-Y1 is formatted with the same format as Y1.
    SetLabel(
        5, QStringLiteral("Y2-Y1=") + FormatY(FDataBase->Cursor_FormatGet(1), FCursor1->YValue() - FCursor0->YValue()));
  }
  LabelsChanged();
}

int TCrossHair::ZoomAxis() const {
  if (FDataBase->IsUsedAxis(1)) return 1;
  if (FDataBase->IsUsedAxis(2)) return 2;
  return 0;
}

void TCrossHair::SetZoomRect(bool bActive, int x, int y) {
  if (!bActive) {
    FbDispZoomRect = false;
    Refresh();
    return;
  }
  FbDispZoomRect = true;
  const int axis = ZoomAxis();
  // With no curve on either axis, zoom mode is still entered, but no corner is written.
  if (axis == 0) return;
  TChart* chart = FDataBase->Chart();
  const TChartAxis& vert = axis == 1 ? chart->LeftAxis() : chart->RightAxis();
  // The first corner is kept in axis units so that DispZoomRect can show the rectangle's size.
  FZoomX0 = chart->BottomAxis().CalcPosPoint(x);
  FZoomY0 = vert.CalcPosPoint(y);
  SetLabel(0, QStringLiteral("X1=") + FDataBase->GetXValueStr(0, FZoomX0));
  SetLabel(1, QStringLiteral("Y1=") + FormatY(FDataBase->Axis_FormatGet(axis), FZoomY0));
  LabelsChanged();
}

void TCrossHair::DispZoomRect(int x, int y) {
  const int axis = ZoomAxis();
  if (axis == 0) return;
  TChart* chart = FDataBase->Chart();
  const TChartAxis& vert = axis == 1 ? chart->LeftAxis() : chart->RightAxis();
  const double X = chart->BottomAxis().CalcPosPoint(x);
  const double Y = vert.CalcPosPoint(y);
  const QString format = FDataBase->Axis_FormatGet(axis);
  SetLabel(2, QStringLiteral("X2=") + FDataBase->GetXValueStr(0, X));
  SetLabel(3, QStringLiteral("Y2=") + FormatY(format, Y));
  // The differences are measured from the first corner set by SetZoomRect.
  SetLabel(4, QStringLiteral("X2-X1=") + FDataBase->GetXValueStr(5, X - FZoomX0));
  SetLabel(5, QStringLiteral("Y2-Y1=") + FormatY(format, Y - FZoomY0));
  LabelsChanged();
}

void TCrossHair::Refresh() {
  // Cursors that are off get their bare captions back; the difference readouts are reset only when
  // both cursors are off.
  if (nCursor0 != 0) {
    SetLabel(0, QStringLiteral("X1="));
    SetLabel(1, QStringLiteral("Y1="));
  }
  if (nCursor1 != 0) {
    SetLabel(2, QStringLiteral("X2="));
    SetLabel(3, QStringLiteral("Y2="));
  }
  if (nCursor0 != 0 && nCursor1 != 0) {
    SetLabel(4, QStringLiteral("X2-X1="));
    SetLabel(5, QStringLiteral("Y2-Y1="));
  }
  // with both cursors on, the readouts show the cursors again (after a zoom rectangle)
  if (!FbDispZoomRect && (nCursor0 == 0 || nCursor1 == 0)) {
    // Each cursor that is on rewrites its readouts from its current position, and this also
    // rewrites the differences when both are on.
    if (nCursor0 == 0) CursorChange(*FCursor0, FCursor0->XValue(), FCursor0->YValue());
    if (nCursor1 == 0) CursorChange(*FCursor1, FCursor1->XValue(), FCursor1->YValue());
  }
  LabelsChanged();
}

// Index must be 0..5, since std::array's operator[] does no range check.
void TCrossHair::SetLabel(int Index, const QString& Text) { FLabels[Index] = Text; }

void TCrossHair::LabelsChanged() {
  // Fired once after each batch of readout changes, not after each label.
  if (OnLabelsChanged) OnLabelsChanged();
}

}  // namespace tz8::viewer
