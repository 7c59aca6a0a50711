#pragma once
// The merged channel set of the concatenation tool. Channels of different inputs that describe the same
// measurement (module, sensor, unit and logger name equal, case-sensitive) become one channel; the samples of all
// inputs lie on one time axis, in days after the merged start time (the earliest start time of the inputs).
//
// The samples are kept as the inputs delivered them: per input its record times and, per record, one value for each
// of its channels (no-value and gap markers as read). The output's records are made from these tables by merging
// the inputs by time (NextRecord), so no per-sample list is built. A channel's samples come from the inputs in list
// order and must rise strictly in time; AddRecord refuses a record that would break that (a time overlap).
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace tz8::concat {

struct TDataChannel {
  // The limit record of block 11, from the input in which the channel first appeared.
  uint16_t lmAlarm = 0, lmRecord = 0;
  float lmValue1 = 0, lmValue2 = 0;
  // Time of the last sample stored (valid once bHasData is set).
  double EndTime = -1;
  bool bHasData = false;
  // The channel's index in the input being read; -1 when that input does not hold it.
  int nFileChannel = -1;
  QString sModul, sSensor, sUnit, sLogName;
  int64_t nSamples = 0;
};

class TDataChannels {
 public:
  // Start time (days since 2000-01-01) and the device texts of block 9.
  double dStartTime = 0;
  QString sKeldaName, sKeldaSN, sKeldaRev;

  int Count() const { return static_cast<int>(FItems.size()); }
  TDataChannel& GetItem(int i) { return FItems[static_cast<size_t>(i)]; }
  const TDataChannel& GetItem(int i) const { return FItems[static_cast<size_t>(i)]; }
  void Clear();

  // Starts the next input: no channel belongs to a file channel any more; the input's records start empty.
  void NewFile();
  // Offers file channel FileChannel of the current input: the first channel not yet taken by this input whose
  // module, sensor, unit and logger name equal the given ones takes it; without one a new channel is appended with
  // these texts and limits. Two equal channels of one input thus stay two channels. Returns the channel's index.
  int AddChannel(int FileChannel, const QString& _sModul, const QString& _sSensor, const QString& _sUnit,
                 uint16_t _alarm, uint16_t _record, float _v1, float _v2, const QString& _sName);
  // Stores one record of the current input: its time (days after the merged start) and one value per offered file
  // channel. False (nothing stored) when a channel of the record already holds a sample at that time or later, or
  // the time is not a number. An input without offered channels stores nothing.
  bool AddRecord(double Time, const float* values);
  // Whether any channel holds a sample.
  bool AnySample() const;

  // The writer's side: InitPointers puts every input's cursor on its first record; NextRecord gives the next
  // output record, whose time is the smallest time among the inputs' current records: each channel holds its
  // sample of that time, or the no-value marker. False when every record was given. record has Count() values.
  void InitPointers();
  bool NextRecord(double& Time, std::span<float> record);

 private:
  struct TInput {
    std::vector<int> Columns;  // the channel of each file channel offered, in file-channel order
    std::vector<double> Times;
    std::vector<float> Values;  // Columns.size() values per record
    size_t ReadPtr = 0;
    bool bFullIdentity = false;  // Columns is 0, 1, ... Count()-1
  };
  void CloseInput();
  std::vector<TDataChannel> FItems;
  std::vector<TInput> FInputs;
  std::vector<size_t> FActive;  // the writer's inputs with records left, in list order
};

}  // namespace tz8::concat
