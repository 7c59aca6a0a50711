#pragma once
// Helpers of the online display's tests: a chart with chosen channels and their settings, and the blocks of a data
// file read back.
#include <gtest/gtest.h>

#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

#include "Chart.h"
#include "DataBlocks.h"
#include "DataFile.h"
#include "Settings.h"

namespace tz8::online::test {

// A chart with one fast-line series per chosen channel, the channels (owning list and chosen list) and TSettings.
struct TOnlineModel {
  chart::TChart Chart;
  QTimer Timer;
  TChannelList All{true};
  TChannelList Used{false};
  TSettings Settings{&Chart, &Used, &Timer};

  // Adds a chosen channel ("LOG<sn>", name, unit) with its series.
  TChannel& AddChannel(int channelNo, const QString& name, const QString& unit, int sn = 4711) {
    auto* c = new TChannel;
    c->ChannelNo = channelNo;
    c->sChannelName = name;
    c->sUnitName = unit;
    c->sModulName = QStringLiteral("LOG") + QString::number(sn);
    c->sTitle = c->sModulName + QStringLiteral(", ") + name;
    c->SN = sn;
    c->ModulClass = 0x660E;
    c->ModulVersion = 0x0203;
    All.Add(c);
    Used.Add(c);
    Chart.AddSeries<chart::TFastLineSeries>();
    return *c;
  }
};

struct TReadBlock {
  uint16_t Type = 0;
  std::vector<uint8_t> Payload;
};

// Every block of a data file, in order; *damaged tells whether reading stopped at damage.
inline std::vector<TReadBlock> ReadAllBlocks(const QString& fileName, bool* damaged = nullptr) {
  std::vector<TReadBlock> blocks;
  auto df = TDataFile::CreateLoad(fileName);
  EXPECT_TRUE(df->IsLoadOk(false));
  while (df->ReadBlock()) {
    TReadBlock b;
    b.Type = df->BlockType();
    b.Payload.assign(df->BlockData(), df->BlockData() + df->BlockSize());
    blocks.push_back(std::move(b));
  }
  if (damaged) *damaged = df->IsDamaged();
  return blocks;
}

// The rows of the record blocks: time and one raw sample pattern per channel.
struct TRow {
  double Time = 0;
  std::vector<uint32_t> Bits;
};
inline std::vector<TRow> RecordRows(const std::vector<TReadBlock>& blocks, int channels) {
  std::vector<TRow> rows;
  const size_t size = size_t(RecordSize(channels));
  for (const TReadBlock& b : blocks) {
    if (b.Type != cBLOCK_DATA) continue;
    EXPECT_EQ(b.Payload.size() % size, 0u);
    for (size_t off = 0; off + size <= b.Payload.size(); off += size) {
      TRow row;
      std::memcpy(&row.Time, b.Payload.data() + off, 8);
      row.Bits.resize(size_t(channels));
      std::memcpy(row.Bits.data(), b.Payload.data() + off + 8, 4 * size_t(channels));
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

inline uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

}  // namespace tz8::online::test
