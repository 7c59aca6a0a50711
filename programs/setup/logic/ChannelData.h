#pragma once
// The records the channel dialogs take and give back.
#include <QString>
#include <cstdint>

namespace tz8::setup {

// The calibration dialog: the logger's port and the channel (0..14).
struct TChannelCalData {
  QString sPort;
  int nChannel = 0;
};

// The calculation assistant: names and units of both sides, and the gain and offset it computed.
struct TChannelCalcData {
  QString sOutName, sOutUnit, sInName, sInUnit;
  double dGain = 1.0;
  double dOfs = 0.0;
};

// The format dialog: mode 0 base scaling, 1 display scaling; the side it builds on and the user side.
struct TChannelFormatData {
  int mode = 0;
  int channel = 0;
  bool bUserName = false;  // the user side is in use
  QString sBaseName, sBaseUnit;
  uint8_t nBaseFmt = 0;
  QString sUserName, sUserUnit;
  double dGain = 1.0;
  double dOfs = 0.0;
  uint8_t nUserFmt = 0;
};

}  // namespace tz8::setup
