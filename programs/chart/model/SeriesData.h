#pragma once
// The points of one chart series, stored once: the series fills them and the drawing widget reads the same object.
// Points are kept in chunks of fixed capacity, so a series of millions of points grows without ever copying what it
// already holds, and the memory held stays close to 16 bytes per point (x and y as doubles, one bit for the null
// flag). Mark texts and point colours exist only for series that use them.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "ChartTypes.h"

namespace tz8::chart {

class TSeriesData {
 public:
  static constexpr int cChunkBits = 14;
  static constexpr int cChunkCapacity = 1 << cChunkBits;  // points per full chunk
  static constexpr int cChunkMask = cChunkCapacity - 1;

  struct TChunk {
    std::unique_ptr<double[]> X;
    std::unique_ptr<double[]> Y;
    std::unique_ptr<uint64_t[]> Nulls;  // one bit per point
    int Size = 0;
    int Capacity = 0;
    bool IsNull(int i) const { return (Nulls[i >> 6] >> (i & 63)) & 1u; }
  };

  TSeriesData() = default;
  TSeriesData(const TSeriesData&) = delete;
  TSeriesData& operator=(const TSeriesData&) = delete;

  int Count() const { return FCount; }
  double X(int i) const { return Chunk(i).X[i & cChunkMask]; }
  double Y(int i) const { return Chunk(i).Y[i & cChunkMask]; }
  bool IsNull(int i) const { return Chunk(i).IsNull(i & cChunkMask); }

  // Appends a point at the end (the caller keeps x ascending).
  void Append(double x, double y, bool isNull) {
    if (FChunks.empty() || FChunks.back().Size == FChunks.back().Capacity || !FLabels.empty() || !FColors.empty()) {
      AppendSlow(x, y, isNull);
      return;
    }
    TChunk& c = FChunks.back();
    const int k = c.Size++;
    c.X[k] = x;
    c.Y[k] = y;
    if (isNull) c.Nulls[k >> 6] |= uint64_t{1} << (k & 63);
    ++FCount;
    NoteY(y, isNull);
  }
  // Inserts a point so that x stays ascending (after every point with an equal x); returns its index.
  int InsertSorted(double x, double y, bool isNull);
  void SetY(int i, double y);
  void SetXY(int i, double x, double y);  // moves a point; it stays at its index
  void Delete(int i);
  void Clear();
  void Reserve(int count);

  // The first index whose x is >= x (LowerBound) or > x (UpperBound); Count() when there is none.
  int LowerBound(double x) const;
  int UpperBound(double x) const;

  // x limits over all points, y limits over the points that are not null; false when there is no such point.
  bool XRange(double& min, double& max) const;
  bool YRange(double& min, double& max) const;
  bool YRangeInX(double xMin, double xMax, double& min, double& max) const;

  // Mark texts and point colours; empty and the automatic colour unless set.
  QString Label(int i) const;
  void SetLabel(int i, const QString& text);
  TColor PointColor(int i, TColor automatic) const;
  void SetPointColor(int i, TColor color);
  bool HasLabels() const { return !FLabels.empty(); }

  // Direct chunk access for drawing loops.
  int ChunkCount() const { return static_cast<int>(FChunks.size()); }
  const TChunk& ChunkAt(int c) const { return FChunks[c]; }

  // Bytes held by the points (chunks, labels and colours), for measurements.
  size_t MemoryBytes() const;

 private:
  const TChunk& Chunk(int i) const { return FChunks[static_cast<size_t>(i) >> cChunkBits]; }
  TChunk& Chunk(int i) { return FChunks[static_cast<size_t>(i) >> cChunkBits]; }
  void Grow();
  void SetAt(int i, double x, double y, bool isNull);
  void AppendSlow(double x, double y, bool isNull);
  void NoteY(double y, bool isNull) {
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
  // y limits of the points that are not null; recomputed on demand after a delete or a change
  mutable bool FYValid = true;
  mutable bool FYAny = false;
  mutable double FYMin = 0;
  mutable double FYMax = 0;
  std::vector<QString> FLabels;  // empty until a label is set
  std::vector<TColor> FColors;   // empty until a colour is set
};

}  // namespace tz8::chart
