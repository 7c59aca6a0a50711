#pragma once
// Scripted live values of the simulated logger, per channel: a channel without a script answers its fixed raw
// value (TSimChannel::Raw); a scripted channel answers a constant, or a sequence that moves on at every measurement
// request (6/3) and then repeats or keeps its last value. cSIM_LIVE_OUT_OF_RANGE is a raw value outside the
// plausible range of every channel that has one (with the factory scaling), so a program takes it as not valid.
//
// A script as text (the simulator's --live option and tests): "CH=const:RAW", "CH=seq:RAW,RAW,..." (repeats),
// "CH=hold:RAW,RAW,..." (keeps the last), "CH=invalid" (always out of range); in a sequence "x" stands for the
// out-of-range value. CH is 0..14, RAW a signed 16-bit raw value.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace tz8::loggersim {

inline constexpr int16_t cSIM_LIVE_OUT_OF_RANGE = -32768;

struct TSimLiveScript {
  std::vector<int16_t> Values;  // empty: no script
  bool bRepeat = true;          // after the last value: from the first again, else keep the last
};

class TSimLiveValues {
 public:
  void SetScript(int ch, TSimLiveScript script);
  void SetConstant(int ch, int16_t raw) { SetScript(ch, {{raw}, true}); }
  void SetSequence(int ch, std::vector<int16_t> raws, bool bRepeat = true) {
    SetScript(ch, {std::move(raws), bRepeat});
  }
  void SetOutOfRange(int ch) { SetConstant(ch, cSIM_LIVE_OUT_OF_RANGE); }
  void Clear(int ch);
  void ClearAll();

  // A measurement request: every sequence moves to its next value (the first request gives the first value).
  void Measure() { ++FStep; }
  // The sequences start again: the next measurement request gives their first value.
  void Rewind() { FStep = -1; }
  int Measurements() const { return FStep + 1; }
  // The raw value a scripted channel answers now; false (raw unchanged) for a channel without a script.
  bool Raw(int ch, int16_t& raw) const;

 private:
  std::array<TSimLiveScript, 15> FScripts{};
  int FStep = -1;
};

// Parses "CH=..." as above; false with *error for a bad script.
bool ParseLiveScript(const QString& text, int& ch, TSimLiveScript& script, QString* error);

}  // namespace tz8::loggersim
