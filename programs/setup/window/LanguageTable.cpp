#include "LanguageTable.h"

#include <vector>

#include "Exceptions.h"
#include "KeldaDlg.h"
#include "SetupTexts.h"
#include "StandardCaptions.h"

namespace tz8::setup {

std::span<const TLanguageRes> LanguageTable() {
  static const std::vector<TLanguageRes> table = [] {
    std::vector<TLanguageRes> t;
    auto add = [&t](std::span<const TLanguageRes> block) { t.insert(t.end(), block.begin(), block.end()); };
    add(KeldaDlgCaptionsTable);
    add(SetupOwnTextsHead());
    add(StandardCaptionsTable);
    add(ExceptionTextsTable);
    // The device error block has one slot more than this build has texts: an empty entry keeps the numbering.
    while (t.size() < 55) t.push_back({nullptr, "", "", ""});
    add(SetupOwnTexts());
    return t;
  }();
  return table;
}

}  // namespace tz8::setup
