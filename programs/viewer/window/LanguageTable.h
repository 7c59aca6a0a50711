#pragma once
// The viewer's language table: 0..2 the common dialogs' texts, 3 and 4 the title pieces, 5..24 the display-settings
// texts, 25..49 the standard button and message-box captions, 50..197 the viewer's own texts, then the texts of the
// notes feature and the messages of the output commands (so that they follow the language like every other text of
// the window).
#include <span>

#include "Language.h"

namespace tz8::viewer {

std::span<const TLanguageRes> LanguageTable();
int LanguageLastIndex();

}  // namespace tz8::viewer
