/*
 * Keeps the whole flash as one byte vector, with page n starting at byte n × 1056, and the
 * newest-page number beside it. Page accesses check the page number and throw on a bad one. The
 * image file calls report failure through a bool and an optional error text instead.
 */
#include "SimMemory.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace tz8::loggersim {

namespace {
constexpr char cIMAGE_MAGIC[8] = {'T', 'Z', '8', 'S', 'I', 'M', 'E', 'M'};
constexpr qint64 cIMAGE_HEADER = 16;
// 16 + 8192 × 1056 = 8650768 bytes; a file of any other size is refused before it is read.
constexpr qint64 cIMAGE_SIZE = cIMAGE_HEADER + qint64(cSIM_PAGE_COUNT) * cSIM_PAGE_SIZE;

void CheckPage(uint16_t page) {
  if (page > cSIM_END_PAGE) throw std::out_of_range("page number beyond the end page");
}
// Little-endian: 1056 (0x0420) is stored as 0x20, 0x04.
void PutWord(char* p, uint16_t w) {
  p[0] = static_cast<char>(w & 0xFF);
  p[1] = static_cast<char>(w >> 8);
}
uint16_t GetWord(const char* p) { return static_cast<uint16_t>(uint8_t(p[0]) | (uint8_t(p[1]) << 8)); }
void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}
}  // namespace

// Starts fully erased, with FRecPage at the end page.
TSimMemory::TSimMemory() : FFlash(size_t(cSIM_PAGE_COUNT) * cSIM_PAGE_SIZE, cSIM_ERASED) {}

void TSimMemory::EraseAll() { std::fill(FFlash.begin(), FFlash.end(), cSIM_ERASED); }

void TSimMemory::ErasePage(uint16_t page) {
  CheckPage(page);
  auto first = FFlash.begin() + ptrdiff_t(page) * cSIM_PAGE_SIZE;
  std::fill(first, first + cSIM_PAGE_SIZE, cSIM_ERASED);
}

std::span<const uint8_t> TSimMemory::Page(uint16_t page) const {
  CheckPage(page);
  return std::span<const uint8_t>(FFlash).subspan(size_t(page) * cSIM_PAGE_SIZE, cSIM_PAGE_SIZE);
}

void TSimMemory::WritePage(uint16_t page, std::span<const uint8_t> bytes) {
  CheckPage(page);
  if (bytes.size() > size_t(cSIM_PAGE_SIZE)) throw std::length_error("more bytes than a page holds");
  // The checks run before the erase, so a refused write leaves the page untouched. Erasing first
  // makes the bytes beyond the given ones read 0xFF; 100 bytes, for example, leave 956 erased.
  ErasePage(page);
  std::copy(bytes.begin(), bytes.end(), FFlash.begin() + ptrdiff_t(page) * cSIM_PAGE_SIZE);
}

void TSimMemory::SetRecPage(uint16_t page) {
  CheckPage(page);
  FRecPage = page;
}

bool TSimMemory::SaveToFile(const QString& path, QString* error) const {
  // QSaveFile writes to a temporary file and replaces path only on commit, so a failed save leaves
  // an existing image in place.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    SetError(error, file.errorString());
    return false;
  }
  // Zero-initialised, so bytes 14..15 stay 0.
  char header[cIMAGE_HEADER] = {};
  std::copy(std::begin(cIMAGE_MAGIC), std::end(cIMAGE_MAGIC), header);
  PutWord(header + 8, uint16_t(cSIM_PAGE_COUNT));
  PutWord(header + 10, uint16_t(cSIM_PAGE_SIZE));
  PutWord(header + 12, FRecPage);
  const bool written =
      file.write(header, cIMAGE_HEADER) == cIMAGE_HEADER &&
      file.write(reinterpret_cast<const char*>(FFlash.data()), qint64(FFlash.size())) == qint64(FFlash.size());
  if (!written || !file.commit()) {
    SetError(error, file.errorString());
    file.cancelWriting();
    return false;
  }
  return true;
}

bool TSimMemory::LoadFromFile(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    SetError(error, file.errorString());
    return false;
  }
  if (file.size() != cIMAGE_SIZE) {
    SetError(error, QStringLiteral("not a memory image: %1 bytes instead of %2").arg(file.size()).arg(cIMAGE_SIZE));
    return false;
  }
  const QByteArray data = file.readAll();
  // The size is checked again after readAll, because a short read would leave data smaller than
  // the file. The stored newest page must also be a valid page number.
  if (data.size() != cIMAGE_SIZE || !std::equal(std::begin(cIMAGE_MAGIC), std::end(cIMAGE_MAGIC), data.constData()) ||
      GetWord(data.constData() + 8) != cSIM_PAGE_COUNT || GetWord(data.constData() + 10) != cSIM_PAGE_SIZE ||
      GetWord(data.constData() + 12) > cSIM_END_PAGE) {
    SetError(error, QStringLiteral("not a memory image of 8192 pages of 1056 bytes"));
    return false;
  }
  // Everything is checked before FRecPage or FFlash change, so a refused file leaves the memory as
  // it was.
  FRecPage = GetWord(data.constData() + 12);
  std::copy(data.constBegin() + cIMAGE_HEADER, data.constEnd(), reinterpret_cast<char*>(FFlash.data()));
  return true;
}

}  // namespace tz8::loggersim
