#include "Language.h"

#include "FormatSettings.h"

#include <atomic>

namespace tz8 {
namespace {
std::atomic<int> gCurrentLanguage{-1};
}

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

int SetLanguage(std::span<const TLanguageRes> table, int language) {
  const int lang = GetLanguageIndex(language);
  gCurrentLanguage = lang;
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    const char* text = lang == cLANG_GERMAN ? it->DEU : lang == cLANG_ENGLISH ? it->ENG : it->FRA;
    SetResStringText(it->PTR, text);
  }
  SetFixedFormats();
  return lang;
}

}  // namespace tz8
