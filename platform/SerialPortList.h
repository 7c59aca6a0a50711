#pragma once
// The serial ports of this computer: those the system knows (QSerialPortInfo) followed by the extra ports named in
// the environment variable TZ8_EXTRA_PORTS (paths separated by ":", e.g. pseudo-terminals of the logger
// simulator). Tests set TZ8_NO_SYSTEM_PORTS (to anything but empty or "0") so that only their extra ports are
// listed and no real port of the machine is touched.
#include <QList>
#include <QString>

namespace tz8 {

struct TSerialPortEntry {
  QString Name;      // what the suite stores and opens: "ttyS0", "ttyUSB0"; an extra port's full path
  bool Vcp = false;  // a virtual port: USB (ttyUSB, ttyACM, or one with a USB vendor id) and every extra port
};

// The system's ports in its order (none with TZ8_NO_SYSTEM_PORTS), then the extra ports in the variable's order; a
// name is listed once.
QList<TSerialPortEntry> ListSerialPorts();

// The extra ports alone (empty entries of the variable are skipped).
QList<TSerialPortEntry> ExtraSerialPorts();

}  // namespace tz8
