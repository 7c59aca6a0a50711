/*
 * Computes per-curve results over the visible bottom-axis range for the statistics and limit
 * windows. ReCalc asks IsChanged, which compares each curve's flag and the axis range with the
 * values stored at its last call. Only on a change does ReCalc clear the rows and run the
 * subclass's CalcCurve for every active curve. CalcCurve writes numbers and texts into the curve's
 * display settings and appends rows.
 */
#include "ViewCalc.h"

#include <algorithm>
#include <cmath>

#include "DataBase.h"
#include "LanguageText.h"
#include "NumberFormat.h"

namespace tz8::viewer {

bool VisibleIndexRange(const chart::TSeriesData& data, double xMin, double xMax, int& first, int& last) {
  first = data.LowerBound(xMin);
  last = data.UpperBound(xMax) - 1;
  // The check against Count covers a range that starts beyond the last point; last >= first covers
  // a range that contains no point.
  return first < data.Count() && last >= first;
}

QPoint ToolWindowPosition(const QRect& screen, const QRect& viewer, const QSize& window, int dx, int dy) {
  return OnScreenPosition(screen, QRect(QPoint(viewer.left() + viewer.width() + dx, viewer.top() + dy), window));
}

QPoint OnScreenPosition(const QRect& screen, const QRect& window) {
  // Clamping to the far edge first and then to the near edge lets the left or top edge win for an
  // oversized window. Example: a screen 1920 wide at 0 and a window 400 wide at x 1800 give
  // min(1800, 1520) = 1520.
  return {std::max(screen.left(), std::min(window.left(), screen.left() + screen.width() - window.width())),
          std::max(screen.top(), std::min(window.top(), screen.top() + screen.height() - window.height()))};
}

QString FormatDuration(double days) { return TDataBase::RelTimeStr(3, days); }

void TViewCalcBase::Clear() {
  FChannels.clear();
  FRows.clear();
}

QString TViewCalcBase::DiagnosisText() const { return QStringLiteral("%1:%2").arg(Cnt1).arg(Cnt2); }

bool TViewCalcBase::IsChanged() {
  if (!DataBase) return false;
  bool changed = false;
  const int n = DataBase->Curve_Count();
  // A different curve count (the first call, or any call after Clear while curves exist) resets
  // the stored flags and range and counts as a change.
  if (static_cast<int>(FChannels.size()) != n) {
    FChannels.assign(n, false);
    for (int i = 0; i < n; ++i) FChannels[i] = CurveFlag(i);
    FXMin = DataBase->Axis_MinGet(0);
    FXMax = DataBase->Axis_MaxGet(0);
    changed = true;
  }
  for (int i = 0; i < n; ++i) {
    const bool flag = CurveFlag(i);
    if (flag != FChannels[i]) changed = true;
    FChannels[i] = flag;
  }
  const double xMin = DataBase->Axis_MinGet(0);
  const double xMax = DataBase->Axis_MaxGet(0);
  if (xMin != FXMin || xMax != FXMax) changed = true;
  // The stored state is updated on every call, so a change is reported once, and the next call
  // with the same state returns false.
  FXMin = xMin;
  FXMax = xMax;
  return changed;
}

bool TViewCalcBase::ReCalc() {
  ++Cnt1;
  if (!IsChanged()) return false;
  ++Cnt2;
  FRows.clear();
  for (int i = 0; i < DataBase->Curve_Count(); ++i) {
    if (DataBase->Curve_IsActive(i)) CalcCurve(i);
  }
  return true;
}

// ----- statistics -----

bool TViewCalcStatistics::CurveFlag(int curve) const { return DataBase->Curve_IsActive(curve); }

int TViewCalcStatistics::CalcCurve(int curve) {
  const chart::TSeriesData& data = *DataBase->Chart()->Series(curve)->Data();
  double min = 0, max = 0, avg = 0, std = 0;
  int result = 0;
  int first = 0, last = -1;
  if (VisibleIndexRange(data, DataBase->Axis_MinGet(0), DataBase->Axis_MaxGet(0), first, last)) {
    if (first == last) {
      min = max = avg = data.Y(first);
      result = 1;
    } else {
      // Sums of the values less the first one: the same formula, without losing digits to large offsets.
      const double base = data.Y(first);
      double sum = 0, sumSq = 0;
      float lo = static_cast<float>(base), hi = lo;
      int i = first;
      while (i <= last) {
        // Points are stored in chunks. The high bits of the index pick the chunk and the low bits
        // the offset, and k1 stops at the chunk's end or at last, whichever comes first.
        const int c = i >> chart::cChunkBits;
        const int k0 = i & chart::cChunkMask;
        const int k1 = std::min(data.ChunkSize(c) - 1, k0 + (last - i));
        const float* y = data.ChunkY(c);
        for (int k = k0; k <= k1; ++k) {
          const float v = y[k];
          if (v < lo) lo = v;
          if (v > hi) hi = v;
          const double d = static_cast<double>(v) - base;
          sum += d;
          sumSq += d * d;
        }
        i += k1 - k0 + 1;
      }
      const double n = last - first + 1;
      min = lo;
      max = hi;
      avg = base + sum / n;
      // This is the sample variance of the offsets, which equals that of the values. Example: 10,
      // 12, 14 with base 10 give sum 6, sumSq 20 and n 3, so avg is 12, the radicand is (60 - 36)
      // / 6 = 4 and std is 2.
      const double radicand = (n * sumSq - sum * sum) / (n * (n - 1));
      std = radicand > 0 ? std::sqrt(radicand) : 0;
      result = 2;
    }
  }
  TMseSettingsCurve* cfg = DataBase->Settings().CurveList.Items(curve);
  QString sMin, sMax, sAvg, sStd;
  if (result >= 1) {
    const QString format = DataBase->Curve_FormatGet(curve);
    sMin = FormatCurveValue(format, min, u'.');
    sMax = FormatCurveValue(format, max, u'.');
    sAvg = FormatCurveValue(format, avg, u'.');
    if (result == 2) sStd = FormatFloat(QStringLiteral("0.00000E+00"), std, u'.');
  }
  // The settings are written even when result is 0, so a curve without visible points gets zeros,
  // empty texts and ShowCalc 0.
  if (cfg) {
    cfg->Min = min;
    cfg->Max = max;
    cfg->Avg = avg;
    cfg->Std = std;
    cfg->SMin = sMin;
    cfg->SMax = sMax;
    cfg->SAvg = sAvg;
    cfg->SStd = sStd;
    cfg->ShowCalc = result;
  }
  // Only the first of the four rows carries the curve name. A single point leaves the deviation
  // text empty.
  if (result >= 1) {
    FRows.push_back({DataBase->Curve_NameUnitGet(curve), GetLanguageText(rsViewCalcMinimum), sMin});
    FRows.push_back({QString(), GetLanguageText(rsViewCalcMaximum), sMax});
    FRows.push_back({QString(), GetLanguageText(rsViewCalcAverage), sAvg});
    FRows.push_back({QString(), GetLanguageText(rsViewCalcStdDev), sStd});
  }
  return result;
}

// ----- limit time -----

bool TViewCalcLimit::CurveFlag(int curve) const {
  if (!DataBase->Curve_IsActive(curve)) return false;
  const TMseSettingsCurve* cfg = DataBase->Settings().CurveList.Items(curve);
  return cfg && cfg->LAlarm.Value != 0;
}

int TViewCalcLimit::CalcCurve(int curve) {
  TMseSettingsCurve* cfg = DataBase->Settings().CurveList.Items(curve);
  double alarmTime = 0, normalTime = 0;
  int result = 0;
  int first = 0, last = -1;
  const chart::TSeriesData& data = *DataBase->Chart()->Series(curve)->Data();
  if (cfg && cfg->LAlarm.Value != 0 &&
      VisibleIndexRange(data, DataBase->Axis_MinGet(0), DataBase->Axis_MaxGet(0), first, last) && last > first) {
    // Each stretch between two points counts for the state of its first point.
    bool state = cfg->IsAlarm(data.Y(first));
    double start = data.X(first);
    for (int i = first + 1; i <= last; ++i) {
      const bool s = cfg->IsAlarm(data.Y(i));
      if (s == state) continue;
      const double x = data.X(i);
      (state ? alarmTime : normalTime) += x - start;
      start = x;
      state = s;
    }
    const double xLast = data.X(last);
    // Example: x 0, 10, 20, 30 with states normal, alarm, alarm, normal give normal 10 and alarm
    // 20. The last point starts no stretch of its own.
    if (start != xLast) (state ? alarmTime : normalTime) += xLast - start;
    result = 1;
  }
  if (!cfg) return result;
  cfg->AlarmTime = alarmTime;
  cfg->NormalTime = normalTime;
  cfg->ShowTime = result == 1;
  cfg->SAlarmTime.clear();
  cfg->SNormalTime.clear();
  if (result == 1) {
    // The x differences are divided by 86400 to give days for FormatDuration.
    cfg->SAlarmTime = FormatDuration(alarmTime / 86400);
    cfg->SNormalTime = FormatDuration(normalTime / 86400);
    FRows.push_back({DataBase->Curve_NameUnitGet(curve), GetLanguageText(rsViewLimitOutside), cfg->SAlarmTime});
    FRows.push_back({QString(), GetLanguageText(rsViewLimitInside), cfg->SNormalTime});
  }
  return result;
}

}  // namespace tz8::viewer
