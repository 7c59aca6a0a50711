/*
 * Turns mouse gestures on the chart into axis range changes: a left drag draws a rectangle and
 * zooms the axes it covers, and a right drag scrolls the axes. MouseDown starts a gesture by
 * setting nMode, MouseMove updates it, and MouseUp finishes it and resets nMode to 0. Axis()
 * returns a TAxisState whose references bind to that axis's fixed flag, scroll resolution and undo
 * fields, so writes through it change this object. Zooming and Autoscale save one undo level per
 * axis for ZoomRedo, and scrolling drops it.
 */
#include "ZoomAndScroll.h"

#include <cstdlib>

#include "Chart.h"
#include "CrossHair.h"

namespace tz8::viewer {

using namespace tz8::chart;

// One axis with its fixed flag, scroll resolution and undo values (index 0 left, 1 bottom, 2 right, 3 top).
struct TZoomAndScroll::TAxisState {
  TChartAxis& axis;
  bool& fixed;
  double& res;
  bool& redo;
  bool& redoAuto;
  double& redoMin;
  double& redoMax;
  bool Vertical() const { return !axis.Horizontal(); }
  // Fixed or hidden axes are left alone by both scrolling and zooming.
  bool TakesPart() const { return !fixed && axis.Visible(); }
  void Save() {
    redo = true;
    redoAuto = axis.Automatic();
    redoMin = axis.Minimum();
    redoMax = axis.Maximum();
  }
};

TZoomAndScroll::TAxisState TZoomAndScroll::Axis(int Index) {
  switch (Index) {
    case 0:
      return {FChart->LeftAxis(), FbFixLeft, dResLeft, bRedoLeft, bRedoLeftAuto, dRedoLeftMin, dRedoLeftMax};
    case 1:
      return {FChart->BottomAxis(), FbFixBottom,    dResBottom,    bRedoBottom,
              bRedoBottomAuto,      dRedoBottomMin, dRedoBottomMax};
    case 2:
      return {FChart->RightAxis(), FbFixRight, dResRight, bRedoRight, bRedoRightAuto, dRedoRightMin, dRedoRightMax};
    default:
      return {FChart->TopAxis(), FbFixTop, dResTop, bRedoTop, bRedoTopAuto, dRedoTopMin, dRedoTopMax};
  }
}

TZoomAndScroll::TZoomAndScroll(TChart* Chart, TCrossHair* CrossHair) : FCrossHair(CrossHair), FChart(Chart) {}

// Both sides must exceed 9 pixels; a smaller drag counts as a click and zooms nothing.
bool TZoomAndScroll::RectBigEnough() const { return std::abs(P1.x() - P0.x()) > 9 && std::abs(P1.y() - P0.y()) > 9; }

void TZoomAndScroll::EraseRect() {
  // It notifies only when a rectangle was shown, so repeated erasing triggers no extra repaint.
  if (!bRectVisible) return;
  bRectVisible = false;
  if (OnRectChanged) OnRectChanged();
}

bool TZoomAndScroll::MouseDown(TMouseButton Button, int iX, int iY) {
  if (Button == TMouseButton::mbLeft) {
    nMode = 1;
    P0 = P1 = QPoint(iX, iY);
    bRectValid = false;
    EraseRect();
    if (FCrossHair) FCrossHair->SetZoomRect(true, iX, iY);
    return false;
  }
  if (Button == TMouseButton::mbRight) {
    nMode = 2;
    bScrolled = false;
    P0 = QPoint(iX, iY);
    const QRect r = FChart->ChartRect();
    const double height = r.bottom() - r.top();
    const double width = r.left() - r.right();
    for (int i = 0; i < 4; ++i) {
      TAxisState a = Axis(i);
      const double span = a.axis.Maximum() - a.axis.Minimum();
      const double len = a.Vertical() ? height : width;
      // res is axis units per pixel; for example, a range of 0..100 over a plot 200 pixels high
      // gives 0.5. Width is taken as left minus right, so horizontal resolutions have the opposite
      // sign to vertical ones. A zero-length plot gives 0, which means no scrolling.
      a.res = len != 0 ? span / len : 0;
    }
  }
  return false;
}

bool TZoomAndScroll::MouseMove(int iX, int iY) {
  if (nMode == 1) {
    P1 = QPoint(iX, iY);
    bRectVisible = true;
    bRectValid = true;
    if (OnRectChanged) OnRectChanged();
    if (FCrossHair) FCrossHair->DispZoomRect(iX, iY);
    return false;
  }
  if (nMode == 2) {
    bool any = false;
    for (int i = 0; i < 4; ++i) any = any || Axis(i).TakesPart();
    if (!any) return false;
    bScrolled = true;
    const bool repaint = FChart->AutoRepaint();
    FChart->SetAutoRepaint(false);  // one redraw for all axes
    for (int i = 0; i < 4; ++i) {
      TAxisState a = Axis(i);
      if (!a.TakesPart()) continue;
      const int d = a.Vertical() ? iY - P0.y() : iX - P0.x();
      a.axis.Scroll(d * a.res);
    }
    FChart->SetAutoRepaint(repaint);
    // Resetting P0 makes each move scroll by the distance since the previous event, not since the
    // press.
    P0 = QPoint(iX, iY);
    // A scroll moves the ranges away from what the undo values describe, so undo is dropped for
    // all axes.
    bRedoLeft = bRedoRight = bRedoTop = bRedoBottom = false;
    return true;
  }
  return false;
}

bool TZoomAndScroll::MouseUp(TMouseButton Button, int iX, int iY) {
  if (nMode == 1 && Button == TMouseButton::mbLeft) {
    if (FCrossHair) FCrossHair->SetZoomRect(false, 0, 0);
    nMode = 0;
    if (!bRectVisible) return false;
    // An empty FChartBounds accepts any release point.
    const bool inside = FChartBounds.isEmpty() || FChartBounds.contains(iX, iY);
    if (!RectBigEnough() || !inside) {
      EraseRect();
      return false;
    }
    const QRect plot = FChart->ChartRect();
    // A rectangle reaching from above the plot to below it excludes the vertical axes, so only the
    // horizontal ones zoom; a rectangle spanning the plot sideways does the same for the
    // horizontal axes.
    const bool spansVert =
        (P0.y() < plot.top() && P1.y() > plot.bottom()) || (P1.y() < plot.top() && P0.y() > plot.bottom());
    const bool spansHorz =
        (P0.x() < plot.left() && P1.x() > plot.right()) || (P1.x() < plot.left() && P0.x() > plot.right());
    bool part[4];
    bool any = false;
    for (int i = 0; i < 4; ++i) {
      TAxisState a = Axis(i);
      part[i] = a.TakesPart() && !(a.Vertical() ? spansVert : spansHorz);
      any = any || part[i];
    }
    if (!any) {
      EraseRect();
      return false;
    }
    auto clip = [&plot](QPoint p) {
      return QPoint(std::clamp(p.x(), plot.left(), plot.right()), std::clamp(p.y(), plot.top(), plot.bottom()));
    };
    // The corners are clipped to the plot so that the new ranges stay inside the current ones.
    const QPoint c0 = clip(P0);
    const QPoint c1 = clip(P1);
    // the values at both corners before any axis changes
    double v0[4], v1[4];
    for (int i = 0; i < 4; ++i) {
      TAxisState a = Axis(i);
      v0[i] = a.axis.CalcPosPoint(a.Vertical() ? c0.y() : c0.x());
      v1[i] = a.axis.CalcPosPoint(a.Vertical() ? c1.y() : c1.x());
    }
    for (int i = 0; i < 4; ++i) {
      TAxisState a = Axis(i);
      // Axes that are not zoomed lose their undo, so ZoomRedo restores only this zoom.
      if (part[i]) {
        a.Save();
      } else {
        a.redo = false;
      }
    }
    const bool repaint = FChart->AutoRepaint();
    FChart->SetAutoRepaint(false);
    for (int i = 0; i < 4; ++i) {
      if (part[i]) Axis(i).axis.SetMinMax(v0[i], v1[i]);
    }
    FChart->SetAutoRepaint(repaint);
    // the chart's redraw after the range change removes the rectangle
    bRectVisible = false;
    if (OnRectChanged) OnRectChanged();
    return true;
  }
  if (nMode == 2 && Button == TMouseButton::mbRight) {
    nMode = 0;
    // This is true only when the right drag actually scrolled.
    return bScrolled;
  }
  return false;
}

void TZoomAndScroll::ZoomRedo() {
  const bool repaint = FChart->AutoRepaint();
  FChart->SetAutoRepaint(false);
  for (int i = 0; i < 4; ++i) {
    TAxisState a = Axis(i);
    if (!a.redo) continue;
    a.redo = false;
    // An axis that was automatic goes back to automatic, with round limits for vertical ones; the
    // others get their saved range. Clearing redo keeps undo to a single step.
    if (a.redoAuto) {
      a.axis.SetAutomatic(true);
      if (a.Vertical()) a.axis.SetRoundLimits(true);
    } else {
      a.axis.SetMinMax(a.redoMin, a.redoMax);
    }
  }
  FChart->SetAutoRepaint(repaint);
}

bool TZoomAndScroll::IsZoomRedoPossible() const { return bRedoLeft || bRedoRight || bRedoTop || bRedoBottom; }

void TZoomAndScroll::Autoscale(bool bWithFixedAxes) {
  // With bWithFixedAxes every axis is unfixed first, so all four take part.
  if (bWithFixedAxes) ClearFixed();
  const bool repaint = FChart->AutoRepaint();
  FChart->SetAutoRepaint(false);
  for (int i = 0; i < 4; ++i) {
    TAxisState a = Axis(i);
    // Fixed axes keep their range and lose their undo.
    if (a.fixed) {
      a.redo = false;
      continue;
    }
    // the held automatic flag stays as it was: an undo restores the range only where it was off
    a.redo = true;
    a.redoMin = a.axis.Minimum();
    a.redoMax = a.axis.Maximum();
    a.axis.SetAutomatic(true);
    if (a.Vertical()) a.axis.SetRoundLimits(true);
  }
  FChart->SetAutoRepaint(repaint);
}

void TZoomAndScroll::ClearFixed() { FbFixLeft = FbFixBottom = FbFixRight = FbFixTop = false; }

bool TZoomAndScroll::IsFixed() const { return FbFixLeft || FbFixBottom || FbFixRight || FbFixTop; }

}  // namespace tz8::viewer
