/*
 * Builds the reader's language table on the first call by joining the shared and reader-specific
 * text blocks in a fixed order, then hands out a read-only view of it.
 */
#include "LanguageTable.h"

#include <vector>

#include "Exceptions.h"
#include "KeldaDlg.h"
#include "KeldaValidateSW.h"
#include "ReaderTexts.h"
#include "StandardCaptions.h"

namespace tz8::reader {

std::span<const TLanguageRes> LanguageTable() {
  // A function-local static initialised by a lambda runs once, even with concurrent first calls,
  // and lives until exit, so the returned span never dangles.
  static const std::vector<TLanguageRes> table = [] {
    std::vector<TLanguageRes> t;
    auto add = [&t](std::span<const TLanguageRes> block) { t.insert(t.end(), block.begin(), block.end()); };
    add(KeldaDlgCaptionsTable);
    add(ReaderVersionTexts());
    add(StandardCaptionsTable);
    add(ReaderFileTexts());
    add(ExceptionTextsTable);
    add(ReaderWindowTexts());
    // The order of the add calls fixes each entry's position in the table.
    t.push_back({&rsNoStartPermission, "You are not authorized to start this program !",
                 "Sie haben keine Berechtigung zum Start dieses Programms !",
                 "Vous n’êtes pas autorisé à lancer ce programme !"});
    add(ReaderFolderTexts());
    return t;
  }();
  return table;
}

}  // namespace tz8::reader
