/*
 * Hands the visible part of the open file to an external cutter program. It builds a hex mask of
 * the active channels and the command-line arguments, then starts the program through an
 * exchangeable starter. After a successful start, it saves the display settings next to any output
 * that is not CSV.
 */
#include "CutterHandOver.h"

#include <vector>

#include "DataBase.h"
#include "Files.h"
#include "NumberFormat.h"
#include "ProcessStart.h"
#include "RecentFiles.h"

namespace tz8::viewer {

int GetChannelMask(const TDataBase& db, QString& mask) {
  mask.clear();
  const int curves = db.Curve_Count();
  if (curves == 0) return 0;
  // The channel count is the last curve's tag plus one; other curves whose tags fall outside
  // 0..n-1 are ignored.
  const int n = db.Chart()->Series(curves - 1)->Tag() + 1;
  if (n <= 0) return 0;
  std::vector<bool> flags(n, false);
  for (int c = 0; c < curves; ++c) {
    const int channel = db.Chart()->Series(c)->Tag();
    if (db.Curve_IsActive(c) && channel >= 0 && channel < n) flags[channel] = true;
  }
  static const char digits[] = "0123456789ABCDEF";
  // Each hex digit holds four channels, with the lowest channel in bit 0. Example: six channels
  // with 0, 2 and 5 active give "52".
  for (int g = 0; g * 4 < n; ++g) {
    int digit = 0;
    for (int k = 0; k < 4 && g * 4 + k < n; ++k) {
      if (flags[g * 4 + k]) digit |= 1 << k;
    }
    mask += QLatin1Char(digits[digit]);
  }
  return n;
}

bool MaskHasChannel(const QString& mask) {
  for (QChar c : mask) {
    // A mask of only zeros means no channel is active.
    if (c != u'0') return true;
  }
  return false;
}

QStringList CutterArguments(const QString& dataFile, const QString& outputFile, double xMin, double xMax, int count,
                            const QString& mask, bool csv) {
  QStringList args{
      dataFile, outputFile, FloatToStrGeneral(xMin, u'.'), FloatToStrGeneral(xMax, u'.'), QString::number(count), mask};
  if (csv) args << QStringLiteral("csv");
  return args;
}

TProgramStarter DefaultProgramStarter() {
  return [](const QString& program, const QStringList& arguments) { return StartDetachedProgram(program, arguments); };
}

TCutterResult HandOverToCutter(TDataBase& db, const QString& cutterPath, const QString& outputFile, bool csv,
                               const TProgramStarter& start, bool* settingsSaved) {
  if (settingsSaved) *settingsSaved = false;
  QString mask;
  const int n = GetChannelMask(db, mask);
  // Nothing is started when there is no channel or none is active.
  if (n == 0 || !MaskHasChannel(mask)) return TCutterResult::crNothing;
  const QStringList args =
      CutterArguments(db.sFilename(), outputFile, db.Axis_MinGet(0), db.Axis_MaxGet(0), n, mask, csv);
  // A missing starter counts as a failed start.
  if (!start || !start(cutterPath, args)) return TCutterResult::crStartFailed;
  if (!csv) {
    // Settings are saved only after a successful start and only for non-CSV output; settingsSaved
    // reports whether saving succeeded.
    const bool saved = db.Ini_FileSave(DisplaySettingsFileName(outputFile));
    if (settingsSaved) *settingsSaved = saved;
  }
  return TCutterResult::crStarted;
}

}  // namespace tz8::viewer
