#pragma once
// The simulator's frame log: every frame received and sent, and every event (discarded bytes, faults, speed
// changes), with the time since the simulator started.
#include <QString>
#include <cstdint>
#include <vector>

namespace tz8::loggersim {

enum class TSimLogKind { Rx, Tx, Note };

struct TSimFrameLogEntry {
  double dTime = 0.0;  // seconds since the simulator started
  TSimLogKind Kind = TSimLogKind::Note;
  int iBaud = 0;  // line speed when the entry was made
  std::vector<uint8_t> Bytes;
  QString sText;  // request name (f/s), fault or event

  // One line: "[    1.234] RX   9600  81 00 00 00 00 00 00 AA  1/0"
  QString ToText() const;
};

}  // namespace tz8::loggersim
