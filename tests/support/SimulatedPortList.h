#pragma once
// Window tests of the device programs list the simulated logger's port only, so that no port of the machine is
// ever touched, and let each window search anew: the port a finder would have handed over is the simulator's.
// Include only in tests that link the device layer.
#include <QString>

#include "KeldaPortList.h"

namespace tz8::test {

inline void UseOnlySimulatedPort(const QString& port) {
  qputenv("TZ8_NO_SYSTEM_PORTS", "1");
  qputenv("TZ8_EXTRA_PORTS", port.toLocal8Bit());
  PortSearchDone = false;
  FoundPorts.Clear();
  LastPort = port;
  LastPortText = QStringLiteral("Simulated logger");
}

}  // namespace tz8::test
