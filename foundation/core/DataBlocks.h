#pragma once
// What the blocks of a data file mean: the block types, the rules for per-channel blocks and record blocks, the
// sample markers, the time bases, and the one record writer that every program writing records uses.
//
// Time bases: the start time (block 2) counts days since 2000-01-01 00:00; a record time (block 8) counts days
// after the start time. A date-time value (days since 1899-12-30) is cDATE_2000 + start time + record time.
// Samples are 32-bit floats; the bit patterns 0xFFFFFFFF (no value) and 0xFFFFFFFE (gap) are markers.
#include <bit>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "DataFile.h"

namespace tz8 {

// Block types. Blocks 3, 4, 5, 6, 7, 10, 11, 12, 13 and 15 hold one item per channel; block 3 (one module name
// per channel) fixes the channel count and comes before the other per-channel blocks and the record blocks.
inline constexpr uint16_t cBLOCK_HEADER = 0;        // string "TREMALVIX", Word 1, Word 0
inline constexpr uint16_t cBLOCK_CREATOR = 1;       // string program file name, Word version major, Word minor
inline constexpr uint16_t cBLOCK_STARTTIME = 2;     // Double: days since 2000-01-01
inline constexpr uint16_t cBLOCK_MODUL = 3;         // per channel a string: module (logger) name
inline constexpr uint16_t cBLOCK_SN = 4;            // per channel a Longint: serial number
inline constexpr uint16_t cBLOCK_ID = 5;            // per channel Word device class, Word version
inline constexpr uint16_t cBLOCK_CHANNEL = 6;       // per channel a string: channel name
inline constexpr uint16_t cBLOCK_UNIT = 7;          // per channel a string: unit
inline constexpr uint16_t cBLOCK_DATA = 8;          // records: Double record time, one Single per channel
inline constexpr uint16_t cBLOCK_DEVICE = 9;        // string device name [, string serial text [, string revision]]
inline constexpr uint16_t cBLOCK_TIMEDELAY = 10;    // per channel a Double: time delay
inline constexpr uint16_t cBLOCK_LIMITS = 11;       // per channel Word alarm mode, Word record mode, Single, Single
inline constexpr uint16_t cBLOCK_CALIBRATION = 12;  // per channel Word flag, string, Double date, Single X0 Y0 X1 Y1
inline constexpr uint16_t cBLOCK_NAME = 13;         // per channel a string: the logger's own name
inline constexpr uint16_t cBLOCK_VALIDATED = 14;    // four Longints, a string
inline constexpr uint16_t cBLOCK_CLOCKDIFF = 15;    // per channel a Double: PC clock minus logger clock, seconds
// 16 is not used.
inline constexpr uint16_t cBLOCK_RECLIST = 17;   // Double date, Longint n, n records of 38 bytes
inline constexpr uint16_t cBLOCK_RECLIST2 = 18;  // Double date, Longint n, n records of 48 bytes
inline constexpr uint16_t cBLOCK_DPF = 19;       // Word class, Word version, Word protocol version, Word type
inline constexpr uint16_t cBLOCK_CREATOR2 = 20;  // string program file name, string version text
inline constexpr uint16_t cBLOCK_DPF2 = 21;      // Longint serial number, Word options

// A record block is emitted as soon as a record brings its payload to this many bytes or more.
inline constexpr int cDATA_BLOCK_LIMIT = 10001;
// Bytes of one record: a Double time and one Single per channel.
constexpr int RecordSize(int channelCount) { return 8 + 4 * channelCount; }
// The date-time value (days since 1899-12-30) of 2000-01-01 00:00, the origin of start times.
inline constexpr double cDATE_2000 = 36526.0;

// Sample markers.
inline constexpr uint32_t cNOVALUE_BITS = 0xFFFFFFFFu;
inline constexpr uint32_t cGAP_BITS = 0xFFFFFFFEu;
inline constexpr int cSAMPLE_VALUE = 0;
inline constexpr int cSAMPLE_NOVALUE = 1;
inline constexpr int cSAMPLE_GAP = 2;

// The per-channel rule of readers: another item is read only while at least two payload bytes remain.
inline bool HasChannelItem(const TDataFile& df) { return df.BlockPos() + 1 < df.BlockSize(); }

// Records are taken apart with the channel count that the module block gives. A record block that comes before any
// module block has nothing that gives its records' width: every reader treats the file as damaged there (what was
// read before stays as each reader's damage rule says). One check follows the blocks of one reading, in order.
class TChannelCountCheck {
 public:
  // False for a record block read before any module block.
  bool Block(uint16_t wsType) {
    if (wsType == cBLOCK_MODUL) FModul = true;
    return wsType != cBLOCK_DATA || FModul;
  }

 private:
  bool FModul = false;
};

// The no-value marker as a float: exactly the bits 0xFFFFFFFF (the platform's default NaN has other bits).
inline float NoValueSingle() { return std::bit_cast<float>(cNOVALUE_BITS); }
// The no-value marker widened to double; narrowing it back to float gives 0xFFFFFFFF again.
inline double NoValue() { return static_cast<double>(NoValueSingle()); }
// True for every NaN (exponent bits all ones, mantissa not zero, either sign); infinities are values.
inline bool IsNoValue(float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  return (bits & 0x7F800000u) == 0x7F800000u && (bits & 0x007FFFFFu) != 0;
}
// cSAMPLE_NOVALUE for 0xFFFFFFFF, cSAMPLE_GAP for 0xFFFFFFFE, cSAMPLE_VALUE for every other pattern.
inline int ClassifyRawSample(uint32_t bits) {
  return bits == cNOVALUE_BITS ? cSAMPLE_NOVALUE : bits == cGAP_BITS ? cSAMPLE_GAP : cSAMPLE_VALUE;
}

// A logger's time count (1/1,024,000 s since 2000-01-01) in days: count / 86400, rounded, then / 1024000.
double DeviceTimeToDays(int64_t count);

// 2^n for 1 <= n <= 63 (63 gives the sign bit alone); 1 for every other n.
int64_t PowerOfTwo(int n);

// Writes records into record blocks: BeginRecord starts a block when none is open, EndRecord emits the block once
// its payload has reached cDATA_BLOCK_LIMIT bytes, Finish emits the rest. Exactly one value per channel must be
// added to each record.
class TRecordBlockWriter {
 public:
  explicit TRecordBlockWriter(TDataFile& df) : FFile(df) {}
  void BeginRecord(double dTime) {
    if (!FOpen) {
      FFile.NewBlock(cBLOCK_DATA);
      FOpen = true;
    }
    FFile.WriteDouble(dTime);
  }
  void AddValue(float fValue) { FFile.WriteSingle(fValue); }
  void AddNoValue() { FFile.WriteSingle(NoValueSingle()); }
  // A whole record at once: BeginRecord, one AddValue per value, EndRecord.
  bool AddRecord(double dTime, std::span<const float> values) {
    BeginRecord(dTime);
    FFile.AppendPayload(values.data(), static_cast<int>(values.size() * sizeof(float)));
    return EndRecord();
  }
  // True when the record closed a block.
  bool EndRecord() {
    if (FFile.BlockSize() < cDATA_BLOCK_LIMIT) return false;
    EmitBlock();
    return true;
  }
  // Emits the last block; nothing when no record is pending.
  void Finish() {
    if (FOpen) EmitBlock();
  }
  int BlocksWritten() const { return FBlocks; }

 private:
  void EmitBlock() {
    FOpen = false;
    const bool any = FFile.BlockSize() > 0;
    FFile.WriteBlock();
    if (any) ++FBlocks;
  }
  TDataFile& FFile;
  bool FOpen = false;
  int FBlocks = 0;
};

// Reads one record of a record block: its time and one value per element of `values` (the channel count).
// EDataFileError(Read) when the payload ends inside the record, like the item reads.
inline double ReadRecord(TDataFile& df, std::span<float> values) {
  const double time = df.ReadDouble();
  df.ReadPayload(values.data(), static_cast<int>(values.size() * sizeof(float)));
  return time;
}

// One sample of a channel: its time and its value (markers pass through as they are).
template <typename TTime>
struct TTimedValue {
  TTime Time;
  float Value;
};

template <typename TTime>
using TChannelSamples = std::span<const TTimedValue<TTime>>;

// What the record merge tells its caller, and what it asks.
template <typename TTime>
struct TRecordMergeEvents {
  // The record time (days after the file's start time) of a sample time; empty: the sample time itself.
  std::function<double(TTime)> RecordTime;
  // After each record, with the number of samples written so far; answering false ends the merge (the records
  // written so far are kept and the last block is emitted). May throw to abort.
  std::function<bool(int64_t samplesWritten)> OnRecord;
  // After each record block emitted, with the number of blocks emitted so far.
  std::function<void(int blocksWritten)> OnBlock;
};

struct TRecordMergeResult {
  int64_t Records = 0;
  int64_t Samples = 0;
  int Blocks = 0;
  bool Stopped = false;  // OnRecord ended the merge
};

// The record merge of the writers: each channel's samples in ascending time order become records. A record's time
// is the smallest time among the channels' next unwritten samples; each channel contributes its sample when that
// sample's time equals the record time exactly (and moves on), else the no-value marker. Record blocks are closed
// by the block rule; the last one is emitted at the end. Channel order is the order of `channels`.
template <typename TTime>
TRecordMergeResult WriteRecords(TDataFile& df, std::span<const TChannelSamples<TTime>> channels,
                                const TRecordMergeEvents<TTime>& events = {});

extern template TRecordMergeResult WriteRecords<int64_t>(TDataFile&, std::span<const TChannelSamples<int64_t>>,
                                                         const TRecordMergeEvents<int64_t>&);
extern template TRecordMergeResult WriteRecords<double>(TDataFile&, std::span<const TChannelSamples<double>>,
                                                        const TRecordMergeEvents<double>&);

// The same for channels held in vectors.
template <typename TTime>
TRecordMergeResult WriteRecords(TDataFile& df, const std::vector<std::vector<TTimedValue<TTime>>>& channels,
                                const TRecordMergeEvents<TTime>& events = {}) {
  std::vector<TChannelSamples<TTime>> spans(channels.begin(), channels.end());
  return WriteRecords<TTime>(df, std::span<const TChannelSamples<TTime>>(spans), events);
}

}  // namespace tz8
