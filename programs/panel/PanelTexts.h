#pragma once
// The control panel's translatable texts (built-in German) and its language table. The table holds the shared
// units' texts (file filters, the cannot-open text, product word, version prefix), the template editor's texts,
// the standard dialog captions and the panel's own texts; SetLanguage applies it whole.
#include <vector>

#include "Language.h"

namespace tz8::panel {

// Shared units.
extern TResString rsProductWord, rsVersionPrefix;

// Main window.
extern TResString rsTabPrograms, rsTabSettings, rsTabInfo, rsTabValidation, rsTabManuals;
extern TResString rsMainPrograms, rsToolPrograms;
extern TResString rsNewInstallation, rsManualNotOpened;
extern TResString rsInfoProgram, rsInfoFile, rsInfoVersion;

// Settings pages.
extern TResString rsGroupCommunication, rsSearchManual, rsSearchComplete, rsSearchQuick, rsSearchList;
extern TResString rsSerialPort, rsGroupDataDir, rsGroupTemplate, rsEditTemplate, rsGroupReportTitle;
extern TResString rsGroupMisc, rsLanguage, rsGroupTools, rsGroupAuditDir, rsSetupLoad, rsSetupLoadHint;
extern TResString rsSetupDefault, rsSetupDefaultHint, rsStandardTools, rsUserTools;
extern TResString rsReaderSaveOptions, rsReaderFileNameNote, rsReaderFileMode0, rsReaderFileMode1, rsReaderFileMode2;
extern TResString rsReaderOutput, rsReaderOut0, rsReaderOut1, rsReaderOut2, rsReaderOut3;
extern TResString rsReaderOutText0, rsReaderOutText1, rsReaderOutText2, rsReaderOutText3;
extern TResString rsOnlineGeneral, rsOnlineRate, rsOnlineAutostart, rsOnlineServer, rsOnlinePort,
    rsOnlineShowServerError;
extern TResString rsViewerNoEntry, rsSetupNoEntry, rsCsvOutputFormat, rsCsvForValues;

// Template editor and plain-text editor.
extern TResString rsColModule, rsColSensor, rsColName, rsColAxis, rsColColour, rsColWidth, rsColStyle, rsColFormat;
extern TResString rsExistingFormats, rsBtnModify, rsBtnAdd, rsBtnImport, rsBtnDelete, rsBtnAccept, rsBtnCancelEdit;
extern TResString rsChannelRange, rsRangeFrom, rsRangeTo, rsImportTitle, rsRangeWrong, rsRangeNoteTitle, rsRangeNote;
extern TResString rsEditorSave, rsEditorClose;

const std::vector<TLanguageRes>& LanguageTable();

// Applies the table in a language (0 German, 1 English, 2 French, other: the user's language); the language used.
int ApplyLanguage(int language);

// The panel's language switch: every caller (start, settings page) goes through it.
using TLanguageHook = int (*)(int language);
extern TLanguageHook LanguageHook;

}  // namespace tz8::panel
