/*
 * Defines the cutter's text resources and three tables that pair each resource with its English,
 * German and French text. Each table row points at one TResString and gives the three texts in
 * that order. The window assembles the language table from these spans, and GetLanguageText then
 * supplies a resource's text. FormatText puts an argument into a text's "%s" place holder.
 */
#include "CutterTexts.h"

namespace tz8::cutter {

// Each initializer repeats the German column of its table row, so a change to one should be made
// in both places.
TResString rsSameFiles{"FEHLER: Eingabe- und Ausgabedatei müssen verschieden sein !"};
TResString rsInputFailed{"FEHLER: Eingabedatei [%s] kann nicht geöffnet werden !"};
TResString rsOutputFailed{"FEHLER: Ausgabedatei [%s] kann nicht geöffnet werden !"};
TResString rsBlockRead{"Block %s gelesen .."};
TResString rsValuesCut{"%s Messwerte konvertiert."};
TResString rsAborted{"Abbruch.."};
TResString rsFailed{"FEHLER !"};
TResString rsContinue{"&Weiter"};
TResString rsExit{"Be&enden"};
TResString rsStart{"&Start"};
TResString rsStatus{"Status :"};
TResString rsFirstTime{"Beginn [s]"};
TResString rsLastTime{"Ende [s]"};
TResString rsStartTime{"Startzeit"};
TResString rsModule{"Modul"};
TResString rsSensor{"Sensor"};
TResString rsUnit{"Einheit"};
TResString rsValuesRead{"%s Messwerte gelesen.."};
TResString rsLeaveValidated{"Sie verlassen den validierten Bereich !"};
TResString rsNoFloat{"'%s' ist kein gültiger Gleitkommawert"};
TResString rsNoInteger{"'%s' ist kein gültiger ganzzahliger Wert"};
// The product word and the version prefix read the same in all three languages.
TResString rsProductWord{"LOG"};
TResString rsVersionPrefix{"V"};

namespace {

// The rows follow the order the header gives: the product word first, then the version prefix.
const TLanguageRes cVersionTexts[] = {
    {&rsProductWord, "LOG", "LOG", "LOG"},
    {&rsVersionPrefix, "V", "V", "V"},
};

// The header calls this table order, so moving, inserting or removing a row changes where entries
// sit in the language table the window builds.
const TLanguageRes cOwnTexts[] = {
    {&rsSameFiles, "ERROR: Input and output files must be different!",
     "FEHLER: Eingabe- und Ausgabedatei müssen verschieden sein !",
     "ERREUR: Fichiers d’entrée et de sortie doivent être différents!"},
    {&rsInputFailed, "ERROR: Cannot open input file [%s] !", "FEHLER: Eingabedatei [%s] kann nicht geöffnet werden !",
     "ERREUR: Impossible d’ouvrir le fichier d’entrée [%s] !"},
    {&rsOutputFailed, "ERROR: Cannot open output file [%s] !", "FEHLER: Ausgabedatei [%s] kann nicht geöffnet werden !",
     "ERREUR: Impossible d’ouvrir le fichier de sortie [%s] !"},
    {&rsBlockRead, "Block %s read ..", "Block %s gelesen ..", "Lecture du bloc %s .."},
    {&rsValuesCut, "%s measurement parameters converted.", "%s Messwerte konvertiert.",
     "Conversion des paramètres de mesure %s."},
    {&rsAborted, "Cancel..", "Abbruch..", "Annuler.."},
    {&rsFailed, "ERROR!", "FEHLER !", "ERREUR !"},
    {&rsContinue, "&Next", "&Weiter", "&Suivant"},
    {&rsExit, "&Exit", "Be&enden", "&Quitter"},
    {&rsStart, "&Start", "&Start", "&Démarrer"},
    {&rsStatus, "Status :", "Status :", "État :"},
    {&rsFirstTime, "Beginning [s]", "Beginn [s]", "Début [s]"},
    {&rsLastTime, "End [s]", "Ende [s]", "Fin [s]"},
    {&rsStartTime, "Start time", "Startzeit", "Temps de démarrage"},
    {&rsModule, "Module", "Modul", "Module"},
    {&rsSensor, "Sensor", "Sensor", "Capteur"},
    {&rsUnit, "Unit", "Einheit", "Unité"},
    {&rsValuesRead, "Read %s measurement parameters..", "%s Messwerte gelesen..", "Lecture paramètres de mesure %s.."},
    {&rsLeaveValidated, "You are leaving the area of validation !", "Sie verlassen den validierten Bereich !",
     "Vous quittez le domaine de validation !"},
};

// Kept in a table of their own because the window adds them after the table's designed end, not
// among the cutter's own entries.
const TLanguageRes cArgumentTexts[] = {
    {&rsNoFloat, "'%s' is not a valid floating point value", "'%s' ist kein gültiger Gleitkommawert",
     "'%s' n’est pas une valeur à virgule flottante valide"},
    {&rsNoInteger, "'%s' is not a valid integer value", "'%s' ist kein gültiger ganzzahliger Wert",
     "'%s' n’est pas une valeur entière valide"},
};

}  // namespace

// The arrays are static, so the spans stay valid for the whole run.
std::span<const TLanguageRes> OwnLanguageTexts() { return cOwnTexts; }
std::span<const TLanguageRes> VersionTexts() { return cVersionTexts; }
std::span<const TLanguageRes> ArgumentTexts() { return cArgumentTexts; }

QString FormatText(const TResString& text, const QString& arg) {
  // Every "%s" in the text is replaced. Example: rsBlockRead with "3" in English gives "Block 3
  // read ..".
  return GetLanguageText(text).replace(QLatin1String("%s"), arg);
}

}  // namespace tz8::cutter
