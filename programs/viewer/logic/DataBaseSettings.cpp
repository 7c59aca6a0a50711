// The settings side of the model (Cfg_ families) and the bridge between chart and settings (Ini_ operations).
#include <stdexcept>

#include "DataBase.h"

namespace tz8::viewer {

using namespace tz8::chart;

namespace {

// Each overload stores the value and sets Valid, so every Cfg_ setter that goes through them
// leaves its field marked as given.
void Set(TMseStr& v, const QString& value) {
  v.Value = value;
  v.Valid = true;
}
void Set(TMseInt& v, int value) {
  v.Value = value;
  v.Valid = true;
}
void Set(TMseBool& v, bool value) {
  v.Value = value;
  v.Valid = true;
}
void Set(TMseDbl& v, double value) {
  v.Value = value;
  v.Valid = true;
}

}  // namespace

// Items returns null for a number it does not hold; that is turned into std::out_of_range, so
// every Cfg_Curve_ accessor throws on a bad curve number rather than returning a default.
TMseSettingsCurve& TDataBase::CfgCurve(int Curve) const {
  TMseSettingsCurve* curve = FSettings->CurveList.Items(Curve);
  if (!curve) throw std::out_of_range("curve number beyond the settings' curves");
  return *curve;
}

// The index is checked through at(), as in CfgCurve; Ini_Store and Ini_Update use axes 0 to 2.
TMseSettingsAxis& TDataBase::CfgAxis(int Axis) const { return FSettings->Axes.at(Axis); }

// ---------------------------------------------------------------------------------------------------------------
// Curves, axes, cursors, texts and print values in the settings

int TDataBase::Cfg_Curve_Count() const { return FSettings->CurveList.Count(); }
QString TDataBase::Cfg_Curve_NameGet(int Curve) const { return CfgCurve(Curve).sName.Value; }
void TDataBase::Cfg_Curve_NameSet(int Curve, const QString& Name) { Set(CfgCurve(Curve).sName, Name); }
int TDataBase::Cfg_Curve_AxisGet(int Curve) const { return CfgCurve(Curve).nAxis.Value; }
void TDataBase::Cfg_Curve_AxisSet(int Curve, int Axis) { Set(CfgCurve(Curve).nAxis, Axis); }
int TDataBase::Cfg_Curve_ColorGet(int Curve) const { return CfgCurve(Curve).nColor.Value; }
void TDataBase::Cfg_Curve_ColorSet(int Curve, int Color) { Set(CfgCurve(Curve).nColor, Color); }
int TDataBase::Cfg_Curve_WidthGet(int Curve) const { return CfgCurve(Curve).nWidth.Value; }
void TDataBase::Cfg_Curve_WidthSet(int Curve, int Width) { Set(CfgCurve(Curve).nWidth, Width); }
int TDataBase::Cfg_Curve_TypeGet(int Curve) const { return CfgCurve(Curve).nType.Value; }
void TDataBase::Cfg_Curve_TypeSet(int Curve, int CurveType) { Set(CfgCurve(Curve).nType, CurveType); }
QString TDataBase::Cfg_Curve_FormatGet(int Curve) const { return CfgCurve(Curve).sFormat.Value; }
void TDataBase::Cfg_Curve_FormatSet(int Curve, const QString& sFormat) { Set(CfgCurve(Curve).sFormat, sFormat); }

// The name comes from the settings but the unit from the chart side (Curve_UnitGet); AddUnit joins
// the two.
QString TDataBase::Cfg_Curve_NameUnitGet(int Curve) const {
  return AddUnit(Cfg_Curve_NameGet(Curve), Curve_UnitGet(Curve));
}

QString TDataBase::Cfg_Axis_NameGet(int Axis) const { return CfgAxis(Axis).sName.Value; }
void TDataBase::Cfg_Axis_NameSet(int Axis, const QString& sName) { Set(CfgAxis(Axis).sName, sName); }
bool TDataBase::Cfg_Axis_AutoGet(int Axis) const { return CfgAxis(Axis).bAuto.Value; }
void TDataBase::Cfg_Axis_AutoSet(int Axis, bool State) { Set(CfgAxis(Axis).bAuto, State); }
double TDataBase::Cfg_Axis_MinGet(int Axis) const { return CfgAxis(Axis).Min.Value; }
void TDataBase::Cfg_Axis_MinSet(int Axis, double Min) { Set(CfgAxis(Axis).Min, Min); }
double TDataBase::Cfg_Axis_MaxGet(int Axis) const { return CfgAxis(Axis).Max.Value; }
void TDataBase::Cfg_Axis_MaxSet(int Axis, double Max) { Set(CfgAxis(Axis).Max, Max); }
double TDataBase::Cfg_Axis_IncGet(int Axis) const { return CfgAxis(Axis).Inc.Value; }
void TDataBase::Cfg_Axis_IncSet(int Axis, double Inc) { Set(CfgAxis(Axis).Inc, Inc); }
QString TDataBase::Cfg_Axis_FormatGet(int Axis) const { return CfgAxis(Axis).sFormat.Value; }
void TDataBase::Cfg_Axis_FormatSet(int Axis, const QString& sFormat) { Set(CfgAxis(Axis).sFormat, sFormat); }
bool TDataBase::Cfg_Axis_GridGet(int Axis) const { return CfgAxis(Axis).bGrid.Value; }
void TDataBase::Cfg_Axis_GridSet(int Axis, bool State) { Set(CfgAxis(Axis).bGrid, State); }
// The X type has no axis parameter: it is kept in the settings of axis 0 only.
int TDataBase::Cfg_Axis_XTypeGet() const { return CfgAxis(0).nXType.Value; }
void TDataBase::Cfg_Axis_XTypeSet(int nType) { Set(CfgAxis(0).nXType, nType); }

// Only cursors 0 and 1 carry an axis; any other index reads as 0, and the setter below ignores it.
int TDataBase::Cfg_Cursor_AxisGet(int Index) const {
  return Index == 0 || Index == 1 ? FSettings->Cursors[Index].nAxis.Value : 0;
}

void TDataBase::Cfg_Cursor_AxisSet(int Index, int Axis) {
  if (Index == 0 || Index == 1) Set(FSettings->Cursors[Index].nAxis, Axis);
}

// Unlike the cursor axis, the width goes through at(), so a bad index is not ignored but fails.
int TDataBase::Cfg_Cursor_WidthGet(int Index) const { return FSettings->Cursors.at(Index).nWidth.Value; }
void TDataBase::Cfg_Cursor_WidthSet(int Index, int Width) { Set(FSettings->Cursors.at(Index).nWidth, Width); }

// Four format slots map onto the two cursors: cursor Index / 2, X format for an even Index, Y
// format for an odd one. For example, Index 3 gives cursor 1, sFormatY. Outside 0 to 3 the result
// is empty.
QString TDataBase::Cfg_Cursor_FormatGet(int Index) const {
  if (Index < 0 || Index > 3) return {};
  const TMseSettingsCursor& c = FSettings->Cursors[Index / 2];
  return Index % 2 == 0 ? c.sFormatX.Value : c.sFormatY.Value;
}

// Same mapping as the getter; an Index outside 0 to 3 changes nothing.
void TDataBase::Cfg_Cursor_FormatSet(int Index, const QString& sFormat) {
  if (Index < 0 || Index > 3) return;
  TMseSettingsCursor& c = FSettings->Cursors[Index / 2];
  Set(Index % 2 == 0 ? c.sFormatX : c.sFormatY, sFormat);
}

QString TDataBase::Cfg_General_TitleGet() const { return FSettings->Title().Value; }
void TDataBase::Cfg_General_TitleSet(const QString& sText) { Set(FSettings->Title(), sText); }
QString TDataBase::Cfg_General_FootGet() const { return FSettings->Foot().Value; }
void TDataBase::Cfg_General_FootSet(const QString& sText) { Set(FSettings->Foot(), sText); }
bool TDataBase::Cfg_General_ShowKeldanameGet() const { return FSettings->ShowKeldaname().Value; }
void TDataBase::Cfg_General_ShowKeldanameSet(bool bState) { Set(FSettings->ShowKeldaname(), bState); }
bool TDataBase::Cfg_General_ShowStarttimeGet() const { return FSettings->ShowStarttime().Value; }
void TDataBase::Cfg_General_ShowStarttimeSet(bool bState) { Set(FSettings->ShowStarttime(), bState); }
// Returns a copy; changing it does not touch the settings until Cfg_General_FontSet.
TMseSettingsFont TDataBase::Cfg_General_FontGet(int Index) const { return FSettings->Fonts.at(Index); }

// Only Name, Size and Style are taken from Font, each marked valid; any other field of the stored
// font keeps its value.
void TDataBase::Cfg_General_FontSet(int Index, const TMseSettingsFont& Font) {
  TMseSettingsFont& f = FSettings->Fonts.at(Index);
  Set(f.Name, Font.Name.Value);
  Set(f.Size, Font.Size.Value);
  Set(f.Style, Font.Style.Value);
}

bool TDataBase::Cfg_Print_LegendExtendedGet() const { return FSettings->LegendExt().Value; }
void TDataBase::Cfg_Print_LegendExtendedSet(bool bState) { Set(FSettings->LegendExt(), bState); }
TMseRectValue TDataBase::Cfg_Print_MarginsGet() const { return FSettings->PrintMargins().Value; }

// There is no Set overload for a rectangle, so Value and Valid are written here directly.
void TDataBase::Cfg_Print_MarginsSet(const TMseRectValue& r) {
  FSettings->PrintMargins().Value = r;
  FSettings->PrintMargins().Valid = true;
}

bool TDataBase::Cfg_Print_ProportionalGet() const { return FSettings->PrintProportional().Value; }
void TDataBase::Cfg_Print_ProportionalSet(bool bState) { Set(FSettings->PrintProportional(), bState); }
bool TDataBase::Cfg_Print_LandscapeGet() const { return FSettings->PrintLandscape().Value; }
void TDataBase::Cfg_Print_LandscapeSet(bool bState) { Set(FSettings->PrintLandscape(), bState); }

// ---------------------------------------------------------------------------------------------------------------
// Chart to settings and back

void TDataBase::Ini_Store(int Section) {
  // Section -1 stores every section; any other value stores only the section with that number: 0
  // general, 1 curves, 2 X type and axis 0, 3 axis 1, 4 axis 2, 5 cursors. The print values at the
  // end are stored whatever Section is. For example, Section 3 stores axis 1 and the print values.
  auto part = [Section](int n) { return Section == -1 || Section == n; };
  if (part(0)) {
    Cfg_General_TitleSet(General_TitleGet());
    Cfg_General_FootSet(General_FootGet());
    Cfg_General_ShowKeldanameSet(General_ShowKeldanameGet());
    Cfg_General_ShowStarttimeSet(General_ShowStarttimeGet());
    // The stored font is passed in as the starting value, so whatever General_FontGet leaves unset
    // keeps its stored value.
    for (int i = 0; i <= 2; ++i) {
      TMseSettingsFont font = FSettings->Fonts[i];
      General_FontGet(i, font);
      Cfg_General_FontSet(i, font);
    }
    Set(FSettings->DispLimits(), FShowLimits);
    Set(FSettings->ViewCalc(), ViewCalc);
    Set(FSettings->ViewLimit(), ViewLimit);
  }
  if (part(1)) {
    // Bounded by both counts: a curve present only in the chart or only in the settings is
    // skipped.
    for (int i = 0; i < Cfg_Curve_Count() && i < Curve_Count(); ++i) {
      Cfg_Curve_NameSet(i, Curve_NameGet(i));
      Cfg_Curve_AxisSet(i, Curve_AxisGet(i));
      Cfg_Curve_ColorSet(i, Curve_ColorGet(i));
      Cfg_Curve_WidthSet(i, Curve_WidthGet(i));
      Cfg_Curve_TypeSet(i, Curve_TypeGet(i));
      Cfg_Curve_FormatSet(i, Curve_FormatGet(i));
    }
  }
  // The X type belongs to section 2, which is also axis 0's section in the loop below (axis + 2).
  if (part(2)) Cfg_Axis_XTypeSet(Axis_XTypeGet());
  for (int axis = 0; axis <= 2; ++axis) {
    if (!part(axis + 2)) continue;
    Cfg_Axis_NameSet(axis, Axis_NameGet(axis));
    Cfg_Axis_MinSet(axis, Axis_MinGet(axis));
    Cfg_Axis_MaxSet(axis, Axis_MaxGet(axis));
    Cfg_Axis_IncSet(axis, Axis_IncGet(axis));
    Cfg_Axis_FormatSet(axis, Axis_FormatGet(axis));
    Cfg_Axis_GridSet(axis, Axis_GridGet(axis));
    Cfg_Axis_AutoSet(axis, Axis_AutoGet(axis));
  }
  if (part(5)) {
    Cfg_Cursor_AxisSet(0, Cursor_AxisGet(0));
    Cfg_Cursor_AxisSet(1, Cursor_AxisGet(1));
    for (int i = 0; i <= 3; ++i) Cfg_Cursor_FormatSet(i, Cursor_FormatGet(i));
  }
  // No section test here: these three are written on every call.
  Cfg_Print_LegendExtendedSet(Print_LegendExtendedGet());
  Cfg_Print_MarginsSet(Print_MarginsGet());
  Cfg_Print_ProportionalSet(Print_ProportionalGet());
}

// Writes the settings into the chart, in the reverse direction from Ini_Store. It has no section
// parameter, so every part is applied.
void TDataBase::Ini_Update() {
  General_TitleSet(Cfg_General_TitleGet());
  General_ShowKeldanameSet(Cfg_General_ShowKeldanameGet());
  General_ShowStarttimeSet(Cfg_General_ShowStarttimeGet());
  General_FootSet(Cfg_General_FootGet());

  // These display flags are copied from the settings fields without going through a Cfg_ getter.
  FShowLimits = FSettings->DispLimits().Value;
  ViewCalc = FSettings->ViewCalc().Value;
  ViewLimit = FSettings->ViewLimit().Value;

  for (int i = 0; i <= 3; ++i) General_FontSet(i, FSettings->Fonts[i]);

  // After each curve's settings are applied, Curve_SetLimitLines is called for that curve.
  for (int i = 0; i < Cfg_Curve_Count() && i < Curve_Count(); ++i) {
    Curve_NameSet(i, Cfg_Curve_NameGet(i));
    Curve_AxisSet(i, Cfg_Curve_AxisGet(i));
    Curve_ColorSet(i, Cfg_Curve_ColorGet(i));
    Curve_WidthSet(i, Cfg_Curve_WidthGet(i));
    Curve_TypeSet(i, Cfg_Curve_TypeGet(i));
    Curve_FormatSet(i, Cfg_Curve_FormatGet(i));
    Curve_SetLimitLines(i);
  }

  Axis_XTypeSet(Cfg_Axis_XTypeGet());

  for (int axis = 0; axis <= 2; ++axis) {
    Axis_NameSet(axis, Cfg_Axis_NameGet(axis));
    // A fixed range is used only when Max > Min. An auto flag, or an empty or inverted range (for
    // example Min 10, Max 10), makes the axis automatic. Inc, format and grid are applied in every
    // case.
    if (Cfg_Axis_AutoGet(axis)) {
      Axis_AutoSet(axis, true);
    } else if (Cfg_Axis_MaxGet(axis) > Cfg_Axis_MinGet(axis)) {
      Axis_MinMaxSet(axis, Cfg_Axis_MinGet(axis), Cfg_Axis_MaxGet(axis));
    } else {
      Axis_AutoSet(axis, true);
    }
    Axis_IncSet(axis, Cfg_Axis_IncGet(axis));
    Axis_FormatSet(axis, Cfg_Axis_FormatGet(axis));
    Axis_GridSet(axis, Cfg_Axis_GridGet(axis));
  }

  // The bottom axis shows only when a file name is set. The left and right axes show only if some
  // chart curve uses axis 1 or 2. This is read after the curve axes above were applied.
  FChart->BottomAxis().SetVisible(!FsFilename.isEmpty());
  FChart->LeftAxis().SetVisible(false);
  FChart->RightAxis().SetVisible(false);
  for (int i = 0; i < Curve_Count(); ++i) {
    const int axis = Curve_AxisGet(i);
    if (axis == 1) FChart->LeftAxis().SetVisible(true);
    if (axis == 2) FChart->RightAxis().SetVisible(true);
  }

  // Cursor widths go through Cfg_Cursor_WidthGet, which uses at(), so both cursors must exist in
  // the settings.
  for (int i = 0; i <= 1; ++i) Cursor_AxisSet(i, Cfg_Cursor_AxisGet(i));
  for (int i = 0; i <= 3; ++i) Cursor_FormatSet(i, Cfg_Cursor_FormatGet(i));
  for (int i = 0; i <= 1; ++i) Cursor_WidthSet(i, Cfg_Cursor_WidthGet(i));

  Print_LegendExtendedSet(Cfg_Print_LegendExtendedGet());
  Print_MarginsSet(Cfg_Print_MarginsGet());
  Print_ProportionalSet(Cfg_Print_ProportionalGet());
}

// The time texts are handed to MarksInsertText, when it is set, before Ini_Update applies the rest
// of the settings.
void TDataBase::Ini_FileOpen(const QString& sName) {
  FSettings->OpenFile(sName);
  for (int i = 0; i < FSettings->TimeTextList.Count(); ++i) {
    const TMseTimeText& note = *FSettings->TimeTextList.Items(i);
    if (MarksInsertText) MarksInsertText(note.text.Value, note.x.Value, note.y.Value);
  }
  Ini_Update();
}

bool TDataBase::Ini_FileSave(const QString& sName) {
  Ini_Store(-1);
  // Cleared first, so the saved notes are only those found in the chart; without a notes series
  // the file keeps none.
  FSettings->TimeTextList.Clear();
  // The notes come from the notes series only: it exists while MarksActive is set and is the chart's last series,
  // a point series. Any other last series (a curve drawn as points, say) holds no notes.
  const int n = FChart->SeriesCount();
  if (MarksActive && n > 0) {
    if (const auto* notes = dynamic_cast<const TPointSeries*>(FChart->Series(n - 1))) {
      for (int i = 0; i < notes->Count(); ++i) {
        auto note = std::make_unique<TMseTimeText>();
        Set(note->text, notes->MarkText(i));
        Set(note->x, notes->XValue(i));
        Set(note->y, notes->YValue(i));
        FSettings->TimeTextList.Add(std::move(note));
      }
    }
  }
  // The result of Ini_FileSave is the settings file's own save result.
  return FSettings->SaveFile(sName);
}

// Without names from the file (tvxNONE), the name is "module, channel," with a trailing comma; for
// example, M1 and T1 give "M1, T1,". Otherwise the stored name is used, or the channel name when
// it is empty.
void TDataBase::Ini_CreateOriginalNames() {
  for (int i = 0; i < Curve_Count() && i < Cfg_Curve_Count(); ++i) {
    const TMseSettingsCurve& c = CfgCurve(i);
    if (ViewExt == TViewExt::tvxNONE) {
      Curve_NameSet(i, c.sModulName.Value + QStringLiteral(", ") + c.sChannelName.Value + u',');
    } else {
      Curve_NameSet(i, c.sName.Value.isEmpty() ? c.sChannelName.Value : c.sName.Value);
    }
  }
}

}  // namespace tz8::viewer
