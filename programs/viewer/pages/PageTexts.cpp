#include "PageTexts.h"

namespace tz8::viewer {

TResString rsTableTime{"Zeit"};
TResString rsTableGotoTimeHint{"Sprung zu Zeit.."};
TResString rsTableGotoTMinHint{"Sprung zu Anfang der Grafik"};
TResString rsGotoCaption{"Sprung zur gewünschten Zeit"};
TResString rsGotoLabel{"Bitte Zeit eingeben :"};
TResString rsCfgRedoHint{"Rückgängig"};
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
TResString rsCfgFontStyles{"\"normal\",\"fett\",\"kursiv\",\"fett+kursiv\""};
TResString rsCfgCurves{"Kurven"};
TResString rsCfgNumber{"Nummer"};
TResString rsCfgAxisHelp{
    "Hinweis:\nDie Beschriftung der Zeitachse erfolgt von rechts !\nGeben Sie daher einen Endwert ein, welcher auf dem "
    "gewünschten Intervall liegt."};
TResString rsCfgType{"Typ"};
TResString rsCfgXTypes{
    "\"Zeitachse im Sekunden-Format beginnend mit 0\",\"Zeitachse im Uhrzeit-Format beginnend mit 0\","
    "\"Zeitachse im Datum-/Uhrzeit-Format\""};
TResString rsCfgCursor{"Fadenkreuz"};
TResString rsCfgCursor1{"Fadenkreuz 1"};
TResString rsCfgCursor2{"Fadenkreuz 2"};
TResString rsCfgCursorAxis{"Y-Achse"};
TResString rsCfgCursorAxes{"\"links\",\"rechts\""};
TResString rsCfgFormatX{"Format X"};
TResString rsCfgFormatY{"Format Y"};
TResString rsCfgCursorWidth{"Strichstärke"};
TResString rsCfgCursorInfo{"Hinweis: Änderungen werden u.U. nur mit Aktivierung des Fadenkreuzes wirksam !"};
TResString rsCfgAxis{"Achse"};
TResString rsCfgColour{"Farbe"};
TResString rsCfgFormat{"Format"};
TResString rsCfgName{"Name"};
TResString rsCfgStyle{"Stil"};
TResString rsCfgLineWidth{"Strichstärke"};
TResString rsCfgAxisBottom{"Zeitachse X"};
TResString rsCfgAxisLeft{"linke Y-Achse"};
TResString rsCfgAxisRight{"rechte Y-Achse"};
TResString rsCfgAxisName{"Name"};
TResString rsCfgMinimum{"Minimum"};
TResString rsCfgMaximum{"Maximum"};
TResString rsCfgAutomatic{"automatisch"};
TResString rsCfgIncrement{"Inkrement"};
TResString rsCfgAxisFormat{"Format"};

std::span<const TLanguageRes> PageTextsTable() {
  static const TLanguageRes table[] = {
      {&rsCfgAxis, "Axis", "Achse", "Axe"},
      {&rsCfgColour, "Colour", "Farbe", "Couleur"},
      {&rsCfgFormat, "Format", "Format", "Format"},
      {&rsCfgName, "Name", "Name", "Nom"},
      {&rsCfgStyle, "Style", "Stil", "Style"},
      {&rsCfgLineWidth, "Line width", "Strichstärke", "Épaisseur de ligne"},
      {&rsCfgAxisBottom, "Time axis X", "Zeitachse X", "Axe du temps X"},
      {&rsCfgAxisLeft, "Left Y axis", "linke Y-Achse", "Axe Y gauche"},
      {&rsCfgAxisRight, "Right Y axis", "rechte Y-Achse", "Axe Y droit"},
      {&rsCfgAxisName, "Name", "Name", "Nom"},
      {&rsCfgMinimum, "Minimum", "Minimum", "Minimum"},
      {&rsCfgMaximum, "Maximum", "Maximum", "Maximum"},
      {&rsCfgAutomatic, "automatic", "automatisch", "automatique"},
      {&rsCfgIncrement, "Increment", "Inkrement", "Incrément"},
      {&rsCfgAxisFormat, "Format", "Format", "Format"},
      {&rsTableGotoTimeHint, "Go to time..", "Sprung zu Zeit..", "Atteindre le temps.."},
      {&rsTableGotoTMinHint, "Go to start of graph", "Sprung zu Anfang der Grafik", "Atteindre le début du graphique"},
      {&rsTableTime, "Time", "Zeit", "Temps"},
      {&rsGotoCaption, "Go to time required", "Sprung zur gewünschten Zeit", "Atteindre le temps requis"},
      {&rsGotoLabel, "Please enter time:", "Bitte Zeit eingeben :", "Entrer le temps, SVP:"},
      {&rsCfgRedoHint, "Undo", "Rückgängig", "Annuler"},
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
      {&rsCfgFontStyles, "\"normal\",\"bold\",\"italic\",\"bold+italic\"",
       "\"normal\",\"fett\",\"kursiv\",\"fett+kursiv\"", "\"normal\",\"gras\",\"italique\",\"gras+italique\""},
      {&rsCfgCurves, "Curves", "Kurven", "Courbes"},
      {&rsCfgNumber, "Number", "Nummer", "Numéro"},
      {&rsCfgAxisHelp,
       "Note:\nThe time axis label is aligned to the right !\nEnter a final value therefore, that lies within the "
       "required range.",
       "Hinweis:\nDie Beschriftung der Zeitachse erfolgt von rechts !\nGeben Sie daher einen Endwert ein, welcher auf "
       "dem gewünschten Intervall liegt.",
       "Remarque :\nL'axe du temps est gradué à partir de la droite !\nEntrez donc une valeur finale qui se trouve sur "
       "l'intervalle souhaité."},
      {&rsCfgType, "Type", "Typ", "Type"},
      {&rsCfgXTypes,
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
      {&rsCfgCursorAxes, "\"left\",\"right\"", "\"links\",\"rechts\"", "\"gauche\",\"droite\""},
      {&rsCfgFormatX, "Format X", "Format X", "Format X"},
      {&rsCfgFormatY, "Format Y", "Format Y", "Format Y"},
      {&rsCfgCursorWidth, "Line width", "Strichstärke", "Épaisseur de ligne"},
      {&rsCfgCursorInfo, "Note: changes may only take effect once the cross-hair is switched on !",
       "Hinweis: Änderungen werden u.U. nur mit Aktivierung des Fadenkreuzes wirksam !",
       "Remarque : les modifications ne prennent effet qu'à l'activation du réticule !"},
  };
  return table;
}

}  // namespace tz8::viewer
