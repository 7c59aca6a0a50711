#pragma once
// The set-up program's own texts (German built in; the language table switches them). The records are grouped by
// the window area that shows them; lists (combo-box items) hold their items separated by line feeds, read with
// TextList.
#include <QStringList>
#include <span>

#include "Language.h"

namespace tz8::setup {

// Version prefix, demo mode.
extern TResString rsVersionPrefix, rsDemoMode, rsDemoRefused;

// Main window: general group, commands, information area.
extern TResString rsGeneral, rsType, rsName, rsPort, rsBtnExit, rsBtnRead, rsBtnOnline, rsFreeze, rsFreezeHint,
    rsInfoGroup, rsInfoState, rsRecordStarts, rsStartsOn, rsByPushButton, rsByControlInput, rsRecordActive, rsInactive,
    rsInfoSN, rsInfoVersion, rsInfoFree, rsDays, rsInfoTime;

// Recording set-up page.
extern TResString rsPageBase, rsSensors, rsOff, rsOn, rsT1, rsT2, rsLimitsHeading, rsBtnForecast, rsMarker,
    rsConfirmAlarm, rsMainRate, rsT1Is, rsT2Is, rsNotAvailable, rsUnitH, rsUnitMin, rsUnitS, rsRecOptions, rsLedFlashes,
    rsRingBuffer, rsRecControl, rsLimitsActive, rsShockAssistant, rsStartImmediately, rsStartAt, rsStopAt,
    rsStartStopButton, rsOnlyStart, rsStartStopInput, rsRecLevelList, rsBtnRecStart, rsBtnRecStop, rsBtnRecRead,
    rsErrRate, rsErrStartTime, rsErrStopTime, rsErrNoSensor, rsErrNoT2;

// Shock wizard and forecast window.
extern TResString rsShockCaption, rsShockNote, rsShockLimit, rsForecastCaption, rsBatteryCapacity, rsBatteryLasts,
    rsMemoryLasts, rsForecastNote;

// Limits page.
extern TResString rsPageLimits, rsColChannel, rsColRecordLimit, rsRecordLimitList, rsColAlarmLimit, rsAlarmLimitList,
    rsColLimit1, rsColLimit2, rsColUnit, rsLimitValue, rsLimitCompareList, rsBtnLimitsRead;

// General settings page (older layout texts kept in the table) and format page.
extern TResString rsPageSettings, rsSettingsInfo, rsLoggerName, rsSettingsCal, rsDateAndInfo, rsAnalogInputs, rsOffset,
    rsGain, rsUnit, rsFormat, rsStartupTime, rsAccSensor, rsMeasureRange, rsFactorySettings, rsCalibrate, rsHumTemp,
    rsCalibrationRH, rsRHChannelList, rsTChannelList, rsPoint1, rsTarget1, rsActual1, rsPoint2, rsTarget2, rsActual2,
    rsChangeValues, rsBtnWriteSettingsOld, rsPageFormat, rsFormatDone, rsFormatWarning, rsBtnFormat, rsFormatConfirm;

// Status texts while a command runs and after it ended.
extern TResString rsStatusReading, rsDoneRead, rsDoneInternRead, rsStatusStarting, rsDoneWrite, rsStatusStopping,
    rsDoneStop, rsStatusFormatting, rsDoneFormat, rsStatusWriting, rsDoneConfig, rsDoneInternWrite, rsDoneLimitsRead,
    rsCancelled, rsInvalidAnswer;

// Display pages.
extern TResString rsDispGroupIndication, rsDispAfterReset, rsDispGroupRadio, rsDispChannelRadio, rsDispGroup1,
    rsDispGroup2, rsDispGroup3, rsDispGroup4, rsDispLine1, rsDispLine2, rsDispLine3, rsDispLine4;

// Channel list of the general settings page.
extern TResString rsListChannel, rsListName, rsListUnit, rsListFormat, rsListModified, rsListCalibration,
    rsBtnChangeProperties, rsBtnCalibration, rsSettingsGeneral, rsSettingsChannels, rsImportSettings, rsYes, rsNo,
    rsNotChangeable, rsPageDisplay, rsDispStartup, rsDoneSettingsRead;

// Calibration, gain/offset and format dialogs.
extern TResString rsCalCaption, rsCalPointP1, rsCalTarget1, rsCalActual1, rsCalMeasure1, rsCalPointP2, rsCalTarget2,
    rsCalActual2, rsCalMeasure2, rsCalGeneral, rsCalApply, rsChangePropertiesOf, rsFmtBasicInfo, rsFmtName, rsFmtUnit,
    rsFmtDisplayFormat, rsFmtUserInfo, rsFmtApplyUser, rsShockMeasurement, rsShockValueL1, rsShockValueL2, rsFastPeak,
    rsBtnCfgBase, rsBtnCfgShow, rsBtnCfgRead, rsBtnCfgWrite, rsPowerOptions, rsPowerSaving, rsSwitchOff,
    rsImportDisplay, rsBtnDispRead, rsBtnDispWrite, rsFmtDisplayCaption, rsFmtDisplayUnit, rsFmtGain, rsFmtOffset,
    rsCalcTarget, rsCalcActual, rsCalcCaption, rsCalcFailed, rsFmtBaseCaption, rsFmtFactory;

// Internal page: the refused serial number.
extern TResString rsErrSerialNumber;

// Texts that stay the same in every language (no table entry).
inline constexpr const char* cTEXT_INTERN_PAGE = "Intern";
inline constexpr const char* cTEXT_ERROR_MSG_OK = "ERROR MSG_OK";
inline constexpr const char* cTEXT_FORECAST_INTERNAL_ERROR = "Internal error in forecast";
inline constexpr const char* cTEXT_DONE_OTHER = "OK";

// The program's entries 3 to 5 and 55 to 254 of the language table, in table order; 182 (the start-rule refusal)
// is the shared record of the start rule.
std::span<const TLanguageRes> SetupOwnTextsHead();  // entries 3..5
std::span<const TLanguageRes> SetupOwnTexts();      // entries 55..254

// The items of a list record (line-feed separated) in the language in force.
QStringList TextList(const TResString& record);

}  // namespace tz8::setup
