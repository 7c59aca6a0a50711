#pragma once
// Reports and their output: a report counts its pages first and builds a page only when it is shown, printed or
// written, so a report of thousands of pages never holds more than the page in hand. The renderer draws a page on
// any QPainter device; printing goes through QPrinter, PDF files through QPdfWriter.
#include <QFont>
#include <QImage>
#include <QString>

#include "ReportPage.h"

class QPainter;
class QPagedPaintDevice;
class QPrinter;
class QIODevice;

namespace tz8::report {

// A report of numbered pages (0-based), built on demand.
class TReport {
 public:
  virtual ~TReport() = default;
  // The number of pages (at least 1 for a report that prints anything). May count once, then answers from memory.
  virtual int PageCount() = 0;
  // Builds one page; index within 0 .. PageCount() - 1.
  virtual TReportPage Page(int index) = 0;
};

// Drawing units: the renderer scales the painter so that one unit is 1/720 inch.
inline constexpr double cUnitsPerInch = 720;

// The Qt font of a report font (in drawing units).
QFont ReportQFont(const TReportFont& font);

// Draws a page with its top left corner at the painter's origin, at dotsPerInch device pixels per inch.
void RenderPage(QPainter& painter, const TReportPage& page, double dotsPerInch);
// The page as an image (white paper) at the resolution given.
QImage RenderPageImage(const TReportPage& page, double dotsPerInch);

// Output results: empty when all went well, else what failed (an English diagnosis for the caller's message).
// Prints every page (or pages first..last, 1-based) on a printer; the printer is switched to full-page mode so the
// layout starts at the paper's corner.
QString PrintReport(TReport& report, QPrinter& printer, int firstPage = 1, int lastPage = 0);
// Writes the whole report as PDF into a device (A4, 300 dots per inch, no margins).
QString WritePdf(TReport& report, QIODevice& device, const QString& title = {});
// Writes the PDF file atomically: it appears under its name only when complete.
QString WritePdfFile(TReport& report, const QString& fileName, const QString& title = {});

}  // namespace tz8::report
