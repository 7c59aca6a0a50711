/*
 * Maps the device model's internal-block fields to the internal page's controls and back. Sensor
 * items are groups of bits in the active and hardware masks, and the configuration flags are
 * separate checkboxes. PageToIntern rejects an active sensor the hardware mask lacks.
 */
#include "InternSettings.h"

namespace tz8::setup {

const std::array<TInternSensorItem, cINTERN_SENSOR_ITEMS>& InternSensorItems() {
  // Each item owns several mask bits; e.g. "x, y, z" owns the three bits of 0x001C.
  static const std::array<TInternSensorItem, cINTERN_SENSOR_ITEMS> items{{
      {"p, T (p)", 0x0003},
      {"x, y, z", 0x001C},
      {"RH, T (RH)", 0x0060},
      {"RH2, T (RH2)", 0x0180},
      {"Light", 0x0200},
      {"A1..4", 0x3C00},
  }};
  return items;
}

bool SerialNumberFromText(const QString& text, uint32_t& sn) {
  // At most ten digits with no sign or spaces, and nothing above 4294967295; on failure sn keeps
  // its previous value.
  if (text.isEmpty() || text.size() > 10) return false;
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  const qulonglong value = text.toULongLong();
  if (value > 0xFFFFFFFFull) return false;
  sn = uint32_t(value);
  return true;
}

TInternPageState InternToPage(const TKelda& k) {
  TInternPageState p;
  p.sn = k.SN;
  const auto& items = InternSensorItems();
  for (size_t i = 0; i < items.size(); ++i) {
    // An item is ticked only when all its bits are set; a partly set group shows unticked.
    p.active[i] = (k.FM_INT_CHANNEL_ACTIVE & items[i].bits) == items[i].bits;
    p.hw[i] = (k.FM_INT_CHANNEL_HW & items[i].bits) == items[i].bits;
  }
  p.b14Bar = k.FM_INT_CFG.Contains(cINT_MS_14BAR);
  p.bTempComp = k.FM_INT_CFG.Contains(cINT_MS_TC);
  p.bNegated = k.FM_INT_CFG.Contains(cINT_MS_NEG);
  p.bUserName = k.FM_INT_CFG.Contains(cINT_USER_NAME);
  p.accu = k.FM_ACCU;
  p.name = k.LOG_NAME;
  p.model = k.LOG_MODEL;
  // The default flag always starts cleared, whatever the model holds.
  p.bDefault = false;
  return p;
}

bool PageToIntern(const TInternPageState& p, TKelda& k) {
  // The flags are cleared first so only ticked ones remain; the battery bit is always in both
  // masks.
  k.FM_INT_CFG = {};
  k.FM_SN = p.sn;
  k.FM_INT_CHANNEL_HW = cINTERN_BATTERY_BIT;
  k.FM_INT_CHANNEL_ACTIVE = cINTERN_BATTERY_BIT;
  const auto& items = InternSensorItems();
  for (size_t i = 0; i < items.size(); ++i) {
    if (p.hw[i]) k.FM_INT_CHANNEL_HW |= items[i].bits;
    if (p.active[i]) k.FM_INT_CHANNEL_ACTIVE |= items[i].bits;
  }
  // On false, FM_SN and both masks have already been overwritten, while the flags, FM_ACCU, name
  // and model are left as they were.
  if ((k.FM_INT_CHANNEL_ACTIVE & ~k.FM_INT_CHANNEL_HW) != 0) return false;
  if (p.b14Bar) k.FM_INT_CFG.Include(cINT_MS_14BAR);
  if (p.bTempComp) k.FM_INT_CFG.Include(cINT_MS_TC);
  if (p.bNegated) k.FM_INT_CFG.Include(cINT_MS_NEG);
  if (p.bUserName) k.FM_INT_CFG.Include(cINT_USER_NAME);
  k.FM_ACCU = uint16_t(p.accu > 0xFFFF ? 0xFFFF : p.accu);  // the field takes five digits, the word 65535
  k.LOG_NAME = p.name;
  k.LOG_MODEL = p.model;
  k.bDefault = p.bDefault;
  return true;
}

}  // namespace tz8::setup
