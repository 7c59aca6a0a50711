#pragma once
// The viewer's report window (TfrmReport): the suite's report window showing the graph report or the table report
// of the open file, with the viewer's own texts; and the report command of the main window.
#include <QImage>
#include <functional>

#include "ReportWindow.h"
#include "ViewerReport.h"

namespace tz8::chart {
class TChartWidget;
}

namespace tz8::viewer {

class TfrmViewCalc;
class TfrmViewLimit;

class TfrmReport : public report::TReportWindow {
  Q_OBJECT

 public:
  explicit TfrmReport(QWidget* parent = nullptr);

  // Prepares the report of the kind (ChartPicture draws the chart for the graph report); Execute shows it modally.
  void Prepare(TReportType Report, TDataBase* db, std::function<TGraphChart()> ChartPicture);
  bool Execute(const QRect& Rect, TReportType Report, TDataBase* db, std::function<TGraphChart()> ChartPicture);

 protected:
  void LoadLanguageRes() override;

 private:
  TReportType FReport = TReportType::repGraphic;
  TDataBase* FDataBase = nullptr;
  std::function<TGraphChart()> FChartPicture;
};

// The chart for the graph report: vector drawing commands of the chart laid out for its box on the page (10.5 by
// 7.25 inches at the resolution in which its fonts' point sizes are measured), so that its fonts keep their point
// sizes on paper and its labels are spaced as on the screen.
TGraphChart ReportChartPicture(chart::TChartWidget& chart);

// The report command: statistics and limit-time windows that are hidden recompute first (so the report has
// current results); the report window (table report when the table view shows, else the graph report) is shown
// over the main window's bounds and freed afterwards.
void GUI_FilePrintReport(QWidget* main, TDataBase& db, bool tableView, TfrmViewCalc* viewCalc, TfrmViewLimit* viewLimit,
                         std::function<TGraphChart()> ChartPicture);

}  // namespace tz8::viewer
