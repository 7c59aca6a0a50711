#pragma once
// Window messages from worker threads. A worker posts (message, wParam, lParam) through a TMessagePoster; the
// receiver gets them, in posting order and in its own thread, as TWindowMessage events (handle them in
// QObject::event or customEvent). Delivery is a queued connection with the receiver as context, so a receiver
// that is destroyed simply stops receiving: the worker never holds a pointer it could use after that.
#include <QEvent>
#include <QObject>

namespace tz8 {

constexpr unsigned WM_USER = 0x0400;

// The suite's worker messages and their wParam kinds.
constexpr unsigned WM_COMMTHREAD = WM_USER;      // device command threads
constexpr unsigned WM_FILETHREAD = WM_USER + 1;  // save and tool threads (same wParam names)
constexpr unsigned WM_PORTSEARCH = WM_USER + 2;  // port search
constexpr int cMSG_START = 0;                    // lParam: command number
constexpr int cMSG_DONE = 1;                     // lParam: command number
constexpr int cMSG_ERROR = 2;                    // lParam: error code (0: an exception without a code)
constexpr int cMSG_PROGRESS = 11;                // lParam: percent 0..100
constexpr int cMSG_BAUDRATE = 20;                // lParam: baud rate
constexpr int cMSG_FILESAVED = 30;
constexpr int cMSG_SERIAL = 31;

class TWindowMessage : public QEvent {
 public:
  TWindowMessage(unsigned msg, qintptr wParam, qintptr lParam);

  // The event type of every window message (registered once).
  static QEvent::Type EventType();

  unsigned Msg;
  qintptr WParam;
  qintptr LParam;
};

class TMessagePoster : public QObject {
  Q_OBJECT
 public:
  // receiver may be null: messages are then dropped.
  explicit TMessagePoster(QObject* receiver, QObject* parent = nullptr);

  // Callable from any thread; never blocks, never touches the receiver directly.
  void PostMessage(unsigned msg, qintptr wParam, qintptr lParam);

 signals:
  void Posted(unsigned msg, qintptr wParam, qintptr lParam);
};

}  // namespace tz8
