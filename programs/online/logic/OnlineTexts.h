#pragma once
// The online display's own texts (German built in; the language table switches them).
#include <span>

#include "Language.h"

namespace tz8::online {

extern TResString rsVersionPrefix;  // "V"

// The chart-settings texts of the curve table and the axis tabs.
extern TResString rsAxis, rsSensor, rsColour, rsModul, rsName, rsUnit, rsLineWidth, rsTimeAxisX, rsLeftYAxis,
    rsRightYAxis, rsMinimum, rsMaximum, rsAutomaticAxis, rsIncrement, rsFormat;

// The window's texts.
extern TResString rsMenuFile, rsUseTemplate, rsSaveAsTemplate, rsSaveAs, rsSelect, rsPort, rsBtnSearch, rsSelectAll,
    rsSelectNone, rsBtnNext, rsBtnExit, rsMenuView, rsMenuGraph, rsClear, rsProperties, rsGridLine, rsLeft, rsRight,
    rsLegend, rsStartTimeItem, rsRefreshRate, rsTimeWindow, rsAutomatic, rsManual, rsBtnStart, rsBtnStop, rsBtnContinue,
    rsStartTime, rsNumber, rsBtnBack, rsMonitor, rsSelectFont, rsStateOfRecord, rsInactive, rsInPreparation, rsActive;
// A save that failed; %s the file name.
extern TResString rsSaveFailed;

// The table's entries for the texts above (the chart-settings block and the window's block).
std::span<const TLanguageRes> OnlineChartTexts();
std::span<const TLanguageRes> OnlineWindowTexts();

}  // namespace tz8::online
