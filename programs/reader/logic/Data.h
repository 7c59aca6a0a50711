#pragma once
// Timed channel values of one recording: one TData per sample, one TDataChannel per channel.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tz8 {
class TKelda;
}

namespace tz8::reader {

// One sample: its time in 1/1,024,000 s since 2000-01-01 00:00:00 of the logger's clock and its scaled value.
class TData {
 public:
  TData(int64_t Time, float Value) : FTime(Time), FValue(Value) {}
  int64_t Time() const { return FTime; }
  float Value() const { return FValue; }
  bool operator==(const TData&) const = default;

 private:
  int64_t FTime;
  float FValue;
};

// A channel's limit setting as found in the limit packets of its pages.
struct TKeldaLimit {
  uint8_t READ = 0;  // non-zero once a limit packet was seen
  uint8_t RL = 0;    // record mode
  uint8_t AL = 0;    // alarm mode
  float VALUE1 = 0;  // scaled limit 1
  float VALUE2 = 0;  // scaled limit 2
};

// The samples of one channel of one recording, in the order they were decoded.
class TDataChannel {
 public:
  // Channel index 0..16: 0..14 the logger's channels, 15 and 16 the dew points "TD1" and "TD2".
  void Init(TKelda* Kelda, int channel) {
    FKelda = Kelda;
    FChannel = channel;
  }
  void SetLimit(uint8_t AL, uint8_t RL, float Limit1, float Limit2);

  void Add(int64_t Time, float Value) { FItems.emplace_back(Time, Value); }
  void Reserve(size_t count) { FItems.reserve(count); }
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  const TData& GetItem(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  const TData& operator[](int Index) const { return GetItem(Index); }
  const std::vector<TData>& Items() const { return FItems; }

  TKelda* Kelda() const { return FKelda; }
  int Channel() const { return FChannel; }
  const TKeldaLimit& Limit() const { return FLIMIT; }

  int XPos = 0;  // cursor of the save thread while it merges channels

 private:
  TKelda* FKelda = nullptr;  // not owned: the device models live in KeldaList
  int FChannel = 0;
  TKeldaLimit FLIMIT;
  std::vector<TData> FItems;
};

}  // namespace tz8::reader
