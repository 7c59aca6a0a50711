#pragma once
// One page of a report as a list of drawing primitives laid out in inches from the paper's top left corner:
// texts (one line, clipped to their width, or a block that wraps and grows downwards), lines, boxes and pictures.
// A page holds no device: the renderer (ReportRender.h) draws it on a preview image, a printer or a PDF writer at
// their own resolution, so all three show the same layout.
//
// Reports are laid out for A4 portrait (8.2677 by 11.6929 inches). On a page of another size or orientation the
// items keep their positions from the top left corner.
#include <QImage>
#include <QPicture>
#include <QSizeF>
#include <QString>
#include <vector>

class QFont;

namespace tz8::report {

inline constexpr double cA4Width = 8.2677;
inline constexpr double cA4Height = 11.6929;

enum class TReportAlign { raLeft, raCenter, raRight };
enum class TReportLineStyle { rlSolid, rlDot };

struct TReportFont {
  QString Name = QStringLiteral("Arial");
  double Size = 10;  // points
  bool Bold = false;
  bool Italic = false;
};

// A text: one line at (Left, Top), Width wide, clipped to its width; or (Wrap) a block that breaks its lines at
// Width and grows downwards with its text.
struct TReportText {
  double Left = 0;
  double Top = 0;
  double Width = 0;
  QString Text;
  TReportFont Font;
  TReportAlign Align = TReportAlign::raLeft;
  bool Wrap = false;
};

// A straight line; Width is the pen width in points.
struct TReportLine {
  double X1 = 0;
  double Y1 = 0;
  double X2 = 0;
  double Y2 = 0;
  double Width = 1;
  TReportLineStyle Style = TReportLineStyle::rlSolid;
};

// A rectangle outline (and optionally filled).
struct TReportBox {
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
  double LineWidth = 1;
  bool Filled = false;
};

// A picture scaled to fit inside its box with its proportions kept, centred in the box. Rotate turns it a quarter
// turn counter-clockwise first (width and height exchanged). The picture is an image, or (when Drawing is not null)
// vector drawing commands that cover DrawingSize in their own units (texts stay texts in a PDF file).
struct TReportPicture {
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
  QImage Image;
  QPicture Drawing;
  QSizeF DrawingSize;
  bool Rotate = false;
  // The rectangle (inches) the picture takes inside its box.
  void FittedRect(double& left, double& top, double& width, double& height) const;
};

class TReportPage {
 public:
  explicit TReportPage(QSizeF sizeInches = QSizeF(cA4Width, cA4Height)) : FSize(sizeInches) {}

  QSizeF Size() const { return FSize; }

  void AddText(const TReportText& text) { FItems.push_back({TItem::tiText, FTexts.size()}), FTexts.push_back(text); }
  // Shortcut: a one-line text.
  void AddText(double left, double top, double width, const QString& text, const TReportFont& font,
               TReportAlign align = TReportAlign::raLeft);
  void AddLine(const TReportLine& line) { FItems.push_back({TItem::tiLine, FLines.size()}), FLines.push_back(line); }
  void AddLine(double x1, double y1, double x2, double y2, double width = 1,
               TReportLineStyle style = TReportLineStyle::rlSolid);
  void AddBox(const TReportBox& box) { FItems.push_back({TItem::tiBox, FBoxes.size()}), FBoxes.push_back(box); }
  void AddBox(double left, double top, double width, double height, double lineWidth = 1);
  void AddPicture(const TReportPicture& picture) {
    FItems.push_back({TItem::tiPicture, FPictures.size()}), FPictures.push_back(picture);
  }

  // The items in the order they were added (later items draw over earlier ones).
  struct TItem {
    enum TKind { tiText, tiLine, tiBox, tiPicture } Kind;
    size_t Index;
  };
  const std::vector<TItem>& Items() const { return FItems; }
  const std::vector<TReportText>& Texts() const { return FTexts; }
  const std::vector<TReportLine>& Lines() const { return FLines; }
  const std::vector<TReportBox>& Boxes() const { return FBoxes; }
  const std::vector<TReportPicture>& Pictures() const { return FPictures; }

  // Every text of the page in drawing order, one per line (for tests and diagnosis).
  QString PlainText() const;

 private:
  QSizeF FSize;
  std::vector<TItem> FItems;
  std::vector<TReportText> FTexts;
  std::vector<TReportLine> FLines;
  std::vector<TReportBox> FBoxes;
  std::vector<TReportPicture> FPictures;
};

// The height in inches that a wrapped text block of that width takes (at least one line), for reports whose rows
// grow with their text. Needs a QGuiApplication.
double TextBlockHeight(const QString& text, const TReportFont& font, double width);
// The height of one line of the font in inches.
double LineHeight(const TReportFont& font);
// The font's size, made smaller (down to minSize points) as far as needed for the text to fit on one line of that
// width.
double FittingFontSize(const QString& text, const TReportFont& font, double width, double minSize);

// The shared page frame of the suite's reports: a box at the top with the company line (left) and the page title
// (right), below them the date (left) and the page number "n/N" (right); a line at the bottom.
struct TReportFrame {
  QString Company;  // the company line of the settings
  QString Title;    // the page title
  QString Date;     // the date and time of the report
  double CompanyLeft = 0.6;
  bool PageNumber = true;
  double BottomLineLength = 7.41;  // 0: no line at the bottom
};

// Content region of a framed page (inches): bands are placed from its top and left edge.
inline constexpr double cContentLeft = 0.5;
inline constexpr double cContentTop = 0.8;
inline constexpr double cContentWidth = 7.4;
inline constexpr double cContentHeight = 10.6;

// Draws the frame on a page; pageNo counts from 1.
void DrawPageFrame(TReportPage& page, const TReportFrame& frame, int pageNo, int pageCount);

}  // namespace tz8::report
