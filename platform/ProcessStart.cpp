/*
 * Resolves a program path, then either detaches the program or runs it as a child with forwarded
 * output, waiting up to a timeout and killing it when that runs out.
 */
#include "ProcessStart.h"

#include <QProcess>

#include "SelfPath.h"

namespace tz8 {

QString ProgramPath(const QString& program) {
  if (program.contains(QLatin1Char('/'))) return program;
  return SelfExecutableFolder() + program;
}

bool StartDetachedProgram(const QString& program, const QStringList& arguments, qint64* pid) {
  if (program.isEmpty()) return false;
  return QProcess::startDetached(ProgramPath(program), arguments, QString(), pid);
}

TWaitResult StartProgramAndWait(const QString& program, const QStringList& arguments, int timeoutMs, int& exitCode) {
  exitCode = 0;
  if (program.isEmpty()) return TWaitResult::NotStarted;
  if (timeoutMs <= 0) return StartDetachedProgram(program, arguments) ? TWaitResult::Started : TWaitResult::NotStarted;
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(ProgramPath(program), arguments);
  // Starting gets its own 30-second limit, apart from timeoutMs.
  if (!process.waitForStarted(30000)) return TWaitResult::NotStarted;
  if (!process.waitForFinished(timeoutMs)) {
    // The bounded wait after kill lets the child end before process goes out of scope.
    process.kill();
    process.waitForFinished(5000);
    exitCode = 1;
    return TWaitResult::TimedOut;
  }
  // A crashed child reports -1 because its exit code means nothing then.
  exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return TWaitResult::Finished;
}

}  // namespace tz8
