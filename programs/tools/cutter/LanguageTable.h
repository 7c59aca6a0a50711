#pragma once
// The cutter's language table: 51 entries. 0..2 the common dialogs' texts, 3 the product word, 4 the version
// prefix, 5..29 the standard button and message-box captions, 30..48 the cutter's own texts, 49..50 the two
// messages for command-line numbers that are none.
#include <span>

#include "Language.h"

namespace tz8::cutter {

constexpr int cLANGUAGE_LAST_INDEX = 50;

std::span<const TLanguageRes> LanguageTable();

}  // namespace tz8::cutter
