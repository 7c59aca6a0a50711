#pragma once
// Process, instance and command-line helpers shared by every program: starting other programs, file versions,
// the single-instance rule, finding the suite's programs by their application title (to raise them or to end
// them), the serial port list, command-line switches and the system version code.
#include <QIcon>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace tz8 {

// ---- starting programs ------------------------------------------------------------------------------------------
// A program is started from its path and a list with one element per argument: never a shell, never a joined
// command line. Build the path from the starter's own folder (GetSuiteProgramPath, ProgramNames.h).

// Show modes of the callers (the window system decides how a window first appears; kept for the callers' sake).
constexpr uint16_t cSW_HIDE = 0;
constexpr uint16_t cSW_SHOWNORMAL = 1;

// The exit code reported for a program that still runs.
constexpr uint32_t cSTILL_ACTIVE = 259;

// Starts a program. timeout 0: no waiting (exitCode 0). timeout > 0: waits up to timeout ms for the end;
// exitCode is the program's exit code; a program still running then is ended (exit code 1) and the result is
// false. timeout < 0: waits up to -timeout ms until the program has started (the nearest this system has to
// "ready for input"); exitCode is cSTILL_ACTIVE while it runs. False when the program cannot be started.
bool StartAndWait(const QString& program, const QStringList& arguments, uint16_t showMode, int timeout,
                  uint32_t& exitCode);
bool StartProgram(const QString& program, const QStringList& arguments, uint16_t showMode, int timeout);

// ---- file versions --------------------------------------------------------------------------------------------

// The version record of an executable: all 0 when it has none.
void GetFileVersion(const QString& fileName, uint16_t& major, uint16_t& minor, uint16_t& release);
// "major.minor.release" with minor and release padded to two digits ("0.00.00" without a version record).
QString GetVersionString(const QString& fileName);
// major in the high word, minor in the low word; 0 without a version record.
uint32_t GetFileVersionMajorMinor(const QString& fileName);

// The first icon of a program file. Executables of this system carry no icon: always a null icon, which the
// callers treat as "no icon".
QIcon LoadProgramIcon(const QString& fileName);

// ---- serial ports ---------------------------------------------------------------------------------------------

// Empties the list, then fills it with the names of this computer's serial ports.
void ReadSerialPorts(QStringList& list);

// ---- instances and application titles --------------------------------------------------------------------------

// The program's application title: other programs of the suite find it by this title, ask it to come to the front
// or to end. Call from the GUI thread once the application object exists; calling again changes the title. The
// first call also removes this user's title sockets left behind by programs that no longer run.
//
// mainWindow is the window whose close is the program's own close (a QWidget or a QWindow: its close slot is
// called). A request to end is carried out as if the user had closed that window: the window's own close rules
// apply (a question, a worker asked to stop, a refusal), and the program ends as that close ends it. A request that
// arrives while such a close is still running (its question is open), while a modal window of the program is open
// (the user answers it first, as before closing the window by hand), or after the window has closed, adds nothing.
// A refused close keeps the program running; a later request closes again. Without a main window (null, or the
// window is gone), a request to end leaves the event loop (QCoreApplication::exit(0)).
void SetApplicationTitle(const QString& title, QObject* mainWindow);
QString GetApplicationTitle();

// Asks the program with this application title and process id to restore and raise its windows. True when it
// accepted the request.
bool BringWindowToFront(const QString& title, qint64 pid);

// Takes the single-instance lock named title. True for the first instance. Otherwise the lock is held by another
// process: the first program whose application title equals title is brought to the front, and the result is
// false. (Where no lock can be made at all, the program runs as a first instance.)
bool TakeSingleInstance(const QString& title);
// TakeSingleInstance; a second instance ends at once with exit code 0.
void CheckSingleInstance(const QString& title);

// Asks every other program whose application title is exactly title to end.
void CloseOtherInstances(const QString& title);

// ---- command line ---------------------------------------------------------------------------------------------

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
