/*
 * Defines the reader's own resource strings with their German built-in text and groups them, with
 * English, German and French forms, into the blocks the program's language table inserts at fixed
 * positions. The version, file and folder blocks are constant arrays; the window block is built
 * once, on first request, by MakeWindowTexts, which copies the command thread's stop-recording
 * entry into its ninth slot so the question stays defined beside the thread that asks it. An
 * entry's place inside its block fixes its index in the table, so entries keep their order and
 * count.
 */
#include "ReaderTexts.h"

#include <array>

#include "ReaderCommThreadB.h"

namespace tz8::reader {

// The same "V" in every language; the wizard puts it before the version number in its title.
TResString rsVersionPrefix{"V"};
// Each language keeps the [%s] placeholder, which the caller fills in.
TResString rsCannotCreateFile{"Datei [%s] kann nicht erstellt werden !"};
// Shown when the data folder for automatic names cannot be prepared; its block follows the table's
// shared layout.
TResString rsDataFolderUnusable{
    "Der Datenordner [%s] kann nicht angelegt oder beschrieben werden !\r\nBitte wählen Sie einen anderen Ordner."};
TResString rsSerialPort{"Serielle Schnittstelle"};
TResString rsBtnStart{"&Start"};
TResString rsBtnExit{"&Beenden"};
TResString rsBtnReport{"&Protokoll"};
TResString rsReportTitle{"Protokoll :"};
TResString rsReadingHeader{"Kopfinformationen werden eingelesen .."};
TResString rsReadingData{"Daten werden eingelesen .."};
TResString rsCreatingFiles{"Datei(en) werden erstellt.."};
TResString rsCannotCreateRecordList{"Kann Record-Liste nicht erstellen !"};
// Kept in the window block so the indices of the entries after it stay fixed.
TResString rsEnterPassword{"Bitte Passwort eingeben (max. 5 Zeichen):"};
TResString rsPassword{"Passwort"};
TResString rsSelectRecords{"Gewünschte Records auswählen :"};
TResString rsSelectAll{"&Alle auswählen"};
TResString rsSelectNone{"&Keine auswählen"};
TResString rsColRecord{"Record"};
TResString rsColStartTime{"Startzeit"};
TResString rsColModules{"Module"};
TResString rsColModule{"Modul"};
TResString rsColPages{"Seiten"};
TResString rsColStatus{"Status"};
TResString rsTimeShort{"t"};
TResString rsOK{"OK"};
TResString rsSensors{"Sensoren"};
TResString rsMultipleLoggers{"Mehrere Logger mit gleicher Startzeit auslesen"};
TResString rsOnlyOneRecord{"Beim Lesen mehrerer Logger kann nur ein Record gewählt werden !"};
TResString rsShowRecordDetails{"Record-Details anzeigen"};
TResString rsLoggersReadSoFar{"Bisher gelesene Logger"};
TResString rsContinue{"Weiter"};
TResString rsSave{"Speichern"};
TResString rsCancel{"Abbrechen"};
TResString rsNoRecordWithStartTime{"Dieser Logger enthält keinen Record mit der gewünschten Startzeit !"};
TResString rsAlreadyRead{"Dieser Logger wurde schon gelesen !"};
TResString rsSaveNamedFiles{"Sollen bereits benannte Dateien gespeichert werden ?"};
TResString rsFilesGenerated{"Erzeugte Dateien :"};

namespace {

// One entry, placed at index 3 of the table.
const std::array<TLanguageRes, 1> cVersionTexts = {{{&rsVersionPrefix, "V", "V", "V"}}};

// One entry, placed at index 29 of the table.
const std::array<TLanguageRes, 1> cFileTexts = {{
    {&rsCannotCreateFile, "File [%s] cannot be created!", "Datei [%s] kann nicht erstellt werden !",
     "Impossible de créer le fichier [%s] !"},
}};

// The stop-recording question belongs to the command thread; its entry stands at index 61 of the table.
std::array<TLanguageRes, 35> MakeWindowTexts() {
  // Copied by value from the thread's table; as the ninth entry it takes index 8 of this block,
  // and 53 + 8 gives index 61.
  const TLanguageRes ask = ReaderCommThreadTexts()[0];
  // These 35 entries in this order fill indices 53..87; their count must match the array size here
  // and in ReaderWindowTexts.
  return {{
      {&rsSerialPort, "Serial port", "Serielle Schnittstelle", "Port série"},
      {&rsBtnStart, "&Start", "&Start", "&Démarrer"},
      {&rsBtnExit, "E&xit", "&Beenden", "&Quitter"},
      {&rsBtnReport, "&Report", "&Protokoll", "&Rapport"},
      {&rsReportTitle, "Report :", "Protokoll :", "Rapport :"},
      {&rsReadingHeader, "Retrieving header information ..", "Kopfinformationen werden eingelesen ..",
       "Lecture des informations d’en-tête .."},
      {&rsReadingData, "Retrieving data ..", "Daten werden eingelesen ..", "Lecture des données .."},
      {&rsCreatingFiles, "Creating file(s)..", "Datei(en) werden erstellt..", "Création du/des fichier(s).."},
      ask,
      {&rsCannotCreateRecordList, "Cannot create record list!", "Kann Record-Liste nicht erstellen !",
       "Impossible de créer la liste d’enregistrement de données !"},
      {&rsEnterPassword, "Please enter password (max 5 characters):", "Bitte Passwort eingeben (max. 5 Zeichen):",
       "Veuillez saisir le mot de passe (5 caractères max.) :"},
      {&rsPassword, "Password", "Passwort", "Mot de passe"},
      {&rsSelectRecords,
       "Select required records :", "Gewünschte Records auswählen :", "Sélectionnez les enregistrements souhaités :"},
      {&rsSelectAll, "Select &all", "&Alle auswählen", "Sélectionner &tout"},
      {&rsSelectNone, "Select &none", "&Keine auswählen", "Sélectionner &aucun"},
      {&rsColRecord, "Record", "Record", "Enregistrement"},
      {&rsColStartTime, "Start time", "Startzeit", "Heure de démarrage"},
      {&rsColModules, "Modules", "Module", "Modules"},
      {&rsColModule, "Module", "Modul", "Module"},
      {&rsColPages, "Pages", "Seiten", "Pages"},
      {&rsColStatus, "Status", "Status", "État"},
      {&rsTimeShort, "t", "t", "t"},
      {&rsOK, "OK", "OK", "OK"},
      {&rsSensors, "Sensors", "Sensoren", "Capteurs"},
      {&rsMultipleLoggers, "Readout from several loggers with equal start time",
       "Mehrere Logger mit gleicher Startzeit auslesen",
       "Lecture de plusieurs Kelda présentant le même temps de démarrage"},
      {&rsOnlyOneRecord, "Only one record can be selected when reading several loggers!",
       "Beim Lesen mehrerer Logger kann nur ein Record gewählt werden !",
       "En cas de lecture simultanée de plusieurs Kelda, on ne peut sélectionner qu’un seul enregistrement!"},
      {&rsShowRecordDetails, "Show record details", "Record-Details anzeigen",
       "Afficher les détails de l’enregistrement"},
      {&rsLoggersReadSoFar, "Loggers read so far", "Bisher gelesene Logger", "Kelda lus jusqu’à présent"},
      {&rsContinue, "Continue", "Weiter", "Continuer"},
      {&rsSave, "Save", "Speichern", "Enregistrer"},
      {&rsCancel, "Cancel", "Abbrechen", "Annuler"},
      {&rsNoRecordWithStartTime, "This logger contains no record with the requested start time!",
       "Dieser Logger enthält keinen Record mit der gewünschten Startzeit !",
       "Ce Kelda ne comporte aucun enregistrement présentant les temps de démarrage requis !"},
      {&rsAlreadyRead, "This logger has already been read!", "Dieser Logger wurde schon gelesen !",
       "La lecture de ce Kelda a déjà été effectuée !"},
      {&rsSaveNamedFiles, "Do you want to save files already named?",
       "Sollen bereits benannte Dateien gespeichert werden ?", "Voulez-vous enregistrer les fichiers déjà labélisés ?"},
      {&rsFilesGenerated, "Files generated :", "Erzeugte Dateien :", "Fichiers générés :"},
  }};
}

}  // namespace

// Both spans point into constant arrays and stay valid for the whole run.
std::span<const TLanguageRes> ReaderVersionTexts() { return cVersionTexts; }
std::span<const TLanguageRes> ReaderFileTexts() { return cFileTexts; }

namespace {
// Placed after the last entry of the table's shared layout.
const std::array<TLanguageRes, 1> cFolderTexts = {{
    {&rsDataFolderUnusable, "The data folder [%s] cannot be created or written!\r\nPlease choose another folder.",
     "Der Datenordner [%s] kann nicht angelegt oder beschrieben werden !\r\nBitte wählen Sie einen anderen Ordner.",
     "Le dossier de données [%s] ne peut être ni créé ni écrit !\r\nChoisissez un autre dossier, SVP."},
}};
}  // namespace

std::span<const TLanguageRes> ReaderFolderTexts() { return cFolderTexts; }
std::span<const TLanguageRes> ReaderWindowTexts() {
  // Built on the first call only; a function-local static is initialised once, and later calls
  // return the same array.
  static const std::array<TLanguageRes, 35> texts = MakeWindowTexts();
  return texts;
}

}  // namespace tz8::reader
