#pragma once
// The simulated logger's state.
//
// Plain data: request handlers read and change it while the simulator holds Mutex; any other thread (a test that
// checks or prepares the logger) takes the lock too, through Locked() or the locked accessors. Grow it by adding
// fields (with their defaults) here; keep every good reply's status byte non-zero and free of the error bits 5-7.
#include "SimSetupState.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <mutex>

namespace tz8::loggersim {

constexpr uint8_t cSIM_STATUS_READY = 0x01;  // status byte of every good reply
constexpr uint8_t cSIM_STATUS_ERROR = 0x20;  // error flag (bit 5) of a request the logger does not know

constexpr uint16_t cSIM_CLASS = 0x660E;       // the Tz8 logger class
constexpr uint16_t cSIM_VERSION_PC = 0x010C;  // the PC version the programs serve

class TSimLogger {
 public:
  mutable std::recursive_mutex Mutex;

  // Identification (1/x).
  uint16_t wClass = cSIM_CLASS;
  uint16_t wVersion = 0x0203;  // firmware version
  uint16_t wVersionPC = cSIM_VERSION_PC;
  uint32_t dwSerial = 1000001;
  uint8_t bMaxSpeed = 4;  // highest speed index the logger supports (115200 baud)
  uint16_t wAccu = 2600;  // battery capacity, mAh
  uint16_t wCfgWord = 0;  // internal configuration word
  uint8_t bStatus = cSIM_STATUS_READY;

  // Status (2/x).
  uint8_t bState = 0;    // STATE
  uint8_t bRecCtrl = 0;  // bit 0 waiting, bit 1 recording
  uint16_t wRecPage = 0;
  uint16_t wRamFill = 0;  // RAM fill in words
  uint16_t wStartPage = 0;
  uint16_t wStopPage = 0;

  // Text area: NAME 0..11, CAL_DATE 12..15, CAL_INFO 16..23, LOG_NAME 24..35, LOG_MODEL 36..47.
  std::array<uint8_t, 48> acTextArea = BlankTextArea();

  // Line: the speed index the logger listens and answers at.
  int iSpeed = 0;

  // Set-up state: timers, modes, display, channels, calibration, limits, clock, service mode, formatting.
  TSimSetupState Setup;

  // Runs f(*this) under the lock and returns its result.
  template <class F>
  auto Locked(F&& f) {
    std::lock_guard lock(Mutex);
    return f(*this);
  }

  // NAME: the low byte of each character, blank-padded (cut) to 12 characters.
  void SetName(const QByteArray& name);
  QByteArray Name() const;  // the 12 stored characters, untrimmed
  void SetSerial(uint32_t serial);
  uint32_t Serial() const;
  int SpeedIndex() const;
  void SetSpeedIndex(int index);

  static std::array<uint8_t, 48> BlankTextArea();
};

}  // namespace tz8::loggersim
