/*
 * Builds the finder's language table once, on the first call. Each row ties a switchable string to
 * its English, German and French text. The dialog captions come first, then the two product texts,
 * the standard captions and the finder's own rows. The table is a function-local static and every
 * later call returns the same vector by reference.
 */
#include "LanguageTable.h"

#include "FinderTexts.h"
#include "KeldaDlg.h"
#include "KeldaValidateSW.h"
#include "StandardCaptions.h"

namespace tz8::finder {

const std::vector<TLanguageRes>& LanguageTable() {
  // The lambda runs once; C++ initializes a local static only once, even with concurrent first
  // calls.
  static const std::vector<TLanguageRes> table = [] {
    // Copied from the shared units' tables, so their rows come first and the finder's own rows
    // follow.
    std::vector<TLanguageRes> t(KeldaDlgCaptionsTable.begin(), KeldaDlgCaptionsTable.end());
    // The product word and the version prefix read the same in all three languages.
    t.push_back({&rsProductWord, "LOG", "LOG", "LOG"});
    t.push_back({&rsVersionPrefix, "V", "V", "V"});
    t.insert(t.end(), StandardCaptionsTable.begin(), StandardCaptionsTable.end());
    // Each row gives the string to switch, then its English, German and French text; the German
    // text should match the built-in default in FinderTexts.cpp.
    const TLanguageRes own[] = {
        {&rsHintConnect, "Please switch the data logger on and connect it to the PC.",
         "Bitte schalten Sie den Datenlogger ein und verbinden Sie ihn mit dem PC.",
         "Allumez le Kelda data logger et connectez-le au PC."},
        {&rsHintNoDevice,
         "No hardware found!\r\nPlease switch the data logger on and connect it to the PC. Then please try again.",
         "Es konnte kein Gerät gefunden werden !\r\nBitte schalten Sie den Datenlogger ein und verbinden Sie ihn mit "
         "dem PC. Versuchen Sie es dann bitte erneut.",
         "Matériel introuvable!\r\nAllumez le Kelda data logger et connectez-le au PC, SVP. Ensuite, renouvelez la "
         "procédure, SVP."},
        {&rsBtnExit, "&Exit", "&Beenden", "&Quitter"},
        {&rsSearchAllText, "Scan all COM ports for data loggers (complete search).",
         "Alle Comports nach Datenloggern durchsuchen (Vollständige Suche).",
         "Recherche des Kelda data logger dans tous les ports de communication série COM (recherche complète)"},
        {&rsBtnSearchAll, "Se&arch", "S&uchen", "R&echercher"},
        {&rsSearchFastText, "Scan selected COM ports for data loggers (quick search).",
         "Ausgewählten Comports nach Datenloggern durchsuchen (Schnelle Suche).",
         "Recherche des Kelda data logger dans les ports de communications série COM sélectionnés (recherche "
         "rapide)."},
        {&rsBtnSearchFast, "&Search", "&Suchen", "&Rechercher"},
        {&rsSearchListText, "Scan all COM ports for data loggers and display the results as a list (create list).",
         "Alle Comports nach Datenloggern durchsuchen und in einer Liste anzeigen (Liste erstellen).",
         "Recherche des Kelda data logger dans tous les ports de communication série COM et afficher le résultat "
         "dans une liste (créer une liste)."},
        {&rsBtnSearchList, "&Create list", "&Liste erstellen", "&Créer une liste"},
        {&rsNoApplication, "No application selected to start!", "Keine zu startende Applikation ausgewählt !",
         "Aucune application à démarrer n’a été sélectionnée!"},
        {&rsProgramMissing, "Program [%s] not available!", "Programm [%s] nicht vorhanden !",
         "Programme [%s] n’est pas disponible !"},
        {&rsDemoMode, "Demonstration mode", "Demonstrationsmodus", "Mode démonstration"},
        {&rsNoDeviceDemo, "No hardware found!\r\nWould you like to start the demonstration mode ?",
         "Es konnte kein Gerät gefunden werden !\r\nMöchten Sie den Demonstrationsmodus starten ?",
         "Aucun appareil n’a été trouvé !\r\nVoulez-vous démarrer le mode démonstration ?"},
        {nullptr, "", "", ""},
        {&rsPleaseWait, "Please wait ..", "Bitte warten ..", "Veuillez patienter, SVP.."},
        {&rsColumnPort, "COM port", "Serieller Port", "Port de communication série (COM)"},
        {&rsColumnDevice, "Unit", "Gerät", "Appareil"},
        {&rsColumnSerial, "SN", "SN", "SN"},
        {&rsColumnName, "Name", "Name", "Nom"},
        {&rsPortNotOpened, "Cannot open comport !", "Comport kann nicht geöffnet werden !",
         "Impossible d’ouvrir le port de communication série (COM) !"},
        {&rsNoHardware, "No hardware found!", "Es konnte kein Gerät gefunden werden !", "Matériel introuvable !"},
        {&rsBtnRepeat, "&Repeat", "&Wiederholen", "&Renouveler"},
        {&rsBtnBack, "&Back", "&Zurück", "&Retour"},
        {&rsNoStartPermission, "You are not authorized to start this program !",
         "Sie haben keine Berechtigung zum Start dieses Programms !",
         "Vous n’êtes pas autorisé à démarrer ce programme !"},
    };
    // Appended last. Among these rows is one with no string and empty texts, standing where the
    // numbering in FinderTexts.h skips from 42 to 44. The start-permission row switches a string
    // that FinderTexts.h does not declare.
    t.insert(t.end(), std::begin(own), std::end(own));
    return t;
  }();
  return table;
}

}  // namespace tz8::finder
