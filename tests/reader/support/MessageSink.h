#pragma once
// Stands in for a window in the reader's tests: collects the worker messages (window messages) it receives, in its
// own thread.
#include <QEvent>
#include <QObject>
#include <vector>

#include "WindowMessage.h"

namespace tz8::reader::test {

class TMessageSink : public QObject {
 public:
  struct TMessage {
    unsigned msg;
    qintptr wParam, lParam;
  };
  std::vector<TMessage> messages;

  bool event(QEvent* e) override {
    if (e->type() != TWindowMessage::EventType()) return QObject::event(e);
    const auto* m = static_cast<TWindowMessage*>(e);
    messages.push_back({m->Msg, m->WParam, m->LParam});
    return true;
  }
  std::vector<qintptr> Params(int wParam) const {
    std::vector<qintptr> result;
    for (const auto& m : messages)
      if (m.wParam == wParam) result.push_back(m.lParam);
    return result;
  }
  bool Ended() const { return !Params(cMSG_DONE).empty() || !Params(cMSG_ERROR).empty(); }
};

}  // namespace tz8::reader::test
