/*
 * Keeps the language in force and the chart hook in atomics. SetLanguage works in a fixed order:
 * it resolves the index, stores it, redirects the table's records from the last entry down to the
 * first, calls the hook, then fixes the formats.
 */
#include "Language.h"

#include <algorithm>
#include <atomic>

#include "FormatSettings.h"

namespace tz8 {
namespace {
std::atomic<int> gCurrentLanguage{-1};
std::atomic<TChartLanguageHook> gChartLanguageHook{nullptr};
}  // namespace

void SetChartLanguageHook(TChartLanguageHook hook) { gChartLanguageHook = hook; }

int GetLanguageIndex(int language, QLocale::Language systemLanguage) {
  if (language >= 0 && language <= 2) return language;
  if (systemLanguage == QLocale::German) return cLANG_GERMAN;
  if (systemLanguage == QLocale::French) return cLANG_FRENCH;
  return cLANG_ENGLISH;
}

int GetLanguageIndex(int language) { return GetLanguageIndex(language, QLocale::system().language()); }

int GetActiveLanguage() { return gCurrentLanguage.load(); }

QString GetLanguageText(const TResString& record) { return QString::fromUtf8(record.Current()); }

void SetResStringText(TResString* record, const char* text) {
  if (record == nullptr || text == nullptr) return;
  record->FCurrent = text;
}

void SetFixedFormats() {
  // The program's own conversions: ISO-like dates and times, "." for decimals; names stay the user's language.
  FormatSettings() = TFormatSettings::Fixed(QLocale::system());
  // Every conversion that goes through a default-constructed QLocale writes "." too.
  QLocale::setDefault(QLocale::c());
}

int SetLanguage(std::span<const TLanguageRes> table, int lastIndex, int language) {
  const int lang = GetLanguageIndex(language);
  gCurrentLanguage = lang;
  // Caps lastIndex at the table's last entry: with three entries and lastIndex 10 the loop starts
  // at 2; an empty table gives -1 and redirects nothing.
  const int last = std::min(lastIndex, int(table.size()) - 1);
  for (int i = last; i >= 0; --i) {
    const TLanguageRes& e = table[size_t(i)];
    // Any index other than 0 or 1 takes the French text. A null text leaves that record's previous
    // text in place.
    const char* text = lang == cLANG_GERMAN ? e.DEU : lang == cLANG_ENGLISH ? e.ENG : e.FRA;
    SetResStringText(e.PTR, text);
  }
  if (TChartLanguageHook hook = gChartLanguageHook) hook(lang);
  SetFixedFormats();
  return lang;
}

int SetLanguage(std::span<const TLanguageRes> table, int language) {
  return SetLanguage(table, int(table.size()) - 1, language);
}

}  // namespace tz8
