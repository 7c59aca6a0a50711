/*
 * Lets a QThread delete itself when it finishes, or stops that, by connecting or disconnecting
 * finished to deleteLater.
 */
#include "WorkerThread.h"

namespace tz8 {

void SetThreadFreeOnTerminate(QThread& thread, bool bFree) {
  // Qt::UniqueConnection makes a repeated true call a no-op, so deleteLater can never be queued
  // twice.
  if (bFree)
    QObject::connect(&thread, &QThread::finished, &thread, &QObject::deleteLater, Qt::UniqueConnection);
  else
    QObject::disconnect(&thread, &QThread::finished, &thread, &QObject::deleteLater);
}

}  // namespace tz8
