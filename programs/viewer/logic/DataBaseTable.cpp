// The table window of the model: at most 50 rows of one time each, made on demand by merging the curves' sorted
// x values one step at a time, forwards or backwards. Only the rows of the window exist, whatever the file's size.
//
// FTable_FirstRow holds, per curve, the index of its last point before the window (-2: none before it, -1: the
// window lies after all its points); FTable_LastRow the index of its first point after the window (-1: none after
// it, -2: the window lies before all its points). Both may hold the same index k: point k lies at the window's edge
// and is not in a row yet. Curves that were not available when the window was set hold -1 in both.
#include "DataBase.h"
#include "NumberFormat.h"

namespace tz8::viewer {

using namespace tz8::chart;

void TDataBase::Table_FindTime(int Curve, double Time, int& Before, int& After) const {
  const TSeriesData& d = *FChart->Series(Curve)->Data();
  int lo = 0;
  int hi = d.Count() - 1;
  if (d.X(lo) > Time) {
    Before = After = -2;
    return;
  }
  if (d.X(hi) < Time) {
    Before = After = -1;
    return;
  }
  if (d.X(lo) == Time) {
    Before = After = lo;
    return;
  }
  if (d.X(hi) == Time) {
    Before = After = hi;
    return;
  }
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    const double x = d.X(mid);
    if (x < Time) {
      lo = mid;
    } else if (x > Time) {
      hi = mid;
    } else {
      Before = After = mid;
      return;
    }
  }
  Before = lo;
  After = hi;
}

int TDataBase::Table_NextIndex(int Curve, int Index) const {
  if (Index == -2 || Index == -1) return Index;
  return Index + 1 < FChart->Series(Curve)->Count() ? Index + 1 : -1;
}

int TDataBase::Table_PrevIndex(int /*Curve*/, int Index) const {
  if (Index == 0 || Index == -2) return -2;
  if (Index == -1) return -1;
  return Index - 1;
}

void TDataBase::Table_SetFirstRow(double Time) {
  if (!FChart) return;
  FTable_Rows.Clear();
  FTable_FirstRow.Clear();
  FTable_LastRow.Clear();
  FTable_ActiveRow.Clear();
  const int n = Curve_Count();
  double last = -1;
  for (int c = 0; c < n; ++c) {
    FTable_ActiveRow.Add(Curve_IsActive(c) ? 1 : 0);
    if (Curve_IsAvailable(c)) last = std::max(last, FChart->Series(c)->Data()->X(FChart->Series(c)->Count() - 1));
  }
  if (Time > last) Time = last;
  for (int c = 0; c < n; ++c) {
    int before = -1, after = -1;
    if (Curve_IsAvailable(c)) Table_FindTime(c, Time, before, after);
    FTable_FirstRow.Add(before);
    FTable_LastRow.Add(after);
  }
  if (FActionProc) FActionProc(0);
}

// The next row after the window (bAfter) or the row before it: the smallest (largest) x among each available
// curve's point after (before) the window; the curves with a point at that time get it as their item and their
// positions move past it.
bool TDataBase::Table_MakeRow(bool bAfter, TDataBaseRow& row) {
  TDataBaseRow& from = bAfter ? FTable_LastRow : FTable_FirstRow;
  const int n = from.Count();
  std::vector<int> candidates(n, -1);
  bool any = false;
  double time = 0;
  for (int c = 0; c < n; ++c) {
    if (!Curve_IsAvailable(c)) continue;
    const int p = from.GetItem(c);
    if (bAfter) {
      candidates[c] = p == -2 ? 0 : p;
    } else {
      candidates[c] = p == -2 ? -1 : p == -1 ? FChart->Series(c)->Count() - 1 : p;
    }
    if (candidates[c] < 0) continue;
    const double x = FChart->Series(c)->XValue(candidates[c]);
    if (!any || (bAfter ? x < time : x > time)) time = x;
    any = true;
  }
  if (!any) return false;
  row.FTime = time;
  for (int c = 0; c < n; ++c) {
    const int k = candidates[c];
    if (k < 0 || FChart->Series(c)->XValue(k) != time) {
      row.Add(-1);
      continue;
    }
    row.Add(k);
    const bool atEdge = FTable_FirstRow.GetItem(c) == FTable_LastRow.GetItem(c);
    if (bAfter) {
      if (atEdge) FTable_FirstRow.SetItem(c, Table_PrevIndex(c, k));
      FTable_LastRow.SetItem(c, Table_NextIndex(c, k));
    } else {
      if (atEdge) FTable_LastRow.SetItem(c, Table_NextIndex(c, k));
      FTable_FirstRow.SetItem(c, Table_PrevIndex(c, k));
    }
  }
  return true;
}

void TDataBase::Table_AddRowAfter() {
  TDataBaseRow row;
  if (!Table_MakeRow(true, row)) return;
  FTable_Rows.Add(std::move(row));
  if (FTable_Rows.Count() > cTABLE_MAX_ROWS) Table_DeleteFirstRow();
}

void TDataBase::Table_AddRowBefore() {
  TDataBaseRow row;
  if (!Table_MakeRow(false, row)) return;
  FTable_Rows.Insert(std::move(row));
  if (FTable_Rows.Count() > cTABLE_MAX_ROWS) Table_DeleteLastRow();
}

void TDataBase::Table_DeleteFirstRow() {
  if (FTable_Rows.Count() < 2) return;
  const TDataBaseRow& row = FTable_Rows.GetItem(0);
  for (int c = 0; c < row.Count() && c < FTable_FirstRow.Count(); ++c) {
    if (row.GetItem(c) != -1) FTable_FirstRow.SetItem(c, row.GetItem(c));
  }
  FTable_Rows.DeleteFirst();
}

void TDataBase::Table_DeleteLastRow() {
  if (FTable_Rows.Count() < 2) return;
  const TDataBaseRow& row = FTable_Rows.GetItem(FTable_Rows.Count() - 1);
  for (int c = 0; c < row.Count() && c < FTable_LastRow.Count(); ++c) {
    if (row.GetItem(c) != -1) FTable_LastRow.SetItem(c, row.GetItem(c));
  }
  FTable_Rows.DeleteLast();
}

void TDataBase::Table_MoveFirstRow(int Count) {
  if (Count > 0) {
    for (int i = 0; i < Count; ++i) Table_DeleteFirstRow();
  } else if (Count < 0) {
    for (int i = 0; i < -Count; ++i) Table_AddRowBefore();
  }
}

void TDataBase::Table_RecalcFirstRow() {
  if (FTable_Rows.Count() == 0) return;
  bool changed = FTable_ActiveRow.Count() != Curve_Count();
  for (int c = 0; !changed && c < Curve_Count(); ++c) {
    changed = FTable_ActiveRow.GetItem(c) != (Curve_IsActive(c) ? 1 : 0);
  }
  if (changed) Table_SetFirstRow(FTable_Rows.GetItem(0).FTime);
}

QString TDataBase::Table_GetTime(int Row) const {
  double t = 0;
  if (!Table_GetTimeValue(Row, t)) return {};
  return GetXValueStr(1, t);
}

bool TDataBase::Table_GetTimeValue(int Row, double& value) const {
  if (Row < 0 || Row >= FTable_Rows.Count()) return false;
  value = FTable_Rows.GetItem(Row).FTime;
  return true;
}

double TDataBase::Table_GetFirstTime() const { return FTable_Rows.Count() > 0 ? FTable_Rows.GetItem(0).FTime : 0; }

bool TDataBase::Table_RowValue(int Curve, int Row, double& value) {
  if (Curve < 0 || Row < 0 || Row >= cTABLE_MAX_ROWS) return false;
  if (Row >= FTable_Rows.Count()) {
    const int more = Row - FTable_Rows.Count() + 1;
    for (int i = 0; i < more; ++i) Table_AddRowAfter();
  }
  if (Row >= FTable_Rows.Count()) return false;
  const TDataBaseRow& row = FTable_Rows.GetItem(Row);
  if (Curve >= row.Count() || row.GetItem(Curve) == -1) return false;
  value = FChart->Series(Curve)->YValue(row.GetItem(Curve));
  return true;
}

QString TDataBase::Table_GetValue(int Curve, int Row) {
  double value = 0;
  if (!Table_RowValue(Curve, Row, value)) return {};
  return FormatCurveValue(Curve_FormatGet(Curve), value, u'.');
}

bool TDataBase::Table_IsAlarm(int Curve, int Row) {
  double value = 0;
  if (!Table_RowValue(Curve, Row, value) || Curve >= Cfg_Curve_Count()) return false;
  return CfgCurve(Curve).IsAlarm(value);
}

}  // namespace tz8::viewer
