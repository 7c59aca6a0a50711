#pragma once
// Helpers of the concatenation tests: inputs written with the data-file writer from a description, the blocks of an
// output read back with the data-file reader, and the records an output must hold, merged here by hand.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <vector>

#include "DataBlocks.h"
#include "DataFile.h"
#include "DataFileReadBack.h"

namespace tz8::concat::test {

using tz8::test::ReadOutput;
using tz8::test::TLimits;
using tz8::test::TOutput;
using tz8::test::TRecord;
using tz8::test::WriteRecordBlocks;

constexpr double cSEC = 1.0 / 86400.0;

struct TChannelSpec {
  QByteArray modul, sensor, unit, name;
  uint16_t alarm = 0, record = 0;
  float v1 = 0, v2 = 0;
};

struct TInputSpec {
  double start = 9000.5;
  std::vector<TChannelSpec> channels;
  bool withNames = true;  // block 13
  QList<QByteArray> device{"Tz8 LAB", "SN 1", "Rev 1"};
  std::vector<TRecord> records;
  int perBlock = 100;
};

// Blocks 1, 9, 2, 3, (13), 6, 7, 11, then the records, at most perBlock in a record block.
inline void WriteInput(const QString& path, const TInputSpec& spec) {
  auto df = TDataFile::CreateSave(path);
  df->NewBlock(cBLOCK_CREATOR);
  df->WriteString("tz8_reader");
  df->WriteWord(1);
  df->WriteWord(2);
  df->WriteBlock();
  df->NewBlock(cBLOCK_DEVICE);
  for (const QByteArray& s : spec.device) df->WriteString(s);
  df->WriteBlock();
  df->NewBlock(cBLOCK_STARTTIME);
  df->WriteDouble(spec.start);
  df->WriteBlock();
  auto strings = [&](uint16_t type, QByteArray TChannelSpec::*field) {
    df->NewBlock(type);
    for (const TChannelSpec& c : spec.channels) df->WriteString(c.*field);
    df->WriteBlock();
  };
  strings(cBLOCK_MODUL, &TChannelSpec::modul);
  if (spec.withNames) strings(cBLOCK_NAME, &TChannelSpec::name);
  strings(cBLOCK_CHANNEL, &TChannelSpec::sensor);
  strings(cBLOCK_UNIT, &TChannelSpec::unit);
  df->NewBlock(cBLOCK_LIMITS);
  for (const TChannelSpec& c : spec.channels) {
    df->WriteWord(c.alarm);
    df->WriteWord(c.record);
    df->WriteSingle(c.v1);
    df->WriteSingle(c.v2);
  }
  df->WriteBlock();
  WriteRecordBlocks(*df, spec.records, spec.perBlock);
  df->Close();
}

// Records every `step` seconds from `first` seconds on; channel c of record r holds base + r + c / 10.
inline std::vector<TRecord> Records(int count, int channels, double first, double step, float base) {
  std::vector<TRecord> records;
  for (int r = 0; r < count; ++r) {
    TRecord rec{(first + r * step) * cSEC, {}};
    for (int c = 0; c < channels; ++c) rec.values.push_back(base + float(r) + float(c) / 10.0f);
    records.push_back(rec);
  }
  return records;
}

// The output's start time: the earliest start of the inputs, the first one's taken with the delay.
inline double EarliestStart(const std::vector<TInputSpec>& inputs, double delay = 0) {
  double start = inputs.front().start + delay;
  for (const TInputSpec& in : inputs) start = std::min(start, &in == &inputs.front() ? start : in.start);
  return start;
}

// The records an output must hold: every input record at its time relative to the output's start (EarliestStart),
// each value in the output channel that channelOf names for its input and file channel, the no-value marker where a
// channel has no sample at a time; in time order.
inline std::vector<TRecord> ExpectedRecords(const std::vector<TInputSpec>& inputs,
                                            const std::vector<std::vector<int>>& channelOf, int outChannels,
                                            double delay = 0) {
  std::map<double, std::vector<float>> rows;
  const double start = EarliestStart(inputs, delay);
  for (size_t i = 0; i < inputs.size(); ++i) {
    const double offset = (i == 0 ? inputs[i].start + delay : inputs[i].start) - start;
    for (const TRecord& r : inputs[i].records) {
      auto [it, added] = rows.try_emplace(r.time + offset, std::vector<float>(size_t(outChannels), NoValueSingle()));
      for (size_t n = 0; n < r.values.size(); ++n) it->second[size_t(channelOf[i][n])] = r.values[n];
    }
  }
  std::vector<TRecord> records;
  for (const auto& [t, values] : rows) records.push_back({t, values});
  return records;
}

// Bit-exact comparison of record lists (no-value and gap markers included); the first difference as text.
inline QString CompareRecords(const std::vector<TRecord>& got, const std::vector<TRecord>& expected) {
  if (got.size() != expected.size())
    return QStringLiteral("%1 records, expected %2").arg(got.size()).arg(expected.size());
  for (size_t r = 0; r < got.size(); ++r) {
    if (got[r].time != expected[r].time) return QStringLiteral("record %1: time differs").arg(r);
    if (got[r].values.size() != expected[r].values.size()) return QStringLiteral("record %1: width differs").arg(r);
    for (size_t c = 0; c < got[r].values.size(); ++c)
      if (std::bit_cast<uint32_t>(got[r].values[c]) != std::bit_cast<uint32_t>(expected[r].values[c]))
        return QStringLiteral("record %1, channel %2: %3 instead of %4")
            .arg(r)
            .arg(c)
            .arg(got[r].values[c])
            .arg(expected[r].values[c]);
  }
  return QString();
}

inline QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace tz8::concat::test
