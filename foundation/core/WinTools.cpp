#include "WinTools.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <cstdlib>

#include "InstanceLock.h"
#include "ProcessStart.h"
#include "SelfPath.h"
#include "SerialPortList.h"
#include "TitleEndpoint.h"
#include "VersionRecord.h"

namespace tz8 {

namespace {

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; }

bool StartsWithAsciiNoCase(const QString& text, const QString& prefix) {
  if (text.size() < prefix.size()) return false;
  for (qsizetype i = 0; i < prefix.size(); ++i)
    if (AsciiLower(text[i].unicode()) != AsciiLower(prefix[i].unicode())) return false;
  return true;
}

// The first `count` characters, never splitting a surrogate pair.
QString CutCharacters(const QString& text, int count) {
  if (text.size() <= count) return text;
  qsizetype n = count;
  if (n > 0 && text[n - 1].isHighSurrogate()) --n;
  return text.left(n);
}

QString TwoDigits(uint16_t v) { return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v); }

// The single-instance lock of this process (released by the system when the process ends).
TInstanceLock InstanceMutex;

// This program's application-title endpoint; owned by the application object.
QPointer<TTitleEndpoint> gTitleEndpoint;
QString gApplicationTitle;

// The window whose close is the program's own close, and the state of a close asked for by title.
QPointer<QObject> gMainWindow;
bool gTitleCloseRunning = false;  // the window's close runs (its question may be open)
bool gTitleClosed = false;        // the window has closed on such a request

// A modal window of this program is open (a question, a message, a dialog): the user answers it before the main
// window can be closed.
bool ModalWindowOpen() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
         QGuiApplication::modalWindow() != nullptr;
}

// A request to end by title: the main window's own close, once at a time, never past an open modal window (which
// may be the question of a close the user began).
void CloseByTitle() {
  if (gTitleCloseRunning || gTitleClosed) return;
  QPointer<QObject> window = gMainWindow;
  if (window.isNull()) {
    QCoreApplication::exit(0);
    return;
  }
  if (ModalWindowOpen()) return;
  gTitleCloseRunning = true;
  bool closed = false;
  const bool called = QMetaObject::invokeMethod(window, "close", Qt::DirectConnection, Q_RETURN_ARG(bool, closed));
  gTitleCloseRunning = false;
  if (!called) {
    QCoreApplication::exit(0);
    return;
  }
  if (closed) gTitleClosed = true;
}

void RaiseApplicationWindows() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    if (!w->isVisible()) continue;
    if (w->windowStates() & Qt::WindowMinimized) w->showNormal();
    w->raise();
    w->requestActivate();
  }
}

}  // namespace

bool StartAndWait(const QString& program, const QStringList& arguments, uint16_t /*showMode*/, int timeout,
                  uint32_t& exitCode) {
  exitCode = 0;
  if (timeout > 0) {
    int code = 0;
    const TWaitResult r = StartProgramAndWait(program, arguments, timeout, code);
    exitCode = uint32_t(code);
    return r == TWaitResult::Finished;
  }
  if (!StartDetachedProgram(program, arguments)) return false;
  if (timeout < 0) exitCode = cSTILL_ACTIVE;
  return true;
}

bool StartProgram(const QString& program, const QStringList& arguments, uint16_t showMode, int timeout) {
  uint32_t exitCode = 0;
  return StartAndWait(program, arguments, showMode, timeout, exitCode);
}

void GetFileVersion(const QString& fileName, uint16_t& major, uint16_t& minor, uint16_t& release) {
  const TVersionRecord v = ReadVersionRecord(fileName);
  major = v.Found ? v.Major : 0;
  minor = v.Found ? v.Minor : 0;
  release = v.Found ? v.Release : 0;
}

QString GetVersionString(const QString& fileName) {
  uint16_t major, minor, release;
  GetFileVersion(fileName, major, minor, release);
  return FormatVersionString(major, minor, release);
}

uint32_t GetFileVersionMajorMinor(const QString& fileName) {
  uint16_t major, minor, release;
  GetFileVersion(fileName, major, minor, release);
  return (uint32_t(major) << 16) | minor;
}

QIcon LoadProgramIcon(const QString& /*fileName*/) { return QIcon(); }

void ReadSerialPorts(QStringList& list) {
  list.clear();
  for (const TSerialPortEntry& e : ListSerialPorts()) list << e.Name;
}

void SetApplicationTitle(const QString& title, QObject* mainWindow) {
  gApplicationTitle = title;
  if (gMainWindow != mainWindow) {
    gMainWindow = mainWindow;
    gTitleClosed = false;
  }
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return;
  if (gTitleEndpoint.isNull()) {
    // the program's start: sockets of killed programs would otherwise pile up in the runtime folder
    RemoveEndedTitleSockets();
    gTitleEndpoint = new TTitleEndpoint(app);
    // queued: the requester has its answer before the close (and a question it may ask) begins
    QObject::connect(
        gTitleEndpoint, &TTitleEndpoint::QuitRequested, app, [] { CloseByTitle(); }, Qt::QueuedConnection);
    QObject::connect(gTitleEndpoint, &TTitleEndpoint::FrontRequested, app, [] { RaiseApplicationWindows(); });
  }
  gTitleEndpoint->Listen(title);
}

QString GetApplicationTitle() { return gApplicationTitle; }

bool BringWindowToFront(const QString& title, qint64 pid) {
  return SendTitleRequest(title, pid, QLatin1String(cTitleRequestFront), 3000);
}

bool TakeSingleInstance(const QString& title) {
  if (InstanceMutex.IsHeld() || InstanceMutex.TryLock(title)) return true;
  if (UserRuntimeFolder().isEmpty()) return true;  // no lock can be made here: never refuse to run
  const QList<qint64> others = FindTitleInstances(title);
  if (!others.isEmpty()) BringWindowToFront(title, others.first());
  return false;
}

void CheckSingleInstance(const QString& title) {
  if (!TakeSingleInstance(title)) std::exit(0);
}

void CloseOtherInstances(const QString& title) {
  for (qint64 pid : FindTitleInstances(title)) SendTitleRequest(title, pid, QLatin1String(cTitleRequestQuit), 1000);
}

QString GetSwitchValue(const QStringList& arguments, const QString& prefix, const QString& defaultValue) {
  for (const QString& arg : arguments) {
    if (arg.size() > prefix.size() && StartsWithAsciiNoCase(arg, prefix))
      return CutCharacters(arg.mid(prefix.size()), cMAX_SWITCH_VALUE);
  }
  return defaultValue;
}

QString GetSwitchValue(const QString& prefix, const QString& defaultValue) {
  QStringList args = QCoreApplication::arguments();
  if (!args.isEmpty()) args.removeFirst();
  return GetSwitchValue(args, prefix, defaultValue);
}

QString FormatVersionString(uint16_t major, uint16_t minor, uint16_t release) {
  return QString::number(major) + u'.' + TwoDigits(minor) + u'.' + TwoDigits(release);
}

void CompletePortList(QStringList& list, const QString& wanted) {
  if (list.isEmpty())
    list << QStringLiteral("ttyS0") << QStringLiteral("ttyS1") << QStringLiteral("ttyS2") << QStringLiteral("ttyS3");
  if (!list.contains(wanted)) list << wanted;
}

int GetWindowsVersionCode() { return 0; }

bool IsOldWindowsVersion(int versionCode) { return versionCode >= 1 && versionCode <= 5; }

}  // namespace tz8
