#pragma once
// The memory reader's language table: 89 entries. 0..2 the shared data-file texts, 3 the version prefix, 4..28
// the standard button and message-box captions, 29 the file-creation message, 30..52 the device error texts,
// 53..87 the window's own texts, 88 the start-rule message.
#include <span>

#include "Language.h"

namespace tz8::reader {

constexpr int cLANGUAGE_LAST_INDEX = 89;

std::span<const TLanguageRes> LanguageTable();

}  // namespace tz8::reader
