#pragma once
// Helpers of the calculated-channels tests: input data files written with the data-file writer, and the blocks of
// an output read back with the data-file reader.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "DataBlocks.h"
#include "DataFile.h"

namespace tz8::calc::test {

struct TRecord {
  double time;
  std::vector<float> values;
};

// An input file: creator, start time, one module/sensor/unit per channel, the device block, the records (at most
// `perBlock` per record block).
inline void WriteInput(const QString& path, const QStringList& sensors, const std::vector<TRecord>& records,
                       double startTime = 5000.25, int perBlock = 100) {
  auto df = TDataFile::CreateSave(path);
  df->NewBlock(cBLOCK_CREATOR);
  df->WriteString("tz8_reader");
  df->WriteWord(1);
  df->WriteWord(2);
  df->WriteBlock();
  df->NewBlock(cBLOCK_STARTTIME);
  df->WriteDouble(startTime);
  df->WriteBlock();
  df->NewBlock(cBLOCK_MODUL);
  for (int i = 0; i < sensors.size(); ++i) df->WriteString("LOG4711");
  df->WriteBlock();
  df->NewBlock(cBLOCK_CHANNEL);
  for (const QString& s : sensors) df->WriteString(s.toLatin1());
  df->WriteBlock();
  df->NewBlock(cBLOCK_UNIT);
  for (int i = 0; i < sensors.size(); ++i) df->WriteString(QByteArray("U") + QByteArray::number(i));
  df->WriteBlock();
  df->NewBlock(cBLOCK_DEVICE);
  df->WriteString("Tz8 LAB");
  df->WriteString("SN 4711");
  df->WriteString("Rev 3");
  df->WriteBlock();
  for (size_t i = 0; i < records.size(); ++i) {
    if (i % size_t(perBlock) == 0) df->NewBlock(cBLOCK_DATA);
    df->WriteDouble(records[i].time);
    for (float v : records[i].values) df->WriteSingle(v);
    if (i % size_t(perBlock) == size_t(perBlock) - 1 || i + 1 == records.size()) df->WriteBlock();
  }
  df->Close();
}

// What an output holds.
struct TOutput {
  std::vector<uint16_t> blockTypes;  // in file order, after the header
  QByteArray creator;
  uint16_t major = 0, minor = 0;
  QList<QByteArray> device, modules, sensors, units;
  double startTime = -1;
  std::vector<TRecord> records;
  std::vector<int> recordsPerBlock;
  bool damaged = false;
};

inline TOutput ReadOutput(const QString& path) {
  TOutput o;
  auto df = TDataFile::CreateLoad(path);
  if (!df->IsLoadOk(false)) return o;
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
      case cBLOCK_CHANNEL:
        o.sensors = strings();
        break;
      case cBLOCK_UNIT:
        o.units = strings();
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

inline bool IsNoValueBits(float v) { return std::bit_cast<uint32_t>(v) == cNOVALUE_BITS; }

}  // namespace tz8::calc::test
