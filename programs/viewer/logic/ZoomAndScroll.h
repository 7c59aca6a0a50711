#pragma once
// TZoomAndScroll: zoom into a rectangle drawn with the left mouse button, shift the axes while the right mouse
// button is dragged, undo the last zoom or autoscale in one step, and leave fixed (and hidden) axes alone. It works
// on the chart model's pixel/value mapping only; the rectangle being drawn is state here (RectVisible, Rect,
// RectRed) that the window draws on the chart widget's overlay layer whenever OnRectChanged fires.
#include <QPoint>
#include <QRect>
#include <functional>

namespace tz8::chart {
class TChart;
class TChartAxis;
}  // namespace tz8::chart

namespace tz8::viewer {

class TCrossHair;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

class TZoomAndScroll {
 public:
  TZoomAndScroll(chart::TChart* Chart, TCrossHair* CrossHair);

  bool MouseDown(TMouseButton Button, int iX, int iY);
  bool MouseMove(int iX, int iY);
  // True when the axes changed.
  bool MouseUp(TMouseButton Button, int iX, int iY);
  void ZoomRedo();
  bool IsZoomRedoPossible() const;
  void Autoscale(bool bWithFixedAxes);
  void ClearFixed();
  bool IsFixed() const;

  bool bFixLeft() const { return FbFixLeft; }
  bool bFixRight() const { return FbFixRight; }
  bool bFixTop() const { return FbFixTop; }
  bool bFixBottom() const { return FbFixBottom; }
  void SetbFixLeft(bool v) { FbFixLeft = v; }
  void SetbFixRight(bool v) { FbFixRight = v; }
  void SetbFixTop(bool v) { FbFixTop = v; }
  void SetbFixBottom(bool v) { FbFixBottom = v; }

  // The chart's bounds in the same pixels as the plot rectangle (the whole chart widget); a release outside them
  // zooms nothing. Empty: every point counts as inside.
  void SetChartBounds(const QRect& r) { FChartBounds = r; }

  // The rectangle being drawn.
  bool RectVisible() const { return bRectVisible; }
  QRect Rect() const { return QRect(P0, P1).normalized(); }
  // Red while the rectangle is not wider and higher than 9 pixels (it would zoom nothing), black otherwise.
  bool RectRed() const { return !RectBigEnough(); }
  int Mode() const { return nMode; }
  std::function<void()> OnRectChanged;

 private:
  struct TAxisState;
  TAxisState Axis(int Index);
  bool RectBigEnough() const;
  void EraseRect();

  TCrossHair* FCrossHair;
  chart::TChart* FChart;
  int nMode = 0;
  bool bScrolled = false;
  bool FbFixLeft = false;
  bool FbFixBottom = false;
  bool FbFixRight = false;
  bool FbFixTop = false;
  bool bRectVisible = false;
  bool bRectValid = false;
  QPoint P0;
  QPoint P1;
  double dResLeft = 0, dResBottom = 0, dResRight = 0, dResTop = 0;
  bool bRedoLeft = false, bRedoRight = false, bRedoTop = false, bRedoBottom = false;
  bool bRedoLeftAuto = false, bRedoRightAuto = false, bRedoTopAuto = false, bRedoBottomAuto = false;
  double dRedoLeftMin = 0, dRedoLeftMax = 0, dRedoRightMin = 0, dRedoRightMax = 0, dRedoTopMin = 0, dRedoTopMax = 0,
         dRedoBottomMin = 0, dRedoBottomMax = 0;
  QRect FChartBounds;
};

}  // namespace tz8::viewer
