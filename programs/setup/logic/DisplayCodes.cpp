/*
 * Converts between the logger's display-line codes and the combo-box entry plus kind the display
 * page shows, using the entry number lists built from the enabled channels.
 */
#include "DisplayCodes.h"

namespace tz8::setup {

std::vector<uint8_t> DisplayEntryNumbers(const TKelda& k, bool withBlank) {
  std::vector<uint8_t> numbers;
  if (withBlank) numbers.push_back(cVIEW_EMPTY);
  for (int ch = 0; ch < cKELDA_CHANNELS; ++ch)
    if (k.CHANNELS[size_t(ch)].bEnabled) numbers.push_back(uint8_t(ch));
  return numbers;
}

uint8_t ViewCode(const std::vector<uint8_t>& numbers, int entry, int kind) {
  if (entry < 0 || entry >= int(numbers.size())) return cVIEW_EMPTY;
  uint8_t code = numbers[size_t(entry)];
  // Any kind other than 1 or 2 adds no bit, so it reads as a measurement.
  if (kind == 1)
    code = uint8_t(code + cVIEW_LIMIT1);
  else if (kind == 2)
    code = uint8_t(code + cVIEW_LIMIT2);
  return code;
}

TViewChoice SelectViewCode(const std::vector<uint8_t>& numbers, uint8_t code) {
  TViewChoice choice;
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i] == cVIEW_EMPTY) {
      if (code == cVIEW_EMPTY) {
        choice.entry = int(i);
        return choice;
      }
      // The blank entry never matches a channel code.
      continue;
    }
    // Only the low four bits select the channel; L1 is tested before L2, so a code with both bits
    // set shows as kind 1.
    if (numbers[i] == (code & 0x0F)) {
      choice.entry = int(i);
      if (code & cVIEW_LIMIT1)
        choice.kind = 1;
      else if (code & cVIEW_LIMIT2)
        choice.kind = 2;
      return choice;
    }
  }
  // Without a match the default, entry 0 with kind 0, comes back.
  return choice;
}

}  // namespace tz8::setup
