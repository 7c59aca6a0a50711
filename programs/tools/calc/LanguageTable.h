#pragma once
// The calculated-channels tool's language table: the common dialogs' texts, the product word, version prefix and
// column headers, the standard captions, the device error texts, then the tool's own texts.
#include <span>

#include "Language.h"

namespace tz8::calc {

std::span<const TLanguageRes> LanguageTable();
int LanguageLastIndex();

}  // namespace tz8::calc
