/*
 * Finds the suite's executable names by scanning SuiteExeTable and builds paths and existence
 * checks from the running executable's folder, adding no separator before the name.
 */
#include "ProgramNames.h"

#include "SelfPath.h"

#include <QFileInfo>

namespace tz8 {

namespace {
QString ToQString(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }
}  // namespace

QString GetSuiteExeName(TSuiteProgram program) {
  for (const auto& e : SuiteExeTable)
    if (e.Program == program) return ToQString(e.Name);
  // A program missing from the table gives an empty name, so its path is the bare folder, which
  // isFile rejects.
  return {};
}

QString MapSuiteExeName(const QString& windowsName) {
  for (const auto& e : SuiteExeTable)
    if (windowsName.compare(ToQString(e.WindowsName), Qt::CaseInsensitive) == 0) return ToQString(e.Name);
  return windowsName;
}

QString GetProgramFolder() { return SelfExecutableFolder(); }

QString GetSuiteProgramPath(TSuiteProgram program) { return GetProgramFolder() + GetSuiteExeName(program); }

bool IsSuiteProgramInstalled(TSuiteProgram program) {
  const QFileInfo info(GetSuiteProgramPath(program));
  return info.exists() && info.isFile();
}

}  // namespace tz8
