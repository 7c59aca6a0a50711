/*
 * Builds the tool's language table once, on first use, by joining the shared dialog, header,
 * caption and error text blocks and then the tool's own texts; the header's index ranges hold only
 * in this order.
 */
#include "LanguageTable.h"

#include <vector>

#include "ConcatTexts.h"
#include "Exceptions.h"
#include "KeldaDlg.h"
#include "StandardCaptions.h"

namespace tz8::concat {

namespace {

const std::vector<TLanguageRes>& Table() {
  static const std::vector<TLanguageRes> table = [] {
    std::vector<TLanguageRes> t;
    auto add = [&t](std::span<const TLanguageRes> block) { t.insert(t.end(), block.begin(), block.end()); };
    add(KeldaDlgCaptionsTable);
    add(HeadLanguageTexts());
    add(StandardCaptionsTable);
    add(ExceptionTextsTable);
    add(OwnLanguageTexts());
    return t;
  }();
  return table;
}

}  // namespace

std::span<const TLanguageRes> LanguageTable() { return Table(); }
// The last valid index: 77 for a 78-entry table, and -1 for an empty one.
int LanguageLastIndex() { return static_cast<int>(Table().size()) - 1; }

}  // namespace tz8::concat
