#pragma once
// The viewer's two reports on the suite's report engine: the graph report (a header band with file and range
// data, the statistics table, then the chart picture on a page of its own) and the table report (the time and the
// values of five shown curves per page group, over the visible part of the time axis).
//
// The table report counts its pages before it builds any and builds each page only when it is shown, printed or
// written: when the shown curves share their record times (a loaded file) the row count of the visible range comes
// from two binary searches and a page's first row from its number; otherwise one merging pass over the sources of
// times (a shared column of record times, or a curve's own times) counts the rows and keeps where each page starts.
#include <QImage>
#include <QPicture>
#include <QSizeF>
#include <QString>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "ReportRender.h"

namespace tz8::viewer {

class TDataBase;

enum class TReportType { repGraphic, repTable };

// The texts of the frame: "HFIRMA" and "HDATE".
struct TReportHead {
  QString Firma;
  QString Date;
};
// HDATE of now, in date-and-time format 0.
QString ReportDateNow();

// The graph report's parameters.
struct TGraphParams {
  QString LOGGER, SN, MSTART, MSTOP, ZSTART, ZSTOP, TAXIS, AXES, CHANNELS, MEASURES, DATASTATE;
};
TGraphParams SetGraphParams(const TDataBase& db);

// The statistics rows of the graph report: per shown curve its name with unit, then minimum, maximum, average and
// standard deviation when the statistics have a result, then the out-of-limits and within-limits times when the
// limit times were computed.
std::vector<std::array<QString, 7>> StatisticsRows(const TDataBase& db);

// NextCurveGroup: the next up to five shown curves from curve number next on (-1 for unused entries); next ends
// after the last curve examined; true when at least one entry was filled.
bool NextCurveGroup(const TDataBase& db, int& next, std::array<int, 5>& group);

// The chart of the graph report: vector drawing commands that cover DrawingSize in their own units (laid out for
// the chart's box, see TGraphReport::cChartWidth), or else an image.
struct TGraphChart {
  QPicture Drawing;
  QSizeF DrawingSize;
  QImage Image;
};

class TGraphReport : public report::TReport {
 public:
  // chart: the chart's picture, turned a quarter turn counter-clockwise when it is placed.
  TGraphReport(const TDataBase& db, const TReportHead& head, TGraphChart chart);
  TGraphReport(const TDataBase& db, const TReportHead& head, QImage chart)
      : TGraphReport(db, head, TGraphChart{QPicture(), QSizeF(), std::move(chart)}) {}
  int PageCount() override;
  report::TReportPage Page(int index) override;

  const TGraphParams& Params() const { return FParams; }
  static constexpr int cFirstPageRows = 36;  // statistics rows below the header band
  static constexpr int cMoreRows = 50;       // on a continued statistics page
  // The chart's box on the second page (inches); the chart is turned, so it is laid out cChartWidth wide (the box's
  // height) and cChartHeight high.
  static constexpr double cChartWidth = 10.5;
  static constexpr double cChartHeight = 7.25;

 private:
  TReportHead FHead;
  TGraphParams FParams;
  std::vector<std::array<QString, 7>> FRows;
  TGraphChart FChart;
};

class TTableReport : public report::TReport {
 public:
  // The rows from xMin to xMax (the bottom axis's visible range).
  TTableReport(TDataBase& db, const TReportHead& head, double xMin, double xMax);
  ~TTableReport() override;
  int PageCount() override;
  report::TReportPage Page(int index) override;

  static constexpr int cRowsPerPage = 69;  // (10.6 - 0.2) / 0.15
  int RowCount();
  int GroupCount() const { return static_cast<int>(FGroups.size()); }
  // Bytes held besides the model (row index of the pages), for measurements.
  size_t MemoryBytes() const;

 private:
  struct TRowCursor;
  void Count();
  void Seek(int row, TRowCursor& cursor);

  TDataBase& FDb;
  TReportHead FHead;
  double FXMin;
  double FXMax;
  std::vector<std::array<int, 5>> FGroups;
  std::vector<int> FCurves;  // the available curves that make the rows
  bool FCounted = false;
  int FRows = 0;
  int FPagesPerGroup = 1;
  // The sources of times: per source its longest curve; per curve of FCurves its source.
  std::vector<int> FSources;
  std::vector<int> FSourceOf;
  // One source: the rows are its entries FFirstIndex onwards.
  bool FShared = false;
  int FFirstIndex = 0;
  // Otherwise: per page start, the next point index of each source.
  std::vector<int> FCheckpoints;
};

}  // namespace tz8::viewer
