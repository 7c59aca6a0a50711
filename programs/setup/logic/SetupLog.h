#pragma once
// The audit-log line of a write command, built in 16 slots: slot 0 for general texts (channel -1), slot ch + 1 for
// channel ch. LogText joins them into the line sent to the audit log.
#include <QString>
#include <QStringList>
#include <functional>

namespace tz8::setup {

class TSetupLog {
 public:
  // Appends text to the slot of ch (-1 general, 0..14 a channel); other channels are ignored. A list that does not
  // hold exactly 16 slots is first reset to 16 empty ones.
  void LogAdd(int ch, const QString& text);
  void Clear() { FSlots.clear(); }
  const QStringList& Slots() const { return FSlots; }
  // Slot 0's text, then for every channel slot with text ", CHANNEL" + number + ": " + name + "/" + unit + ", " +
  // the slot's text.
  QString LogText(const std::function<QString(int)>& name, const std::function<QString(int)>& unit) const;

 private:
  QStringList FSlots;
};

}  // namespace tz8::setup
