#include "DataBlocks.h"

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

template <typename TTime>
TRecordMergeResult WriteRecords(TDataFile& df, std::span<const TChannelSamples<TTime>> channels,
                                const TRecordMergeEvents<TTime>& events) {
  TRecordMergeResult result;
  const size_t n = channels.size();
  std::vector<size_t> pos(n, 0);
  TRecordBlockWriter writer(df);
  for (;;) {
    // The next record time: the smallest time among the channels' next samples.
    bool found = false;
    TTime t{};
    for (size_t c = 0; c < n; ++c) {
      const TChannelSamples<TTime>& ch = channels[c];
      // A sample whose time is not a number belongs to no record: it is passed over.
      while (pos[c] < ch.size() && !(ch[pos[c]].Time == ch[pos[c]].Time)) ++pos[c];
      if (pos[c] >= ch.size()) continue;
      const TTime ct = ch[pos[c]].Time;
      if (!found || ct < t) {
        t = ct;
        found = true;
      }
    }
    if (!found) break;

    writer.BeginRecord(events.RecordTime ? events.RecordTime(t) : static_cast<double>(t));
    for (size_t c = 0; c < n; ++c) {
      const size_t p = pos[c];
      if (p < channels[c].size() && channels[c][p].Time == t) {
        writer.AddValue(channels[c][p].Value);
        pos[c] = p + 1;
        ++result.Samples;
      } else {
        writer.AddNoValue();
      }
    }
    ++result.Records;
    const bool emitted = writer.EndRecord();
    if (emitted && events.OnBlock) events.OnBlock(writer.BlocksWritten());
    if (events.OnRecord && !events.OnRecord(result.Samples)) {
      result.Stopped = true;
      break;
    }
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
