#pragma once
// The audit-log link of the validated edition: the viewer, the set-up program and the memory reader report what
// they do to the control panel, which keeps the audit trail. The link is a local socket of the user's own runtime
// folder; the control panel's server and these clients find it through AuditServerName(), so both sides always use
// the one service name below. Nothing is ever started to serve the link: without a running control panel the
// link stays closed. The server listens on AuditServerName() with QLocalServer::UserAccessOption and reads the
// messages with TakeAuditMessages.
//
// Messages are UTF-8 text lines ending in "\n"; a line break inside a text is sent as a blank. A plain event is
// the program name, ";;" and the text ("Viewer;;Open"); an event with a number is the program name, ";", the number
// in decimal, ";" and the text ("Setup;12345;Read settings").
//
// In the normal edition (validated == false) the client does nothing at all and creates no socket.
#include <QByteArray>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace tz8 {

// The service name of the audit-log link, shared by the clients and the control panel's server.
inline constexpr char cAUDIT_SERVICE_NAME[] = "Tz8AuditLog";

// Longest message a server takes as one line; a longer one is cut there.
inline constexpr int cAUDIT_MAX_LINE = 4096;

// Waits of the client, in milliseconds: for the connection and for a message to leave.
inline constexpr int cAUDIT_CONNECT_WAIT = 3000;
inline constexpr int cAUDIT_WRITE_WAIT = 2000;

// The full name of the link (a socket path in the user's runtime folder, reachable by that user only).
QString AuditServerName();

QString AuditPlainText(const QString& programName, const QString& text);
QString AuditEntryText(const QString& programName, int number, const QString& text);

// One message as it travels on the link.
QByteArray EncodeAuditMessage(const QString& message);
// Takes every complete message from the front of buffer (for the server); an incomplete line stays in buffer.
QStringList TakeAuditMessages(QByteArray& buffer);

class TAuditLogClient {
 public:
  explicit TAuditLogClient(bool validated, QString serverName = AuditServerName());
  TAuditLogClient(const TAuditLogClient&) = delete;
  TAuditLogClient& operator=(const TAuditLogClient&) = delete;
  ~TAuditLogClient();

  // Opens the link with a socket owned by owner (freed with it; may be null) and sends "Open". Returns false only
  // in the validated edition when the link could not be opened; the caller tells the user.
  bool Open(QObject* owner, const QString& programName);
  void LogText(const QString& text);
  void LogEntry(int number, const QString& text);
  // Sends "Close" and ends the link.
  void Close();

  bool IsValidated() const { return FValidated; }
  const QString& ServerName() const { return FServerName; }
  bool IsOpen() const;
  // The socket of the link; null in the normal edition and before Open.
  QLocalSocket* Socket() const { return FSocket.data(); }
  const QString& AuditProgramName() const { return FAuditProgramName; }

 private:
  void Send(const QString& message);

  const bool FValidated;
  const QString FServerName;
  QString FAuditProgramName;
  QPointer<QLocalSocket> FSocket;
};

}  // namespace tz8
