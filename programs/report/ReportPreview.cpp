/*
 * Shows one report page at a time as an image in a label, inside a scroll area that only scrolls
 * vertically. SetReport resets the state and goes to page 1. GotoPage builds that one page from
 * the report, and Draw renders it at the resolution that makes the page width fill the viewport. A
 * change of width draws the kept page again without building it anew.
 */
#include "ReportPreview.h"

#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace tz8::report {

TReportPreview::TReportPreview(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FScroll = new QScrollArea(this);
  FScroll->setObjectName(QStringLiteral("ScrollBox1"));
  FScroll->setBackgroundRole(QPalette::Dark);
  FScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FLabel = new QLabel;
  FLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  FScroll->setWidget(FLabel);
  layout->addWidget(FScroll);
}

void TReportPreview::SetReport(TReport* report) {
  FReport = report;
  // A negative page count is treated as zero, which leaves the preview empty.
  FPageCount = report ? std::max(0, report->PageCount()) : 0;
  FPageNo = 0;
  FImage = QImage();
  FLabel->clear();
  if (FPageCount > 0) {
    GotoPage(1);
  } else {
    emit PageChanged(FPageNo, FPageCount);
  }
}

void TReportPreview::GotoPage(int pageNo) {
  if (!FReport || FPageCount < 1) return;
  pageNo = std::clamp(pageNo, 1, FPageCount);
  // Asking for the page already shown builds nothing once its image exists.
  if (pageNo == FPageNo && !FImage.isNull()) return;
  FPageNo = pageNo;
  FPage = FReport->Page(FPageNo - 1);
  ++FPagesBuilt;
  Draw();
  FScroll->verticalScrollBar()->setValue(0);
  emit PageChanged(FPageNo, FPageCount);
}

double TReportPreview::ZoomDpi() const {
  // Keeps 8 pixels of the viewport free. Example: a viewport 808 pixels wide and an A4 page give
  // 800 / 8.2677, about 96.8 dots per inch. The zoom never goes below 20.
  const int available = FScroll->viewport()->width() - 8;
  const double width = FPage.Size().width() > 0 ? FPage.Size().width() : cA4Width;
  return std::max(20.0, available / width);
}

void TReportPreview::Draw() {
  if (FPageNo < 1) return;
  FImage = RenderPageImage(FPage, ZoomDpi());
  FLabel->setPixmap(QPixmap::fromImage(FImage));
  FLabel->resize(FImage.size());
}

void TReportPreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The zoom depends only on the width, so a change of height alone draws nothing.
  if (FPageNo >= 1 && event->size().width() != event->oldSize().width()) Draw();
}

}  // namespace tz8::report
