#pragma once
// Helpers of the cutter tests: data files written block by block with the data-file writer, expected payloads laid
// out byte by byte, a data file read back as its list of blocks, and runs of the worker that collect the answers.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "CutterThread.h"
#include "DataBlocks.h"
#include "DataFile.h"
#include "QStringPrinter.h"

namespace tz8::cutter::test {

inline void WriteDataFile(const QString& path, const std::function<void(TDataFile&)>& blocks) {
  auto df = TDataFile::CreateSave(path);
  blocks(*df);
  df->Close();
}

// A payload laid out by hand, little-endian as the file stores it.
struct TBytes {
  QByteArray b;
  template <typename T>
  TBytes& Raw(T v) {
    b.append(reinterpret_cast<const char*>(&v), sizeof v);
    return *this;
  }
  TBytes& W(uint16_t v) { return Raw(v); }
  TBytes& L(int32_t v) { return Raw(v); }
  TBytes& F(float v) { return Raw(v); }
  TBytes& D(double v) { return Raw(v); }
  TBytes& S(const QByteArray& s) {
    W(static_cast<uint16_t>(s.size()));
    b.append(s);
    return *this;
  }
};

// Writes one block with exactly these payload bytes.
inline void Block(TDataFile& df, uint16_t type, const TBytes& payload) {
  df.NewBlock(type);
  df.AppendPayload(payload.b.constData(), static_cast<int>(payload.b.size()));
  df.WriteBlock();
}

struct TBlock {
  uint16_t Type;
  QByteArray Payload;
  bool operator==(const TBlock&) const = default;
};
inline void PrintTo(const TBlock& b, std::ostream* os) {
  *os << "{" << b.Type << ", " << b.Payload.toHex(' ').toStdString() << "}";
}

// The blocks after the header, in file order; damaged tells whether reading stopped at damage.
inline std::vector<TBlock> ReadBlocks(const QString& path, bool* damaged = nullptr) {
  std::vector<TBlock> blocks;
  auto df = TDataFile::CreateLoad(path);
  if (!df->IsLoadOk(false)) return blocks;
  while (df->ReadBlock())
    blocks.push_back({df->BlockType(), QByteArray(reinterpret_cast<const char*>(df->BlockData()), df->BlockSize())});
  if (damaged) *damaged = df->IsDamaged();
  df->Close();
  return blocks;
}

inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "°C" in the file's 8-bit code page.
inline const QByteArray cDegreesC("\xB0\x43");

inline double Days(double seconds) { return seconds / 86400.0; }

inline TCutterSetup TestSetup() {
  TCutterSetup s;
  s.sOwnName = QStringLiteral("tz8_cutter");
  s.sOwnVersion = QStringLiteral("1.02.03");
  s.OwnVersion = (1u << 16) | 2u;
  return s;
}

struct TRun {
  uint32_t Result = 0;
  QStringList Status;  // index-0 texts in order
  std::vector<uint32_t> FinalAnswers;
  uint64_t Values = 0;
  TFileInfo Info;
};

// One run in the calling thread; the answers are collected. onStatus may ask the run to stop.
inline TRun RunJob(const TCutJob& job, const TCutterSetup& setup = TestSetup(),
                   const std::function<void(TCutterThread&, const QString&)>& onStatus = {}) {
  TRun run;
  TCutterThread* self = nullptr;
  auto link = std::make_shared<TAnswerLink>([&](uint32_t index, const QString& text) {
    if (index == 0) {
      run.Status << text;
      if (onStatus) onStatus(*self, text);
    } else {
      run.FinalAnswers.push_back(index);
    }
  });
  TCutterThread thread(link, job, setup);
  self = &thread;
  run.Result = thread.Execute();
  run.Values = thread.ValueCount();
  run.Info = *thread.Info();
  return run;
}

inline TCutJob CutJob(const QString& in, const QString& out, double first, double last,
                      std::optional<TChannelFlags> selection = std::nullopt) {
  TCutJob job;
  job.Mode = cmCut;
  job.sInpFile = in;
  job.sOutFile = out;
  job.FirstTime = first;
  job.LastTime = last;
  job.Selection = std::move(selection);
  return job;
}

inline TCutJob ReadJob(const QString& in) {
  TCutJob job;
  job.Mode = cmOnlyRead;
  job.sInpFile = in;
  return job;
}

}  // namespace tz8::cutter::test
