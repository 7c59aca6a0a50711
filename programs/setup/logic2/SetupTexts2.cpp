/*
 * Defines the set-up program's second block of texts, each with its German text built in, and the
 * table that lists them. Each table entry holds a text object's address and three versions:
 * English, German and French. The German version matches the built-in text. The table is built
 * once, on the first call to SetupTexts2, and is handed out as a span over static storage.
 */
#include "SetupTexts2.h"

#include <array>

namespace tz8::setup {

// Progress captions shown while the logger is read, written or formatted. Their German text here
// and in the table's second column must stay alike, because the built-in text is what shows before
// any language is chosen.
TResString rs2Reading("LOG-Tz8 wird gelesen..");
TResString rs2Writing("LOG-Tz8 wird beschrieben..");
TResString rs2Formatting("LOG-Tz8 wird formatiert..");

// Captions of the four extra pages. The internal page's caption reads the same in all three
// languages of its table entry.
TResString rs2PageSettings("Diverses");
TResString rs2PageDisplay("Anzeige");
TResString rs2PageFormat("Speicher formatieren");
TResString rs2PageIntern("Intern");

// Texts of the user-settings page and its channel list, from the import prompt and read/write
// commands through the column headers to the yes/no cells.
TResString rs2ImportSettings("Bitte Benutzereinstellungen einlesen..");
TResString rs2ReadSettings("Benutzereinstellungen lesen");
TResString rs2WriteSettings("Benutzereinstellungen schreiben");
TResString rs2General("Allgemeines");
TResString rs2Channels("Kanäle");
TResString rs2Info("Info");
TResString rs2LoggerName("Loggername");
TResString rs2Calibration("Justierung");
TResString rs2DateAndInfo("Datum und Info");
TResString rs2ChangeValues("Werte ändern");
TResString rs2AnalogInputs("Analogeingänge");
// The unit suffix "/s" is part of the caption in every language.
TResString rs2StartUpTime("Vorlaufzeit /s");
TResString rs2PowerOptions("Energieoption");
TResString rs2PowerSaving("Energiesparmodus");
TResString rs2SwitchOff("Logger ausschalten");
// Column headers of the channel list. Each has its own object even where the wording matches
// another text, so one can be retranslated without the other.
TResString rs2ColChannel("Kanal");
TResString rs2ColName("Name");
TResString rs2ColUnit("Einheit");
TResString rs2ColFormat("Format");
TResString rs2ColModified("geändert");
TResString rs2ColCalibration("Justierung");
TResString rs2ChangeBase("Basisgrösse ändern");
TResString rs2ChangeDisplay("Anzeigegrösse ändern");
TResString rs2Calibrate("Justieren");
// Yes/no and "not changeable" are cell values of the channel list, not button captions.
TResString rs2Yes("ja");
TResString rs2No("nein");
TResString rs2NotChangeable("nicht änderbar");

// Texts of the display-settings pages, including group and line captions and the L1/L2 value
// labels.
TResString rs2ImportDisplay("Bitte Anzeigedaten einlesen..");
TResString rs2ReadDisplay("Anzeigedaten lesen");
TResString rs2WriteDisplay("Anzeigedaten schreiben");
TResString rs2StartUp("Start-up");
TResString rs2IndicationAfterReset("Anzeige nach einem Power-On-Reset");
TResString rs2GroupIndication("Gruppenanzeige");
TResString rs2ChannelIndication("Kanalanzeige");
TResString rs2GroupIndications("Gruppenanzeigen");
// The %1 placeholder is filled in where the text is used. Every language's version in the table
// keeps exactly one %1.
TResString rs2GroupIndicationN("Gruppenanzeige %1");
// Also takes one %1 placeholder, present in all three versions.
TResString rs2LineN("Zeile %1");
TResString rs2Measurement("Messwert");
TResString rs2ValueL1("L1-Wert");
TResString rs2ValueL2("L2-Wert");

// A long multi-line warning. The \r\n pairs break it into lines, and the same breaks appear in the
// French version of the table.
TResString rs2FormatWarning(
    "ACHTUNG\r\nEs werden alle Daten im Logger unwiderruflich gelöscht !\r\nDieser Vorgang dauert ca. 80 s und darf "
    "nicht abgebrochen werden !\r\nNach einem Abbruch kann der Logger nicht mehr korrekt speichern.\r\nDaher muss vor "
    "einer Benutzung des Loggers das Formatieren unbedingt erfolgreich abgeschlossen werden !");
TResString rs2BtnFormat("Formatieren");
// Confirmation asked before formatting starts, split into two lines with \r\n in every version.
TResString rs2FormatQuestion(
    "Wollen Sie wirklich den Speicher formatieren ?\r\nDieser Vorgang darf nicht unterbochen werden !");
// Shown once formatting has finished successfully.
TResString rs2FormatDone("Formatierung erfolgreich beendet !");

// Texts of the calibration dialog: the two points, target and actual value, the measure button and
// the demo-mode and invalid-answer messages.
TResString rs2PointP1("Punkt P1");
TResString rs2PointP2("Punkt P2");
TResString rs2TargetValue("Sollwert");
TResString rs2ActualValue("Istwert");
TResString rs2Measure("Messen");
TResString rs2ApplyCalibration("Justierung verwenden");
TResString rs2ChannelCalibration("Justierung von Kanal");
// Message for an action refused because the program runs in demo mode.
TResString rs2DemoAbort("Abbruch, da Demomodus !");
TResString rs2InvalidAnswer("fehlerhafte Antwort !");
// OK and Cancel have their own objects in this block, apart from any shared captions elsewhere.
TResString rs2Ok("OK");
TResString rs2Cancel("Abbrechen");

// Texts of the calculation assistant and the channel format dialogs, with gain, offset, display
// unit and the factory-setting choice.
TResString rs2CalcAssistant("Berechnungsassistent");
TResString rs2CannotCalculate("Verstärkung und Nullpunkt können nicht berechnet werden !");
TResString rs2DisplayFormat("Anzeigeformat");
TResString rs2UserInformation("Anwenderangaben");
TResString rs2Gain("Verstärkung");
TResString rs2Offset("Nullpunkt");
TResString rs2ApplyUserInformation("Anwenderangaben verwenden");
// Both channel captions carry a %1 that is filled in where the text is used, so the placeholder
// must survive translation.
TResString rs2ChangeDisplayOfChannel("Anzeigegrösse von Kanal %1 ändern");
TResString rs2DisplayUnit("Anzeigeeinheit");
TResString rs2ChangeBaseOfChannel("Basisgrösse von Kanal %1 ändern");
TResString rs2FactorySetting("Werkseinstellung");

// Texts of the shock wizard: its caption, the note that only values beyond the threshold in
// magnitude are recorded, and the threshold label.
TResString rs2ShockCaption("Schockassistent");
TResString rs2ShockNote("Es werden nur Messwerte aufgezeichnet, welche den Schwellwert betragsmässig überschreiten !");
TResString rs2ShockLimit("Schwellwert");

// The span stays valid for the whole run, because it refers to a function-local static array.
std::span<const TLanguageRes> SetupTexts2() {
  // std::to_array takes its size from the list, so adding or removing an entry needs no count to
  // be changed. Each object is listed once, and its entry keeps the German text in the second
  // position.
  static const std::array table = std::to_array<TLanguageRes>({
      {&rs2Reading, "Reading LOG-Tz8..", "LOG-Tz8 wird gelesen..", "Lecture du LOG-Tz8.."},
      {&rs2Writing, "Writing to LOG-Tz8..", "LOG-Tz8 wird beschrieben..", "Écriture dans le LOG-Tz8.."},
      {&rs2Formatting, "Formatting LOG-Tz8..", "LOG-Tz8 wird formatiert..", "Formatage du LOG-Tz8.."},
      {&rs2PageSettings, "User settings", "Diverses", "Réglages utilisateur"},
      {&rs2PageDisplay, "Display settings", "Anzeige", "Réglages de l'affichage"},
      {&rs2PageFormat, "Format memory", "Speicher formatieren", "Formater la mémoire"},
      {&rs2PageIntern, "Intern", "Intern", "Intern"},
      {&rs2ImportSettings, "Please import user settings..", "Bitte Benutzereinstellungen einlesen..",
       "Veuillez lire les réglages utilisateur.."},
      {&rs2ReadSettings, "Read user settings", "Benutzereinstellungen lesen", "Lire les réglages utilisateur"},
      {&rs2WriteSettings, "Write user settings", "Benutzereinstellungen schreiben", "Écrire les réglages utilisateur"},
      {&rs2General, "General", "Allgemeines", "Général"},
      {&rs2Channels, "Channels", "Kanäle", "Canaux"},
      {&rs2Info, "Info", "Info", "Info"},
      {&rs2LoggerName, "Name of logger", "Loggername", "Nom de l'enregistreur"},
      {&rs2Calibration, "Calibration", "Justierung", "Ajustage"},
      {&rs2DateAndInfo, "Date and info", "Datum und Info", "Date et info"},
      {&rs2ChangeValues, "Change values", "Werte ändern", "Modifier les valeurs"},
      {&rs2AnalogInputs, "Analog inputs", "Analogeingänge", "Entrées analogiques"},
      {&rs2StartUpTime, "start-up time /sec", "Vorlaufzeit /s", "temps de préchauffage /s"},
      {&rs2PowerOptions, "Power options", "Energieoption", "Options d'énergie"},
      {&rs2PowerSaving, "Power saving mode", "Energiesparmodus", "Mode économie d'énergie"},
      {&rs2SwitchOff, "Switch off Logger", "Logger ausschalten", "Éteindre l'enregistreur"},
      {&rs2ColChannel, "Channel", "Kanal", "Canal"},
      {&rs2ColName, "Name", "Name", "Nom"},
      {&rs2ColUnit, "Unit", "Einheit", "Unité"},
      {&rs2ColFormat, "Format", "Format", "Format"},
      {&rs2ColModified, "modified", "geändert", "modifié"},
      {&rs2ColCalibration, "Calibration", "Justierung", "Ajustage"},
      {&rs2ChangeBase, "Change basic parameter", "Basisgrösse ändern", "Modifier la grandeur de base"},
      {&rs2ChangeDisplay, "Change display parameter", "Anzeigegrösse ändern", "Modifier la grandeur affichée"},
      {&rs2Calibrate, "Calibration", "Justieren", "Ajuster"},
      {&rs2Yes, "yes", "ja", "oui"},
      {&rs2No, "no", "nein", "non"},
      {&rs2NotChangeable, "not changeable", "nicht änderbar", "non modifiable"},
      {&rs2ImportDisplay, "Please import display settings..", "Bitte Anzeigedaten einlesen..",
       "Veuillez lire les réglages de l'affichage.."},
      {&rs2ReadDisplay, "Read display settings", "Anzeigedaten lesen", "Lire les réglages de l'affichage"},
      {&rs2WriteDisplay, "Write display settings", "Anzeigedaten schreiben", "Écrire les réglages de l'affichage"},
      {&rs2StartUp, "Start-up", "Start-up", "Démarrage"},
      {&rs2IndicationAfterReset, "Indication after a Power-On-Reset", "Anzeige nach einem Power-On-Reset",
       "Affichage après une mise sous tension"},
      {&rs2GroupIndication, "Group indication", "Gruppenanzeige", "Affichage de groupe"},
      {&rs2ChannelIndication, "Channel indication", "Kanalanzeige", "Affichage d'un canal"},
      {&rs2GroupIndications, "Group indication", "Gruppenanzeigen", "Affichages de groupe"},
      {&rs2GroupIndicationN, "Group indication %1", "Gruppenanzeige %1", "Affichage de groupe %1"},
      {&rs2LineN, "Line %1", "Zeile %1", "Ligne %1"},
      {&rs2Measurement, "Measurement", "Messwert", "Valeur mesurée"},
      {&rs2ValueL1, "Value L1", "L1-Wert", "Valeur L1"},
      {&rs2ValueL2, "Value L2", "L2-Wert", "Valeur L2"},
      {&rs2FormatWarning,
       "All data stored in the data logger will be permanently deleted!\r\nThis process takes approx. 80s and must "
       "not be interrupted!\r\nThe data logger will no longer be able to save properly following an abort and for "
       "this reason formatting must be successfully completed before the data logger can be used!",
       "ACHTUNG\r\nEs werden alle Daten im Logger unwiderruflich gelöscht !\r\nDieser Vorgang dauert ca. 80 s und "
       "darf nicht abgebrochen werden !\r\nNach einem Abbruch kann der Logger nicht mehr korrekt speichern.\r\nDaher "
       "muss vor einer Benutzung des Loggers das Formatieren unbedingt erfolgreich abgeschlossen werden !",
       "ATTENTION\r\nToutes les données de l'enregistreur seront effacées définitivement !\r\nCette opération dure "
       "env. 80 s et ne doit pas être interrompue !\r\nAprès une interruption, l'enregistreur ne peut plus "
       "enregistrer correctement.\r\nLe formatage doit donc être terminé avec succès avant toute utilisation de "
       "l'enregistreur !"},
      {&rs2BtnFormat, "Format", "Formatieren", "Formater"},
      {&rs2FormatQuestion, "Are you sure you want to format the memory?\r\nAttention! This process must not be "
                           "interrupted!",
       "Wollen Sie wirklich den Speicher formatieren ?\r\nDieser Vorgang darf nicht unterbochen werden !",
       "Voulez-vous vraiment formater la mémoire ?\r\nAttention ! Cette opération ne doit pas être interrompue !"},
      {&rs2FormatDone, "Formatting successfully completed !", "Formatierung erfolgreich beendet !",
       "Formatage terminé avec succès !"},
      {&rs2PointP1, "Point P1", "Punkt P1", "Point P1"},
      {&rs2PointP2, "Point P2", "Punkt P2", "Point P2"},
      {&rs2TargetValue, "Target value", "Sollwert", "Valeur de consigne"},
      {&rs2ActualValue, "Actual value", "Istwert", "Valeur réelle"},
      {&rs2Measure, "Measure", "Messen", "Mesurer"},
      {&rs2ApplyCalibration, "Apply calibration", "Justierung verwenden", "Appliquer l'ajustage"},
      {&rs2ChannelCalibration, "Channel calibration", "Justierung von Kanal", "Ajustage du canal"},
      {&rs2DemoAbort, "Aborted because this is the demo mode!", "Abbruch, da Demomodus !",
       "Interrompu car c'est le mode démo !"},
      {&rs2InvalidAnswer, "Invalid answer!", "fehlerhafte Antwort !", "Réponse erronée !"},
      {&rs2Ok, "OK", "OK", "OK"},
      {&rs2Cancel, "Cancel", "Abbrechen", "Annuler"},
      {&rs2CalcAssistant, "Calculation assistant", "Berechnungsassistent", "Assistant de calcul"},
      {&rs2CannotCalculate, "Gain and offset cannot be calculated !",
       "Verstärkung und Nullpunkt können nicht berechnet werden !", "Le gain et le décalage ne peuvent être calculés !"},
      {&rs2DisplayFormat, "Display format", "Anzeigeformat", "Format d'affichage"},
      {&rs2UserInformation, "User information", "Anwenderangaben", "Données utilisateur"},
      {&rs2Gain, "Gain", "Verstärkung", "Gain"},
      {&rs2Offset, "Offset", "Nullpunkt", "Décalage"},
      {&rs2ApplyUserInformation, "Apply user information", "Anwenderangaben verwenden",
       "Appliquer les données utilisateur"},
      {&rs2ChangeDisplayOfChannel, "Change display parameter of channel %1", "Anzeigegrösse von Kanal %1 ändern",
       "Modifier la grandeur affichée du canal %1"},
      {&rs2DisplayUnit, "Display unit", "Anzeigeeinheit", "Unité affichée"},
      {&rs2ChangeBaseOfChannel, "Change basic parameter of channel %1", "Basisgrösse von Kanal %1 ändern",
       "Modifier la grandeur de base du canal %1"},
      {&rs2FactorySetting, "Factory setting", "Werkseinstellung", "Réglage d'usine"},
      {&rs2ShockCaption, "Shock assistent", "Schockassistent", "Assistant de choc"},
      {&rs2ShockNote, "Only values exceeding the absolute shock limit are recorded !",
       "Es werden nur Messwerte aufgezeichnet, welche den Schwellwert betragsmässig überschreiten !",
       "Seules les valeurs dont la valeur absolue dépasse le seuil sont enregistrées !"},
      {&rs2ShockLimit, "Shock limit", "Schwellwert", "Seuil"},
  });
  // The static array converts to a span of const entries without copying.
  return table;
}

}  // namespace tz8::setup
