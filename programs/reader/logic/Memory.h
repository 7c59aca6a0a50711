#pragma once
// Memory geometry of a logger: how many pages its ring holds, how large a page and its header are, and which
// page number a page request carries for a page.
#include <cstdint>
#include <memory>

namespace tz8::reader {

class TMemory {
 public:
  explicit TMemory(uint16_t EndPage) : FEndPage(EndPage) {}
  virtual ~TMemory() = default;

  // Pages are numbered 0 .. GetEndPage.
  uint16_t GetEndPage() const { return FEndPage; }

  virtual uint16_t GetHeaderSize() const { return 8; }
  virtual uint16_t GetPageSize() const = 0;
  // The page number to put into a page request for the real page PageNo.
  virtual uint16_t GetTxPageNo(uint16_t PageNo) const = 0;

 private:
  uint16_t FEndPage;
};

// Pages of 1056 bytes, requested by their own number.
class TMemory2 : public TMemory {
 public:
  using TMemory::TMemory;
  uint16_t GetPageSize() const override { return 1056; }
  uint16_t GetTxPageNo(uint16_t PageNo) const override { return PageNo; }
};

// A geometry class: creates the geometry with the given last page number.
using TMemoryClass = std::unique_ptr<TMemory> (*)(uint16_t EndPage);

// Picks the geometry class from the logger's identification words; the third argument is always 1.
// Every device served has TMemory2.
TMemoryClass GetMemoryClass(uint16_t idClass, uint16_t idVer, int variant);

// The last page number of every logger's ring: 8192 pages.
constexpr uint16_t cMEMORY_END_PAGE = 8191;

}  // namespace tz8::reader
