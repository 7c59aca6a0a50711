#pragma once
// The device model: one TKelda is the program's picture of one logger. The command threads fill it, the windows
// read and edit it while no command runs. It also converts raw 16-bit channel values into physical values and
// back, checks values against plausibility ranges and knows the factory channel descriptions.
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace tz8 {

constexpr int cKELDA_CHANNELS = 15;
constexpr int cKELDA_TASKS = 16;
constexpr int cKELDA_TIMERS = 8;
constexpr int cKELDA_VIEWS = 16;

// Channel numbers of the two dew-point channels that the memory reader adds behind the 15 device channels.
constexpr int cCH_TD1 = 15;
constexpr int cCH_TD2 = 16;

// Start modes (REC_STARTMODE) and stop modes (REC_STOPMODE).
constexpr uint8_t cSTART_IMMEDIATELY = 1;
constexpr uint8_t cSTART_AT_TIME = 2;
constexpr uint8_t cSTART_BY_BUTTON = 3;
constexpr uint8_t cSTART_BY_INPUT = 4;
constexpr uint8_t cSTOP_NONE = 0;
constexpr uint8_t cSTOP_AT_TIME = 2;
constexpr uint8_t cSTOP_BY_BUTTON = 3;
constexpr uint8_t cSTOP_BY_INPUT = 4;

// Bits of REC_CTRL.
constexpr uint8_t cREC_CTRL_WAITING = 0x01;
constexpr uint8_t cREC_CTRL_RECORDING = 0x02;
constexpr uint8_t cREC_CTRL_MEMORY_FULL = 0x40;

// Bits of REC_OPT.
constexpr uint8_t cREC_OPT_RING_OFF = 0x01;
constexpr uint8_t cREC_OPT_INPUT_HIGH = 0x02;

// Bit 0 of STATE: the logger is inactive.
constexpr uint8_t cSTATE_INACTIVE = 0x01;

// An empty entry of VW_VIEWS; a view adds cVIEW_LIMIT1 or cVIEW_LIMIT2 to its channel number to show that limit.
constexpr uint8_t cVIEW_EMPTY = 0xFE;
constexpr uint8_t cVIEW_LIMIT1 = 0x80;
constexpr uint8_t cVIEW_LIMIT2 = 0x40;

// Battery capacity not known.
constexpr uint16_t cACCU_UNKNOWN = 0xFFFF;

// Internal configuration (FM_INT_CFG), a set; the enumerators are the bit numbers of its wire word.
enum TINT_CFG : uint8_t { cINT_MS_14BAR = 0, cINT_MS_TC = 1, cINT_MS_NEG = 2, cINT_USER_NAME = 5 };
// User configuration (USR_CFG), a set; the enumerators are the bit numbers of its wire word.
enum TUSR_CFG : uint8_t { cUSR_POWER_DOWN = 0 };

enum TADC_SPEED : uint8_t { cADC_SLOW, cADC_FAST };
enum TACC_SPEED : uint8_t { cACC_SLOW, cACC_FAST, cACC_PEAK };
enum TQuentrix_SPEED : uint8_t { cQuentrix_SLOW, cQuentrix_FAST };

// A small set of enumerators stored as bits (the design's Pascal sets).
template <typename E>
class TSmallSet {
 public:
  constexpr TSmallSet() = default;
  constexpr TSmallSet(std::initializer_list<E> items) {
    for (E e : items) Include(e);
  }
  constexpr bool Contains(E e) const { return (FBits >> e) & 1u; }
  constexpr void Include(E e) { FBits |= 1u << e; }
  constexpr void Exclude(E e) { FBits &= ~(1u << e); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint32_t Bits() const { return FBits; }
  constexpr static TSmallSet FromBits(uint32_t bits) {
    TSmallSet s;
    s.FBits = bits;
    return s;
  }
  friend constexpr bool operator==(const TSmallSet&, const TSmallSet&) = default;

 private:
  uint32_t FBits = 0;
};

using TINT_CFG_SET = TSmallSet<TINT_CFG>;
using TUSR_CFG_SET = TSmallSet<TUSR_CFG>;

// A channel description: name and unit (6 characters on the device), scaling and display format.
struct TKeldaChannelInfo {
  QString sName;
  QString sUnit;
  double dGain = 1.0;    // sent as Single
  double dOfs = 0.0;     // sent as Single
  uint8_t nDispFmt = 0;  // low 3 bits: decimals (GetDisplayFormat)
  uint8_t nOption = 0;
  friend bool operator==(const TKeldaChannelInfo&, const TKeldaChannelInfo&) = default;
};

// A user calibration: two points, each a set value (S) and the value measured for it (I).
struct TKeldaChannelCal {
  bool bEnabled = false;
  float P1S = 0, P1I = 0, P2S = 0, P2I = 0;
  friend bool operator==(const TKeldaChannelCal&, const TKeldaChannelCal&) = default;
};

struct TKeldaChannel {
  bool bEnabled = false;             // the channel exists (CHANNEL_MASK)
  int16_t iValue = 0;                // last raw value read
  TKeldaChannelInfo Info;            // description in force; every conversion uses it
  TKeldaChannelInfo DeviceInfo;      // factory description (service data)
  bool bBaseActive = false;          // editing flag of the set-up program
  TKeldaChannelInfo BaseInfo;        // user's base description
  bool bDispActive = false;          // editing flag of the set-up program
  TKeldaChannelInfo DispInfo;        // description for the logger's display
  bool bCalActive = false;           // editing flag of the set-up program
  TKeldaChannelCal Cal;              // user calibration
  bool bLimit = false;               // limits set
  uint8_t lmRec = 0;                 // recording mode of the limits (0..7)
  uint8_t lmAlarm = 0;               // alarm mode (0..7)
  float lmValue1 = 0, lmValue2 = 0;  // the two limits in physical units
  uint8_t nTask = 0;                 // measuring task that feeds the channel
  friend bool operator==(const TKeldaChannel&, const TKeldaChannel&) = default;
};

class TKelda {
 public:
  bool bDefault = false;  // command 13 first restores the factory channel descriptions
  bool bNEW = false;      // the model does not yet hold a complete reading of the connected logger
  uint16_t ID_CLASS = 0;
  uint16_t ID_VER = 0;     // firmware version (high byte major, low byte minor)
  uint16_t ID_VER_PC = 0;  // version of the PC protocol
  uint16_t ID_TYPE = 0;    // not used
  uint32_t SN = 0;
  uint8_t STATE = 0;  // bit 0 set: inactive
  bool VALID_DIFFTIME = false;
  int32_t DIFFTIME = 0;      // PC clock minus logger clock, whole seconds
  double REC_STARTTIME = 0;  // days since 1899-12-30
  double REC_STOPTIME = 0;
  uint8_t REC_STARTMODE = 0;
  uint8_t REC_STOPMODE = 0;
  uint8_t REC_CTRL = 0;
  uint8_t REC_OPT = 0;
  uint16_t REC_PAGE = 0;
  uint16_t START_PAGE = 0;
  uint16_t STOP_PAGE = 0;
  std::array<uint8_t, cKELDA_TASKS> TASK{};   // timer number + 1 of each task; 0 = task off
  std::array<uint32_t, cKELDA_TIMERS> TMR{};  // timer periods in 1/512 s
  TUSR_CFG_SET USR_CFG;
  QString NAME;
  QString CAL_INFO;
  double CAL_DATE = 0;
  uint8_t VALIDATE = 0;  // not used
  uint16_t ACCU = 0;     // mAh, cACCU_UNKNOWN = unknown
  uint16_t CHANNEL_MASK = 0;
  uint16_t BASE_MASK = 0, DISP_MASK = 0, CAL_MASK = 0;  // not used
  uint16_t LIMIT_MASK = 0;
  std::array<TKeldaChannel, cKELDA_CHANNELS> CHANNELS{};
  uint16_t FM_INT_CHANNEL_HW = 0;
  uint16_t FM_INT_CHANNEL_ACTIVE = 0;
  TINT_CFG_SET FM_INT_CFG;
  uint32_t FM_SN = 0;
  uint16_t FM_ACCU = 0;
  uint8_t ADC_MODE = 0;
  TADC_SPEED ADC_SPEED = cADC_SLOW;
  uint16_t ADC_FASTRATE = 0;
  uint16_t ADC_PRETIME = 0;
  uint8_t ACC_MODE = 0;
  TACC_SPEED ACC_SPEED = cACC_SLOW;
  uint8_t Quentrix_MODE = 0;
  TQuentrix_SPEED Quentrix_SPEED = cQuentrix_SLOW;
  uint8_t VW_MODE = 0;
  uint8_t VW_CTRL = 0;
  uint8_t VW_DMC_CHANNEL = 0;
  uint8_t VW_DMV_VIEW = 0;
  std::array<uint8_t, cKELDA_VIEWS> VW_VIEWS{};
  QString LOG_NAME;
  QString LOG_MODEL;

  friend bool operator==(const TKelda&, const TKelda&) = default;

  // x * gain + ofs.
  static float CalcValue(int16_t x, float gain, float ofs);
  // (value - ofs) / gain rounded to the nearest integer (halves to even), kept to its low 16 bits; 0 when the
  // arithmetic fails (gain 0, no number, beyond every integer).
  static int16_t CalcInvValue(float value, float gain, float ofs);
  // The same with the channel's Info scaling; 0 for a channel above 14.
  float CalcChValue(uint8_t ch, int16_t x) const;
  float GetChValue(uint8_t ch) const;
  int16_t CalcInvChValue(uint8_t ch, float value) const;

  // Straight-line conversions (no program calls them).
  static float CalcY(int16_t x, float ofs, float gain);
  static float CalcY(float x, float ofs, float gain);
  static float CalcX(float y, float ofs, float gain);
  static float CalcY(float x, float X0, float Y0, float X1, float Y1);
  static float CalcX(float y, float X0, float Y0, float X1, float Y1);
  // ret := the low 14 bits of inp as a signed number; result: bit 14 of inp.
  static bool ConvertSMB(int16_t& ret, int16_t inp);

  QString GetChName(uint8_t ch) const;
  QString GetChUnit(uint8_t ch) const;
  uint8_t GetChFmt(uint8_t ch) const;
  QString GetValueStr(uint8_t ch, float value) const;
  // NaN is invalid; with the suite setting CheckRange on, values outside the channel's plausible range are too.
  bool IsValidValue(uint8_t ch, float value) const;
  // The same with the setting and the product variant given.
  static bool IsValidValue(uint8_t ch, float value, bool checkRange, bool quentrixEdition);
  QString GetTypeName() const;
  bool RecInputExists() const { return CHANNELS[10].bEnabled; }

  static TINT_CFG_SET Word2Cfg(uint16_t w);
  static uint16_t Cfg2Word(TINT_CFG_SET cfg);
  static TUSR_CFG_SET Word2UserCfg(uint16_t w);
  static uint16_t UserCfg2Word(TUSR_CFG_SET cfg);

  // Factory state: blank name and note, calibration date 2000-01-01, empty base/display descriptions and
  // calibrations, and the factory channel descriptions.
  void SetDefault();
  void SetDefault(bool quentrixEdition);
  void FillDemoMode() {}
};

// The owning list of device models.
class TKeldaList {
 public:
  TKelda* Add();  // appends a new model and returns it
  int Count() const { return static_cast<int>(FItems.size()); }
  TKelda* GetItem(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<std::unique_ptr<TKelda>> FItems;
};

extern TKeldaList KeldaList;
// The model the command threads work on (owned by KeldaList).
extern TKelda* CurrentKelda;
extern bool DemoMode;

// Tz8 variant: class 0x660E with PC version 0x010C only. Other variant: class 0x6605 with PC version 1.00..1.14.
bool IsSupportedDevice(uint16_t deviceClass, uint16_t versionPC);
bool IsSupportedDevice(uint16_t deviceClass, uint16_t versionPC, bool quentrixEdition);

// "0", "0.0", "0.00", "0.000" or "0.0000" from the low three bits.
QString GetDisplayFormat(uint8_t fmt);
// The value with that many decimals and "." as separator.
QString FormatDisplayValue(uint8_t fmt, double value);

}  // namespace tz8
