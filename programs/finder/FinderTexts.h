#pragma once
// The device finder's own texts (German built in; the language table switches them) and the two texts of the
// shared units that its table carries.
#include "Language.h"

namespace tz8::finder {

extern TResString rsProductWord;    // "LOG"
extern TResString rsVersionPrefix;  // "V"

extern TResString rsHintConnect;     // 30: hint on the selection page
extern TResString rsHintNoDevice;    // 31: hint after a search that found nothing
extern TResString rsBtnExit;         // 32
extern TResString rsSearchAllText;   // 33
extern TResString rsBtnSearchAll;    // 34
extern TResString rsSearchFastText;  // 35
extern TResString rsBtnSearchFast;   // 36
extern TResString rsSearchListText;  // 37
extern TResString rsBtnSearchList;   // 38
extern TResString rsNoApplication;   // 39: no program for the application number
extern TResString rsProgramMissing;  // 40: %s the program's path
extern TResString rsDemoMode;        // 41
extern TResString rsNoDeviceDemo;    // 42
extern TResString rsPleaseWait;      // 44
extern TResString rsColumnPort;      // 45
extern TResString rsColumnDevice;    // 46
extern TResString rsColumnSerial;    // 47
extern TResString rsColumnName;      // 48
extern TResString rsPortNotOpened;   // 49: list cell of a port that could not be opened
extern TResString rsNoHardware;      // 50: list cell of a port without device; a class without program
extern TResString rsBtnRepeat;       // 51
extern TResString rsBtnBack;         // 52

}  // namespace tz8::finder
