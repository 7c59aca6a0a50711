/*
 * Runs the validated edition's audit-log listener on a local socket. Start replaces any earlier
 * server and listens only when validated is true. OnNewConnection checks each peer's user id
 * against this process's id before reading anything from it. Bytes from accepted peers build up in
 * a per-socket buffer, and each message taken from it goes to OnMessage. A refused peer is
 * counted, reported through OnRefused and aborted.
 */
#include "AuditServer.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <QLocalSocket>

#include "AuditLogClient.h"

namespace tz8::panel {

// Asks the kernel for the peer's credentials with SO_PEERCRED. A call that fails, or a reply of
// the wrong size, gives false and leaves uid untouched.
bool PeerUserId(qintptr socketDescriptor, uint& uid) {
  struct ucred cred {};
  socklen_t length = sizeof cred;
  if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred)
    return false;
  uid = cred.uid;
  return true;
}

TAuditServer::TAuditServer(QObject* parent) : QObject(parent) {}

TAuditServer::~TAuditServer() { Stop(); }

bool TAuditServer::Start(bool validated) { return Start(validated, AuditServerName()); }

bool TAuditServer::Start(bool validated, const QString& serverName) {
  // Stopping first means a repeated Start never leaves two servers. When validated is false, the
  // result is true with nothing listening.
  Stop();
  if (!validated) return true;
  FServer = new QLocalServer(this);
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  // The panel runs once per user, so a socket left at this name belongs to an earlier run that ended.
  QLocalServer::removeServer(serverName);
  if (!FServer->listen(serverName)) {
    qWarning("audit-log server: cannot listen on %s: %s", qPrintable(serverName), qPrintable(FServer->errorString()));
    delete FServer;
    FServer = nullptr;
    return false;
  }
  connect(FServer, &QLocalServer::newConnection, this, &TAuditServer::OnNewConnection);
  return true;
}

void TAuditServer::Stop() {
  if (FServer == nullptr) return;
  FServer->close();
  delete FServer;
  FServer = nullptr;
}

bool TAuditServer::IsListening() const { return FServer != nullptr && FServer->isListening(); }

QString TAuditServer::FullServerName() const { return FServer ? FServer->fullServerName() : QString(); }

void TAuditServer::OnNewConnection() {
  while (QLocalSocket* socket = FServer->nextPendingConnection()) {
    uint uid = 0;
    // When PeerUserId fails, uid stays 0, so the warning and OnRefused report 0.
    if (!PeerUserId(socket->socketDescriptor(), uid) || uid != uint(::getuid())) {
      ++FRefused;
      qWarning("audit-log server: refused a peer of user id %u", uid);
      if (OnRefused) OnRefused(uid);
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // The shared pointer keeps one buffer alive for both lambdas of this socket after the loop
    // moves on.
    auto buffer = std::make_shared<QByteArray>();
    auto drain = [this, socket, buffer]() {
      buffer->append(socket->readAll());
      for (const QString& message : TakeAuditMessages(*buffer))
        if (OnMessage) OnMessage(message);
    };
    connect(socket, &QLocalSocket::readyRead, this, drain);
    connect(socket, &QLocalSocket::disconnected, this, [socket, drain]() {
      // Drains once more before deletion so that bytes arriving with the disconnect still reach
      // OnMessage.
      drain();
      socket->deleteLater();
    });
    // Data that came before the connects above raises no readyRead of its own, so it is drained
    // here.
    if (socket->bytesAvailable() > 0) drain();
  }
}

}  // namespace tz8::panel
