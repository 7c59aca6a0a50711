/*
 * Defines each text of the tool with a German initial value and pairs it, in two tables, with an
 * English, German and French wording in that column order. HeadLanguageTexts and OwnLanguageTexts
 * hand the tables out as spans for building the language table. FormatText takes a text from
 * GetLanguageText and fills its placeholder.
 */
#include "ConcatTexts.h"

namespace tz8::concat {

// Both entries use the same word in every language, so the product word and prefix never change
// with the language.
TResString rsProductWord{"LOG"};
TResString rsVersionPrefix{"V"};

// Each initial value here equals the German (middle) column of its table entry.
TResString rsAdd{"Hinzufügen"};
TResString rsDeleteAll{"Alle löschen"};
TResString rsDeleteLine{"Zeile löschen"};
TResString rsBrowse{"Auswählen"};
TResString rsSort{"Sortieren"};
TResString rsStart{"Start"};
TResString rsStop{"Stopp"};
TResString rsTwoHours{"2 Stunden bei erster Datei abziehen"};
TResString rsFile{"Datei"};
TResString rsNumber{"Nr."};
TResString rsSelectSources{"1. Eingangsdateien wählen :"};
TResString rsSelectDestination{"2. Ausgangsdatei wählen :"};
TResString rsCalculate{"3. Berechnen :"};
TResString rsSuccess{"Erfolgreich beendet.."};
// The %s is the progress count of the posted block message, e.g. "Block 3 wird gelesen..".
TResString rsBlockRead{"Block %s wird gelesen.."};
TResString rsBlockWritten{"Block %s wird geschrieben.."};
TResString rsAborted{"Abbruch.."};
// The %s takes the file name, whether it is an input or the output.
TResString rsCannotOpen{"Datei [%s] kann nicht geöffnet werden !"};
// Raised when the list holds fewer than two names, that is, when there is no input besides the
// output.
TResString rsTooFewFiles{"FEHLER: Zu wenige Dateien angegeben !"};
// Raised when AddRecord refuses a record: its time is not later than an earlier sample of its
// channels, or it is not a number.
TResString rsTimeOverlap{"FEHLER: Zeitüberlappung in Datei [%s] aufgetreten !"};
TResString rsNoData{"FEHLER: Keine Daten zum Schreiben !"};
TResString rsError{"FEHLER !"};
TResString rsLeaveValidated{"Sie verlassen den validierten Bereich !"};
// Also the fallback wording for an error kind that the thread's text switch does not name.
TResString rsInputDamaged{"FEHLER: Datei [%s] ist beschädigt !"};
TResString rsWriteFailed{"FEHLER: Datei [%s] kann nicht geschrieben werden !"};

namespace {

const TLanguageRes cHeadTexts[] = {
    {&rsProductWord, "LOG", "LOG", "LOG"},
    {&rsVersionPrefix, "V", "V", "V"},
};

const TLanguageRes cOwnTexts[] = {
    {&rsAdd, "Add", "Hinzufügen", "Ajouter"},
    {&rsDeleteAll, "Delete all", "Alle löschen", "Effacer tout"},
    {&rsDeleteLine, "Delete line", "Zeile löschen", "Effacer la ligne"},
    {&rsBrowse, "Browse..", "Auswählen", "Parcourir.."},
    {&rsSort, "Sort", "Sortieren", "Trier"},
    {&rsStart, "Start", "Start", "Démarrer"},
    {&rsStop, "Stop", "Stopp", "Arrêter"},
    {&rsTwoHours, "subtract 2 hours from first file", "2 Stunden bei erster Datei abziehen",
     "Déduire 2 heures du premier fichier"},
    {&rsFile, "File", "Datei", "Fichier"},
    {&rsNumber, "No.", "Nr.", "No"},
    {&rsSelectSources, "1. Select data source files :", "1. Eingangsdateien wählen :",
     "1. Sélectionner les fichiers de données source :"},
    {&rsSelectDestination,
     "2. Define destination file :", "2. Ausgangsdatei wählen :", "2. Définir le fichier de destination :"},
    {&rsCalculate, "3. Calculate :", "3. Berechnen :", "3. Calculer :"},
    {&rsSuccess, "Concatenation successfully completed.", "Erfolgreich beendet..", "Procédure achevée avec succès."},
    {&rsBlockRead, "Reading block no. %s ..", "Block %s wird gelesen..", "Lecture bloc no %s .."},
    {&rsBlockWritten, "Writing block no. %s ..", "Block %s wird geschrieben..", "Enregistrement  bloc no. %s .."},
    {&rsAborted, "Cancelled..", "Abbruch..", "Annulé .."},
    {&rsCannotOpen, "Cannot open file [%s] !", "Datei [%s] kann nicht geöffnet werden !",
     "Impossible d’ouvrir le fichier [%s] !"},
    {&rsTooFewFiles, "ERROR: Just 1 file selected.", "FEHLER: Zu wenige Dateien angegeben !",
     "ERREUR : Le nombre de fichier sélectionné est insuffisant !"},
    {&rsTimeOverlap, "ERROR: Time overlapping in file [%s] !", "FEHLER: Zeitüberlappung in Datei [%s] aufgetreten !",
     "ERREUR : Chevauchement  de temps dans le fichier [%s] !"},
    {&rsNoData, "ERROR: No data available !", "FEHLER: Keine Daten zum Schreiben !",
     "ERREUR : Aucune donnée à enregistrer !"},
    {&rsError, "ERROR !", "FEHLER !", "ERREUR !"},
    {&rsLeaveValidated, "You are leaving the area of validation !", "Sie verlassen den validierten Bereich !",
     "Vous quittez le domaine de validation !"},
    // An input that breaks off or holds damaged data part-way.
    {&rsInputDamaged, "ERROR: File [%s] is damaged !", "FEHLER: Datei [%s] ist beschädigt !",
     "ERREUR : Le fichier [%s] est endommagé !"},
    // The output cannot be written (disk full...); the system's cause follows the text.
    {&rsWriteFailed, "ERROR: Cannot write file [%s] !", "FEHLER: Datei [%s] kann nicht geschrieben werden !",
     "ERREUR : Impossible d’écrire le fichier [%s] !"},
};

}  // namespace

// The arrays have static storage, so the spans stay valid for the whole run.
std::span<const TLanguageRes> HeadLanguageTexts() { return cHeadTexts; }
std::span<const TLanguageRes> OwnLanguageTexts() { return cOwnTexts; }

QString FormatText(const TResString& text, const QString& arg) {
  // Every "%s" is replaced, and the inserted text is not searched again; e.g. rsBlockRead with "7"
  // in English gives "Reading block no. 7 ..".
  return GetLanguageText(text).replace(QLatin1String("%s"), arg);
}

}  // namespace tz8::concat
