#pragma once
// The limits as the set-up window edits them: per channel a record-limit mode (0..6), an alarm-limit mode (0..4)
// and the limits L1 and L2 in the channel's scaled unit. They go into the device model only when the recording
// set-up is written (ToDevice); the logger evaluates the modes, the program stores their numbers.
#include <QString>
#include <array>

#include "KeldaT9.h"

namespace tz8 {
struct TRegSetup;
}

namespace tz8::setup {

class TSetupLog;

enum class TLimitKind { Record, Alarm };
enum TLimitMode { cLM_NEW, cLM_NONE, cLM_EXT };

constexpr int cLIMIT_CHANNELS = 15;

// The value when it is a mode of the kind (record 0..6, alarm 0..4), else 0.
int ClampLimitMode(TLimitKind kind, int value);

// The log text of a mode (", RL:" / ", AL:" follow it); with a table mode other than cLM_EXT only 1 "<L1" and 2
// ">L1" have texts.
QString LimitModeLogText(TLimitKind kind, int mode, TLimitMode tableMode);

// Channels that get a table row when the logger has their sensor (Tz8 variant: 0..13; the battery never has a row,
// its limit goes to the logger as it was read).
bool ChannelHasLimitRow(int ch, bool quentrixEdition = true);
// Table rows: the channel rows shown (enabled channels that have a row).
bool ChannelMayHaveLimit(const TKelda& kelda, int ch, bool quentrixEdition = true);
// Row height for n shown rows in a table of the given client height: (height - 40) div (n + 1), at most 30 (no scroll
// bar) and at least 25 (then a vertical scroll bar).
struct TLimitRowLayout {
  int rowHeight;
  bool scrollBar;
};
TLimitRowLayout LimitRowLayout(int clientHeight, int shownRows);

struct TLimitsEdit {
  std::array<int, cLIMIT_CHANNELS> RL_EXT{};
  std::array<int, cLIMIT_CHANNELS> AL_EXT{};
  std::array<float, cLIMIT_CHANNELS> Value1{};
  std::array<float, cLIMIT_CHANNELS> Value2{};
  TLimitMode Mode = cLM_NEW;

  void FromSettings(const TRegSetup& settings);
  void ToSettings(TRegSetup& settings) const;
  // Nothing for an inactive logger; otherwise the logger's own limits.
  void FromDevice(const TKelda& kelda);
  // Channel enabled and one of its modes not 0.
  bool ChannelHasLimit(const TKelda& kelda, int ch) const;
  // Every channel: with limits active and the channel enabled its modes (clamped) and values, else everything 0.
  // The log slots of channels with a mode get their limit texts.
  void ToDevice(TKelda& kelda, bool limitsActive, TSetupLog& log) const;
};

}  // namespace tz8::setup
