#include "OutputTexts.h"

#include <vector>

#include "CutterTexts.h"

namespace tz8::viewer {

TResString rsCutterNotStarted{"Das Programm [%s] kann nicht gestartet werden !"};
TResString rsFileNotWritten{"Datei [%s] kann nicht geschrieben werden !"};
TResString rsPrintFailed{"Der Druck ist fehlgeschlagen !"};

std::span<const TLanguageRes> ViewerOutputTexts() {
  static const std::vector<TLanguageRes> table = [] {
    std::vector<TLanguageRes> t{
        {&rsCutterNotStarted, "The program [%s] cannot be started!", "Das Programm [%s] kann nicht gestartet werden !",
         "Le programme [%s] ne peut pas être lancé !"},
        {&rsFileNotWritten, "File [%s] cannot be written!", "Datei [%s] kann nicht geschrieben werden !",
         "Le fichier [%s] ne peut pas être écrit !"},
        {&rsPrintFailed, "Printing failed!", "Der Druck ist fehlgeschlagen !", "L'impression a échoué !"},
    };
    // the cutter's own entry for an output that is its input: the viewer refuses such a time window with it
    for (const TLanguageRes& entry : cutter::OwnLanguageTexts()) {
      if (entry.PTR == &cutter::rsSameFiles) t.push_back(entry);
    }
    return t;
  }();
  return table;
}

}  // namespace tz8::viewer
