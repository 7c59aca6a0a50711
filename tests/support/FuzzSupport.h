#pragma once
// Helpers of the fuzz entry points (LLVMFuzzerTestOneInput): the input read as a stream of small values, a scratch
// folder for readers that want a path, the data-file wrapping that lets the fuzzer reach the block decoders, and
// the failure of a property check (an abort, which libFuzzer and the corpus replay both report).
#include <zlib.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tz8::fuzz {

// The input read front to back; reads past the end give zeros (and empty byte strings).
class TFuzzInput {
 public:
  TFuzzInput(const uint8_t* data, size_t size) : FData(data), FSize(size) {}

  bool Empty() const { return FPos >= FSize; }
  size_t Remaining() const { return FPos < FSize ? FSize - FPos : 0; }
  uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
  uint16_t Word() { return uint16_t(Byte() | (Byte() << 8)); }
  uint32_t Long() { return uint32_t(Word()) | (uint32_t(Word()) << 16); }
  double Double() {
    uint64_t bits = uint64_t(Long()) | (uint64_t(Long()) << 32);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  // Up to n bytes.
  QByteArray Bytes(size_t n) {
    const size_t take = n < Remaining() ? n : Remaining();
    QByteArray out(reinterpret_cast<const char*>(FData + FPos), qsizetype(take));
    FPos += take;
    return out;
  }
  // A length byte, then that many bytes.
  QByteArray Chunk() { return Bytes(Byte()); }
  QByteArray Rest() { return Bytes(Remaining()); }

 private:
  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
};

// A file path in a scratch folder of this process (made on first use, removed at exit).
inline QString FuzzFilePath(const QString& name) {
  static QTemporaryDir dir;
  return dir.filePath(name);
}

inline bool WriteFuzzFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The bytes of a data file made from the input: when the first byte is odd, the rest is taken as the
// decompressed block stream and compressed first, so the fuzzer reaches the blocks and items without having to
// find valid deflate data; otherwise the input is the file as it is.
inline QByteArray DataFileBytes(const uint8_t* data, size_t size) {
  if (size > 0 && (data[0] & 1)) {
    uLongf packedSize = compressBound(static_cast<uLong>(size - 1));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, data + 1, static_cast<uLong>(size - 1), 1) != Z_OK) return {};
    return QByteArray(reinterpret_cast<const char*>(packed.data()), static_cast<qsizetype>(packedSize));
  }
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A property that does not hold: reported and fatal, so that the input is kept as a reproducer.
[[noreturn]] inline void PropertyFailed(const char* what, const QByteArray& detail = {}) {
  std::fprintf(stderr, "fuzz property failed: %s\n%s\n", what, detail.constData());
  std::abort();
}

inline void CheckProperty(bool holds, const char* what, const QByteArray& detail = {}) {
  if (!holds) PropertyFailed(what, detail);
}

}  // namespace tz8::fuzz
