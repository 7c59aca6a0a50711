/*
 * Defines the converter's texts and their language table. Each TResString is constructed with its
 * German text, and the table gives every one of them an English, a German and a French wording,
 * the German one equal to that default. OwnLanguageTexts hands the table to the window, which
 * joins it with the common captions; GetLanguageText then picks a text in the current language,
 * and FormatText puts an argument into the texts that carry "%s".
 */
#include "CsvTexts.h"

namespace tz8::csv {

// Status texts of the conversion. FormatText fills each "%s" with a file name or, in rsBlockRead
// and rsValuesConverted, a number; the texts without "%s" are shown as they are.
TResString rsSameFiles{"FEHLER: Eingabe- und Ausgabedatei müssen verschieden sein !"};
TResString rsInputFailed{"FEHLER: Eingabedatei [%s] kann nicht geöffnet werden !"};
TResString rsExtensionFailed{"FEHLER: Dateierweiterung von [%s] kann nicht geändert werden !"};
TResString rsOutputFailed{"FEHLER: Ausgabedatei [%s] kann nicht geöffnet werden !"};
TResString rsBlockRead{"Block %s gelesen .."};
TResString rsValuesConverted{"%s Messwerte konvertiert."};
TResString rsAborted{"Abbruch.."};
TResString rsFailed{"FEHLER !"};
TResString rsNotADataFile{"FEHLER: Eingabedatei [%s] ist keine LOG-Datei !"};
TResString rsInputDamaged{"FEHLER: Eingabedatei [%s] ist beschädigt ! Die lesbaren Daten wurden konvertiert."};
TResString rsSameSeparators{"Spaltentrennzeichen und Dezimaltrennzeichen müssen verschieden sein !"};

// Captions of the window's controls. The "&" marks the letter that Qt underlines as the keyboard
// shortcut of a button, so "Be&enden" answers to Alt+E.
TResString rsStart{"&Start"};
TResString rsExit{"Be&enden"};
TResString rsStatus{"Status :"};
TResString rsColumnSeparator{"Spaltentrennzeichen"};
TResString rsDecimalSeparator{"Dezimaltrennzeichen"};
TResString rsNumberFormat{"Zahlenformat"};
TResString rsMissingNumber{"fehlende Zahl"};
TResString rsTimeColumns{"Spalten für Datum/Zeit"};
TResString rsDateFormat{"Datumsformat"};
TResString rsTimeFormat{"Zeitformat"};
TResString rsFileExtension{"Dateierweiterung"};
TResString rsSave{"Speichern"};
TResString rsSystemSetting{"Systemeinstellung"};
TResString rsByTemplate{"laut Vorlagendatei"};
TResString rsComplete{"vollständig"};
TResString rsSettings{"Einstellungen"};
TResString rsEmpty{"leer"};
TResString rsLeaveValidated{"Sie verlassen den validierten Bereich !"};

// The six time-column choices, in the order of the TTimeColumn values 0 to 5. The window adds them
// in this order and compares the list's index with those values, so reordering them would change
// which kind a choice runs.
TResString rsTimeColumn0{"1 Spalte nach Vorlagendatei"};
TResString rsTimeColumn1{"1 Spalte Sekunden"};
TResString rsTimeColumn2{"1 Spalte Datum/Zeit mit ms"};
TResString rsTimeColumn3{"1 Spalte Datum/Zeit ohne ms"};
TResString rsTimeColumn4{"2 Spalten Datum/Zeit ohne ms"};
TResString rsTimeColumn5{"3 Spalten Datum/Zeit/ms"};

namespace {

// One row per text: the text it sets, then its English, German and French wording. Every
// TResString defined above has a row, and each translation keeps the "%s" and the "&" of its text,
// so FormatText and the shortcuts work in all three languages.
const TLanguageRes cOwnTexts[] = {
    {&rsStart, "&Start", "&Start", "&Démarrer"},
    {&rsExit, "E&xit", "Be&enden", "&Quitter"},
    {&rsStatus, "Status :", "Status :", "État :"},
    {&rsSameFiles, "ERROR: Input and output files must be different!",
     "FEHLER: Eingabe- und Ausgabedatei müssen verschieden sein !",
     "ERREUR: Fichiers d’entrée et de sortie doivent être différents!"},
    {&rsInputFailed, "ERROR: Cannot open input file [%s] !", "FEHLER: Eingabedatei [%s] kann nicht geöffnet werden !",
     "ERREUR: Impossible d’ouvrir le fichier d’entrée [%s] !"},
    {&rsExtensionFailed, "ERROR: Cannot modify file extension of [%s] !",
     "FEHLER: Dateierweiterung von [%s] kann nicht geändert werden !",
     "ERREUR: Impossible de modifier l’extension du fichier [%s] !"},
    {&rsOutputFailed, "ERROR: Cannot open output file [%s] !", "FEHLER: Ausgabedatei [%s] kann nicht geöffnet werden !",
     "ERREUR: Impossible d’ouvrir le fichier de sortie [%s] !"},
    {&rsBlockRead, "Block %s read ..", "Block %s gelesen ..", "Lecture du bloc %s .."},
    {&rsValuesConverted, "%s measurement parameters converted.", "%s Messwerte konvertiert.",
     "Conversion des paramètres de mesure %s."},
    {&rsAborted, "Cancel..", "Abbruch..", "Annuler.."},
    {&rsFailed, "ERROR!", "FEHLER !", "ERREUR !"},
    {&rsNotADataFile, "ERROR: Input file [%s] is not a LOG file!", "FEHLER: Eingabedatei [%s] ist keine LOG-Datei !",
     "ERREUR: Le fichier d’entrée [%s] n’est pas un fichier LOG !"},
    {&rsInputDamaged, "ERROR: Input file [%s] is damaged! The readable data were converted.",
     "FEHLER: Eingabedatei [%s] ist beschädigt ! Die lesbaren Daten wurden konvertiert.",
     "ERREUR: Le fichier d’entrée [%s] est endommagé ! Les données lisibles ont été converties."},
    {&rsSameSeparators, "Column separator and decimal separator must be different!",
     "Spaltentrennzeichen und Dezimaltrennzeichen müssen verschieden sein !",
     "Le séparateur de colonne et le séparateur décimal doivent être différents !"},
    {&rsTimeColumn0, "1 column according to draft data file", "1 Spalte nach Vorlagendatei",
     "1 colonne selon fichier modèle"},
    {&rsTimeColumn1, "1 column second", "1 Spalte Sekunden", "1 colonne secondes"},
    {&rsTimeColumn2, "1 column date/time with ms", "1 Spalte Datum/Zeit mit ms", "1 colonne date/heure avec ms"},
    {&rsTimeColumn3, "1 column date/time without ms", "1 Spalte Datum/Zeit ohne ms", "1 colonne date/heure sans ms"},
    {&rsTimeColumn4, "2 columns date/time without ms", "2 Spalten Datum/Zeit ohne ms", "2 colonnes date/heure sans ms"},
    {&rsTimeColumn5, "3 columns date/time/ms", "3 Spalten Datum/Zeit/ms", "3 colonnes date/heure/ms"},
    {&rsEmpty, "empty", "leer", "vide"},
    {&rsColumnSeparator, "Column separator", "Spaltentrennzeichen", "Séparateur de colonne"},
    {&rsDecimalSeparator, "Decimal separator", "Dezimaltrennzeichen", "Séparateur décimal"},
    {&rsNumberFormat, "Number format", "Zahlenformat", "Format de numéro"},
    {&rsMissingNumber, "Missing number", "fehlende Zahl", "Numéro manquant"},
    {&rsTimeColumns, "Column for date/time", "Spalten für Datum/Zeit", "Colonne pour date/temps"},
    {&rsDateFormat, "Date format", "Datumsformat", "Format de la date"},
    {&rsTimeFormat, "Time format", "Zeitformat", "Format de l'heure"},
    {&rsFileExtension, "File extension", "Dateierweiterung", "Extensions de fichier"},
    {&rsSave, "Save", "Speichern", "Enregistrer"},
    {&rsSystemSetting, "System setting", "Systemeinstellung", "Paramètre système"},
    {&rsByTemplate, "according to draft data file", "laut Vorlagendatei", "selon fichier modèle"},
    {&rsComplete, "complete", "vollständig", "complet"},
    {&rsSettings, "Settings", "Einstellungen", "Paramètres"},
    {&rsLeaveValidated, "You are leaving the area of validation !", "Sie verlassen den validierten Bereich !",
     "Vous quittez le domaine de validation !"},
};

}  // namespace

// The span covers the static array, so it stays valid for the whole program; LanguageTable copies
// the rows into its own table.
std::span<const TLanguageRes> OwnLanguageTexts() { return cOwnTexts; }

// Takes the text in the current language and replaces every "%s" with the argument as given; a
// text without "%s" comes back unchanged. For example, rsBlockRead with "3" gives "Block 3 gelesen
// .." when German is chosen.
QString FormatText(const TResString& text, const QString& arg) {
  return GetLanguageText(text).replace(QLatin1String("%s"), arg);
}

}  // namespace tz8::csv
