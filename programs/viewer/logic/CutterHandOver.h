#pragma once
// The hand-over of a time window to the cutter: the shown channels packed into a hexadecimal mask, the cutter's
// argument list (data file, output file, first and last second, channel count, mask, and "csv" for a text export),
// and the start of the cutter beside the viewer. For a saved time window the viewer then writes the display
// settings of the new file (its name with the template extension); it writes no data or text file itself.
#include <QString>
#include <QStringList>
#include <functional>

namespace tz8::viewer {

class TDataBase;

// The shown curves as a mask of their channels (a curve's channel is its series' tag, its position in the data
// file): n = the last curve's channel + 1 flags, four per hexadecimal digit in channel order, channel 4g + k as bit
// k of digit g. Answers n (0 without curves); mask is empty then.
int GetChannelMask(const TDataBase& db, QString& mask);

// Whether a mask names at least one channel.
bool MaskHasChannel(const QString& mask);

// The cutter's arguments: data file, output file, first and last second (the program's number format, "."),
// channel count and mask; with csv a seventh argument "csv".
QStringList CutterArguments(const QString& dataFile, const QString& outputFile, double xMin, double xMax, int count,
                            const QString& mask, bool csv);

enum class TCutterResult {
  crNothing,      // no curve shown: nothing started
  crStarted,      // the cutter runs
  crStartFailed,  // the cutter could not be started: nothing written
};

// Starts programs (a path and arguments); the default starts detached and answers false when it cannot start.
using TProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
TProgramStarter DefaultProgramStarter();

// Hands the visible time window and the shown channels to the cutter at cutterPath. A saved time window (csv
// false) also writes the display settings beside the output file (DisplaySettingsFileName); a failed start writes
// nothing. settingsSaved (when given) tells whether the display settings were written.
TCutterResult HandOverToCutter(TDataBase& db, const QString& cutterPath, const QString& outputFile, bool csv,
                               const TProgramStarter& start, bool* settingsSaved = nullptr);

}  // namespace tz8::viewer
