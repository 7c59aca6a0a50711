#include "LanguageText.h"

namespace tz8::viewer {

TResString rsOriginalData{"(Originaldaten)"};
TResString rsBlock{"Block"};
TResString rsFileNotOpened{"Datei [%s] kann nicht geöffnet werden !"};
TResString rsFatalError{"Es ist ein schwerwiegender Fehler aufgetreten !"};
TResString rsKelda{"KELDA :"};
TResString rsStartTime{"Startzeit :"};

}  // namespace tz8::viewer
