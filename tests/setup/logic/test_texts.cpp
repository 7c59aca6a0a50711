// The program's language table: 255 entries in their places, one record per entry, the texts the design quotes.
#include <gtest/gtest.h>

#include <set>

#include "KeldaValidateSW.h"
#include "LanguageTable.h"
#include "QStringPrinter.h"
#include "SetupTexts.h"

using namespace tz8;
using namespace tz8::setup;

// Fixes the table at 255 entries and pins particular indices to their text records by address, so
// inserting or moving an entry breaks this test.
TEST(SetupTexts, TableLayout) {
  const auto table = LanguageTable();
  ASSERT_EQ(table.size(), 255u);
  EXPECT_EQ(table[3].PTR, &rsVersionPrefix);
  EXPECT_EQ(table[4].PTR, &rsDemoMode);
  EXPECT_EQ(table[5].PTR, &rsDemoRefused);
  EXPECT_EQ(table[55].PTR, &rsGeneral);
  EXPECT_EQ(table[110].PTR, &rsErrRate);
  EXPECT_EQ(table[113].PTR, &rsErrNoSensor);
  EXPECT_EQ(table[168].PTR, &rsDoneRead);
  EXPECT_EQ(table[180].PTR, &rsCancelled);
  EXPECT_EQ(table[181].PTR, &rsInvalidAnswer);
  EXPECT_EQ(table[182].PTR, &rsNoStartPermission);
  EXPECT_EQ(table[253].PTR, &rsFmtFactory);
  EXPECT_EQ(table[254].PTR, &rsErrSerialNumber);
  std::set<const TResString*> seen;
  // From entry 55 on, each entry must point to a record of its own, carry that record's built-in
  // German text and have a French text; entries below 55 are checked only where named above.
  for (size_t i = 55; i < table.size(); ++i) {
    ASSERT_NE(table[i].PTR, nullptr) << i;
    // insert returns false in second when the record's address was already seen.
    EXPECT_TRUE(seen.insert(table[i].PTR).second) << "entry " << i << " shares its record";
    EXPECT_STREQ(table[i].DEU, table[i].PTR->BuiltIn()) << i;
    EXPECT_NE(std::string(table[i].FRA), "") << i;
  }
}

TEST(SetupTexts, QuotedTexts) {
  const auto table = LanguageTable();
  const auto eng = [&](size_t i) { return std::string(table[i].ENG); };
  EXPECT_EQ(eng(5), "Aborted because this is the demo mode!");
  EXPECT_EQ(
      eng(111),
      "Aborted because invalid start time!\r\n(The start time is smaller than the actual time or the span of time "
      "is bigger than 28 days.)");
  EXPECT_EQ(
      eng(112),
      "Aborted because invalid stop time!\r\n(The stop time is smaller than the start time or the span of time is "
      "bigger than 28 days.)");
  EXPECT_EQ(eng(126),
            "inactive\n<L2\n>L2\n>L1 and <L2\n<L1 or >L2, (Shock)\nstart: >L1, stop: <L2\nstart: <L1, stop: >L2");
  EXPECT_EQ(eng(163), "Formatting successfully completed !");
  EXPECT_EQ(eng(223), "Change propreties of %d channel");
  // the display notebook's second page and the radio button for a group on the first page
  EXPECT_STREQ(table[183].DEU, "Gruppenanzeigen");
  EXPECT_EQ(eng(183), "Group indication");
  EXPECT_STREQ(table[185].DEU, "Gruppenanzeige");
  EXPECT_EQ(eng(185), "Group indication");
  EXPECT_STREQ(rsDemoRefused.BuiltIn(), "Abbruch, da Demomodus !");
  EXPECT_STREQ(rsCancelled.BuiltIn(), "Aktion abgebrochen !");
  EXPECT_STREQ(rsInvalidAnswer.BuiltIn(), "fehlerhafte Antwort !");
  EXPECT_STREQ(rsStatusStarting.BuiltIn(), "Daten-Aufzeichnung wird gestartet..");

  // After SetLanguage, GetLanguageText and the records give the chosen language's texts; TextList
  // splits a list text into its items.
  SetLanguage(LanguageTable(), cLANGUAGE_LAST_INDEX, cLANG_ENGLISH);
  EXPECT_EQ(TextList(rsRecordLimitList).size(), 7);
  EXPECT_EQ(TextList(rsAlarmLimitList).value(4), "<L1 or >L2");
  EXPECT_EQ(GetLanguageText(rsErrNoSensor), "Aborted because no sensor selected!");
  SetLanguage(LanguageTable(), cLANGUAGE_LAST_INDEX, cLANG_GERMAN);
  // Switching back to German changes what the same lists return.
  EXPECT_EQ(TextList(rsRecLevelList), (QStringList{"L aktiv", "H aktiv"}));
}
