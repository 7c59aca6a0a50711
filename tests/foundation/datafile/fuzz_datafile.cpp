// Fuzz entry point of the data-file reader. The input is a file's bytes; when its first byte is odd, the rest is
// taken as the decompressed block stream and compressed first, so the fuzzer reaches the block and item parsing
// without having to find valid deflate data. Every block is read the way the suite's readers read it.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DataBlocks.h"
#include "DataFile.h"
#include "FuzzSupport.h"

using namespace tz8;

namespace {

void ReadItems(TDataFile& df, int& channels) {
  switch (df.BlockType()) {
    case cBLOCK_CREATOR:
      df.ReadString();
      df.ReadWord();
      df.ReadWord();
      break;
    case cBLOCK_STARTTIME:
      df.ReadDouble();
      break;
    case cBLOCK_MODUL:
      channels = 0;
      while (HasChannelItem(df)) df.ReadString(), ++channels;
      break;
    case cBLOCK_SN:
      while (HasChannelItem(df)) df.ReadLongint();
      break;
    case cBLOCK_ID:
      while (HasChannelItem(df)) df.ReadWord(), df.ReadWord();
      break;
    case cBLOCK_CHANNEL:
    case cBLOCK_UNIT:
    case cBLOCK_NAME:
      for (int i = 0; i < channels && HasChannelItem(df); ++i) df.ReadString();
      break;
    case cBLOCK_DATA: {
      std::vector<float> values(static_cast<size_t>(channels));
      while (HasChannelItem(df)) {
        if (!CheckFileTime(-1, ReadRecord(df, values), true)) break;
        for (float v : values) ClassifyRawSample(std::bit_cast<uint32_t>(v));
      }
      break;
    }
    case cBLOCK_DEVICE:
      df.ReadString();
      while (HasChannelItem(df)) df.ReadString();
      break;
    case cBLOCK_TIMEDELAY:
    case cBLOCK_CLOCKDIFF:
      while (HasChannelItem(df)) df.ReadDouble();
      break;
    case cBLOCK_LIMITS:
      while (HasChannelItem(df)) df.ReadWord(), df.ReadWord(), df.ReadSingle(), df.ReadSingle();
      break;
    case cBLOCK_CALIBRATION:
      while (HasChannelItem(df)) {
        df.ReadWord();
        df.ReadString();
        df.ReadDouble();
        for (int i = 0; i < 4; ++i) df.ReadSingle();
      }
      break;
    case cBLOCK_VALIDATED:
      for (int i = 0; i < 4; ++i) df.ReadLongint();
      df.ReadString();
      break;
    case cBLOCK_RECLIST:
    case cBLOCK_RECLIST2: {
      df.ReadDouble();
      const int32_t n = df.ReadLongint();
      const int singles = df.BlockType() == cBLOCK_RECLIST ? 6 : 7;
      for (int32_t r = 0; r < n && HasChannelItem(df); ++r) {
        df.ReadLongint();
        df.ReadDouble();
        if (df.BlockType() == cBLOCK_RECLIST2) df.ReadWord();
        for (int i = 0; i < singles; ++i) df.ReadSingle();
        df.ReadWord();
        if (df.BlockType() == cBLOCK_RECLIST2) df.ReadWord(), df.ReadWord();
      }
      break;
    }
    case cBLOCK_DPF:
      for (int i = 0; i < 4; ++i) df.ReadWord();
      break;
    case cBLOCK_CREATOR2:
      df.ReadString();
      df.ReadString();
      break;
    case cBLOCK_DPF2:
      df.ReadLongint();
      df.ReadWord();
      break;
    default:
      break;  // unknown blocks are skipped
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::FuzzFilePath(QStringLiteral("fuzz.qlg"));
  if (!fuzz::WriteFuzzFile(path, fuzz::DataFileBytes(data, size))) return 0;
  DefectMessageArmed = false;
  auto df = TDataFile::CreateLoad(path);
  if (!df->IsLoadOk(true)) return 0;
  int channels = 0;
  while (df->ReadBlock()) {
    try {
      ReadItems(*df, channels);
    } catch (const EDataFileError&) {
      // a read past the payload: what a reader of the suite reports for this block
    }
  }
  df->Close();
  return 0;
}
