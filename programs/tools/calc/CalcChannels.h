#pragma once
// Channels as time-ordered sample lists, walked together in the order of their sample times.
//
// The calculation walk (one formula over the inputs it names): after InitPointers, repeat: t := GetTime; every
// used input's Calculate(t) (its value at t, interpolated between its samples); Next(t, false); stop when Next
// answers false. A curve's points therefore lie at the union of its inputs' sample times from the earliest first
// sample on, and end at the first time at which one of its inputs has no further sample (that time is still
// calculated). An input whose first sample comes later than t contributes 0 until then.
//
// The writer walk (the calculated curves into records): after ClearPointers, repeat: t := GetTime; one record at t
// with every curve's GetValue(t) (its value when it has a point exactly at t, else the no-value marker);
// Next(t, true); stop when Next answers false, which it does only once no curve has a point left. So every point
// of every curve is written, however different the curves' spans are.
#include <QString>
#include <memory>
#include <vector>

namespace tz8::calc {

// One sample: the time in days after the data file's start time and the value as a Single.
struct TCalc {
  TCalc(double _Time, double _Value) : Time(_Time), Value(static_cast<float>(_Value)) {}
  double Time;
  float Value;
};

class TCalcChannel {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // Element access; an index outside the list throws std::out_of_range.
  const TCalc& GetItem(int index) const { return FItems.at(static_cast<size_t>(index)); }
  void Add(double time, double value) { FItems.emplace_back(time, value); }
  void Clear() { FItems.clear(); }
  void Reserve(size_t n) { FItems.reserve(n); }

  // The value at time: the current sample's value when it lies exactly at time, else the straight line between
  // the sample before the current one and the current one. 0 when there is no sample before the current one or the
  // line cannot be computed (two samples at one time). The used flag is not consulted.
  double Calculate(double time) const;
  // The current sample's value when the channel is used and that sample lies exactly at time, else the no-value
  // marker.
  float GetValue(double time) const;

  // The cursor (read by the walks).
  int ReadPtr = 0;
  double ReadTime = 0;
  float ReadValue = 0;
  bool bUsed = false;

  // Descriptions: the letter name of an input channel, module, sensor, unit, and the formula of a calculated curve.
  QString sCalcName, sModul, sSensor, sUnit, sFormel;

 private:
  friend class TCalcChannels;
  void MoveTo(int index) {
    ReadPtr = index;
    ReadTime = FItems[static_cast<size_t>(index)].Time;
    ReadValue = FItems[static_cast<size_t>(index)].Value;
  }
  std::vector<TCalc> FItems;
};

class TCalcChannels {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // Element access; an index outside the list throws std::out_of_range.
  TCalcChannel& GetItem(int index) { return *FItems.at(static_cast<size_t>(index)); }
  const TCalcChannel& GetItem(int index) const { return *FItems.at(static_cast<size_t>(index)); }
  TCalcChannel& Add() {
    FItems.push_back(std::make_unique<TCalcChannel>());
    return *FItems.back();
  }
  void Clear() { FItems.clear(); }

  // Appends a sample to channel Pos; an index outside the list is ignored.
  void AddData(int Pos, double Time, double Value);

  // Positions every used channel on its first sample at or after the earliest first sample of the used channels.
  // False when no channel is used, the first used channel's first sample lies at exactly -1, a used channel has no
  // samples, or a used channel has no sample at or after that start.
  bool InitPointers();
  // Marks every channel that holds samples as used and puts it on its first sample; empty channels are not used.
  // Always true.
  bool ClearPointers();
  // The earliest current time among the used channels (0 when none is used).
  double GetTime() const;
  // Advances every used channel whose current sample lies at time; a channel without a further sample is no longer
  // used. bFalseIfAllEmpty false: the answer is false as soon as such a channel ends (channels visited before keep
  // their advance). bFalseIfAllEmpty true: all channels are visited and the answer is false only when no channel
  // is used any more.
  bool Next(double time, bool bFalseIfAllEmpty);
  // Whether any channel is used.
  bool AnyUsed() const;

  QString sFilename, sKeldaName, sKeldaSN, sKeldaRev;

 private:
  std::vector<std::unique_ptr<TCalcChannel>> FItems;
};

// The first sample of a channel at or after x (binary search over samples in time order), or -1.
int FindFirstAtOrAfter(const TCalcChannel& channel, double x);

}  // namespace tz8::calc
