/*
 * Tests reading a version record embedded in a file: a marker string, then up to four
 * dot-separated numbers, then a zero byte. ReadVersionRecord reads a given path, and
 * OwnVersionRecord reads the running executable. Results are compared as text, ending in "?" when
 * no record was found.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "VersionRecord.h"

using namespace tz8;

namespace {

// Formats the version as Major.Minor.Release.Build and adds "?" when Found is false, so a single
// string comparison checks both the numbers and the found flag.
QString Text(const TVersionRecord& v) {
  return QStringLiteral("%1.%2.%3.%4%5").arg(v.Major).arg(v.Minor).arg(v.Release).arg(v.Build).arg(v.Found ? "" : "?");
}

// The build's project version with a fourth number, 0, added.
const QString kExpected = QStringLiteral(TZ8_PROJECT_VERSION ".0");
// Joined at run time so the whole marker never appears as one literal in this test binary, which
// is read through /proc/self/exe.
const QByteArray kMarker = QByteArray("TZ8-VERSION-") + "RECORD:";

}  // namespace

TEST(VersionRecord, AnotherExecutableAndOurOwn) {
  EXPECT_EQ(Text(ReadVersionRecord(TZ8_PROBE_FILE)), kExpected);
  EXPECT_EQ(Text(OwnVersionRecord()), kExpected);
  EXPECT_EQ(Text(ReadVersionRecord("/proc/self/exe")), kExpected);
}

TEST(VersionRecord, FilesWithoutAWellFormedRecordAreVersionZero) {
  QTemporaryDir dir;
  const QString path = dir.filePath("f");
  // 3 MB of filler. The chunk is 1 MB, and the across-chunks cases place the marker or its number
  // over that boundary.
  const QByteArray big(3 << 20, 'x');
  const qsizetype chunk = 1 << 20;
  const struct {
    const char* name;
    QByteArray bytes;
    const char* expected;
  } cases[] = {
      {"empty", "", "0.0.0.0?"},
      {"no marker", big, "0.0.0.0?"},
      {"plain", "abc" + kMarker + "2.0.10.0" + '\0' + "def", "2.0.10.0"},
      {"three numbers", kMarker + "1.12.105" + '\0', "1.12.105.0"},
      {"bad first, good second", kMarker + "x.y" + '\0' + kMarker + "3.4.5.6" + '\0', "3.4.5.6"},
      {"marker alone first", kMarker + '\0' + kMarker + "1.2.3.4" + '\0', "1.2.3.4"},
      {"number too big", kMarker + "1.2.65536.0" + '\0', "0.0.0.0?"},
      {"too many numbers", kMarker + "1.2.3.4.5" + '\0', "0.0.0.0?"},
      {"empty number", kMarker + "1..3.4" + '\0', "0.0.0.0?"},
      {"cut at the end", kMarker + "1.2.3", "0.0.0.0?"},
      {"no end byte", kMarker + "1.2.3.4abc", "0.0.0.0?"},
      {"across chunks", big.left(chunk - 7) + kMarker + "7.8.9.10" + '\0' + big, "7.8.9.10"},
      {"value across chunks", big.left(chunk - kMarker.size() - 2) + kMarker + "11.12.13.14" + '\0', "11.12.13.14"},
      {"deep in the file", big + big + kMarker + "5.6.7.8" + '\0', "5.6.7.8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.bytes);
    f.close();
    EXPECT_EQ(Text(ReadVersionRecord(path)), c.expected);
  }
  // A missing file also reads as version zero, marked not found.
  EXPECT_EQ(Text(ReadVersionRecord(dir.filePath("missing"))), "0.0.0.0?");
}
