/*
 * Stores series points in chunks of parallel arrays (x, float y, null bits) and keeps a running y
 * minimum and maximum. Appends go through Grow and StoreNext. Grow doubles a single first chunk
 * and later adds full chunks. Edits that move or rewrite points call Unshare first, so a series
 * that borrowed its x values from a TXColumn gets its own copy before writing x. Edits that could
 * shrink the y limits mark them invalid, and YRange rescans the chunks on its next call. Labels
 * and colours are created lazily, and each append, insert and delete keeps them one entry per
 * point.
 */
#include "SeriesData.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tz8::chart {

void* AllocateBuffer(size_t bytes, bool zeroed) {
  // Requests of 2 MiB or more are aligned to 2 MiB and rounded up to a whole multiple of it, as
  // aligned_alloc requires. Example: 5,000,000 bytes become 3 blocks, or 6 MiB.
  constexpr size_t cHuge = size_t{2} << 20;
  void* p = nullptr;
  if (bytes >= cHuge) {
    p = std::aligned_alloc(cHuge, (bytes + cHuge - 1) / cHuge * cHuge);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (p) madvise(p, bytes, MADV_HUGEPAGE);
#endif
  }
  // Plain malloc is used when the request is small or the aligned allocation failed. A zero-byte
  // request still asks for one byte, so a null result here always means failure.
  if (!p) p = std::malloc(bytes > 0 ? bytes : 1);
  if (!p) throw std::bad_alloc();
  // Only the requested bytes are zeroed, not the rounding tail.
  if (zeroed) std::memset(p, 0, bytes);
  return p;
}

namespace {

// Capacity of a series' first chunk.
constexpr int cFirstCapacity = 256;
// A first chunk grows by doubling up to this many points, then takes the full capacity at once, so a large series
// copies and touches little memory on its way.
constexpr int cLastDoubling = 16384;

// (Re)allocates a chunk's arrays with a new capacity, keeping its points; x only when the chunk holds its own.
void Allocate(TSeriesData::TChunk& chunk, int capacity, bool withX) {
  auto y = MakeBuffer<float>(capacity);
  // Null bits are always zeroed, with one 64-bit word per 64 points rounded up; 300 points need 5
  // words.
  auto nulls = MakeBuffer<uint64_t>((capacity + 63) / 64, true);
  TBuffer<double> x;
  if (withX) x = MakeBuffer<double>(capacity);
  // Only the points in use are copied. The old arrays are freed when the new buffers are moved in
  // below.
  if (chunk.Size > 0) {
    if (withX) std::memcpy(x.get(), chunk.X.get(), sizeof(double) * chunk.Size);
    std::memcpy(y.get(), chunk.Y.get(), sizeof(float) * chunk.Size);
    std::memcpy(nulls.get(), chunk.Nulls.get(), sizeof(uint64_t) * ((chunk.Size + 63) / 64));
  }
  chunk.X = std::move(x);
  chunk.Y = std::move(y);
  chunk.Nulls = std::move(nulls);
  chunk.Capacity = capacity;
}

}  // namespace

void TSeriesData::Grow() {
  // While x is shared, chunks get no x array of their own.
  const bool withX = !FShared;
  if (FChunks.empty()) {
    FChunks.emplace_back();
    Allocate(FChunks.back(), cFirstCapacity, withX);
    return;
  }
  TChunk& last = FChunks.back();
  // Growth happens only when the last chunk is full.
  if (last.Size < last.Capacity) return;
  if (last.Capacity < cChunkCapacity) {
    // Capacities run 256, 512, and so on up to 16384, then jump to cChunkCapacity. A new chunk
    // follows only a full-capacity chunk, so chunk c always starts at point c * cChunkCapacity, as
    // Chunk(i) assumes.
    Allocate(last, last.Capacity < cLastDoubling ? last.Capacity * 2 : cChunkCapacity, withX);
  } else {
    FChunks.emplace_back();
    Allocate(FChunks.back(), cChunkCapacity, withX);
  }
}

void TSeriesData::SetAt(int i, double x, float y, bool isNull) {
  TChunk& c = Chunk(i);
  // Offset within the chunk. Bit k & 63 of word k >> 6 holds this point's null flag.
  const int k = i & cChunkMask;
  c.X[k] = x;
  c.Y[k] = y;
  const uint64_t bit = uint64_t{1} << (k & 63);
  if (isNull) {
    c.Nulls[k >> 6] |= bit;
  } else {
    c.Nulls[k >> 6] &= ~bit;
  }
}

void TSeriesData::AppendSlow(double x, double y, bool isNull) {
  // Unshare runs before Grow, so any chunk Grow creates gets an x array for StoreNext to answer.
  Unshare();
  Grow();
  StoreNext(static_cast<float>(y), isNull)[0] = x;
  // Lazily created labels and colours are extended by one default entry so they stay aligned with
  // the points.
  if (!FLabels.empty()) FLabels.emplace_back();
  if (!FColors.empty()) FColors.push_back(clTeeColor);
}

void TSeriesData::AppendYSlow(float y, bool isNull) {
  Grow();
  StoreNext(y, isNull);
  if (!FLabels.empty()) FLabels.emplace_back();
  if (!FColors.empty()) FColors.push_back(clTeeColor);
}

float* TSeriesData::YSpace(int& room) {
  room = 0;
  // Bulk space is offered only for a shared series with no labels or colours whose column still
  // has entries beyond FCount; otherwise room is 0 and the result is null.
  if (!FShared || !FLabels.empty() || !FColors.empty() || FShared->Count() <= FCount) return nullptr;
  if (FChunks.empty() || FChunks.back().Size == FChunks.back().Capacity) Grow();
  TChunk& c = FChunks.back();
  // Room is the smaller of the chunk's free slots and the column entries not yet covered; 100 free
  // slots and 40 pending entries give 40.
  room = std::min(c.Capacity - c.Size, FShared->Count() - FCount);
  return c.Y.get() + c.Size;
}

void TSeriesData::CommitY(int n, float min, float max) {
  if (n <= 0) return;
  // Relies on the preceding YSpace call having made room for n values in the last chunk.
  FChunks.back().Size += n;
  FCount += n;
  // While the limits are invalid nothing is recorded, because YRange rebuilds them. A batch with
  // min > max, or with NaN limits, adds nothing to the limits.
  if (!FYValid || !(min <= max)) return;
  if (!FYAny) {
    FYMin = min;
    FYMax = max;
    FYAny = true;
  } else {
    if (min < FYMin) FYMin = min;
    if (max > FYMax) FYMax = max;
  }
}

void TSeriesData::ShareX(std::shared_ptr<const TXColumn> column) {
  // Only an empty series starts sharing; otherwise nothing changes. Leftover empty chunks are
  // dropped, so later chunks are made without x arrays.
  if (FCount == 0) {
    FChunks.clear();
    FShared = std::move(column);
  }
}

void TSeriesData::Unshare() {
  if (!FShared) return;
  for (size_t c = 0; c < FChunks.size(); ++c) {
    TChunk& chunk = FChunks[c];
    chunk.X = MakeBuffer<double>(chunk.Capacity);
    // Chunk c of the series lines up with chunk c of the column, because both split at
    // cChunkCapacity.
    std::memcpy(chunk.X.get(), FShared->ChunkData(static_cast<int>(c)), sizeof(double) * chunk.Size);
  }
  FShared.reset();
}

int TSeriesData::InsertSorted(double x, double y, bool isNull) {
  // A point whose x is at or beyond the last takes the append path. Otherwise UpperBound places it
  // after every equal x.
  const int pos = FCount == 0 || x >= LastX() ? FCount : UpperBound(x);
  if (pos == FCount) {
    Append(x, y, isNull);
    return pos;
  }
  Unshare();
  // Append a copy of the last point, then shift the tail one place towards the end.
  Append(X(FCount - 1), Y(FCount - 1), IsNull(FCount - 1));
  for (int i = FCount - 2; i > pos; --i) SetAt(i, X(i - 1), static_cast<float>(Y(i - 1)), IsNull(i - 1));
  SetAt(pos, x, static_cast<float>(y), isNull);
  // NoteY only widens the limits. The duplicated last y noted by Append is still present after the
  // shift, so the limits stay correct.
  NoteY(static_cast<float>(y), isNull);
  if (!FLabels.empty()) {
    // Append added an entry at the end; moving it to pos keeps labels and colours aligned with the
    // shifted points.
    FLabels.pop_back();
    FLabels.insert(FLabels.begin() + pos, QString());
  }
  if (!FColors.empty()) {
    FColors.pop_back();
    FColors.insert(FColors.begin() + pos, clTeeColor);
  }
  return pos;
}

void TSeriesData::SetY(int i, double y) { SetXY(i, X(i), y); }

void TSeriesData::SetXY(int i, double x, double y) {
  if (i < 0 || i >= FCount) return;
  Unshare();
  SetAt(i, x, static_cast<float>(y), IsNull(i));
  // A change can shrink the range, so the limits are rebuilt on the next YRange.
  FYValid = false;
}

void TSeriesData::Delete(int i) {
  if (i < 0 || i >= FCount) return;
  Unshare();
  // Every later point moves down one place, which costs time proportional to the points after i.
  for (int k = i; k < FCount - 1; ++k) SetAt(k, X(k + 1), static_cast<float>(Y(k + 1)), IsNull(k + 1));
  TChunk& last = FChunks.back();
  --last.Size;
  const int k = last.Size;
  // Clears the freed slot's null bit, because StoreNext only ever sets bits when a later append
  // reuses the slot.
  last.Nulls[k >> 6] &= ~(uint64_t{1} << (k & 63));
  // An emptied trailing chunk is dropped, but the first chunk is always kept.
  if (last.Size == 0 && FChunks.size() > 1) FChunks.pop_back();
  --FCount;
  FYValid = false;
  if (!FLabels.empty()) FLabels.erase(FLabels.begin() + i);
  if (!FColors.empty()) FColors.erase(FColors.begin() + i);
}

void TSeriesData::Clear() {
  FChunks.clear();
  FCount = 0;
  FShared.reset();
  // An empty series counts as having valid, empty y limits.
  FYValid = true;
  FYAny = false;
  FLabels.clear();
  FColors.clear();
}

// Binary search over ascending x; points with an x equal to the target fall into the upper half,
// so the first of them is returned.
int TSeriesData::LowerBound(double x) const {
  int lo = 0, hi = FCount;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (X(mid) < x) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

int TSeriesData::UpperBound(double x) const {
  int lo = 0, hi = FCount;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (X(mid) <= x) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

bool TSeriesData::XRange(double& min, double& max) const {
  // Because x is kept ascending, the first and last points give the x limits, null points
  // included.
  if (FCount == 0) return false;
  min = X(0);
  max = X(FCount - 1);
  return true;
}

bool TSeriesData::YRange(double& min, double& max) const {
  if (!FYValid) {
    // Rescans every non-null float y. The result stays cached in the mutable fields until the next
    // change invalidates it.
    FYAny = false;
    for (const TChunk& c : FChunks) {
      for (int k = 0; k < c.Size; ++k) {
        if (c.IsNull(k)) continue;
        const double y = c.Y[k];
        if (!FYAny) {
          FYMin = FYMax = y;
          FYAny = true;
        } else {
          FYMin = std::min(FYMin, y);
          FYMax = std::max(FYMax, y);
        }
      }
    }
    FYValid = true;
  }
  if (!FYAny) return false;
  min = FYMin;
  max = FYMax;
  return true;
}

QString TSeriesData::Label(int i) const {
  // Indices beyond the label vector, including all indices before any label was set, read as
  // empty.
  if (i < 0 || i >= static_cast<int>(FLabels.size())) return {};
  return FLabels[i];
}

void TSeriesData::SetLabel(int i, const QString& text) {
  if (i < 0 || i >= FCount) return;
  if (FLabels.empty()) {
    // Setting an empty label on a series without labels does not allocate the vector.
    if (text.isEmpty()) return;
    FLabels.resize(FCount);
  }
  FLabels[i] = text;
}

TColor TSeriesData::PointColor(int i, TColor automatic) const {
  if (i < 0 || i >= static_cast<int>(FColors.size()) || FColors[i] == clTeeColor) return automatic;
  return FColors[i];
}

void TSeriesData::SetPointColor(int i, TColor color) {
  if (i < 0 || i >= FCount) return;
  if (FColors.empty()) {
    // Setting the automatic colour on a series without colours allocates nothing.
    if (color == clTeeColor) return;
    FColors.assign(FCount, clTeeColor);
  }
  FColors[i] = color;
}

size_t TSeriesData::MemoryBytes() const {
  // Counts capacities rather than sizes. Chunks that borrow their x from a shared column add no x
  // bytes.
  size_t bytes = sizeof(*this) + FChunks.capacity() * sizeof(TChunk);
  for (const TChunk& c : FChunks) {
    bytes += static_cast<size_t>(c.Capacity) * (sizeof(float) + (c.X ? sizeof(double) : 0)) +
             ((c.Capacity + 63) / 64) * sizeof(uint64_t);
  }
  bytes += FLabels.capacity() * sizeof(QString) + FColors.capacity() * sizeof(TColor);
  return bytes;
}

}  // namespace tz8::chart
