/*
 * Defines every text of the set-up program once in the X-macro lists, each line naming a record
 * and its English, German and French text. Each list is expanded twice. The first expansion makes
 * one TResString record per name, holding the German text. The second makes one TLanguageRes table
 * entry per name, linking the record's address to all three texts. SetupOwnTextsHead returns the
 * head list's table and SetupOwnTexts the main table. TextList splits a record's text into
 * combo-box items.
 */
#include "SetupTexts.h"

#include <array>

#include "KeldaValidateSW.h"

namespace tz8::setup {

// Each line: record, English, German (built in), French.
#define TZ8_SETUP_TEXTS_HEAD(X)                                                         \
  X(rsVersionPrefix, "V", "V", "V")                                                     \
  X(rsDemoMode, "Demo mode", "Demomodus", "Mode démo")                                  \
  X(rsDemoRefused, "Aborted because this is the demo mode!", "Abbruch, da Demomodus !", \
    "Interrompu car c'est le mode démo !")

// Line order is table order: inserting or removing a line here shifts every later entry of
// SetupOwnTexts. Each name becomes a variable in this namespace, so a name may appear only once
// across all lists. Texts with "\n" are item lists for TextList. The seven lines of
// rsRecordLimitList match record modes 0..6 and the five of rsAlarmLimitList match alarm modes
// 0..4, as ClampLimitMode allows. rsRecLevelList's two lines match levelItem 0/1. The 28 days in
// rsErrStartTime and rsErrStopTime are CheckRecordSetup's limit.
#define TZ8_SETUP_TEXTS_A(X)                                                                                             \
  X(rsGeneral, "General", "Allgemeines", "Général")                                                                      \
  X(rsType, "Type", "Typ", "Type")                                                                                       \
  X(rsName, "Name", "Name", "Nom")                                                                                       \
  X(rsPort, "Port", "Port", "Port")                                                                                      \
  X(rsBtnExit, "&Exit", "Be&enden", "&Quitter")                                                                          \
  X(rsBtnRead, "Read", "Lesen", "Lire")                                                                                  \
  X(rsBtnOnline, "Online", "Online", "En ligne")                                                                         \
  X(rsFreeze, "Freeze", "Fixieren", "Figer")                                                                             \
  X(rsFreezeHint, "Basic settings and limits get freezed.", "Die Basiseinstellungen und Limits werden fixiert.",         \
    "Les réglages de base et les limites sont figés.")                                                                   \
  X(rsInfoGroup, "Info and measurement parameters", "Info und Messwerte", "Infos et valeurs mesurées")                   \
  X(rsInfoState, "State:", "Status:", "État :")                                                                          \
  X(rsRecordStarts, "Record starts", "Aufzeichnung startet", "L'enregistrement démarre")                                 \
  X(rsStartsOn, "on", "am", "le")                                                                                        \
  X(rsByPushButton, "by push-button", "durch Taster", "par bouton-poussoir")                                             \
  X(rsByControlInput, "by control input", "durch Steuereingang", "par entrée de commande")                               \
  X(rsRecordActive, "Record active", "Aufzeichnung aktiv", "Enregistrement actif")                                       \
  X(rsInactive, "inactive", "inaktiv", "inactif")                                                                        \
  X(rsInfoSN, "SN:", "SN:", "N° série :")                                                                                \
  X(rsInfoVersion, "Version:", "Version:", "Version :")                                                                  \
  X(rsInfoFree, "Free memory:", "freie Kapazität:", "Mémoire libre :")                                                   \
  X(rsDays, "days", "Tage", "jours")                                                                                     \
  X(rsInfoTime, "Time diff. (LOG-PC):", "Zeitdiff. (LOG-PC):", "Écart d'heure (LOG-PC) :")                               \
  X(rsPageBase, "Basic settings", "Basiseinstellungen", "Réglages de base")                                              \
  X(rsSensors, "Sensors", "Sensoren", "Capteurs")                                                                        \
  X(rsOff, "off", "aus", "arrêt")                                                                                        \
  X(rsOn, "on", "ein", "marche")                                                                                         \
  X(rsT1, "t1", "t1", "t1")                                                                                              \
  X(rsT2, "t2", "t2", "t2")                                                                                              \
  X(rsLimitsHeading, "limits", "Limits", "limites")                                                                      \
  X(rsBtnForecast, "Prediction", "Vorhersage", "Prévision")                                                              \
  X(rsMarker, "Marker", "Marker", "Marqueur")                                                                            \
  X(rsConfirmAlarm, "Confirm alarm", "Alarm quittieren", "Acquitter l'alarme")                                           \
  X(rsMainRate, "Main storage rate", "Hauptspeicherrate", "Cadence d'enregistrement")                                    \
  X(rsT1Is, "t1=", "t1=", "t1=")                                                                                         \
  X(rsT2Is, "t2=", "t2=", "t2=")                                                                                         \
  X(rsNotAvailable, "not available !", "nicht verfügbar !", "non disponible !")                                          \
  X(rsUnitH, "h", "h", "h")                                                                                              \
  X(rsUnitMin, "min", "min", "min")                                                                                      \
  X(rsUnitS, "s", "s", "s")                                                                                              \
  X(rsRecOptions, "Options during record", "Optionen während der Datenaufzeichnung",                                     \
    "Options pendant l'enregistrement")                                                                                  \
  X(rsLedFlashes, "blue LED flashes with t1", "mit t1 blinkende blaue LED", "LED bleue clignotant avec t1")              \
  X(rsRingBuffer, "ring buffer", "Ringspeicher", "mémoire circulaire")                                                   \
  X(rsRecControl, "Record control", "Steuerung der Datenaufzeichnung", "Commande de l'enregistrement")                   \
  X(rsLimitsActive, "Limits active", "Limits aktiv", "Limites actives")                                                  \
  X(rsShockAssistant, "Shock assistant", "Schockassistent", "Assistant de choc")                                         \
  X(rsStartImmediately, "Start immediately", "sofortiger Start", "Démarrage immédiat")                                   \
  X(rsStartAt, "Start at", "Start am", "Démarrage le")                                                                   \
  X(rsStopAt, "Stop at", "Stopp am", "Arrêt le")                                                                         \
  X(rsStartStopButton, "Start and stop by push-button", "Start und Stopp mittels Taster",                                \
    "Démarrage et arrêt par bouton-poussoir")                                                                            \
  X(rsOnlyStart, "only start", "nur Start", "démarrage seul")                                                            \
  X(rsStartStopInput, "Start and stop by control input", "Start und Stopp mittels Steuereingang",                        \
    "Démarrage et arrêt par entrée de commande")                                                                         \
  X(rsRecLevelList, "L active\nH active", "L aktiv\nH aktiv", "L actif\nH actif")                                        \
  X(rsBtnRecStart, "Write basic settings", "Basiseinstellungen schreiben", "Écrire les réglages de base")                \
  X(rsBtnRecStop, "Stop record", "Datenaufzeichnung stoppen", "Arrêter l'enregistrement")                                \
  X(rsBtnRecRead, "Read basic settings", "Basiseinstellungen lesen", "Lire les réglages de base")                        \
  X(rsErrRate, "Aborted because invalid storage rate t1 or t2!",                                                         \
    "Abbruch, da die Speicherrate t1 oder t2 ungültig ist!",                                                             \
    "Interrompu car la cadence d'enregistrement t1 ou t2 n'est pas valable !")                                           \
  X(rsErrStartTime,                                                                                                      \
    "Aborted because invalid start time!\r\n(The start time is smaller than the actual time or the span of time is "     \
    "bigger than 28 days.)",                                                                                             \
    "Abbruch, da die Startzeit ungültig ist!\r\n(Die Startzeit ist kleiner als die aktuelle Zeit oder die "             \
    "Zeitspanne ist grösser als 28 Tage.)",                                                                              \
    "Interrompu car l'heure de démarrage n'est pas valable !\r\n(L'heure de démarrage est antérieure à l'heure "     \
    "actuelle ou l'intervalle dépasse 28 jours.)")                                                                       \
  X(rsErrStopTime,                                                                                                       \
    "Aborted because invalid stop time!\r\n(The stop time is smaller than the start time or the span of time is "        \
    "bigger than 28 days.)",                                                                                             \
    "Abbruch, da die Stoppzeit ungültig ist!\r\n(Die Stoppzeit ist kleiner als die Startzeit oder die Zeitspanne "      \
    "ist grösser als 28 Tage.)",                                                                                         \
    "Interrompu car l'heure d'arrêt n'est pas valable !\r\n(L'heure d'arrêt est antérieure à l'heure de démarrage " \
    "ou l'intervalle dépasse 28 jours.)")                                                                                \
  X(rsErrNoSensor, "Aborted because no sensor selected!", "Abbruch, da kein Sensor gewählt ist!",                        \
    "Interrompu car aucun capteur n'est choisi !")                                                                       \
  X(rsErrNoT2, "Aborted because no storage rate t2 available !", "Abbruch, da keine Speicherrate t2 verfügbar ist !",    \
    "Interrompu car aucune cadence t2 n'est disponible !")                                                               \
  X(rsShockCaption, "Shock assistent", "Schockassistent", "Assistant de choc")                                           \
  X(rsShockNote, "Only values exceeding the absolute shock limit are recorded !",                                        \
    "Es werden nur Messwerte aufgezeichnet, welche den Schwellwert betragsmässig überschreiten !",                       \
    "Seules les valeurs dépassant en valeur absolue le seuil de choc sont enregistrées !")                               \
  X(rsShockLimit, "Shock limit", "Schwellwert", "Seuil de choc")                                                         \
  X(rsForecastCaption, "Prediction", "Vorhersage", "Prévision")                                                          \
  X(rsBatteryCapacity, "Battery capacity", "Akkukapazität", "Capacité de la batterie")                                   \
  X(rsBatteryLasts, "Battery capacity lasts for", "Akkukapazität ausreichend für",                                       \
    "Capacité de la batterie suffisante pour")                                                                           \
  X(rsMemoryLasts, "Memory capacity lasts for", "Speicherkapazität ausreichend für",                                     \
    "Capacité de la mémoire suffisante pour")                                                                            \
  X(rsForecastNote, "Note:\r\nThe calculation does not respect the limit settings and the light sensor.",                \
    "Hinweis:\r\nDie Limiteinstellungen und der Lichtsensor werden bei der Berechnung nicht berücksichtigt.",            \
    "Remarque :\r\nLe calcul ne tient compte ni des limites ni du capteur de lumière.")                                  \
  X(rsPageLimits, "Limits", "Limits", "Limites")                                                                         \
  X(rsColChannel, "Channel", "Kanal", "Canal")                                                                           \
  X(rsColRecordLimit, "Record limit", "Recordlimit", "Limite d'enregistrement")                                          \
  X(rsRecordLimitList,                                                                                                   \
    "inactive\n<L2\n>L2\n>L1 and <L2\n<L1 or >L2, (Shock)\nstart: >L1, stop: <L2\nstart: <L1, stop: >L2",                \
    "inaktiv\n<L2\n>L2\n>L1 und <L2\n<L1 oder >L2, (Schock)\nStart: >L1, Stopp: <L2\nStart: <L1, Stopp: >L2",            \
    "inactif\n<L2\n>L2\n>L1 et <L2\n<L1 ou >L2, (Choc)\ndémarrage : >L1, arrêt : <L2\ndémarrage : <L1, arrêt : >L2")     \
  X(rsColAlarmLimit, "Alarm limit", "Alarmlimit", "Limite d'alarme")                                                     \
  X(rsAlarmLimitList, "inactive\n<L1\n>L1\n>L1 and <L2\n<L1 or >L2", "inaktiv\n<L1\n>L1\n>L1 und <L2\n<L1 oder >L2",     \
    "inactif\n<L1\n>L1\n>L1 et <L2\n<L1 ou >L2")                                                                         \
  X(rsColLimit1, "Limit L1", "Limit L1", "Limite L1")                                                                    \
  X(rsColLimit2, "Limit L2", "Limit L2", "Limite L2")                                                                    \
  X(rsColUnit, "Unit", "Einheit", "Unité")                                                                               \
  X(rsLimitValue, "Limit value", "Limitwert", "Valeur limite")                                                           \
  X(rsLimitCompareList, "inactive\n<\n>", "inaktiv\n<\n>", "inactif\n<\n>")                                              \
  X(rsBtnLimitsRead, "Read limits", "Limits lesen", "Lire les limites")                                                  \
  X(rsPageSettings, "User settings", "Diverses", "Réglages utilisateur")                                                 \
  X(rsSettingsInfo, "Info", "Info", "Infos")                                                                             \
  X(rsLoggerName, "Name of logger", "Loggername", "Nom de l'enregistreur")                                               \
  X(rsSettingsCal, "Calibration", "Justierung", "Ajustage")                                                              \
  X(rsDateAndInfo, "Date and info", "Datum und Info", "Date et infos")                                                   \
  X(rsAnalogInputs, "Analog inputs", "Analogeingänge", "Entrées analogiques")                                            \
  X(rsOffset, "Offset", "Nullpunkt", "Décalage")                                                                         \
  X(rsGain, "Gain", "Verstärkung", "Gain")                                                                               \
  X(rsUnit, "Unit", "Einheit", "Unité")                                                                                  \
  X(rsFormat, "Format", "Format", "Format")                                                                              \
  X(rsStartupTime, "start-up time /sec", "Vorlaufzeit /s", "temps de préchauffage /s")                                   \
  X(rsAccSensor, "Acceleration sensor", "Beschleunigungssensor", "Capteur d'accélération")                               \
  X(rsMeasureRange, "Measure range", "Messbereich", "Plage de mesure")                                                   \
  X(rsFactorySettings, "Factory settings", "Werkseinstellungen", "Réglages d'usine")                                     \
  X(rsCalibrate, "Calibrate", "Kalibrieren", "Étalonner")                                                                \
  X(rsHumTemp, "Humidity and Temperature", "Feuchte und Temperatur", "Humidité et température")                          \
  X(rsCalibrationRH, "Calibration", "Kalibrierung", "Étalonnage")                                                        \
  X(rsRHChannelList, "inactive\nRH/%", "inaktiv\nRH/%", "inactif\nHR/%")                                                 \
  X(rsTChannelList, "inactive\nT/°C\nT(RH)/°C", "inaktiv\nT/°C\nT(RH)/°C", "inactif\nT/°C\nT(HR)/°C")                    \
  X(rsPoint1, "Point 1", "Punkt 1", "Point 1")                                                                           \
  X(rsTarget1, "Target", "Soll", "Consigne")                                                                             \
  X(rsActual1, "Actual", "Ist", "Réel")                                                                                  \
  X(rsPoint2, "Point 2", "Punkt 2", "Point 2")                                                                           \
  X(rsTarget2, "Target", "Soll", "Consigne")                                                                             \
  X(rsActual2, "Actual", "Ist", "Réel")                                                                                  \
  X(rsChangeValues, "Change values", "Werte ändern", "Modifier les valeurs")                                             \
  X(rsBtnWriteSettingsOld, "Write user settings", "Benutzereinstellungen schreiben",                                     \
    "Écrire les réglages utilisateur")                                                                                   \
  X(rsPageFormat, "Format memory", "Speicher formatieren", "Formater la mémoire")                                        \
  X(rsFormatDone, "Formatting successfully completed !", "Formatierung erfolgreich beendet !",                           \
    "Formatage terminé avec succès !")                                                                                   \
  X(rsFormatWarning,                                                                                                     \
    "All data stored in the data logger will be permanently deleted!\r\nThis process takes approx. 80s and must not "    \
    "be interrupted!\r\nThe data logger will no longer be able to save properly following an abort and for this "        \
    "reason formatting must be successfully completed before the data logger can be used!",                              \
    "ACHTUNG\r\nEs werden alle Daten im Logger unwiderruflich gelöscht !\r\nDieser Vorgang dauert ca. 80 s und darf "   \
    "nicht abgebrochen werden !\r\nNach einem Abbruch kann der Logger nicht mehr korrekt speichern.\r\nDaher muss "      \
    "vor einer Benutzung des Loggers das Formatieren unbedingt erfolgreich abgeschlossen werden !",                      \
    "ATTENTION\r\nToutes les données de l'enregistreur seront définitivement effacées !\r\nCette opération dure "    \
    "env. 80 s et ne doit pas être interrompue !\r\nAprès une interruption, l'enregistreur ne peut plus enregistrer "  \
    "correctement.\r\nLe formatage doit donc impérativement se terminer avec succès avant d'utiliser "                 \
    "l'enregistreur !")                                                                                                  \
  X(rsBtnFormat, "Format", "Formatieren", "Formater")                                                                    \
  X(rsFormatConfirm,                                                                                                     \
    "Are you sure you want to format the memory?\r\nAttention! This process must not be interrupted!",                   \
    "Wollen Sie wirklich den Speicher formatieren ?\r\nDieser Vorgang darf nicht unterbochen werden !",                  \
    "Voulez-vous vraiment formater la mémoire ?\r\nAttention ! Cette opération ne doit pas être interrompue !")          \
  X(rsStatusReading, "Reading LOG-Tz8..", "LOG-Tz8 wird gelesen..", "Lecture du LOG-Tz8..")                              \
  X(rsDoneRead, "Reading successfully completed.", "LOG-Tz8 erfolgreich gelesen..", "Lecture terminée avec succès.")     \
  X(rsDoneInternRead, "Reading internal settings successfully completed.",                                               \
    "Interne LOG-Tz8-Einstellungen erfolgreich gelesen..", "Lecture des réglages internes terminée avec succès.")        \
  X(rsStatusStarting, "Starting record..", "Daten-Aufzeichnung wird gestartet..", "Démarrage de l'enregistrement..")     \
  X(rsDoneWrite, "Writing successfully completed.", "LOG-Tz8 erfolgreich beschrieben..",                                 \
    "Écriture terminée avec succès.")                                                                                    \
  X(rsStatusStopping, "Stopping record..", "Daten-Aufzeichnung wird gestoppt..", "Arrêt de l'enregistrement..")          \
  X(rsDoneStop, "Stopping record successfully completed.", "LOG-Tz8 erfolgreich gestoppt..",                             \
    "Arrêt de l'enregistrement terminé avec succès.")                                                                    \
  X(rsStatusFormatting, "Formatting LOG-Tz8..", "LOG-Tz8 wird formatiert..", "Formatage du LOG-Tz8..")                   \
  X(rsDoneFormat, "Formatting record memory successfully completed.", "LOG-Tz8-Speicher erfolgreich formatiert..",       \
    "Formatage de la mémoire terminé avec succès.")                                                                      \
  X(rsStatusWriting, "Writing to LOG-Tz8..", "LOG-Tz8 wird beschrieben..", "Écriture dans le LOG-Tz8..")                 \
  X(rsDoneConfig, "Writing configuration", "LOG-Tz8-Einstellungen erfolgreich geschrieben..",                            \
    "Configuration écrite avec succès.")                                                                                 \
  X(rsDoneInternWrite, "Writing internal settings successfully completed.",                                              \
    "Interne LOG-Tz8-Einstellungen erfolgreich geschrieben..", "Écriture des réglages internes terminée avec succès.")   \
  X(rsDoneLimitsRead, "Reading limits successfully completed.", "Limits erfolgreich gelesen..",                          \
    "Lecture des limites terminée avec succès.")                                                                         \
  X(rsCancelled, "Process cancelled!", "Aktion abgebrochen !", "Opération annulée !")                                    \
  X(rsInvalidAnswer, "Invalid answer!", "fehlerhafte Antwort !", "Réponse erronée !")

// Same rules as the list above: the order sets the entry positions after the entry written out
// between the lists, and each name must stay unique. The "\n" lists feed TextList, and the texts
// holding %d keep that placeholder in all three languages.
#define TZ8_SETUP_TEXTS_B(X)                                                                                    \
  X(rsDispGroupIndication, "Group indication", "Gruppenanzeigen", "Affichages de groupe")                       \
  X(rsDispAfterReset, "Indication after a Power-On-Reset", "Anzeige nach einem Power-On-Reset",                 \
    "Affichage après une remise sous tension")                                                                  \
  X(rsDispGroupRadio, "Group indication", "Gruppenanzeige", "Affichage de groupe")                              \
  X(rsDispChannelRadio, "Channel indication", "Kanalanzeige", "Affichage de canal")                             \
  X(rsDispGroup1, "Group indication 1", "Gruppenanzeige 1", "Affichage de groupe 1")                            \
  X(rsDispGroup2, "Group indication 2", "Gruppenanzeige 2", "Affichage de groupe 2")                            \
  X(rsDispGroup3, "Group indication 3", "Gruppenanzeige 3", "Affichage de groupe 3")                            \
  X(rsDispGroup4, "Group indication 4", "Gruppenanzeige 4", "Affichage de groupe 4")                            \
  X(rsDispLine1, "Line 1", "Zeile 1", "Ligne 1")                                                                \
  X(rsDispLine2, "Line 2", "Zeile 2", "Ligne 2")                                                                \
  X(rsDispLine3, "Line 3", "Zeile 3", "Ligne 3")                                                                \
  X(rsDispLine4, "Line 4", "Zeile 4", "Ligne 4")                                                                \
  X(rsListChannel, "Channel", "Kanal", "Canal")                                                                 \
  X(rsListName, "Name", "Name", "Nom")                                                                          \
  X(rsListUnit, "Unit", "Einheit", "Unité")                                                                     \
  X(rsListFormat, "Format", "Format", "Format")                                                                 \
  X(rsListModified, "modified", "geändert", "modifié")                                                          \
  X(rsListCalibration, "Calibration", "Justierung", "Ajustage")                                                 \
  X(rsBtnChangeProperties, "Change propreties", "Eigenschaften ändern", "Modifier les propriétés")              \
  X(rsBtnCalibration, "Calibration", "Justieren", "Ajuster")                                                    \
  X(rsSettingsGeneral, "General", "Allgemeines", "Général")                                                     \
  X(rsSettingsChannels, "Channels", "Kanäle", "Canaux")                                                         \
  X(rsImportSettings, "Please import user settings..", "Bitte Benutzereinstellungen einlesen..",                \
    "Veuillez lire les réglages utilisateur..")                                                                 \
  X(rsYes, "yes", "ja", "oui")                                                                                  \
  X(rsNo, "no", "nein", "non")                                                                                  \
  X(rsNotChangeable, "not changeable", "nicht änderbar", "non modifiable")                                      \
  X(rsPageDisplay, "Display settings", "Anzeige", "Affichage")                                                  \
  X(rsDispStartup, "Start-up", "Start", "Démarrage")                                                            \
  X(rsDoneSettingsRead, "Settings read sucessfully..", "Einstellungen erfolgreich gelesen..",                   \
    "Réglages lus avec succès..")                                                                               \
  X(rsCalCaption, "Channel calibration", "Justierung von Kanal", "Ajustage du canal")                           \
  X(rsCalPointP1, "Point P1", "Punkt P1", "Point P1")                                                           \
  X(rsCalTarget1, "Target value", "Sollwert", "Valeur de consigne")                                             \
  X(rsCalActual1, "Actual value", "Istwert", "Valeur réelle")                                                   \
  X(rsCalMeasure1, "Measure", "Messen", "Mesurer")                                                              \
  X(rsCalPointP2, "Point P2", "Punkt P2", "Point P2")                                                           \
  X(rsCalTarget2, "Target value", "Sollwert", "Valeur de consigne")                                             \
  X(rsCalActual2, "Actual value", "Istwert", "Valeur réelle")                                                   \
  X(rsCalMeasure2, "Measure", "Messen", "Mesurer")                                                              \
  X(rsCalGeneral, "General", "Allgemeines", "Général")                                                          \
  X(rsCalApply, "Apply calibration", "Justierung verwenden", "Appliquer l'ajustage")                            \
  X(rsChangePropertiesOf, "Change propreties of %d channel", "Eigenschaften von Kanal %d ändern",               \
    "Modifier les propriétés du canal %d")                                                                      \
  X(rsFmtBasicInfo, "Basic information", "Basisinformation", "Informations de base")                            \
  X(rsFmtName, "Name", "Name", "Nom")                                                                           \
  X(rsFmtUnit, "Unit", "Einheit", "Unité")                                                                      \
  X(rsFmtDisplayFormat, "Display format", "Anzeigeformat", "Format d'affichage")                                \
  X(rsFmtUserInfo, "User information", "Anwenderangaben", "Données utilisateur")                                \
  X(rsFmtApplyUser, "Apply user information", "Anwenderangaben verwenden", "Appliquer les données utilisateur") \
  X(rsShockMeasurement, "Measurement", "Messwert", "Valeur mesurée")                                            \
  X(rsShockValueL1, "Value L1", "L1-Wert", "Valeur L1")                                                         \
  X(rsShockValueL2, "Value L2", "L2-Wert", "Valeur L2")                                                         \
  X(rsFastPeak, "50Hz (3200Hz)", "50Hz (3200Hz)", "50Hz (3200Hz)")                                              \
  X(rsBtnCfgBase, "Change basic parameter", "Basisgrösse ändern", "Modifier la grandeur de base")               \
  X(rsBtnCfgShow, "Change display parameter", "Anzeigegrösse ändern", "Modifier la grandeur d'affichage")       \
  X(rsBtnCfgRead, "Read user settings", "Benutzereinstellungen lesen", "Lire les réglages utilisateur")         \
  X(rsBtnCfgWrite, "Write user settings", "Benutzereinstellungen schreiben", "Écrire les réglages utilisateur") \
  X(rsPowerOptions, "Power options", "Energieoption", "Options d'énergie")                                      \
  X(rsPowerSaving, "Power saving mode", "Energiesparmodus", "Mode économie d'énergie")                          \
  X(rsSwitchOff, "Switch off Logger", "Logger ausschalten", "Éteindre l'enregistreur")                          \
  X(rsImportDisplay, "Please import display settings..", "Bitte Anzeigedaten einlesen..",                       \
    "Veuillez lire les réglages d'affichage..")                                                                 \
  X(rsBtnDispRead, "Read display settings", "Anzeigedaten lesen", "Lire les réglages d'affichage")              \
  X(rsBtnDispWrite, "Write display settings", "Anzeigedaten schreiben", "Écrire les réglages d'affichage")      \
  X(rsFmtDisplayCaption, "Change display parameter of channel %d", "Anzeigegrösse von Kanal %d ändern",         \
    "Modifier la grandeur d'affichage du canal %d")                                                             \
  X(rsFmtDisplayUnit, "Display unit", "Anzeigeeinheit", "Unité d'affichage")                                    \
  X(rsFmtGain, "Gain", "Verstärkung", "Gain")                                                                   \
  X(rsFmtOffset, "Offset", "Nullpunkt", "Décalage")                                                             \
  X(rsCalcTarget, "Target value", "Sollwert", "Valeur de consigne")                                             \
  X(rsCalcActual, "Actual value", "Istwert", "Valeur réelle")                                                   \
  X(rsCalcCaption, "Calculation assistant", "Berechnungsassistent", "Assistant de calcul")                      \
  X(rsCalcFailed, "Gain and offset cannot be calculated !",                                                     \
    "Verstärkung und Nullpunkt können nicht berechnet werden !",                                                \
    "Le gain et le décalage ne peuvent pas être calculés !")                                                    \
  X(rsFmtBaseCaption, "Change basic parameter of channel %d", "Basisgrösse von Kanal %d ändern",                \
    "Modifier la grandeur de base du canal %d")                                                                 \
  X(rsFmtFactory, "Factory setting", "Werkseinstellung", "Réglage d'usine")

// The range in the message is that of a 32-bit unsigned serial number, 0..4294967295, as
// SerialNumberFromText accepts.
#define TZ8_SETUP_TEXTS_C(X)                                                                   \
  X(rsErrSerialNumber, "Aborted because invalid serial number!\r\n(Allowed: 0 to 4294967295)", \
    "Abbruch, da die Seriennummer ungültig ist!\r\n(Erlaubt: 0 bis 4294967295)",               \
    "Interrompu car le numéro de série n'est pas valable !\r\n(Autorisé : 0 à 4294967295)")

// Only the German text initializes the record; the English and French arguments are ignored in
// this expansion and used only by the tables.
#define TZ8_DEFINE_RECORD(name, eng, deu, fra) TResString name{deu};
// Each entry ends in a comma so that consecutive expansions form one initializer list; the comma
// after the last entry is allowed in an array initializer.
#define TZ8_TABLE_ENTRY(name, eng, deu, fra) {&name, eng, deu, fra},

// All records are defined at namespace scope before the tables take their addresses, so the
// pointers in the tables stay valid for the whole program.
TZ8_SETUP_TEXTS_HEAD(TZ8_DEFINE_RECORD)
TZ8_SETUP_TEXTS_A(TZ8_DEFINE_RECORD)
TZ8_SETUP_TEXTS_B(TZ8_DEFINE_RECORD)
TZ8_SETUP_TEXTS_C(TZ8_DEFINE_RECORD)

std::span<const TLanguageRes> SetupOwnTextsHead() {
  // The function-local static array is built once on the first call, and that initialization is
  // thread-safe in C++11 and later. The returned span refers to it and stays valid after the
  // return.
  static const TLanguageRes table[] = {TZ8_SETUP_TEXTS_HEAD(TZ8_TABLE_ENTRY)};
  return table;
}

// Built the same way as the head table. Its order follows the three lists with the permission
// entry between A and B.
std::span<const TLanguageRes> SetupOwnTexts() {
  // The rsNoStartPermission entry is written out by hand instead of coming from a list, so this
  // file defines no record for it. Its position between the expansions of A and B is what places
  // it there in the table.
  static const TLanguageRes table[] = {
      TZ8_SETUP_TEXTS_A(TZ8_TABLE_ENTRY)  // entries 55..181
      {&rsNoStartPermission, "You are not authorized to start this program !",
       "Sie haben keine Berechtigung zum Start dieses Programms !",
       "Vous n’êtes pas autorisé à lancer ce programme !"},  // entry 182
      TZ8_SETUP_TEXTS_B(TZ8_TABLE_ENTRY)                     // entries 183..253
      TZ8_SETUP_TEXTS_C(TZ8_TABLE_ENTRY)                     // entry 254
  };
  // The array converts to std::span<const TLanguageRes> with its full length.
  return table;
}

#undef TZ8_TABLE_ENTRY
#undef TZ8_DEFINE_RECORD

// Splits only at '\n'. Example: rsRecordLimitList gives seven items whose indexes are the record
// modes 0..6, and its fifth item keeps its comma because commas do not split. A text without '\n'
// gives a one-item list.
QStringList TextList(const TResString& record) { return GetLanguageText(record).split(QLatin1Char('\n')); }

}  // namespace tz8::setup
