/*
 * Draws report pages with QPainter. RenderPage scales the painter so that one unit is 1/720 inch
 * and draws the items in the page's order, turning inches into units with U and points into units
 * at 10 units per point. The preview image, the printer and the PDF writer all go through
 * RenderPage, each with its own resolution. PrintReport and WritePdf build each page from the
 * report only when it is drawn. WritePdfFile wraps WritePdf in a TSaveFile that is committed only
 * after success.
 */
#include "ReportRender.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <utility>

#include "SaveFile.h"

namespace tz8::report {

namespace {

constexpr double cPointsPerInch = 72;

QPen ReportPen(double widthPoints, TReportLineStyle style) {
  QPen pen(Qt::black);
  // Points become units (1 pt = 10 units). The 0.1 pt floor keeps a zero width from turning into
  // Qt's one-pixel cosmetic pen.
  pen.setWidthF(std::max(widthPoints, 0.1) * cUnitsPerInch / cPointsPerInch);
  pen.setStyle(style == TReportLineStyle::rlDot ? Qt::DotLine : Qt::SolidLine);
  // Flat caps end the lines exactly at their end points.
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

double U(double inches) { return inches * cUnitsPerInch; }

void DrawText(QPainter& painter, const TReportText& text) {
  const QFont font = ReportQFont(text.Font);
  painter.setFont(font);
  painter.setPen(Qt::black);
  int flags = Qt::AlignTop;
  switch (text.Align) {
    case TReportAlign::raLeft:
      flags |= Qt::AlignLeft;
      break;
    case TReportAlign::raCenter:
      flags |= Qt::AlignHCenter;
      break;
    case TReportAlign::raRight:
      flags |= Qt::AlignRight;
      break;
  }
  const QFontMetricsF metrics(font, painter.device());
  if (text.Wrap) {
    // The 1e7-unit height and the missing clip let a wrapped block grow downwards as far as its
    // text goes.
    const QRectF rect(U(text.Left), U(text.Top), U(text.Width), 1e7);
    painter.drawText(rect, flags | Qt::TextWordWrap | Qt::TextDontClip, text.Text);
  } else {
    // One line, clipped to its width (a long value never runs into the next column).
    const QRectF rect(U(text.Left), U(text.Top), U(text.Width), U(LineHeight(text.Font)) * 1.3);
    // save and restore keep this clip from affecting the items drawn later.
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawText(rect, flags | Qt::TextSingleLine, text.Text);
    painter.restore();
  }
}

// Vector drawing commands scaled into their fitted rectangle (turned when asked).
void DrawVectorPicture(QPainter& painter, const TReportPicture& p) {
  // A drawing without a positive size is skipped, which also keeps the scale below from dividing
  // by zero.
  if (!(p.DrawingSize.width() > 0) || !(p.DrawingSize.height() > 0)) return;
  double left = 0, top = 0, width = 0, height = 0;
  p.FittedRect(left, top, width, height);
  painter.save();
  painter.setClipRect(QRectF(U(left), U(top), U(width), U(height)), Qt::IntersectClip);
  painter.translate(U(left), U(top));
  if (p.Rotate) {
    // a quarter turn counter-clockwise: the drawing's top edge lies along the box's left edge
    painter.translate(0, U(height));
    painter.rotate(-90);
    std::swap(width, height);
  }
  painter.scale(U(width) / p.DrawingSize.width(), U(height) / p.DrawingSize.height());
  // A picture plays back enlarged by the ratio of the device's resolution to its own; that is taken back out.
  const QPaintDevice* device = painter.device();
  // The resolution correction is skipped when there is no device or it reports no resolution.
  if (device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0) {
    painter.scale(double(p.Drawing.logicalDpiX()) / device->logicalDpiX(),
                  double(p.Drawing.logicalDpiY()) / device->logicalDpiY());
  }
  painter.drawPicture(0, 0, p.Drawing);
  painter.restore();
}

}  // namespace

QFont ReportQFont(const TReportFont& font) {
  QFont f(font.Name);
  f.setStyleHint(QFont::SansSerif);
  // Pixel sizes are in drawing units (1/720 inch): a point is ten units whatever the device.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Size * cUnitsPerInch / cPointsPerInch))));
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  // Without kerning and hinting, the glyph advances do not depend on the device's resolution, so
  // measurements made during layout match the drawing.
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

void RenderPage(QPainter& painter, const TReportPage& page, double dotsPerInch) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // Example: at 300 dpi the scale is 300/720, so 720 units (one inch) become 300 pixels.
  const double scale = dotsPerInch / cUnitsPerInch;
  painter.scale(scale, scale);
  for (const TReportPage::TItem& item : page.Items()) {
    switch (item.Kind) {
      case TReportPage::TItem::tiText:
        DrawText(painter, page.Texts()[item.Index]);
        break;
      case TReportPage::TItem::tiLine: {
        const TReportLine& l = page.Lines()[item.Index];
        painter.setPen(ReportPen(l.Width, l.Style));
        painter.drawLine(QPointF(U(l.X1), U(l.Y1)), QPointF(U(l.X2), U(l.Y2)));
        break;
      }
      case TReportPage::TItem::tiBox: {
        const TReportBox& b = page.Boxes()[item.Index];
        painter.setPen(ReportPen(b.LineWidth, TReportLineStyle::rlSolid));
        painter.setBrush(b.Filled ? QBrush(Qt::lightGray) : QBrush(Qt::NoBrush));
        painter.drawRect(QRectF(U(b.Left), U(b.Top), U(b.Width), U(b.Height)));
        // The brush is cleared after each box so no fill carries over to later drawing.
        painter.setBrush(Qt::NoBrush);
        break;
      }
      case TReportPage::TItem::tiPicture: {
        const TReportPicture& p = page.Pictures()[item.Index];
        // A drawing wins over an image when both are set.
        if (!p.Drawing.isNull()) {
          DrawVectorPicture(painter, p);
          break;
        }
        if (p.Image.isNull()) break;
        double left = 0, top = 0, width = 0, height = 0;
        p.FittedRect(left, top, width, height);
        // The image is turned counter-clockwise to match the exchanged proportions FittedRect
        // used.
        const QImage image = p.Rotate ? p.Image.transformed(QTransform().rotate(-90)) : p.Image;
        painter.drawImage(QRectF(U(left), U(top), U(width), U(height)), image);
        break;
      }
    }
  }
  painter.restore();
}

QImage RenderPageImage(const TReportPage& page, double dotsPerInch) {
  // Example: A4 at 96 dpi gives 794 by 1123 pixels (8.2677 * 96 and 11.6929 * 96, rounded). Each
  // side is at least 1 pixel.
  const QSize size(std::max(1, static_cast<int>(std::lround(page.Size().width() * dotsPerInch))),
                   std::max(1, static_cast<int>(std::lround(page.Size().height() * dotsPerInch))));
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  // Records the resolution in the image, for example 96 dpi as 3780 dots per meter.
  const int dotsPerMeter = static_cast<int>(std::lround(dotsPerInch / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  QPainter painter(&image);
  RenderPage(painter, page, dotsPerInch);
  return image;
}

QString PrintReport(TReport& report, QPrinter& printer, int firstPage, int lastPage) {
  const int count = report.PageCount();
  // Out-of-range limits are clamped. Example: with 5 pages, first 4 and last 0 print pages 4 to 5.
  // With no pages, lastPage becomes 0, so the range is empty.
  if (firstPage < 1) firstPage = 1;
  if (lastPage <= 0 || lastPage > count) lastPage = count;
  if (firstPage > lastPage) return QStringLiteral("no pages to print");
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return QStringLiteral("the printer cannot be opened");
  const double dpi = printer.resolution();
  for (int i = firstPage; i <= lastPage; ++i) {
    // Each page after the first needs a new sheet; if that fails, the painter is ended before
    // returning.
    if (i > firstPage && !printer.newPage()) {
      painter.end();
      return QStringLiteral("the printer refused a new page");
    }
    RenderPage(painter, report.Page(i - 1), dpi);
  }
  if (!painter.end()) return QStringLiteral("printing failed");
  return {};
}

QString WritePdf(TReport& report, QIODevice& device, const QString& title) {
  const int count = report.PageCount();
  if (count < 1) return QStringLiteral("the report has no pages");
  QPdfWriter writer(&device);
  writer.setResolution(300);
  writer.setCreator(QStringLiteral("Log-Tz8"));
  if (!title.isEmpty()) writer.setTitle(title);
  // Page 0 is built before the painter starts, so its size sets the first PDF page.
  TReportPage page = report.Page(0);
  auto applySize = [&writer](const TReportPage& p) {
    const QPageSize size(p.Size(), QPageSize::Inch);
    writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  };
  applySize(page);
  QPainter painter;
  if (!painter.begin(&writer)) return QStringLiteral("the PDF writer cannot start");
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      page = report.Page(i);
      // Each later page's size is applied before newPage, so every PDF page gets the size of the
      // page drawn on it.
      applySize(page);
      if (!writer.newPage()) {
        painter.end();
        return QStringLiteral("the PDF writer refused a new page");
      }
    }
    RenderPage(painter, page, writer.resolution());
  }
  if (!painter.end()) return QStringLiteral("writing the PDF failed");
  return {};
}

QString WritePdfFile(TReport& report, const QString& fileName, const QString& title) {
  TSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  QString error = WritePdf(report, file, title);
  // The PDF writer does not notice a write that failed: the file's own error counts as well.
  if (error.isEmpty() && file.Error() != 0) error = file.errorString();
  // Any failure cancels the file; only Commit after a clean write makes it appear.
  if (!error.isEmpty()) {
    file.Cancel();
    return error;
  }
  if (!file.Commit()) return file.errorString();
  return {};
}

}  // namespace tz8::report
