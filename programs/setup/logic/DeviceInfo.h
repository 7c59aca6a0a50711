#pragma once
// The texts of the information area, from the device model after a command: state, free memory with the recording
// time it still holds, clock difference, version, and the label positions of the channels.
#include <QString>
#include <array>
#include <cstdint>

#include "KeldaT9.h"

namespace tz8::setup {

// 255: the channel is not shown.
constexpr uint8_t cNO_POSITION = 255;

// Positions 0.. in channel order for the enabled channels 0..13 (other variant: 0..7 and 9..13); an enabled channel
// 14 (the battery) always gets position 14.
std::array<uint8_t, 16> ChannelPositions(const TKelda& kelda, bool quentrixEdition = true);

// The state line and its second line.
struct TStateText {
  QString state;
  QString stateEx;
};
TStateText StateText(const TKelda& kelda);

// Recording period of one task in 1/512 s: 0 for a task that is off, else the timer it names.
uint32_t TaskRate(const TKelda& kelda, int task);
// "[" + the recording time that the given number of free pages holds with the logger's set-up + "]".
QString MemoryForecastText(const TKelda& kelda, int pages);
// "100%", "0%", or the free share with its bracketed recording time.
QString FreeMemoryText(const TKelda& kelda);
// "?" without a valid difference; "-5s"; "00:01:40"; ">24h".
QString TimeDiffText(const TKelda& kelda);
// "1.12 [26126]".
QString VersionText(const TKelda& kelda);
// "= " + value with unit, or "= ?" for a channel without name or without a valid value.
QString ChannelValueText(const TKelda& kelda, int ch);

}  // namespace tz8::setup
