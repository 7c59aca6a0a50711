/*
 * Workers emit Posted on a TMessagePoster; a queued connection bound to the receiver turns each
 * emission into a TWindowMessage sent synchronously to the receiver in its thread.
 */
#include "WindowMessage.h"

#include <QCoreApplication>

namespace tz8 {

TWindowMessage::TWindowMessage(unsigned msg, qintptr wParam, qintptr lParam)
    : QEvent(EventType()), Msg(msg), WParam(wParam), LParam(lParam) {}

QEvent::Type TWindowMessage::EventType() {
  // The function-local static is set on the first call only, so every message shares one type.
  static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
  return type;
}

TMessagePoster::TMessagePoster(QObject* receiver, QObject* parent) : QObject(parent) {
  if (receiver == nullptr) return;
  // The lambda runs in the receiver's thread; the connection ends when the receiver is destroyed.
  connect(
      this, &TMessagePoster::Posted, receiver,
      [receiver](unsigned msg, qintptr wParam, qintptr lParam) {
        // The event lives on the stack, since sendEvent delivers it before returning.
        TWindowMessage event(msg, wParam, lParam);
        QCoreApplication::sendEvent(receiver, &event);
      },
      Qt::QueuedConnection);
}

void TMessagePoster::PostMessage(unsigned msg, qintptr wParam, qintptr lParam) { emit Posted(msg, wParam, lParam); }

}  // namespace tz8
