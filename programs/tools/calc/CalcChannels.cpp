#include "CalcChannels.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "DataBlocks.h"

namespace tz8::calc {

namespace {

constexpr size_t cHUGE_PAGE = size_t(2) << 20;
// Blocks from this size on get a mapping of their own, aligned to huge pages.
constexpr size_t cMAP_BYTES = 4 * cHUGE_PAGE;

}  // namespace

TSampleStore::~TSampleStore() { clear(); }

void TSampleStore::clear() {
  if (FMapBase != nullptr)
    munmap(FMapBase, FMapBytes);
  else
    std::free(FData);
  FData = nullptr;
  FMapBase = nullptr;
  FMapBytes = 0;
  FCount = FCapacity = 0;
  FFirst = 0;
}

void TSampleStore::DropBefore(size_t index) {
  if (index <= FFirst) return;
  const size_t drop = std::min(index - FFirst, FCount);
  // The rest is moved only once the dropped samples are many and at least as many as the rest, so each sample is
  // moved less than once on average.
  if (drop < 4096 || drop < FCount - drop) return;
  std::memmove(static_cast<void*>(FData), FData + drop, (FCount - drop) * sizeof(TCalc));
  FCount -= drop;
  FFirst += drop;
}

void TSampleStore::Grow(size_t wanted) {
  size_t capacity = FCapacity < 1024 ? 1024 : FCapacity * 2;
  while (capacity < wanted) capacity *= 2;
  const size_t bytes = capacity * sizeof(TCalc);
  if (bytes < cMAP_BYTES) {
    void* p = std::realloc(FData, bytes);
    if (p == nullptr) throw std::bad_alloc();
    FData = static_cast<TCalc*>(p);
    FCapacity = capacity;
    return;
  }
  // A large block: a fresh mapping aligned to huge pages and marked for them before it is touched. Faulting in
  // millions of samples page by page costs far more than copying them once into the new block.
  const size_t mapBytes = (bytes + cHUGE_PAGE - 1) / cHUGE_PAGE * cHUGE_PAGE + cHUGE_PAGE;
  void* base = mmap(nullptr, mapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) throw std::bad_alloc();
  const uintptr_t aligned = (reinterpret_cast<uintptr_t>(base) + cHUGE_PAGE - 1) & ~(cHUGE_PAGE - 1);
  madvise(reinterpret_cast<void*>(aligned), mapBytes - (aligned - reinterpret_cast<uintptr_t>(base)), MADV_HUGEPAGE);
  auto* data = reinterpret_cast<TCalc*>(aligned);
  if (FCount > 0) std::memcpy(static_cast<void*>(data), FData, FCount * sizeof(TCalc));
  const size_t count = FCount;
  clear();
  FData = data;
  FMapBase = base;
  FMapBytes = mapBytes;
  FCount = count;
  FCapacity = capacity;
}

double TCalcChannel::Calculate(double time) const {
  if (ReadPtr < 0 || ReadPtr >= Count()) return 0.0;
  const TCalc& cur = (*FSamples)[static_cast<size_t>(ReadPtr)];
  if (cur.Time == time) return cur.Value;
  if (ReadPtr == 0) return 0.0;  // the channel's first sample lies after time
  const TCalc& prev = (*FSamples)[static_cast<size_t>(ReadPtr - 1)];
  const double span = cur.Time - prev.Time;
  if (span == 0) return 0.0;
  const double v = double(prev.Value) + (double(cur.Value) - double(prev.Value)) / span * (time - prev.Time);
  return std::isfinite(v) ? v : 0.0;
}

float TCalcChannel::GetValue(double time) const {
  if (bUsed && ReadTime == time) return ReadValue;
  return NoValueSingle();
}

void TCalcChannels::AddData(int Pos, double Time, double Value) {
  if (Pos < 0 || Pos >= Count()) return;
  FItems[static_cast<size_t>(Pos)]->Add(Time, Value);
}

int FindFirstAtOrAfter(const TCalcChannel& channel, double x) {
  const int count = channel.Count();
  if (count == 0) return -1;
  int lo = 0, hi = count - 1;
  while (lo + 1 < hi) {
    const int mid = (lo + hi) / 2;
    const double t = channel.GetItem(mid).Time;
    if (x > t)
      lo = mid;
    else if (x < t)
      hi = mid;
    else
      return mid;
  }
  if (!(x > channel.GetItem(lo).Time)) return lo;
  if (!(x > channel.GetItem(hi).Time)) return hi;
  return -1;
}

bool TCalcChannels::InitPointers() {
  if (FetchMore)
    for (auto& c : FItems)
      while (c->bUsed && c->Count() == 0 && FetchMore()) {
      }
  TCalcChannel* first = nullptr;
  for (auto& c : FItems)
    if (c->bUsed) {
      first = c.get();
      break;
    }
  if (first == nullptr || first->Count() == 0 || first->GetItem(0).Time == -1.0) return false;
  double start = 0;
  bool any = false;
  for (auto& c : FItems) {
    if (!c->bUsed) continue;
    if (c->Count() == 0) return false;
    const double t = c->GetItem(0).Time;
    if (!any || t < start) start = t;
    any = true;
  }
  for (auto& c : FItems) {
    if (!c->bUsed) continue;
    const int index = FindFirstAtOrAfter(*c, start);
    if (index < 0) return false;
    c->MoveTo(index);
  }
  CollectWalk();
  return true;
}

void TCalcChannels::CollectWalk() {
  FWalk.clear();
  for (auto& c : FItems)
    if (c->bUsed) FWalk.push_back(c.get());
}

bool TCalcChannels::ClearPointers() {
  for (auto& c : FItems) {
    c->bUsed = c->Count() > 0;
    if (c->bUsed) c->MoveTo(0);
  }
  CollectWalk();
  return true;
}

double TCalcChannels::GetTime() const {
  double t = 0;
  bool any = false;
  for (const TCalcChannel* c : FWalk)
    if (c->bUsed && (!any || c->ReadTime < t)) {
      t = c->ReadTime;
      any = true;
    }
  return t;
}

bool TCalcChannels::AnyUsed() const {
  for (const TCalcChannel* c : FWalk)
    if (c->bUsed) return true;
  return false;
}

bool TCalcChannels::Next(double time, bool bFalseIfAllEmpty) {
  bool answer = false;
  for (TCalcChannel* c : FWalk) {
    if (!c->bUsed || c->ReadTime != time) continue;
    if (FetchMore)
      while (c->ReadPtr + 1 >= c->Count() && FetchMore()) {
      }
    if (c->ReadPtr + 1 < c->Count()) {
      c->MoveTo(c->ReadPtr + 1);
      answer = true;
    } else {
      c->bUsed = false;
      if (!bFalseIfAllEmpty) return false;
    }
  }
  // The writer goes on while any curve still has points, also when the curves at this time have ended.
  if (bFalseIfAllEmpty) return AnyUsed();
  return answer;
}

}  // namespace tz8::calc
