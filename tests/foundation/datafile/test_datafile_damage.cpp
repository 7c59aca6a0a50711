// Reading damaged and foreign files: every block before the damage is delivered, then reading ends; nothing
// throws, crashes or hangs.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QTemporaryDir>
#include <random>

#include "DataFile.h"
#include "DataFileTestUtil.h"

using namespace tz8;
using namespace tz8::test;

namespace {

class DataFileDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Blocks of many sizes up to the largest (one string item each), with content that tells them apart and
    // compresses only a little.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> size(0, 65533);
    for (int b = 0; b < 60; ++b) {
      const int n = b == 0 ? 65533 : b == 1 ? 0 : size(rng);
      Bytes payload;
      PutWord(payload, static_cast<uint16_t>(n));
      for (int i = 0; i < n; ++i) payload.push_back(static_cast<uint8_t>((i * 7 + b * 13 + (rng() & 3)) & 0xFF));
      FBlocks.push_back({static_cast<uint16_t>(b % 22), payload});
    }
    FPath = FDir.filePath("d.qlg");
    auto df = TDataFile::CreateSave(FPath);
    for (const TReadBlock& b : FBlocks) {
      df->NewBlock(b.type);
      df->WriteString(QByteArrayView(reinterpret_cast<const char*>(b.payload.data()) + 2,
                                     static_cast<qsizetype>(b.payload.size() - 2)));
      df->WriteBlock();
    }
    df->Close();
    FFile = ReadFileBytes(FPath);
    FPlain = Decompress(FFile);
  }

  // The blocks a reader delivers from these file bytes; nothing may throw.
  std::vector<TReadBlock> ReadFrom(const Bytes& file, bool* headerOk = nullptr) {
    const QString path = FDir.filePath("damaged.qlg");
    WriteFileBytes(path, file);
    std::vector<TReadBlock> blocks;
    bool ok = false;
    EXPECT_NO_THROW({
      auto df = TDataFile::CreateLoad(path);
      ok = df->IsLoadOk(false);
      if (ok) blocks = ReadAllBlocks(*df);
      FDamaged = df->IsDamaged();
      EXPECT_FALSE(df->ReadBlock());  // stays at the end
      EXPECT_EQ(df->IsDamaged(), FDamaged);
    });
    if (headerOk) *headerOk = ok;
    return blocks;
  }

  // How many blocks lie wholly in the first `plainBytes` decompressed bytes (header block not counted).
  size_t BlocksWithin(size_t plainBytes) const {
    size_t end = 19, n = 0;
    for (const TReadBlock& b : FBlocks) {
      end += 4 + b.payload.size();
      if (end > plainBytes) break;
      ++n;
    }
    return n;
  }

  QTemporaryDir FDir;
  QString FPath;
  bool FDamaged = false;  // what the reader of the last ReadFrom said at its end
  std::vector<TReadBlock> FBlocks;
  Bytes FFile, FPlain;
};

// The decompressed bytes that the first `n` compressed bytes determine.
size_t PlainBytesFromPrefix(const Bytes& file, size_t n) {
  z_stream z{};
  inflateInit2(&z, 15);
  Bytes out(8 << 20);
  z.next_in = const_cast<Bytef*>(file.data());
  z.avail_in = static_cast<uInt>(n);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  inflate(&z, Z_SYNC_FLUSH);
  const size_t produced = out.size() - z.avail_out;
  inflateEnd(&z);
  return produced;
}

}  // namespace

TEST_F(DataFileDamageTest, WholeFileReadsBackEveryBlock) {
  EXPECT_EQ(ReadFrom(FFile), FBlocks);
  EXPECT_FALSE(FDamaged);
  EXPECT_GT(FFile.size(), 1'000'000u);  // the blocks cross the reader's buffers many times
}

TEST_F(DataFileDamageTest, EmptyAndForeignFilesFailTheHeaderCheck) {
  bool ok = true;
  EXPECT_TRUE(ReadFrom({}, &ok).empty());
  EXPECT_FALSE(ok);
  std::mt19937 rng(3);
  for (int round = 0; round < 20; ++round) {
    Bytes noise(static_cast<size_t>(1 + rng() % 5000));
    for (uint8_t& b : noise) b = static_cast<uint8_t>(rng());
    if (round % 2 == 0 && noise.size() > 2) noise[0] = 0x78, noise[1] = 0x01;  // a zlib head, then nonsense
    ok = true;
    EXPECT_TRUE(ReadFrom(noise, &ok).empty());
    EXPECT_FALSE(ok) << round;
  }
  // A plain (uncompressed) block stream is no data file either.
  ok = true;
  ReadFrom(FPlain, &ok);
  EXPECT_FALSE(ok);
}

TEST_F(DataFileDamageTest, FileCutAnywhereDeliversTheBlocksBeforeTheCut) {
  for (size_t cut :
       {size_t(1), size_t(2), size_t(30), FFile.size() / 7, FFile.size() / 2, FFile.size() - 5, FFile.size() - 1}) {
    const Bytes file(FFile.begin(), FFile.begin() + static_cast<ptrdiff_t>(cut));
    const std::vector<TReadBlock> got = ReadFrom(file);
    const size_t whole = BlocksWithin(PlainBytesFromPrefix(FFile, cut));
    ASSERT_GE(got.size(), whole) << cut;
    ASSERT_LE(got.size(), FBlocks.size()) << cut;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], FBlocks[i]) << "cut " << cut << " block " << i;
    if (!got.empty()) {
      EXPECT_TRUE(FDamaged) << "a cut file is damaged, not cleanly ended: cut " << cut;
    }
  }
  // Cut inside the trailer only: every block is already there, but the file is still not whole.
  EXPECT_EQ(ReadFrom(Bytes(FFile.begin(), FFile.end() - 2)).size(), FBlocks.size());
  EXPECT_TRUE(FDamaged);
}

TEST_F(DataFileDamageTest, DamagedStreamDeliversTheBlocksBeforeTheDamage) {
  std::mt19937 rng(11);
  for (int round = 0; round < 12; ++round) {
    Bytes file = FFile;
    const size_t at = 2 + rng() % (file.size() - 2);
    for (size_t i = at; i < std::min(file.size(), at + 16); ++i) file[i] = static_cast<uint8_t>(rng());
    const std::vector<TReadBlock> got = ReadFrom(file);
    const size_t whole = BlocksWithin(PlainBytesFromPrefix(FFile, at));
    ASSERT_GE(got.size(), whole) << at;
    for (size_t i = 0; i < whole; ++i) EXPECT_EQ(got[i], FBlocks[i]) << "damage at " << at << " block " << i;
    if (!got.empty()) {
      EXPECT_TRUE(FDamaged) << "damage at " << at;
    }
  }
}

TEST_F(DataFileDamageTest, BlockWithLengthZeroEndsTheReading) {
  Bytes stream = HeaderOnlyStream();
  PutBlock(stream, 2, {1, 2, 3});
  PutWord(stream, 5);  // type 5, length 0
  PutWord(stream, 0);
  PutBlock(stream, 3, {4, 5});
  const std::vector<TReadBlock> expected = {{2, {1, 2, 3}}};
  EXPECT_EQ(ReadFrom(Compress(stream)), expected);
  EXPECT_TRUE(FDamaged);
}

TEST_F(DataFileDamageTest, BlockLongerThanTheRestOfTheDataEndsTheReading) {
  Bytes stream = HeaderOnlyStream();
  PutBlock(stream, 2, {1, 2, 3});
  PutWord(stream, 8);
  PutWord(stream, 65535);  // announces more than follows
  stream.insert(stream.end(), 1000, 0xAA);
  const std::vector<TReadBlock> expected = {{2, {1, 2, 3}}};
  EXPECT_EQ(ReadFrom(Compress(stream)), expected);
  EXPECT_TRUE(FDamaged);
  stream.resize(stream.size() - 1001);  // three bytes of a block head
  EXPECT_EQ(ReadFrom(Compress(stream)), expected);
  EXPECT_TRUE(FDamaged);
  stream.resize(stream.size() - 2);  // one byte
  EXPECT_EQ(ReadFrom(Compress(stream)), expected);
  EXPECT_TRUE(FDamaged);
  stream.resize(stream.size() - 1);  // exactly at a block edge: a clean end
  EXPECT_EQ(ReadFrom(Compress(stream)), expected);
  EXPECT_FALSE(FDamaged);
}

TEST_F(DataFileDamageTest, DataAfterTheEndOfTheStreamIsIgnored) {
  Bytes file = FFile;
  file.insert(file.end(), {0x78, 0x01, 0x00, 0x01, 0x02});
  EXPECT_EQ(ReadFrom(file), FBlocks);
  EXPECT_FALSE(FDamaged);
}
