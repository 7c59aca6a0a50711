/*
 * Defines the finder's switchable strings with German as the built-in text. LanguageTable.cpp
 * points at each of them with its English, German and French versions, so a text changed here
 * should match that table's German column.
 */
#include "FinderTexts.h"

namespace tz8::finder {

// Not a word to translate: every language in the table keeps the same text.
TResString rsProductWord{"LOG"};
TResString rsVersionPrefix{"V"};

TResString rsHintConnect{"Bitte schalten Sie den Datenlogger ein und verbinden Sie ihn mit dem PC."};
// The \r\n line break is turned into \n by the window's SetHint before display.
TResString rsHintNoDevice{
    "Es konnte kein Gerät gefunden werden !\r\nBitte schalten Sie den Datenlogger ein und verbinden Sie ihn mit dem "
    "PC. Versuchen Sie es dann bitte erneut."};
TResString rsBtnExit{"&Beenden"};
TResString rsSearchAllText{"Alle Comports nach Datenloggern durchsuchen (Vollständige Suche)."};
TResString rsBtnSearchAll{"S&uchen"};
TResString rsSearchFastText{"Ausgewählten Comports nach Datenloggern durchsuchen (Schnelle Suche)."};
TResString rsBtnSearchFast{"&Suchen"};
TResString rsSearchListText{
    "Alle Comports nach Datenloggern durchsuchen und in einer Liste anzeigen (Liste erstellen)."};
TResString rsBtnSearchList{"&Liste erstellen"};
TResString rsNoApplication{"Keine zu startende Applikation ausgewählt !"};
// StartDeviceProgram replaces %s with the full path it tested.
TResString rsProgramMissing{"Programm [%s] nicht vorhanden !"};
TResString rsDemoMode{"Demonstrationsmodus"};
TResString rsNoDeviceDemo{"Es konnte kein Gerät gefunden werden !\r\nMöchten Sie den Demonstrationsmodus starten ?"};
TResString rsPleaseWait{"Bitte warten .."};
TResString rsColumnPort{"Serieller Port"};
TResString rsColumnDevice{"Gerät"};
TResString rsColumnSerial{"SN"};
TResString rsColumnName{"Name"};
TResString rsPortNotOpened{"Comport kann nicht geöffnet werden !"};
TResString rsNoHardware{"Es konnte kein Gerät gefunden werden !"};
TResString rsBtnRepeat{"&Wiederholen"};
TResString rsBtnBack{"&Zurück"};

}  // namespace tz8::finder
