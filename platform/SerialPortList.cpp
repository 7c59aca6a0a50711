/*
 * Builds the port list in two passes, system ports and then extra ports, with one shared set of
 * seen names deciding which entries are dropped as duplicates.
 */
#include "SerialPortList.h"

#include <QSerialPortInfo>
#include <QSet>

namespace tz8 {

QList<TSerialPortEntry> ExtraSerialPorts() {
  QList<TSerialPortEntry> ports;
  const QString variable = QString::fromLocal8Bit(qgetenv("TZ8_EXTRA_PORTS"));
  // Every extra path is stored as given and marked virtual.
  for (const QString& path : variable.split(QLatin1Char(':'), Qt::SkipEmptyParts)) ports.append({path, true});
  return ports;
}

namespace {
bool SystemPortsHidden() {
  const QByteArray value = qgetenv("TZ8_NO_SYSTEM_PORTS");
  return !value.isEmpty() && value != "0";
}
}  // namespace

QList<TSerialPortEntry> ListSerialPorts() {
  QList<TSerialPortEntry> ports;
  QSet<QString> seen;
  const QList<QSerialPortInfo> system =
      SystemPortsHidden() ? QList<QSerialPortInfo>() : QSerialPortInfo::availablePorts();
  for (const QSerialPortInfo& info : system) {
    const QString name = info.portName();
    if (name.isEmpty() || seen.contains(name)) continue;
    seen.insert(name);
    // The system location (such as "/dev/ttyS0") is recorded as well, so an extra port given by
    // that same full path is skipped later.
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
