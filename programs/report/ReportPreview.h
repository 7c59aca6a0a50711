#pragma once
// The preview of a report: one page at a time, zoomed so the page width fills the view, scrolled vertically. Only
// the page shown is built and drawn; the report's other pages are not touched until they are shown.
#include <QImage>
#include <QWidget>

#include "ReportRender.h"

class QLabel;
class QScrollArea;

namespace tz8::report {

class TReportPreview : public QWidget {
  Q_OBJECT

 public:
  explicit TReportPreview(QWidget* parent = nullptr);

  // The report shown (not owned; null shows nothing). Goes to page 1.
  void SetReport(TReport* report);
  TReport* Report() const { return FReport; }

  // The page shown (1-based; 0 without a report) and the page count.
  int PageNo() const { return FPageNo; }
  int PageCount() const { return FPageCount; }
  void GotoPage(int pageNo);
  void FirstPage() { GotoPage(1); }
  void PrevPage() { GotoPage(FPageNo - 1); }
  void NextPage() { GotoPage(FPageNo + 1); }
  void LastPage() { GotoPage(FPageCount); }

  // The page as last drawn (for tests and screenshots).
  QImage PageImage() const { return FImage; }
  // How many pages were built for the preview so far.
  int PagesBuilt() const { return FPagesBuilt; }

 signals:
  // After every change of the page or of the report: the page shown and the page count.
  void PageChanged(int pageNo, int pageCount);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Draw();
  double ZoomDpi() const;

  TReport* FReport = nullptr;
  int FPageNo = 0;
  int FPageCount = 0;
  int FPagesBuilt = 0;
  TReportPage FPage;
  QImage FImage;
  QScrollArea* FScroll = nullptr;
  QLabel* FLabel = nullptr;
};

}  // namespace tz8::report
