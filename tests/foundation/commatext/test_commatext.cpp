// Comma texts: quoting on writing, splitting on commas and blanks on reading, and round trips.
#include <gtest/gtest.h>

#include "CommaText.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace tz8;

TEST(CommaText, WritesQuotesOnlyWhereNeeded) {
  EXPECT_EQ(ToCommaText({"a", "b c", "", "d,e", "say \"hi\"", "f"}), "a,\"b c\",\"\",\"d,e\",\"say \"\"hi\"\"\",f");
  EXPECT_EQ(ToCommaText({}), "");
  EXPECT_EQ(ToCommaText({"0", "0.0", "#.#"}), "0,0.0,#.#");
}

TEST(CommaText, ReadsItemsSeparatedByCommasAndBlanks) {
  EXPECT_EQ(FromCommaText("0, 0.0, #.#, #.0, 0.0E+00"), (QStringList{"0", "0.0", "#.#", "#.0", "0.0E+00"}));
  EXPECT_EQ(FromCommaText("inaktiv,links,rechts"), (QStringList{"inaktiv", "links", "rechts"}));
  EXPECT_EQ(FromCommaText("a b"), (QStringList{"a", "b"}));
  EXPECT_EQ(FromCommaText("  \"x, y\" ,z"), (QStringList{"x, y", "z"}));
  EXPECT_EQ(FromCommaText("a,"), (QStringList{"a", ""}));
  EXPECT_EQ(FromCommaText("a,,b"), (QStringList{"a", "", "b"}));
  EXPECT_EQ(FromCommaText(""), QStringList{});
  EXPECT_EQ(FromCommaText(QString::fromUtf8("a\0b", 3)), (QStringList{"a", "b"}));
}

TEST(CommaText, RoundTrips) {
  const QStringList lines[] = {{"Title line", "second, with comma", "", "\"quoted\""}, {"x"}, {"Ä ö ü", " lead"}};
  for (const QStringList& l : lines) EXPECT_EQ(FromCommaText(ToCommaText(l)), l);
}
