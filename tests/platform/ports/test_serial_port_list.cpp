/*
 * Tests of ListSerialPorts and ExtraSerialPorts, driven by the TZ8_EXTRA_PORTS and
 * TZ8_NO_SYSTEM_PORTS environment variables. Extra ports are colon-separated names that come after
 * the system ports. Each test unsets the variables at its end, so later tests see the plain list.
 */
#include <gtest/gtest.h>

#include "SerialPortList.h"

using namespace tz8;

TEST(SerialPortList, ExtraPortsFollowTheSystemPortsOnceEachAndCountAsVirtual) {
  // Empty entries between colons drop out, and a blank inside a name is kept.
  qputenv("TZ8_EXTRA_PORTS", "/dev/pts/7::/tmp/sim port:/dev/pts/7:");
  const QList<TSerialPortEntry> extra = ExtraSerialPorts();
  ASSERT_EQ(extra.size(), 3);
  EXPECT_EQ(extra[0].Name, "/dev/pts/7");
  EXPECT_EQ(extra[1].Name, "/tmp/sim port");
  for (const auto& e : extra) EXPECT_TRUE(e.Vcp);

  // The repeated /dev/pts/7 appears in the full list only once, before /tmp/sim port.
  const QList<TSerialPortEntry> all = ListSerialPorts();
  ASSERT_GE(all.size(), 2);
  EXPECT_EQ(all[all.size() - 2].Name, "/dev/pts/7");
  EXPECT_EQ(all.back().Name, "/tmp/sim port");
  for (const auto& e : all) {
    EXPECT_FALSE(e.Name.isEmpty());
    if (e.Name.startsWith("ttyUSB") || e.Name.startsWith("ttyACM")) {
      EXPECT_TRUE(e.Vcp) << e.Name.toStdString();
    }
  }

  qunsetenv("TZ8_EXTRA_PORTS");
  EXPECT_TRUE(ExtraSerialPorts().isEmpty());
  // Unsetting the variable removes exactly the two extra names.
  EXPECT_EQ(ListSerialPorts().size(), all.size() - 2);
}

TEST(SerialPortList, TestsCanHideTheSystemPorts) {
  qputenv("TZ8_EXTRA_PORTS", "/tmp/a:/tmp/b");
  qputenv("TZ8_NO_SYSTEM_PORTS", "1");
  const QList<TSerialPortEntry> only = ListSerialPorts();
  ASSERT_EQ(only.size(), 2);
  EXPECT_EQ(only[0].Name, "/tmp/a");
  EXPECT_EQ(only[1].Name, "/tmp/b");
  qputenv("TZ8_NO_SYSTEM_PORTS", "0");  // "0" shows them again
  const qsizetype withSystem = ListSerialPorts().size();
  qunsetenv("TZ8_NO_SYSTEM_PORTS");
  EXPECT_EQ(withSystem, ListSerialPorts().size());
  qunsetenv("TZ8_EXTRA_PORTS");
}
