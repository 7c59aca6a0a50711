/*
 * Stores a channel's limit setting and sets READ to mark it as found.
 */
#include "Data.h"

namespace tz8::reader {

void TDataChannel::SetLimit(uint8_t AL, uint8_t RL, float Limit1, float Limit2) {
  FLIMIT.READ = 1;
  FLIMIT.AL = AL;
  FLIMIT.RL = RL;
  FLIMIT.VALUE1 = Limit1;
  FLIMIT.VALUE2 = Limit2;
}

}  // namespace tz8::reader
