/*
 * Gathers the channels and records of several inputs, one input after another, and hands them out
 * merged by time. NewFile closes one input and starts the next, AddChannel maps the current
 * input's file channels onto merged channels, and AddRecord appends its records. Closing an input
 * stores each channel's last time, and the next input's first record is checked against that time.
 * InitPointers must run after the last input and before NextRecord.
 */
#include "ConcatData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "DataBlocks.h"

namespace tz8::concat {

void TDataChannels::Clear() {
  FItems.clear();
  FInputs.clear();
  FActive.clear();
}

// Runs when an input ends; an input without records leaves its channels' EndTime and counts as
// they were.
void TDataChannels::CloseInput() {
  if (FInputs.empty()) return;
  const TInput& in = FInputs.back();
  if (in.Times.empty()) return;
  for (int c : in.Columns) {
    TDataChannel& ch = FItems[static_cast<size_t>(c)];
    ch.EndTime = in.Times.back();
    ch.bHasData = true;
    ch.nSamples += static_cast<int64_t>(in.Times.size());
  }
}

void TDataChannels::NewFile() {
  CloseInput();
  // Every channel becomes free again, so AddChannel may give it to this input.
  for (TDataChannel& c : FItems) c.nFileChannel = -1;
  FInputs.emplace_back();
}

int TDataChannels::AddChannel(int FileChannel, const QString& _sModul, const QString& _sSensor, const QString& _sUnit,
                              uint16_t _alarm, uint16_t _record, float _v1, float _v2, const QString& _sName) {
  if (FInputs.empty()) FInputs.emplace_back();
  int index = -1;
  for (int i = 0; i < Count(); ++i) {
    const TDataChannel& c = FItems[static_cast<size_t>(i)];
    // A channel already taken by this input is not taken twice: that would drop the samples of one of them.
    if (c.nFileChannel < 0 && c.sModul == _sModul && c.sSensor == _sSensor && c.sUnit == _sUnit &&
        c.sLogName == _sName) {
      index = i;
      break;
    }
  }
  if (index < 0) {
    TDataChannel c;
    c.lmAlarm = _alarm;
    c.lmRecord = _record;
    c.lmValue1 = _v1;
    c.lmValue2 = _v2;
    c.sModul = _sModul;
    c.sSensor = _sSensor;
    c.sUnit = _sUnit;
    c.sLogName = _sName;
    FItems.push_back(c);
    index = Count() - 1;
  }
  FItems[static_cast<size_t>(index)].nFileChannel = FileChannel;
  TInput& in = FInputs.back();
  // Columns grows so FileChannel has a slot: offering channel 2 to an empty list gives {-1, -1,
  // index}.
  if (FileChannel >= static_cast<int>(in.Columns.size())) in.Columns.resize(static_cast<size_t>(FileChannel) + 1, -1);
  in.Columns[static_cast<size_t>(FileChannel)] = index;
  return index;
}

bool TDataChannels::AddRecord(double Time, const float* values) {
  if (FInputs.empty()) return true;
  TInput& in = FInputs.back();
  if (in.Columns.empty()) return true;
  // Needed for the first record of channels without data, where no comparison below would catch
  // NaN.
  if (std::isnan(Time)) return false;
  if (in.Times.empty()) {
    // The first record of the input lies after every earlier sample of each of its channels.
    for (int c : in.Columns) {
      const TDataChannel& ch = FItems[static_cast<size_t>(c)];
      // Equal times count as overlap: EndTime 1.5 and Time 1.5 refuse the record.
      if (ch.bHasData && !(Time > ch.EndTime)) return false;
    }
  } else if (!(Time > in.Times.back())) {
    return false;
  }
  in.Times.push_back(Time);
  in.Values.insert(in.Values.end(), values, values + in.Columns.size());
  return true;
}

bool TDataChannels::AnySample() const {
  for (const TInput& in : FInputs)
    if (!in.Columns.empty() && !in.Times.empty()) return true;
  return false;
}

void TDataChannels::InitPointers() {
  CloseInput();
  FActive.clear();
  for (size_t i = 0; i < FInputs.size(); ++i) {
    TInput& in = FInputs[i];
    in.ReadPtr = 0;
    // Count() includes channels added by later inputs, so an input lacking them never gets the
    // direct copy.
    in.bFullIdentity = static_cast<int>(in.Columns.size()) == Count();
    for (size_t k = 0; in.bFullIdentity && k < in.Columns.size(); ++k)
      in.bFullIdentity = in.Columns[k] == static_cast<int>(k);
    if (!in.Columns.empty() && !in.Times.empty()) FActive.push_back(i);
  }
}

bool TDataChannels::NextRecord(double& Time, std::span<float> record) {
  if (FActive.empty()) return false;
  double t = 0;
  bool first = true;
  for (size_t i : FActive) {
    const TInput& in = FInputs[i];
    const double x = in.Times[in.ReadPtr];
    if (first || x < t) {
      t = x;
      first = false;
    }
  }
  int taking = 0;
  for (size_t i : FActive) taking += FInputs[i].Times[FInputs[i].ReadPtr] == t ? 1 : 0;
  const float noValue = NoValueSingle();
  bool filled = false;
  for (size_t k = 0; k < FActive.size();) {
    TInput& in = FInputs[FActive[k]];
    if (in.Times[in.ReadPtr] == t) {
      const size_t width = in.Columns.size();
      const float* src = in.Values.data() + in.ReadPtr * width;
      // Only one input is at t and its columns are 0 ... Count()-1, so width equals record.size()
      // and the row is copied whole.
      if (taking == 1 && in.bFullIdentity) {
        // The common case of inputs that follow each other: one input holds every channel.
        std::memcpy(record.data(), src, width * sizeof(float));
        filled = true;
      } else {
        // Filled once before the first scatter. For example, with inputs A (channels 0, 1) and B
        // (1, 2) both at t, channel 1 gets B's value, the later one in list order.
        if (!filled) {
          std::fill(record.begin(), record.end(), noValue);
          filled = true;
        }
        for (size_t c = 0; c < width; ++c) record[static_cast<size_t>(in.Columns[c])] = src[c];
      }
      if (++in.ReadPtr == in.Times.size()) {
        // An exhausted input leaves FActive; k stays, because the next input has moved into its
        // slot.
        FActive.erase(FActive.begin() + static_cast<std::ptrdiff_t>(k));
        continue;
      }
    }
    ++k;
  }
  Time = t;
  return true;
}

}  // namespace tz8::concat
