#pragma once
// Texts of the viewer's output commands that report failures (German built in); ViewerOutputTexts() lists their
// entries for the viewer's language table, followed by the cutter's entry of cutter::rsSameFiles (an output that
// is the open file itself).
#include <span>

#include "Language.h"

namespace tz8::viewer {

extern TResString rsCutterNotStarted;  // "Das Programm [%s] kann nicht gestartet werden !"
extern TResString rsFileNotWritten;    // "Datei [%s] kann nicht geschrieben werden !"
extern TResString rsPrintFailed;       // "Der Druck ist fehlgeschlagen !"

std::span<const TLanguageRes> ViewerOutputTexts();

}  // namespace tz8::viewer
