#pragma once
// Process, instance and command-line helpers shared by every program: command-line switches, version texts,
// the serial port list completion and the system version code.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tz8 {

// A switch value is cut to this many characters.
constexpr int cMAX_SWITCH_VALUE = 1000;

// The value of a command-line switch: the first argument that is longer than the prefix and begins with it
// (ASCII letters compared without case) gives the rest of that argument, cut to 1000 characters. An argument
// that equals the prefix does not match. Without a match the default applies.
// The first form reads the arguments of the running program (without the program's own name).
QString GetSwitchValue(const QString& prefix, const QString& defaultValue);
QString GetSwitchValue(const QStringList& arguments, const QString& prefix, const QString& defaultValue);

// "major.minor.release" with minor and release padded to two digits (1.2.3 -> "1.02.03", 1.12.105 -> "1.12.105").
QString FormatVersionString(uint16_t major, uint16_t minor, uint16_t release);

// Adds the four first serial ports "ttyS0".."ttyS3" to an empty list, then the wanted port unless the list holds
// it already.
void CompletePortList(QStringList& list, const QString& wanted);

// The code of the system version: 1..10 name old Windows releases; 0 is unknown or newer, which this system
// always answers.
int GetWindowsVersionCode();

// Only the codes 1 to 5 name a system older than the 2000 release; 0 (unknown or newer) does not.
bool IsOldWindowsVersion(int versionCode);

}  // namespace tz8
