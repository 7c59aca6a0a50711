#pragma once
// The one table of the suite's executable names. All programs lie in one folder; every starter, every existence
// check and every "own file name" (creator blocks, CSV creator line) takes the name from here.
#include <QString>
#include <array>
#include <string_view>

namespace tz8 {

enum class TSuiteProgram : int { Viewer, Reader, Online, SetUp, Loader, Cutter, Calc, Concat, Csv, Panel };

struct TSuiteExe {
  TSuiteProgram Program;
  std::string_view Name;         // the executable's file name (no extension)
  std::string_view WindowsName;  // the name the program lists and command lines of the design use
};

inline constexpr std::array<TSuiteExe, 10> SuiteExeTable = {{
    {TSuiteProgram::Viewer, "tz8_viewer", "tz8_viewer.exe"},
    {TSuiteProgram::Reader, "tz8_reader", "tz8_reader.exe"},
    {TSuiteProgram::Online, "tz8_online", "tz8_online.exe"},
    {TSuiteProgram::SetUp, "tz8_set_up", "tz8_set_up.exe"},
    {TSuiteProgram::Loader, "tz8_loader", "tz8_loader.exe"},
    {TSuiteProgram::Cutter, "tz8_cutter", "tz8_cutter.exe"},
    {TSuiteProgram::Calc, "tz8_calc", "tz8_calc.exe"},
    {TSuiteProgram::Concat, "tz8_concat", "tz8_concat.exe"},
    {TSuiteProgram::Csv, "tz8csv", "tz8csv.exe"},
    {TSuiteProgram::Panel, "LogTz8", "LogTz8.exe"},
}};

// The executable's file name of a program ("tz8_viewer").
QString GetSuiteExeName(TSuiteProgram program);

// Maps a Windows file name of a suite program ("tz8_viewer.exe", compared without case) to the table's name;
// any other name comes back unchanged.
QString MapSuiteExeName(const QString& windowsName);

// The folder of the running executable with a trailing "/" (every starter builds paths from it).
QString GetProgramFolder();

// GetProgramFolder() followed by the program's executable name.
QString GetSuiteProgramPath(TSuiteProgram program);

// Whether the program's executable exists as a file beside the running one.
bool IsSuiteProgramInstalled(TSuiteProgram program);

}  // namespace tz8
