/*
 * Builds a recording with one empty channel per channel index, stores its page range and times,
 * and lets a caller take over channels that hold samples; GetItem then returns null for a channel
 * taken.
 */
#include "Record.h"

#include "DataBlocks.h"

namespace tz8::reader {

TRecord::TRecord() {
  FItems.reserve(cRECORD_CHANNELS);
  for (int i = 0; i < cRECORD_CHANNELS; ++i) FItems.push_back(std::make_unique<TDataChannel>());
}

void TRecord::SetInfo(int FirstPage, int LastPage, int StartPage, int64_t StartTime, int64_t LastPageTime) {
  FFirstPage = FirstPage;
  FLastPage = LastPage;
  FStartPage = StartPage;
  FStartTime = StartTime;
  FLastPageTime = LastPageTime;
}

double TRecord::GetStartDays() const { return DeviceTimeToDays(FStartTime); }

TDataChannel* TRecord::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(Index)].get();
}

std::unique_ptr<TDataChannel> TRecord::GetDataChannel(int ch) {
  TDataChannel* channel = GetItem(ch);
  if (channel == nullptr || channel->Count() == 0) return nullptr;
  // Moving out leaves a null slot in place, so Count stays the same.
  return std::move(FItems[static_cast<size_t>(ch)]);
}

}  // namespace tz8::reader
