/*
 * Turns a logger's readings into the online display's state without a window: the channel objects
 * of a logger, the record state text, one poll's values in the chart, and a save's proposed name.
 * ApplyLiveValues pairs channel i with chart series i of the same TSettings, keeps StartTime from
 * the first poll as time zero, and ends with SlideTimeWindow.
 */
#include "LiveUpdate.h"

#include "Files.h"
#include "KeldaDateTime.h"
#include "OnlineTexts.h"

namespace tz8::online {

std::vector<TChannel*> MakeChannels(const TKelda& kelda, const QString& sPrefix) {
  std::vector<TChannel*> channels;
  QString modul = sPrefix + QString::number(kelda.SN);
  const QString name = kelda.NAME.trimmed();
  // For example, name "Lab", prefix "T9_" and serial 42 give the module text "Lab, T9_42".
  if (!name.isEmpty()) modul = name + QStringLiteral(", ") + modul;
  for (int ch = 0; ch < cKELDA_CHANNELS; ++ch) {
    const QString chName = kelda.GetChName(uint8_t(ch));
    // Skipped channels leave gaps, so ChannelNo keeps the logger's channel index, not the position
    // in the list.
    if (chName.isEmpty() || !kelda.CHANNELS[size_t(ch)].bEnabled) continue;
    // Allocated with new and handed to the caller, who has to delete them, for example through a
    // TChannelList that deletes its channels.
    auto* c = new TChannel;
    c->ChannelNo = ch;
    c->sChannelName = chName;
    c->sUnitName = kelda.GetChUnit(uint8_t(ch));
    c->sModulName = modul;
    c->sTitle = modul + QStringLiteral(", ") + chName;
    c->Axis = 1;
    c->Pos = 0;
    c->SN = int(kelda.SN);
    c->ModulClass = kelda.ID_CLASS;
    c->ModulVersion = kelda.ID_VER;
    channels.push_back(c);
  }
  return channels;
}

QString RecordStateText(const TKelda& kelda) {
  const TResString* state = &rsInactive;
  // State bit 0 wins over the recording bits, and with no bit set the text stays inactive.
  if ((kelda.STATE & 0x01) != 0)
    state = &rsInactive;
  else if ((kelda.REC_CTRL & cREC_CTRL_RECORDING) != 0)
    state = &rsActive;
  else if ((kelda.REC_CTRL & cREC_CTRL_WAITING) != 0)
    state = &rsInPreparation;
  return GetLanguageText(rsStateOfRecord) + QLatin1Char(' ') + GetLanguageText(*state);
}

QString UnknownValueTitle(const TChannel& channel) { return channel.sChannelName + QStringLiteral("= ?"); }

bool ApplyLiveValues(TSettings& settings, const TKelda& kelda, double fTime) {
  bool started = false;
  // A StartTime of -1 marks that no data has arrived yet, so this poll becomes time zero.
  if (settings.StartTime == -1) {
    settings.StartTime = fTime;
    started = true;
  }
  chart::TChart* chart = settings.Chart();
  TChannelList* channels = settings.Channels();
  // fTime is in days, so x is in seconds: a poll 1/2880 day after the start gives x = 30.
  const double x = (fTime - settings.StartTime) * 24 * 60 * 60;
  for (int i = 0; channels && i < channels->Count(); ++i) {
    TChannel& c = *channels->GetItem(i);
    // A channel without a matching series still gets its value text.
    chart::TChartSeries* series = chart && i < chart->SeriesCount() ? chart->Series(i) : nullptr;
    const uint8_t ch = uint8_t(c.ChannelNo);
    const float v = kelda.GetChValue(ch);
    if (kelda.IsValidValue(ch, v)) {
      c.sValue = kelda.GetValueStr(ch, v);
      if (series) {
        series->AddXY(x, v);
        series->SetTitle(c.sChannelName + QStringLiteral("= ") + c.sValue + QLatin1Char(' ') + c.sUnitName);
      }
    } else {
      c.sValue = QStringLiteral("?");
      if (series) series->SetTitle(UnknownValueTitle(c));
    }
  }
  // The points are added first, so the axis maximum already includes this poll.
  SlideTimeWindow(settings);
  return started;
}

void SlideTimeWindow(TSettings& settings) {
  chart::TChart* chart = settings.Chart();
  const int dispTime = settings.DispTime().Value;
  // A DispTime of 0 or below means no window, and the axis keeps its whole range.
  if (!chart || dispTime <= 0) return;
  chart::TChartAxis& axis = chart->BottomAxis();
  const double max = axis.Maximum();
  // The window slides only once the data span more than DispTime: maximum 100, DispTime 60 and
  // minimum 0 give a new minimum of 40.
  if (max - dispTime >= axis.Minimum()) {
    axis.SetAutomaticMinimum(false);
    axis.SetMinimum(max - dispTime);
  }
}

QString ProposedDataFileName(const QString& sLastDataFile, const QString& sProgramFile, double startTime,
                             const QString& sExtension) {
  // Without a last data file, the folder of the program file is used.
  const QString last = sLastDataFile.isEmpty() ? sProgramFile : sLastDataFile;
  return GetFileFolder(last) + QStringLiteral("KELDA_") + FormatDateTime(u"yymmdd_hhnnss", startTime) + sExtension;
}

}  // namespace tz8::online
