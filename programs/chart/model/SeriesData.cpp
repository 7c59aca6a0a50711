#include "SeriesData.h"

#include <algorithm>
#include <cstring>

namespace tz8::chart {

namespace {

constexpr int cFirstCapacity = 256;

void Allocate(TSeriesData::TChunk& chunk, int capacity) {
  auto x = std::make_unique_for_overwrite<double[]>(capacity);
  auto y = std::make_unique_for_overwrite<double[]>(capacity);
  auto nulls = std::make_unique<uint64_t[]>((capacity + 63) / 64);
  if (chunk.Size > 0) {
    std::memcpy(x.get(), chunk.X.get(), sizeof(double) * chunk.Size);
    std::memcpy(y.get(), chunk.Y.get(), sizeof(double) * chunk.Size);
    std::memcpy(nulls.get(), chunk.Nulls.get(), sizeof(uint64_t) * ((chunk.Size + 63) / 64));
  }
  chunk.X = std::move(x);
  chunk.Y = std::move(y);
  chunk.Nulls = std::move(nulls);
  chunk.Capacity = capacity;
}

}  // namespace

void TSeriesData::Grow() {
  if (FChunks.empty()) {
    FChunks.emplace_back();
    Allocate(FChunks.back(), cFirstCapacity);
    return;
  }
  TChunk& last = FChunks.back();
  if (last.Size < last.Capacity) return;
  if (last.Capacity < cChunkCapacity) {
    Allocate(last, std::min(cChunkCapacity, last.Capacity * 2));
  } else {
    FChunks.emplace_back();
    Allocate(FChunks.back(), cChunkCapacity);
  }
}

void TSeriesData::Reserve(int count) {
  if (count <= FCount) return;
  if (FChunks.empty()) {
    FChunks.emplace_back();
    Allocate(FChunks.back(), std::min(cChunkCapacity, std::max(count, cFirstCapacity)));
  } else if (FChunks.back().Capacity < cChunkCapacity) {
    const int inLast = count - (static_cast<int>(FChunks.size()) - 1) * cChunkCapacity;
    Allocate(FChunks.back(), std::min(cChunkCapacity, std::max(inLast, FChunks.back().Capacity)));
  }
  FChunks.reserve((static_cast<size_t>(count) + cChunkCapacity - 1) >> cChunkBits);
}

void TSeriesData::SetAt(int i, double x, double y, bool isNull) {
  TChunk& c = Chunk(i);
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
  Grow();
  TChunk& c = FChunks.back();
  const int k = c.Size++;
  c.X[k] = x;
  c.Y[k] = y;
  if (isNull) c.Nulls[k >> 6] |= uint64_t{1} << (k & 63);
  ++FCount;
  NoteY(y, isNull);
  if (!FLabels.empty()) FLabels.emplace_back();
  if (!FColors.empty()) FColors.push_back(clTeeColor);
}

int TSeriesData::InsertSorted(double x, double y, bool isNull) {
  const int pos = FCount == 0 || x >= X(FCount - 1) ? FCount : UpperBound(x);
  if (pos == FCount) {
    Append(x, y, isNull);
    return pos;
  }
  // Append a copy of the last point, then shift the tail one place towards the end.
  Append(X(FCount - 1), Y(FCount - 1), IsNull(FCount - 1));
  for (int i = FCount - 2; i > pos; --i) SetAt(i, X(i - 1), Y(i - 1), IsNull(i - 1));
  SetAt(pos, x, y, isNull);
  NoteY(y, isNull);
  if (!FLabels.empty()) {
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
  SetAt(i, x, y, IsNull(i));
  FYValid = false;
}

void TSeriesData::Delete(int i) {
  if (i < 0 || i >= FCount) return;
  for (int k = i; k < FCount - 1; ++k) SetAt(k, X(k + 1), Y(k + 1), IsNull(k + 1));
  TChunk& last = FChunks.back();
  --last.Size;
  const int k = last.Size;
  last.Nulls[k >> 6] &= ~(uint64_t{1} << (k & 63));
  if (last.Size == 0 && FChunks.size() > 1) FChunks.pop_back();
  --FCount;
  FYValid = false;
  if (!FLabels.empty()) FLabels.erase(FLabels.begin() + i);
  if (!FColors.empty()) FColors.erase(FColors.begin() + i);
}

void TSeriesData::Clear() {
  FChunks.clear();
  FCount = 0;
  FYValid = true;
  FYAny = false;
  FLabels.clear();
  FColors.clear();
}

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
  if (FCount == 0) return false;
  min = X(0);
  max = X(FCount - 1);
  return true;
}

bool TSeriesData::YRange(double& min, double& max) const {
  if (!FYValid) {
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

bool TSeriesData::YRangeInX(double xMin, double xMax, double& min, double& max) const {
  bool any = false;
  for (int i = LowerBound(xMin); i < FCount && X(i) <= xMax; ++i) {
    if (IsNull(i)) continue;
    const double y = Y(i);
    if (!any) {
      min = max = y;
      any = true;
    } else {
      min = std::min(min, y);
      max = std::max(max, y);
    }
  }
  return any;
}

QString TSeriesData::Label(int i) const {
  if (i < 0 || i >= static_cast<int>(FLabels.size())) return {};
  return FLabels[i];
}

void TSeriesData::SetLabel(int i, const QString& text) {
  if (i < 0 || i >= FCount) return;
  if (FLabels.empty()) {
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
    if (color == clTeeColor) return;
    FColors.assign(FCount, clTeeColor);
  }
  FColors[i] = color;
}

size_t TSeriesData::MemoryBytes() const {
  size_t bytes = sizeof(*this) + FChunks.capacity() * sizeof(TChunk);
  for (const TChunk& c : FChunks) bytes += static_cast<size_t>(c.Capacity) * 16 + ((c.Capacity + 63) / 64) * 8;
  bytes += FLabels.capacity() * sizeof(QString) + FColors.capacity() * sizeof(TColor);
  return bytes;
}

}  // namespace tz8::chart
