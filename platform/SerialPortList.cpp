#include "SerialPortList.h"

#include <QSerialPortInfo>
#include <QSet>

namespace tz8 {

QList<TSerialPortEntry> ExtraSerialPorts() {
  QList<TSerialPortEntry> ports;
  const QString variable = QString::fromLocal8Bit(qgetenv("TZ8_EXTRA_PORTS"));
  for (const QString& path : variable.split(QLatin1Char(':'), Qt::SkipEmptyParts)) ports.append({path, true});
  return ports;
}

QList<TSerialPortEntry> ListSerialPorts() {
  QList<TSerialPortEntry> ports;
  QSet<QString> seen;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    const QString name = info.portName();
    if (name.isEmpty() || seen.contains(name)) continue;
    seen.insert(name);
    seen.insert(info.systemLocation());
    const bool usb = info.hasVendorIdentifier() || name.startsWith(QLatin1String("ttyUSB")) ||
                     name.startsWith(QLatin1String("ttyACM"));
    ports.append({name, usb});
  }
  for (const TSerialPortEntry& extra : ExtraSerialPorts()) {
    if (seen.contains(extra.Name)) continue;
    seen.insert(extra.Name);
    ports.append(extra);
  }
  return ports;
}

}  // namespace tz8
