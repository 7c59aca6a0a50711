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
#include "DataFileReadBack.h"

namespace tz8::calc::test {

using tz8::test::ReadOutput;
using tz8::test::TOutput;
using tz8::test::TRecord;
using tz8::test::WriteRecordBlocks;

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
  WriteRecordBlocks(*df, records, perBlock);
  df->Close();
}

inline bool IsNoValueBits(float v) { return std::bit_cast<uint32_t>(v) == cNOVALUE_BITS; }

}  // namespace tz8::calc::test
