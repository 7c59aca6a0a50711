#pragma once
// The data-file container: one zlib stream (deflate level 1, window bits 15, memory level 8, default strategy)
// holding a plain sequence of typed blocks. A block is u16 type, u16 payload length, payload (little-endian).
// A writer fills one block in memory with typed items and emits it whole; a reader takes one block at a time
// into memory and reads its items back in order. What the blocks mean is DataBlocks.h.
//
// Files are shared by readers and held alone by a writer (advisory locks on the file itself, so two names of one
// file meet the same lock). A writer writes a temporary file beside the target and puts it under the target name
// in Close(), which finishes the stream and reports every write error; until then nothing stands under the target
// name but the old file, if any. Destroying a writer that was not closed discards everything it wrote and leaves
// the old file untouched. The temporary file is that of the shared save path (SaveFile.h, which also names the
// ways a writer takes its name, TSaveName): unnamed where the file system allows, so a killed writer leaves
// nothing; never an empty or partial file under the target name.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

#include "SaveFile.h"

namespace tz8 {

static_assert(std::endian::native == std::endian::little, "data-file items are stored in the machine's order");

// The errors of files and items: the file cannot be created or opened, an item reads past its block, a write
// fails (disk full...), or a block is too long for its 16-bit length field.
class EDataFileError : public std::runtime_error {
 public:
  enum class TKind { Create, Open, Read, Write, BlockTooLong, State };
  EDataFileError(TKind kind, const QString& message, const QString& cause = QString());
  TKind Kind() const { return FKind; }
  QString Message() const { return QString::fromUtf8(what()); }
  // A failed write: the cause alone, without the file's name (the system's text, "No space left on device").
  const QString& Cause() const { return FCause; }

 private:
  TKind FKind;
  QString FCause;
};

// The magic of the header block, and the one accepted in addition in the internal mode.
inline constexpr char cDATAFILE_MAGIC[] = "TREMALVIX";
inline constexpr char cDATAFILE_MAGIC_INTERNAL[] = "TALMERIXO";
// The largest payload the length field can express.
inline constexpr int cMAX_BLOCK_PAYLOAD = 65535;

class TDataFile {
 public:
  // Creates (or replaces, on Close) the file and writes the header block. Throws EDataFileError(Create) when the
  // file cannot be created or another TDataFile holds the file it replaces.
  static std::unique_ptr<TDataFile> CreateSave(const QString& sFileName);
  static std::unique_ptr<TDataFile> CreateSave(const QString& sFileName, TSaveName saveName);
  // The file's name: after a writer's Close the name it was put under (NextFree may have moved it on), otherwise
  // the name it was made with.
  QString FileName() const;
  // "<name>_<n><ext>": the n-th name after sFileName that NextFree tries.
  static QString NumberedFileName(const QString& sFileName, int n);
  // Opens the file for reading; reads nothing yet. Throws EDataFileError(Open) when the file cannot be opened,
  // is not a plain file, or a writer holds it.
  static std::unique_ptr<TDataFile> CreateLoad(const QString& sFileName);
  // Cleans up only: a writer that was not closed discards its file.
  ~TDataFile();
  TDataFile(const TDataFile&) = delete;
  TDataFile& operator=(const TDataFile&) = delete;

  // Writer: finishes the compressed stream, writes it to disk and puts the file in place; throws
  // EDataFileError(Write) when anything fails, and the old file (if any) stays as it was. Reader: releases the file.
  // A second call does nothing.
  void Close();

  bool IsWriter() const { return FWriter; }

  // The first call on a reader: true when the first block is a well-formed header with the magic "TREMALVIX"
  // (or "TALMERIXO" when bInternalMode is on). Never throws.
  bool IsLoadOk(bool bInternalMode);
  // The same with the internal mode of the suite settings.
  bool IsLoadOk();

  // Empties the payload and sets the block type.
  void NewBlock(uint16_t wsType);
  // Emits the current block (nothing when the payload is empty) and empties the payload. Throws
  // EDataFileError(BlockTooLong) for a payload over 65535 bytes (the block is dropped, the file stays usable) and
  // EDataFileError(Write) when the file cannot be written.
  void WriteBlock();
  // Reads the next block; false at the end of the data and at the first damage (damaged or cut compressed data,
  // a block cut short, a length field 0). Never throws.
  bool ReadBlock();
  // Reader, after ReadBlock returned false: true when reading stopped at damage (damaged or cut compressed data,
  // a read error, a block cut short, a length field 0) rather than at the clean end of the stream. The blocks
  // before the damage were delivered all the same; tools report such an input as damaged.
  bool IsDamaged() const;
  // Makes this file's current block a copy of the other file's current block (type and whole payload); this
  // file's position ends after the copy, the other file's at the end of its payload.
  void CopyBlock(TDataFile& DataFile);

  uint16_t BlockType() const { return FBlockType; }
  int BlockSize() const { return FSize; }
  int BlockPos() const { return FPos; }

  // Items: reads take the item at BlockPos and move on (EDataFileError(Read) when fewer bytes remain than the
  // item needs); writes append to the payload.
  int32_t ReadLongint() { return ReadRaw<int32_t>(); }
  int16_t ReadSmallint() { return ReadRaw<int16_t>(); }
  uint16_t ReadWord() { return ReadRaw<uint16_t>(); }
  float ReadSingle() { return ReadRaw<float>(); }
  double ReadDouble() { return ReadRaw<double>(); }
  long double ReadExtended();
  // The 8-bit characters of a string item; an empty string reads back as a single blank " ".
  QByteArray ReadString();

  void WriteLongint(int32_t ilData) { WriteRaw(ilData); }
  void WriteSmallint(int16_t isData) { WriteRaw(isData); }
  void WriteWord(uint16_t wsData) { WriteRaw(wsData); }
  void WriteSingle(float dData) { WriteRaw(dData); }
  void WriteDouble(double dData) { WriteRaw(dData); }
  void WriteExtended(long double dData);
  // u16 length, then the 8-bit characters (already in the file's code page). Throws EDataFileError(BlockTooLong)
  // for more than 65535 characters.
  void WriteString(QByteArrayView sData);

  // Reads bytes of the payload as they are (EDataFileError(Read) when fewer remain): for readers that take a run
  // of items at once (records).
  void ReadPayload(void* data, int size) {
    if (FSize - FPos < size) ThrowReadError(size);
    if (size > 0) std::memcpy(data, FData + FPos, static_cast<size_t>(size));
    FPos += size;
  }
  // Appends bytes to the payload as they are: for writers that lay out a run of items themselves (records).
  void AppendPayload(const void* data, int size) {
    if (size > 0) AppendBytes(data, size);
  }

  // The raw payload of the current block (valid until the next block operation).
  const uint8_t* BlockData() const { return FData; }

 private:
  struct TImpl;
  explicit TDataFile(bool bWriter);

  template <typename T>
  T ReadRaw() {
    if (FSize - FPos < static_cast<int>(sizeof(T))) ThrowReadError(sizeof(T));
    T v;
    std::memcpy(&v, FData + FPos, sizeof(T));
    FPos += sizeof(T);
    return v;
  }
  template <typename T>
  void WriteRaw(const T& v) {
    AppendBytes(&v, sizeof(T));
  }
  void AppendBytes(const void* p, int n) {
    if (FCapacity - FSize < n) Grow(n);
    std::memcpy(FData + FSize, p, n);
    FSize += n;
    FPos = FSize;
  }
  [[noreturn]] void ThrowReadError(int wanted) const;
  void Grow(int extra);
  void UseOwnBuffer();

  // The current block: FData points into the owned buffer (writers, copies) or into the reader's decompressed
  // data, which lives until the next ReadBlock.
  uint8_t* FData = nullptr;
  int FSize = 0;
  int FPos = 0;
  int FCapacity = 0;  // room of the owned buffer while FData points into it; 0 while FData is a view
  uint16_t FBlockType = 0;
  bool FWriter;
  // Owned payload buffer with four bytes in front for the block head, so a block is compressed in one piece.
  std::unique_ptr<uint8_t[]> FOwn;
  int FOwnCapacity = 0;
  std::unique_ptr<TImpl> FImpl;
};

// The record-time plausibility test of readers: true for 0 <= time <= 36500 (days after the start time). Otherwise
// false; when DefectMessageArmed is set and bInternalMode is on, the defect message is shown through the hook
// ("Kelda file is defect !", with " [count]" for count >= 0); the flag is cleared either way.
bool CheckFileTime(int count, double time, bool bInternalMode);
// The same with the internal mode of the suite settings.
bool CheckFileTime(int count, double time);

// Armed by a loader at the start of each file so that a load shows the defect message at most once.
extern std::atomic<bool> DefectMessageArmed;

// Shows the defect message. The GUI sets it; the hook is called in the reading thread and must itself bring the
// message to the GUI thread and return when the user has closed it. Without a hook nothing is shown.
using TDefectMessageHook = std::function<void(const QString& sMessage)>;
void SetDefectMessageHook(TDefectMessageHook hook);

}  // namespace tz8
