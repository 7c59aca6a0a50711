#include "DataBlocks.h"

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

  // The first record time: the smallest time among the channels' first samples.
  bool found = false;
  TTime t{};
  for (size_t c = 0; c < n; ++c) {
    cursors[c] = {channels[c].data(), channels[c].data() + channels[c].size()};
    SkipUntimed(cursors[c]);
    if (cursors[c].Next != cursors[c].End && (!found || cursors[c].Next->Time < t)) {
      t = cursors[c].Next->Time;
      found = true;
    }
  }
  while (found) {
    // One pass per record: take each channel's sample at time t (or the marker) and find the next record time
    // among the samples that remain.
    bool nextFound = false;
    TTime next{};
    for (size_t c = 0; c < n; ++c) {
      TCursor<TTime>& cur = cursors[c];
      if (cur.Next != cur.End && cur.Next->Time == t) {
        row[c] = cur.Next->Value;
        ++cur.Next;
        ++result.Samples;
        SkipUntimed(cur);
      } else {
        row[c] = NoValueSingle();
      }
      if (cur.Next != cur.End && (!nextFound || cur.Next->Time < next)) {
        next = cur.Next->Time;
        nextFound = true;
      }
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
