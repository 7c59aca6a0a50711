#pragma once
// The texts of the set-up program's user-settings, display, format and internal pages, its channel dialogs and the
// shock wizard (German built in; the language table switches them). Kept together in this one block until they
// join the program's language table.
#include <span>

#include "Language.h"

namespace tz8::setup {

// Command captions of the pages' commands.
extern TResString rs2Reading, rs2Writing, rs2Formatting;

// Page captions.
extern TResString rs2PageSettings, rs2PageDisplay, rs2PageFormat, rs2PageIntern;

// User settings and channel list.
extern TResString rs2ImportSettings, rs2ReadSettings, rs2WriteSettings, rs2General, rs2Channels, rs2Info,
    rs2LoggerName, rs2Calibration, rs2DateAndInfo, rs2ChangeValues, rs2AnalogInputs, rs2StartUpTime, rs2PowerOptions,
    rs2PowerSaving, rs2SwitchOff, rs2ColChannel, rs2ColName, rs2ColUnit, rs2ColFormat, rs2ColModified,
    rs2ColCalibration, rs2ChangeBase, rs2ChangeDisplay, rs2Calibrate, rs2Yes, rs2No, rs2NotChangeable;

// Display pages.
extern TResString rs2ImportDisplay, rs2ReadDisplay, rs2WriteDisplay, rs2StartUp, rs2IndicationAfterReset,
    rs2GroupIndication, rs2ChannelIndication, rs2GroupIndications, rs2GroupIndicationN, rs2LineN, rs2Measurement,
    rs2ValueL1, rs2ValueL2;

// Format page.
extern TResString rs2FormatWarning, rs2BtnFormat, rs2FormatQuestion, rs2FormatDone;

// Calibration dialog.
extern TResString rs2PointP1, rs2PointP2, rs2TargetValue, rs2ActualValue, rs2Measure, rs2ApplyCalibration,
    rs2ChannelCalibration, rs2DemoAbort, rs2InvalidAnswer, rs2Ok, rs2Cancel;

// Calculation assistant and format dialog.
extern TResString rs2CalcAssistant, rs2CannotCalculate, rs2DisplayFormat, rs2UserInformation, rs2Gain, rs2Offset,
    rs2ApplyUserInformation, rs2ChangeDisplayOfChannel, rs2DisplayUnit, rs2ChangeBaseOfChannel, rs2FactorySetting;

// Shock wizard.
extern TResString rs2ShockCaption, rs2ShockNote, rs2ShockLimit;

// The entries of the texts above.
std::span<const TLanguageRes> SetupTexts2();

// The internal page's texts are fixed German texts, never translated.
inline constexpr char cINTERN_SENSORS_MISSING[] = "Nicht vorhandene Sensoren können nicht aktiviert werden !";

}  // namespace tz8::setup
