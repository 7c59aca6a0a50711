/*
 * Frames audit-log messages and sends them from a client over a local socket. Open must run before
 * LogText, LogEntry or Close, because Send drops every message while the socket is not connected.
 * TakeAuditMessages is the server's counterpart of EncodeAuditMessage: it splits the receive
 * buffer at each "\n".
 */
#include "AuditLogClient.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace tz8 {

QString AuditServerName() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) return QString::fromLatin1(cAUDIT_SERVICE_NAME);
  return QDir(folder).filePath(QString::fromLatin1(cAUDIT_SERVICE_NAME));
}

QString AuditPlainText(const QString& programName, const QString& text) {
  return programName + QLatin1String(";;") + text;
}

QString AuditEntryText(const QString& programName, int number, const QString& text) {
  return programName + QLatin1Char(';') + QString::number(number) + QLatin1Char(';') + text;
}

QByteArray EncodeAuditMessage(const QString& message) {
  QString line = message;
  line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return line.toUtf8() + '\n';
}

QStringList TakeAuditMessages(QByteArray& buffer) {
  QStringList messages;
  qsizetype start = 0;
  for (;;) {
    const qsizetype end = buffer.indexOf('\n', start);
    if (end < 0) break;
    // Each line is cut to cAUDIT_MAX_LINE bytes before decoding, so a line of 5000 bytes gives its
    // first 4096.
    messages << QString::fromUtf8(buffer.constData() + start, qMin<qsizetype>(end - start, cAUDIT_MAX_LINE));
    start = end + 1;
  }
  // Only the consumed lines are removed: from "a\nb" the message "a" is taken and "b" waits for
  // more bytes.
  buffer.remove(0, start);
  if (buffer.size() > cAUDIT_MAX_LINE) {  // a line without end: keep the server's memory bounded
    messages << QString::fromUtf8(buffer.left(cAUDIT_MAX_LINE));
    buffer.clear();
  }
  return messages;
}

TAuditLogClient::TAuditLogClient(bool validated, QString serverName)
    : FValidated(validated), FServerName(std::move(serverName)) {}

TAuditLogClient::~TAuditLogClient() {
  // The socket belongs to its owner; one without owner is ours.
  if (FSocket && FSocket->parent() == nullptr) delete FSocket.data();
}

bool TAuditLogClient::Open(QObject* owner, const QString& programName) {
  if (!FValidated) return true;
  FAuditProgramName = programName;
  // A socket from an earlier Open is deleted here only when it has no owner. An owned one is left
  // to its owner.
  if (FSocket && FSocket->parent() == nullptr) delete FSocket.data();
  FSocket = new QLocalSocket(owner);
  FSocket->connectToServer(FServerName, QIODevice::WriteOnly);
  // The wait happens only when connectToServer has not already connected. After a failure the
  // socket stays, and IsOpen answers false.
  if (FSocket->state() != QLocalSocket::ConnectedState && !FSocket->waitForConnected(cAUDIT_CONNECT_WAIT)) return false;
  LogText(QStringLiteral("Open"));
  return true;
}

bool TAuditLogClient::IsOpen() const { return FSocket && FSocket->state() == QLocalSocket::ConnectedState; }

void TAuditLogClient::Send(const QString& message) {
  if (!IsOpen()) return;  // a message without an open link is lost
  FSocket->write(EncodeAuditMessage(message));
  FSocket->flush();
  // The message has left before Send returns, unless cAUDIT_WRITE_WAIT ms pass first.
  if (FSocket->bytesToWrite() > 0) FSocket->waitForBytesWritten(cAUDIT_WRITE_WAIT);
}

void TAuditLogClient::LogText(const QString& text) {
  if (!FValidated) return;
  Send(AuditPlainText(FAuditProgramName, text));
}

void TAuditLogClient::LogEntry(int number, const QString& text) {
  if (!FValidated) return;
  Send(AuditEntryText(FAuditProgramName, number, text));
}

void TAuditLogClient::Close() {
  if (!FValidated) return;
  // "Close" is logged while the link is still connected, before the disconnect.
  LogText(QStringLiteral("Close"));
  if (!FSocket) return;
  FSocket->disconnectFromServer();
  if (FSocket->state() != QLocalSocket::UnconnectedState) FSocket->waitForDisconnected(cAUDIT_WRITE_WAIT);
}

}  // namespace tz8
