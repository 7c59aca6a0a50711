// The viewer's language table: the numbered entries sit where the window and the other pages look for them, every
// entry has all three languages, the list entries split into the same number of items in each language, and a
// switch reaches every record.
#include <gtest/gtest.h>

#include <set>

#include "LanguageTable.h"
#include "LanguageText.h"
#include "MseSettings.h"
#include "QStringPrinter.h"
#include "StandardCaptions.h"

using namespace tz8;
using namespace tz8::viewer;

namespace {

TEST(ViewerLanguage, NumberedEntriesInPlace) {
  const auto table = LanguageTable();
  ASSERT_GT(table.size(), 197u);
  struct Case {
    int index;
    TResString* record;
    const char* deu;
  };
  const Case cases[] = {
      {3, &rsTitleKelda, "KELDA"},
      {4, &rsTitleVersion, "V"},
      {5, &rsCfgAxis, "Achse"},
      {8, &rsMseAxisSideList, "inaktiv,links,rechts"},
      {24, &rsCfgAxisFormat, "Format"},
      {25, &rsBtnOK, "OK"},
      {49, &rsMsgYesToAll, "A&lle Ja"},
      {50, &rsZoomHint,
       "Zoom: mit gedrückter linken Maustaste Ausschnitt wählen, Verschieben: mit gedrückter rechten Maustaste"},
      {51, &rsSaveSettingsQuestion, "Sollen die aktuellen Einstellungen gespeichert werden ?"},
      {52, &rsOriginalData, "(Originaldaten)"},
      {69, &rsSaveFileFirst, "Bitte zuerst die Datei speichern !"},
      {107, &rsHintTextModify, "Texte ändern oder verschieben"},
      {108, &rsHintTextInsert, "Text einfügen"},
      {113, &rsGraphEditorOK, "Zurück"},
      {122, &rsGotoPromptAgain, "Bitte korrekte Zeit eingeben :"},
      {150, &rsCfgCursorInfo, "Hinweis: Änderungen werden u.U. nur mit Aktivierung des Fadenkreuzes wirksam !"},
      {153, &rsBlock, "Block"},
      {154, &rsFileNotOpened, "Datei [%s] kann nicht geöffnet werden !"},
      {155, &rsFatalError, "Es ist ein schwerwiegender Fehler aufgetreten !"},
      {157, &rsStartTime, "Startzeit :"},
      {168, &rsMenuBack, "Zurück!"},
      {176, &rsMenuFilePrintReport, "Report drucken.."},
      {190, &rsViewLimitOutside, "Ausserhalb der Limite="},
      {197, &rsReportPdfFile, "PDF-Datei erstellen"},
      {198, &rsMenuGraphNote, "Notizen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(table[c.index].PTR, c.record);
    EXPECT_STREQ(table[c.index].DEU, c.deu);
  }
  // the German of an entry is its record's built-in text, except where a shared record carries the table's own
  // wording (the line-style list)
  for (size_t i = 3; i < table.size(); ++i) {
    if (table[i].PTR == &rsMseLineStyleList) continue;
    if (i >= 25 && i < 50) continue;  // the standard captions' block is shared
    EXPECT_STREQ(table[i].PTR->BuiltIn(), table[i].DEU) << i;
  }
}

TEST(ViewerLanguage, EveryEntryHasThreeLanguagesAndOneRecord) {
  std::set<const TResString*> seen;
  const auto table = LanguageTable();
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(table[i].PTR, nullptr);
    EXPECT_TRUE(seen.insert(table[i].PTR).second) << "record used twice";
    EXPECT_GT(std::strlen(table[i].ENG), 0u);
    EXPECT_GT(std::strlen(table[i].DEU), 0u);
    EXPECT_GT(std::strlen(table[i].FRA), 0u);
  }
}

TEST(ViewerLanguage, ListsSplitAlike) {
  const TResString* lists[] = {&rsMseAxisSideList, &rsMseLineStyleList,  &rsCfgFontStyleList,
                               &rsCfgXTypeList,    &rsCfgCursorAxisList, &rsPrintOrientationList};
  const int counts[] = {3, 3, 4, 3, 2, 2};
  for (const TLanguageRes& e : LanguageTable()) {
    for (int k = 0; k < 6; ++k) {
      if (e.PTR != lists[k]) continue;
      SCOPED_TRACE(e.DEU);
      EXPECT_EQ(CommaTextToList(QString::fromUtf8(e.ENG)).size(), counts[k]);
      EXPECT_EQ(CommaTextToList(QString::fromUtf8(e.DEU)).size(), counts[k]);
      EXPECT_EQ(CommaTextToList(QString::fromUtf8(e.FRA)).size(), counts[k]);
    }
  }
  EXPECT_EQ(CommaTextToList(QString::fromUtf8(rsCfgXTypeList.BuiltIn())).at(2), "Zeitachse im Datum-/Uhrzeit-Format");
}

TEST(ViewerLanguage, SwitchReachesEveryRecord) {
  SetLanguage(LanguageTable(), LanguageLastIndex(), cLANG_FRENCH);
  EXPECT_EQ(GetLanguageText(rsSaveSettingsQuestion), "Voulez-vous enregistrer les paramètres actuels ?");
  EXPECT_EQ(GetLanguageText(rsNoteNeedsLeftAxis), "Activer d’abord l’axe Y gauche, SVP !");
  SetLanguage(LanguageTable(), LanguageLastIndex(), cLANG_ENGLISH);
  EXPECT_EQ(GetLanguageText(rsFileNotOpened), "File [%s] cannot be read!");
  EXPECT_EQ(GetLanguageText(rsBlock), "Block");
  EXPECT_EQ(GetLanguageText(rsNoteNew), "New note");
  SetLanguage(LanguageTable(), LanguageLastIndex(), cLANG_GERMAN);
  EXPECT_EQ(GetLanguageText(rsNoteModify), "Notiz ändern");
  EXPECT_EQ(GetLanguageText(rsMseLineStyleList), "Linie,Line+Punkt,Punkt");
}

}  // namespace
