/*
 * Builds the online display's language table once, by appending the shared blocks in a fixed
 * order, so each entry's index follows from that order.
 */
#include "LanguageTable.h"

#include <vector>

#include "Exceptions.h"
#include "KeldaDlg.h"
#include "OnlineTexts.h"
#include "StandardCaptions.h"

namespace tz8::online {

std::span<const TLanguageRes> LanguageTable() {
  // The static is built on the first call and then reused, so the span returned stays valid for
  // the program's run.
  static const std::vector<TLanguageRes> table = [] {
    std::vector<TLanguageRes> t;
    auto add = [&t](std::span<const TLanguageRes> block) { t.insert(t.end(), block.begin(), block.end()); };
    add(KeldaDlgCaptionsTable);
    t.push_back({&rsVersionPrefix, "V", "V", "V"});
    add(OnlineChartTexts());
    add(StandardCaptionsTable);
    add(ExceptionTextsTable);
    add(OnlineWindowTexts());
    return t;
  }();
  return table;
}

// Follows the table's size: 105 entries give 104.
int LanguageLastIndex() { return int(LanguageTable().size()) - 1; }

}  // namespace tz8::online
