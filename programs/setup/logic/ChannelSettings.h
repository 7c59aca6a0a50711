#pragma once
// The rules of the user-settings page and its channel dialogs on the device model: which channels the list shows
// and what each row says, what the base and display dialogs start from and how their result goes back into the
// channel, and the scaling the calibration dialog works in (the channel's base unit).
#include <QString>
#include <vector>

#include "ChannelData.h"
#include "KeldaT9.h"

namespace tz8::setup {

// A base or display description is in use while bit 7 of its format byte is clear.
constexpr uint8_t cINFO_UNUSED = 0x80;
inline bool InfoInUse(const TKeldaChannelInfo& info) { return (info.nDispFmt & cINFO_UNUSED) == 0; }

// Largest start-up time of the analog inputs, seconds.
constexpr int cMAX_ADC_PRETIME = 60000;

// Channels whose factory option is below this are listed; option 0 may be calibrated.
constexpr uint8_t cOPTION_NOT_LISTED = 3;

struct TChannelRow {
  int ch = 0;
  QString caption;  // ch + 1
  QString name, unit, format, modified, calibration;
};

// The rows of the channel list: every enabled channel with a factory option below 3, in channel order.
std::vector<TChannelRow> ChannelRows(const TKelda& k);
// One row's texts (in the language in force).
TChannelRow ChannelRow(const TKelda& k, int ch);

// The start-up time as the page writes it: 60000 above 60000, 0 below 0.
uint16_t ClampPretime(long long value);

// What the base dialog (mode 0) and the display dialog (mode 1) of channel ch start from.
TChannelFormatData BaseFormatData(const TKelda& k, int ch);
TChannelFormatData DisplayFormatData(const TKelda& k, int ch);
// Takes a confirmed dialog back into the channel's base or display description.
void ApplyFormatData(TKelda& k, const TChannelFormatData& data);

// The scaling the calibration dialog works in: the factory scaling, combined with the base scaling when that is in
// use.
struct TCalScaling {
  QString name, unit;
  double gain = 1.0, ofs = 0.0;
  uint8_t fmt = 0;
};
TCalScaling CalScaling(const TKelda& k, int ch);
// The measured raw value in the dialog's unit.
inline double CalValue(const TCalScaling& s, int16_t raw) { return raw * s.gain + s.ofs; }
// Calibration is possible only for a channel whose factory option is 0.
bool CanCalibrate(const TKelda& k, int ch);
// The measuring task mask of a channel for command 15.
uint16_t ChannelTaskMask(const TKelda& k, int ch);

// The Fahrenheit button of the base dialog is offered for these channels (the temperatures).
bool OffersFahrenheit(int ch);

}  // namespace tz8::setup
