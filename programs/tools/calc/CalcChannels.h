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
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tz8::calc {

// One sample: the time in days after the data file's start time and the value as a Single (12 bytes: a run holds
// millions of them).
#pragma pack(push, 4)
struct TCalc {
  TCalc() = default;
  TCalc(double _Time, double _Value) : Time(_Time), Value(static_cast<float>(_Value)) {}
  double Time = 0;
  float Value = 0;
};
#pragma pack(pop)
static_assert(sizeof(TCalc) == 12);

// The growing sample store of a channel: one block that doubles when full. Large blocks are mappings of their own
// marked for huge pages, so that millions of samples cost few page faults. Samples that no walk will read again
// can be dropped from the front: the indices of the others stay as they were, and the block holds only the rest.
class TSampleStore {
 public:
  TSampleStore() = default;
  ~TSampleStore();
  TSampleStore(const TSampleStore&) = delete;
  TSampleStore& operator=(const TSampleStore&) = delete;
  // The number of samples ever added (dropped ones included) and the index of the first one still held.
  size_t size() const { return FFirst + FCount; }
  size_t first() const { return FFirst; }
  const TCalc& operator[](size_t i) const { return FData[i - FFirst]; }
  void push_back(const TCalc& c) {
    if (FCount == FCapacity) Grow(FCount + 1);
    FData[FCount++] = c;
  }
  void reserve(size_t n) {
    if (n > FCapacity) Grow(n);
  }
  // Drops the samples before index (they may stay held until enough of them are gathered to be worth moving the
  // rest to the front).
  void DropBefore(size_t index);
  void clear();

 private:
  void Grow(size_t wanted);
  TCalc* FData = nullptr;
  size_t FCount = 0, FCapacity = 0;
  size_t FFirst = 0;         // the index of FData[0]
  void* FMapBase = nullptr;  // a large block's own mapping (else FData came from malloc)
  size_t FMapBytes = 0;
};

class TCalcChannel {
 public:
  int Count() const { return static_cast<int>(FSamples->size()); }
  // Element access; an index outside the list throws std::out_of_range.
  const TCalc& GetItem(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= FSamples->size() || static_cast<size_t>(index) < FSamples->first())
      throw std::out_of_range("sample index");
    return (*FSamples)[static_cast<size_t>(index)];
  }
  void Add(double time, double value) { FItems.push_back(TCalc(time, value)); }
  void Clear() {
    FItems.clear();
    FSamples = &FItems;
  }
  void Reserve(size_t n) { FItems.reserve(n); }
  // From now on the channel reads the samples of source (which must outlive it) instead of its own: a
  // cursor of its own over the samples of another channel, so several walks can go over one input at once. Add
  // still goes to the channel's own samples; Clear makes it read them again.
  void ViewSamplesOf(const TCalcChannel& source) { FSamples = source.FSamples; }
  // Drops the channel's own samples before index: no walk will read them again (their indices stay as they were).
  void DropBefore(size_t index) { FItems.DropBefore(index); }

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
    ReadTime = (*FSamples)[static_cast<size_t>(index)].Time;
    ReadValue = (*FSamples)[static_cast<size_t>(index)].Value;
  }
  TSampleStore FItems;
  const TSampleStore* FSamples = &FItems;  // the samples read: FItems or another channel's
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
  void Clear() {
    FWalk.clear();
    FItems.clear();
  }

  // Appends a sample to channel Pos; an index outside the list is ignored.
  void AddData(int Pos, double Time, double Value);

  // Where the samples come from while the walk goes on, when they are read as the walk needs them: called when the
  // walk needs a sample past a used channel's last one (InitPointers: a used channel without any; Next: a channel
  // on its last sample), it adds samples (to any channels) and answers false when no more will come. Unset: the
  // channels hold all their samples.
  std::function<bool()> FetchMore;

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
  // The channels the walk started with (InitPointers, ClearPointers), in list order; GetTime and Next visit only
  // these and skip those no longer used.
  void CollectWalk();
  std::vector<std::unique_ptr<TCalcChannel>> FItems;
  std::vector<TCalcChannel*> FWalk;
};

// The walk functions (GetTime, Next, AnyUsed) visit the channels that InitPointers or ClearPointers put on the
// walk; a channel's used flag set afterwards by hand takes effect at the next of those calls.

// The first sample of a channel at or after x (binary search over samples in time order), or -1.
int FindFirstAtOrAfter(const TCalcChannel& channel, double x);

}  // namespace tz8::calc
