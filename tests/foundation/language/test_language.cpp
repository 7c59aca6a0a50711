/*
 * Tests language switching for index 0 German, 1 English, 2 French. GetLanguageIndex picks the
 * index from a setting and the system language. SetLanguage rewrites each TResString listed in a
 * table to the chosen column and returns the index. Fixed formats keep numbers and dates
 * independent of the user's locale.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FormatSettings.h"
#include "KeldaDateTime.h"
#include "Language.h"
#include "NumberFormat.h"
#include "QStringPrinter.h"
#include "StandardCaptions.h"

using namespace tz8;

namespace {
TResString rsHello{"Hallo"};
TResString rsUntranslated{"Nur deutsch"};
}  // namespace

// A setting of 0 to 2 is used as is. Otherwise system German gives 0, French gives 2, and any
// other language 1: 77 with English gives 1, and -1 with Italian gives 1.
TEST(Language, IndexFollowsTheSystemLanguageOutsideZeroToTwo) {
  struct Case {
    int setting;
    QLocale::Language system;
    int expected;
  };
  const Case cases[] = {
      {0, QLocale::French, 0}, {1, QLocale::German, 1},  {2, QLocale::English, 2},  {-1, QLocale::German, 0},
      {3, QLocale::German, 0}, {-1, QLocale::French, 2}, {-1, QLocale::Italian, 1}, {77, QLocale::English, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(GetLanguageIndex(c.setting, c.system), c.expected) << c.setting;
  // Swiss and Austrian German share the primary language German.
  EXPECT_EQ(GetLanguageIndex(-1, QLocale("de_CH").language()), 0);
  EXPECT_EQ(GetLanguageIndex(-1, QLocale("de_AT").language()), 0);
}

TEST(Language, SwitchesEveryRecordOfTheTable) {
  std::vector<TLanguageRes> table(StandardCaptionsTable.begin(), StandardCaptionsTable.end());
  // Columns run English, German, French. The record with a null pointer is skipped, and
  // rsUntranslated, listed nowhere, keeps its own text.
  table.push_back({&rsHello, "Hello", "Hallo!", "Bonjour"});
  table.push_back({nullptr, "skipped", "skipped", "skipped"});

  EXPECT_EQ(SetLanguage(table, 1), 1);
  EXPECT_EQ(GetActiveLanguage(), 1);
  EXPECT_EQ(GetLanguageText(rsMsgRetry), "&Retry");
  EXPECT_EQ(GetLanguageText(rsHello), "Hello");
  EXPECT_EQ(GetLanguageText(rsUntranslated), "Nur deutsch");

  EXPECT_EQ(SetLanguage(table, 0), 0);
  EXPECT_EQ(GetLanguageText(rsMsgRetry), "&Wiederholen");
  EXPECT_EQ(GetLanguageText(rsHello), "Hallo!");  // German also comes from the table
  EXPECT_EQ(GetLanguageText(rsBtnClose), QString::fromUtf8("&Schließen"));

  EXPECT_EQ(SetLanguage(table, 2), 2);
  EXPECT_EQ(GetLanguageText(rsMsgYesToAll), "Oui pour &tout");
}

// The second argument is the last table index switched and the third is the language. The hook
// receives the language only while it is set, so after nullptr chartLanguage stays 2. The variable
// is static so the capture-less lambda can write it.
TEST(Language, LastIndexLimitsTheEntriesAndTheChartHookFollows) {
  static int chartLanguage = -7;
  SetChartLanguageHook([](int language) { chartLanguage = language; });
  const TLanguageRes table[] = {{&rsHello, "Hello", "Hallo!", "Bonjour"},
                                {&rsUntranslated, "Only German", "Nur deutsch", "Seulement allemand"}};
  EXPECT_EQ(SetLanguage(table, 0, 2), 2);
  EXPECT_EQ(chartLanguage, 2);
  EXPECT_EQ(GetLanguageText(rsHello), "Bonjour");
  EXPECT_EQ(GetLanguageText(rsUntranslated), "Nur deutsch");  // behind the last index
  SetChartLanguageHook(nullptr);
  EXPECT_EQ(SetLanguage(table, 1, 1), 1);
  EXPECT_EQ(chartLanguage, 2);
  EXPECT_EQ(GetLanguageText(rsUntranslated), "Only German");
}

TEST(Language, FixedFormatsIgnoreTheUserLocale) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  SetFixedFormats();
  EXPECT_EQ(QLocale().toString(3.14, 'f', 2), "3.14");
  // A date after SetLanguage reads like 2013-05-21 and a number like 3.14, whatever the user's locale.
  FormatSettings().DecimalSeparator = u',';
  FormatSettings().ShortDateFormat = "dd.mm.yyyy";
  SetLanguage(StandardCaptionsTable, 0);
  EXPECT_EQ(FormatDateTimeByKind(4, EncodeDateTime(2013, 5, 21)), "2013-05-21");
  EXPECT_EQ(FormatFloat(u"0.00", 3.14159, FormatSettings().DecimalSeparator), "3.14");
}
