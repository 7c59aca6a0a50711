/*
 * Builds page content and measures text for laying out report pages. The measuring helpers go
 * through ReportQFont, so they use the same drawing units (1/720 inch) as the renderer, and they
 * divide by cUnitsPerInch to give inches. FittedRect works out where a picture goes inside its
 * box. DrawPageFrame puts the shared frame's box, texts and bottom line at fixed positions in
 * inches.
 */
#include "ReportPage.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "ReportRender.h"

namespace tz8::report {

// Starts with the whole box as the result and keeps it when there is nothing to fit. Example: a 4
// by 2 inch box and an 800 by 200 pixel image give a scale of min(4/800, 2/200) = 0.005, so the
// image is 4 by 1 inches, with top = Top + 0.5.
void TReportPicture::FittedRect(double& left, double& top, double& width, double& height) const {
  left = Left;
  top = Top;
  width = Width;
  height = Height;
  const bool drawing = !Drawing.isNull();
  // A drawing wins over an image; the image's pixel size only matters as a ratio.
  const QSizeF size = drawing ? DrawingSize : QSizeF(Image.size());
  // The negated comparisons also reject NaN sizes, so the division below never runs on a zero or
  // invalid size.
  if ((!drawing && Image.isNull()) || !(size.width() > 0) || !(size.height() > 0) || Width <= 0 || Height <= 0) return;
  // A rotated picture is fitted with its width and height exchanged.
  const double w = Rotate ? size.height() : size.width();
  const double h = Rotate ? size.width() : size.height();
  const double scale = std::min(Width / w, Height / h);
  width = w * scale;
  height = h * scale;
  // The unused space is split equally on both sides, which centres the picture in its box.
  left = Left + (Width - width) / 2;
  top = Top + (Height - height) / 2;
}

void TReportPage::AddText(double left, double top, double width, const QString& text, const TReportFont& font,
                          TReportAlign align) {
  TReportText t;
  t.Left = left;
  t.Top = top;
  t.Width = width;
  t.Text = text;
  t.Font = font;
  t.Align = align;
  AddText(t);
}

void TReportPage::AddLine(double x1, double y1, double x2, double y2, double width, TReportLineStyle style) {
  AddLine(TReportLine{x1, y1, x2, y2, width, style});
}

void TReportPage::AddBox(double left, double top, double width, double height, double lineWidth) {
  // This shortcut always adds an unfilled box; a filled one needs the TReportBox overload.
  AddBox(TReportBox{left, top, width, height, lineWidth, false});
}

// Goes through FItems rather than FTexts, so the texts come out in drawing order; a page without
// texts gives an empty string.
QString TReportPage::PlainText() const {
  QString out;
  for (const TItem& item : FItems) {
    if (item.Kind != TItem::tiText) continue;
    out += FTexts[item.Index].Text;
    out += u'\n';
  }
  return out;
}

double LineHeight(const TReportFont& font) {
  const QFontMetricsF metrics(ReportQFont(font));
  // The font's pixel size is in drawing units, so the metrics are in units too, and dividing by
  // 720 gives inches.
  return metrics.height() / cUnitsPerInch;
}

double FittingFontSize(const QString& text, const TReportFont& font, double width, double minSize) {
  const double natural = QFontMetricsF(ReportQFont(font)).horizontalAdvance(text) / cUnitsPerInch;
  // A text that already fits, or that has no width, keeps its size.
  if (natural <= width || natural <= 0) return font.Size;
  // a little room for rounding of the glyphs' widths at the device's resolution
  return std::max(minSize, std::floor(font.Size * width / natural * 0.98 * 10) / 10);
}

double TextBlockHeight(const QString& text, const TReportFont& font, double width) {
  const QFontMetricsF metrics(ReportQFont(font));
  // The height of 1e9 units lets the text wrap without limit, so the bounds give the full height
  // of the block.
  const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width * cUnitsPerInch, 1e9),
                                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
  // At least one line height, so an empty text still takes up one line.
  return std::max(bounds.height(), metrics.height()) / cUnitsPerInch;
}

void DrawPageFrame(TReportPage& page, const TReportFrame& frame, int pageNo, int pageCount) {
  TReportFont big;
  big.Size = 10;
  TReportFont small;
  small.Size = 7;
  // The frame box spans 0.5 to 7.9 inches across and 0.2 to 0.7 down, which ends above cContentTop
  // (0.8).
  page.AddBox(0.5, 0.2, 7.4, 0.5, 1);
  page.AddText(frame.CompanyLeft, 0.3, 3.7, frame.Company, big, TReportAlign::raLeft);
  page.AddText(4.3, 0.3, 3.55, frame.Title, big, TReportAlign::raRight);
  page.AddText(0.6, 0.5, 3.7, frame.Date, small, TReportAlign::raLeft);
  if (frame.PageNumber) {
    page.AddText(4.3, 0.5, 3.55, QStringLiteral("%1/%2").arg(pageNo).arg(pageCount), small, TReportAlign::raRight);
  }
  // The bottom line lies at 11.5 inches down and starts at the box's left edge; a length of zero
  // or less leaves it out.
  if (frame.BottomLineLength > 0) page.AddLine(0.5, 11.5, 0.5 + frame.BottomLineLength, 11.5, 1);
}

}  // namespace tz8::report
