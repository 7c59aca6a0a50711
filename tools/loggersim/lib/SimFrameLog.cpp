/*
 * Turns one frame log entry into a text line: time, direction, baud, the bytes as hex, then its
 * text.
 */
#include "SimFrameLog.h"

namespace tz8::loggersim {

QString TSimFrameLogEntry::ToText() const {
  // Indexed by the order of TSimLogKind: Rx, Tx, Note.
  static const char* const kinds[] = {"RX", "TX", "--"};
  QString line =
      QStringLiteral("[%1] %2 %3 ").arg(dTime, 10, 'f', 3).arg(QLatin1String(kinds[int(Kind)])).arg(iBaud, 6);
  for (uint8_t b : Bytes) line += QStringLiteral(" %1").arg(b, 2, 16, QChar('0')).toUpper();
  if (!sText.isEmpty()) line += QStringLiteral("  ") + sText;
  return line;
}

}  // namespace tz8::loggersim
