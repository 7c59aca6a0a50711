#pragma once
// The rules of the statistics and limit-time windows: results per shown curve over the visible part of the time
// axis, recomputed only when the shown curves or the visible range changed. The results go into the display
// settings' curves (where the report takes them) and into rows of three texts (curve, parameter, value) that the
// windows list.
//
// The visible points of a curve are found by binary search on its ascending x values, so a check costs a few
// comparisons per curve whatever the file's size; only a real change walks the visible points.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

#include "SeriesData.h"

namespace tz8::viewer {

class TDataBase;

struct TCalcRow {
  QString Curve;
  QString Parameter;
  QString Value;
};

// The first and last index of the points with xMin <= x <= xMax; false when there is none.
bool VisibleIndexRange(const chart::TSeriesData& data, double xMin, double xMax, int& first, int& last);

// The duration text of a number of days: whole days, "+", and the time of day "HH:mm:ss" (0+01:30:00).
QString FormatDuration(double days);

// Where a tool window of the given size opens beside the viewer: its top-left corner at (viewer left + width + dx,
// viewer top + dy), moved left and up as far as needed to lie wholly on the screen's available area (at its left
// and top edge when the window is larger than the area).
QPoint ToolWindowPosition(const QRect& screen, const QRect& viewer, const QSize& window, int dx, int dy);
// The position nearest to the window's own at which it lies wholly on the screen's available area (as above).
QPoint OnScreenPosition(const QRect& screen, const QRect& window);

class TViewCalcBase {
 public:
  virtual ~TViewCalcBase() = default;

  TDataBase* DataBase = nullptr;
  int Cnt1 = 0;  // ReCalc calls
  int Cnt2 = 0;  // actual recomputations

  // Forgets the state of the last recomputation (the next ReCalc recomputes) and the rows.
  void Clear();
  // Recomputes when something changed; true when it did.
  bool ReCalc();
  const std::vector<TCalcRow>& Rows() const { return FRows; }
  // "Cnt1:Cnt2" for the diagnosis label.
  QString DiagnosisText() const;

 protected:
  // The flag of a curve compared between recomputations.
  virtual bool CurveFlag(int curve) const = 0;
  // Computes one curve, stores its results and adds its rows; answers the result code.
  virtual int CalcCurve(int curve) = 0;
  bool IsChanged();

  std::vector<TCalcRow> FRows;

 private:
  std::vector<bool> FChannels;
  double FXMin = 0;
  double FXMax = 0;
};

// Minimum, maximum, average and sample standard deviation of every shown curve.
class TViewCalcStatistics : public TViewCalcBase {
 protected:
  bool CurveFlag(int curve) const override;
  // 0 no visible point, 1 one point, 2 full result.
  int CalcCurve(int curve) override;
};

// Time out of and within the limits of every shown curve that has a limit mode.
class TViewCalcLimit : public TViewCalcBase {
 protected:
  bool CurveFlag(int curve) const override;
  // 0 no limit mode or fewer than two visible points, 1 computed.
  int CalcCurve(int curve) override;
};

}  // namespace tz8::viewer
