/*
 * Defines the security windows' resource strings, each holding a built-in text.
 * SecurityLanguageTable builds, once, the language table that gives each string three language
 * texts, and appends these rows after the report engine's captions. The windows read a string
 * through GetLanguageText(rs...). The table refers to each string by address, so the strings are
 * namespace-scope objects that live as long as the program.
 */
#include "SecurityTexts.h"

#include "ReportWindow.h"

namespace tz8::panel {

TResString rsLoginCaption{"Anmeldung"};
TResString rsLoginUser{"Benutzername"};
TResString rsLoginPassword{"Passwort"};
TResString rsUserAdminCaption{"Benutzer - Administration"};
TResString rsUserGroup{"Benutzer"};
TResString rsUserName{"Name"};
TResString rsUserState{"Status"};
TResString rsUserPrivilege{"Privileg"};
TResString rsStateInactive{"inaktiv"};
TResString rsStateActive{"aktiv"};
TResString rsPrivRestricted{"eingeschränkt"};
TResString rsPrivAdmin{"Administrator"};
TResString rsPasswordGroup{"Passwort"};
TResString rsNewPassword{"Neues Passwort"};
TResString rsConfirmPassword{"Bestätigung des Passwortes"};
TResString rsValidityDays{"Passwortgültigkeit (in Tagen)"};
// rsColUser and rsColProgram serve both as grid and report column titles and as the filter menu's
// caption words.
TResString rsColUser{"Benutzer"};
TResString rsColState{"Status"};
TResString rsColPrivilege{"Privileg"};
TResString rsColValidTill{"Passwort gültig bis"};
TResString rsColValidDays{"Gültigkeit in Tagen"};
// rsPrintSettings and rsPrintSetting are separate strings with their own rows; the logbook's print
// menu uses rsPrintSetting.
TResString rsPrintMenu{"Drucken"};
TResString rsPrintSettings{"Einstellungen.."};
TResString rsPrintPreview{"Vorschau.."};
// The "&" marks the keyboard mnemonic in Qt button texts, so each language text carries its own
// "&".
TResString rsClose{"&Schließen"};
TResString rsBtnUserAdmin{"Benutzerverwaltung"};
TResString rsBtnChangePassword{"Passwort ändern"};
TResString rsBtnAuditTrail{"Audittrail"};
// The %s placeholders here and in the later messages are filled by the caller: a date for this
// one, a file name for the "cannot be saved" and "set aside" messages.
TResString rsPwdValidTill{"Passwort ist gültig bis zum %s."};
TResString rsPwdValidUnlimited{"Passwort ist zeitlich unbegrenzt gültig."};
TResString rsAuditCaption{"Audittrail"};
TResString rsColDate{"Datum"};
TResString rsColProgram{"Programm"};
TResString rsColText{"Text"};
TResString rsFilterMenu{"Filter"};
TResString rsFilterAll{"alle"};
TResString rsSelectUser{"Benutzer wählen"};
TResString rsSelectProgram{"Programm wählen"};
TResString rsSelectSN{"SN wählen"};
TResString rsFileMenu{"Datei"};
// rsFileActual and rsFileHistory caption the logbook's two file menu actions, which switch between
// the current trail and an earlier file.
TResString rsFileActual{"aktuell"};
TResString rsFileHistory{"frühere"};
TResString rsPrintSetting{"Einstellung.."};
TResString rsHistoryCaption{"Liste der Audit-Trails"};
// rsOK and rsCancel caption the history dialog's buttons and are set on each opening.
TResString rsOK{"OK"};
TResString rsCancel{"Abbrechen"};
TResString rsUsersNotSaved{"Die Benutzerdatei [%s] kann nicht gespeichert werden !"};
TResString rsAuditNotSaved{"Der Audit-Trail [%s] kann nicht gespeichert werden !"};
TResString rsUsersSetAside{"Die Benutzerdatei war beschädigt und wurde als [%s] beiseitegelegt."};
TResString rsAuditSetAside{"Der Audit-Trail war beschädigt und wurde als [%s] beiseitegelegt."};

// The table is a function-local static built by an immediately invoked lambda. It is created on
// the first call, its initialisation is thread-safe in C++11, and the same vector is returned
// afterwards.
const std::vector<TLanguageRes>& SecurityLanguageTable() {
  static const std::vector<TLanguageRes> table = [] {
    // The report engine's captions are copied in first, so one table serves both the report window
    // and the security windows.
    std::vector<TLanguageRes> t(report::ReportCaptionsTable.begin(), report::ReportCaptionsTable.end());
    // Each row is the string's address, then three language texts. The four message rows take
    // their second text from the string's own BuiltIn() instead of repeating it.
    const TLanguageRes own[] = {
        {&rsLoginCaption, "Login", "Anmeldung", "Connexion"},
        {&rsLoginUser, "User name", "Benutzername", "Nom d’utilisateur"},
        {&rsLoginPassword, "Password", "Passwort", "Mot de passe"},
        {&rsUserAdminCaption, "User administration", "Benutzer - Administration", "Gestion des utilisateurs"},
        {&rsUserGroup, "User", "Benutzer", "Utilisateur"},
        {&rsUserName, "Name", "Name", "Nom"},
        {&rsUserState, "State", "Status", "État"},
        {&rsUserPrivilege, "Privilege", "Privileg", "Privilège"},
        {&rsStateInactive, "inactive", "inaktiv", "inactif"},
        {&rsStateActive, "active", "aktiv", "actif"},
        {&rsPrivRestricted, "restricted", "eingeschränkt", "restreint"},
        {&rsPrivAdmin, "administrator", "Administrator", "administrateur"},
        {&rsPasswordGroup, "Password", "Passwort", "Mot de passe"},
        {&rsNewPassword, "New password", "Neues Passwort", "Nouveau mot de passe"},
        {&rsConfirmPassword, "Confirm password", "Bestätigung des Passwortes", "Confirmer le mot de passe"},
        {&rsValidityDays, "Term of validity (days)", "Passwortgültigkeit (in Tagen)", "Durée de validité (jours)"},
        {&rsColUser, "User", "Benutzer", "Utilisateur"},
        {&rsColState, "State", "Status", "État"},
        {&rsColPrivilege, "Privilege", "Privileg", "Privilège"},
        {&rsColValidTill, "Password valid till", "Passwort gültig bis", "Mot de passe valable jusqu’au"},
        {&rsColValidDays, "Term of validity", "Gültigkeit in Tagen", "Durée de validité"},
        {&rsPrintMenu, "Print", "Drucken", "Imprimer"},
        {&rsPrintSettings, "Settings..", "Einstellungen..", "Paramètres.."},
        {&rsPrintPreview, "Preview..", "Vorschau..", "Aperçu.."},
        {&rsClose, "&Close", "&Schließen", "&Fermer"},
        {&rsBtnUserAdmin, "User administration", "Benutzerverwaltung", "Gestion des utilisateurs"},
        {&rsBtnChangePassword, "Change password", "Passwort ändern", "Changer le mot de passe"},
        {&rsBtnAuditTrail, "Audit trail", "Audittrail", "Audit trail"},
        {&rsPwdValidTill, "Password is valid til %s.", "Passwort ist gültig bis zum %s.",
         "Le mot de passe est valable jusqu’au %s."},
        {&rsPwdValidUnlimited, "Password is valid without limits.", "Passwort ist zeitlich unbegrenzt gültig.",
         "Le mot de passe est valable sans limite."},
        {&rsAuditCaption, "Audit trail", "Audittrail", "Audit trail"},
        {&rsColDate, "Date", "Datum", "Date"},
        {&rsColProgram, "Program", "Programm", "Programme"},
        {&rsColText, "Text", "Text", "Texte"},
        {&rsFilterMenu, "Filter", "Filter", "Filtre"},
        {&rsFilterAll, "all", "alle", "tous"},
        {&rsSelectUser, "Select user", "Benutzer wählen", "Choisir l’utilisateur"},
        {&rsSelectProgram, "Select program", "Programm wählen", "Choisir le programme"},
        {&rsSelectSN, "Select SN", "SN wählen", "Choisir le NS"},
        {&rsFileMenu, "File", "Datei", "Fichier"},
        {&rsFileActual, "actual", "aktuell", "actuel"},
        {&rsFileHistory, "History", "frühere", "Historique"},
        {&rsPrintSetting, "Settings..", "Einstellung..", "Paramètres.."},
        {&rsHistoryCaption, "List of audit trails", "Liste der Audit-Trails", "Liste des audit trails"},
        {&rsOK, "OK", "OK", "OK"},
        {&rsCancel, "Cancel", "Abbrechen", "Annuler"},
        {&rsUsersNotSaved, "The users file [%s] cannot be saved!", rsUsersNotSaved.BuiltIn(),
         "Le fichier des utilisateurs [%s] ne peut pas être enregistré !"},
        {&rsAuditNotSaved, "The audit trail [%s] cannot be saved!", rsAuditNotSaved.BuiltIn(),
         "L’audit trail [%s] ne peut pas être enregistré !"},
        {&rsUsersSetAside, "The users file was damaged and has been set aside as [%s].", rsUsersSetAside.BuiltIn(),
         "Le fichier des utilisateurs était endommagé et a été mis de côté sous [%s]."},
        {&rsAuditSetAside, "The audit trail was damaged and has been set aside as [%s].", rsAuditSetAside.BuiltIn(),
         "L’audit trail était endommagé et a été mis de côté sous [%s]."},
    };
    // The security rows are appended after the report captions, in the order listed above.
    t.insert(t.end(), std::begin(own), std::end(own));
    return t;
  }();
  // The reference stays valid for the whole run, since it points to the static vector.
  return table;
}

}  // namespace tz8::panel
