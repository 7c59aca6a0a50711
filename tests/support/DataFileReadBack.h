#pragma once
// A data file read back block by block with the data-file reader, for tests that check what a tool wrote: the
// block order, the per-channel texts, limits, device texts, start time and every record (values bit for bit).
#include <QByteArray>
#include <QList>
#include <QString>
#include <cmath>
#include <cstdint>
#include <vector>

#include "DataBlocks.h"
#include "DataFile.h"
#include "Win1252.h"

namespace tz8::test {

struct TRecord {
  double time;  // days after the file's start time
  std::vector<float> values;
};

struct TLimits {
  uint16_t alarm, record;
  float v1, v2;
  bool operator==(const TLimits&) const = default;
};

// What a data file holds.
struct TOutput {
  bool ok = false;                   // a data file with a good header
  std::vector<uint16_t> blockTypes;  // in file order, after the header
  QByteArray creator;
  uint16_t major = 0, minor = 0;
  QList<QByteArray> device, modules, names, sensors, units;
  std::vector<TLimits> limits;
  double startTime = -1;
  std::vector<TRecord> records;  // as many values each as there are modules
  std::vector<int> recordsPerBlock;
  bool damaged = false;  // the reader stopped at damage, not at a clean end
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

// Writes the records, at most perBlock in a record block.
inline void WriteRecordBlocks(TDataFile& df, const std::vector<TRecord>& records, int perBlock) {
  for (size_t i = 0; i < records.size(); ++i) {
    if (i % size_t(perBlock) == 0) df.NewBlock(cBLOCK_DATA);
    df.WriteDouble(records[i].time);
    for (float v : records[i].values) df.WriteSingle(v);
    if (i % size_t(perBlock) == size_t(perBlock) - 1 || i + 1 == records.size()) df.WriteBlock();
  }
}

// A data file whose records come without a module block, so nothing gives their width: creator, device, start time,
// names and units of `channels` channels, then `count` records (one every 10 s, `channels` values each) in record
// blocks of 100. Every reader treats it as damaged.
inline void WriteFileWithoutModulBlock(const QString& path, int count = 1000, int channels = 2) {
  auto df = TDataFile::CreateSave(path);
  df->NewBlock(cBLOCK_CREATOR);
  df->WriteString("tz8_reader");
  df->WriteWord(1);
  df->WriteWord(0);
  df->WriteBlock();
  df->NewBlock(cBLOCK_DEVICE);
  df->WriteString("Tz8 LAB");
  df->WriteBlock();
  df->NewBlock(cBLOCK_STARTTIME);
  df->WriteDouble(9000.5);
  df->WriteBlock();
  df->NewBlock(cBLOCK_CHANNEL);
  for (int c = 0; c < channels; ++c) df->WriteString("Temp" + QByteArray::number(c));
  df->WriteBlock();
  df->NewBlock(cBLOCK_UNIT);
  for (int c = 0; c < channels; ++c) df->WriteString("V");
  df->WriteBlock();
  std::vector<TRecord> records;
  for (int r = 0; r < count; ++r) {
    TRecord rec{r * 10.0 / 86400.0, {}};
    for (int c = 0; c < channels; ++c) rec.values.push_back(float(r) + float(c) / 10.0f);
    records.push_back(rec);
  }
  WriteRecordBlocks(*df, records, 100);
  df->Close();
}

// A file of n channels of one logger ("C0", "C1", ... in °C) with one record every step seconds: slow sine curves
// at two decimals.
inline void WriteChannelFile(const QString& path, int channels, int records, double step = 1.0) {
  auto df = TDataFile::CreateSave(path);
  df->NewBlock(cBLOCK_CREATOR);
  df->WriteString("tz8_reader.exe");
  df->WriteWord(1);
  df->WriteWord(0);
  df->WriteBlock();
  df->NewBlock(cBLOCK_STARTTIME);
  df->WriteDouble(4889.25);
  df->WriteBlock();
  for (uint16_t type : {cBLOCK_MODUL, cBLOCK_CHANNEL, cBLOCK_UNIT}) {
    df->NewBlock(type);
    for (int c = 0; c < channels; ++c) {
      if (type == cBLOCK_MODUL) df->WriteString("LOG1234");
      if (type == cBLOCK_CHANNEL) df->WriteString(QByteArray("C") + QByteArray::number(c));
      if (type == cBLOCK_UNIT) df->WriteString(ToWin1252(QStringLiteral("°C")));
    }
    df->WriteBlock();
  }
  TRecordBlockWriter writer(*df);
  for (int r = 0; r < records; ++r) {
    writer.BeginRecord(r * step / 86400.0);
    for (int c = 0; c < channels; ++c) {
      const double v = 20 + 10 * std::sin(r * step / (3000.0 + 500 * c) + c) + 2 * c;
      writer.AddValue(static_cast<float>(std::round(v * 100) / 100));
    }
    writer.EndRecord();
  }
  writer.Finish();
  df->Close();
}

}  // namespace tz8::test
