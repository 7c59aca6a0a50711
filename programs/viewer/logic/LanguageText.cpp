/*
 * Defines the viewer's translatable texts and groups them into lookup tables. Each text object is
 * created here with its German wording. Each table function returns a span over one static array
 * of rows. A row gives the address of one of these objects, followed by the same text in English,
 * German and French, in that column order. The settings table also points at two list texts
 * declared in MseSettings.h. No function here changes a text; they only hand out the rows.
 */
#include "LanguageText.h"

#include <array>

#include "MseSettings.h"

namespace tz8::viewer {

// The title texts read the same in all three columns of their rows in ViewerTitleTexts, so
// switching language leaves them unchanged.
TResString rsTitleKelda{"KELDA"};
TResString rsTitleVersion{"V"};

// These objects are listed row for row in ViewerSettingsTexts. rsCfgName and rsCfgAxisName both
// start as "Name" but are separate objects, each with its own row, so each can be worded
// differently per language.
TResString rsCfgAxis{"Achse"}, rsCfgSensor{"Sensor"}, rsCfgColour{"Farbe"}, rsCfgFormat{"Format"}, rsCfgModul{"Modul"},
    rsCfgName{"Name"}, rsCfgStyle{"Stil"}, rsCfgUnit{"Einheit"}, rsCfgLineWidth{"Strichstärke"},
    rsCfgTimeAxisX{"Zeitachse X"}, rsCfgLeftYAxis{"linke Y-Achse"}, rsCfgRightYAxis{"rechte Y-Achse"},
    rsCfgAxisName{"Name"}, rsCfgAxisMinimum{"Minimum"}, rsCfgAxisMaximum{"Maximum"}, rsCfgAxisAutomatic{"automatisch"},
    rsCfgAxisIncrement{"Inkrement"}, rsCfgAxisFormat{"Format"};

// The first row of ViewerOwnTexts points here, so the zoom hint is also the row marked 50 in that
// table.
TResString rsZoomHint{
    "Zoom: mit gedrückter linken Maustaste Ausschnitt wählen, Verschieben: mit gedrückter rechten Maustaste"};
// The trailing " ?" spacing in the German wording is repeated in the German column of its row; the
// English and French columns keep their own punctuation.
TResString rsSaveSettingsQuestion{"Sollen die aktuellen Einstellungen gespeichert werden ?"};
TResString rsOriginalData{"(Originaldaten)"};

// rsMenuFilePrintReport is defined last in this group but has its row near the end of
// ViewerOwnTexts. Rows point at objects by address, so the order of the rows here does not have to
// follow the order of the definitions.
TResString rsMenuFile{"Datei"}, rsMenuFileOpen{"Öffnen.."}, rsMenuFileOpenAgain{"Erneut öffnen"},
    rsMenuFileSave{"Speichern"}, rsMenuFileSaveAs{"Zeitfenster speichern unter.."},
    rsMenuFileTemplateUse{"Vorlage anwenden.."}, rsMenuFileTemplateSave{"Als Vorlage speichern.."},
    rsMenuFileExportText{"Zeitfenster als Text exportieren.."}, rsMenuFileExportBmp{"Grafik als Bitmap exportieren.."},
    rsMenuFileExportJpg{"Grafik als JPEG exportieren.."}, rsMenuFilePrintPreview{"Seitenansicht.."},
    rsMenuFilePrint{"Drucken"}, rsMenuFileExit{"Beenden"}, rsMenuFilePrintReport{"Report drucken.."};
// The hint texts have their own objects even where a menu text reads similarly, so menu entries
// and tool hints can be worded differently.
TResString rsHintFileOpen{"Datei öffnen"}, rsHintFileSave{"Datei speichern"}, rsHintFilePrint{"Grafik drucken"};
TResString rsSaveFileFirst{"Bitte zuerst die Datei speichern !"};

// rsMenuViewGraph and rsMenuGraph both start as "Grafik" and rsMenuViewCfg and rsMenuCfg both as
// "Konfiguration". Each has its own row, so they stay independent.
TResString rsMenuView{"Ansicht"}, rsMenuViewGraph{"Grafik"}, rsMenuViewTable{"Tabelle"}, rsMenuViewCfg{"Konfiguration"};
TResString rsHintViewGraph{"Grafik anzeigen"}, rsHintViewTable{"Tabelle anzeigen"},
    rsHintViewCfg{"Konfiguration anzeigen"};

// rsMenuGraphFuncCalc and rsMenuGraphFuncLimit are defined in this group, but their rows come
// after rsMenuFilePrintReport near the end of ViewerOwnTexts, not beside the other function
// entries.
TResString rsMenuGraph{"Grafik"}, rsMenuGraphGrid{"Gitterlinie"}, rsMenuGraphGridBottom{"unten"},
    rsMenuGraphGridLeft{"links"}, rsMenuGraphGridRight{"rechts"}, rsMenuGraphAxis{"fixierte Achse"},
    rsMenuGraphAxisBottom{"unten"}, rsMenuGraphAxisLeft{"links"}, rsMenuGraphAxisRight{"rechts"},
    rsMenuGraphCursor{"Fadenkreuz"}, rsMenuGraphCursor1{"Fadenkreuz 1"}, rsMenuGraphCursor2{"Fadenkreuz 2"},
    rsMenuGraphExtended{"Erweitert.."}, rsMenuGraphFunc{"Funktionen"},
    rsMenuGraphFuncIntegral{"Numerische Integration.."}, rsMenuGraphFuncFlow{"Berechnung des Durchflusses.."},
    rsMenuGraphFuncCalc{"Berechnungen anzeigen"}, rsMenuGraphFuncLimit{"Limite anzeigen"},
    rsMenuGraphCheckboxes{"detaillierte Legende"}, rsMenuGraphLimits{"Limite"}, rsMenuGraphScale{"Autoskalierung"},
    rsMenuGraphRedo{"Rückgängig"};
// The grid and axis hints repeat the menu wording with the side added in brackets. The same
// pattern holds in each language column of their rows.
TResString rsHintGraphGridBottom{"Gitterlinie (unten)"}, rsHintGraphGridLeft{"Gitterlinie (links)"},
    rsHintGraphGridRight{"Gitterlinie (rechts)"}, rsHintGraphAxisBottom{"fixierte Achse (unten)"},
    rsHintGraphAxisLeft{"fixierte Achse (links)"}, rsHintGraphAxisRight{"fixierte Achse (rechts)"},
    rsHintGraphCursor1{"Fadenkreuz 1"}, rsHintGraphCursor2{"Fadenkreuz 2"}, rsHintGraphScale{"Autoskalierung"},
    rsHintGraphRedo{"Rückgängig"}, rsHintTextModify{"Texte ändern oder verschieben"}, rsHintTextInsert{"Text einfügen"};
// The X/Y insert entries keep the coordinate notation unchanged in all three languages. Only the
// verb is translated.
TResString rsPopDelete{"Löschen"}, rsPopXY1{"X1, Y1 einfügen"}, rsPopXY2{"X2, Y2 einfügen"},
    rsPopDXY{"X2-X1, Y2-Y1 einfügen"};
TResString rsGraphEditorOK{"Zurück"};

// rsMenuTableGotoTime and rsHintTableGotoT share one wording but are separate objects with
// separate rows.
TResString rsMenuTable{"Tabelle"}, rsMenuTableGotoTime{"Sprung zu Zeit.."},
    rsMenuTableGotoTMin{"Sprung zu Anfang der Grafik"}, rsHintTableGotoT{"Sprung zu Zeit.."},
    rsHintTableGotoTMin{"Sprung zu Anfang der Grafik"};
// rsGotoPromptAgain is a second prompt text. It differs from rsGotoPrompt only by asking for a
// correct time.
TResString rsGotoTime{"Zeit"}, rsGotoTitle{"Sprung zur gewünschten Zeit"}, rsGotoPrompt{"Bitte Zeit eingeben :"},
    rsGotoPromptAgain{"Bitte korrekte Zeit eingeben :"};

// The menu entry and its hint both start as "Rückgängig". rsMenuGraphRedo and rsHintGraphRedo
// repeat the same word, giving four independent objects with one wording.
TResString rsMenuCfg{"Konfiguration"}, rsMenuCfgRedo{"Rückgängig"}, rsHintCfgRedo{"Rückgängig"};
// rsCfgFontStyleList holds four quoted, comma-separated items. Its row keeps four items in the
// same order in every column, for example "fett" in German matches "bold" in English and "gras" in
// French.
TResString rsCfgGeneral{"Allgemein"}, rsCfgTitle{"Titel"}, rsCfgShowName{"Kelda-Namen anzeigen"},
    rsCfgFoot{"Fusszeile"}, rsCfgShowStart{"Startdatum und -zeit anzeigen"}, rsCfgFont{"Schriftart"},
    rsCfgFontTitle{"Titel"}, rsCfgFontAxes{"Achsen"}, rsCfgFontLegend{"Legende"}, rsCfgFontText{"Text"},
    rsCfgFontStyleList{"\"normal\",\"fett\",\"kursiv\",\"fett+kursiv\""};
// rsCfgCurveNumber starts as "Nummer" and becomes "Number" or "Numéro" in the other columns.
TResString rsCfgCurves{"Kurven"}, rsCfgCurveNumber{"Nummer"};
// The embedded \n breaks split the note into three lines. Its row keeps two breaks in each of the
// three languages, so each language shows the same three-line layout.
TResString rsCfgXAxisInfo{
    "Hinweis:\nDie Beschriftung der Zeitachse erfolgt von rechts !\n"
    "Geben Sie daher einen Endwert ein, welcher auf dem gewünschten Intervall liegt."};
// rsCfgXType labels the choice whose items are given by rsCfgXTypeList below.
TResString rsCfgXType{"Typ"};
// Three quoted choices, comma-separated, with the quotes escaped inside the literal. Each language
// column of its row keeps the same three choices in the same order: seconds from 0, time of day
// from 0, then date and time.
TResString rsCfgXTypeList{
    "\"Zeitachse im Sekunden-Format beginnend mit 0\",\"Zeitachse im Uhrzeit-Format beginnend mit 0\","
    "\"Zeitachse im Datum-/Uhrzeit-Format\""};
// rsCfgCursorAxisList has two quoted items, left then right, in every column of its row.
// rsCfgCursorInfo is a note text that ends with " !" in German and French.
TResString rsCfgCursor{"Fadenkreuz"}, rsCfgCursor1{"Fadenkreuz 1"}, rsCfgCursor2{"Fadenkreuz 2"},
    rsCfgCursorAxis{"Y-Achse"}, rsCfgCursorAxisList{"\"links\",\"rechts\""}, rsCfgCursorFormatX{"Format X"},
    rsCfgCursorFormatY{"Format Y"}, rsCfgCursorWidth{"Strichstärke"},
    rsCfgCursorInfo{"Hinweis: Änderungen werden u.U. nur mit Aktivierung des Fadenkreuzes wirksam !"};

// The texts from here to rsStartTime have consecutive rows in ViewerOwnTexts, from rsFileRead to
// rsStartTime.
TResString rsFileRead{"Datei lesen.."};
TResString rsFileCancel{"Abbruch"};
TResString rsBlock{"Block"};
// The "[%s]" placeholder appears exactly once in each language column of its row, so every
// language takes the same single argument.
TResString rsFileNotOpened{"Datei [%s] kann nicht geöffnet werden !"};
// rsFatalError has no placeholder, unlike the file texts around it, so it is shown as it stands.
TResString rsFatalError{"Es ist ein schwerwiegender Fehler aufgetreten !"};
// The "KELDA :" label is the same in all three columns, while rsStartTime is translated.
TResString rsKelda{"KELDA :"};
TResString rsStartTime{"Startzeit :"};

// rsCalcEnd and rsCalcClose both start as "Ende", but their rows give different English wordings:
// "End" for the range end and "Close" for the button.
TResString rsCalcIntegral{"Numerische Integration"}, rsCalcFlow{"Berechnung des Durchflusses"}, rsCalcBegin{"Beginn"},
    rsCalcEnd{"Ende"}, rsCalcTimeAxis{"Zeitachse X"}, rsCalcCursor{"Fadenkreuz"},
    rsCalcSelectCurve{"Auswahl der Kurve:"}, rsCalcCompute{"Berechnen"}, rsCalcResult{"Ergebnis:"}, rsCalcClose{"Ende"};

// rsMenuBack keeps its exclamation mark in every column of its row, written "Retour !" with a
// space in French.
TResString rsMenuBack{"Zurück!"};
// The ampersand sits before a different letter in each language, for example "Dru&cken" against
// "&Print" and "&Imprimer". Each column places its own marker, and the two list items of
// rsPrintOrientationList each carry one.
TResString rsPrintProperties{"&Eigenschaften"}, rsPrintPrint{"Dru&cken"}, rsPrintBack{"&Zurück"},
    rsPrintOrientation{"&Orientierung"}, rsPrintOrientationList{"\"&Hochformat\",\"&Querformat\""},
    rsPrintMargins{"&Rand (in %)"}, rsPrintProportional{"&proportional"};

// The statistic labels end in "=" in every language column, so a value can follow directly after
// the label text.
TResString rsViewCalcTitle{"Berechnungen"}, rsViewCalcCurve{"Kurve"}, rsViewCalcParameter{"Parameter"},
    rsViewCalcMinimum{"Minimum="}, rsViewCalcMaximum{"Maximum="}, rsViewCalcAverage{"Durchschnitt="},
    rsViewCalcStdDev{"Std.-Abweichung="}, rsViewCalcValue{"Wert"};
// rsViewLimitOutside and rsViewLimitInside also end in "=". Their English columns add the word
// "time" that the German wording leaves out.
TResString rsViewLimitTitle{"Limite"}, rsViewLimitCurve{"Kurve"}, rsViewLimitParameter{"Parameter"},
    rsViewLimitOutside{"Ausserhalb der Limite="}, rsViewLimitInside{"Innerhalb der Limite="}, rsViewLimitValue{"Wert"};

// The report texts are the last five rows of ViewerOwnTexts, in the order in which they are
// defined here.
TResString rsReport{"Report"}, rsReportPrint{"Drucken"}, rsReportSettings{"Einstellungen"},
    rsReportPdf{"PDF erstellen"}, rsReportPdfFile{"PDF-Datei erstellen"};

// The note texts are not in ViewerOwnTexts. Their rows are in the separate table returned by
// ViewerNoteTexts.
TResString rsMenuGraphNote{"Notizen"};
TResString rsNoteNew{"Neue Notiz"};
TResString rsNoteModify{"Notiz ändern"};
// rsPop2Modify and rsPop2Delete are separate from rsPopDelete, although rsPop2Delete and
// rsPopDelete start with the same wording.
TResString rsPop2Modify{"Ändern"};
TResString rsPop2Delete{"Löschen"};
// This text is kept in the note table together with the other note entries.
TResString rsNoteNeedsLeftAxis{"Bitte zuerst die linke Y-Achse aktivieren !"};

// rsFileDamaged is the only row of ViewerLoadTexts and carries the same single "[%s]" placeholder
// as rsFileNotOpened.
TResString rsFileDamaged{"Datei [%s] ist beschädigt !"};

// The array is a function-local static, so C++ builds it once on the first call, and that first
// build is thread-safe. The returned span refers to that one array for the rest of the program,
// and every call sees the same rows.
std::span<const TLanguageRes> ViewerTitleTexts() {
  // The double braces are needed because the outer pair initialises the std::array and the inner
  // pair its built-in array member. The declared size must match the number of rows: more rows
  // fail to compile, and fewer leave value-initialised rows with a null object address.
  static const std::array<TLanguageRes, 2> table = {{
      {&rsTitleKelda, "KELDA", "KELDA", "KELDA"},
      {&rsTitleVersion, "V", "V", "V"},
  }};
  // The std::array converts to a span of const rows, so callers can read but not change the rows.
  return table;
}

// The settings texts are returned as their own group of twenty rows.
std::span<const TLanguageRes> ViewerSettingsTexts() {
  // Two of the twenty rows point at rsMseAxisSideList and rsMseLineStyleList from MseSettings.h.
  // Their items are unquoted and comma-separated, three per column, for example
  // "inaktiv,links,rechts" against "inactive,left,right".
  static const std::array<TLanguageRes, 20> table = {{
      {&rsCfgAxis, "Axis", "Achse", "Axe"},
      {&rsCfgSensor, "Sensor", "Sensor", "Capteur"},
      {&rsCfgColour, "Colour", "Farbe", "Couleur"},
      {&rsMseAxisSideList, "inactive,left,right", "inaktiv,links,rechts", "inactif,gauche,droite"},
      {&rsMseLineStyleList, "Line,Line+Point,Point", "Linie,Linie+Punkt,Punkt", "Ligne,Ligne+Point,Point"},
      {&rsCfgFormat, "Format", "Format", "Format"},
      {&rsCfgModul, "Module", "Modul", "Module"},
      {&rsCfgName, "Name", "Name", "Nom"},
      {&rsCfgStyle, "Style", "Stil", "Style"},
      {&rsCfgUnit, "Unit", "Einheit", "Unité"},
      {&rsCfgLineWidth, "Line width", "Strichstärke", "Épaisseur de ligne"},
      {&rsCfgTimeAxisX, "Time axis X", "Zeitachse X", "Axe du temps X"},
      {&rsCfgLeftYAxis, "left Y axis", "linke Y-Achse", "axe Y gauche"},
      {&rsCfgRightYAxis, "right Y axis", "rechte Y-Achse", "axe Y droit"},
      {&rsCfgAxisName, "Name", "Name", "Nom"},
      {&rsCfgAxisMinimum, "Minimum", "Minimum", "Minimum"},
      {&rsCfgAxisMaximum, "Maximum", "Maximum", "Maximum"},
      {&rsCfgAxisAutomatic, "automatic", "automatisch", "automatique"},
      {&rsCfgAxisIncrement, "Increment", "Inkrement", "Incrément"},
      {&rsCfgAxisFormat, "Format", "Format", "Format"},
  }};
  // This returns the same static rows on every call, as in ViewerTitleTexts.
  return table;
}

// This is the largest group: every object above from rsZoomHint to rsReportPdfFile that is not in
// the title, settings, note or load tables.
std::span<const TLanguageRes> ViewerOwnTexts() {
  // The marks come every tenth row, starting at 50 for the first row. The last row,
  // rsReportPdfFile, is therefore number 197, and the table holds 197 − 50 + 1 = 148 rows, which
  // matches the declared size. Adding a row means raising the size by one.
  static const std::array<TLanguageRes, 148> table = {{
      // 50
      {&rsZoomHint, "Zoom: Mark selection with left mouse button pressed, Move: with right mouse button pressed",
       "Zoom: mit gedrückter linken Maustaste Ausschnitt wählen, Verschieben: mit gedrückter rechten Maustaste",
       "Zoom : choisir la zone avec le bouton gauche de la souris enfoncé, Déplacer : avec le bouton droit enfoncé"},
      {&rsSaveSettingsQuestion, "Do you want to save the current settings ?",
       "Sollen die aktuellen Einstellungen gespeichert werden ?", "Voulez-vous enregistrer les paramètres actuels ?"},
      {&rsOriginalData, "(original data)", "(Originaldaten)", "(données originales)"},
      {&rsMenuFile, "File", "Datei", "Fichier"},
      {&rsMenuFileOpen, "Open..", "Öffnen..", "Ouvrir.."},
      {&rsMenuFileOpenAgain, "Open again", "Erneut öffnen", "Rouvrir"},
      {&rsMenuFileSave, "Save", "Speichern", "Enregistrer"},
      {&rsMenuFileSaveAs, "Save time window as..", "Zeitfenster speichern unter..",
       "Enregistrer la fenêtre de temps sous.."},
      {&rsMenuFileTemplateUse, "Use template..", "Vorlage anwenden..", "Appliquer un modèle.."},
      {&rsMenuFileTemplateSave, "Save as template..", "Als Vorlage speichern..", "Enregistrer comme modèle.."},
      // 60
      {&rsMenuFileExportText, "Export time window as text..", "Zeitfenster als Text exportieren..",
       "Exporter la fenêtre de temps en texte.."},
      {&rsMenuFileExportBmp, "Export graph as bitmap..", "Grafik als Bitmap exportieren..",
       "Exporter le graphique en bitmap.."},
      {&rsMenuFileExportJpg, "Export graph as JPEG..", "Grafik als JPEG exportieren..",
       "Exporter le graphique en JPEG.."},
      {&rsMenuFilePrintPreview, "Print preview..", "Seitenansicht..", "Aperçu avant impression.."},
      {&rsMenuFilePrint, "Print", "Drucken", "Imprimer"},
      {&rsMenuFileExit, "Exit", "Beenden", "Quitter"},
      {&rsHintFileOpen, "Open file", "Datei öffnen", "Ouvrir un fichier"},
      {&rsHintFileSave, "Save file", "Datei speichern", "Enregistrer le fichier"},
      {&rsHintFilePrint, "Print graph", "Grafik drucken", "Imprimer le graphique"},
      {&rsSaveFileFirst, "Please save file first!", "Bitte zuerst die Datei speichern !",
       "Enregistrer d’abord le fichier, SVP !"},
      // 70
      {&rsMenuView, "View", "Ansicht", "Affichage"},
      {&rsMenuViewGraph, "Graph", "Grafik", "Graphique"},
      {&rsMenuViewTable, "Table", "Tabelle", "Tableau"},
      {&rsMenuViewCfg, "Configuration", "Konfiguration", "Configuration"},
      {&rsHintViewGraph, "Show graph", "Grafik anzeigen", "Afficher le graphique"},
      {&rsHintViewTable, "Show table", "Tabelle anzeigen", "Afficher le tableau"},
      {&rsHintViewCfg, "Show configuration", "Konfiguration anzeigen", "Afficher la configuration"},
      {&rsMenuGraph, "Graph", "Grafik", "Graphique"},
      {&rsMenuGraphGrid, "Grid line", "Gitterlinie", "Quadrillage"},
      {&rsMenuGraphGridBottom, "bottom", "unten", "en bas"},
      // 80
      {&rsMenuGraphGridLeft, "left", "links", "à gauche"},
      {&rsMenuGraphGridRight, "right", "rechts", "à droite"},
      {&rsMenuGraphAxis, "Fixed axis", "fixierte Achse", "Axe fixe"},
      {&rsMenuGraphAxisBottom, "bottom", "unten", "en bas"},
      {&rsMenuGraphAxisLeft, "left", "links", "à gauche"},
      {&rsMenuGraphAxisRight, "right", "rechts", "à droite"},
      {&rsMenuGraphCursor, "Cross-hair", "Fadenkreuz", "Réticule"},
      {&rsMenuGraphCursor1, "Cross-hair 1", "Fadenkreuz 1", "Réticule 1"},
      {&rsMenuGraphCursor2, "Cross-hair 2", "Fadenkreuz 2", "Réticule 2"},
      {&rsMenuGraphExtended, "Extended..", "Erweitert..", "Étendu.."},
      // 90
      {&rsMenuGraphFunc, "Functions", "Funktionen", "Fonctions"},
      {&rsMenuGraphFuncIntegral, "Numerical Integration..", "Numerische Integration..", "Intégration numérique.."},
      {&rsMenuGraphFuncFlow, "Calculation of Flow..", "Berechnung des Durchflusses..", "Calcul du débit.."},
      {&rsMenuGraphCheckboxes, "Detailed legend", "detaillierte Legende", "Légende détaillée"},
      {&rsMenuGraphLimits, "Limits", "Limite", "Limites"},
      {&rsMenuGraphScale, "Autoscale", "Autoskalierung", "Échelle automatique"},
      {&rsMenuGraphRedo, "Undo", "Rückgängig", "Annuler"},
      {&rsHintGraphGridBottom, "Grid line (bottom)", "Gitterlinie (unten)", "Quadrillage (en bas)"},
      {&rsHintGraphGridLeft, "Grid line (left)", "Gitterlinie (links)", "Quadrillage (à gauche)"},
      {&rsHintGraphGridRight, "Grid line (right)", "Gitterlinie (rechts)", "Quadrillage (à droite)"},
      // 100
      {&rsHintGraphAxisBottom, "Fixed axis (bottom)", "fixierte Achse (unten)", "Axe fixe (en bas)"},
      {&rsHintGraphAxisLeft, "Fixed axis (left)", "fixierte Achse (links)", "Axe fixe (à gauche)"},
      {&rsHintGraphAxisRight, "Fixed axis (right)", "fixierte Achse (rechts)", "Axe fixe (à droite)"},
      {&rsHintGraphCursor1, "Cross-hair 1", "Fadenkreuz 1", "Réticule 1"},
      {&rsHintGraphCursor2, "Cross-hair 2", "Fadenkreuz 2", "Réticule 2"},
      {&rsHintGraphScale, "Autoscale", "Autoskalierung", "Échelle automatique"},
      {&rsHintGraphRedo, "Undo", "Rückgängig", "Annuler"},
      {&rsHintTextModify, "Change or move texts", "Texte ändern oder verschieben", "Modifier ou déplacer les textes"},
      {&rsHintTextInsert, "Insert Text", "Text einfügen", "Insertion de texte"},
      {&rsPopDelete, "Delete", "Löschen", "Supprimer"},
      // 110
      {&rsPopXY1, "Insert X1, Y1", "X1, Y1 einfügen", "Insérer X1, Y1"},
      {&rsPopXY2, "Insert X2, Y2", "X2, Y2 einfügen", "Insérer X2, Y2"},
      {&rsPopDXY, "Insert X2-X1, Y2-Y1", "X2-X1, Y2-Y1 einfügen", "Insérer X2-X1, Y2-Y1"},
      {&rsGraphEditorOK, "Back", "Zurück", "Retour"},
      {&rsMenuTable, "Table", "Tabelle", "Tableau"},
      {&rsMenuTableGotoTime, "Go to time..", "Sprung zu Zeit..", "Aller à l’heure.."},
      {&rsMenuTableGotoTMin, "Go to start of graph", "Sprung zu Anfang der Grafik", "Aller au début du graphique"},
      {&rsHintTableGotoT, "Go to time..", "Sprung zu Zeit..", "Aller à l’heure.."},
      {&rsHintTableGotoTMin, "Go to start of graph", "Sprung zu Anfang der Grafik", "Aller au début du graphique"},
      {&rsGotoTime, "Time", "Zeit", "Temps"},
      // 120
      {&rsGotoTitle, "Go to time required", "Sprung zur gewünschten Zeit", "Atteindre le temps requis"},
      {&rsGotoPrompt, "Please enter time:", "Bitte Zeit eingeben :", "Entrer le temps, SVP:"},
      {&rsGotoPromptAgain,
       "Please enter a correct time :", "Bitte korrekte Zeit eingeben :", "Entrer une heure correcte, SVP :"},
      {&rsMenuCfg, "Configuration", "Konfiguration", "Configuration"},
      {&rsMenuCfgRedo, "Undo", "Rückgängig", "Annuler"},
      {&rsHintCfgRedo, "Undo", "Rückgängig", "Annuler"},
      {&rsCfgGeneral, "General", "Allgemein", "Général"},
      {&rsCfgTitle, "Title", "Titel", "Titre"},
      {&rsCfgShowName, "Show logger names", "Kelda-Namen anzeigen", "Afficher les noms des enregistreurs"},
      {&rsCfgFoot, "Footer", "Fusszeile", "Pied de page"},
      // 130
      {&rsCfgShowStart, "Show start date and time", "Startdatum und -zeit anzeigen",
       "Afficher la date et l’heure de début"},
      {&rsCfgFont, "Font", "Schriftart", "Police"},
      {&rsCfgFontTitle, "Title", "Titel", "Titre"},
      {&rsCfgFontAxes, "Axes", "Achsen", "Axes"},
      {&rsCfgFontLegend, "Legend", "Legende", "Légende"},
      {&rsCfgFontText, "Text", "Text", "Texte"},
      {&rsCfgFontStyleList, "\"regular\",\"bold\",\"italic\",\"bold+italic\"",
       "\"normal\",\"fett\",\"kursiv\",\"fett+kursiv\"", "\"normal\",\"gras\",\"italique\",\"gras+italique\""},
      {&rsCfgCurves, "Curves", "Kurven", "Courbes"},
      {&rsCfgCurveNumber, "Number", "Nummer", "Numéro"},
      {&rsCfgXAxisInfo,
       "Note:\nThe time axis label is aligned to the right !\n"
       "Enter a final value therefore, that lies within the required range.",
       "Hinweis:\nDie Beschriftung der Zeitachse erfolgt von rechts !\n"
       "Geben Sie daher einen Endwert ein, welcher auf dem gewünschten Intervall liegt.",
       "Remarque :\nL’axe du temps est gradué depuis la droite !\n"
       "Entrez donc une valeur de fin située sur l’intervalle souhaité."},
      // 140
      {&rsCfgXType, "Type", "Typ", "Type"},
      {&rsCfgXTypeList,
       "\"Time axis in seconds starting with 0\",\"Time axis in time-of-day format starting with 0\","
       "\"Time axis in date/time format\"",
       "\"Zeitachse im Sekunden-Format beginnend mit 0\",\"Zeitachse im Uhrzeit-Format beginnend mit 0\","
       "\"Zeitachse im Datum-/Uhrzeit-Format\"",
       "\"Axe du temps en secondes commençant à 0\",\"Axe du temps au format horaire commençant à 0\","
       "\"Axe du temps au format date/heure\""},
      {&rsCfgCursor, "Cross-hair", "Fadenkreuz", "Réticule"},
      {&rsCfgCursor1, "Cross-hair 1", "Fadenkreuz 1", "Réticule 1"},
      {&rsCfgCursor2, "Cross-hair 2", "Fadenkreuz 2", "Réticule 2"},
      {&rsCfgCursorAxis, "Y axis", "Y-Achse", "Axe Y"},
      {&rsCfgCursorAxisList, "\"left\",\"right\"", "\"links\",\"rechts\"", "\"gauche\",\"droite\""},
      {&rsCfgCursorFormatX, "Format X", "Format X", "Format X"},
      {&rsCfgCursorFormatY, "Format Y", "Format Y", "Format Y"},
      {&rsCfgCursorWidth, "Line width", "Strichstärke", "Épaisseur de ligne"},
      // 150
      {&rsCfgCursorInfo, "Note: changes may only take effect when the cross-hair is switched on !",
       "Hinweis: Änderungen werden u.U. nur mit Aktivierung des Fadenkreuzes wirksam !",
       "Remarque : les modifications ne prennent parfois effet qu’à l’activation du réticule !"},
      {&rsFileRead, "Reading file..", "Datei lesen..", "Lecture du fichier.."},
      {&rsFileCancel, "Cancel", "Abbruch", "Annuler"},
      {&rsBlock, "Block", "Block", "Bloc"},
      {&rsFileNotOpened, "File [%s] cannot be read!", "Datei [%s] kann nicht geöffnet werden !",
       "Impossible d’ouvrir le fichier [%s] !"},
      {&rsFatalError, "Fatal error has occurred!", "Es ist ein schwerwiegender Fehler aufgetreten !",
       "Une erreur fatale s’est produite !"},
      {&rsKelda, "KELDA :", "KELDA :", "KELDA :"},
      {&rsStartTime, "Start time :", "Startzeit :", "Temps de démarrage :"},
      {&rsCalcIntegral, "Numerical Integration", "Numerische Integration", "Intégration numérique"},
      {&rsCalcFlow, "Calculation of Flow", "Berechnung des Durchflusses", "Calcul du débit"},
      // 160
      {&rsCalcBegin, "Beginning", "Beginn", "Début"},
      {&rsCalcEnd, "End", "Ende", "Fin"},
      {&rsCalcTimeAxis, "Time axis X", "Zeitachse X", "Axe de temps X"},
      {&rsCalcCursor, "Cursor", "Fadenkreuz", "Curseur"},
      {&rsCalcSelectCurve, "Select curve:", "Auswahl der Kurve:", "Sélectionner la courbe :"},
      {&rsCalcCompute, "Calculate", "Berechnen", "Calculer"},
      {&rsCalcResult, "Result:", "Ergebnis:", "Résultat :"},
      {&rsCalcClose, "Close", "Ende", "Fermer"},
      {&rsMenuBack, "Back!", "Zurück!", "Retour !"},
      {&rsPrintProperties, "&Properties", "&Eigenschaften", "&Propriétés"},
      // 170
      {&rsPrintPrint, "&Print", "Dru&cken", "&Imprimer"},
      {&rsPrintBack, "&Back", "&Zurück", "&Retour"},
      {&rsPrintOrientation, "&Orientation", "&Orientierung", "&Orientation"},
      {&rsPrintOrientationList, "\"&Portrait\",\"&Landscape\"", "\"&Hochformat\",\"&Querformat\"",
       "\"&Portrait\",\"P&aysage\""},
      {&rsPrintMargins, "&Margins (in %)", "&Rand (in %)", "&Marges (en %)"},
      {&rsPrintProportional, "&proportional", "&proportional", "&proportionnel"},
      {&rsMenuFilePrintReport, "Print report..", "Report drucken..", "Imprimer le rapport.."},
      {&rsMenuGraphFuncCalc, "Show calculations", "Berechnungen anzeigen", "Afficher les calculs"},
      {&rsMenuGraphFuncLimit, "Show limits", "Limite anzeigen", "Afficher les limites"},
      {&rsViewCalcTitle, "Calculation", "Berechnungen", "Calculs"},
      // 180
      {&rsViewCalcCurve, "Curve", "Kurve", "Courbe"},
      {&rsViewCalcParameter, "Parameter", "Parameter", "Paramètre"},
      {&rsViewCalcMinimum, "Minimum=", "Minimum=", "Mimimum="},
      {&rsViewCalcMaximum, "Maximum=", "Maximum=", "Maximum="},
      {&rsViewCalcAverage, "Average=", "Durchschnitt=", "Moyen="},
      {&rsViewCalcStdDev, "STDEF=", "Std.-Abweichung=", "STDEF="},
      {&rsViewCalcValue, "Value", "Wert", "Valeur"},
      {&rsViewLimitTitle, "Limits", "Limite", "Limite"},
      {&rsViewLimitCurve, "Curve", "Kurve", "Courbe"},
      {&rsViewLimitParameter, "Parameter", "Parameter", "Paramètre"},
      // 190
      {&rsViewLimitOutside, "Out of limits time=", "Ausserhalb der Limite=", "Hors de la limite de temps="},
      {&rsViewLimitInside, "Within limits time=", "Innerhalb der Limite=", "dans la limite de temps="},
      {&rsViewLimitValue, "Value", "Wert", "Valeur"},
      {&rsReport, "Report", "Report", "Rapport imprimé"},
      {&rsReportPrint, "Print", "Drucken", "Imprimer"},
      {&rsReportSettings, "Setup", "Einstellungen", "Installation"},
      {&rsReportPdf, "Save to PDF", "PDF erstellen", "Enregistrer en PDF"},
      {&rsReportPdfFile, "Save to PDF file", "PDF-Datei erstellen", "Enregistrer dans un fichier PDF"},
  }};
  // The span covers all 148 rows. It stays valid because the array is static.
  return table;
}

// This returns the six note rows. The group includes the Notes menu entry and the hint that asks
// for the left Y axis.
std::span<const TLanguageRes> ViewerNoteTexts() {
  // The six rows are in the order of the definitions, from rsMenuGraphNote to rsNoteNeedsLeftAxis,
  // and the declared size 6 matches that count.
  static const std::array<TLanguageRes, 6> table = {{
      {&rsMenuGraphNote, "Notes", "Notizen", "Notes"},
      {&rsNoteNew, "New note", "Neue Notiz", "Nouvelle note"},
      {&rsNoteModify, "Change note", "Notiz ändern", "Modifier la note"},
      {&rsPop2Modify, "Change", "Ändern", "Modifier"},
      {&rsPop2Delete, "Delete", "Löschen", "Supprimer"},
      {&rsNoteNeedsLeftAxis, "Please switch on the left Y axis first !", "Bitte zuerst die linke Y-Achse aktivieren !",
       "Activer d’abord l’axe Y gauche, SVP !"},
  }};
  // This returns a span over the static note rows, valid for the rest of the program.
  return table;
}

// The load table holds only the damaged-file message, kept apart from rsFileNotOpened, which is in
// ViewerOwnTexts.
std::span<const TLanguageRes> ViewerLoadTexts() {
  // The single row keeps the "[%s]" placeholder in the English, German and French columns.
  static const std::array<TLanguageRes, 1> table = {{
      {&rsFileDamaged, "File [%s] is damaged !", "Datei [%s] ist beschädigt !", "Le fichier [%s] est endommagé !"},
  }};
  // This returns a one-row span over the static array.
  return table;
}

}  // namespace tz8::viewer
