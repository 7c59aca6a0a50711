#include "OutputTexts.h"

#include <array>

namespace tz8::viewer {

TResString rsCutterNotStarted{"Das Programm [%s] kann nicht gestartet werden !"};
TResString rsFileNotWritten{"Datei [%s] kann nicht geschrieben werden !"};
TResString rsPrintFailed{"Der Druck ist fehlgeschlagen !"};

std::span<const TLanguageRes> ViewerOutputTexts() {
  static const std::array<TLanguageRes, 3> table{{
      {&rsCutterNotStarted, "The program [%s] cannot be started!", "Das Programm [%s] kann nicht gestartet werden !",
       "Le programme [%s] ne peut pas être lancé !"},
      {&rsFileNotWritten, "File [%s] cannot be written!", "Datei [%s] kann nicht geschrieben werden !",
       "Le fichier [%s] ne peut pas être écrit !"},
      {&rsPrintFailed, "Printing failed!", "Der Druck ist fehlgeschlagen !", "L'impression a échoué !"},
  }};
  return table;
}

}  // namespace tz8::viewer
