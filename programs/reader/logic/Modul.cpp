#include "Modul.h"

namespace tz8::reader {

TRecord* TModul::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(Index)].get();
}

TRecord& TModul::Add(std::unique_ptr<TRecord> record) {
  FItems.push_back(std::move(record));
  return *FItems.back();
}

uint16_t TModul::GetVirtualPageNo(uint16_t RealPageNo) const {
  const uint16_t E = EndPage(), L = FLastPageNo;
  if (RealPageNo > L) return static_cast<uint16_t>(RealPageNo - L - 1);
  return static_cast<uint16_t>(E - (L - RealPageNo));
}

uint16_t TModul::GetRealPageNo(uint16_t VirtualPageNo) const {
  const uint16_t E = EndPage(), L = FLastPageNo;
  const int pagesAfterNewest = int(E) - int(L);  // negative only for a newest page beyond the end page
  if (pagesAfterNewest > int(VirtualPageNo)) return static_cast<uint16_t>(VirtualPageNo + L + 1);
  return static_cast<uint16_t>(VirtualPageNo - (E - L));
}

bool TModul::IsValidPageNo(uint16_t PageNo) const { return PageNo <= EndPage(); }

int TModul::GetPageCount(int rec) const {
  const TRecord* record = GetItem(rec);
  if (record == nullptr) return 0;
  return int(GetVirtualPageNo(static_cast<uint16_t>(record->LastPage()))) -
         int(GetVirtualPageNo(static_cast<uint16_t>(record->FirstPage()))) + 1;
}

void TModul::PrepareDataChannels(int rec) {
  const TRecord* record = GetItem(rec);
  if (record == nullptr) return;
  for (int i = 0; i < record->Count(); ++i)
    if (TDataChannel* channel = record->GetItem(i)) channel->Init(FKelda, i);
}

TModul* TModuls::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(Index)].get();
}

TModul& TModuls::Add(std::unique_ptr<TModul> modul) {
  FItems.push_back(std::move(modul));
  return *FItems.back();
}

}  // namespace tz8::reader
