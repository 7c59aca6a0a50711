/*
 * Collects audit-log texts in general and per-channel slots and joins them into one line.
 */
#include "SetupLog.h"

namespace tz8::setup {

void TSetupLog::LogAdd(int ch, const QString& text) {
  // A new or cleared list is sized to 16 empty slots on the first add.
  if (FSlots.size() != 16) {
    FSlots.clear();
    for (int i = 0; i < 16; ++i) FSlots.append(QString());
  }
  // An out-of-range channel is dropped only after the reset above, so the slots still exist
  // afterwards.
  if (ch < -1 || ch > 14) return;
  FSlots[ch + 1] += text;
}

QString TSetupLog::LogText(const std::function<QString(int)>& name, const std::function<QString(int)>& unit) const {
  // Nothing added since construction or Clear gives an empty line.
  if (FSlots.isEmpty()) return QString();
  QString text = FSlots.value(0);
  for (int ch = 0; ch < 15 && ch + 1 < FSlots.size(); ++ch) {
    const QString& slot = FSlots[ch + 1];
    if (slot.isEmpty()) continue;
    text += QStringLiteral(", CHANNEL") + QString::number(ch) + QStringLiteral(": ") + name(ch) + QLatin1Char('/') +
            unit(ch) + QStringLiteral(", ") + slot;
  }
  return text;
}

}  // namespace tz8::setup
