#pragma once
// Helpers of the data-file tests: raw zlib files with chosen decompressed bytes, and the decompressed bytes of a
// file written by TDataFile.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "DataFile.h"

namespace tz8::test {

using Bytes = std::vector<uint8_t>;

inline Bytes ReadFileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray a = f.readAll();
  return Bytes(a.begin(), a.end());
}

inline void WriteFileBytes(const QString& path, const Bytes& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// One zlib stream (deflate level 1) holding exactly these decompressed bytes.
inline Bytes Compress(const Bytes& plain) {
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  Bytes out(size);
  EXPECT_EQ(compress2(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()), 1), Z_OK);
  out.resize(size);
  return out;
}

// The decompressed bytes of a zlib stream; empty when it is not one whole stream.
inline Bytes Decompress(const Bytes& packed) {
  z_stream z{};
  EXPECT_EQ(inflateInit2(&z, 15), Z_OK);
  Bytes out;
  uint8_t buf[65536];
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = static_cast<uInt>(packed.size());
  int r;
  do {
    z.next_out = buf;
    z.avail_out = sizeof buf;
    r = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), buf, buf + (sizeof buf - z.avail_out));
  } while (r == Z_OK);
  inflateEnd(&z);
  EXPECT_EQ(r, Z_STREAM_END);
  return out;
}

// Little builders of decompressed block streams.
inline void PutWord(Bytes& b, uint16_t w) {
  b.push_back(static_cast<uint8_t>(w));
  b.push_back(static_cast<uint8_t>(w >> 8));
}
inline void PutBlock(Bytes& b, uint16_t type, const Bytes& payload) {
  PutWord(b, type);
  PutWord(b, static_cast<uint16_t>(payload.size()));
  b.insert(b.end(), payload.begin(), payload.end());
}
inline Bytes HeaderPayload(const char* magic = "TREMALVIX", uint16_t w1 = 1, uint16_t w2 = 0) {
  Bytes p;
  const std::string m(magic);
  PutWord(p, static_cast<uint16_t>(m.size()));
  p.insert(p.end(), m.begin(), m.end());
  PutWord(p, w1);
  PutWord(p, w2);
  return p;
}
inline Bytes HeaderOnlyStream() {
  Bytes b;
  PutBlock(b, 0, HeaderPayload());
  return b;
}

// Type and payload of every block a reader delivers after the header.
struct TReadBlock {
  uint16_t type;
  Bytes payload;
  bool operator==(const TReadBlock&) const = default;
};
inline std::vector<TReadBlock> ReadAllBlocks(TDataFile& df) {
  std::vector<TReadBlock> blocks;
  while (df.ReadBlock()) blocks.push_back({df.BlockType(), Bytes(df.BlockData(), df.BlockData() + df.BlockSize())});
  return blocks;
}

}  // namespace tz8::test
