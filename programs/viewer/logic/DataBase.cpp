// The model's life, its live families (chart side), fonts, print settings, limit lines and the extended view.
#include "DataBase.h"

#include <algorithm>

#include "CommaText.h"
#include "LanguageText.h"

namespace tz8::viewer {

using namespace tz8::chart;

namespace {

// Font style numbers: a font with underline or strike-out counts as regular.
int StyleNumber(const TChartFont& f) {
  // Underline and strike-out are tested before bold and italic, so a bold underlined font reads as
  // style 0 and not as 1.
  if (f.Underline || f.StrikeOut) return 0;
  // Bold with italic has to be tested before bold alone; otherwise a bold italic font would come
  // out as 1.
  if (f.Bold && f.Italic) return 3;
  if (f.Bold) return 1;
  if (f.Italic) return 2;
  return 0;
}

// This is the inverse of StyleNumber for styles 0 to 3, and any other number gives a regular font.
// Underline and strike-out are always cleared, so StyleNumber(ApplyStyleNumber(f, s)) gives back s
// for every s in 0..3.
void ApplyStyleNumber(TChartFont& f, int style) {
  f.Bold = style == 1 || style == 3;
  f.Italic = style == 2 || style == 3;
  f.Underline = false;
  f.StrikeOut = false;
}

// f is taken by value and answered changed. With withStyle false, only the name and size are
// replaced and f keeps its own bold and italic flags; the legend title is set this way.
TChartFont ApplyFont(TChartFont f, const TMseSettingsFont& font, bool withStyle = true) {
  f.Name = font.Name.Value;
  f.Size = font.Size.Value;
  if (withStyle) ApplyStyleNumber(f, font.Style.Value);
  return f;
}

// Fills all three settings fields from a chart font. Because of StyleNumber, an underlined or
// struck-out font is stored as style 0.
void ReadFont(const TChartFont& f, TMseSettingsFont& font) {
  font.Name.Value = f.Name;
  font.Size.Value = f.Size;
  font.Style.Value = StyleNumber(f);
}

}  // namespace

// The settings are created empty and owned here, while the chart is only pointed at. Every method
// dereferences FChart without a check, so Chart must be non-null and live as long as this object.
TDataBase::TDataBase(TChart* Chart, TActionProc ActionProc)
    : FSettings(std::make_unique<TMseSettings>()), FChart(Chart), FActionProc(std::move(ActionProc)) {}

TDataBase::~TDataBase() = default;

// MarksActive is cleared because FreeAllSeries also removes the notes series. The limit tools are
// deleted before Ini_Update applies the cleared settings. With an empty name, the start time
// display is switched off in the settings, and Ini_Update then carries that onto the chart.
void TDataBase::SetsFilename(const QString& sName) {
  MarksActive = false;
  FsFilename = sName;
  FChart->FreeAllSeries();
  FSettings->Clear();
  ClearLimitLines();
  if (sName.isEmpty()) FSettings->ShowStarttime().Value = false;
  Ini_Update();
}

// Unlike SetsFilename, this keeps the series, settings, notes and limit lines; only the name
// changes and the settings are applied again.
void TDataBase::AddFile(const QString& sName) {
  FsFilename = sName;
  if (sName.isEmpty()) FSettings->ShowStarttime().Value = false;
  Ini_Update();
}

// Turning repainting back on also invalidates the chart, so changes made while it was off get
// drawn. The window is told 1 or 2 after the chart has switched.
void TDataBase::Repaint(bool bYes) {
  if (bYes) {
    FChart->SetAutoRepaint(true);
    FChart->Invalidate();
    if (FActionProc) FActionProc(1);
  } else {
    FChart->SetAutoRepaint(false);
    if (FActionProc) FActionProc(2);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Curves on the chart

int TDataBase::Curve_Count() const {
  const int n = FChart->SeriesCount();
  // the notes series is never a curve, also when it is the only series
  return MarksActive && n >= 1 ? n - 1 : n;
}

// The notes series is the last one, so excluding indexes from Curve_Count on keeps it out. With
// MarksActive and 4 series, curves are 0..2 and 3 is invalid.
bool TDataBase::Curve_IsValid(int Curve) const { return Curve >= 0 && Curve < Curve_Count(); }

// Every Curve_ accessor on the chart goes through this, so an invalid number, including the notes
// series, reads as empty or 0 and makes a setter do nothing.
TChartSeries* TDataBase::SeriesOf(int Curve) const { return Curve_IsValid(Curve) ? FChart->Series(Curve) : nullptr; }

bool TDataBase::Curve_IsActive(int Curve) const {
  const TChartSeries* s = SeriesOf(Curve);
  return s && s->Active();
}

// A curve is available only when it is shown and has at least one point.
bool TDataBase::Curve_IsAvailable(int Curve) const {
  const TChartSeries* s = SeriesOf(Curve);
  return s && s->Active() && s->Count() > 0;
}

QString TDataBase::Curve_NameGet(int Curve) const {
  const TChartSeries* s = SeriesOf(Curve);
  return s ? s->Title() : QString();
}

void TDataBase::Curve_NameSet(int Curve, const QString& Name) {
  if (TChartSeries* s = SeriesOf(Curve)) s->SetTitle(Name);
}

// A hidden curve answers 0 whatever its vertical axis is; a shown curve on any axis other than the
// right one counts as left (1).
int TDataBase::Curve_AxisGet(int Curve) const {
  const TChartSeries* s = SeriesOf(Curve);
  if (!s || !s->Active()) return 0;
  return s->VertAxis() == TVertAxis::aRightAxis ? 2 : 1;
}

// Axis 0 hides the curve but keeps its vertical axis. Values other than 0, 1 and 2 change nothing.
void TDataBase::Curve_AxisSet(int Curve, int Axis) {
  TChartSeries* s = SeriesOf(Curve);
  if (!s) return;
  if (Axis == 0) {
    s->SetActive(false);
  } else if (Axis == 1 || Axis == 2) {
    s->SetActive(true);
    s->SetVertAxis(Axis == 2 ? TVertAxis::aRightAxis : TVertAxis::aLeftAxis);
  }
}

int TDataBase::Curve_ColorGet(int Curve) const {
  const TChartSeries* s = SeriesOf(Curve);
  return s ? s->SeriesColor() : 0;
}

void TDataBase::Curve_ColorSet(int Curve, int Color) {
  if (TChartSeries* s = SeriesOf(Curve)) s->SetSeriesColor(Color);
}

// The stored pen width is clamped for reading as well, so a width of 0 reads as 1 and 12 reads as
// 10.
int TDataBase::Curve_WidthGet(int Curve) const {
  const TChartSeries* s = SeriesOf(Curve);
  return s ? std::clamp(s->LinePen().Width, 1, 10) : 0;
}

void TDataBase::Curve_WidthSet(int Curve, int Width) {
  if (TChartSeries* s = SeriesOf(Curve)) s->SetLineWidth(std::clamp(Width, 1, 10));
}

// A kind outside the three cases falls through to 2, points.
int TDataBase::Curve_TypeGet(int Curve) const {
  const TChartSeries* s = SeriesOf(Curve);
  if (!s) return 0;
  switch (s->Kind()) {
    case TSeriesKind::skFastLine:
      return 0;
    case TSeriesKind::skLine:
      return 1;
    case TSeriesKind::skPoint:
      return 2;
  }
  return 2;
}

// Types outside 0..2, and the type the curve already has, return early, so the series is not
// changed for nothing. For type 1 or 2 the pointer is set on the series that ChangeSeriesType
// answers, not on the one SeriesOf gave, and a null answer skips it. For example, going from 0 to
// 2 gives skPoint with visible circle pointers.
void TDataBase::Curve_TypeSet(int Curve, int CurveType) {
  if (!Curve_IsValid(Curve)) return;
  const int current = Curve_TypeGet(Curve);
  if (CurveType < 0 || CurveType > 2 || CurveType == current) return;
  static constexpr TSeriesKind cKinds[] = {TSeriesKind::skFastLine, TSeriesKind::skLine, TSeriesKind::skPoint};
  TChartSeries* s = FChart->ChangeSeriesType(Curve, cKinds[CurveType]);
  if (s && CurveType != 0) {
    TSeriesPointer pointer = s->Pointer();
    pointer.Style = TPointerStyle::psCircle;
    pointer.Visible = true;
    s->SetPointer(pointer);
  }
}

QString TDataBase::Curve_FormatGet(int Curve) const {
  const TChartSeries* s = SeriesOf(Curve);
  return s ? s->ValueFormat() : QString();
}

void TDataBase::Curve_FormatSet(int Curve, const QString& sFormat) {
  if (TChartSeries* s = SeriesOf(Curve)) s->SetValueFormat(sFormat);
}

// Unit, logger name and module name come from the settings curve of the same index, not from the
// chart. The bound is therefore Cfg_Curve_Count, and the notes series is not excluded.
QString TDataBase::Curve_UnitGet(int Curve) const {
  if (Curve < 0 || Curve >= Cfg_Curve_Count()) return {};
  return CfgCurve(Curve).sUnit.Value;
}

QString TDataBase::Curve_NameUnitGet(int Curve) const { return AddUnit(Curve_NameGet(Curve), Curve_UnitGet(Curve)); }

QString TDataBase::Curve_LoggernameGet(int Curve) const {
  if (Curve < 0 || Curve >= Cfg_Curve_Count()) return {};
  return CfgCurve(Curve).sLoggername.Value;
}

QString TDataBase::Curve_SNumberGet(int Curve) const {
  if (Curve < 0 || Curve >= Cfg_Curve_Count()) return {};
  return CfgCurve(Curve).sModulName.Value;
}

// ---------------------------------------------------------------------------------------------------------------
// Axes on the chart

TChartAxis& TDataBase::AxisOf(int Axis) const {
  if (Axis == 1) return FChart->LeftAxis();
  if (Axis == 2) return FChart->RightAxis();
  return FChart->BottomAxis();
}

QString TDataBase::Axis_NameGet(int Axis) const { return AxisOf(Axis).Title(); }
void TDataBase::Axis_NameSet(int Axis, const QString& sName) { AxisOf(Axis).SetTitle(sName); }
bool TDataBase::Axis_AutoGet(int Axis) const { return AxisOf(Axis).Automatic(); }

// Only the left and right axes get round limits, and only when switched to automatic; switching
// automatic off leaves RoundLimits as it was.
void TDataBase::Axis_AutoSet(int Axis, bool State) {
  TChartAxis& axis = AxisOf(Axis);
  axis.SetAutomatic(State);
  if (State && (Axis == 1 || Axis == 2)) axis.SetRoundLimits(true);
}

double TDataBase::Axis_MinGet(int Axis) const { return AxisOf(Axis).Minimum(); }
double TDataBase::Axis_MaxGet(int Axis) const { return AxisOf(Axis).Maximum(); }
void TDataBase::Axis_MinMaxSet(int Axis, double Min, double Max) { AxisOf(Axis).SetMinMax(Min, Max); }
double TDataBase::Axis_IncGet(int Axis) const { return AxisOf(Axis).Increment(); }
void TDataBase::Axis_IncSet(int Axis, double Inc) { AxisOf(Axis).SetIncrement(Inc); }

// When the bottom axis shows times (x type not 0), its format is the date-time format; for x type
// 0 and for the vertical axes it is the value format.
QString TDataBase::Axis_FormatGet(int Axis) const {
  const TChartAxis& axis = AxisOf(Axis);
  if (axis.Kind() == TAxisKind::akBottom && FXType != 0) return axis.DateTimeFormat();
  return axis.ValueFormat();
}

// The value format is emptied when a time format is set, so the bottom axis holds only the
// date-time format.
void TDataBase::Axis_FormatSet(int Axis, const QString& sFormat) {
  TChartAxis& axis = AxisOf(Axis);
  if (axis.Kind() == TAxisKind::akBottom && FXType != 0) {
    axis.SetDateTimeFormat(sFormat);
    axis.SetValueFormat(QString());
  } else {
    axis.SetValueFormat(sFormat);
  }
}

bool TDataBase::Axis_GridGet(int Axis) const { return AxisOf(Axis).GridVisible(); }
void TDataBase::Axis_GridSet(int Axis, bool State) { AxisOf(Axis).SetGridVisible(State); }

// Only plain seconds (x type 0) get a rounded first label.
void TDataBase::Axis_XTypeSet(int nXType) {
  FXType = nXType;
  FChart->BottomAxis().SetRoundFirstLabel(nXType == 0);
  // relative and absolute times get their labels on whole seconds, minutes, hours
  FChart->BottomAxis().SetTimeSteps(nXType != 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Cursors (live part)

int TDataBase::Cursor_AxisGet(int Index) const { return Index == 0 || Index == 1 ? FCursor_Axis[Index] : 0; }

// Cursor axis and width exist for indexes 0 and 1 only, and formats for 0..3. Getters answer 0 or
// empty outside these, and setters ignore them.
void TDataBase::Cursor_AxisSet(int Index, int Axis) {
  if (Index == 0 || Index == 1) FCursor_Axis[Index] = Axis;
}

int TDataBase::Cursor_WidthGet(int Index) const { return Index == 0 || Index == 1 ? FCursor_Width[Index] : 0; }

void TDataBase::Cursor_WidthSet(int Index, int Width) {
  if (Index == 0 || Index == 1) FCursor_Width[Index] = Width;
}

QString TDataBase::Cursor_FormatGet(int Index) const {
  return Index >= 0 && Index <= 3 ? FCursor_Format[Index] : QString();
}

void TDataBase::Cursor_FormatSet(int Index, const QString& sFormat) {
  if (Index >= 0 && Index <= 3) FCursor_Format[Index] = sFormat;
}

// ---------------------------------------------------------------------------------------------------------------
// General texts and fonts (live part)

QString TDataBase::General_TitleGet() const { return ToCommaText(FChart->Title().Text); }

// The title lines are edited as one comma text: CommaTextToList splits it here and ToCommaText
// joins it in General_TitleGet. The foot works the same way.
void TDataBase::General_TitleSet(const QString& sText) {
  TChartText t = FChart->Title();
  t.Text = CommaTextToList(sText);
  FChart->SetTitle(t);
}

QString TDataBase::General_FootGet() const { return ToCommaText(FChart->Foot().Text); }

void TDataBase::General_FootSet(const QString& sText) {
  TChartText t = FChart->Foot();
  t.Text = CommaTextToList(sText);
  FChart->SetFoot(t);
}

bool TDataBase::General_ShowKeldanameGet() const { return FChart->SubTitle().Visible; }

// The subtitle is shown only without an extended view, where CheckExtView puts the names into the
// legend title instead. A getter call after setting true can therefore answer false.
void TDataBase::General_ShowKeldanameSet(bool bState) {
  TChartText t = FChart->SubTitle();
  t.Visible = bState && ViewExt == TViewExt::tvxNONE;
  FChart->SetSubTitle(t);
}

bool TDataBase::General_ShowStarttimeGet() const { return FChart->SubFoot().Visible; }

void TDataBase::General_ShowStarttimeSet(bool bState) {
  TChartText t = FChart->SubFoot();
  t.Visible = bState;
  FChart->SetSubFoot(t);
}

void TDataBase::General_FontGet(int Index, TMseSettingsFont& Font) const {
  switch (Index) {
    case 0:
      ReadFont(FChart->Title().Font, Font);
      break;
    case 1:
      ReadFont(FChart->BottomAxis().TitleFont(), Font);
      break;
    case 2:
      ReadFont(FChart->Legend().Font, Font);
      break;
    default:
      break;
  }
}

// Case 1 takes the bottom axis title font as its base and spreads one font over the titles and
// labels of all three axes and over foot, subfoot and subtitle. The bottom labels get twice the
// font's pixel height; a 14-pixel font gives 28. Case 2 keeps the legend title's own style and
// gives the legend a line spacing of one font height only in the tvxDIFF_NAME view.
void TDataBase::General_FontSet(int Index, const TMseSettingsFont& NewFont) {
  switch (Index) {
    case 0: {
      TChartText t = FChart->Title();
      t.Font = ApplyFont(t.Font, NewFont);
      FChart->SetTitle(t);
      break;
    }
    case 1: {
      TChartAxis& bottom = FChart->BottomAxis();
      const TChartFont f = ApplyFont(bottom.TitleFont(), NewFont);
      bottom.SetTitleFont(f);
      bottom.SetLabelsFont(f);
      FChart->LeftAxis().SetTitleFont(f);
      FChart->LeftAxis().SetLabelsFont(f);
      FChart->RightAxis().SetTitleFont(f);
      FChart->RightAxis().SetLabelsFont(f);
      for (auto [get, set] :
           {std::pair{&TChart::Foot, &TChart::SetFoot}, std::pair{&TChart::SubFoot, &TChart::SetSubFoot},
            std::pair{&TChart::SubTitle, &TChart::SetSubTitle}}) {
        TChartText t = (FChart->*get)();
        t.Font = f;
        (FChart->*set)(t);
      }
      bottom.SetLabelsSize(2 * f.HeightPixels());
      break;
    }
    case 2: {
      TChartLegend legend = FChart->Legend();
      legend.Font = ApplyFont(legend.Font, NewFont);
      legend.Title.Font = ApplyFont(legend.Title.Font, NewFont, false);
      legend.VertSpacing = ViewExt == TViewExt::tvxDIFF_NAME ? legend.Font.HeightPixels() : 0;
      FChart->SetLegend(legend);
      break;
    }
    // NewFont is not read here: every note takes font 3 of the settings through SetTextFont, so
    // the settings must hold the new notes font before this call.
    case 3:
      for (int i = 0; i < FChart->ToolCount(); ++i) {
        if (auto* note = dynamic_cast<TAnnotationTool*>(FChart->Tool(i))) SetTextFont(*note);
      }
      break;
    default:
      break;
  }
}

void TDataBase::SetTextFont(TAnnotationTool& Tool) const { Tool.SetFont(ApplyFont(Tool.Font(), FSettings->Fonts[3])); }

// ---------------------------------------------------------------------------------------------------------------
// Print settings (live part)

bool TDataBase::Print_LegendExtendedGet() const { return FChart->Legend().CheckBoxes; }

// Only the first scroll bar tool among the chart tools is switched along with the legend check
// boxes.
void TDataBase::Print_LegendExtendedSet(bool bState) {
  TChartLegend legend = FChart->Legend();
  legend.CheckBoxes = bState;
  FChart->SetLegend(legend);
  for (int i = 0; i < FChart->ToolCount(); ++i) {
    if (auto* bar = dynamic_cast<TChartScrollBar*>(FChart->Tool(i))) {
      bar->SetActive(bState);
      break;
    }
  }
}

TMseRectValue TDataBase::Print_MarginsGet() const {
  const TChartMargins m = FChart->PrintMargins();
  TMseRectValue r;
  r.Left = m.Left;
  r.Top = m.Top;
  r.Right = m.Right;
  r.Bottom = m.Bottom;
  return r;
}

void TDataBase::Print_MarginsSet(const TMseRectValue& r) {
  FChart->SetPrintMargins(TChartMargins{r.Left, r.Top, r.Right, r.Bottom});
}

bool TDataBase::Print_ProportionalGet() const { return FChart->PrintProportional(); }
void TDataBase::Print_ProportionalSet(bool bState) { FChart->SetPrintProportional(bState); }

// ---------------------------------------------------------------------------------------------------------------
// Other operations

QString TDataBase::AddUnit(const QString& sName, const QString& sUnit) {
  // Both parts are trimmed and joined with a comma unless one side already has it. ("Temp", "C")
  // gives "Temp,C"; ("Temp,", "C") gives "Temp, C". An empty side answers the other side alone.
  const QString name = sName.trimmed();
  const QString unit = sUnit.trimmed();
  if (unit.isEmpty()) return name;
  if (name.isEmpty()) return unit;
  if (name.endsWith(u',') || unit.startsWith(u',')) return name + u' ' + unit;
  return name + u',' + unit;
}

bool TDataBase::IsUsedAxis(int nAxis) const {
  // Only axes 1 and 2 can be in use. Hidden curves answer 0 from Curve_AxisGet, so they never
  // count.
  if (nAxis != 1 && nAxis != 2) return false;
  for (int i = 0; i < Curve_Count(); ++i) {
    if (Curve_AxisGet(i) == nAxis) return true;
  }
  return false;
}

void TDataBase::DeleteEmptyCurves() {
  // The loop runs backwards over every series of the chart, so a deletion does not shift indexes
  // still to be visited. The settings curve of the same index goes with each series, which keeps
  // the chart and settings lists aligned.
  for (int i = FChart->SeriesCount() - 1; i >= 0; --i) {
    if (FChart->Series(i)->Count() > 0) continue;
    FChart->DeleteSeries(i);
    FSettings->DeleteCurve(i);
  }
}

bool TDataBase::IsFlowCurve(int Curve) const {
  // The settings curve must exist and match all three texts exactly; a hidden curve never counts.
  if (!Curve_IsActive(Curve) || Curve >= Cfg_Curve_Count()) return false;
  const TMseSettingsCurve& c = CfgCurve(Curve);
  return c.sModulName.Value == QLatin1String("FLOW") &&
         (c.sChannelName.Value == QLatin1String("H-F") || c.sChannelName.Value == QLatin1String("L-F")) &&
         c.sUnit.Value == QLatin1String("_l/m");
}

bool TDataBase::ExistsFlowModul() const {
  for (int i = 0; i < Curve_Count(); ++i) {
    if (IsFlowCurve(i)) return true;
  }
  return false;
}

TColorLineTool* TDataBase::LimitTool(int Position) const {
  // Position counts from 1 among all chart tools. The answer is null when Position is out of range
  // or when the tool there is not a colour line.
  if (Position < 1 || Position > FChart->ToolCount()) return nullptr;
  return dynamic_cast<TColorLineTool*>(FChart->Tool(Position - 1));
}

void TDataBase::SetLimitLine(int Position, const TChartSeries& series) {
  TColorLineTool* tool = LimitTool(Position);
  if (!tool) return;
  // A hidden series switches its limit line off. A shown one gives it its colour and vertical
  // axis, and the line is shown only while limits are on and that axis has Minimum <= Maximum.
  if (!series.Active()) {
    tool->SetActive(false);
    return;
  }
  TChartPen pen = tool->Pen();
  pen.Color = series.SeriesColor();
  tool->SetPen(pen);
  TChartAxis& axis = FChart->VertAxisOf(series);
  tool->SetAxis(&axis);
  tool->SetActive(FShowLimits && axis.Minimum() <= axis.Maximum());
}

void TDataBase::Curve_SetLimitLines(int Curve) {
  // a curve without a settings curve has no limit lines
  if (!Curve_IsValid(Curve) || Curve >= Cfg_Curve_Count()) return;
  const TMseSettingsCurve& c = CfgCurve(Curve);
  const TChartSeries& series = *FChart->Series(Curve);
  // LTool1 and LTool2 are the tool positions that LimitTool takes.
  if (c.IsAlarmLine1()) SetLimitLine(c.LTool1, series);
  if (c.IsAlarmLine2()) SetLimitLine(c.LTool2, series);
}

void TDataBase::Curve_SetAllLimitLines(bool bShow) {
  // The flag is stored first because SetLimitLine reads FShowLimits for each curve.
  FShowLimits = bShow;
  for (int i = 0; i < Curve_Count(); ++i) Curve_SetLimitLines(i);
}

void TDataBase::ClearLimitLines() {
  // The loop runs backwards so that deleting a tool does not skip the one after it.
  for (int i = FChart->ToolCount() - 1; i >= 0; --i) {
    if (dynamic_cast<TColorLineTool*>(FChart->Tool(i))) FChart->DeleteTool(i);
  }
}

void TDataBase::CheckExtView() {
  TChartLegend legend = FChart->Legend();
  // tvxNONE only hides the legend title. Any other view is recomputed below and never falls back
  // to tvxNONE here.
  if (ViewExt == TViewExt::tvxNONE) {
    legend.Title.Visible = false;
    FChart->SetLegend(legend);
    return;
  }
  const int n = Curve_Count();
  // With modules A, A, B and no logger names, the module differs from the first curve's and no
  // later curve is named, so the view becomes tvxNO_NAME. Zero or one curve, or all curves sharing
  // the first one's module and logger name, gives tvxSAME_NAME.
  if (n <= 1) {
    ViewExt = TViewExt::tvxSAME_NAME;
  } else {
    bool differs = false;
    bool laterNamed = false;
    for (int i = 1; i < n; ++i) {
      if (Curve_SNumberGet(i) != Curve_SNumberGet(0) || Curve_LoggernameGet(i) != Curve_LoggernameGet(0)) {
        differs = true;
      }
      if (!Curve_LoggernameGet(i).isEmpty()) laterNamed = true;
    }
    if (!differs) {
      ViewExt = TViewExt::tvxSAME_NAME;
    } else {
      ViewExt = laterNamed ? TViewExt::tvxDIFF_NAME : TViewExt::tvxNO_NAME;
    }
  }
  legend.Title.Text.clear();
  legend.Title.Visible = true;
  if (ViewExt == TViewExt::tvxSAME_NAME) {
    legend.Title.Text.append(Curve_SNumberGet(0));
    // A blank logger name is left out, but a non-blank one is appended untrimmed. The
    // original-data text is always the last title line.
    const QString logger = Curve_LoggernameGet(0).trimmed();
    if (!logger.isEmpty()) legend.Title.Text.append(Curve_LoggernameGet(0));
  }
  legend.Title.Text.append(GetLanguageText(rsOriginalData));
  FChart->SetLegend(legend);
}

}  // namespace tz8::viewer
