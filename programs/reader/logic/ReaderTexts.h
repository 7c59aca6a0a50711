#pragma once
// The memory reader's own texts: the captions of its wizard pages and the messages of its window and file naming.
// Each is a TResString with its German built-in text; the program's language table (LanguageTable.h of the
// program) puts their English, German and French texts in their places among the shared blocks.
#include <span>

#include "Language.h"

namespace tz8::reader {

extern TResString rsVersionPrefix;     // "V"
extern TResString rsCannotCreateFile;  // "File [%s] cannot be created!"
// "The data folder [%s] cannot be created or written! ..." (the data folder of the automatic names)
extern TResString rsDataFolderUnusable;
// The texts after the table's last entry of the shared layout.
std::span<const TLanguageRes> ReaderFolderTexts();
extern TResString rsSerialPort, rsBtnStart, rsBtnExit, rsBtnReport, rsReportTitle;
extern TResString rsReadingHeader;  // "Retrieving header information .."
extern TResString rsReadingData;    // "Retrieving data .."
extern TResString rsCreatingFiles;  // "Creating file(s).."
extern TResString rsCannotCreateRecordList;
extern TResString rsEnterPassword, rsPassword;  // shown by nothing in the reader
extern TResString rsSelectRecords, rsSelectAll, rsSelectNone;
extern TResString rsColRecord, rsColStartTime, rsColModules, rsColModule, rsColPages, rsColStatus;
extern TResString rsTimeShort, rsOK, rsSensors;
extern TResString rsMultipleLoggers;  // "Readout from several loggers with equal start time"
extern TResString rsOnlyOneRecord;    // "Only one record can be selected when reading several loggers!"
extern TResString rsShowRecordDetails;
extern TResString rsLoggersReadSoFar, rsContinue, rsSave, rsCancel;
extern TResString rsNoRecordWithStartTime;  // "This logger contains no record with the requested start time!"
extern TResString rsAlreadyRead;            // "This logger has already been read!"
extern TResString rsSaveNamedFiles;         // "Do you want to save files already named?"
extern TResString rsFilesGenerated;         // "Files generated :"

// The entries of the language table: the version prefix (index 3), the file-creation message (index 29) and
// the window's texts (indices 53..87, the stop-recording question of the command thread among them).
std::span<const TLanguageRes> ReaderVersionTexts();
std::span<const TLanguageRes> ReaderFileTexts();
std::span<const TLanguageRes> ReaderWindowTexts();

}  // namespace tz8::reader
