#pragma once
// Files of the benchmarks: the folder they are written to and the sensor-like data file most of them work on.
#include <QString>

namespace tz8::bench {

// The folder of this benchmark program's files, made once and removed at exit: under TZ8_BENCH_DIR when that is
// set, else under /dev/shm when it exists (so the figures measure the code, not the disk), else under the temporary
// folder. `name` names the folder ("<name>-XXXXXX").
QString BenchDir(const QString& name);

// A sensor-like value at a logger's resolution (two decimals): a slow sine per channel, record r, channel c.
double SensorValue(int r, int c);

struct TSensorFile {
  int Channels = 15;
  int Records = 1'000'000;
  bool bCreator = false;  // a creator block first, as the memory reader writes it
  bool bNoise = false;    // a little noise on every value (so that the values compress as real ones do)
};

// Writes a data file of `file.Records` records ten a second: start time, modules "LOG4711", channels "K0", "K1", ...
// and the records; the last three channels have a sample every other record only (no-value between).
void WriteSensorFile(const QString& path, const TSensorFile& file);

}  // namespace tz8::bench
