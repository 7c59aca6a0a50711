#include "ViewerReportWindow.h"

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

void TfrmReport::Prepare(TReportType Report, TDataBase* db, std::function<QImage()> ChartPicture) {
  FReport = Report;
  FDataBase = db;
  FChartPicture = std::move(ChartPicture);
  // Reports are laid out for portrait pages.
  Printer().setPageOrientation(QPageLayout::Portrait);
  SetBuilder([this](const QPrinter&) -> std::unique_ptr<report::TReport> {
    if (!FDataBase) return nullptr;
    const TReportHead head{RegGeneral.sRegValReportFirma, ReportDateNow()};
    if (FReport == TReportType::repTable) {
      return std::make_unique<TTableReport>(*FDataBase, head, FDataBase->Axis_MinGet(0), FDataBase->Axis_MaxGet(0));
    }
    return std::make_unique<TGraphReport>(*FDataBase, head, FChartPicture ? FChartPicture() : QImage());
  });
}

bool TfrmReport::Execute(const QRect& Rect, TReportType Report, TDataBase* db, std::function<QImage()> ChartPicture) {
  Prepare(Report, db, std::move(ChartPicture));
  return report::TReportWindow::Execute(Rect);
}

QImage ReportChartPicture(chart::TChartWidget& chart) {
  const QSize size = chart.size().isValid() && !chart.size().isEmpty() ? chart.size() : QSize(800, 500);
  return chart.RenderImage(size.width() * 2, size.height() * 2);
}

void GUI_FilePrintReport(QWidget* main, TDataBase& db, bool tableView, TfrmViewCalc* viewCalc, TfrmViewLimit* viewLimit,
                         std::function<QImage()> ChartPicture) {
  for (TViewCalcWindowBase* w :
       {static_cast<TViewCalcWindowBase*>(viewCalc), static_cast<TViewCalcWindowBase*>(viewLimit)}) {
    if (w && !w->isVisible()) {
      if (!w->DataBase()) w->SetDataBase(&db);
      w->ReCalc();
    }
  }
  TfrmReport form(main);
  form.Execute(main ? main->geometry() : QRect(), tableView ? TReportType::repTable : TReportType::repGraphic, &db,
               std::move(ChartPicture));
}

}  // namespace tz8::viewer
