/*
 * Defines the standard caption resources, each starting with its German text, and a table pairing
 * each resource's address with its English, German and French texts, in that column order.
 */
#include "StandardCaptions.h"

namespace tz8 {

// The Btn and Msg groups share the texts of their common buttons, and Abort uses Cancel's German
// and French words, differing only by the '&' mark.
TResString rsBtnOK{"OK"}, rsBtnCancel{"Abbrechen"}, rsBtnYes{"&Ja"}, rsBtnNo{"&Nein"}, rsBtnHelp{"&Hilfe"},
    rsBtnClose{"&Schließen"}, rsBtnIgnore{"&Ignorieren"}, rsBtnRetry{"&Wiederholen"}, rsBtnAbort{"&Abbrechen"},
    rsBtnAll{"&Alle"};
TResString rsMsgWarning{"Warnung"}, rsMsgError{"Fehler"}, rsMsgInformation{"Informationen"},
    rsMsgConfirm{"Bestätigung"};
// Only the message group has the to-all captions.
TResString rsMsgYes{"&Ja"}, rsMsgNo{"&Nein"}, rsMsgOK{"OK"}, rsMsgCancel{"Abbrechen"}, rsMsgHelp{"&Hilfe"},
    rsMsgAbort{"&Abbrechen"}, rsMsgRetry{"&Wiederholen"}, rsMsgIgnore{"&Ignorieren"}, rsMsgAll{"&Alle"},
    rsMsgNoToAll{"&Alle Nein"}, rsMsgYesToAll{"A&lle Ja"};

// The size 25 must match the entry count: fewer initializers would leave trailing entries
// value-initialized, with null resource pointers and no compile error, while more would not
// compile.
const std::array<TLanguageRes, 25> StandardCaptionsTable = {{
    {&rsBtnOK, "OK", "OK", "OK"},
    {&rsBtnCancel, "Cancel", "Abbrechen", "Annuler"},
    {&rsBtnYes, "&Yes", "&Ja", "&Oui"},
    {&rsBtnNo, "&No", "&Nein", "&Non"},
    {&rsBtnHelp, "&Help", "&Hilfe", "&Aide"},
    {&rsBtnClose, "&Close", "&Schließen", "&Fermer"},
    {&rsBtnIgnore, "&Ignore", "&Ignorieren", "&Ignorer"},
    {&rsBtnRetry, "&Retry", "&Wiederholen", "&Renouveler"},
    {&rsBtnAbort, "&Abort", "&Abbrechen", "&Annuler"},
    {&rsBtnAll, "&All", "&Alle", "&Tout"},
    {&rsMsgWarning, "Warning", "Warnung", "Avertissement"},
    {&rsMsgError, "Error", "Fehler", "Erreur"},
    {&rsMsgInformation, "Information", "Informationen", "Information"},
    {&rsMsgConfirm, "Confirm", "Bestätigung", "Confirmer"},
    {&rsMsgYes, "&Yes", "&Ja", "&Oui"},
    {&rsMsgNo, "&No", "&Nein", "&Non"},
    {&rsMsgOK, "OK", "OK", "OK"},
    {&rsMsgCancel, "Cancel", "Abbrechen", "Annuler"},
    {&rsMsgHelp, "&Help", "&Hilfe", "&Aide"},
    {&rsMsgAbort, "&Abort", "&Abbrechen", "&Annuler"},
    {&rsMsgRetry, "&Retry", "&Wiederholen", "&Renouveler"},
    {&rsMsgIgnore, "&Ignore", "&Ignorieren", "&Ignorer"},
    {&rsMsgAll, "&All", "&Alle", "&Tout"},
    {&rsMsgNoToAll, "N&o to All", "&Alle Nein", "N&on pour tout"},
    {&rsMsgYesToAll, "Yes to &All", "A&lle Ja", "Oui pour &tout"},
}};

}  // namespace tz8
