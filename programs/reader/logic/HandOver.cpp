/*
 * Turns the saved file names and the output mode into program starts and runs them.
 */
#include "HandOver.h"

#include "Files.h"
#include "ProgramNames.h"
#include "WinTools.h"

namespace tz8::reader {

// Converter starts come first, one per file with the file and its .csv name; viewer starts follow
// for the first files only. For example, 12 files in mode 3, with both programs present, give 12 +
// 10 starts.
std::vector<TProgramStart> GetHandOverStarts(const QStringList& files, int outputMode, const QString& folder,
                                             const std::function<bool(const QString&)>& exists) {
  std::vector<TProgramStart> starts;
  const QString csv = folder + GetSuiteExeName(TSuiteProgram::Csv);
  if ((outputMode == 1 || outputMode == 3) && exists(csv))
    for (const QString& file : files) starts.push_back({csv, {file, ReplaceFileExt(file, QStringLiteral(".csv"))}});
  const QString viewer = folder + GetSuiteExeName(TSuiteProgram::Viewer);
  if ((outputMode == 2 || outputMode == 3) && exists(viewer))
    for (int i = 0; i < files.size() && i < cMAX_VIEWER_STARTS; ++i) starts.push_back({viewer, {files[i]}});
  return starts;
}

void HandOverFiles(const QStringList& files, int outputMode, const std::function<void()>& processMessages) {
  for (const TProgramStart& start : GetHandOverStarts(files, outputMode, GetProgramFolder(), IsExistingFile)) {
    if (processMessages) processMessages();
    StartProgram(start.sProgram, start.Arguments, cSW_SHOWNORMAL, 0);
  }
}

}  // namespace tz8::reader
