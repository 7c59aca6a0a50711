/*
 * Builds the pages of two printed reports from the viewer's model: a graph report and a table
 * report. The graph report has a first page with the logger, measure, zoom and channel texts
 * followed by the statistics rows, further pages of statistics rows, and a last page holding the
 * rotated chart picture. The table report prints a time column and up to five curve columns per
 * group of active curves, with all pages of one group before the next group. TTableReport::Count
 * runs once, on the first call of RowCount, PageCount or Page. It merges the curves' times into
 * rows and saves a cursor checkpoint at the start of every page, so Page can resume the merge at
 * any page without scanning from the start.
 */
#include "ViewerReport.h"

#include <algorithm>

#include "DataBase.h"
#include "DataBlocks.h"
#include "KeldaDateTime.h"
#include "NumberFormat.h"

namespace tz8::viewer {

using report::TReportAlign;
using report::TReportFont;
using report::TReportFrame;
using report::TReportLineStyle;
using report::TReportPage;

namespace {

constexpr double cL = report::cContentLeft;  // the content region's left edge
constexpr double cT = report::cContentTop;   // and top edge

TReportFont Font(double size, bool bold = false) {
  TReportFont f;
  f.Size = size;
  f.Bold = bold;
  return f;
}

// Turns x, seconds from the file start, into days (86400 per day) and adds it to the file's start
// time offset by cDATE_2000; x = 43200, for example, adds half a day.
QString TimeText(const TDataBase& db, double x) {
  return FormatDateTimeByKind(0, cDATE_2000 + db.StartTime() + x / 86400);
}

}  // namespace

QString ReportDateNow() { return FormatDateTimeByKind(0, DateTimeNow()); }

// MSTART and MSTOP come from the file's whole X range, while ZSTART and ZSTOP come from axis 0's
// current minimum and maximum, the selected period.
TGraphParams SetGraphParams(const TDataBase& db) {
  TGraphParams p;
  p.LOGGER = db.sValNAME;
  p.SN = db.sValSN;
  double min = 0, max = 0;
  db.GetXMinXMax(min, max);
  p.MSTART = TimeText(db, min);
  p.MSTOP = TimeText(db, max);
  p.ZSTART = TimeText(db, db.Axis_MinGet(0));
  p.ZSTOP = TimeText(db, db.Axis_MaxGet(0));
  const chart::TChart& chart = *db.Chart();
  const chart::TChartAxis* axes[3] = {&chart.BottomAxis(), &chart.LeftAxis(), &chart.RightAxis()};
  static const char* names[3] = {"X-axis", "left Y-Axis", "right Y-Axis"};
  QStringList fixed;
  // An axis is listed only when both its bounds are set by hand; an axis with either bound
  // automatic is left out.
  for (int i = 0; i < 3; ++i) {
    if (!axes[i]->AutomaticMinimum() && !axes[i]->AutomaticMaximum()) fixed << QString::fromLatin1(names[i]);
  }
  // The label follows the count: none gives "No axes !" with AXES empty, one gives "Axis:", two or
  // three give "Axes:".
  p.TAXIS = fixed.isEmpty()     ? QStringLiteral("No axes !")
            : fixed.size() == 1 ? QStringLiteral("Axis:")
                                : QStringLiteral("Axes:");
  p.AXES = fixed.join(QStringLiteral(", "));
  // The measures are summed over every series of the chart, not only the active curves, in a
  // 64-bit sum.
  long long measures = 0;
  for (int i = 0; i < chart.SeriesCount(); ++i) measures += chart.Series(i)->Count();
  p.CHANNELS = QString::number(chart.SeriesCount());
  p.MEASURES = QString::number(measures);
  p.DATASTATE = db.ValidateSW ? QStringLiteral("Original data") : QStringLiteral("No original data");
  return p;
}

// One row per active curve, in curve order: name with unit, then minimum, maximum, average, STDEF,
// out-of-limits time and within-limits time, all taken as ready texts from the curve's settings.
std::vector<std::array<QString, 7>> StatisticsRows(const TDataBase& db) {
  std::vector<std::array<QString, 7>> rows;
  for (int c = 0; c < db.Curve_Count(); ++c) {
    if (!db.Curve_IsActive(c)) continue;
    std::array<QString, 7> row;
    row[0] = db.Curve_NameUnitGet(c);
    if (const TMseSettingsCurve* cfg = const_cast<TDataBase&>(db).Settings().CurveList.Items(c)) {
      // The statistics columns stay empty unless ShowCalc is above 0, the time columns unless
      // ShowTime is set, and a curve with no settings item keeps only its name.
      if (cfg->ShowCalc > 0) {
        row[1] = cfg->SMin;
        row[2] = cfg->SMax;
        row[3] = cfg->SAvg;
        row[4] = cfg->SStd;
      }
      if (cfg->ShowTime) {
        row[5] = cfg->SAlarmTime;
        row[6] = cfg->SNormalTime;
      }
    }
    rows.push_back(row);
  }
  return rows;
}

// Fills group with up to five active curves from next on, -1 in unused slots, and leaves next just
// past the last curve looked at. With active curves 0, 2, 3, 5, 6, 7 and next = 0, the first call
// gives {0,2,3,5,6} with next = 7, the second {7,-1,-1,-1,-1}, and the third returns false.
bool NextCurveGroup(const TDataBase& db, int& next, std::array<int, 5>& group) {
  group.fill(-1);
  int filled = 0;
  while (next < db.Curve_Count() && filled < 5) {
    if (db.Curve_IsActive(next)) group[filled++] = next;
    ++next;
  }
  return filled > 0;
}

// ----- graph report -----

TGraphReport::TGraphReport(const TDataBase& db, const TReportHead& head, TGraphChart chart)
    : FHead(head), FParams(SetGraphParams(db)), FRows(StatisticsRows(db)), FChart(std::move(chart)) {}

// One page for the first cFirstPageRows rows, then the rest split into pages of cMoreRows, rounded
// up, then the chart page. With cFirstPageRows + cMoreRows + 1 rows this gives 1 + 2 + 1 = 4
// pages.
int TGraphReport::PageCount() {
  const int rows = static_cast<int>(FRows.size());
  int pages = 1;
  if (rows > cFirstPageRows) pages += (rows - cFirstPageRows + cMoreRows - 1) / cMoreRows;
  return pages + 1;  // the chart's page
}

report::TReportPage TGraphReport::Page(int index) {
  const int count = PageCount();
  TReportPage page;
  TReportFrame frame{FHead.Firma, QStringLiteral("Header"), FHead.Date};
  // The last index is always the chart page; every other index is a statistics page.
  if (index == count - 1) {
    frame.Title = QStringLiteral("Graphic");
    frame.BottomLineLength = 7.4;
    report::DrawPageFrame(page, frame, index + 1, count);
    report::TReportPicture picture;
    picture.Left = 0.5;
    picture.Top = 0.8;
    // Width takes the chart's height and Height its width because the picture is rotated on the
    // page.
    picture.Width = cChartHeight;
    picture.Height = cChartWidth;
    picture.Image = FChart.Image;
    picture.Drawing = FChart.Drawing;
    picture.DrawingSize = FChart.DrawingSize;
    picture.Rotate = true;
    page.AddPicture(picture);
    return page;
  }
  report::DrawPageFrame(page, frame, index + 1, count);
  page.AddBox(cL, cT, report::cContentWidth, report::cContentHeight, 1);
  double top = cT;
  int firstRow = 0;
  int rowCount = cFirstPageRows;
  // Only page 0 carries the header block, 2.8 tall, with its rows starting at 0. Page index n >= 1
  // starts at row cFirstPageRows + (n - 1) * cMoreRows, so page 2 starts at cFirstPageRows +
  // cMoreRows.
  if (index == 0) {
    const TReportFont heading = Font(10, true);
    const TReportFont text = Font(10);
    page.AddText(cL + 0.1, top + 0.01, 7.2, QStringLiteral("Header"), Font(12, true));
    auto headingAt = [&](double y, const char* s) {
      page.AddText(cL + 0.1, top + y, 7.2, QString::fromLatin1(s), heading);
    };
    auto left = [&](double y, const char* label, const QString& value) {
      page.AddText(cL + 0.3, top + y, 0.8, QString::fromLatin1(label), text);
      page.AddText(cL + 1.1, top + y, 2.0, value, text);
    };
    auto right = [&](double y, const char* label, const QString& value, double width = 2.0) {
      page.AddText(cL + 3.4, top + y, 0.8, QString::fromLatin1(label), text);
      page.AddText(cL + 4.2, top + y, width, value, text);
    };
    headingAt(0.3, "Logger");
    left(0.5, "Name:", FParams.LOGGER);
    right(0.5, "SN:", FParams.SN);
    headingAt(0.7, "Measure");
    left(0.9, "Start:", FParams.MSTART);
    right(0.9, "Stop:", FParams.MSTOP);
    headingAt(1.1, "Selected period of time:");
    left(1.3, "Start:", FParams.ZSTART);
    right(1.3, "Stop:", FParams.ZSTOP);
    headingAt(1.5, "Zoomed");
    page.AddText(cL + 0.3, top + 1.7, 0.8, FParams.TAXIS, text);
    page.AddText(cL + 1.1, top + 1.7, 6.0, FParams.AXES, text);
    headingAt(1.9, "Number of channels and measures");
    left(2.1, "Channels:", FParams.CHANNELS);
    right(2.1, "Measures:", FParams.MEASURES, 2.9);
    headingAt(2.3, "Data state");
    page.AddText(cL + 0.3, top + 2.5, 6.8, FParams.DATASTATE, text);
    // Two rules 0.02 apart close the header block before the statistics band.
    page.AddLine(cL, top + 2.78, cL + report::cContentWidth, top + 2.78);
    page.AddLine(cL, top + 2.8, cL + report::cContentWidth, top + 2.8);
    top += 2.8;
  } else {
    firstRow = cFirstPageRows + (index - 1) * cMoreRows;
    rowCount = cMoreRows;
  }
  // The curve column is 1.25 wide and the six value columns 0.95, set 1.0 apart.
  static const double colLeft[7] = {0.1, 1.4, 2.4, 3.4, 4.4, 5.4, 6.4};
  auto colWidth = [](int k) { return k == 0 ? 1.25 : 0.95; };
  const TReportFont small = Font(8);
  // The statistics heading band: before the first row and at the top of each further page.
  page.AddText(cL + 0.1, top, 7.2, QStringLiteral("Statistics"), Font(12, true));
  static const char* headings[7] = {
      "Curve", "Minimum", "Maximum", "Average", "STDEF", "Out of limits time", "Within limits time"};
  for (int k = 0; k < 7; ++k) {
    // A heading too wide for its column (a wide substitute font) is set a little smaller, never cut.
    const QString text = QString::fromLatin1(headings[k]);
    TReportFont font = small;
    font.Size = report::FittingFontSize(text, small, colWidth(k), 6);
    page.AddText(cL + colLeft[k], top + 0.3, colWidth(k), text, font);
  }
  page.AddLine(cL, top + 0.5, cL + report::cContentWidth, top + 0.5);
  top += 0.5;
  // Clamped to the row count, so the last statistics page may be only partly filled.
  const int end = std::min(static_cast<int>(FRows.size()), firstRow + rowCount);
  for (int r = firstRow; r < end; ++r) {
    for (int k = 0; k < 7; ++k) {
      // A cell holds its text whole: a text too wide for its column (a long curve name, a long pattern's number) is
      // set a little smaller, as the headings are.
      TReportFont font = small;
      font.Size = report::FittingFontSize(FRows[r][k], small, colWidth(k), 6);
      page.AddText(cL + colLeft[k], top + 0.02, colWidth(k), FRows[r][k], font);
    }
    // Each statistics row is 0.2 tall and is closed by a dotted rule.
    page.AddLine(cL, top + 0.2, cL + report::cContentWidth, top + 0.2, 1, TReportLineStyle::rlDot);
    top += 0.2;
  }
  return page;
}

// ----- table report -----

// The merge over the sources' ascending times: the next row is the smallest next time; every source with a point at
// that time gives it and moves on.
struct TTableReport::TRowCursor {
  // Pos[i] is the index, in source i's data, of the next point not yet merged into a row.
  std::vector<int> Pos;  // per source of times: its next point
};

TTableReport::TTableReport(TDataBase& db, const TReportHead& head, double xMin, double xMax)
    : FDb(db), FHead(head), FXMin(xMin), FXMax(xMax) {
  int next = 0;
  std::array<int, 5> group;
  // FGroups always holds at least one group, so a file with no active curve still gets a table
  // page. Groups are built from active curves, but FCurves holds the available ones, and only
  // those can show values.
  NextCurveGroup(db, next, group);  // the first group is printed even when it is empty
  FGroups.push_back(group);
  while (NextCurveGroup(db, next, group)) FGroups.push_back(group);
  for (int c = 0; c < db.Curve_Count(); ++c) {
    if (db.Curve_IsAvailable(c)) FCurves.push_back(c);
  }
}

TTableReport::~TTableReport() = default;

// Counts capacities, not sizes, of the checkpoints, curves and groups vectors.
size_t TTableReport::MemoryBytes() const {
  return FCheckpoints.capacity() * sizeof(int) + FCurves.capacity() * sizeof(int) +
         FGroups.capacity() * sizeof(FGroups[0]);
}

void TTableReport::Count() {
  if (FCounted) return;
  FCounted = true;
  FRows = 0;
  if (FCurves.empty()) return;
  const chart::TChart& chart = *FDb.Chart();
  // Curves that share one column of record times make one source of times (its longest curve holds them all);
  // a curve with times of its own is a source by itself. The rows are the union of the sources' times.
  std::vector<const void*> keys;
  for (int c : FCurves) {
    const auto& data = *chart.Series(c)->Data();
    // The key is the shared X column when the data has one, else the data itself. Curves with
    // equal keys form one source, and FSources[s] keeps the curve with the most points;
    // FSourceOf[j] is the source of FCurves[j].
    const void* key = data.SharedX() ? static_cast<const void*>(data.SharedX()) : static_cast<const void*>(&data);
    const auto it = std::find(keys.begin(), keys.end(), key);
    const int s = static_cast<int>(it - keys.begin());
    if (it == keys.end()) {
      keys.push_back(key);
      FSources.push_back(c);
    } else if (data.Count() > chart.Series(FSources[s])->Count()) {
      FSources[s] = c;
    }
    FSourceOf.push_back(s);
  }
  FShared = FSources.size() == 1;
  // With a single source, the rows come straight from its index bounds, so no merge and no
  // checkpoints are needed.
  if (FShared) {
    // one source: row r is its entry first + r
    const auto& data = *chart.Series(FSources[0])->Data();
    FFirstIndex = data.LowerBound(FXMin);
    // The rows are that source's entries from LowerBound(FXMin) up to UpperBound(FXMax); the max
    // keeps an empty range at 0 rows.
    FRows = std::max(0, data.UpperBound(FXMax) - FFirstIndex);
    return;
  }
  std::vector<const chart::TSeriesData*> sources;
  for (int c : FSources) sources.push_back(chart.Series(c)->Data().get());
  TRowCursor cursor;
  for (const chart::TSeriesData* d : sources) cursor.Pos.push_back(d->LowerBound(FXMin));
  const size_t k = sources.size();
  for (;;) {
    // Before every row whose number is a multiple of cRowsPerPage, all k positions are appended,
    // so block j, the k ints at j * k, is the cursor at the start of page j.
    if (FRows % cRowsPerPage == 0) FCheckpoints.insert(FCheckpoints.end(), cursor.Pos.begin(), cursor.Pos.end());
    bool any = false;
    double time = 0;
    // The row's time is the smallest next time among the sources that still have points.
    for (size_t i = 0; i < k; ++i) {
      if (cursor.Pos[i] >= sources[i]->Count()) continue;
      const double x = sources[i]->X(cursor.Pos[i]);
      if (!any || x < time) time = x;
      any = true;
    }
    // The merge ends when every source is used up or the smallest next time lies past FXMax.
    if (!any || time > FXMax) break;
    for (size_t i = 0; i < k; ++i) {
      // Every source whose next point has exactly that time moves on, so equal times make one row.
      // Sources with times 0, 10, 20 and 0, 15 give the four rows 0, 10, 15, 20.
      if (cursor.Pos[i] < sources[i]->Count() && sources[i]->X(cursor.Pos[i]) == time) ++cursor.Pos[i];
    }
    ++FRows;
  }
}

int TTableReport::RowCount() {
  Count();
  return FRows;
}

int TTableReport::PageCount() {
  Count();
  // At least one page per group, even for an empty range. Page relies on this call to set
  // FPagesPerGroup before dividing by it.
  FPagesPerGroup = std::max(1, (FRows + cRowsPerPage - 1) / cRowsPerPage);
  return FPagesPerGroup * static_cast<int>(FGroups.size());
}

report::TReportPage TTableReport::Page(int index) {
  const int count = PageCount();
  // The index is split into a group and a page within it. With 3 pages per group, index 4 is group
  // 1, page 1.
  const int g = index / FPagesPerGroup;
  const int p = index % FPagesPerGroup;
  // The clamp keeps an index past the end on the last group.
  const std::array<int, 5>& group = FGroups[std::clamp(g, 0, static_cast<int>(FGroups.size()) - 1)];
  TReportPage page;
  TReportFrame frame{FHead.Firma, QStringLiteral("Table"), FHead.Date};
  frame.CompanyLeft = 0.5836;
  report::DrawPageFrame(page, frame, index + 1, count);

  static const double colLeft[6] = {0.05, 2.2, 3.25, 4.3, 5.35, 6.4};
  auto colWidth = [](int k) { return k == 0 ? 2.1 : 1.0; };
  const TReportFont bold = Font(8, true);
  const TReportFont small = Font(8);
  // heading band
  page.AddText(cL + colLeft[0], cT, colWidth(0), QStringLiteral("date"), bold, TReportAlign::raCenter);
  for (int k = 0; k < 5; ++k) {
    page.AddText(cL + colLeft[k + 1], cT, colWidth(k + 1), group[k] >= 0 ? FDb.Curve_NameUnitGet(group[k]) : QString(),
                 bold, TReportAlign::raCenter);
  }
  page.AddLine(cL, cT + 0.18, cL + report::cContentWidth, cT + 0.18);
  // The column rules are placed at absolute page positions, not offset by cL.
  for (double x : {2.65, 3.7, 4.75, 5.8}) page.AddLine(x, 0.8, x, 0.8 + 10.65);

  // rows
  const chart::TChart& chart = *FDb.Chart();
  const int firstRow = p * cRowsPerPage;
  const int endRow = std::min(FRows, firstRow + cRowsPerPage);
  std::array<QString, 5> formats;
  for (int k = 0; k < 5; ++k) {
    if (group[k] >= 0) formats[k] = FDb.Curve_FormatGet(group[k]);
  }
  // Where each group curve stands among FCurves (-1: not available, never a value).
  std::array<int, 5> slot;
  slot.fill(-1);
  for (int k = 0; k < 5; ++k) {
    const auto it = std::find(FCurves.begin(), FCurves.end(), group[k]);
    if (group[k] >= 0 && it != FCurves.end()) slot[k] = static_cast<int>(it - FCurves.begin());
  }
  TRowCursor cursor;
  std::vector<const chart::TSeriesData*> sources;
  for (int c : FSources) sources.push_back(chart.Series(c)->Data().get());
  // The merge cursor resumes from the checkpoint block of page p, since firstRow / cRowsPerPage is
  // p. It is skipped for a page without rows, which includes the case of no sources at all.
  if (!FShared && firstRow < endRow) {
    const size_t k = FSources.size();
    const size_t at = static_cast<size_t>(firstRow / cRowsPerPage) * k;
    cursor.Pos.assign(FCheckpoints.begin() + at, FCheckpoints.begin() + at + k);
  }
  double top = cT + 0.2;
  for (int r = firstRow; r < endRow; ++r) {
    double time = 0;
    std::array<int, 5> item;
    item.fill(-1);
    if (FShared) {
      const int i = FFirstIndex + r;
      time = sources[0]->X(i);
      for (int k = 0; k < 5; ++k) {
        // With one source, all curves share the row's index, and a curve with fewer points than
        // that index gets a blank cell.
        if (slot[k] >= 0 && i < chart.Series(group[k])->Count()) item[k] = i;
      }
    } else {
      bool any = false;
      for (size_t i = 0; i < sources.size(); ++i) {
        if (cursor.Pos[i] >= sources[i]->Count()) continue;
        const double x = sources[i]->X(cursor.Pos[i]);
        if (!any || x < time) time = x;
        any = true;
      }
      for (int k = 0; k < 5; ++k) {
        if (slot[k] < 0) continue;
        const auto& data = *chart.Series(group[k])->Data();
        // A group curve is read at its source's position, but gets a value only when its own point
        // there has exactly the row's time; a shorter curve sharing the column stays blank.
        const int pos = cursor.Pos[FSourceOf[slot[k]]];
        if (pos < data.Count() && data.X(pos) == time) item[k] = pos;
      }
      // The same advance as in Count, so the rows printed match the rows counted.
      for (size_t i = 0; i < sources.size(); ++i) {
        if (cursor.Pos[i] < sources[i]->Count() && sources[i]->X(cursor.Pos[i]) == time) ++cursor.Pos[i];
      }
    }
    page.AddText(cL + colLeft[0], top, colWidth(0), FDb.GetXValueStr(1, time), small);
    for (int k = 0; k < 5; ++k) {
      const QString value =
          item[k] >= 0 ? FormatCurveValue(formats[k], chart.Series(group[k])->YValue(item[k]), u'.') : QString();
      page.AddText(cL + colLeft[k + 1], top, colWidth(k + 1), value, small);
    }
    // Table rows are spaced 0.15 apart.
    top += 0.15;
  }
  return page;
}

}  // namespace tz8::viewer
