#pragma once
// The viewer's model of the open data file. It owns the file's display settings and drives the window's chart:
// one series per curve, the bottom, left and right axes, the chart texts and fonts, the legend, the print settings
// and the limit lines. It also keeps the cursor formats, the x type of the time axis, the start time of the
// recording and the paged table window.
//
// Everything exists twice: live on the chart (Curve_..., Axis_..., General_..., Print_...) and in the display
// settings (Cfg_...), which are what a ".mse" file holds. Ini_Store copies the chart into the settings, Ini_Update
// the settings onto the chart.
//
// Numbers used by all families: axis 0 bottom (time), 1 left, 2 right (any other: bottom); curve axis 0 hidden,
// 1 left, 2 right; curve type 0 line, 1 line with points, 2 points; font 0 title, 1 axes and texts, 2 legend,
// 3 notes; font style 0 regular, 1 bold, 2 italic, 3 bold italic. A curve's number is its series index.
//
// X values are seconds after the recording's start; StartTime counts days since 2000-01-01.
#include <QString>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "Chart.h"
#include "MseSettings.h"

namespace tz8::viewer {

enum class TViewExt { tvxNONE, tvxSAME_NAME, tvxNO_NAME, tvxDIFF_NAME };

// The window's action callback: 0 table positioned anew, 1 repainting on, 2 repainting off.
using TActionProc = std::function<void(int Action)>;

// One row of the table window: its time and, per curve, the index of the point at that time or -1.
class TDataBaseRow {
 public:
  double FTime = 0;
  int Count() const { return static_cast<int>(FItems.size()); }
  int GetItem(int Index) const { return FItems[Index]; }
  void SetItem(int Index, int Item) { FItems[Index] = Item; }
  void Add(int Item) { FItems.push_back(Item); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<int> FItems;
};

// The rows of the table window, in ascending time.
class TDataBaseRows {
 public:
  int Count() const { return static_cast<int>(FRows.size()); }
  TDataBaseRow& GetItem(int Index) { return FRows[Index]; }
  const TDataBaseRow& GetItem(int Index) const { return FRows[Index]; }
  void Add(TDataBaseRow row) { FRows.push_back(std::move(row)); }
  void Insert(TDataBaseRow row) { FRows.push_front(std::move(row)); }
  void DeleteFirst() { FRows.pop_front(); }
  void DeleteLast() { FRows.pop_back(); }
  void Clear() { FRows.clear(); }

 private:
  std::deque<TDataBaseRow> FRows;
};

class TDataBase {
 public:
  TDataBase(chart::TChart* Chart, TActionProc ActionProc);
  ~TDataBase();
  TDataBase(const TDataBase&) = delete;
  TDataBase& operator=(const TDataBase&) = delete;

  // Properties.
  bool ShowLimits() const { return FShowLimits; }
  chart::TChart* Chart() const { return FChart; }
  const QString& sFilename() const { return FsFilename; }
  // Takes a new file name and resets everything: series, settings, limit lines; then applies the settings.
  void SetsFilename(const QString& sName);
  TMseSettings& Settings() { return *FSettings; }
  const TMseSettings& Settings() const { return *FSettings; }
  double StartTime() const { return FStartTime; }
  void SetStartTime(double Value) { FStartTime = Value; }
  int XType() const { return FXType; }

  // Public fields.
  bool ValidateSW = false;  // the file holds original validated data
  QString sValNAME;         // logger name of the first curve
  QString sValSN;           // module name of the first curve
  bool ViewCalc = false;
  bool ViewLimit = false;
  TViewExt ViewExt = TViewExt::tvxNONE;
  bool MarksActive = false;  // the last series of the chart is the notes series

  // Life.
  void AddFile(const QString& sName);
  void Repaint(bool bYes);

  // Curves on the chart.
  int Curve_Count() const;
  bool Curve_IsValid(int Curve) const;
  bool Curve_IsActive(int Curve) const;
  bool Curve_IsAvailable(int Curve) const;
  QString Curve_NameGet(int Curve) const;
  void Curve_NameSet(int Curve, const QString& Name);
  int Curve_AxisGet(int Curve) const;
  void Curve_AxisSet(int Curve, int Axis);
  int Curve_ColorGet(int Curve) const;
  void Curve_ColorSet(int Curve, int Color);
  int Curve_WidthGet(int Curve) const;
  void Curve_WidthSet(int Curve, int Width);
  int Curve_TypeGet(int Curve) const;
  void Curve_TypeSet(int Curve, int CurveType);
  QString Curve_FormatGet(int Curve) const;
  void Curve_FormatSet(int Curve, const QString& sFormat);
  QString Curve_UnitGet(int Curve) const;
  QString Curve_NameUnitGet(int Curve) const;
  QString Curve_LoggernameGet(int Curve) const;
  QString Curve_SNumberGet(int Curve) const;

  // Curves in the settings (the caller keeps Curve below Cfg_Curve_Count).
  int Cfg_Curve_Count() const;
  QString Cfg_Curve_NameGet(int Curve) const;
  void Cfg_Curve_NameSet(int Curve, const QString& Name);
  int Cfg_Curve_AxisGet(int Curve) const;
  void Cfg_Curve_AxisSet(int Curve, int Axis);
  int Cfg_Curve_ColorGet(int Curve) const;
  void Cfg_Curve_ColorSet(int Curve, int Color);
  int Cfg_Curve_WidthGet(int Curve) const;
  void Cfg_Curve_WidthSet(int Curve, int Width);
  int Cfg_Curve_TypeGet(int Curve) const;
  void Cfg_Curve_TypeSet(int Curve, int CurveType);
  QString Cfg_Curve_FormatGet(int Curve) const;
  void Cfg_Curve_FormatSet(int Curve, const QString& sFormat);
  QString Cfg_Curve_NameUnitGet(int Curve) const;

  // Axes on the chart.
  QString Axis_NameGet(int Axis) const;
  void Axis_NameSet(int Axis, const QString& sName);
  bool Axis_AutoGet(int Axis) const;
  void Axis_AutoSet(int Axis, bool State);
  double Axis_MinGet(int Axis) const;
  double Axis_MaxGet(int Axis) const;
  void Axis_MinMaxSet(int Axis, double Min, double Max);
  double Axis_IncGet(int Axis) const;
  void Axis_IncSet(int Axis, double Inc);
  QString Axis_FormatGet(int Axis) const;
  void Axis_FormatSet(int Axis, const QString& sFormat);
  bool Axis_GridGet(int Axis) const;
  void Axis_GridSet(int Axis, bool State);
  int Axis_XTypeGet() const { return FXType; }
  void Axis_XTypeSet(int nXType);

  // Axes in the settings (0..2 only).
  QString Cfg_Axis_NameGet(int Axis) const;
  void Cfg_Axis_NameSet(int Axis, const QString& sName);
  bool Cfg_Axis_AutoGet(int Axis) const;
  void Cfg_Axis_AutoSet(int Axis, bool State);
  double Cfg_Axis_MinGet(int Axis) const;
  void Cfg_Axis_MinSet(int Axis, double Min);
  double Cfg_Axis_MaxGet(int Axis) const;
  void Cfg_Axis_MaxSet(int Axis, double Max);
  double Cfg_Axis_IncGet(int Axis) const;
  void Cfg_Axis_IncSet(int Axis, double Inc);
  QString Cfg_Axis_FormatGet(int Axis) const;
  void Cfg_Axis_FormatSet(int Axis, const QString& sFormat);
  bool Cfg_Axis_GridGet(int Axis) const;
  void Cfg_Axis_GridSet(int Axis, bool State);
  int Cfg_Axis_XTypeGet() const;
  void Cfg_Axis_XTypeSet(int nType);

  // Cursors.
  int Cursor_AxisGet(int Index) const;
  void Cursor_AxisSet(int Index, int Axis);
  int Cursor_WidthGet(int Index) const;
  void Cursor_WidthSet(int Index, int Width);
  QString Cursor_FormatGet(int Index) const;
  void Cursor_FormatSet(int Index, const QString& sFormat);
  int Cfg_Cursor_AxisGet(int Index) const;
  void Cfg_Cursor_AxisSet(int Index, int Axis);
  int Cfg_Cursor_WidthGet(int Index) const;
  void Cfg_Cursor_WidthSet(int Index, int Width);
  QString Cfg_Cursor_FormatGet(int Index) const;
  void Cfg_Cursor_FormatSet(int Index, const QString& sFormat);

  // General chart texts and fonts.
  QString General_TitleGet() const;
  void General_TitleSet(const QString& sText);
  QString General_FootGet() const;
  void General_FootSet(const QString& sText);
  bool General_ShowKeldanameGet() const;
  void General_ShowKeldanameSet(bool bState);
  bool General_ShowStarttimeGet() const;
  void General_ShowStarttimeSet(bool bState);
  // Font 0..2 into Font; any other index leaves Font unchanged.
  void General_FontGet(int Index, TMseSettingsFont& Font) const;
  void General_FontSet(int Index, const TMseSettingsFont& NewFont);
  QString Cfg_General_TitleGet() const;
  void Cfg_General_TitleSet(const QString& sText);
  QString Cfg_General_FootGet() const;
  void Cfg_General_FootSet(const QString& sText);
  bool Cfg_General_ShowKeldanameGet() const;
  void Cfg_General_ShowKeldanameSet(bool bState);
  bool Cfg_General_ShowStarttimeGet() const;
  void Cfg_General_ShowStarttimeSet(bool bState);
  TMseSettingsFont Cfg_General_FontGet(int Index) const;
  void Cfg_General_FontSet(int Index, const TMseSettingsFont& Font);

  // Print settings.
  bool Print_LegendExtendedGet() const;
  void Print_LegendExtendedSet(bool bState);
  TMseRectValue Print_MarginsGet() const;
  void Print_MarginsSet(const TMseRectValue& r);
  bool Print_ProportionalGet() const;
  void Print_ProportionalSet(bool bState);
  bool Cfg_Print_LegendExtendedGet() const;
  void Cfg_Print_LegendExtendedSet(bool bState);
  TMseRectValue Cfg_Print_MarginsGet() const;
  void Cfg_Print_MarginsSet(const TMseRectValue& r);
  bool Cfg_Print_ProportionalGet() const;
  void Cfg_Print_ProportionalSet(bool bState);
  bool Cfg_Print_LandscapeGet() const;
  void Cfg_Print_LandscapeSet(bool bState);

  // Other operations.
  static QString AddUnit(const QString& sName, const QString& sUnit);
  bool IsUsedAxis(int nAxis) const;
  void DeleteEmptyCurves();
  void SetTextFont(chart::TAnnotationTool& Tool) const;
  bool IsFlowCurve(int Curve) const;
  bool ExistsFlowModul() const;
  void Curve_SetLimitLines(int Curve);
  void Curve_SetAllLimitLines(bool bShow);
  void ClearLimitLines();
  void CheckExtView();

  // Settings bridge and time texts.
  void Ini_Store(int Section);
  void Ini_Update();
  // Reads a display-settings file, adds its notes through the window (MarksInsertText) and applies it.
  void Ini_FileOpen(const QString& sName);
  // Stores everything, takes the notes from the notes series and writes the file; false when it was not written.
  bool Ini_FileSave(const QString& sName);
  void Ini_CreateOriginalNames();
  void GetXMinXMax(double& Min, double& Max) const;
  QString GetXValueStr(int nType, double Sec) const;
  // The relative time texts of d days (formats 0..7; others as 0).
  static QString RelTimeStr(int Format, double d);

  // The window's note insertion, called by Ini_FileOpen for every note of a settings file.
  std::function<void(const QString& sText, double X, double Y)> MarksInsertText;

  // Table window.
  static int Table_GetMaxRows() { return cTABLE_MAX_ROWS; }
  void Table_SetFirstRow(double Time);
  void Table_MoveFirstRow(int Count);
  void Table_RecalcFirstRow();
  QString Table_GetTime(int Row) const;
  bool Table_GetTimeValue(int Row, double& value) const;
  double Table_GetFirstTime() const;
  QString Table_GetValue(int Curve, int Row);
  bool Table_IsAlarm(int Curve, int Row);
  int Table_RowCount() const { return FTable_Rows.Count(); }

  static constexpr int cTABLE_MAX_ROWS = 50;

 private:
  chart::TChartSeries* SeriesOf(int Curve) const;
  chart::TChartAxis& AxisOf(int Axis) const;
  TMseSettingsCurve& CfgCurve(int Curve) const;
  TMseSettingsAxis& CfgAxis(int Axis) const;
  chart::TColorLineTool* LimitTool(int Position) const;
  void SetLimitLine(int Position, const chart::TChartSeries& series);

  bool Table_MakeRow(bool bAfter, TDataBaseRow& row);
  void Table_AddRowAfter();
  void Table_AddRowBefore();
  void Table_DeleteFirstRow();
  void Table_DeleteLastRow();
  void Table_FindTime(int Curve, double Time, int& Before, int& After) const;
  int Table_NextIndex(int Curve, int Index) const;
  int Table_PrevIndex(int Curve, int Index) const;
  bool Table_RowValue(int Curve, int Row, double& value);

  QString FsFilename;
  std::unique_ptr<TMseSettings> FSettings;
  chart::TChart* FChart;
  TActionProc FActionProc;
  TDataBaseRow FTable_ActiveRow;
  TDataBaseRow FTable_FirstRow;
  TDataBaseRow FTable_LastRow;
  TDataBaseRows FTable_Rows;
  std::array<QString, 4> FCursor_Format;
  int FXType = 0;
  double FStartTime = 0;
  std::array<int, 2> FCursor_Axis{0, 0};
  std::array<int, 2> FCursor_Width{0, 0};
  bool FShowLimits = false;
};

}  // namespace tz8::viewer
