#pragma once
// The texts of the cutter. The window builds the language table from them (LanguageTable.h).
#include <span>

#include "Language.h"

namespace tz8::cutter {

// Status texts of the two passes ("%s": a file name or a number).
extern TResString rsSameFiles, rsInputFailed, rsOutputFailed, rsBlockRead, rsValuesCut, rsAborted, rsFailed,
    rsValuesRead;
// The window.
extern TResString rsContinue, rsExit, rsStart, rsStatus, rsFirstTime, rsLastTime, rsStartTime, rsModule, rsSensor,
    rsUnit, rsLeaveValidated;
// A time or count argument of the command line that is no number ("%s": the argument).
extern TResString rsNoFloat, rsNoInteger;
// The product word and the version prefix of the shared units.
extern TResString rsProductWord, rsVersionPrefix;

// The cutter's own entries of the language table, in table order (the window adds the common ones).
std::span<const TLanguageRes> OwnLanguageTexts();
// The two entries after the common dialogs' texts: the product word and the version prefix.
std::span<const TLanguageRes> VersionTexts();
// The entries added after the table's designed end: the two command-line number errors.
std::span<const TLanguageRes> ArgumentTexts();

// A text with its "%s" replaced.
QString FormatText(const TResString& text, const QString& arg);

}  // namespace tz8::cutter
