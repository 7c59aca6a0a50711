#pragma once
// The online display's rules around a poll, without a window: the channels of a logger just read, the record state
// text, one poll's values into the chart (points, legend titles, the sliding time window) and the name a save
// proposes.
#include <QString>
#include <vector>

#include "KeldaT9.h"
#include "Settings.h"

namespace tz8::online {

// The channels a logger offers: every channel 0..14 that has a name and is enabled in the model, in order.
// sModulName is the data-file prefix and the serial number, then ", " and the trimmed logger name when it has one.
// The caller owns the channels.
std::vector<TChannel*> MakeChannels(const TKelda& kelda, const QString& sPrefix);

// "state of record:" and the logger's state: inactive (state bit 0), else active (recording), else in preparation
// (waiting for its start), else inactive.
QString RecordStateText(const TKelda& kelda);

// The legend title of a chosen channel before its first value and after a value that was not valid.
QString UnknownValueTitle(const TChannel& channel);

// Applies one poll taken at fTime (days): the first poll with data fixes StartTime (answer true then); each chosen
// channel whose value is valid gets the point (seconds after StartTime, value) on its series, its value text and a
// legend title "name= value unit"; an invalid value gives "?" and no point. With a time window (DispTime > 0) the
// time axis shows only its last DispTime seconds once the data span more than that.
bool ApplyLiveValues(TSettings& settings, const TKelda& kelda, double fTime);

// The sliding time window alone (after points were added).
void SlideTimeWindow(TSettings& settings);

// The name a save proposes: the folder of the last data file (the program's folder when there is none), then
// "KELDA_" and the recording's start time as yymmdd_hhnnss, then the data-file extension.
QString ProposedDataFileName(const QString& sLastDataFile, const QString& sProgramFile, double startTime,
                             const QString& sExtension);

}  // namespace tz8::online
