#pragma once
// One recording found in a logger's ring: its page range, start page and times, and one channel of samples per
// channel index (the 15 logger channels and the two dew points).
#include "Data.h"
#include "KeldaT9.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tz8::reader {

// The 15 logger channels and the dew points cCH_TD1 (of RH1, T1) and cCH_TD2 (of RH2, T2).
constexpr int cRECORD_CHANNELS = cCH_TD2 + 1;

class TRecord {
 public:
  TRecord();

  void SetInfo(int FirstPage, int LastPage, int StartPage, int64_t StartTime, int64_t LastPageTime);

  int Count() const { return static_cast<int>(FItems.size()); }
  // The channel of that index; null outside 0 .. Count-1 and after the channel was handed over.
  TDataChannel* GetItem(int Index) const;
  TDataChannel* operator[](int Index) const { return GetItem(Index); }
  // Hands a channel with samples over to a new owner and leaves an empty place; null outside 0 .. Count-1 or when
  // the channel holds no sample.
  std::unique_ptr<TDataChannel> GetDataChannel(int ch);

  bool Selected() const { return FSelected; }
  void SetSelected(bool value) { FSelected = value; }
  int FirstPage() const { return FFirstPage; }
  int LastPage() const { return FLastPage; }
  int StartPage() const { return FStartPage; }
  int64_t StartTime() const { return FStartTime; }
  int64_t LastPageTime() const { return FLastPageTime; }
  // The start time in days since 2000-01-01.
  double GetStartDays() const;

  double rh1 = 0;  // the last humidity readings seen while decoding, for the dew points
  double rh2 = 0;

 private:
  int FFirstPage = 0;         // real page number of the first page
  int FLastPage = 0;          // real page number of the last (newest) page
  int FStartPage = 0;         // the start-page number the recording's page headers carry
  int64_t FStartTime = 0;     // time of the first page (1/1,024,000 s since 2000-01-01)
  int64_t FLastPageTime = 0;  // time of the last page
  bool FSelected = false;
  std::vector<std::unique_ptr<TDataChannel>> FItems;
};

}  // namespace tz8::reader
