#pragma once
// The view codes of the logger's display lines: the channel number 0..14, plus cVIEW_LIMIT1 for its limit L1 or
// cVIEW_LIMIT2 for L2; cVIEW_EMPTY is an empty line. The display page shows a code as a channel entry (each
// entry carries a number: a channel, or cVIEW_EMPTY for the blank entry) and a kind (0 measurement, 1 L1, 2 L2).
#include <cstdint>
#include <vector>

#include "KeldaT9.h"

namespace tz8::setup {

// The numbers of a channel combo box's entries: with a blank first entry (line boxes) or without (the channel
// display), then one entry per enabled channel in channel order.
std::vector<uint8_t> DisplayEntryNumbers(const TKelda& k, bool withBlank);

// The code of a line: cVIEW_EMPTY without a selected entry (entry < 0), else the entry's number plus the kind's bit.
uint8_t ViewCode(const std::vector<uint8_t>& numbers, int entry, int kind);

// The entry and kind that show a code: the blank entry only for cVIEW_EMPTY; a channel entry for the code's low
// four bits, with kind 1 when bit 7 is set, else 2 when bit 6 is set, else 0; entry 0 and kind 0 without a match.
struct TViewChoice {
  int entry = 0;
  int kind = 0;
};
TViewChoice SelectViewCode(const std::vector<uint8_t>& numbers, uint8_t code);

// Index of VW_VIEWS for line l (1..4) of group g (1..4).
constexpr int ViewIndex(int g, int l) { return 4 * (g - 1) + (l - 1); }

}  // namespace tz8::setup
