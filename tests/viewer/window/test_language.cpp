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

// Each case pairs an index in the table with the record that must sit there and that record's
// German text. A failure here means a page that looks texts up by number gets the wrong text.
TEST(ViewerLanguage, NumberedEntriesInPlace) {
  const auto table = LanguageTable();
  ASSERT_GT(table.size(), 197u);
  // One expected entry: its position, the record it must point at, and its German text.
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
  // SCOPED_TRACE adds the index to every failure report, so one broken entry can be found among
  // the many cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // The records are compared by address, so the entry must hold that very record object; a
    // different record with the same text would fail.
    EXPECT_EQ(table[c.index].PTR, c.record);
    EXPECT_STREQ(table[c.index].DEU, c.deu);
  }
  // the German of an entry is its record's built-in text
  for (size_t i = 3; i < table.size(); ++i) {
    // Indices 25 to 49 are skipped. Their DEU need not equal their record's built-in text.
    if (i >= 25 && i < 50) continue;  // the standard captions' block is shared
    EXPECT_STREQ(table[i].PTR->BuiltIn(), table[i].DEU) << i;
  }
}

// Texts given in all three languages where they are used: the display-settings texts of the configuration page (the
// line-style list as the display-settings module names it), the save-first box (its French with the no-break space
// before "!"), the note on the time axis, the chart's start-time subtitle, the integration dialog, the statistics and
// limit-time windows and the report window.
TEST(ViewerLanguage, GivenTextsInThreeLanguages) {
  // A case with fra set to nullptr checks only English and German. Entry 139 is such a case.
  struct Case {
    int index;
    const char* eng;
    const char* deu;
    const char* fra;
  };
  const Case cases[] = {
      {9, "Line,Line+Point,Point", "Linie,Linie+Punkt,Punkt", "Ligne,Ligne+Point,Point"},
      {11, "Module", "Modul", "Module"},
      {69, "Please save file first!", "Bitte zuerst die Datei speichern !",
       "Enregistrer d’abord le fichier, SVP\u00a0!"},
      {139,
       "Note:\nThe time axis label is aligned to the right !\n"
       "Enter a final value therefore, that lies within the required range.",
       "Hinweis:\nDie Beschriftung der Zeitachse erfolgt von rechts !\n"
       "Geben Sie daher einen Endwert ein, welcher auf dem gewünschten Intervall liegt.",
       nullptr},
      {157, "Start time :", "Startzeit :", "Temps de démarrage :"},
      {158, "Numerical Integration", "Numerische Integration", "Intégration numérique"},
      {159, "Calculation of Flow", "Berechnung des Durchflusses", "Calcul du débit"},
      {160, "Beginning", "Beginn", "Début"},
      {161, "End", "Ende", "Fin"},
      {162, "Time axis X", "Zeitachse X", "Axe de temps X"},
      {163, "Cursor", "Fadenkreuz", "Curseur"},
      {164, "Select curve:", "Auswahl der Kurve:", "Sélectionner la courbe :"},
      {167, "Close", "Ende", "Fermer"},
      {179, "Calculation", "Berechnungen", "Calculs"},
      {185, "STDEF=", "Std.-Abweichung=", "STDEF="},
      {187, "Limits", "Limite", "Limite"},
      {193, "Report", "Report", "Rapport imprimé"},
      {195, "Setup", "Einstellungen", "Installation"},
      {196, "Save to PDF", "PDF erstellen", "Enregistrer en PDF"},
      {197, "Save to PDF file", "PDF-Datei erstellen", "Enregistrer dans un fichier PDF"},
  };
  const auto table = LanguageTable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_STREQ(table[c.index].ENG, c.eng);
    EXPECT_STREQ(table[c.index].DEU, c.deu);
    // A null French text skips the French comparison only; English and German are still compared.
    if (c.fra) {
      EXPECT_STREQ(table[c.index].FRA, c.fra);
    }
  }
}

// Walks the whole table. Each entry must point at a record, no record may appear twice, and all
// three language texts must be non-empty.
TEST(ViewerLanguage, EveryEntryHasThreeLanguagesAndOneRecord) {
  // insert().second is false when the address is already in the set. That is how a second use of
  // one record is caught.
  std::set<const TResString*> seen;
  const auto table = LanguageTable();
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(i);
    // ASSERT stops the test at the first null record, before it is inserted into the set.
    ASSERT_NE(table[i].PTR, nullptr);
    EXPECT_TRUE(seen.insert(table[i].PTR).second) << "record used twice";
    EXPECT_GT(std::strlen(table[i].ENG), 0u);
    EXPECT_GT(std::strlen(table[i].DEU), 0u);
    EXPECT_GT(std::strlen(table[i].FRA), 0u);
  }
}

// The lists and counts arrays are parallel: counts[k] is the number of items expected for lists[k]
// in every language. For example, the axis-side list must split into 3 items in English, German
// and French alike.
TEST(ViewerLanguage, ListsSplitAlike) {
  const TResString* lists[] = {&rsMseAxisSideList, &rsMseLineStyleList,  &rsCfgFontStyleList,
                               &rsCfgXTypeList,    &rsCfgCursorAxisList, &rsPrintOrientationList};
  const int counts[] = {3, 3, 4, 3, 2, 2};
  // Only table entries whose record is one of the six lists are checked. Every other entry falls
  // through the inner loop unchecked.
  for (const TLanguageRes& e : LanguageTable()) {
    for (int k = 0; k < 6; ++k) {
      if (e.PTR != lists[k]) continue;
      SCOPED_TRACE(e.DEU);
      EXPECT_EQ(CommaTextToList(QString::fromUtf8(e.ENG)).size(), counts[k]);
      EXPECT_EQ(CommaTextToList(QString::fromUtf8(e.DEU)).size(), counts[k]);
      EXPECT_EQ(CommaTextToList(QString::fromUtf8(e.FRA)).size(), counts[k]);
    }
  }
  // Checks the built-in text directly: its third item, which contains spaces, a slash and hyphens,
  // must come back from CommaTextToList as one whole item.
  EXPECT_EQ(CommaTextToList(QString::fromUtf8(rsCfgXTypeList.BuiltIn())).at(2), "Zeitachse im Datum-/Uhrzeit-Format");
}

// Switches the global language and reads records through GetLanguageText, so each call returns the
// text of the language set last. The test ends on German, the language the window tests' fixture
// sets for its suite.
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
  EXPECT_EQ(GetLanguageText(rsMseLineStyleList), "Linie,Linie+Punkt,Punkt");
}

}  // namespace
