#pragma once
// The texts of the concatenation tool. The window builds the language table from them (LanguageTable.h).
#include <span>

#include "Language.h"

namespace tz8::concat {

// The product word and the version prefix of the shared units.
extern TResString rsProductWord, rsVersionPrefix;
// The window.
extern TResString rsAdd, rsDeleteAll, rsDeleteLine, rsBrowse, rsSort, rsStart, rsStop, rsTwoHours, rsFile, rsNumber,
    rsSelectSources, rsSelectDestination, rsCalculate;
// Status texts ("%s": a block number or a file name).
extern TResString rsSuccess, rsBlockRead, rsBlockWritten, rsAborted, rsCannotOpen, rsTooFewFiles, rsTimeOverlap,
    rsNoData, rsError, rsLeaveValidated, rsInputDamaged, rsWriteFailed;

// The product word and version prefix (the entries after the common dialogs' texts).
std::span<const TLanguageRes> HeadLanguageTexts();
// The tool's own entries, in table order.
std::span<const TLanguageRes> OwnLanguageTexts();

// A text with its "%s" replaced.
QString FormatText(const TResString& text, const QString& arg);

}  // namespace tz8::concat
