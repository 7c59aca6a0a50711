#pragma once
// The simulated logger's flash memory: a ring of 8192 pages of 1056 bytes; an erased byte reads 0xFF.
// A memory image file holds the pages and the number of the newest page written, so a simulator can start with a
// prepared memory:
//   bytes 0..7   "TZ8SIMEM"
//   8..9         page count (8192), little-endian
//   10..11       page size (1056), little-endian
//   12..13       newest page written (the logger's current page), little-endian
//   14..15       0
//   16..         the pages, page 0 first
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace tz8::loggersim {

constexpr uint16_t cSIM_END_PAGE = 8191;
constexpr int cSIM_PAGE_COUNT = cSIM_END_PAGE + 1;
constexpr int cSIM_PAGE_SIZE = 1056;
constexpr int cSIM_HEADER_SIZE = 8;
constexpr uint8_t cSIM_ERASED = 0xFF;

class TSimMemory {
 public:
  TSimMemory();

  void EraseAll();
  void ErasePage(uint16_t page);
  // Page numbers above the end page are refused with std::out_of_range.
  std::span<const uint8_t> Page(uint16_t page) const;
  // Writes a whole page: bytes beyond the given ones read as erased; more than a page is refused.
  void WritePage(uint16_t page, std::span<const uint8_t> bytes);

  // The newest page written to flash (the logger's current page).
  uint16_t RecPage() const { return FRecPage; }
  void SetRecPage(uint16_t page);

  // Atomic save; false with a reason when the file cannot be written.
  bool SaveToFile(const QString& path, QString* error = nullptr) const;
  // Loads an image written by SaveToFile; a file of another size or layout is refused and changes nothing.
  bool LoadFromFile(const QString& path, QString* error = nullptr);

 private:
  std::vector<uint8_t> FFlash;
  uint16_t FRecPage = cSIM_END_PAGE;
};

}  // namespace tz8::loggersim
