#pragma once
// The control panel's end of the audit-log link (see AuditLogClient.h): a local socket in the user's private
// runtime folder that listens only while the validated edition is on. A peer that runs under another user id is
// refused before anything it sends is read. Each message line is handed to OnMessage.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

namespace tz8::panel {

// The user id of the process at the other end of a connected local socket; false when it cannot be learnt.
bool PeerUserId(qintptr socketDescriptor, uint& uid);

class TAuditServer : public QObject {
 public:
  explicit TAuditServer(QObject* parent = nullptr);
  ~TAuditServer() override;

  // Starts listening on serverName (a full socket path; default the shared service name) when validated is
  // true; does nothing otherwise. False when it could not listen.
  bool Start(bool validated, const QString& serverName);
  bool Start(bool validated);
  void Stop();
  bool IsListening() const;
  QString FullServerName() const;

  int RefusedPeers() const { return FRefused; }

  std::function<void(const QString& message)> OnMessage;
  // A refused peer (its user id) — for the log; nothing it sent is used.
  std::function<void(uint uid)> OnRefused;

 private:
  void OnNewConnection();

  QLocalServer* FServer = nullptr;
  int FRefused = 0;
};

}  // namespace tz8::panel
