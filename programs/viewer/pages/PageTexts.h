#pragma once
// Texts of the table page, the go-to dialog and the configuration page, with their English, German and French
// forms in PageTextsTable. They carry the names of the viewer's language table (LanguageText.h) so that these pages
// can take that table's records in place of this block without any other change.
#include <span>

#include "Language.h"

namespace tz8::viewer {

// Table page
extern TResString rsGotoTime;           // "Zeit": heading of the time column
extern TResString rsHintTableGotoT;     // "Sprung zu Zeit.."
extern TResString rsHintTableGotoTMin;  // "Sprung zu Anfang der Grafik"
// Go-to dialog
extern TResString rsGotoTitle;   // "Sprung zur gewünschten Zeit"
extern TResString rsGotoPrompt;  // "Bitte Zeit eingeben :"
// Configuration page
extern TResString rsCfgGeneral, rsCfgTitle, rsCfgShowName, rsCfgFoot, rsCfgShowStart, rsCfgFont, rsCfgFontTitle,
    rsCfgFontAxes, rsCfgFontLegend, rsCfgFontText, rsCfgFontStyleList;
extern TResString rsCfgCurves, rsCfgCurveNumber, rsCfgXAxisInfo, rsCfgXType, rsCfgXTypeList;
extern TResString rsCfgCursor, rsCfgCursor1, rsCfgCursor2, rsCfgCursorAxis, rsCfgCursorAxisList, rsCfgCursorFormatX,
    rsCfgCursorFormatY, rsCfgCursorWidth, rsCfgCursorInfo;
// Texts of the shared display-settings editors (curve-table headings and axis-page labels)
extern TResString rsCfgAxis, rsCfgColour, rsCfgFormat, rsCfgName, rsCfgStyle, rsCfgLineWidth, rsCfgTimeAxisX,
    rsCfgLeftYAxis, rsCfgRightYAxis, rsCfgAxisName, rsCfgAxisMinimum, rsCfgAxisMaximum, rsCfgAxisAutomatic,
    rsCfgAxisIncrement, rsCfgAxisFormat;

std::span<const TLanguageRes> PageTextsTable();

}  // namespace tz8::viewer
