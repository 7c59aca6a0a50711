#pragma once
// Helpers of the concatenation tests: inputs written with the data-file writer from a description, the blocks of an
// output read back with the data-file reader, and the records an output must hold, merged here by hand.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <bit>
#include <cstdint>
#include <map>
#include <vector>

#include "DataBlocks.h"
#include "DataFile.h"

namespace tz8::concat::test {

constexpr double cSEC = 1.0 / 86400.0;

struct TChannelSpec {
  QByteArray modul, sensor, unit, name;
  uint16_t alarm = 0, record = 0;
  float v1 = 0, v2 = 0;
};

struct TRecord {
  double time;  // days after the file's start time
  std::vector<float> values;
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
  for (size_t i = 0; i < spec.records.size(); ++i) {
    if (i % size_t(spec.perBlock) == 0) df->NewBlock(cBLOCK_DATA);
    df->WriteDouble(spec.records[i].time);
    for (float v : spec.records[i].values) df->WriteSingle(v);
    if (i % size_t(spec.perBlock) == size_t(spec.perBlock) - 1 || i + 1 == spec.records.size()) df->WriteBlock();
  }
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

struct TLimits {
  uint16_t alarm, record;
  float v1, v2;
  bool operator==(const TLimits&) const = default;
};

// What an output holds.
struct TOutput {
  bool ok = false;                   // a data file with a good header
  std::vector<uint16_t> blockTypes;  // in file order, after the header
  QByteArray creator;
  uint16_t major = 0, minor = 0;
  QList<QByteArray> device, modules, names, sensors, units;
  std::vector<TLimits> limits;
  double startTime = -1;
  std::vector<TRecord> records;
  std::vector<int> recordsPerBlock;
  bool damaged = false;
};

inline TOutput ReadOutput(const QString& path) {
  TOutput o;
  auto df = TDataFile::CreateLoad(path);
  if (!df->IsLoadOk(false)) return o;
  o.ok = true;
  auto strings = [&df] {
    QList<QByteArray> list;
    while (HasChannelItem(*df)) list << df->ReadString();
    return list;
  };
  while (df->ReadBlock()) {
    o.blockTypes.push_back(df->BlockType());
    switch (df->BlockType()) {
      case cBLOCK_CREATOR:
        o.creator = df->ReadString();
        o.major = df->ReadWord();
        o.minor = df->ReadWord();
        break;
      case cBLOCK_DEVICE:
        o.device = strings();
        break;
      case cBLOCK_STARTTIME:
        o.startTime = df->ReadDouble();
        break;
      case cBLOCK_MODUL:
        o.modules = strings();
        break;
      case cBLOCK_NAME:
        o.names = strings();
        break;
      case cBLOCK_CHANNEL:
        o.sensors = strings();
        break;
      case cBLOCK_UNIT:
        o.units = strings();
        break;
      case cBLOCK_LIMITS:
        while (HasChannelItem(*df)) {
          TLimits l;
          l.alarm = df->ReadWord();
          l.record = df->ReadWord();
          l.v1 = df->ReadSingle();
          l.v2 = df->ReadSingle();
          o.limits.push_back(l);
        }
        break;
      case cBLOCK_DATA: {
        int n = 0;
        while (HasChannelItem(*df)) {
          TRecord r;
          r.time = df->ReadDouble();
          r.values.resize(size_t(o.modules.size()));
          df->ReadPayload(r.values.data(), int(r.values.size() * sizeof(float)));
          o.records.push_back(r);
          ++n;
        }
        o.recordsPerBlock.push_back(n);
        break;
      }
      default:
        break;
    }
  }
  o.damaged = df->IsDamaged();
  return o;
}

// The records an output must hold: every input record at its time relative to the first input's start (plus
// delay), each value in the output channel that channelOf names for its input and file channel, the no-value marker
// where a channel has no sample at a time; in time order.
inline std::vector<TRecord> ExpectedRecords(const std::vector<TInputSpec>& inputs,
                                            const std::vector<std::vector<int>>& channelOf, int outChannels,
                                            double delay = 0) {
  std::map<double, std::vector<float>> rows;
  const double start = inputs.front().start + delay;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const double offset = (i == 0 ? start : inputs[i].start) - start;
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
