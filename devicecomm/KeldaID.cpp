/*
 * Turns a device class word into a display name and a version word into text. GetModelName checks
 * the TZ8 class first, because its name depends on the edition flag. It then scans the fixed table
 * in order and falls back to the class number in brackets. The one-argument form passes
 * QuentrixEdition.
 */
#include "KeldaID.h"

#include "KeldaRegSettings.h"

namespace tz8 {

namespace {
struct TModelRow {
  uint16_t Class;
  const char* Name;
};

// Classes of the maker's other models; their names are only shown, nothing depends on them.
constexpr TModelRow cModelTable[] = {
    {0x0001, "KELDA-BOOT"}, {0x6400, "KELDA-P4"},        {0x6500, "KELDA-P5"},   {cCLASS_PROTOTYPE, "PROTOTYP"},
    {0x6600, "KELDAT1"},    {0x6601, "KELDAT2"},         {0x6602, "KELDAT3"},    {0x6603, "KELDAT4"},
    {0x6604, "KELDAT5"},    {cCLASS_KELDAT9, "KELDAT9"}, {0x6606, "KELDAT6"},    {0x6607, "KELDAT7"},
    {0x6608, "KELDAT8"},    {0x660B, "KELDA-VT"},        {0x660C, "KELDA-LT"},   {0x6615, "KELDA-HT1"},
    {0x6616, "KELDA-HT2"},  {0x6617, "KELDA-HT3"},       {0xC800, "KELDA-BASE"}, {0xC801, "KELDA-BASE2"},
};
}  // namespace

QString GetModelName(uint16_t deviceClass, bool quentrixEdition) {
  if (deviceClass == cCLASS_TZ8) return quentrixEdition ? QStringLiteral("LOG-TZ8") : QStringLiteral("KELDA-Q");
  for (const auto& row : cModelTable)
    if (row.Class == deviceClass) return QString::fromLatin1(row.Name);
  // A class outside the table shows in decimal: 0x1234 gives "? [4660]".
  return QStringLiteral("? [") + QString::number(deviceClass) + QStringLiteral("]");
}

QString GetModelName(uint16_t deviceClass) { return GetModelName(deviceClass, QuentrixEdition); }

QString FormatVersionWord(uint16_t w) {
  // The low byte is padded to two digits with '0', so 0x0105 gives "1.05"; the high byte has no
  // padding.
  return QString::number(w >> 8) + QLatin1Char('.') + QStringLiteral("%1").arg(w & 0xFF, 2, 10, QLatin1Char('0'));
}

}  // namespace tz8
