/*
 * Maps a logger's real ring page numbers to virtual ones and back, and prepares a record's
 * channels.
 */
#include "Modul.h"

namespace tz8::reader {

// With E 8191 and L 100, real 101 (the oldest page) becomes 0, real 100 becomes 8191, and real 0
// becomes 8091.
uint16_t TModul::GetVirtualPageNo(uint16_t RealPageNo) const {
  const uint16_t E = EndPage(), L = FLastPageNo;
  if (RealPageNo > L) return static_cast<uint16_t>(RealPageNo - L - 1);
  return static_cast<uint16_t>(E - (L - RealPageNo));
}

// This is the inverse: virtual numbers below E - L lie after L in the ring. For example, 0 gives
// 101 and 8091 gives 0.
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

}  // namespace tz8::reader
