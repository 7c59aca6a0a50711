#pragma once
// Texts of the viewer (German built in). ViewerLanguageTexts() lists the viewer's own entries of its language
// table with their English, German and French texts; the window's LanguageTable() puts them in table order
// together with the shared blocks (common dialogs, standard captions).
#include <span>

#include "Language.h"

namespace tz8::viewer {

// Title pieces.
extern TResString rsTitleKelda;    // "KELDA"
extern TResString rsTitleVersion;  // "V"

// The display-settings texts: curve-table headings and the axis pages.
extern TResString rsCfgAxis, rsCfgSensor, rsCfgColour, rsCfgFormat, rsCfgModul, rsCfgName, rsCfgStyle, rsCfgUnit,
    rsCfgLineWidth, rsCfgTimeAxisX, rsCfgLeftYAxis, rsCfgRightYAxis, rsCfgAxisName, rsCfgAxisMinimum, rsCfgAxisMaximum,
    rsCfgAxisAutomatic, rsCfgAxisIncrement, rsCfgAxisFormat;

// Status text of the chart view, the close question, and the model's own texts.
extern TResString rsZoomHint;              // "Zoom: mit gedrückter linken Maustaste Ausschnitt wählen, ..."
extern TResString rsSaveSettingsQuestion;  // "Sollen die aktuellen Einstellungen gespeichert werden ?"
extern TResString rsOriginalData;          // "(Originaldaten)": last legend title line of files from named loggers

// File menu, file buttons.
extern TResString rsMenuFile, rsMenuFileOpen, rsMenuFileOpenAgain, rsMenuFileSave, rsMenuFileSaveAs,
    rsMenuFileTemplateUse, rsMenuFileTemplateSave, rsMenuFileExportText, rsMenuFileExportBmp, rsMenuFileExportJpg,
    rsMenuFilePrintPreview, rsMenuFilePrint, rsMenuFileExit, rsMenuFilePrintReport;
extern TResString rsHintFileOpen, rsHintFileSave, rsHintFilePrint;
extern TResString rsSaveFileFirst;  // "Bitte zuerst die Datei speichern !"

// View menu and buttons.
extern TResString rsMenuView, rsMenuViewGraph, rsMenuViewTable, rsMenuViewCfg;
extern TResString rsHintViewGraph, rsHintViewTable, rsHintViewCfg;

// Graph menu, chart buttons, notes buttons and the annotation popup.
extern TResString rsMenuGraph, rsMenuGraphGrid, rsMenuGraphGridBottom, rsMenuGraphGridLeft, rsMenuGraphGridRight,
    rsMenuGraphAxis, rsMenuGraphAxisBottom, rsMenuGraphAxisLeft, rsMenuGraphAxisRight, rsMenuGraphCursor,
    rsMenuGraphCursor1, rsMenuGraphCursor2, rsMenuGraphExtended, rsMenuGraphFunc, rsMenuGraphFuncIntegral,
    rsMenuGraphFuncFlow, rsMenuGraphFuncCalc, rsMenuGraphFuncLimit, rsMenuGraphCheckboxes, rsMenuGraphLimits,
    rsMenuGraphScale, rsMenuGraphRedo;
extern TResString rsHintGraphGridBottom, rsHintGraphGridLeft, rsHintGraphGridRight, rsHintGraphAxisBottom,
    rsHintGraphAxisLeft, rsHintGraphAxisRight, rsHintGraphCursor1, rsHintGraphCursor2, rsHintGraphScale,
    rsHintGraphRedo, rsHintTextModify, rsHintTextInsert;
extern TResString rsPopDelete, rsPopXY1, rsPopXY2, rsPopDXY;
extern TResString rsGraphEditorOK;  // "Zurück" (leaves the chart editor)

// Table menu, table buttons and the go-to dialog.
extern TResString rsMenuTable, rsMenuTableGotoTime, rsMenuTableGotoTMin, rsHintTableGotoT, rsHintTableGotoTMin;
extern TResString rsGotoTime, rsGotoTitle, rsGotoPrompt, rsGotoPromptAgain;

// Configuration menu and page.
extern TResString rsMenuCfg, rsMenuCfgRedo, rsHintCfgRedo;
extern TResString rsCfgGeneral, rsCfgTitle, rsCfgShowName, rsCfgFoot, rsCfgShowStart, rsCfgFont, rsCfgFontTitle,
    rsCfgFontAxes, rsCfgFontLegend, rsCfgFontText, rsCfgFontStyleList;
extern TResString rsCfgCurves, rsCfgCurveNumber;
extern TResString rsCfgXAxisInfo, rsCfgXType, rsCfgXTypeList;
extern TResString rsCfgCursor, rsCfgCursor1, rsCfgCursor2, rsCfgCursorAxis, rsCfgCursorAxisList, rsCfgCursorFormatX,
    rsCfgCursorFormatY, rsCfgCursorWidth, rsCfgCursorInfo;

// Progress page and loading.
extern TResString rsFileRead;       // "Datei lesen.."
extern TResString rsFileCancel;     // "Abbruch"
extern TResString rsBlock;          // "Block": status text while a file loads
extern TResString rsFileNotOpened;  // "Datei [%s] kann nicht geöffnet werden !"
extern TResString rsFatalError;     // "Es ist ein schwerwiegender Fehler aufgetreten !"
extern TResString rsKelda;          // "KELDA :": in front of the device name (chart subtitle)
extern TResString rsStartTime;      // "Startzeit :": in front of the start time (chart subfoot)

// Integration dialog.
extern TResString rsCalcIntegral, rsCalcFlow, rsCalcBegin, rsCalcEnd, rsCalcTimeAxis, rsCalcCursor, rsCalcSelectCurve,
    rsCalcCompute, rsCalcResult, rsCalcClose;

// Back menu, print-preview page.
extern TResString rsMenuBack;  // "Zurück!"
extern TResString rsPrintProperties, rsPrintPrint, rsPrintBack, rsPrintOrientation, rsPrintOrientationList,
    rsPrintMargins, rsPrintProportional;

// Statistics and limit-time windows.
extern TResString rsViewCalcTitle, rsViewCalcCurve, rsViewCalcParameter, rsViewCalcMinimum, rsViewCalcMaximum,
    rsViewCalcAverage, rsViewCalcStdDev, rsViewCalcValue;
extern TResString rsViewLimitTitle, rsViewLimitCurve, rsViewLimitParameter, rsViewLimitOutside, rsViewLimitInside,
    rsViewLimitValue;

// Report.
extern TResString rsReport, rsReportPrint, rsReportSettings, rsReportPdf, rsReportPdfFile;

// The notes feature (entries after the numbered table).
extern TResString rsMenuGraphNote;      // "Notizen"
extern TResString rsNoteNew;            // "Neue Notiz"
extern TResString rsNoteModify;         // "Notiz ändern"
extern TResString rsPop2Modify;         // "Ändern"
extern TResString rsPop2Delete;         // "Löschen"
extern TResString rsNoteNeedsLeftAxis;  // "Bitte zuerst die linke Y-Achse aktivieren !"

// Loading (entries after the notes).
extern TResString rsFileDamaged;  // "Datei [%s] ist beschädigt !"

// The viewer's own entries: entries 3..24 (title pieces and display-settings texts), 50..197 (the viewer's texts)
// and the notes entries after them, each block in table order.
std::span<const TLanguageRes> ViewerTitleTexts();     // 3, 4
std::span<const TLanguageRes> ViewerSettingsTexts();  // 5..24
std::span<const TLanguageRes> ViewerOwnTexts();       // 50..197
std::span<const TLanguageRes> ViewerNoteTexts();      // 198..
std::span<const TLanguageRes> ViewerLoadTexts();      // after the output texts

}  // namespace tz8::viewer
