#pragma once
// Data files for the viewer's tests and benchmark, written with the suite's data-file writer, and the loading of a
// file into the model as the window does it.
#include <QEventLoop>
#include <QFile>
#include <QString>
#include <QTimer>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "DataBase.h"
#include "DataFileReadBack.h"
#include "DataBlocks.h"
#include "DataFile.h"
#include "FileThread.h"
#include "TestApplication.h"
#include "Win1252.h"

namespace tz8::test {

// Builds a data file block by block.
class TFixtureWriter {
 public:
  explicit TFixtureWriter(const QString& path) : FFile(TDataFile::CreateSave(path)) {}

  TFixtureWriter& Strings(uint16_t type, const std::vector<QString>& items) {
    FFile->NewBlock(type);
    for (const QString& s : items) FFile->WriteString(ToWin1252(s));
    FFile->WriteBlock();
    return *this;
  }
  TFixtureWriter& Creator(const QString& name) {
    FFile->NewBlock(cBLOCK_CREATOR);
    FFile->WriteString(ToWin1252(name));
    FFile->WriteWord(1);
    FFile->WriteWord(0);
    FFile->WriteBlock();
    return *this;
  }
  TFixtureWriter& StartTime(double days) {
    FFile->NewBlock(cBLOCK_STARTTIME);
    FFile->WriteDouble(days);
    FFile->WriteBlock();
    return *this;
  }
  struct Limit {
    uint16_t alarm, record;
    float v1, v2;
  };
  TFixtureWriter& Limits(const std::vector<Limit>& limits) {
    FFile->NewBlock(cBLOCK_LIMITS);
    for (const Limit& l : limits) {
      FFile->WriteWord(l.alarm);
      FFile->WriteWord(l.record);
      FFile->WriteSingle(l.v1);
      FFile->WriteSingle(l.v2);
    }
    FFile->WriteBlock();
    return *this;
  }
  // One record block; each record is a time in days and raw sample bits per channel.
  struct Record {
    double days;
    std::vector<uint32_t> bits;
  };
  TFixtureWriter& Records(const std::vector<Record>& records) {
    FFile->NewBlock(cBLOCK_DATA);
    for (const Record& r : records) {
      FFile->WriteDouble(r.days);
      for (uint32_t b : r.bits) FFile->WriteSingle(std::bit_cast<float>(b));
    }
    FFile->WriteBlock();
    return *this;
  }
  // Any block, filled by the caller.
  TFixtureWriter& Block(uint16_t type, const std::function<void(TDataFile&)>& fill) {
    FFile->NewBlock(type);
    fill(*FFile);
    FFile->WriteBlock();
    return *this;
  }
  void Close() { FFile->Close(); }

 private:
  std::unique_ptr<TDataFile> FFile;
};

inline uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

// A block head with any length field (the writer never produces a length beyond what follows).
inline QByteArray RawHead(uint16_t type, uint16_t length) {
  QByteArray b;
  b.append(static_cast<char>(type & 0xFF)).append(static_cast<char>(type >> 8));
  b.append(static_cast<char>(length & 0xFF)).append(static_cast<char>(length >> 8));
  return b;
}

// A block as it stands in the decompressed stream: type, length, payload.
inline QByteArray RawBlock(uint16_t type, const QByteArray& payload) {
  return RawHead(type, static_cast<uint16_t>(payload.size())) + payload;
}

// A string item: u16 length and the 8-bit characters.
inline QByteArray RawString(const QByteArray& text) {
  QByteArray b;
  b.append(static_cast<char>(text.size() & 0xFF)).append(static_cast<char>(text.size() >> 8));
  return b + text;
}

// The header block of every data file.
inline QByteArray RawHeader() {
  return RawBlock(cBLOCK_HEADER, RawString("TREMALVIX") + QByteArray("\x01\x00\x00\x00", 4));
}

// The payload of records first .. first + count - 1 of two channels: record i at i seconds with the values i and -i.
inline QByteArray RawRecords(int first, int count) {
  QByteArray b;
  for (int i = first; i < first + count; ++i) {
    const double t = i / 86400.0;
    const float a = static_cast<float>(i), z = static_cast<float>(-i);
    b.append(reinterpret_cast<const char*>(&t), 8).append(reinterpret_cast<const char*>(&a), 4);
    b.append(reinterpret_cast<const char*>(&z), 4);
  }
  return b;
}

// The start of a stream of two curves "A" and "B" (channels "c1" and "c2") with records 0 to 9.
inline QByteArray RawTwoCurveStart() {
  return RawHeader() + RawBlock(cBLOCK_MODUL, RawString("A") + RawString("B")) +
         RawBlock(cBLOCK_CHANNEL, RawString("c1") + RawString("c2")) + RawBlock(cBLOCK_DATA, RawRecords(0, 10));
}

// A decompressed stream compressed as a data file holds it (a plain zlib stream).
inline QByteArray RawCompressed(const QByteArray& stream) { return qCompress(stream, 6).mid(4); }

// Data files that are damaged in the ways a file can be (records 0 to 9 of two curves before the damage can be read
// in each), by name: "cut off" (the compressed stream ends early), "corrupted stream" (bytes inside the compressed
// stream destroyed), "huge block length" (a block head promising 65535 bytes where the file holds far fewer) and
// "item past its block" (a string longer than the rest of its block).
inline std::vector<std::pair<QString, QByteArray>> DamagedTwoCurveFiles() {
  const QByteArray whole = RawCompressed(RawTwoCurveStart() + RawBlock(cBLOCK_DATA, RawRecords(10, 10)));
  QByteArray flipped = RawCompressed(RawTwoCurveStart() + RawBlock(cBLOCK_DATA, RawRecords(10, 4000)));
  for (int i = flipped.size() / 2; i < flipped.size() / 2 + 16; ++i) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
  return {
      {"cut off", whole.left(whole.size() - 12)},
      {"corrupted stream", flipped},
      {"huge block length", RawCompressed(RawTwoCurveStart() + RawHead(cBLOCK_DATA, 0xFFFF) + RawRecords(10, 10))},
      {"item past its block",
       RawCompressed(RawTwoCurveStart() + RawBlock(cBLOCK_UNIT, RawString("u1") + RawHead(0xFFFF, 0x7878)) +
                     RawBlock(cBLOCK_DATA, RawRecords(10, 10)))},
  };
}

// Writes bytes as a file; false when it cannot be written.
inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Writes a file holding the given decompressed stream, for layouts the writer never produces.
inline bool WriteRawFile(const QString& path, const QByteArray& stream) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(qCompress(stream, 1).mid(4));  // without the length prefix: a plain zlib stream
  return f.error() == QFile::NoError;
}

// A file of three curves (temperature and humidity of one logger on the left and right axes, and a pressure):
// one sample every 10 s for two hours, a limit on the temperature, a gap in the humidity.
inline void WriteThreeCurveFile(const QString& path) {
  TFixtureWriter w(path);
  w.Creator("tz8_reader.exe").StartTime(4889.25);
  w.Strings(cBLOCK_MODUL, {"LOG1234", "LOG1234", "LOG1234"});
  w.Strings(cBLOCK_NAME, {"Kühlbox", "Kühlbox", "Kühlbox"});
  w.Strings(cBLOCK_CHANNEL, {"Temperature", "Humidity", "Pressure"});
  w.Strings(cBLOCK_UNIT, {"°C", "%rH", "hPa"});
  w.Limits({{2, 0, 24.0f, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
  std::vector<TFixtureWriter::Record> records;
  for (int i = 0; i <= 720; ++i) {
    const double s = i * 10.0;
    const float t = static_cast<float>(20 + 5 * std::sin(s / 900.0));
    const float h = static_cast<float>(55 + 10 * std::cos(s / 1300.0));
    const float p = static_cast<float>(1013 + 2 * std::sin(s / 3000.0));
    const bool gap = i >= 300 && i < 330;
    records.push_back({s / 86400, {Bits(t), gap ? (i == 300 ? cGAP_BITS : cNOVALUE_BITS) : Bits(h), Bits(p)}});
    if (records.size() == 100) {
      w.Records(records);
      records.clear();
    }
  }
  w.Records(records);
  w.Close();
}

// Loads the model's file through the loading thread, running the event loop until the final answer (60 s at
// most); answers the result code (0 when none came).
inline int LoadToEnd(viewer::TDataBase& db, bool bInternalMode = false) {
  int result = 0;
  QEventLoop loop;
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  viewer::TFileThread thread(
      &db,
      [&](int index, const QString&) {
        if (index >= 0) return;
        result = index;
        loop.quit();
      },
      bInternalMode);
  if (result == 0) loop.exec();
  return result;
}

}  // namespace tz8::test
