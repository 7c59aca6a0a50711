/*
 * Keeps the list of chosen channels and ties it to the chart, the poll timer and the
 * display-settings members that TSettings carries (CurveList, Axes and the rest). Curve i means
 * channel i of the list and series i of the chart. The Curve_ accessors read and write a series'
 * look through that index and answer neutral defaults when the curve lacks a series or a channel.
 * FileOpen builds default curves from the channels, lets a settings file replace them and applies
 * them to the chart. TakeChartState goes the other way, so FileSave and the save snapshot store
 * what the chart shows.
 */
#include "Settings.h"

#include <QTimer>
#include <algorithm>
#include <memory>

namespace tz8::online {

using chart::TChartAxis;
using chart::TChartSeries;
using chart::TVertAxis;

// ---- TChannelList ---------------------------------------------------------------------------------------------

TChannelList::TChannelList(bool DeleteChannel) : FDeleteChannel(DeleteChannel) {}

// Through Clear, this deletes the channels only when the list owns them.
TChannelList::~TChannelList() { Clear(); }

// Answers the new item's index, which is the last one.
int TChannelList::Add(TChannel* Item) {
  FItems.push_back(Item);
  return Count() - 1;
}

TChannel* TChannelList::GetItem(int Index) const {
  // An out-of-range index answers null instead of failing.
  return Index >= 0 && Index < Count() ? FItems[static_cast<size_t>(Index)] : nullptr;
}

// An out-of-range index is ignored, and the channel is deleted only when the list owns its
// channels.
void TChannelList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  TChannel* item = FItems[static_cast<size_t>(Index)];
  FItems.erase(FItems.begin() + Index);
  if (FDeleteChannel) delete item;
}

void TChannelList::Clear() {
  std::vector<TChannel*> items;
  // Swapping empties the list before any channel is deleted.
  items.swap(FItems);
  if (FDeleteChannel)
    for (TChannel* item : items) delete item;
}

// ---- TSettings ------------------------------------------------------------------------------------------------

TSettings::TSettings(chart::TChart* Chart, TChannelList* Channels, QTimer* Timer)
    : FChart(Chart), FChannels(Channels), FTimer(Timer) {}

// Takes the larger count, so a curve index may go past either list. SeriesOf and ChannelOf check
// each one.
int TSettings::Curve_Count() const {
  const int channels = FChannels ? FChannels->Count() : 0;
  const int series = FChart ? FChart->SeriesCount() : 0;
  return std::max(channels, series);
}

bool TSettings::Curve_IsValid(int Curve) const { return Curve >= 0 && Curve < Curve_Count(); }

TChartSeries* TSettings::SeriesOf(int Curve) const {
  if (!Curve_IsValid(Curve) || !FChart || Curve >= FChart->SeriesCount()) return nullptr;
  return FChart->Series(Curve);
}

TChannel* TSettings::ChannelOf(int Curve) const {
  if (!Curve_IsValid(Curve) || !FChannels) return nullptr;
  return FChannels->GetItem(Curve);
}

bool TSettings::Curve_IsActive(int Curve) const {
  const TChartSeries* s = SeriesOf(Curve);
  return s && s->Active();
}

// Answers 0 for inactive, 1 for left and 2 for right, the same numbering that Curve_AxisSet
// accepts. A missing series counts as inactive.
int TSettings::Curve_AxisGet(int Curve) const {
  const TChartSeries* s = SeriesOf(Curve);
  if (!s || !s->Active()) return 0;
  return s->VertAxis() == TVertAxis::aRightAxis ? 2 : 1;
}

void TSettings::Curve_AxisSet(int Curve, int Axis) {
  TChartSeries* s = SeriesOf(Curve);
  if (!s) return;
  // Any value other than 0, 1 or 2 leaves the series unchanged.
  switch (Axis) {
    case 0:
      s->SetActive(false);
      break;
    case 1:
      s->SetVertAxis(TVertAxis::aLeftAxis);
      s->SetActive(true);
      break;
    case 2:
      s->SetVertAxis(TVertAxis::aRightAxis);
      s->SetActive(true);
      break;
    default:
      break;
  }
}

// Answers 0 when there is no series, and likewise for width and format below.
int TSettings::Curve_ColorGet(int Curve) const {
  const TChartSeries* s = SeriesOf(Curve);
  return s ? s->SeriesColor() : 0;
}

void TSettings::Curve_ColorSet(int Curve, int Color) {
  if (TChartSeries* s = SeriesOf(Curve)) s->SetSeriesColor(Color);
}

int TSettings::Curve_WidthGet(int Curve) const {
  const TChartSeries* s = SeriesOf(Curve);
  return s ? s->LinePen().Width : 0;
}

void TSettings::Curve_WidthSet(int Curve, int Width) {
  if (TChartSeries* s = SeriesOf(Curve)) s->SetLineWidth(Width);
}

QString TSettings::Curve_FormatGet(int Curve) const {
  const TChartSeries* s = SeriesOf(Curve);
  return s ? s->ValueFormat() : QString();
}

void TSettings::Curve_FormatSet(int Curve, const QString& sFormat) {
  if (TChartSeries* s = SeriesOf(Curve)) s->SetValueFormat(sFormat);
}

QString TSettings::Curve_NameGet(int Curve) const {
  const TChannel* c = ChannelOf(Curve);
  return c ? c->sTitle : QString();
}

void TSettings::Curve_NameSet(int Curve, const QString& sName) {
  if (TChannel* c = ChannelOf(Curve)) c->sTitle = sName;
}

// Only a rate listed in cOnlineRates is answered. Any other stored value gives 1000.
int TSettings::GetOnlineRate() const {
  const int rate = OnlineRate().Value;
  for (int offered : cOnlineRates)
    if (rate == offered) return rate;
  return 1000;
}

// Unlike GetOnlineRate, this keeps any stored rate but raises it to at least cONLINE_RATE_FLOOR.
int TSettings::PollInterval() const { return std::max(cONLINE_RATE_FLOOR, OnlineRate().Value); }

namespace {

void ApplyAxis(TChartAxis& axis, const TMseSettingsAxis& a, bool withGrid) {
  axis.SetAutomatic(a.bAuto.Value);
  // The limits are set only for a manual axis. An automatic one keeps its computed range.
  if (!a.bAuto.Value) {
    axis.SetMinimum(a.Min.Value);
    axis.SetMaximum(a.Max.Value);
  }
  axis.SetIncrement(a.Inc.Value);
  axis.SetValueFormat(a.sFormat.Value);
  if (withGrid) axis.SetGridVisible(a.bGrid.Value);
}

// Each field gets its value from the axis together with the flag true.
void TakeAxis(const TChartAxis& axis, TMseSettingsAxis& a, bool withGrid) {
  a.bAuto = {axis.Automatic(), true};
  a.Min = {axis.Minimum(), true};
  a.Max = {axis.Maximum(), true};
  a.Inc = {axis.Increment(), true};
  a.sFormat = {axis.ValueFormat(), true};
  if (withGrid) a.bGrid = {axis.GridVisible(), true};
}

// Replaces the target's items with new objects copied from each source item, so the two lists own
// separate items.
template <typename T>
void CopyList(const TMseOwningList<T>& from, TMseOwningList<T>& to) {
  to.Clear();
  for (int i = 0; i < from.Count(); ++i) to.Add(std::make_unique<T>(*from.Items(i)));
}

}  // namespace

void TSettings::FileOpen(const QString& sFileName, bool OnlyGetAxis) {
  CurveList.Clear();
  // Builds one default curve per channel from the channel's title and axis.
  const int channels = FChannels ? FChannels->Count() : 0;
  for (int i = 0; i < channels; ++i) {
    const TChannel& c = *FChannels->GetItem(i);
    auto curve = std::make_unique<TMseSettingsCurve>();
    curve->sModulName = {c.sModulName, true};
    curve->sChannelName = {c.sChannelName, true};
    curve->sName = {c.sTitle, true};
    curve->nAxis = {c.Axis, true};
    // -1 means the colour is unset, and the apply loop below leaves the series colour alone.
    curve->nColor = {-1, true};
    // A curve that the file does not name keeps its look.
    curve->nWidth = {Curve_WidthGet(i) > 0 ? Curve_WidthGet(i) : 1, true};
    curve->sFormat = {Curve_FormatGet(i), true};
    CurveList.Add(std::move(curve));
  }
  // With an empty name only the defaults built above remain.
  if (!sFileName.isEmpty()) OpenFile(sFileName);

  // The curve settings apply only when the curve count still equals the channel count. The axes
  // below are applied either way.
  if (CurveList.Count() == channels) {
    for (int i = 0; i < channels; ++i) {
      const TMseSettingsCurve& curve = *CurveList.Items(i);
      if (OnlyGetAxis) {
        // In this mode only each channel's clamped axis side is stored, and the chart is left
        // alone.
        FChannels->GetItem(i)->Axis = static_cast<uint8_t>(ClampAxisSide(curve.nAxis.Value));
        continue;
      }
      Curve_AxisSet(i, curve.nAxis.Value);
      if (curve.nColor.Value != -1) Curve_ColorSet(i, curve.nColor.Value);
      Curve_WidthSet(i, curve.nWidth.Value);
      Curve_FormatSet(i, curve.sFormat.Value);
    }
  }
  // Axes[0] is the time axis and has no grid; Axes[1] and Axes[2] are the left and right value
  // axes.
  if (OnlyGetAxis || !FChart) return;
  ApplyAxis(FChart->BottomAxis(), Axes[0], false);
  ApplyAxis(FChart->LeftAxis(), Axes[1], true);
  ApplyAxis(FChart->RightAxis(), Axes[2], true);
}

void TSettings::TakeChartState() {
  // Rebuilt with one entry per curve, replacing whatever FileOpen or a loaded file left in the
  // list.
  CurveList.Clear();
  for (int i = 0; i < Curve_Count(); ++i) {
    auto curve = std::make_unique<TMseSettingsCurve>();
    if (const TChannel* c = ChannelOf(i)) {
      curve->sModulName = {c->sModulName, true};
      curve->sChannelName = {c->sChannelName, true};
      curve->sUnit = {c->sUnitName, true};
    }
    curve->sName = {Curve_NameGet(i), true};
    curve->nAxis = {Curve_AxisGet(i), true};
    curve->nColor = {Curve_ColorGet(i), true};
    curve->nWidth = {Curve_WidthGet(i), true};
    curve->sFormat = {Curve_FormatGet(i), true};
    CurveList.Add(std::move(curve));
  }
  // Both show flags are set on every take, whatever they held before.
  ShowKeldaname() = {true, true};
  ShowStarttime() = {true, true};
  if (!FChart) return;
  TakeAxis(FChart->BottomAxis(), Axes[0], false);
  TakeAxis(FChart->LeftAxis(), Axes[1], true);
  TakeAxis(FChart->RightAxis(), Axes[2], true);
}

// Answers SaveFile's result, with the chart state taken just before it.
bool TSettings::FileSave(const QString& sFileName) {
  TakeChartState();
  return SaveFile(sFileName);
}

// Copies member by member into any TMseSettings, so the target does not share the source's owning
// lists.
void CopyMseSettings(const TMseSettings& from, TMseSettings& target) {
  target.Title() = from.Title();
  target.ShowKeldaname() = from.ShowKeldaname();
  target.Foot() = from.Foot();
  target.ShowStarttime() = from.ShowStarttime();
  target.PrintLandscape() = from.PrintLandscape();
  target.PrintProportional() = from.PrintProportional();
  target.LegendExt() = from.LegendExt();
  target.PrintMargins() = from.PrintMargins();
  target.OnlineRate() = from.OnlineRate();
  target.DispTime() = from.DispTime();
  target.DispLimits() = from.DispLimits();
  target.ViewCalc() = from.ViewCalc();
  target.ViewLimit() = from.ViewLimit();
  // The plain members are assigned whole, and the four owning lists go through CopyList.
  target.Fonts = from.Fonts;
  target.Axes = from.Axes;
  target.Cursors = from.Cursors;
  CopyList(from.CurveList, target.CurveList);
  CopyList(from.CalcList, target.CalcList);
  CopyList(from.TextList, target.TextList);
  CopyList(from.TimeTextList, target.TimeTextList);
}

void TSettings::CopyTo(TMseSettings& target) const { CopyMseSettings(*this, target); }

// A value axis is shown only when some active curve uses it, because inactive curves count as axis
// 0.
void TSettings::Refresh(bool /*bNewTitle*/) {
  if (FChart) {
    bool left = false, right = false;
    for (int i = 0; i < Curve_Count(); ++i) {
      const int axis = Curve_AxisGet(i);
      left = left || axis == 1;
      right = right || axis == 2;
    }
    FChart->LeftAxis().SetVisible(left);
    FChart->RightAxis().SetVisible(right);
    FChart->LeftAxis().SetGridVisible(Axes[1].bGrid.Value);
    FChart->RightAxis().SetGridVisible(Axes[2].bGrid.Value);
  }
  if (FTimer && FTimer->interval() != PollInterval()) FTimer->setInterval(cFIRST_POLL_MS);
}

}  // namespace tz8::online
