#pragma once
// Starting programs: always a program path and one list element per argument, never a shell and never a joined
// command line, so an argument with blanks, quotes or shell characters reaches the program as exactly one
// argument. The started program inherits the caller's environment and current folder.
#include <QString>
#include <QStringList>

namespace tz8 {

// The path to start for a program: a bare name (no "/") lies in the starter's own folder; anything with a "/" is
// taken as the path it is.
QString ProgramPath(const QString& program);

// Starts the program without waiting. False when it cannot be started (missing, not executable). pid receives
// the new process id when given.
bool StartDetachedProgram(const QString& program, const QStringList& arguments, qint64* pid = nullptr);

enum class TWaitResult { NotStarted, Started, Finished, TimedOut };

// Starts the program and waits up to timeoutMs milliseconds for it to end. Finished: exitCode holds its exit
// code (a crash gives -1). TimedOut: the program was killed; exitCode is 1. NotStarted: exitCode is 0.
// timeoutMs <= 0 does not wait: the program is started as by StartDetachedProgram, the result is Started (or
// NotStarted) and exitCode is 0. A waited-for program reads no input; its output and errors go where the
// caller's go.
TWaitResult StartProgramAndWait(const QString& program, const QStringList& arguments, int timeoutMs, int& exitCode);

}  // namespace tz8
