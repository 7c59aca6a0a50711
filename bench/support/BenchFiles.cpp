/*
 * Writes the benchmarks' data files and picks their folder. BenchDir creates one temporary folder
 * per process, the first time it is called, and reuses it afterwards. WriteSensorFile writes
 * blocks in a fixed order: an optional creator block, then start time, module and channel names,
 * then the records through a TRecordBlockWriter.
 */
#include "BenchFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <memory>

#include "DataBlocks.h"
#include "DataFile.h"

namespace tz8::bench {

QString BenchDir(const QString& name) {
  // The folder is static, so the name given on the first call fixes it; names given on later calls
  // are ignored.
  static std::unique_ptr<QTemporaryDir> dir;
  if (!dir) {
    const QByteArray env = qgetenv("TZ8_BENCH_DIR");
    const QString base = !env.isEmpty()                              ? QString::fromLocal8Bit(env)
                         : QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                     : QDir::tempPath();
    dir = std::make_unique<QTemporaryDir>(base + QLatin1Char('/') + name + QStringLiteral("-XXXXXX"));
  }
  return dir->path();
}

// Rounded to hundredths, for example r = 0 gives sin(0) = 0 and so 20.00.
double SensorValue(int r, int c) { return std::round((20.0 + 10.0 * std::sin(r * 1e-4 * (c + 1))) * 100.0) / 100.0; }

void WriteSensorFile(const QString& path, const TSensorFile& file) {
  auto df = TDataFile::CreateSave(path);
  if (file.bCreator) {
    df->NewBlock(cBLOCK_CREATOR);
    df->WriteString("tz8_reader");
    df->WriteWord(1);
    df->WriteWord(0);
    df->WriteBlock();
  }
  df->NewBlock(cBLOCK_STARTTIME);
  df->WriteDouble(4888.5);
  df->WriteBlock();
  df->NewBlock(cBLOCK_MODUL);
  for (int c = 0; c < file.Channels; ++c) df->WriteString("LOG4711");
  df->WriteBlock();
  df->NewBlock(cBLOCK_CHANNEL);
  for (int c = 0; c < file.Channels; ++c) df->WriteString("K" + QByteArray::number(c));
  df->WriteBlock();
  TRecordBlockWriter w(*df);
  uint32_t noise = 1;
  for (int r = 0; r < file.Records; ++r) {
    // Times are in days, so r / 10 / 86400 gives ten records a second; r = 10 lands one second in.
    w.BeginRecord(r / 10.0 / 86400.0);
    for (int c = 0; c < file.Channels; ++c) {
      // A linear congruential step that wraps modulo 2^32 and starts from 1, so every file gets
      // the same noise. It advances for every channel, including the no-value ones.
      noise = noise * 1664525u + 1013904223u;
      if (c >= file.Channels - 3 && r % 2 == 1) {
        w.AddNoValue();
      } else if (file.bNoise) {
        // Bits 24 to 26 of the noise add 0 to 7 hundredths.
        const double curve = 20.0 + 10.0 * std::sin(r * 1e-4 * (c + 1)) + ((noise >> 24) & 7) * 0.01;
        w.AddValue(static_cast<float>(std::round(curve * 100.0) / 100.0));
      } else {
        w.AddValue(static_cast<float>(SensorValue(r, c)));
      }
    }
    w.EndRecord();
  }
  w.Finish();
  df->Close();
}

}  // namespace tz8::bench
