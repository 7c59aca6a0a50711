#pragma once
// The concatenation tool's language table: 78 entries. 0..2 the common dialogs' texts, 3 the product word, 4 the
// version prefix, 5..29 the standard captions, 30..52 the device error texts, then the tool's own texts (the last
// two: a damaged input and a failed write).
#include <span>

#include "Language.h"

namespace tz8::concat {

std::span<const TLanguageRes> LanguageTable();
int LanguageLastIndex();

}  // namespace tz8::concat
