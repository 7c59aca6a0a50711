/*
 * Holds the calculated-curves tool's user-visible texts and their translations. Each TResString is
 * defined with its German default. The two tables pair each of those objects with English, German
 * and French texts, in that order. The tables are reachable only through HeadLanguageTexts and
 * OwnLanguageTexts, so a language switch elsewhere can rewrite the objects. FormatText reads
 * whichever text is current and fills in its "%s" placeholder.
 */
#include "CalcTexts.h"

namespace tz8::calc {

// These head texts take their defaults from the same German strings as the middle column of
// cHeadTexts. A changed default belongs in both places.
TResString rsProductWord{"LOG"};
TResString rsVersionPrefix{"V"};
TResString rsModul{"Modul"};
TResString rsSensor{"Sensor"};
TResString rsUnit{"Einheit"};

// These defaults repeat the German column of cOwnTexts. A text used before any language is applied
// shows this German wording.
TResString rsTemplate{"Vorlage"};
TResString rsTemplateRead{"Lesen"};
TResString rsTemplateWrite{"Schreiben"};
TResString rsDeleteCurves{"Löschen der zu schreibenden Kurve"};
TResString rsHelp{"Hilfe"};
TResString rsReadCurves{"gelesene Kurven"};
TResString rsWriteCurves{"zu schreibende Kurven"};
TResString rsCurve{"Kurve"};
TResString rsFormula{"Berechnungsformel"};
TResString rsOpen{"Öffnen"};
TResString rsCalculate{"Berechnen"};
TResString rsStatus{"Status:"};
TResString rsCancel{"Abbrechen"};
TResString rsExit{"Beenden"};
TResString rsAborted{"Abbruch.."};
TResString rsCalcOk{"Berechnung erfolgreich durchgeführt.."};
TResString rsFileOpened{"Datei geöffnet.."};
// The "%s" here is filled through FormatText with an error count. With "2" and the German text
// current, this reads "Berechnung mit 2 Fehler(n) durchgeführt..".
TResString rsCalcWithErrors{"Berechnung mit %s Fehler(n) durchgeführt.."};
// The block, value and block messages below carry a number for "%s". They match the read, point
// and write progress counts that the calculation posts.
TResString rsBlockRead{"Block %s wird gelesen.."};
TResString rsValueCalc{"Wert %s wird berechnet.."};
TResString rsBlockWritten{"Block %s wird geschrieben.."};
// Here "%s" names a curve. Any identifier passed in stands as given.
TResString rsFormulaError{"Formel-Fehler in Kurve %s"};
TResString rsVariableError{"Variablen-Fehler in Kurve %s"};
TResString rsHelpCaption{"Hilfe"};
TResString rsClose{"Schliessen"};

// Each help text is built from adjacent string literals, which the compiler joins into one
// constant. The macro lets the same German text serve both as the default of rsHelpText and as the
// German column of its table row.
#define HELP_DE                                                                                                      \
  "Calc: Programm zur Berechnung neuer Kurven aus vorhandenen Kurven\n"                                              \
  "\n"                                                                                                               \
  "1. Datei öffnen (Öffnen).\n"                                                                                    \
  "2. Die gewünschten Kurven mit der Maus aus den gelesenen Kurven zu den zu schreibenden Kurven ziehen.\n"         \
  "3. Die zu schreibenden Kurven anpassen (Modul, Sensor, Einheit, Berechnungsformel); sie können als Vorlage "     \
  "gespeichert werden (Vorlage - Schreiben).\n"                                                                      \
  "4. Berechnen und die neue Datei speichern (Berechnen).\n"                                                         \
  "\n"                                                                                                               \
  "Die Großbuchstaben (A, B, C, ..., A0, A1, ...) verbinden die zu schreibenden Kurven mit den gelesenen Kurven.\n" \
  "\n"                                                                                                               \
  "Operatoren:\n"                                                                                                    \
  "  +  -  *  /\n"                                                                                                   \
  "  ^  Potenz, z.B. x^2 (für x^y besser exp(y*ln(x)) schreiben)\n"                                                 \
  "Klammern:\n"                                                                                                      \
  "  ( )\n"                                                                                                          \
  "Funktionen:\n"                                                                                                    \
  "  sqrt, ln, exp, abs, sgn, cos, sin, tan, ctg, arcsin, arccos, arctan, arcctg,\n"                                 \
  "  sinh, cosh, tanh, ctgh, toggleSign\n"

// The English help repeats the German steps, operators and function list. A function added to the
// formula language has to be listed in all three help texts.
#define HELP_EN                                                                                               \
  "Calc: program for calculating new curves from existing curves\n"                                           \
  "\n"                                                                                                        \
  "1. Open the file (Open).\n"                                                                                \
  "2. Drag the wanted curves with the mouse from the imported curves to the curves to be plotted.\n"          \
  "3. Adjust the curves to be plotted (module, sensor, unit, formula); they can be saved as a template "      \
  "(Template - Write).\n"                                                                                     \
  "4. Calculate and save the new file (Calculate).\n"                                                         \
  "\n"                                                                                                        \
  "The capital letters (A, B, C, ..., A0, A1, ...) link the curves to be plotted with the imported curves.\n" \
  "\n"                                                                                                        \
  "Operators:\n"                                                                                              \
  "  +  -  *  /\n"                                                                                            \
  "  ^  power, e.g. x^2 (for x^y better write exp(y*ln(x)))\n"                                                \
  "Brackets:\n"                                                                                               \
  "  ( )\n"                                                                                                   \
  "Functions:\n"                                                                                              \
  "  sqrt, ln, exp, abs, sgn, cos, sin, tan, ctg, arcsin, arccos, arctan, arcctg,\n"                          \
  "  sinh, cosh, tanh, ctgh, toggleSign\n"

// The French help follows the same layout as the other two. Its step 3 names the template buttons
// with the French words used for rsTemplate and rsTemplateWrite in cOwnTexts.
#define HELP_FR                                                                                                   \
  "Calc : programme de calcul de nouvelles courbes à partir de courbes existantes\n"                             \
  "\n"                                                                                                            \
  "1. Ouvrir le fichier (Ouvrir).\n"                                                                              \
  "2. Faire glisser avec la souris les courbes voulues des courbes enregistrées vers les courbes à "            \
  "enregistrer.\n"                                                                                                \
  "3. Adapter les courbes à enregistrer (module, capteur, unité, formule) ; elles peuvent être enregistrées " \
  "comme modèle (Modèle - Enregistrer).\n"                                                                      \
  "4. Calculer et enregistrer le nouveau fichier (Calculer).\n"                                                   \
  "\n"                                                                                                            \
  "Les lettres majuscules (A, B, C, ..., A0, A1, ...) relient les courbes à enregistrer aux courbes lues.\n"     \
  "\n"                                                                                                            \
  "Opérateurs :\n"                                                                                               \
  "  +  -  *  /\n"                                                                                                \
  "  ^  puissance, p.ex. x^2 (pour x^y, écrire plutôt exp(y*ln(x)))\n"                                          \
  "Parenthèses :\n"                                                                                              \
  "  ( )\n"                                                                                                       \
  "Fonctions :\n"                                                                                                 \
  "  sqrt, ln, exp, abs, sgn, cos, sin, tan, ctg, arcsin, arccos, arctan, arcctg,\n"                              \
  "  sinh, cosh, tanh, ctgh, toggleSign\n"

// The help text starts out German like the other defaults. Its English and French forms exist only
// in the last row of cOwnTexts.
TResString rsHelpText{HELP_DE};

// The four error texts come before the anonymous namespace like the rest but are listed first in
// cOwnTexts. Their "%s" takes a file name, and rsSameFiles has no placeholder.
TResString rsSameFiles{"Eingabe- und Ausgabedatei müssen verschieden sein !"};
TResString rsInputDamaged{"Datei [%s] ist beschädigt !"};
TResString rsNoDataFile{"Datei [%s] ist keine Datendatei !"};
TResString rsOutputFailed{"Datei [%s] kann nicht geschrieben werden !"};

namespace {

// Each row is the address of the text object followed by its English, German and French strings.
// The product word and version prefix are identical in all three.
const TLanguageRes cHeadTexts[] = {
    {&rsProductWord, "LOG", "LOG", "LOG"},   {&rsVersionPrefix, "V", "V", "V"},
    {&rsModul, "Module", "Modul", "Module"}, {&rsSensor, "Sensor", "Sensor", "Capteur"},
    {&rsUnit, "Unit", "Einheit", "Unité"},
};

// The rows hold the object's address rather than a copy, so a language table built on this span
// can reach and rewrite the global objects defined above. Each object should appear in only one
// row. The order of the rows has no effect on which text an object receives.
const TLanguageRes cOwnTexts[] = {
    {&rsSameFiles, "Input and output files must be different !", "Eingabe- und Ausgabedatei müssen verschieden sein !",
     "Les fichiers d’entrée et de sortie doivent être différents !"},
    {&rsInputDamaged, "File [%s] is damaged !", "Datei [%s] ist beschädigt !", "Le fichier [%s] est endommagé !"},
    {&rsNoDataFile, "File [%s] is no data file !", "Datei [%s] ist keine Datendatei !",
     "Le fichier [%s] n’est pas un fichier de données !"},
    {&rsOutputFailed, "Cannot write file [%s] !", "Datei [%s] kann nicht geschrieben werden !",
     "Impossible d’écrire le fichier [%s] !"},
    {&rsTemplate, "Template", "Vorlage", "Modèle"},
    {&rsTemplateRead, "Read", "Lesen", "Lecture"},
    {&rsTemplateWrite, "Write", "Schreiben", "Enregistrer"},
    {&rsDeleteCurves, "Delete plotted curve", "Löschen der zu schreibenden Kurve", "Effacer la courbe à enregistrer"},
    {&rsHelp, "Help", "Hilfe", "Aide"},
    {&rsReadCurves, "imported curves", "gelesene Kurven", "Courbes enregistrées"},
    {&rsWriteCurves, "curves to be plotted", "zu schreibende Kurven", "Courbes à enregistrer"},
    {&rsCurve, "Curve", "Kurve", "Courbes"},
    {&rsFormula, "Formula", "Berechnungsformel", "Formule de calcul"},
    {&rsOpen, "Open", "Öffnen", "Ouvrir"},
    {&rsCalculate, "Calculate", "Berechnen", "Calculer"},
    {&rsStatus, "State:", "Status:", "État :"},
    {&rsCancel, "Cancel", "Abbrechen", "Annuler"},
    {&rsExit, "Exit", "Beenden", "Quitter"},
    {&rsAborted, "Aborted..", "Abbruch..", "Annuler.."},
    {&rsCalcOk, "Calculation completed successfully..", "Berechnung erfolgreich durchgeführt..",
     "Calcul effectué avec succès.."},
    {&rsFileOpened, "File opened..", "Datei geöffnet..", "Fichier ouvert.."},
    {&rsCalcWithErrors, "Calculation completed with %s error(s) ..", "Berechnung mit %s Fehler(n) durchgeführt..",
     "Calcul effectué avec %s erreur(s) .."},
    {&rsBlockRead, "Reading block %s..", "Block %s wird gelesen..", "Lecture du bloc %s en cours.."},
    {&rsValueCalc, "Calculating value %s..", "Wert %s wird berechnet..", "Calcul de valeur %s en cours.."},
    {&rsBlockWritten, "Writing block %s..", "Block %s wird geschrieben..", "Enregistrement du bloc %s en cours.."},
    {&rsFormulaError, "Formula error in curve %s", "Formel-Fehler in Kurve %s", "Erreur de formule sur courbe %s"},
    {&rsVariableError, "Variable error in curve %s", "Variablen-Fehler in Kurve %s",
     "Erreur de variable sur courbe %s"},
    {&rsHelpCaption, "Help", "Hilfe", "Aide"},
    {&rsClose, "Close", "Schliessen", "Fermer"},
    {&rsHelpText, HELP_EN, HELP_DE, HELP_FR},
};

}  // namespace

// The span wraps the static array with its size deduced at compile time. It stays valid for the
// whole run because the array has static storage.
std::span<const TLanguageRes> HeadLanguageTexts() { return cHeadTexts; }
// This is the same as HeadLanguageTexts but for the tool's own texts. The window's language table
// combines both spans with the common blocks.
std::span<const TLanguageRes> OwnLanguageTexts() { return cOwnTexts; }

// GetLanguageText supplies whichever translation is current. QString::replace then substitutes
// every "%s" in it with arg. A text without "%s" comes back unchanged, and an empty arg simply
// removes the placeholder. For example, rsInputDamaged with arg "a.dat" and English current gives
// "File [a.dat] is damaged !".
QString FormatText(const TResString& text, const QString& arg) {
  return GetLanguageText(text).replace(QLatin1String("%s"), arg);
}

}  // namespace tz8::calc
