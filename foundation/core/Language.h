#pragma once
// Language switching. Every translatable text is a TResString holding its built-in (German) text; a program's
// language table names each record with its English, German and French texts, and one SetLanguage call
// redirects every record to the chosen language. Texts are fetched through GetLanguageText.
#include <QLocale>
#include <QString>
#include <span>

namespace tz8 {

// A translatable text ("resource string"): the built-in text and the translation in force.
// Records are global objects with static lifetime; the texts they point to must live as long.
class TResString {
 public:
  constexpr explicit TResString(const char* builtIn) : FBuiltIn(builtIn), FCurrent(builtIn) {}
  TResString(const TResString&) = delete;
  TResString& operator=(const TResString&) = delete;

  const char* BuiltIn() const { return FBuiltIn; }
  const char* Current() const { return FCurrent; }

 private:
  friend void SetResStringText(TResString* record, const char* text);
  const char* FBuiltIn;  // UTF-8
  const char* FCurrent;  // UTF-8; changed only by SetResStringText
};

// One entry of a language table (field order as in every program's table).
struct TLanguageRes {
  TResString* PTR;  // may be null: the entry is skipped
  const char* ENG;
  const char* DEU;
  const char* FRA;
};

// Language numbers as stored in the setting Language.
constexpr int cLANG_GERMAN = 0;
constexpr int cLANG_ENGLISH = 1;
constexpr int cLANG_FRENCH = 2;

// Switches every record of the table (from its last entry down to the first) to one language, switches the chart
// texts (through the chart language hook) and sets the fixed formats; returns the language used (0, 1 or 2). Any
// other value than 0..2 means the system's language. The second form applies the entries 0..lastIndex only.
int SetLanguage(std::span<const TLanguageRes> table, int language);
int SetLanguage(std::span<const TLanguageRes> table, int lastIndex, int language);

// The chart component registers here how its own texts (axes, legend, editor, messages) follow a language switch;
// SetLanguage calls it with the language used. Null: nothing to switch.
using TChartLanguageHook = void (*)(int language);
void SetChartLanguageHook(TChartLanguageHook hook);

// 0, 1 or 2 for those values; for any other value the system language: German -> 0, French -> 2, else 1.
int GetLanguageIndex(int language);
int GetLanguageIndex(int language, QLocale::Language systemLanguage);

// The language in force: -1 before the first SetLanguage, then 0, 1 or 2.
int GetActiveLanguage();

QString GetLanguageText(const TResString& record);

// Redirects one record to a text (UTF-8, static lifetime); a null record is ignored.
void SetResStringText(TResString* record, const char* text);

// Fixes the program's date, time and number formats (FormatSettings()) independently of the user's locale: dates
// "yyyy-MM-dd", times "HH:mm:ss" and "HH:mm", date separator "-", time separator ":", decimal separator "."; month
// and day names stay those of the user's language.
void SetFixedFormats();

}  // namespace tz8
