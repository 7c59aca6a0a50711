/*
 * Names each program's socket by a SHA-1 hex of its title plus its pid, so instances are found by
 * listing the runtime folder for the title's stem and reading the pid off each name. Listen and
 * Close own the one QLocalServer; each accepted socket is checked for the same user, answers one
 * request line and is deleted once it disconnects.
 */
#include "TitleEndpoint.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>

#include "SelfPath.h"

namespace tz8 {
namespace {

const QLatin1String kPrefix("tz8-title-");

// The hash keeps any title to 40 hexadecimal digits in the name; the trailing "-" lets the pid
// follow directly.
QString TitleStem(const QString& title) {
  return kPrefix + QString::fromLatin1(QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex()) +
         QLatin1Char('-');
}

// A process that exists and has not ended (an ended one waiting to be reaped counts as gone).
bool ProcessAlive(qint64 pid) {
  // Signal 0 only probes; EPERM means the process exists under another user, so it counts as
  // alive. Without a readable /proc entry that probe alone decides.
  if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = stat.read(512);
  // The state letter follows the command name in parentheses, which may itself hold ')', hence the
  // last one: in "123 (a) b) Z" the 'Z' sits two bytes after it.
  const qsizetype paren = text.lastIndexOf(')');
  return paren < 0 || paren + 2 >= text.size() || text[paren + 2] != 'Z';
}

// The process id in the name of a title socket ("tz8-title-" + 40 hexadecimal digits + "-" + the id); 0 when the
// name is not one.
qint64 SocketProcessId(const QString& name) {
  constexpr int cHashLength = 40;
  // At least one digit must follow prefix, hash and dash.
  if (!name.startsWith(kPrefix) || name.size() <= kPrefix.size() + cHashLength + 1) return 0;
  for (int i = 0; i < cHashLength; ++i) {
    const QChar c = name[kPrefix.size() + i];
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return 0;
  }
  if (name[kPrefix.size() + cHashLength] != u'-') return 0;
  const QString digits = name.mid(kPrefix.size() + cHashLength + 1);
  for (const QChar c : digits)
    if (c < u'0' || c > u'9') return 0;
  bool ok = false;
  const qint64 pid = digits.toLongLong(&ok);
  return ok ? pid : 0;
}

bool PeerIsSameUser(QLocalSocket* socket) {
  ucred cred{};
  socklen_t len = sizeof(cred);
  // A peer whose credentials cannot be read is rejected.
  if (::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
    return false;
  return cred.uid == ::geteuid();
}

}  // namespace

TTitleEndpoint::TTitleEndpoint(QObject* parent) : QObject(parent) {}

TTitleEndpoint::~TTitleEndpoint() { Close(); }

QString TTitleEndpoint::ServerName(const QString& title, qint64 pid) {
  return UserRuntimeFolder() + QLatin1Char('/') + TitleStem(title) + QString::number(pid);
}

bool TTitleEndpoint::Listen(const QString& title) {
  Close();
  if (UserRuntimeFolder().isEmpty()) return false;
  FServer = new QLocalServer(this);
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  const QString name = ServerName(title, QCoreApplication::applicationPid());
  QLocalServer::removeServer(name);  // left behind by an ended process with our id
  if (!FServer->listen(name)) {
    delete FServer;
    FServer = nullptr;
    return false;
  }
  // The title is set only after listening succeeds, so Title() stays empty after a failure.
  FTitle = title;
  connect(FServer, &QLocalServer::newConnection, this, &TTitleEndpoint::OnNewConnection);
  return true;
}

void TTitleEndpoint::Close() {
  if (!FServer) return;
  FServer->close();  // removes the socket file
  delete FServer;
  FServer = nullptr;
  FTitle.clear();
}

void TTitleEndpoint::OnNewConnection() {
  while (QLocalSocket* socket = FServer ? FServer->nextPendingConnection() : nullptr) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!PeerIsSameUser(socket)) {
      socket->abort();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > 64) socket->abort();  // no request is that long
        return;
      }
      const QByteArray request = socket->readLine().trimmed();
      const bool quit = request == cTitleRequestQuit;
      const bool front = request == cTitleRequestFront;
      // Unknown requests get "?" and no signal; the reply is flushed for up to a second and the
      // connection closed before a signal is emitted, so the client has its answer before the
      // program acts.
      socket->write(quit || front ? "ok\n" : "?\n");
      socket->waitForBytesWritten(1000);
      socket->disconnectFromServer();
      if (quit) emit QuitRequested();
      if (front) emit FrontRequested();
    });
  }
}

QList<qint64> FindTitleInstances(const QString& title) {
  QList<qint64> pids;
  const QString folder = UserRuntimeFolder();
  if (folder.isEmpty()) return pids;
  const QString stem = TitleStem(title);
  const qint64 own = QCoreApplication::applicationPid();
  // QDir::System is needed for sockets to be listed at all.
  const QStringList entries = QDir(folder).entryList({stem + QLatin1Char('*')}, QDir::System | QDir::Files);
  for (const QString& entry : entries) {
    bool ok = false;
    // What follows the stem must parse wholly as a number; this process's own socket is skipped.
    const qint64 pid = entry.mid(stem.size()).toLongLong(&ok);
    if (!ok || pid == own) continue;
    if (!ProcessAlive(pid)) {
      QFile::remove(folder + QLatin1Char('/') + entry);
      continue;
    }
    pids.append(pid);
  }
  return pids;
}

void RemoveEndedTitleSockets() {
  const QString folder = UserRuntimeFolder();
  if (folder.isEmpty()) return;
  const qint64 own = QCoreApplication::applicationPid();
  const QFileInfoList entries =
      QDir(folder).entryInfoList({kPrefix + QLatin1Char('*')}, QDir::System | QDir::Files | QDir::Hidden);
  for (const QFileInfo& entry : entries) {
    struct stat st {};
    // lstat never follows a symbolic link; only sockets owned by this effective user go on.
    if (::lstat(QFile::encodeName(entry.filePath()).constData(), &st) != 0 || !S_ISSOCK(st.st_mode) ||
        st.st_uid != ::geteuid())
      continue;
    const qint64 pid = SocketProcessId(entry.fileName());
    if (pid <= 0 || pid == own || ProcessAlive(pid)) continue;
    QFile::remove(entry.filePath());
  }
}

bool SendTitleRequest(const QString& title, qint64 pid, const QString& request, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(TTitleEndpoint::ServerName(title, pid));
  // Each wait gets the full timeoutMs, so the whole exchange may take longer than timeoutMs.
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(request.toUtf8() + '\n');
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  while (!socket.canReadLine()) {
    if (!socket.waitForReadyRead(timeoutMs)) return false;
  }
  // A "?" or any other answer gives false.
  return socket.readLine().trimmed() == "ok";
}

}  // namespace tz8
