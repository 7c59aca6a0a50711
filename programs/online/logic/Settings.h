#pragma once
// The online display's small model: one record per logger channel the user may watch (TChannel), the lists that
// hold them (TChannelList), and the chart settings TSettings, which ties the suite's display settings to the
// window's live chart, its chosen channels and its poll timer.
//
// Curve i is chart series i together with chosen channel i: the window makes exactly one series per chosen
// channel, in the same order. Curve_Count is the larger of the two counts; an index is valid in 0..Curve_Count-1,
// and every per-curve accessor does nothing (or answers 0 or the empty text) for any other index, or where the
// series or the channel of a valid index is missing.
#include <QString>
#include <cstdint>
#include <vector>

#include "Chart.h"
#include "MseSettings.h"

class QTimer;

namespace tz8::online {

// The poll intervals (ms) the rate menu offers; a stored rate that is none of them counts as 1000 ms.
inline constexpr int cOnlineRates[] = {1000, 2000, 5000, 10000, 20000, 30000, 60000};
// The shortest poll interval of the Tz8 loggers: a poll reads the logger for over a second.
inline constexpr int cONLINE_RATE_FLOOR = 2000;
// The poll after Start (and after a rate or template change) comes this soon.
inline constexpr int cFIRST_POLL_MS = 1000;

class TChannel {
 public:
  int ChannelNo = 0;   // the logger's channel 0..14
  QString sTitle;      // module text + ", " + channel name
  QString sModulName;  // data-file prefix and serial number, then ", " and the logger's name when it has one
  QString sChannelName;
  QString sUnitName;
  uint8_t Axis = 1;  // 0 not shown, 1 left, 2 right
  int Monitor = -1;  // row in the monitor table, -1 none
  QString sValue;    // the last value as text, "?" when it was not valid
  int Pos = 0;       // read cursor of a save
  int SN = 0;
  uint16_t ModulClass = 0;
  uint16_t ModulVersion = 0;
};

// A list of channels. An owning list frees a channel when it is deleted from the list (also by Clear and by
// destroying the list); a list that does not own only refers to channels that live in another list.
class TChannelList {
 public:
  explicit TChannelList(bool DeleteChannel);
  ~TChannelList();
  TChannelList(const TChannelList&) = delete;
  TChannelList& operator=(const TChannelList&) = delete;

  int Add(TChannel* Item);             // takes ownership when the list owns its channels; answers the index
  TChannel* GetItem(int Index) const;  // null out of range
  int Count() const { return static_cast<int>(FItems.size()); }
  void Delete(int Index);
  void Clear();
  bool OwnsChannels() const { return FDeleteChannel; }

 private:
  bool FDeleteChannel;
  std::vector<TChannel*> FItems;
};

// Copies every value a display-settings file holds from one settings object into another.
void CopyMseSettings(const TMseSettings& from, TMseSettings& target);

class TSettings : public TMseSettings {
 public:
  TSettings(chart::TChart* Chart, TChannelList* Channels, QTimer* Timer);

  // Date-time (days since 1899-12-30) of the first sample of the running recording; -1 before it.
  double StartTime = -1;

  int Curve_Count() const;
  bool Curve_IsValid(int Curve) const;
  bool Curve_IsActive(int Curve) const;
  int Curve_AxisGet(int Curve) const;       // 0 hidden, 1 left, 2 right
  void Curve_AxisSet(int Curve, int Axis);  // 0 hides; 1 or 2 shows on that side; other values change nothing
  int Curve_ColorGet(int Curve) const;
  void Curve_ColorSet(int Curve, int Color);
  int Curve_WidthGet(int Curve) const;
  void Curve_WidthSet(int Curve, int Width);
  QString Curve_FormatGet(int Curve) const;
  void Curve_FormatSet(int Curve, const QString& sFormat);
  QString Curve_NameGet(int Curve) const;
  void Curve_NameSet(int Curve, const QString& sName);

  // OnlineRate when the rate menu offers it, else 1000 (the rate menu checks this item).
  int GetOnlineRate() const;
  // The interval the poll timer runs at: OnlineRate itself, also where it is no menu value (a stored 3000 or
  // 15000 polls every 3 or 15 s), but never below the loggers' floor (a template may carry a faster rate).
  int PollInterval() const;

  // Applies a display-settings file: the curves' axes (into the channels only, with OnlyGetAxis), colours, widths
  // and formats when the file has exactly one curve per chosen channel, then (unless OnlyGetAxis) the axes.
  void FileOpen(const QString& sFileName, bool OnlyGetAxis);
  // Writes the chart's current curves and axes as a display-settings file; false when it cannot be written.
  [[nodiscard]] bool FileSave(const QString& sFileName);
  // Takes the chart's current curves and axes into the settings, as FileSave writes them.
  void TakeChartState();
  // Copies every value a display-settings file holds into another settings object (a save's own copy).
  void CopyTo(TMseSettings& target) const;
  // After curves or templates changed: axis visibility and grids, and the next poll within a second when the
  // timer runs at another interval than the rate.
  void Refresh(bool bNewTitle);

  chart::TChart* Chart() const { return FChart; }
  TChannelList* Channels() const { return FChannels; }

 private:
  chart::TChartSeries* SeriesOf(int Curve) const;
  TChannel* ChannelOf(int Curve) const;

  chart::TChart* FChart;
  TChannelList* FChannels;
  QTimer* FTimer;
};

}  // namespace tz8::online
