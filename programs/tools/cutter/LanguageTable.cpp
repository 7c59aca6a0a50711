/*
 * Builds the table once, on the first call, by appending five text blocks in order; each entry's
 * index follows from that order, so moving or resizing a block shifts every later index.
 */
#include "LanguageTable.h"

#include <vector>

#include "CutterTexts.h"
#include "KeldaDlg.h"
#include "StandardCaptions.h"

namespace tz8::cutter {

std::span<const TLanguageRes> LanguageTable() {
  static const std::vector<TLanguageRes> table = [] {
    std::vector<TLanguageRes> t;
    auto add = [&t](std::span<const TLanguageRes> block) { t.insert(t.end(), block.begin(), block.end()); };
    add(KeldaDlgCaptionsTable);
    add(VersionTexts());
    add(StandardCaptionsTable);
    add(OwnLanguageTexts());
    add(ArgumentTexts());
    return t;
  }();
  return table;
}

}  // namespace tz8::cutter
