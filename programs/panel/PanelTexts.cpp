/*
 * Defines the panel's translatable texts, each built with its German text, and builds the single
 * language table that pairs every translatable resource the panel uses with its texts per
 * language. LanguageTable assembles that table on first use from the shared dialog captions, the
 * product word and version prefix, the template editor's texts, the standard captions, the panel's
 * own texts and the security texts. ApplyLanguage hands the whole table and a language number to
 * SetLanguage. LanguageHook points at ApplyLanguage, so a language switch that goes through the
 * hook ends in one SetLanguage call over all of these texts.
 */
#include "PanelTexts.h"

#include "KeldaDlg.h"
#include "MseSettings.h"
#include "SecurityTexts.h"
#include "StandardCaptions.h"

namespace tz8::panel {

// The product word and the version prefix read the same in every language, but they still get
// table entries below so they are part of what SetLanguage applies.
TResString rsProductWord{"LOG"};
TResString rsVersionPrefix{"V"};

// An & in a caption marks the letter of the keyboard shortcut, so each translation chooses its own
// letter, for example &Settings and &Einstellungen.
TResString rsTabPrograms{"&Programme"};
TResString rsTabSettings{"&Einstellungen"};
TResString rsTabInfo{"&Info"};
TResString rsTabValidation{"&Validierung"};
TResString rsTabManuals{"&Benutzerhandbücher"};
TResString rsMainPrograms{"Hauptprogramme"};
TResString rsToolPrograms{"Hilfsprogramme"};
// The \r\n pairs split the question into three lines: the question, the YES choice and the NO
// choice. The translations in the table keep the same three-line shape.
TResString rsNewInstallation{
    "Die PC-Software wurde neu installiert.\r\nMöchten Sie die bisherigen Einstellungen weiter verwenden "
    "[JA]\r\noder sollen die Defaulteinstellungen verwendet werden [NEIN] ?"};
// OpenManual shows this message when the system cannot open a manual's file.
TResString rsManualNotOpened{"Der Acrobat-Reader zum Anzeigen der PDF-Datei konnte nicht gefunden werden !"};
TResString rsInfoProgram{"Programm"};
TResString rsInfoFile{"Datei"};
TResString rsInfoVersion{"Version"};

// The four search texts are also the items of the search-mode box in this order.
// ControlsToSettings stores the box's index, so reordering them would change what a stored search
// mode means.
TResString rsGroupCommunication{"Kommunikation"};
TResString rsSearchManual{"manuelle Suche"};
TResString rsSearchComplete{"vollständige Suche"};
TResString rsSearchQuick{"schnelle Suche"};
TResString rsSearchList{"Liste erstellen"};
TResString rsSerialPort{"Serieller Port"};
TResString rsGroupDataDir{"Datenverzeichnis"};
TResString rsGroupTemplate{"Vorlage"};
TResString rsEditTemplate{"Bearbeiten"};
TResString rsGroupReportTitle{"Titel des Reports"};
TResString rsGroupMisc{"Sonstiges"};
TResString rsLanguage{"Sprache"};
// The quotes around the tab's name are escaped, and each translation quotes the name of the
// programs tab in its own language.
TResString rsGroupTools{"Unter \"Programme\" angezeigte Hilfsprogramme"};
TResString rsGroupAuditDir{"Audit-Trail-Verzeichnis"};
TResString rsSetupLoad{"&Lesen"};
TResString rsSetupLoadHint{"Alle Einstellungen werden neu aus der Registrierung gelesen."};
TResString rsSetupDefault{"&Default"};
TResString rsSetupDefaultHint{"Alle Einstellungen werden auf Standardwerte gesetzt."};
TResString rsStandardTools{"Standard-Hilfsprogramme"};
TResString rsUserTools{"Anwender-Hilfsprogramme"};

TResString rsReaderSaveOptions{"Optionen für \"Datei speichern\""};
TResString rsReaderFileNameNote{"(Der Dateiname wird automatisch aus Startzeit und -datum erzeugt)"};
// The three file modes belong, in order, to the radio buttons that BuildReaderPage gives the group
// ids 0, 1 and 2.
TResString rsReaderFileMode0{"Nur letzten Record lesen und im Datenverzeichnis speichern"};
TResString rsReaderFileMode1{"Selektierte Records lesen und im Datenverzeichnis speichern"};
TResString rsReaderFileMode2{"Selektierte Records lesen und speichern mit Dialog \"Speichern unter\""};
TResString rsReaderOutput{"Ausgabe"};
// These are items 0 to 3 of the output box. rsReaderOutText0 to rsReaderOutText3 explain the item
// with the same number, so both groups must keep the same length and order.
TResString rsReaderOut0{"Standard"};
TResString rsReaderOut1{"automatisch eine Textdatei erzeugen"};
TResString rsReaderOut2{"automatisch Viewer starten"};
TResString rsReaderOut3{"automatisch Textdatei erzeugen und Viewer starten"};
// cbxReaderOutChange looks these texts up by the output box's index. For example, item 2 shows
// rsReaderOutText2.
TResString rsReaderOutText0{"Es werden nur Messdaten-Dateien erzeugt."};
TResString rsReaderOutText1{
    "Zusätzlich zu den Messdaten-Dateien (*.qlg) werden Textdateien (*.csv) erzeugt. Diese können mit Programmen wie "
    "Microsoft Word oder Excel bearbeitet werden."};
TResString rsReaderOutText2{
    "Nachdem die Messdaten-Dateien (*.qlg) erzeugt wurden, wird ein Viewer geöffnet, der die Dateien grafisch "
    "darstellt"};
TResString rsReaderOutText3{
    "Zusätzlich zu den Messdaten-Dateien (*.qlg) werden Textdateien (*.csv) erzeugt. Diese können mit Programmen wie "
    "Microsoft Word oder Excel bearbeitet werden. Danach wird ein Viewer geöffnet, der die Dateien grafisch "
    "darstellt"};
TResString rsOnlineGeneral{"Allgemein"};
TResString rsOnlineRate{"Rate"};
TResString rsOnlineAutostart{"Alle Sensoren ohne Auswahlmöglichkeit anzeigen"};
TResString rsOnlineServer{"Server"};
TResString rsOnlinePort{"Port"};
TResString rsOnlineShowServerError{"Server-Fehler anzeigen"};
TResString rsViewerNoEntry{"Viewer: kein Eintrag"};
TResString rsSetupNoEntry{"Setup: kein Eintrag"};
TResString rsCsvOutputFormat{"Ausgabeformat"};
TResString rsCsvForValues{"für Messwerte"};

// Column headers and buttons of the template editor and the plain-text editor. Their translations
// sit in the editor block and in the panel's own block of the table below.
TResString rsColModule{"Modul"};
TResString rsColSensor{"Sensor"};
TResString rsColName{"Name"};
TResString rsColAxis{"Achse"};
TResString rsColColour{"Farbe"};
TResString rsColWidth{"Strichstärke"};
TResString rsColStyle{"Stil"};
TResString rsColFormat{"Format"};
TResString rsExistingFormats{"vorhandene Sensor-Formate"};
TResString rsBtnModify{"Bearbeiten"};
TResString rsBtnAdd{"Hinzufügen"};
TResString rsBtnImport{"Import"};
TResString rsBtnDelete{"Löschen"};
TResString rsBtnAccept{"Übernehmen"};
TResString rsBtnCancelEdit{"Abbrechen"};
TResString rsChannelRange{"Kanalbereich"};
TResString rsRangeFrom{"von"};
TResString rsRangeTo{"bis"};
TResString rsImportTitle{"zu importierende Formate"};
TResString rsRangeWrong{"Bereichsangaben sind falsch !"};
TResString rsRangeNoteTitle{"Hinweis:"};
// %n is a placeholder that every translation keeps unchanged, so code that replaces it works in
// any language.
TResString rsRangeNote{"Im Eingabefeld Name für Kanalnummer %n eingeben."};
TResString rsEditorSave{"Speichern"};
TResString rsEditorClose{"Schliessen"};

// Returns a reference to a table built on the first call and kept for the rest of the run. C++
// runs the initialising lambda of a function-local static only once, even if the first calls
// happen at the same time, and every later call returns the same vector.
const std::vector<TLanguageRes>& LanguageTable() {
  static const std::vector<TLanguageRes> table = [] {
    // The shared dialog captions come first, copied element by element from their table.
    std::vector<TLanguageRes> t(KeldaDlgCaptionsTable.begin(), KeldaDlgCaptionsTable.end());
    // The product word and the version prefix have one text for all three languages.
    t.push_back({&rsProductWord, "LOG", "LOG", "LOG"});
    t.push_back({&rsVersionPrefix, "V", "V", "V"});
    // Each entry holds a resource's address followed by its English, German and French texts, in
    // that order, as the texts themselves show.
    const TLanguageRes editor[] = {
        {&rsColModule, "Module", "Modul", "Module"},
        {&rsColSensor, "Sensor", "Sensor", "Capteur"},
        {&rsColName, "Name", "Name", "Nom"},
        {&rsColAxis, "Axis", "Achse", "Axe"},
        {&rsColColour, "Colour", "Farbe", "Couleur"},
        {&rsColWidth, "Line width", "Strichstärke", "Épaisseur de trait"},
        {&rsColStyle, "Style", "Stil", "Style"},
        {&rsColFormat, "Format", "Format", "Format"},
        {&rsMseAxisSideList, "inactive,left,right", "inaktiv,links,rechts", "inactif,gauche,droite"},
        {&rsMseLineStyleList, "Line,Line+Point,Point", "Linie,Linie+Punkt,Punkt", "Ligne,Ligne+Point,Point"},
    };
    // The two list resources hold comma-separated items, three per language in the same order:
    // inactive, left, right and line, line+point, point. Because of this, an item index means the
    // same choice in every language.
    t.insert(t.end(), std::begin(editor), std::end(editor));
    // The standard dialog captions follow the editor's texts.
    t.insert(t.end(), StandardCaptionsTable.begin(), StandardCaptionsTable.end());
    // For the long texts, the German column takes the resource's BuiltIn() text instead of a
    // second literal, so that German wording is written only once, at its definition above.
    const TLanguageRes own[] = {
        {&rsTabPrograms, "&Programs", "&Programme", "&Programmes"},
        {&rsTabSettings, "&Settings", "&Einstellungen", "&Paramètres"},
        {&rsTabInfo, "&Info", "&Info", "&Info"},
        {&rsTabValidation, "&Validation", "&Validierung", "&Validation"},
        {&rsTabManuals, "&User manuals", "&Benutzerhandbücher", "&Manuels d’utilisation"},
        {&rsMainPrograms, "Main programs", "Hauptprogramme", "Programmes principaux"},
        {&rsToolPrograms, "Tools", "Hilfsprogramme", "Utilitaires"},
        {&rsNewInstallation,
         "The PC software has been newly installed.\r\nDo you want to use the previous settings (YES)\r\nor should "
         "be applied the default settings (NO)?",
         rsNewInstallation.BuiltIn(),
         "Le logiciel PC a été réinstallé.\r\nVoulez-vous conserver les paramètres précédents (OUI)\r\nou appliquer "
         "les paramètres par défaut (NON) ?"},
        {&rsManualNotOpened, "The Acrobat-Reader for displaying the PDF file could not be found!",
         rsManualNotOpened.BuiltIn(), "Le lecteur Acrobat pour afficher le fichier PDF est introuvable !"},
        {&rsInfoProgram, "Program", "Programm", "Programme"},
        {&rsInfoFile, "File", "Datei", "Fichier"},
        {&rsInfoVersion, "Version", "Version", "Version"},
        {&rsGroupCommunication, "Communication", "Kommunikation", "Communication"},
        {&rsSearchManual, "Manual search", "manuelle Suche", "Recherche manuelle"},
        {&rsSearchComplete, "Complete search", "vollständige Suche", "Recherche complète"},
        {&rsSearchQuick, "Quick search", "schnelle Suche", "Recherche rapide"},
        {&rsSearchList, "Create list", "Liste erstellen", "Créer une liste"},
        {&rsSerialPort, "Serial port", "Serieller Port", "Port série"},
        {&rsGroupDataDir, "Data directory", "Datenverzeichnis", "Répertoire des données"},
        {&rsGroupTemplate, "Template", "Vorlage", "Modèle"},
        {&rsEditTemplate, "Edit", "Bearbeiten", "Modifier"},
        {&rsGroupReportTitle, "Title of report", "Titel des Reports", "Titre du rapport"},
        {&rsGroupMisc, "Miscellaneous", "Sonstiges", "Divers"},
        {&rsLanguage, "Language", "Sprache", "Langue"},
        {&rsGroupTools, "Tools displayed at \"Programs\" window", rsGroupTools.BuiltIn(),
         "Utilitaires affichés dans la fenêtre \"Programmes\""},
        {&rsGroupAuditDir, "Audit trail directory", "Audit-Trail-Verzeichnis", "Répertoire de l’audit trail"},
        {&rsSetupLoad, "&Read", "&Lesen", "&Lire"},
        {&rsSetupLoadHint, "All settings will be newly retrieved from the registry.", rsSetupLoadHint.BuiltIn(),
         "Tous les paramètres seront relus dans la base de registre."},
        {&rsSetupDefault, "&Default", "&Default", "&Défaut"},
        {&rsSetupDefaultHint, "All settings will be reset to the default settings.", rsSetupDefaultHint.BuiltIn(),
         "Tous les paramètres seront remis aux valeurs par défaut."},
        {&rsStandardTools, "Standard tools", "Standard-Hilfsprogramme", "Utilitaires standard"},
        {&rsUserTools, "user defined tools", "Anwender-Hilfsprogramme", "Utilitaires de l’utilisateur"},
        {&rsReaderSaveOptions, "Options for \"Save file\"", rsReaderSaveOptions.BuiltIn(),
         "Options pour \"Enregistrer le fichier\""},
        {&rsReaderFileNameNote, "(The file name is generated automatically from the  start time and date)",
         rsReaderFileNameNote.BuiltIn(),
         "(Le nom du fichier est créé automatiquement à partir de l’heure et de la date "
         "de début)"},
        {&rsReaderFileMode0, "Only read last record and save in the data directory", rsReaderFileMode0.BuiltIn(),
         "Lire seulement le dernier enregistrement et le sauvegarder dans le répertoire des données"},
        {&rsReaderFileMode1, "Read selected records and save in the data directory", rsReaderFileMode1.BuiltIn(),
         "Lire les enregistrements sélectionnés et les sauvegarder dans le répertoire des données"},
        {&rsReaderFileMode2, "Read selected records and save using the \"Save as\" dialogue",
         rsReaderFileMode2.BuiltIn(),
         "Lire les enregistrements sélectionnés et les sauvegarder avec le dialogue \"Enregistrer sous\""},
        {&rsReaderOutput, "Output", "Ausgabe", "Sortie"},
        {&rsReaderOut0, "Default", "Standard", "Standard"},
        {&rsReaderOut1, "Generate text file automatically", rsReaderOut1.BuiltIn(),
         "Créer automatiquement un fichier texte"},
        {&rsReaderOut2, "Start Viewer automatically", rsReaderOut2.BuiltIn(), "Démarrer automatiquement le Viewer"},
        {&rsReaderOut3, "Generate text file and start Viewer automatically", rsReaderOut3.BuiltIn(),
         "Créer automatiquement un fichier texte et démarrer le Viewer"},
        {&rsReaderOutText0, "Only data files will be generated", rsReaderOutText0.BuiltIn(),
         "Seuls des fichiers de données sont créés."},
        {&rsReaderOutText1,
         "Text files (*.csv) will be generated in addition to the data files (*.qlg). These may be edited in "
         "programs such as Microsoft Word or Excel.",
         rsReaderOutText1.BuiltIn(),
         "Des fichiers texte (*.csv) sont créés en plus des fichiers de données (*.qlg). Ils peuvent être modifiés "
         "dans des programmes comme Microsoft Word ou Excel."},
        {&rsReaderOutText2,
         "Once the data files (*.qlg) have been generated a Viewer is opened which depicts the files graphically",
         rsReaderOutText2.BuiltIn(),
         "Une fois les fichiers de données (*.qlg) créés, un Viewer s’ouvre et les représente graphiquement"},
        {&rsReaderOutText3,
         "Text files (*.csv) are generated in addition to the data files (*.qlg). These may be edited in programs "
         "such as Microsoft Word or Excel. A Viewer is then opened which depicts the files graphically",
         rsReaderOutText3.BuiltIn(),
         "Des fichiers texte (*.csv) sont créés en plus des fichiers de données (*.qlg). Ils peuvent être modifiés "
         "dans des programmes comme Microsoft Word ou Excel. Ensuite un Viewer s’ouvre et les représente "
         "graphiquement"},
        {&rsOnlineGeneral, "General", "Allgemein", "Général"},
        {&rsOnlineRate, "Rate", "Rate", "Cadence"},
        {&rsOnlineAutostart, "Display all sensors without selection options", rsOnlineAutostart.BuiltIn(),
         "Afficher tous les capteurs sans possibilité de sélection"},
        {&rsOnlineServer, "Server", "Server", "Serveur"},
        {&rsOnlinePort, "Port", "Port", "Port"},
        {&rsOnlineShowServerError, "Show server errors", "Server-Fehler anzeigen", "Afficher les erreurs du serveur"},
        {&rsViewerNoEntry, "Viewer: no entry", rsViewerNoEntry.BuiltIn(), "Viewer : aucune entrée"},
        {&rsSetupNoEntry, "Setup: no entry", rsSetupNoEntry.BuiltIn(), "Setup : aucune entrée"},
        {&rsCsvOutputFormat, "Ausgabeformat", "Ausgabeformat", "Ausgabeformat"},
        {&rsCsvForValues, "für Messwerte", "für Messwerte", "für Messwerte"},
        {&rsExistingFormats, "Existing sensor formats", "vorhandene Sensor-Formate", "Formats de capteurs existants"},
        {&rsBtnModify, "Modify", "Bearbeiten", "Modifier"},
        {&rsBtnAdd, "Add", "Hinzufügen", "Ajouter"},
        {&rsBtnImport, "Import", "Import", "Importer"},
        {&rsBtnDelete, "Delete", "Löschen", "Supprimer"},
        {&rsBtnAccept, "Accept", "Übernehmen", "Valider"},
        {&rsBtnCancelEdit, "Cancel", "Abbrechen", "Annuler"},
        {&rsChannelRange, "Channel range", "Kanalbereich", "Plage de canaux"},
        {&rsRangeFrom, "from", "von", "de"},
        {&rsRangeTo, "to", "bis", "à"},
        {&rsImportTitle, "Formats to be imported", "zu importierende Formate", "Formats à importer"},
        {&rsRangeWrong, "Range information is wrong!", "Bereichsangaben sind falsch !",
         "Les indications de plage sont erronées !"},
        {&rsRangeNoteTitle, "Note:", "Hinweis:", "Remarque :"},
        {&rsRangeNote, "Enter name for channel number %n in input field.", rsRangeNote.BuiltIn(),
         "Saisir le nom pour le numéro de canal %n dans le champ Nom."},
        {&rsEditorSave, "Save", "Speichern", "Enregistrer"},
        {&rsEditorClose, "Close", "Schliessen", "Fermer"},
    };
    // The panel's own entries follow the standard captions.
    t.insert(t.end(), std::begin(own), std::end(own));
    // SecurityLanguageTable() is called once for each iterator, so it has to return the same
    // container both times. A fresh copy on each call would pair iterators from two different
    // vectors.
    t.insert(t.end(), SecurityLanguageTable().begin(), SecurityLanguageTable().end());
    return t;
  }();
  return table;
}

// Hands the complete table to SetLanguage, so one call switches the captions of the shared units,
// the editors, the security layer and the panel together. The result is whatever SetLanguage
// returns.
int ApplyLanguage(int language) { return SetLanguage(LanguageTable(), language); }

// A function pointer instead of a direct call: cbxGeneralLanguageChange switches languages through
// it, so assigning another function with the same signature changes the switch for every caller
// that uses the hook.
TLanguageHook LanguageHook = &ApplyLanguage;

}  // namespace tz8::panel
