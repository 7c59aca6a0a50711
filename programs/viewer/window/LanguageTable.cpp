/*
 * Joins the viewer's text blocks into one language table, built on the first call and kept for the
 * program's run. The blocks are appended in a fixed order, so each text's index depends on the
 * sizes of every block before it; LanguageLastIndex is the index of the last entry.
 */
#include "LanguageTable.h"

#include <vector>

#include "KeldaDlg.h"
#include "LanguageText.h"
#include "OutputTexts.h"
#include "StandardCaptions.h"

namespace tz8::viewer {

std::span<const TLanguageRes> LanguageTable() {
  static const std::vector<TLanguageRes> table = [] {
    std::vector<TLanguageRes> t;
    // Each block is copied in whole, in the order of the calls below; inserting a block in the
    // middle moves the index of every text after it.
    auto add = [&t](std::span<const TLanguageRes> block) { t.insert(t.end(), block.begin(), block.end()); };
    add(KeldaDlgCaptionsTable);
    add(ViewerTitleTexts());
    add(ViewerSettingsTexts());
    add(StandardCaptionsTable);
    add(ViewerOwnTexts());
    add(ViewerNoteTexts());
    add(ViewerOutputTexts());
    add(ViewerLoadTexts());
    return t;
  }();
  return table;
}

int LanguageLastIndex() { return int(LanguageTable().size()) - 1; }

}  // namespace tz8::viewer
