#include "ProgramNames.h"
#include "WinTools.h"

#include <gtest/gtest.h>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace tz8;

TEST(GetSwitchValue, Table) {
  struct Case {
    QStringList args;
    const char* prefix;
    const char* def;
    QString expected;
  };
  const Case cases[] = {
      {{"P:COM7"}, "p:", "", "COM7"},                      // prefix compared without case
      {{"p:"}, "p:", "", ""},                              // too short: equal to the prefix
      {{"p:"}, "p:", "dflt", "dflt"},                      //
      {{"xp:COM7"}, "p:", "", ""},                         // the prefix must stand at the start
      {{"v:+", "v:-"}, "v:", "", "+"},                     // first match wins
      {{"a", "r:s", "p:ttyS1"}, "p:", "x", "ttyS1"},       // any position
      {{}, "r:", "none", "none"},                          // no arguments
      {{"-I:in file.qlg"}, "-i:", "", "in file.qlg"},      // blanks inside one argument
      {{QString::fromUtf8("N:Gerät ä")}, "n:", "", QString::fromUtf8("Gerät ä")},
      {{QString::fromUtf8("ä:1")}, QString::fromUtf8("Ä:").toUtf8().constData(), "d", "d"},  // only ASCII folds
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetSwitchValue(c.args, QString::fromUtf8(c.prefix), QString::fromUtf8(c.def)), c.expected)
        << c.args.join(' ').toStdString() << " / " << c.prefix;
}

TEST(GetSwitchValue, ValueIsCutTo1000Characters) {
  const QString value(1500, u'x');
  EXPECT_EQ(GetSwitchValue({"n:" + value}, "n:", ""), QString(1000, u'x'));
  EXPECT_EQ(GetSwitchValue({"n:" + QString(1000, u'y')}, "n:", "").size(), 1000);
  // A character outside the basic plane is never split in half at the cut.
  const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
  const QString cut = GetSwitchValue({"n:" + QString(999, u'z') + clef + "tail"}, "n:", "");
  EXPECT_EQ(cut, QString(999, u'z'));
}

TEST(VersionString, PadsMinorAndRelease) {
  EXPECT_EQ(FormatVersionString(1, 2, 3), "1.02.03");
  EXPECT_EQ(FormatVersionString(1, 12, 105), "1.12.105");
  EXPECT_EQ(FormatVersionString(2, 0, 10), "2.00.10");
  EXPECT_EQ(FormatVersionString(0, 0, 0), "0.00.00");
}

TEST(PortList, CompletesAnEmptyListAndAddsTheWantedPort) {
  QStringList empty;
  CompletePortList(empty, "ttyS9");
  EXPECT_EQ(empty, QStringList({"ttyS0", "ttyS1", "ttyS2", "ttyS3", "ttyS9"}));
  QStringList one{"ttyUSB0"};
  CompletePortList(one, "ttyUSB0");
  EXPECT_EQ(one, QStringList({"ttyUSB0"}));
}

TEST(WindowsVersion, OnlyCodesOneToFiveAreOld) {
  EXPECT_EQ(GetWindowsVersionCode(), 0);
  EXPECT_FALSE(IsOldWindowsVersion(GetWindowsVersionCode()));
  for (int code = -1; code <= 11; ++code) EXPECT_EQ(IsOldWindowsVersion(code), code >= 1 && code <= 5) << code;
}

TEST(ProgramNames, TableHoldsTheTenExecutables) {
  EXPECT_EQ(GetSuiteExeName(TSuiteProgram::Viewer), "tz8_viewer");
  EXPECT_EQ(GetSuiteExeName(TSuiteProgram::Csv), "tz8csv");
  EXPECT_EQ(GetSuiteExeName(TSuiteProgram::Panel), "LogTz8");
  EXPECT_EQ(MapSuiteExeName("TZ8_LOADER.EXE"), "tz8_loader");
  EXPECT_EQ(MapSuiteExeName("tz8_set_up.exe"), "tz8_set_up");
  EXPECT_EQ(MapSuiteExeName("other.exe"), "other.exe");
  QStringList names;
  for (const auto& e : SuiteExeTable) names << QString::fromLatin1(e.Name.data(), qsizetype(e.Name.size()));
  names.removeDuplicates();
  EXPECT_EQ(names.size(), 10);
}
