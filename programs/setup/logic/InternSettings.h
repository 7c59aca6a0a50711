#pragma once
// The internal page: the service data of the logger (serial number, sensors present in the hardware and active,
// pressure-sensor options, battery capacity, own type name) between the device model and the page.
#include <QString>
#include <array>
#include <cstdint>

#include "KeldaT9.h"

namespace tz8::setup {

constexpr int cINTERN_SENSOR_ITEMS = 6;
// The internal page's texts are fixed German texts, never translated.
inline constexpr char cINTERN_SENSORS_MISSING[] = "Nicht vorhandene Sensoren können nicht aktiviert werden !";

// The battery channel's bit, always set in both words the page writes.
constexpr uint16_t cINTERN_BATTERY_BIT = 0x4000;

struct TInternSensorItem {
  const char* text;
  uint16_t bits;
};
// The sensor items of both check lists (the Tz8 variant).
const std::array<TInternSensorItem, cINTERN_SENSOR_ITEMS>& InternSensorItems();

struct TInternPageState {
  uint32_t sn = 0;
  std::array<bool, cINTERN_SENSOR_ITEMS> active{};  // clbChannelsActive
  std::array<bool, cINTERN_SENSOR_ITEMS> hw{};      // clbChannelsHW
  bool b14Bar = false;                              // rbn14 (else rbnBaro)
  bool bTempComp = false;                           // chkInternTK
  bool bNegated = false;                            // chkInternNeg
  bool bUserName = false;                           // CheckBox3
  uint32_t accu = 0;                                // vedInternAccu
  QString name, model;                              // Edit1, Edit2
  bool bDefault = false;                            // chkDefault
};

// The serial number field: decimal digits of a number the logger's 32-bit serial word holds (0..4294967295).
// False for an empty field or anything else, so that no wrapped or made-up number is written.
bool SerialNumberFromText(const QString& text, uint32_t& sn);

TInternPageState InternToPage(const TKelda& k);
// Writes the page into the model; false when an active sensor lacks its hardware (the serial number and the two
// channel words are set all the same).
bool PageToIntern(const TInternPageState& page, TKelda& k);

}  // namespace tz8::setup
