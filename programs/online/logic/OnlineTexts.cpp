/*
 * Declares the online display's texts with their German wording built in, and gives two tables
 * that map each text to its wording in three languages so a language switch can replace them. Each
 * entry pairs the address of a TResString with three variants, English, German and French by their
 * wording. The chart block and the window block are separate tables.
 */
#include "OnlineTexts.h"

#include <array>

#include "MseSettings.h"

namespace tz8::online {

// rsVersionPrefix is in neither table, so it stays "V" in every language.
TResString rsVersionPrefix{"V"};

// The chart-settings texts follow. Each one needs an entry in OnlineChartTexts to be translated.
TResString rsAxis{"Achse"};
TResString rsSensor{"Sensor"};
TResString rsColour{"Farbe"};
TResString rsModul{"Modul"};
TResString rsName{"Name"};
TResString rsUnit{"Einheit"};
TResString rsLineWidth{"Linienbreite"};
TResString rsTimeAxisX{"Zeitachse X"};
TResString rsLeftYAxis{"linke Y-Achse"};
TResString rsRightYAxis{"rechte Y-Achse"};
TResString rsMinimum{"Minimum"};
TResString rsMaximum{"Maximum"};
// This is separate from rsAutomatic below even though the wording is the same; each has its own
// table entry.
TResString rsAutomaticAxis{"automatisch"};
TResString rsIncrement{"Schrittweite"};
TResString rsFormat{"Format"};

// The window texts follow. Each one needs an entry in OnlineWindowTexts.
TResString rsMenuFile{"Datei"};
TResString rsUseTemplate{"Vorlage verwenden.."};
TResString rsSaveAsTemplate{"Als Vorlage speichern.."};
TResString rsSaveAs{"Speichern unter.."};
TResString rsSelect{"Auswahl"};
TResString rsPort{"Port"};
// The "&" marks the character Qt uses as the keyboard mnemonic. Each language places its own.
TResString rsBtnSearch{"&Suchen"};
TResString rsSelectAll{"&Alle auswählen"};
TResString rsSelectNone{"&Keine auswählen"};
TResString rsBtnNext{"&Weiter >"};
TResString rsBtnExit{"&Beenden"};
TResString rsMenuView{"Ansicht"};
TResString rsMenuGraph{"Grafik"};
TResString rsClear{"löschen"};
TResString rsProperties{"Eigenschaften"};
TResString rsGridLine{"Gitterlinien"};
TResString rsLeft{"links"};
TResString rsRight{"rechts"};
TResString rsLegend{"Legende"};
TResString rsStartTimeItem{"Startzeit"};
TResString rsRefreshRate{"Abfragerate"};
TResString rsTimeWindow{"Zeitfenster"};
TResString rsAutomatic{"automatisch"};
TResString rsManual{"manuell"};
TResString rsBtnStart{"S&tarten"};
TResString rsBtnStop{"&Stopp"};
TResString rsBtnContinue{"&Fortsetzen"};
TResString rsStartTime{"Startzeit:"};
TResString rsNumber{"Nummer"};
TResString rsBtnBack{"< &Zurück"};
TResString rsMonitor{"Monitor"};
TResString rsSelectFont{"Schriftart wählen..."};
// The record state line is built from this label followed by one of the three state words below.
TResString rsStateOfRecord{"Aufzeichnungsstatus:"};
TResString rsInactive{"inaktiv"};
TResString rsInPreparation{"in Vorbereitung"};
TResString rsActive{"aktiv"};
// %s takes the file name, and each language's variant keeps exactly one %s.
TResString rsSaveFailed{"Die Datei [%s] konnte nicht gespeichert werden !"};

// The table is a function-local static, so it is built on first use and the span stays valid for
// the rest of the program.
std::span<const TLanguageRes> OnlineChartTexts() {
  // The array size has to match the entry count. Fewer entries would leave value-initialized
  // entries at the end, and more would not compile.
  static const std::array<TLanguageRes, 16> table = {{
      {&rsAxis, "Axis", "Achse", "Axe"},
      {&rsSensor, "Sensor", "Sensor", "Capteur"},
      {&rsColour, "Colour", "Farbe", "Couleur"},
      {&rsMseAxisSideList, "inactive,left,right", "inaktiv,links,rechts", "inactif,gauche,droite"},
      {&rsModul, "Module", "Modul", "Module"},
      {&rsName, "Name", "Name", "Nom"},
      {&rsUnit, "Unit", "Einheit", "Unité"},
      {&rsLineWidth, "Line width", "Linienbreite", "Épaisseur de ligne"},
      {&rsTimeAxisX, "Time axis X", "Zeitachse X", "Axe du temps X"},
      {&rsLeftYAxis, "left Y axis", "linke Y-Achse", "axe Y gauche"},
      {&rsRightYAxis, "right Y axis", "rechte Y-Achse", "axe Y droit"},
      {&rsMinimum, "Minimum", "Minimum", "Minimum"},
      {&rsMaximum, "Maximum", "Maximum", "Maximum"},
      {&rsAutomaticAxis, "automatic", "automatisch", "automatique"},
      {&rsIncrement, "Increment", "Schrittweite", "Incrément"},
      {&rsFormat, "Format", "Format", "Format"},
  }};
  // The span views the static array without copying it.
  return table;
}

// Works like OnlineChartTexts for the window's 37 texts.
std::span<const TLanguageRes> OnlineWindowTexts() {
  // Holds 37 entries, matching the count above. A new window text needs both a declaration and an
  // entry here.
  static const std::array<TLanguageRes, 37> table = {{
      {&rsMenuFile, "File", "Datei", "Fichier"},
      {&rsUseTemplate, "Use template..", "Vorlage verwenden..", "Utiliser un modèle.."},
      {&rsSaveAsTemplate, "Save as template..", "Als Vorlage speichern..", "Enregistrer comme modèle.."},
      {&rsSaveAs, "Save as..", "Speichern unter..", "Enregistrer sous.."},
      {&rsSelect, "Select", "Auswahl", "Sélection"},
      {&rsPort, "Port", "Port", "Port"},
      {&rsBtnSearch, "&Search", "&Suchen", "&Rechercher"},
      {&rsSelectAll, "Select &all", "&Alle auswählen", "Tout &sélectionner"},
      {&rsSelectNone, "Select &none", "&Keine auswählen", "&Aucune sélection"},
      {&rsBtnNext, "Nex&t >", "&Weiter >", "&Suivant >"},
      {&rsBtnExit, "E&xit", "&Beenden", "&Quitter"},
      {&rsMenuView, "View", "Ansicht", "Affichage"},
      {&rsMenuGraph, "Graph", "Grafik", "Graphique"},
      {&rsClear, "clear", "löschen", "effacer"},
      {&rsProperties, "Properties", "Eigenschaften", "Propriétés"},
      {&rsGridLine, "Grid line", "Gitterlinien", "Quadrillage"},
      {&rsLeft, "left", "links", "gauche"},
      {&rsRight, "right", "rechts", "droite"},
      {&rsLegend, "legend", "Legende", "légende"},
      {&rsStartTimeItem, "start time", "Startzeit", "heure de début"},
      {&rsRefreshRate, "Refresh rate", "Abfragerate", "Fréquence d’actualisation"},
      {&rsTimeWindow, "Time window", "Zeitfenster", "Fenêtre de temps"},
      {&rsAutomatic, "automatic", "automatisch", "automatique"},
      {&rsManual, "manual", "manuell", "manuel"},
      {&rsBtnStart, "S&tart", "S&tarten", "&Démarrer"},
      {&rsBtnStop, "&Stop", "&Stopp", "&Arrêter"},
      {&rsBtnContinue, "&Continue", "&Fortsetzen", "&Continuer"},
      {&rsStartTime, "Start time:", "Startzeit:", "Heure de début :"},
      {&rsNumber, "Number", "Nummer", "Numéro"},
      {&rsBtnBack, "< &Back", "< &Zurück", "< &Retour"},
      {&rsMonitor, "Monitor", "Monitor", "Moniteur"},
      {&rsSelectFont, "Select font...", "Schriftart wählen...", "Choisir la police..."},
      {&rsStateOfRecord, "state of record:", "Aufzeichnungsstatus:", "état de l’enregistrement :"},
      {&rsInactive, "inactive", "inaktiv", "inactif"},
      {&rsInPreparation, "in preparation", "in Vorbereitung", "en préparation"},
      {&rsActive, "active", "aktiv", "actif"},
      {&rsSaveFailed, "The file [%s] could not be saved !", "Die Datei [%s] konnte nicht gespeichert werden !",
       "Le fichier [%s] n’a pas pu être enregistré !"},
  }};
  // The span views the static array without copying it.
  return table;
}

}  // namespace tz8::online
