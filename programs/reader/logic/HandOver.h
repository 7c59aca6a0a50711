#pragma once
// After a save the reader hands the new files to the CSV converter (one start per file) and to the viewer (one
// start for each of the first ten files), as the setting OutputMode says: 0 nothing, 1 the converter, 2 the
// viewer, 3 both. A program is started only when its executable lies beside the reader; it gets the file name
// (and the converter the name of the CSV file) as arguments of its own, never through a shell.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tz8::reader {

// The viewer is started for this many files at most.
constexpr int cMAX_VIEWER_STARTS = 10;

struct TProgramStart {
  QString sProgram;  // full path
  QStringList Arguments;
  bool operator==(const TProgramStart&) const = default;
};

// The starts for the files written, in order: the converter's for every file, then the viewer's. folder is the
// reader's own folder (ending in "/"); exists tells whether a program file is there.
std::vector<TProgramStart> GetHandOverStarts(const QStringList& files, int outputMode, const QString& folder,
                                             const std::function<bool(const QString&)>& exists);

// Starts them without waiting; failures are ignored. processMessages (may be empty) runs before each start.
void HandOverFiles(const QStringList& files, int outputMode, const std::function<void()>& processMessages);

}  // namespace tz8::reader
