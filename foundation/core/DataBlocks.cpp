#include "DataBlocks.h"

#include <limits>
#include <type_traits>

namespace tz8 {

double DeviceTimeToDays(int64_t count) {
  // Two roundings, as the loggers' times have always been converted: first to days, then to the count unit.
  const double days = static_cast<double>(count) / 86400.0;
  return days / 1024000.0;
}

int64_t PowerOfTwo(int n) {
  if (n < 1 || n > 63) return 1;
  return static_cast<int64_t>(uint64_t{1} << n);
}

namespace {

// A channel's cursor: its next unwritten sample and the end of its samples.
template <typename TTime>
struct TCursor {
  const TTimedValue<TTime>* Next;
  const TTimedValue<TTime>* End;
};

// Moves the cursor past samples whose time is not a number: they belong to no record.
template <typename TTime>
inline void SkipUntimed(TCursor<TTime>& c) {
  if constexpr (std::is_floating_point_v<TTime>)
    while (c.Next != c.End && !(c.Next->Time == c.Next->Time)) ++c.Next;
}

}  // namespace

template <typename TTime>
TRecordMergeResult WriteRecords(TDataFile& df, std::span<const TChannelSamples<TTime>> channels,
                                const TRecordMergeEvents<TTime>& events) {
  TRecordMergeResult result;
  const size_t n = channels.size();
  std::vector<TCursor<TTime>> cursors(n);
  std::vector<float> row(n);
  TRecordBlockWriter writer(df);

  // The next record time is the smallest time among the channels' next samples. Searching from the largest time
  // there is finds it without a flag; a sample at that very time still matches its record exactly.
  constexpr TTime cLatest = std::numeric_limits<TTime>::has_infinity ? std::numeric_limits<TTime>::infinity()
                                                                     : std::numeric_limits<TTime>::max();
  bool found = false;
  TTime t = cLatest;
  for (size_t c = 0; c < n; ++c) {
    cursors[c] = {channels[c].data(), channels[c].data() + channels[c].size()};
    SkipUntimed(cursors[c]);
    if (cursors[c].Next != cursors[c].End) {
      found = true;
      if (cursors[c].Next->Time < t) t = cursors[c].Next->Time;
    }
  }
  float* const values = row.data();
  while (found) {
    // One pass per record: take each channel's sample at time t (or the marker) and find the next record time
    // among the samples that remain.
    bool nextFound = false;
    TTime next = cLatest;
    for (size_t c = 0; c < n; ++c) {
      TCursor<TTime>& cur = cursors[c];
      const TTimedValue<TTime>* p = cur.Next;
      if (p == cur.End) {
        values[c] = NoValueSingle();
        continue;
      }
      if (p->Time == t) {
        values[c] = p->Value;
        ++p;
        ++result.Samples;
        cur.Next = p;
        SkipUntimed(cur);
        p = cur.Next;
        if (p == cur.End) continue;
      } else {
        values[c] = NoValueSingle();
      }
      nextFound = true;
      if (p->Time < next) next = p->Time;
    }
    ++result.Records;
    const bool emitted = writer.AddRecord(events.RecordTime ? events.RecordTime(t) : static_cast<double>(t), row);
    if (emitted && events.OnBlock) events.OnBlock(writer.BlocksWritten());
    if (events.OnRecord && !events.OnRecord(result.Samples)) {
      result.Stopped = true;
      break;
    }
    t = next;
    found = nextFound;
  }
  const int before = writer.BlocksWritten();
  writer.Finish();
  if (writer.BlocksWritten() > before && events.OnBlock) events.OnBlock(writer.BlocksWritten());
  result.Blocks = writer.BlocksWritten();
  return result;
}

template TRecordMergeResult WriteRecords<int64_t>(TDataFile&, std::span<const TChannelSamples<int64_t>>,
                                                  const TRecordMergeEvents<int64_t>&);
template TRecordMergeResult WriteRecords<double>(TDataFile&, std::span<const TChannelSamples<double>>,
                                                 const TRecordMergeEvents<double>&);

}  // namespace tz8
