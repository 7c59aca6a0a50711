/*
 * Adapts the suite's report window to the viewer: it sets the PDF folder and the texts, and
 * Prepare installs a builder that creates either the table report over the time axis's current
 * range or the graph report with a chart drawing. Execute prepares the report and then shows the
 * window. GUI_FilePrintReport first refreshes the hidden results windows, then opens a report
 * window that lives only for that call.
 */
#include "ViewerReportWindow.h"

#include <cmath>

#include "ChartWidget.h"
#include "DataBase.h"
#include "KeldaRegSettings.h"
#include "LanguageText.h"
#include "StandardCaptions.h"
#include "ViewCalcWindow.h"

namespace tz8::viewer {

TfrmReport::TfrmReport(QWidget* parent) : report::TReportWindow(parent) {
  SetPdfFolder(RegGeneral.sRegFileDir);
  LoadLanguageRes();
}

void TfrmReport::LoadLanguageRes() {
  SetTexts(GetLanguageText(rsReport), GetLanguageText(rsReportPrint), GetLanguageText(rsReportSettings),
           GetLanguageText(rsReportPdf), GetLanguageText(rsBtnCancel), GetLanguageText(rsReportPdfFile));
}

void TfrmReport::Prepare(TReportType Report, TDataBase* db, std::function<TGraphChart()> ChartPicture) {
  FReport = Report;
  FDataBase = db;
  FChartPicture = std::move(ChartPicture);
  // Reports are laid out for portrait pages.
  Printer().setPageOrientation(QPageLayout::Portrait);
  // The builder runs later, from the report window. It captures this, so it reads FReport,
  // FDataBase and FChartPicture as they are at that time; without a database it returns no report.
  SetBuilder([this](const QPrinter&) -> std::unique_ptr<report::TReport> {
    if (!FDataBase) return nullptr;
    const TReportHead head{RegGeneral.sRegValReportFirma, ReportDateNow()};
    if (FReport == TReportType::repTable) {
      // The table report covers axis 0 from its current minimum to its current maximum.
      return std::make_unique<TTableReport>(*FDataBase, head, FDataBase->Axis_MinGet(0), FDataBase->Axis_MaxGet(0));
    }
    // Without a chart function the graph report gets an empty chart.
    return std::make_unique<TGraphReport>(*FDataBase, head, FChartPicture ? FChartPicture() : TGraphChart());
  });
}

bool TfrmReport::Execute(const QRect& Rect, TReportType Report, TDataBase* db,
                         std::function<TGraphChart()> ChartPicture) {
  Prepare(Report, db, std::move(ChartPicture));
  return report::TReportWindow::Execute(Rect);
}

TGraphChart ReportChartPicture(chart::TChartWidget& chart) {
  // The pixel size comes from a QPicture's resolution, the one its fonts are measured in. For
  // example, at 96 dpi a 10.5 by 7.25 inch box becomes 1008 by 696.
  const double dpi = QPicture().logicalDpiX();
  const QSize size(static_cast<int>(std::lround(TGraphReport::cChartWidth * dpi)),
                   static_cast<int>(std::lround(TGraphReport::cChartHeight * dpi)));
  TGraphChart result;
  result.Drawing = chart.RenderPicture(size.width(), size.height());
  result.DrawingSize = QSizeF(size);
  return result;
}

void GUI_FilePrintReport(QWidget* main, TDataBase& db, bool tableView, TfrmViewCalc* viewCalc, TfrmViewLimit* viewLimit,
                         std::function<TGraphChart()> ChartPicture) {
  for (TViewCalcWindowBase* w :
       {static_cast<TViewCalcWindowBase*>(viewCalc), static_cast<TViewCalcWindowBase*>(viewLimit)}) {
    if (w && !w->isVisible()) {
      // A window without a database gets the open file's database before it recomputes.
      if (!w->DataBase()) w->SetDataBase(&db);
      w->ReCalc();
    }
  }
  // The form is a local, so it is freed when the function returns after the modal Execute.
  TfrmReport form(main);
  form.Execute(main ? main->geometry() : QRect(), tableView ? TReportType::repTable : TReportType::repGraphic, &db,
               std::move(ChartPicture));
}

}  // namespace tz8::viewer
