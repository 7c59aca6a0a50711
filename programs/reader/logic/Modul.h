#pragma once
// What the reader knows about one logger (TModul: device model, newest page, geometry, recordings) and the loggers
// read since the window last started reading (TModuls).
//
// Virtual page numbers run from 0, the oldest page of the ring (the one after the newest in ring order), to the
// end page E, the newest page L. All page arithmetic is on unsigned 16-bit numbers, as the logger's.
#include "Memory.h"
#include "Record.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tz8 {
class TKelda;
}

namespace tz8::reader {

class TModul {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TRecord* GetItem(int Index) const;
  TRecord* operator[](int Index) const { return GetItem(Index); }
  // Appends a recording; the records stand in the order the scan found them, newest first.
  TRecord& Add(std::unique_ptr<TRecord> record);
  void Clear() { FItems.clear(); }

  TKelda* Kelda() const { return FKelda; }
  void SetKelda(TKelda* Kelda) { FKelda = Kelda; }
  uint16_t LastPageNo() const { return FLastPageNo; }
  void SetLastPageNo(uint16_t value) { FLastPageNo = value; }
  TMemory* Memory() const { return FMemory.get(); }
  void SetMemory(std::unique_ptr<TMemory> memory) { FMemory = std::move(memory); }

  uint16_t GetVirtualPageNo(uint16_t RealPageNo) const;
  uint16_t GetRealPageNo(uint16_t VirtualPageNo) const;
  bool IsValidPageNo(uint16_t PageNo) const;
  // Virtual last page minus virtual first page plus 1 of the record at index rec (0 or less when the first page
  // lies virtually after the last); 0 for an invalid index.
  int GetPageCount(int rec) const;
  // Lets every channel of the record at index rec know its logger and its index before it leaves the record.
  void PrepareDataChannels(int rec);

 private:
  uint16_t EndPage() const { return FMemory ? FMemory->GetEndPage() : cMEMORY_END_PAGE; }

  TKelda* FKelda = nullptr;  // not owned: the device models live in KeldaList
  uint16_t FLastPageNo = 0;  // real number of the newest page of the ring
  std::unique_ptr<TMemory> FMemory;
  std::vector<std::unique_ptr<TRecord>> FItems;
};

class TModuls {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TModul* GetItem(int Index) const;
  TModul* operator[](int Index) const { return GetItem(Index); }
  TModul& Add(std::unique_ptr<TModul> modul);
  void Clear() { FItems.clear(); }

  int LastValidCount = 0;  // loggers complete before the latest read began (set by the window)

 private:
  std::vector<std::unique_ptr<TModul>> FItems;
};

}  // namespace tz8::reader
