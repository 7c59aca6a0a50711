#pragma once
// The device finder's language table: 54 entries (last index 53). 0..4 the shared units' texts (the two file-kind
// labels, the cannot-open-file text, the product word, the version prefix), 5..29 the captions of the standard
// buttons and message boxes, 30..53 the finder's own texts (43, another family's demo question, is empty).
#include <vector>

#include "Language.h"

namespace tz8::finder {

constexpr int cLANGUAGE_LAST_INDEX = 53;

const std::vector<TLanguageRes>& LanguageTable();

}  // namespace tz8::finder
