#pragma once
// The set-up program's language table, 255 entries (0..254): 0..2 the shared data-file texts, 3..5 the version
// prefix and demo texts, 6..30 the standard button and message-box captions, 31..54 the device error texts, 55..254
// the program's own texts (182 the start-rule refusal, 254 the refused serial number of the internal page).
#include <span>

#include "Language.h"

namespace tz8::setup {

std::span<const TLanguageRes> LanguageTable();
constexpr int cLANGUAGE_LAST_INDEX = 254;

}  // namespace tz8::setup
