#pragma once
// A request by application title to this test program itself, as another program of the suite sends it: through
// the real title socket, from another thread, while this thread's event loop answers it.
#include <QCoreApplication>
#include <QString>
#include <QThread>

#include "EventWait.h"
#include "TitleEndpoint.h"

namespace tz8::test {

// Sends the request to this process's endpoint under title; true when it was answered "ok". Returns once the
// answer came and the events it queued (the request's work) have run.
inline bool RequestOwnTitle(const QString& title, const char* request = cTitleRequestQuit) {
  bool answered = false;
  QThread* sender = QThread::create([&answered, title, request] {
    answered = SendTitleRequest(title, QCoreApplication::applicationPid(), QString::fromLatin1(request), 30000);
  });
  sender->start();
  ProcessEventsUntil([sender] { return sender->isFinished(); }, 60000);
  sender->wait();
  delete sender;
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  return answered;
}

}  // namespace tz8::test
