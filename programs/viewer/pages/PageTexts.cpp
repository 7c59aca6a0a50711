/*
 * Defines the texts of the table page, the go-to dialog and the configuration page, each
 * initialised with its German form. PageTextsTable pairs each text with its English, German and
 * French forms. Each record names its variable by address, so the table is not bound to the order
 * of the declarations. The table is a function-local static array, built on the first call and
 * kept until the program ends, so the span handed out never dangles.
 */
#include "PageTexts.h"

namespace tz8::viewer {

// Each initial value equals the German column of the variable's record in PageTextsTable, so the
// two must be changed together.
TResString rsGotoTime{"Zeit"};
TResString rsHintTableGotoT{"Sprung zu Zeit.."};
TResString rsHintTableGotoTMin{"Sprung zu Anfang der Grafik"};
TResString rsGotoTitle{"Sprung zur gewünschten Zeit"};
TResString rsGotoPrompt{"Bitte Zeit eingeben :"};
TResString rsCfgGeneral{"Allgemein"};
TResString rsCfgTitle{"Titel"};
TResString rsCfgShowName{"Kelda-Namen anzeigen"};
TResString rsCfgFoot{"Fusszeile"};
TResString rsCfgShowStart{"Startdatum und -zeit anzeigen"};
TResString rsCfgFont{"Schriftart"};
TResString rsCfgFontTitle{"Titel"};
TResString rsCfgFontAxes{"Achsen"};
TResString rsCfgFontLegend{"Legende"};
TResString rsCfgFontText{"Text"};
// A list text is a comma-separated row of quoted items whose position is the list index: 0 normal,
// 1 bold, 2 italic, 3 bold and italic, as the font style boxes take them.
TResString rsCfgFontStyleList{"\"normal\",\"fett\",\"kursiv\",\"fett+kursiv\""};
TResString rsCfgCurves{"Kurven"};
TResString rsCfgCurveNumber{"Nummer"};
// The \n pieces break the note into lines; the two adjacent literals are joined by the compiler
// into one string.
TResString rsCfgXAxisInfo{
    "Hinweis:\nDie Beschriftung der Zeitachse erfolgt von rechts !\nGeben Sie daher einen Endwert ein, welcher auf dem "
    "gewünschten Intervall liegt."};
TResString rsCfgXType{"Typ"};
// Three items, in the order of the X axis types 0 seconds, 1 relative time, 2 date and time: the
// same numbers the go-to dialog takes as its mode.
TResString rsCfgXTypeList{
    "\"Zeitachse im Sekunden-Format beginnend mit 0\",\"Zeitachse im Uhrzeit-Format beginnend mit 0\","
    "\"Zeitachse im Datum-/Uhrzeit-Format\""};
TResString rsCfgCursor{"Fadenkreuz"};
TResString rsCfgCursor1{"Fadenkreuz 1"};
TResString rsCfgCursor2{"Fadenkreuz 2"};
TResString rsCfgCursorAxis{"Y-Achse"};
// Item 0 is the left Y axis and item 1 the right one.
TResString rsCfgCursorAxisList{"\"links\",\"rechts\""};
TResString rsCfgCursorFormatX{"Format X"};
TResString rsCfgCursorFormatY{"Format Y"};
// rsCfgCursorWidth and rsCfgLineWidth, like rsCfgName and rsCfgAxisName, have the same text in
// every language but are separate records, so each can be changed on its own.
TResString rsCfgCursorWidth{"Strichstärke"};
TResString rsCfgCursorInfo{"Hinweis: Änderungen werden u.U. nur mit Aktivierung des Fadenkreuzes wirksam !"};
TResString rsCfgAxis{"Achse"};
TResString rsCfgColour{"Farbe"};
TResString rsCfgFormat{"Format"};
TResString rsCfgName{"Name"};
TResString rsCfgStyle{"Stil"};
TResString rsCfgLineWidth{"Strichstärke"};
TResString rsCfgTimeAxisX{"Zeitachse X"};
TResString rsCfgLeftYAxis{"linke Y-Achse"};
TResString rsCfgRightYAxis{"rechte Y-Achse"};
TResString rsCfgAxisName{"Name"};
TResString rsCfgAxisMinimum{"Minimum"};
TResString rsCfgAxisMaximum{"Maximum"};
TResString rsCfgAxisAutomatic{"automatisch"};
TResString rsCfgAxisIncrement{"Inkrement"};
TResString rsCfgAxisFormat{"Format"};

std::span<const TLanguageRes> PageTextsTable() {
  // In the list records the three forms must keep the same number and order of items, since a
  // chosen position stands for the same setting in every language.
  static const TLanguageRes table[] = {
      {&rsCfgAxis, "Axis", "Achse", "Axe"},
      {&rsCfgColour, "Colour", "Farbe", "Couleur"},
      {&rsCfgFormat, "Format", "Format", "Format"},
      {&rsCfgName, "Name", "Name", "Nom"},
      {&rsCfgStyle, "Style", "Stil", "Style"},
      {&rsCfgLineWidth, "Line width", "Strichstärke", "Épaisseur de ligne"},
      {&rsCfgTimeAxisX, "Time axis X", "Zeitachse X", "Axe du temps X"},
      {&rsCfgLeftYAxis, "Left Y axis", "linke Y-Achse", "Axe Y gauche"},
      {&rsCfgRightYAxis, "Right Y axis", "rechte Y-Achse", "Axe Y droit"},
      {&rsCfgAxisName, "Name", "Name", "Nom"},
      {&rsCfgAxisMinimum, "Minimum", "Minimum", "Minimum"},
      {&rsCfgAxisMaximum, "Maximum", "Maximum", "Maximum"},
      {&rsCfgAxisAutomatic, "automatic", "automatisch", "automatique"},
      {&rsCfgAxisIncrement, "Increment", "Inkrement", "Incrément"},
      {&rsCfgAxisFormat, "Format", "Format", "Format"},
      {&rsHintTableGotoT, "Go to time..", "Sprung zu Zeit..", "Atteindre le temps.."},
      {&rsHintTableGotoTMin, "Go to start of graph", "Sprung zu Anfang der Grafik", "Atteindre le début du graphique"},
      {&rsGotoTime, "Time", "Zeit", "Temps"},
      {&rsGotoTitle, "Go to time required", "Sprung zur gewünschten Zeit", "Atteindre le temps requis"},
      {&rsGotoPrompt, "Please enter time:", "Bitte Zeit eingeben :", "Entrer le temps, SVP:"},
      {&rsCfgGeneral, "General", "Allgemein", "Général"},
      {&rsCfgTitle, "Title", "Titel", "Titre"},
      {&rsCfgShowName, "Show Kelda name", "Kelda-Namen anzeigen", "Afficher le nom Kelda"},
      {&rsCfgFoot, "Footer", "Fusszeile", "Pied de page"},
      {&rsCfgShowStart, "Show start date and time", "Startdatum und -zeit anzeigen",
       "Afficher la date et l'heure de début"},
      {&rsCfgFont, "Font", "Schriftart", "Police"},
      {&rsCfgFontTitle, "Title", "Titel", "Titre"},
      {&rsCfgFontAxes, "Axes", "Achsen", "Axes"},
      {&rsCfgFontLegend, "Legend", "Legende", "Légende"},
      {&rsCfgFontText, "Text", "Text", "Texte"},
      {&rsCfgFontStyleList, "\"normal\",\"bold\",\"italic\",\"bold+italic\"",
       "\"normal\",\"fett\",\"kursiv\",\"fett+kursiv\"", "\"normal\",\"gras\",\"italique\",\"gras+italique\""},
      {&rsCfgCurves, "Curves", "Kurven", "Courbes"},
      {&rsCfgCurveNumber, "Number", "Nummer", "Numéro"},
      {&rsCfgXAxisInfo,
       "Note:\nThe time axis label is aligned to the right !\nEnter a final value therefore, that lies within the "
       "required range.",
       "Hinweis:\nDie Beschriftung der Zeitachse erfolgt von rechts !\nGeben Sie daher einen Endwert ein, welcher auf "
       "dem gewünschten Intervall liegt.",
       "Remarque :\nL'axe du temps est gradué à partir de la droite !\nEntrez donc une valeur finale qui se trouve sur "
       "l'intervalle souhaité."},
      {&rsCfgXType, "Type", "Typ", "Type"},
      {&rsCfgXTypeList,
       "\"Time axis in seconds starting with 0\",\"Time axis in time format starting with 0\",\"Time axis in date/time "
       "format\"",
       "\"Zeitachse im Sekunden-Format beginnend mit 0\",\"Zeitachse im Uhrzeit-Format beginnend mit 0\",\"Zeitachse "
       "im Datum-/Uhrzeit-Format\"",
       "\"Axe du temps en secondes à partir de 0\",\"Axe du temps au format heure à partir de 0\",\"Axe du temps au "
       "format date/heure\""},
      {&rsCfgCursor, "Cross-hair", "Fadenkreuz", "Réticule"},
      {&rsCfgCursor1, "Cross-hair 1", "Fadenkreuz 1", "Réticule 1"},
      {&rsCfgCursor2, "Cross-hair 2", "Fadenkreuz 2", "Réticule 2"},
      {&rsCfgCursorAxis, "Y axis", "Y-Achse", "Axe Y"},
      {&rsCfgCursorAxisList, "\"left\",\"right\"", "\"links\",\"rechts\"", "\"gauche\",\"droite\""},
      {&rsCfgCursorFormatX, "Format X", "Format X", "Format X"},
      {&rsCfgCursorFormatY, "Format Y", "Format Y", "Format Y"},
      {&rsCfgCursorWidth, "Line width", "Strichstärke", "Épaisseur de ligne"},
      {&rsCfgCursorInfo, "Note: changes may only take effect once the cross-hair is switched on !",
       "Hinweis: Änderungen werden u.U. nur mit Aktivierung des Fadenkreuzes wirksam !",
       "Remarque : les modifications ne prennent effet qu'à l'activation du réticule !"},
  };
  // The array converts to a span that covers all of its records.
  return table;
}

}  // namespace tz8::viewer
