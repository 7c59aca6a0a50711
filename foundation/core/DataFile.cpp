#include "DataFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>

#include "KeldaRegSettings.h"
#include "SaveFile.h"

namespace tz8 {

namespace {

// Compressed bytes are read and written in pieces of this size; the decompressed data is kept in a window of
// cOUT_WINDOW bytes, so a block (at most 4 + 65535 bytes) always fits after moving the unread rest to the front.
// Small enough to stay in the processor's cache between decompressing and reading.
constexpr int cIO_CHUNK = 256 * 1024;
constexpr int cOUT_WINDOW = 256 * 1024 + 65536;
constexpr int cBLOCK_HEAD = 4;

QString ErrnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

QByteArray NativePath(const QString& s) { return QFile::encodeName(s); }

// Writes everything or answers the errno of the failure.
int WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (w == 0) return ENOSPC;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return 0;
}

std::mutex gHookMutex;
TDefectMessageHook gDefectHook;

}  // namespace

std::atomic<bool> DefectMessageArmed{false};

EDataFileError::EDataFileError(TKind kind, const QString& message, const QString& cause)
    : std::runtime_error(message.toStdString()), FKind(kind), FCause(cause) {}

struct TDataFile::TImpl {
  bool Writer = false;
  z_stream Z{};
  bool ZReady = false;
  QString sFileName;  // as the caller named it, for messages
  QString sTarget;    // the resolved path that is written or read
  int Fd = -1;        // reader: the file; writer: the temporary file of Save
  int LockFd = -1;    // writer replacing a file: the old file, locked exclusively until the new file is in place
  std::unique_ptr<TSaveFile> Save;  // writer: the new content until it is in place
  QString sCommitted;               // writer: the name the finished file was put under
  bool Closed = false;
  bool Failed = false;     // writer: a write failed; reader: damaged data or read error
  bool Ended = false;      // reader: no more decompressed data will come
  bool StreamEnd = false;  // reader: the compressed stream ended with its trailer
  bool Damaged = false;    // reader: reading stopped before the clean end of the data
  bool InputEof = false;
  QString sError;
  QString sCause;  // the cause of sError alone
  std::unique_ptr<uint8_t[]> In;   // compressed bytes
  std::unique_ptr<uint8_t[]> Out;  // writer: compressed output; reader: decompressed window
  int OutBegin = 0;                // reader: first unread byte of the window
  int OutEnd = 0;                  // reader: end of the decompressed bytes in the window

  ~TImpl() { Discard(); }

  void Discard() {
    if (ZReady) {
      // Both end functions only free memory.
      if (Writer)
        deflateEnd(&Z);
      else
        inflateEnd(&Z);
      ZReady = false;
    }
    if (Save)
      Save.reset();  // drops the temporary file
    else if (Fd >= 0)
      ::close(Fd);
    Fd = -1;
    ReleaseTarget();
  }

  // Writer: drops the lock on the old file.
  void ReleaseTarget() {
    if (LockFd >= 0) ::close(LockFd);  // releases the lock
    LockFd = -1;
  }

  // Writer: makes the content durable and puts it under its name (NextFree may move it on to a free one).
  void Commit() {
    Fd = -1;
    if (!Save->Commit()) {
      Fail(Save->Error());
      return;
    }
    sCommitted = Save->FileName();
    Save.reset();
  }

  // Writer: sends the compressed bytes in Out to the file.
  void FlushOut() {
    const int n = cIO_CHUNK - static_cast<int>(Z.avail_out);
    if (n > 0 && !Failed) {
      if (int err = WriteAll(Fd, Out.get(), static_cast<size_t>(n))) Fail(err);
    }
    Z.next_out = Out.get();
    Z.avail_out = cIO_CHUNK;
  }

  void Fail(int err) {
    Failed = true;
    sCause = ErrnoText(err);
    sError = QStringLiteral("Cannot write file \"%1\": %2").arg(sFileName, sCause);
  }

  [[noreturn]] void ThrowWrite() const { throw EDataFileError(EDataFileError::TKind::Write, sError, sCause); }

  // Writer: compresses n bytes (flush Z_NO_FLUSH) or finishes the stream (Z_FINISH).
  void Deflate(const uint8_t* p, size_t n, int flush) {
    Z.next_in = const_cast<Bytef*>(p);
    Z.avail_in = static_cast<uInt>(n);
    for (;;) {
      int r = deflate(&Z, flush);
      if (r == Z_STREAM_ERROR) {
        Failed = true;
        sCause = QStringLiteral("compression failed");
        sError = QStringLiteral("Cannot write file \"%1\": %2").arg(sFileName, sCause);
        return;
      }
      if (Z.avail_out == 0) FlushOut();
      if (Failed) return;
      if (flush == Z_FINISH) {
        if (r == Z_STREAM_END) {
          FlushOut();
          return;
        }
      } else if (Z.avail_in == 0) {
        return;
      }
    }
  }

  // Reader: makes at least `need` unread decompressed bytes available; false when the data ends first.
  bool Ensure(int need) {
    while (OutEnd - OutBegin < need) {
      if (Ended) return false;
      if (OutBegin > 0 && cOUT_WINDOW - OutEnd < cBLOCK_HEAD + cMAX_BLOCK_PAYLOAD) {
        std::memmove(Out.get(), Out.get() + OutBegin, static_cast<size_t>(OutEnd - OutBegin));
        OutEnd -= OutBegin;
        OutBegin = 0;
      }
      Inflate();
    }
    return true;
  }

  // Reader: decompresses into the free part of the window until something came or the data ended.
  void Inflate() {
    Z.next_out = Out.get() + OutEnd;
    Z.avail_out = static_cast<uInt>(cOUT_WINDOW - OutEnd);
    const uInt outBefore = Z.avail_out;
    while (Z.avail_out == outBefore && !Ended) {
      if (Z.avail_in == 0 && !InputEof) {
        ssize_t got;
        do got = ::read(Fd, In.get(), cIO_CHUNK);
        while (got < 0 && errno == EINTR);
        if (got < 0) {
          InputEof = Failed = true;  // a read error: the data ends here and counts as damaged
        } else if (got == 0) {
          InputEof = true;
        } else {
          Z.next_in = In.get();
          Z.avail_in = static_cast<uInt>(got);
        }
      }
      const uInt inBefore = Z.avail_in;
      int r = inflate(&Z, Z_NO_FLUSH);
      if (r == Z_STREAM_END) {
        Ended = StreamEnd = true;
      } else if (r != Z_OK && r != Z_BUF_ERROR) {
        Ended = Failed = true;  // damaged data; the bytes that came before it still count
      } else if (Z.avail_in == inBefore && Z.avail_out == outBefore && InputEof) {
        Ended = true;  // the compressed data was cut short
      }
    }
    OutEnd = cOUT_WINDOW - static_cast<int>(Z.avail_out);
  }
};

TDataFile::TDataFile(bool bWriter) : FWriter(bWriter), FImpl(std::make_unique<TImpl>()) { FImpl->Writer = bWriter; }

TDataFile::~TDataFile() = default;

std::unique_ptr<TDataFile> TDataFile::CreateSave(const QString& sFileName) {
  return CreateSave(sFileName, TSaveName::Replace);
}

QString TDataFile::NumberedFileName(const QString& sFileName, int n) {
  return TSaveFile::NumberedFileName(sFileName, n);
}

QString TDataFile::FileName() const { return FImpl->sCommitted.isEmpty() ? FImpl->sFileName : FImpl->sCommitted; }

std::unique_ptr<TDataFile> TDataFile::CreateSave(const QString& sFileName, TSaveName saveName) {
  std::unique_ptr<TDataFile> df(new TDataFile(true));
  TImpl& d = *df->FImpl;
  d.sFileName = sFileName;
  d.Save = std::make_unique<TSaveFile>(sFileName, saveName);
  d.sTarget = d.Save->TargetPath();
  const QByteArray target = NativePath(d.sTarget);
  auto fail = [&](const QString& why) {
    d.Discard();
    throw EDataFileError(EDataFileError::TKind::Create,
                         QStringLiteral("Cannot create file \"%1\": %2").arg(sFileName, why));
  };

  // Nothing appears under the target name before the file is complete. A file that is to be replaced is held
  // alone (no reader, no other writer) until the new one has taken its place.
  struct stat st {};
  if (saveName == TSaveName::Replace && ::stat(target.constData(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) fail(QStringLiteral("not a plain file"));
    d.LockFd = ::open(target.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (d.LockFd < 0) fail(ErrnoText(errno));
    if (::fstat(d.LockFd, &st) != 0 || !S_ISREG(st.st_mode)) fail(QStringLiteral("not a plain file"));
    if (::flock(d.LockFd, LOCK_EX | LOCK_NB) != 0)
      fail(errno == EWOULDBLOCK ? QStringLiteral("the file is in use") : ErrnoText(errno));
  } else if (saveName == TSaveName::Replace && errno != ENOENT) {
    fail(ErrnoText(errno));
  }

  // The new content goes to a temporary file in the same folder, put in place by Close().
  if (!d.Save->open(QIODevice::WriteOnly)) fail(ErrnoText(d.Save->Error()));
  d.Fd = d.Save->Handle();

  if (deflateInit2(&d.Z, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) fail(QStringLiteral("out of memory"));
  d.ZReady = true;
  d.Out.reset(new uint8_t[cIO_CHUNK]);
  d.Z.next_out = d.Out.get();
  d.Z.avail_out = cIO_CHUNK;

  df->UseOwnBuffer();
  df->NewBlock(0);
  df->WriteString(cDATAFILE_MAGIC);
  df->WriteWord(1);
  df->WriteWord(0);
  df->WriteBlock();
  return df;
}

std::unique_ptr<TDataFile> TDataFile::CreateLoad(const QString& sFileName) {
  std::unique_ptr<TDataFile> df(new TDataFile(false));
  TImpl& d = *df->FImpl;
  d.sFileName = sFileName;
  d.sTarget = sFileName;
  auto fail = [&](const QString& why) {
    d.Discard();
    throw EDataFileError(EDataFileError::TKind::Open,
                         QStringLiteral("Cannot open file \"%1\": %2").arg(sFileName, why));
  };
  // Not blocking: a named pipe must not hold the caller; only plain files are data files.
  d.Fd = ::open(NativePath(sFileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (d.Fd < 0) fail(ErrnoText(errno));
  struct stat st {};
  if (::fstat(d.Fd, &st) != 0 || !S_ISREG(st.st_mode)) fail(QStringLiteral("not a plain file"));
  if (::flock(d.Fd, LOCK_SH | LOCK_NB) != 0)
    fail(errno == EWOULDBLOCK ? QStringLiteral("the file is in use") : ErrnoText(errno));
  if (inflateInit2(&d.Z, 15) != Z_OK) fail(QStringLiteral("out of memory"));
  d.ZReady = true;
  d.In.reset(new uint8_t[cIO_CHUNK]);
  d.Out.reset(new uint8_t[cOUT_WINDOW]);
  return df;
}

void TDataFile::Close() {
  TImpl& d = *FImpl;
  if (d.Closed) return;
  d.Closed = true;
  if (!FWriter) {
    d.Discard();
    if (FCapacity == 0) FData = nullptr;  // the window is gone
    FSize = FPos = 0;
    return;
  }
  // A block that was filled but not emitted is dropped.
  FSize = FPos = 0;
  if (!d.Failed) d.Deflate(nullptr, 0, Z_FINISH);
  if (!d.Failed) d.Commit();
  if (d.Failed) {
    d.Discard();
    d.ThrowWrite();
  }
  deflateEnd(&d.Z);
  d.ZReady = false;
  d.ReleaseTarget();
}

bool TDataFile::IsLoadOk(bool bInternalMode) {
  if (!ReadBlock() || FBlockType != 0 || FSize != 15) return false;
  uint16_t n;
  std::memcpy(&n, FData, 2);
  if (n != 9) return false;
  FPos = 2 + 9;
  const char* magic = reinterpret_cast<const char*>(FData + 2);
  if (std::memcmp(magic, cDATAFILE_MAGIC, 9) == 0) return true;
  return bInternalMode && std::memcmp(magic, cDATAFILE_MAGIC_INTERNAL, 9) == 0;
}

bool TDataFile::IsLoadOk() { return IsLoadOk(InternalMode()); }

void TDataFile::NewBlock(uint16_t wsType) {
  FSize = FPos = 0;
  UseOwnBuffer();
  FBlockType = wsType;
}

void TDataFile::WriteBlock() {
  TImpl& d = *FImpl;
  if (!FWriter || d.Closed)
    throw EDataFileError(EDataFileError::TKind::State, QStringLiteral("The data file is not open for writing"));
  if (d.Failed) d.ThrowWrite();
  if (FSize == 0) return;
  UseOwnBuffer();
  const int size = FSize;
  FSize = FPos = 0;
  if (size > cMAX_BLOCK_PAYLOAD)
    throw EDataFileError(
        EDataFileError::TKind::BlockTooLong,
        QStringLiteral("Block of type %1 with %2 bytes is longer than the 65535 bytes a block can hold")
            .arg(FBlockType)
            .arg(size));
  uint8_t* head = FOwn.get();
  const uint16_t len = static_cast<uint16_t>(size);
  std::memcpy(head, &FBlockType, 2);
  std::memcpy(head + 2, &len, 2);
  d.Deflate(head, static_cast<size_t>(size + cBLOCK_HEAD), Z_NO_FLUSH);
  if (d.Failed) d.ThrowWrite();
}

bool TDataFile::ReadBlock() {
  TImpl& d = *FImpl;
  FSize = FPos = 0;
  if (FWriter || d.Closed) return false;
  if (!d.Ensure(cBLOCK_HEAD)) {
    // A clean end: the stream's trailer came and no bytes of a further block are left over.
    d.Damaged = d.Failed || !d.StreamEnd || d.OutEnd > d.OutBegin;
    return false;
  }
  const uint8_t* head = d.Out.get() + d.OutBegin;
  uint16_t len;
  std::memcpy(&FBlockType, head, 2);
  std::memcpy(&len, head + 2, 2);
  if (len == 0) {
    d.Ended = d.Damaged = true;  // never written: foreign data, reading stops here
    return false;
  }
  if (!d.Ensure(cBLOCK_HEAD + len)) {
    d.Damaged = true;  // the block is cut short
    return false;
  }
  FData = d.Out.get() + d.OutBegin + cBLOCK_HEAD;
  FSize = len;
  FCapacity = 0;  // a view into the window: writing to it copies it first
  d.OutBegin += cBLOCK_HEAD + len;
  return true;
}

bool TDataFile::IsDamaged() const { return !FWriter && FImpl->Damaged; }

void TDataFile::CopyBlock(TDataFile& DataFile) {
  if (&DataFile != this) {
    FSize = FPos = 0;
    UseOwnBuffer();
    if (DataFile.FSize > 0) AppendBytes(DataFile.FData, DataFile.FSize);
    FBlockType = DataFile.FBlockType;
  }
  FPos = FSize;
  DataFile.FPos = DataFile.FSize;
}

long double TDataFile::ReadExtended() {
  uint8_t b[10];
  if (FSize - FPos < 10) ThrowReadError(10);
  std::memcpy(b, FData + FPos, 10);
  FPos += 10;
  uint64_t mantissa;
  uint16_t se;
  std::memcpy(&mantissa, b, 8);
  std::memcpy(&se, b + 8, 2);
  const bool negative = (se & 0x8000) != 0;
  const int exponent = se & 0x7FFF;
  long double v;
  if (exponent == 0x7FFF) {
    v = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                             : std::numeric_limits<long double>::quiet_NaN();
  } else {
    // value = mantissa * 2^(exponent - 16383 - 63); exponent 0 (denormal) scales like exponent 1
    v = std::ldexp(static_cast<long double>(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
  }
  return negative ? -v : v;
}

void TDataFile::WriteExtended(long double dData) {
  uint64_t mantissa = 0;
  uint16_t se = std::signbit(dData) ? 0x8000 : 0;
  if (std::isnan(dData)) {
    se |= 0x7FFF;
    mantissa = 0xC000000000000000ull;
  } else if (std::isinf(dData)) {
    se |= 0x7FFF;
    mantissa = 0x8000000000000000ull;
  } else if (dData != 0) {
    int e;
    long double m = std::frexp(std::fabs(dData), &e);  // m in [0.5, 1): the integer bit is the top bit
    int biased = e - 1 + 16383;
    long double scaled = std::ldexp(m, 64);
    if (biased <= 0) {  // too small for a normal number: shift into a denormal
      scaled = std::ldexp(scaled, biased - 1);
      biased = 0;
    }
    if (biased >= 0x7FFF) {
      se |= 0x7FFF;
      mantissa = 0x8000000000000000ull;
    } else {
      mantissa = static_cast<uint64_t>(scaled);  // below 2^64; exact where long double has 64 digits
      se |= static_cast<uint16_t>(biased);
    }
  }
  uint8_t b[10];
  std::memcpy(b, &mantissa, 8);
  std::memcpy(b + 8, &se, 2);
  AppendBytes(b, 10);
}

QByteArray TDataFile::ReadString() {
  const uint16_t n = ReadWord();
  if (n == 0) return QByteArray(" ");
  if (FSize - FPos < n) {
    FPos -= 2;
    ThrowReadError(n + 2);
  }
  QByteArray s(reinterpret_cast<const char*>(FData + FPos), n);
  FPos += n;
  return s;
}

void TDataFile::WriteString(QByteArrayView sData) {
  if (sData.size() > cMAX_BLOCK_PAYLOAD)
    throw EDataFileError(
        EDataFileError::TKind::BlockTooLong,
        QStringLiteral("A string of %1 characters is longer than the 65535 a string can hold").arg(sData.size()));
  const uint16_t n = static_cast<uint16_t>(sData.size());
  if (FCapacity - FSize < 2 + n) Grow(2 + n);
  AppendBytes(&n, 2);
  if (n > 0) AppendBytes(sData.data(), n);
}

void TDataFile::ThrowReadError(int wanted) const {
  throw EDataFileError(EDataFileError::TKind::Read,
                       QStringLiteral("Read error in file \"%1\": %2 bytes wanted at position %3 of a block of %4")
                           .arg(FImpl->sFileName)
                           .arg(wanted)
                           .arg(FPos)
                           .arg(FSize));
}

void TDataFile::UseOwnBuffer() {
  // Moves the current payload (a view into a reader's window) into the owned buffer.
  if (FCapacity > 0) return;
  if (!FOwn || FOwnCapacity < FSize) {
    FOwnCapacity = std::max(FSize, 16 * 1024);
    FOwn.reset(new uint8_t[cBLOCK_HEAD + FOwnCapacity]);
  }
  if (FSize > 0) std::memcpy(FOwn.get() + cBLOCK_HEAD, FData, static_cast<size_t>(FSize));
  FData = FOwn.get() + cBLOCK_HEAD;
  FCapacity = FOwnCapacity;
}

void TDataFile::Grow(int extra) {
  UseOwnBuffer();
  if (FCapacity - FSize >= extra) return;
  const int cap = std::max(FSize + extra, FCapacity * 2);
  std::unique_ptr<uint8_t[]> buf(new uint8_t[cBLOCK_HEAD + cap]);
  if (FSize > 0) std::memcpy(buf.get() + cBLOCK_HEAD, FData, static_cast<size_t>(FSize));
  FOwn = std::move(buf);
  FData = FOwn.get() + cBLOCK_HEAD;
  FCapacity = FOwnCapacity = cap;
}

bool CheckFileTime(int count, double time, bool bInternalMode) {
  if (time >= 0.0 && time <= 36500.0) return true;  // false for NaN as well
  if (DefectMessageArmed.exchange(false) && bInternalMode) {
    QString message = QStringLiteral("Kelda file is defect !");
    if (count >= 0) message += QStringLiteral(" [%1]").arg(count);
    TDefectMessageHook hook;
    {
      std::lock_guard<std::mutex> lock(gHookMutex);
      hook = gDefectHook;
    }
    if (hook) hook(message);
  }
  return false;
}

bool CheckFileTime(int count, double time) {
  if (time >= 0.0 && time <= 36500.0) return true;
  return CheckFileTime(count, time, InternalMode());
}

void SetDefectMessageHook(TDefectMessageHook hook) {
  std::lock_guard<std::mutex> lock(gHookMutex);
  gDefectHook = std::move(hook);
}

}  // namespace tz8
