/*
 * Builds the blank text area and gives other threads locked access to the name, serial number and
 * speed index. Each accessor takes Mutex for its one field only.
 */
#include "SimLogger.h"

namespace tz8::loggersim {

std::array<uint8_t, 48> TSimLogger::BlankTextArea() {
  std::array<uint8_t, 48> area;
  area.fill(' ');
  // Bytes 12..15 are CAL_DATE and hold zeros, not blanks.
  for (int i = 12; i < 16; ++i) area[size_t(i)] = 0;  // calibration date 2000-01-01
  return area;
}

void TSimLogger::SetName(const QByteArray& name) {
  std::lock_guard lock(Mutex);
  // Positions past the end of name become blanks, and characters past the twelfth are dropped.
  for (int i = 0; i < 12; ++i) acTextArea[size_t(i)] = i < name.size() ? uint8_t(name[i]) : uint8_t(' ');
}

QByteArray TSimLogger::Name() const {
  std::lock_guard lock(Mutex);
  return QByteArray(reinterpret_cast<const char*>(acTextArea.data()), 12);
}

void TSimLogger::SetSerial(uint32_t serial) {
  std::lock_guard lock(Mutex);
  dwSerial = serial;
}

uint32_t TSimLogger::Serial() const {
  std::lock_guard lock(Mutex);
  return dwSerial;
}

int TSimLogger::SpeedIndex() const {
  std::lock_guard lock(Mutex);
  return iSpeed;
}

void TSimLogger::SetSpeedIndex(int index) {
  std::lock_guard lock(Mutex);
  iSpeed = index;
}

}  // namespace tz8::loggersim
