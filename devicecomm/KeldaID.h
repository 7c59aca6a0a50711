#pragma once
// Model names of the maker's device classes and the text form of firmware version words. Linked by every device
// program and by the device finder.
#include <QString>
#include <cstdint>

namespace tz8 {

// Device classes that this suite serves.
constexpr uint16_t cCLASS_KELDAT9 = 0x6605;
constexpr uint16_t cCLASS_TZ8 = 0x660E;
// The class reported by prototypes.
constexpr uint16_t cCLASS_PROTOTYPE = 0x6590;

// The model name of a device class in the product variant in force (QuentrixEdition); "? [<class in decimal>]"
// for a class outside the table.
QString GetModelName(uint16_t deviceClass);
// The same for a given product variant (the other one has its own name for class 0x660E).
QString GetModelName(uint16_t deviceClass, bool quentrixEdition);

// High byte, ".", low byte with two digits: 0x010C -> "1.12", 0x0A00 -> "10.00".
QString FormatVersionWord(uint16_t w);

}  // namespace tz8
