#pragma once
// Texts of the viewer that its model and loading thread use (German built in; the window's language table
// switches them).
#include "Language.h"

namespace tz8::viewer {

extern TResString rsOriginalData;   // "(Originaldaten)": last legend title line of files from named loggers
extern TResString rsBlock;          // "Block": status text while a file loads
extern TResString rsFileNotOpened;  // "Datei [%s] kann nicht geöffnet werden !"
extern TResString rsFatalError;     // "Es ist ein schwerwiegender Fehler aufgetreten !"
extern TResString rsKelda;          // "KELDA :": in front of the device name (chart subtitle)
extern TResString rsStartTime;      // "Startzeit :": in front of the start time (chart subfoot)

}  // namespace tz8::viewer
