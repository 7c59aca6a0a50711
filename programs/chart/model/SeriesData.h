#pragma once
// The points of one chart series, stored once: the series fills them and the drawing widget reads the same object.
//
// Points are kept in chunks of fixed capacity, so a series of millions of points grows without ever copying what it
// already holds. y values are kept as 32-bit floats (the precision of every sample of a data file), x values as
// doubles, one bit per point says whether it is a null point. Mark texts and point colours exist only for series
// that use them.
//
// Several series may share their x values: a series that has a point at every entry of a TXColumn (the record
// times of a loaded file) refers to the column instead of holding its own x (ShareX, AppendY). Any other change
// gives the series its own copy first. A file of 15 channels then holds about 4.6 bytes per sample.
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ChartTypes.h"

namespace tz8::chart {

inline constexpr int cChunkBits = 19;
inline constexpr int cChunkCapacity = 1 << cChunkBits;  // points per full chunk
inline constexpr int cChunkMask = cChunkCapacity - 1;

// Point arrays. Arrays of 2 MB and more are placed on huge pages where the system offers them: a large file then
// needs a few hundred page faults in place of tens of thousands.
struct TBufferFree {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using TBuffer = std::unique_ptr<T[], TBufferFree>;
void* AllocateBuffer(size_t bytes, bool zeroed);
template <class T>
TBuffer<T> MakeBuffer(size_t count, bool zeroed = false) {
  return TBuffer<T>(static_cast<T*>(AllocateBuffer(count * sizeof(T), zeroed)));
}

// Ascending x values shared by several series; it only grows. Its chunks have the full capacity from the start.
class TXColumn {
 public:
  int Count() const { return FCount; }
  double X(int i) const { return FChunks[static_cast<size_t>(i) >> cChunkBits][i & cChunkMask]; }
  double Last() const { return X(FCount - 1); }
  void Append(double x) {
    if ((FCount & cChunkMask) == 0 && static_cast<size_t>(FCount >> cChunkBits) == FChunks.size()) {
      FChunks.push_back(MakeBuffer<double>(cChunkCapacity));
    }
    FChunks.back()[FCount & cChunkMask] = x;
    ++FCount;
  }
  const double* ChunkData(int c) const { return FChunks[c].get(); }
  size_t MemoryBytes() const { return FChunks.size() * sizeof(double) * cChunkCapacity; }

 private:
  std::vector<TBuffer<double>> FChunks;
  int FCount = 0;
};

class TSeriesData {
 public:
  struct TChunk {
    TBuffer<double> X;  // empty while the x values come from the shared column
    TBuffer<float> Y;
    TBuffer<uint64_t> Nulls;  // one bit per point
    int Size = 0;
    int Capacity = 0;
    bool IsNull(int k) const { return (Nulls[k >> 6] >> (k & 63)) & 1u; }
  };

  TSeriesData() = default;
  TSeriesData(const TSeriesData&) = delete;
  TSeriesData& operator=(const TSeriesData&) = delete;

  int Count() const { return FCount; }
  double X(int i) const { return FShared ? FShared->X(i) : Chunk(i).X[i & cChunkMask]; }
  double Y(int i) const { return Chunk(i).Y[i & cChunkMask]; }
  bool IsNull(int i) const { return Chunk(i).IsNull(i & cChunkMask); }
  double LastX() const { return X(FCount - 1); }  // Count() > 0

  // Appends a point at the end (the caller keeps x ascending).
  void Append(double x, double y, bool isNull) {
    if (FShared || FChunks.empty() || FChunks.back().Size == FChunks.back().Capacity || !FLabels.empty() ||
        !FColors.empty()) {
      AppendSlow(x, y, isNull);
      return;
    }
    StoreNext(static_cast<float>(y), isNull)[0] = x;
  }
  // Inserts a point so that x stays ascending (after every point with an equal x); returns its index.
  int InsertSorted(double x, double y, bool isNull);
  void SetY(int i, double y);
  void SetXY(int i, double x, double y);  // moves a point; it stays at its index
  void Delete(int i);
  void Clear();

  // Shared x values: ShareX on an empty series makes point i take the column's entry i; AppendY then adds the point
  // at the column's next entry (the column must hold it). SharesX is false again once the series holds its own x.
  void ShareX(std::shared_ptr<const TXColumn> column);
  bool SharesX() const { return FShared != nullptr; }
  const TXColumn* SharedX() const { return FShared.get(); }
  void AppendY(float y, bool isNull) {
    if (!FShared || FShared->Count() <= FCount) return;
    if (FChunks.empty() || FChunks.back().Size == FChunks.back().Capacity || !FLabels.empty() || !FColors.empty()) {
      AppendYSlow(y, isNull);
      return;
    }
    StoreNext(y, isNull);
  }
  // Bulk appends of values (never null) at the shared column's next entries, for loaders: YSpace makes room in the
  // last chunk and answers where the next y values go and how many fit there (room 0 and null while the series
  // holds its own x, labels or colours, or the column has no further entry); CommitY then takes the first n values
  // written there, with their minimum and maximum (min > max: none of them counts for the y limits).
  float* YSpace(int& room);
  void CommitY(int n, float min, float max);
  // Gives the series its own copy of its x values.
  void Unshare();

  // The first index whose x is >= x (LowerBound) or > x (UpperBound); Count() when there is none.
  int LowerBound(double x) const;
  int UpperBound(double x) const;

  // x limits over all points, y limits over the points that are not null; false when there is no such point.
  bool XRange(double& min, double& max) const;
  bool YRange(double& min, double& max) const;

  // Mark texts and point colours; empty and the automatic colour unless set.
  QString Label(int i) const;
  void SetLabel(int i, const QString& text);
  TColor PointColor(int i, TColor automatic) const;
  void SetPointColor(int i, TColor color);
  bool HasLabels() const { return !FLabels.empty(); }

  // Direct chunk access for drawing loops: chunk c holds the points c * cChunkCapacity onwards.
  int ChunkCount() const { return static_cast<int>(FChunks.size()); }
  int ChunkSize(int c) const { return FChunks[c].Size; }
  const double* ChunkX(int c) const { return FShared ? FShared->ChunkData(c) : FChunks[c].X.get(); }
  const float* ChunkY(int c) const { return FChunks[c].Y.get(); }
  const TChunk& ChunkAt(int c) const { return FChunks[c]; }

  // Bytes held by this series' own storage (not counting a shared column), for measurements.
  size_t MemoryBytes() const;

 private:
  const TChunk& Chunk(int i) const { return FChunks[static_cast<size_t>(i) >> cChunkBits]; }
  TChunk& Chunk(int i) { return FChunks[static_cast<size_t>(i) >> cChunkBits]; }
  void Grow();
  // Puts y and the null flag of the next point into the last chunk (which has room); answers where its x goes
  // (meaningful only while the series holds its own x).
  double* StoreNext(float y, bool isNull) {
    TChunk& c = FChunks.back();
    const int k = c.Size++;
    c.Y[k] = y;
    if (isNull) c.Nulls[k >> 6] |= uint64_t{1} << (k & 63);
    ++FCount;
    NoteY(y, isNull);
    return c.X ? c.X.get() + k : nullptr;
  }
  void AppendSlow(double x, double y, bool isNull);
  void AppendYSlow(float y, bool isNull);
  void SetAt(int i, double x, float y, bool isNull);
  void NoteY(float y, bool isNull) {
    if (isNull || !FYValid) return;
    if (!FYAny) {
      FYMin = FYMax = y;
      FYAny = true;
    } else if (y < FYMin) {
      FYMin = y;
    } else if (y > FYMax) {
      FYMax = y;
    }
  }

  std::vector<TChunk> FChunks;
  int FCount = 0;
  std::shared_ptr<const TXColumn> FShared;
  // y limits of the points that are not null; recomputed on demand after a delete or a change
  mutable bool FYValid = true;
  mutable bool FYAny = false;
  mutable double FYMin = 0;
  mutable double FYMax = 0;
  std::vector<QString> FLabels;  // empty until a label is set
  std::vector<TColor> FColors;   // empty until a colour is set
};

}  // namespace tz8::chart
