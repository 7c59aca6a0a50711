#pragma once
// The application-title endpoint: how programs of the suite find each other by their application title and ask
// one another to quit or to come to the front.
//
// Every program listens on a local socket "<user runtime folder>/tz8-title-<hash of the title>-<pid>". The socket
// is reachable by the same user only (file mode and a peer check). A client connects, sends one request line
// ("quit" or "front"), and the endpoint answers "ok" and emits the matching signal in its thread; what the
// program does then (leave its event loop, raise its main window) is the program's business.
#include <QList>
#include <QObject>
#include <QString>

class QLocalServer;

namespace tz8 {

constexpr const char* cTitleRequestQuit = "quit";
constexpr const char* cTitleRequestFront = "front";

class TTitleEndpoint : public QObject {
  Q_OBJECT
 public:
  explicit TTitleEndpoint(QObject* parent = nullptr);
  ~TTitleEndpoint() override;

  // Starts listening under the title (again under a new one when the title changes). False when the socket
  // cannot be made. Needs a running event loop in this object's thread to answer.
  bool Listen(const QString& title);
  void Close();
  const QString& Title() const { return FTitle; }

  // The socket path of a title and process id.
  static QString ServerName(const QString& title, qint64 pid);

 signals:
  void QuitRequested();
  void FrontRequested();

 private:
  void OnNewConnection();
  QLocalServer* FServer = nullptr;
  QString FTitle;
};

// The process ids of this user's other running programs listening with exactly this title (this process is
// left out). Sockets left behind by ended processes are removed on the way.
QList<qint64> FindTitleInstances(const QString& title);

// Removes this user's title sockets (of any title) whose program no longer runs: the files in the runtime folder
// that are named as an endpoint names its socket, belong to this user and carry the id of a process that has
// ended. Other files and the sockets of running programs stay. Programs call it once at their start.
void RemoveEndedTitleSockets();

// Sends one request to the program with this title and process id and waits up to timeoutMs for its answer.
// True when it answered "ok".
bool SendTitleRequest(const QString& title, qint64 pid, const QString& request, int timeoutMs = 3000);

}  // namespace tz8
