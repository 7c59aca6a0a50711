#pragma once
// The texts of the CSV converter and its language table.
#include <span>

#include "Language.h"

namespace tz8::csv {

// Status texts of the conversion ("%s": a file name or a number).
extern TResString rsSameFiles, rsInputFailed, rsExtensionFailed, rsOutputFailed, rsBlockRead, rsValuesConverted,
    rsAborted, rsFailed, rsNotADataFile, rsInputDamaged, rsSameSeparators;
// The window.
extern TResString rsStart, rsExit, rsStatus, rsColumnSeparator, rsDecimalSeparator, rsNumberFormat, rsMissingNumber,
    rsTimeColumns, rsDateFormat, rsTimeFormat, rsFileExtension, rsSave, rsSystemSetting, rsByTemplate, rsComplete,
    rsSettings, rsEmpty, rsLeaveValidated;
// The six time-column choices.
extern TResString rsTimeColumn0, rsTimeColumn1, rsTimeColumn2, rsTimeColumn3, rsTimeColumn4, rsTimeColumn5;

// The converter's own entries of the program's language table (the window adds the common ones).
std::span<const TLanguageRes> OwnLanguageTexts();

// A text with its "%s" replaced.
QString FormatText(const TResString& text, const QString& arg);

}  // namespace tz8::csv
