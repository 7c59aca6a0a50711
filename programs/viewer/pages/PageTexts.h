#pragma once
// Texts of the table page, the go-to dialog and the configuration page, with their English, German and French
// forms in PageTextsTable (the block of the viewer's language table that these pages use).
#include <span>

#include "Language.h"

namespace tz8::viewer {

// Table page
extern TResString rsTableTime;          // "Zeit": heading of the time column
extern TResString rsTableGotoTimeHint;  // "Sprung zu Zeit.."
extern TResString rsTableGotoTMinHint;  // "Sprung zu Anfang der Grafik"
// Go-to dialog
extern TResString rsGotoCaption;  // "Sprung zur gewünschten Zeit"
extern TResString rsGotoLabel;    // "Bitte Zeit eingeben :"
// Configuration page
extern TResString rsCfgRedoHint;  // "Rückgängig"
extern TResString rsCfgGeneral, rsCfgTitle, rsCfgShowName, rsCfgFoot, rsCfgShowStart, rsCfgFont, rsCfgFontTitle,
    rsCfgFontAxes, rsCfgFontLegend, rsCfgFontText, rsCfgFontStyles;
extern TResString rsCfgCurves, rsCfgNumber, rsCfgAxisHelp, rsCfgType, rsCfgXTypes;
extern TResString rsCfgCursor, rsCfgCursor1, rsCfgCursor2, rsCfgCursorAxis, rsCfgCursorAxes, rsCfgFormatX, rsCfgFormatY,
    rsCfgCursorWidth, rsCfgCursorInfo;
// Texts of the shared display-settings editors (curve-table headings and axis-page labels)
extern TResString rsCfgAxis, rsCfgColour, rsCfgFormat, rsCfgName, rsCfgStyle, rsCfgLineWidth, rsCfgAxisBottom,
    rsCfgAxisLeft, rsCfgAxisRight, rsCfgAxisName, rsCfgMinimum, rsCfgMaximum, rsCfgAutomatic, rsCfgIncrement,
    rsCfgAxisFormat;

std::span<const TLanguageRes> PageTextsTable();

}  // namespace tz8::viewer
