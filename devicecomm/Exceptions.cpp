/*
 * Builds EKelda's messages, defines the German default texts of the error codes with their
 * three-language table, and maps a code to its text. SetLastExceptionText and GetLastExceptionText
 * share one string under a mutex, and GetDeviceErrorText appends that string when a code has no
 * text of its own. RunCatching wraps a body so that any exception comes back as a code and a
 * message instead of propagating.
 */
#include "Exceptions.h"

#include <mutex>

namespace tz8 {

EKelda::EKelda(int iException) : iException(iException) {}

// FWhat keeps a UTF-8 copy of the message inside the object, so the pointer that what() returns
// stays valid for as long as the exception lives.
EKelda::EKelda(int iException, const QString& sMsg) : iException(iException), FMessage(sMsg), FWhat(sMsg.toUtf8()) {}

// The number becomes the message in decimal: EKelda(5, 17) carries the message "17".
EKelda::EKelda(int iException, int iInfo) : EKelda(iException, QString::number(iInfo)) {}

// Each record holds the German text; ExceptionTextsTable below links each record to its English,
// German and French texts.
TResString rsDevErr2{"Kann seriellen Port nicht öffnen !"};
TResString rsDevErr3{"Abbruch durch Anwender"};
TResString rsDevErr4{"Unbekannter Befehl"};
TResString rsDevErr5{"Fehler beim Lesen/Schreiben des seriellen Ports !"};
TResString rsDevErr6{"Keine Module vorhanden !"};
TResString rsDevErr7{"Die Datenaufzeichnung ist aktiv !\r\nBitte stoppen Sie zuerst die Datenaufzeichnung !"};
TResString rsDevErr8{
    "Während des Auslesens wurde ein Record gestartet.\r\nDie gelesenen Daten sind u.U. nicht gültig !"};
TResString rsDevErr9{"Der Logger ist nicht initialisiert !"};
TResString rsDevErr10{"Der Logger kennt die angeforderte Funktion nicht !"};
TResString rsDevErr11{"Das Basismodul des Loggers ist nicht verfügbar !"};
TResString rsDevErr12{"Der Logger konnte noch nicht antworten !"};
TResString rsDevErr13{"Der Logger erhielt falsche Parameter !"};
TResString rsDevErr14{"Der Logger meldet eine unbekannte Exception !"};
TResString rsDevErr15{"Der Logger meldet eine Exception !"};
TResString rsDevErr20{"Keine Records vorhanden !"};
TResString rsDevErr22{
    "Der Logger befindet sich im Konfigurations-Modus.\r\nBitte schalten Sie den Logger aus und wieder ein."};
TResString rsDevErr30{"Unbekannte Modulversion !\r\nBitte installieren Sie die aktuelle Logger-Software."};
TResString rsDevErr31{"Falsches Password !\r\nBitte versuchen Sie es erneut."};
TResString rsDevErr32{"Es kann kein Logger Ventiltester detektiert werden !"};
TResString rsDevErr41{"Fehler beim Formatieren !"};
TResString rsDevErr42{
    "Der angeschlossene Logger besitzt eine andere Serienummer !\r\nBitte lesen Sie denLogger neu ein !"};
TResString rsDevErr43{
    "Der angeschlossene Logger besitzt eine andere Struktur !\r\nBitte lesen Sie den Logger neu ein !"};
TResString rsDevErrGeneric{"Es ist die Exception %d aufgetreten !"};

// Each row holds the record, then the English, German and French text. There are 23 rows, one for
// each record declared above, including the generic line whose "%d" is filled in later.
const std::array<TLanguageRes, 23> ExceptionTextsTable = {{
    {&rsDevErr2, "Cannot open serial port!", "Kann seriellen Port nicht öffnen !",
     "Impossible d’ouvrir le port série !"},
    {&rsDevErr3, "Cancelled by user", "Abbruch durch Anwender", "Annulation générée par l’utilisateur"},
    {&rsDevErr4, "Unknown command", "Unbekannter Befehl", "Commande inconnue"},
    {&rsDevErr5, "Error when reading/writing to serial port!", "Fehler beim Lesen/Schreiben des seriellen Ports !",
     "Erreur à la lecture/enregistrement du port série !"},
    {&rsDevErr6, "No modules connected!", "Keine Module vorhanden !", "Aucun module connecté !"},
    {&rsDevErr7, "Record is active!\r\nPlease close record first.",
     "Die Datenaufzeichnung ist aktiv !\r\nBitte stoppen Sie zuerst die Datenaufzeichnung !",
     "L’enregistrement des données est actif !\r\nFermez d’abord l’enregistrement des données, SVP!"},
    {&rsDevErr8, "A record has been started during reading.\r\nThe retrieved data may be invalid!",
     "Während des Auslesens wurde ein Record gestartet.\r\nDie gelesenen Daten sind u.U. nicht gültig !",
     "Pendant la lecture, il a eu démarrage d’un enregistrement de données.\r\nIl se peut que les données soient "
     "erronées !"},
    {&rsDevErr9, "The Logger is not initialised!", "Der Logger ist nicht initialisiert !",
     "Le Kelda n’a pas été initialisé !"},
    {&rsDevErr10, "The Logger does not recognise the requested function!",
     "Der Logger kennt die angeforderte Funktion nicht !", "Le Kelda ne reconnaît pas l’application requise !"},
    {&rsDevErr11, "The Logger basis module is not available!", "Das Basismodul des Loggers ist nicht verfügbar !",
     "Le module de base Kelda n’est pas disponible !"},
    {&rsDevErr12, "The Logger could not answer!", "Der Logger konnte noch nicht antworten !",
     "Le Kelda n’a pas encore pu répondre !"},
    {&rsDevErr13, "The Logger is receiving false parameters!", "Der Logger erhielt falsche Parameter !",
     "Le Kelda a reçu des paramètres erronés !"},
    {&rsDevErr14, "The Logger is reporting an unknown Fatal Exception!",
     "Der Logger meldet eine unbekannte Exception !", "Le Kelda signale une exception fatale inconnue!"},
    {&rsDevErr15, "The Logger is reporting an exception!", "Der Logger meldet eine Exception !",
     "Le Kelda signale une exception !"},
    {&rsDevErr20, "No records available!", "Keine Records vorhanden !",
     "Aucun enregistrement de données n’est disponible !"},
    {&rsDevErr22, "The Logger is in configuration mode.\r\nPlease turn the Logger off and then on again.",
     "Der Logger befindet sich im Konfigurations-Modus.\r\nBitte schalten Sie den Logger aus und wieder ein.",
     "Le Kelda est en mode de configuration.\r\nÉteignez le Kelda et ensuite rallumez-le, SVP."},
    {&rsDevErr30, "Unknown module version!\r\nPlease install updated Logger software.",
     "Unbekannte Modulversion !\r\nBitte installieren Sie die aktuelle Logger-Software.",
     "Version de module inconnue !\r\nInstallez la nouvelle version du logiciel Kelda, SVP !"},
    {&rsDevErr31, "Wrong password!\r\nPlease try again.", "Falsches Password !\r\nBitte versuchen Sie es erneut.",
     "Mot de passe incorrect !\r\nRecommencez, SVP!"},
    {&rsDevErr32, "No Logger valve tester is detected !", "Es kann kein Logger Ventiltester detektiert werden !",
     "Aucun testeur de valve Kelda n’a pu être détecté !"},
    {&rsDevErr41, "Error during formatting!", "Fehler beim Formatieren !", "Erreur pendant le formatage !"},
    {&rsDevErr42, "Logger has other serial number !\r\nPlease read Logger first !",
     "Der angeschlossene Logger besitzt eine andere Serienummer !\r\nBitte lesen Sie denLogger neu ein !",
     "Kelda porte  un numéro de série différent !\r\nRenouvelez la lecture du Kelda, SVP !"},
    {&rsDevErr43, "Logger has an other structure !\r\nPlease read Logger first !",
     "Der angeschlossene Logger besitzt eine andere Struktur !\r\nBitte lesen Sie den Logger neu ein !",
     "Kelda a une structure différente !\r\nRenouvelez la lecture du Kelda, SVP !"},
    {&rsDevErrGeneric, "Fatal Exception %d has occurred!", "Es ist die Exception %d aufgetreten !",
     "L’exception fatale %d s’est produite !"},
}};

namespace {

// A mutex guards the string because the text can be set in one thread and read in another; both
// accessors copy the QString under the lock.
std::mutex gLastExceptionMutex;
QString gLastExceptionText;

// Codes without a case, such as 1, 16 or 40, give nullptr, and the caller then builds the generic
// line. Code 21 shares code 3's text.
const TResString* CodeText(int code) {
  switch (code) {
    case 2:
      return &rsDevErr2;
    case 3:
      return &rsDevErr3;
    case 4:
      return &rsDevErr4;
    case 5:
      return &rsDevErr5;
    case 6:
      return &rsDevErr6;
    case 7:
      return &rsDevErr7;
    case 8:
      return &rsDevErr8;
    case 9:
      return &rsDevErr9;
    case 10:
      return &rsDevErr10;
    case 11:
      return &rsDevErr11;
    case 12:
      return &rsDevErr12;
    case 13:
      return &rsDevErr13;
    case 14:
      return &rsDevErr14;
    case 15:
      return &rsDevErr15;
    case 20:
      return &rsDevErr20;
    case 21:
      // Code 21 shows the same text as code 3.
      return &rsDevErr3;
    case 22:
      return &rsDevErr22;
    case 30:
      return &rsDevErr30;
    case 31:
      return &rsDevErr31;
    case 32:
      return &rsDevErr32;
    case 41:
      return &rsDevErr41;
    case 42:
      return &rsDevErr42;
    case 43:
      return &rsDevErr43;
    default:
      return nullptr;
  }
}

// Replaces every "%d" in the language text with the decimal code: code 16 yields the generic line
// with "16" in place of the placeholder.
QString GenericLine(int code) {
  return GetLanguageText(rsDevErrGeneric).replace(QStringLiteral("%d"), QString::number(code));
}

}  // namespace

QString GetDeviceErrorText(int code) {
  // A code listed in CodeText gives only its own language text; the last exception text is not
  // added.
  if (const TResString* text = CodeText(code)) return GetLanguageText(*text);
  // Code 16, for example, has no text of its own: the result is the generic line with 16, then LF
  // CR, then the stored last exception text, which may be empty.
  return GenericLine(code) + QStringLiteral("\n\r") + GetLastExceptionText();
}

// Always uses code 0 in the generic line, followed by two LF CR pairs and the given text.
QString GetGeneralErrorText(const QString& text) { return GenericLine(0) + QStringLiteral("\n\r\n\r") + text; }

QString GetLastExceptionText() {
  std::lock_guard lock(gLastExceptionMutex);
  return gLastExceptionText;
}

void SetLastExceptionText(const QString& text) {
  std::lock_guard lock(gLastExceptionMutex);
  gLastExceptionText = text;
}

// The catch order matters: EKelda derives from std::exception, so it must be caught first or its
// code would be lost and reported as 0.
std::optional<TCaughtException> RunCatching(const std::function<void()>& body) {
  try {
    body();
    // An empty optional means the body finished without an exception.
    return std::nullopt;
  } catch (const EKelda& e) {
    return TCaughtException{e.iException, e.Message()};
  } catch (const std::exception& e) {
    // Any other standard exception has no code, so it becomes code 0 with the UTF-8 text of
    // what().
    return TCaughtException{0, QString::fromUtf8(e.what())};
  } catch (...) {
    // Anything that is not a std::exception still gives code 0, so nothing escapes the call.
    return TCaughtException{0, QStringLiteral("Unknown exception")};
  }
}

}  // namespace tz8
