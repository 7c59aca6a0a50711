#pragma once
// The texts of the calculated-channels tool and its language table.
#include <span>

#include "Language.h"

namespace tz8::calc {

// The product word and the version prefix of the window title.
extern TResString rsProductWord, rsVersionPrefix;
// The column headers the grids share with the display-settings labels.
extern TResString rsModul, rsSensor, rsUnit;
// The tool's own texts ("%s": a number).
extern TResString rsTemplate, rsTemplateRead, rsTemplateWrite, rsDeleteCurves, rsHelp, rsReadCurves, rsWriteCurves,
    rsCurve, rsFormula, rsOpen, rsCalculate, rsStatus, rsCancel, rsExit, rsAborted, rsCalcOk, rsFileOpened,
    rsCalcWithErrors, rsBlockRead, rsValueCalc, rsBlockWritten, rsFormulaError, rsVariableError, rsHelpCaption, rsClose,
    rsHelpText;
// The texts behind calculation errors of the input and the output ("%s": a file name).
extern TResString rsSameFiles, rsInputDamaged, rsNoDataFile, rsOutputFailed;

// The product word, version prefix and column headers; the tool's own texts (the window's language table adds the
// common blocks around them).
std::span<const TLanguageRes> HeadLanguageTexts();
std::span<const TLanguageRes> OwnLanguageTexts();

// A text with its "%s" replaced.
QString FormatText(const TResString& text, const QString& arg);

}  // namespace tz8::calc
