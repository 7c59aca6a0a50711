// Comma texts: quoting on writing, and round trips through the reader of the display settings.
#include <gtest/gtest.h>

#include "CommaText.h"
#include "MseSettings.h"
#include "QStringPrinter.h"

using namespace tz8;

TEST(CommaText, WritesQuotesOnlyWhereNeeded) {
  EXPECT_EQ(ToCommaText({"a", "b c", "", "d,e", "say \"hi\"", "f"}), "a,\"b c\",\"\",\"d,e\",\"say \"\"hi\"\"\",f");
  EXPECT_EQ(ToCommaText({}), "");
  EXPECT_EQ(ToCommaText({"0", "0.0", "#.#"}), "0,0.0,#.#");
}

TEST(CommaText, RoundTrips) {
  const QStringList lines[] = {{"Title line", "second, with comma", "", "\"quoted\""}, {"x"}, {"Ä ö ü", " lead"}};
  for (const QStringList& l : lines) EXPECT_EQ(CommaTextToList(ToCommaText(l)), l);
}
