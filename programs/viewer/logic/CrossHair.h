#pragma once
// TCrossHair: the two free cross-hair cursors of the viewer's chart and their six readouts (X and Y of cursor 1,
// X and Y of cursor 2, and the differences). While a zoom rectangle is drawn the readouts show its corners and size
// instead. The readouts are plain texts here; the window shows them in its labels whenever OnLabelsChanged fires.
//
// The cursors are cursor tools of the model's chart; their moves are overlay changes of the chart (the widget
// redraws only its overlay layer, never the curves under it).
#include <QString>
#include <array>
#include <functional>

#include "ChartTools.h"

namespace tz8::viewer {

class TDataBase;

class TCrossHair {
 public:
  explicit TCrossHair(TDataBase* DataBase);
  ~TCrossHair();
  TCrossHair(const TCrossHair&) = delete;
  TCrossHair& operator=(const TCrossHair&) = delete;

  // nCursor 0 or 1; nSelect 0 left axis, 1 right axis, anything else off.
  void SetCursor(int nCursor, int nSelect);
  int GetActive(int nCursor) const;
  // 0: a curve is drawn on the left axis; 1: on the right axis.
  bool IsActive(int iIndex) const;
  // Either active cursor has a line within 3 pixels of the chart pixel.
  bool IsClicked(int X, int Y) const;
  bool IsVisible() const { return nCursor0 == 0 || nCursor1 == 0; }
  // Width number 0..9 (pen width number + 2, clamped to 2..11).
  void SetWidth(int nCursor, int nWidth);
  int GetWidth(int nCursor) const;
  void SetCursorPrintColor(bool bOn);
  void SetZoomRect(bool bActive, int x, int y);
  void DispZoomRect(int x, int y);
  void Refresh();
  void Repaint() {}

  // Dragging a cursor with the mouse: BeginDrag takes the cursor under the pixel (false when none is hit), DragTo
  // moves the hit line(s) to the pixel, EndDrag ends it.
  bool BeginDrag(int X, int Y);
  void DragTo(int X, int Y);
  void EndDrag() { FDragCursor = nullptr; }
  bool Dragging() const { return FDragCursor != nullptr; }

  // The readouts: 0 X1, 1 Y1, 2 X2, 3 Y2, 4 X2-X1, 5 Y2-Y1.
  const QString& Label(int Index) const { return FLabels[Index]; }
  std::function<void()> OnLabelsChanged;

  chart::TCursorTool* Cursor(int nCursor) const { return nCursor == 0 ? FCursor0 : FCursor1; }

  double FXValue0 = 0;  // last X reported by cursor 1 (seconds)
  double FXValue1 = 0;  // last X reported by cursor 2

 private:
  void CursorChange(chart::TCursorTool& Sender, double X, double Y);
  // The vertical axis of the zoom readouts: 1 left, 2 right, 0 none.
  int ZoomAxis() const;
  void SetLabel(int Index, const QString& Text);
  void LabelsChanged();

  bool FbDispZoomRect = false;
  double FZoomX0 = 0;
  double FZoomY0 = 0;
  TDataBase* FDataBase;
  std::array<QString, 6> FLabels;
  chart::TCursorTool* FCursor0 = nullptr;
  chart::TCursorTool* FCursor1 = nullptr;
  int nCursor0 = -1;
  int nCursor1 = -1;
  chart::TCursorTool* FDragCursor = nullptr;
  chart::TCursorClicked FDragPart = chart::TCursorClicked::ccNone;
};

}  // namespace tz8::viewer
