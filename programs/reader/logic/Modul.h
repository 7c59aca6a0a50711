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

// A list that owns its items; GetItem is null outside 0 .. Count-1.
template <class T>
class TOwnedList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  T* GetItem(int Index) const {
    return Index >= 0 && Index < Count() ? FItems[static_cast<size_t>(Index)].get() : nullptr;
  }
  T* operator[](int Index) const { return GetItem(Index); }
  T& Add(std::unique_ptr<T> item) {
    FItems.push_back(std::move(item));
    return *FItems.back();
  }
  void Clear() { FItems.clear(); }

 private:
  std::vector<std::unique_ptr<T>> FItems;
};

// One logger: its records stand in the order the scan found them, newest first.
class TModul : public TOwnedList<TRecord> {
 public:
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
};

// The loggers read since the window last started reading, in reading order.
class TModuls : public TOwnedList<TModul> {
 public:
  int LastValidCount = 0;  // loggers complete before the latest read began (set by the window)
};

}  // namespace tz8::reader
