#include "Win1252.h"

#include <gtest/gtest.h>

using namespace tz8;

TEST(Win1252, RoundTripsEveryDefinedByte) {
  QByteArray all;
  for (int i = 0; i < 256; ++i) all.append(static_cast<char>(i));
  EXPECT_EQ(ToWin1252(FromWin1252(all)), all);
}

TEST(Win1252, MapsTheHighBlockAndReplacesUnmappable) {
  EXPECT_EQ(FromWin1252(QByteArray("\x80\xE4\x9F", 3)), QString::fromUtf8("€äŸ"));
  EXPECT_EQ(ToWin1252(QString::fromUtf8("°C µ ß €")), QByteArray("\xB0" "C \xB5 \xDF \x80"));
  // Not Latin-1: Cyrillic and a character outside the basic plane become one '?' each.
  EXPECT_EQ(ToWin1252(QString::fromUtf8("aЖ😀b")), QByteArray("a??b"));
}
