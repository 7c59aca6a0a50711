#pragma once
// The online display's language table: 0..2 the shared data-file texts, 3 the version prefix, 4..19 the chart-
// settings texts, 20..44 the standard button and message-box captions, 45..67 the device error texts, 68..104 the
// window's own texts.
#include <span>

#include "Language.h"

namespace tz8::online {

std::span<const TLanguageRes> LanguageTable();
int LanguageLastIndex();

}  // namespace tz8::online
