#pragma once
// Small value types of the chart model: colours, pens, fonts, texts and margins.
#include <QString>
#include <QStringList>

namespace tz8::chart {

// Colours are kept as the integer 0x00BBGGRR that files and settings store; the widget converts them.
using TColor = int;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clTeeColor = 0x20000000;  // "automatic": a point takes its series' colour

constexpr int ColorRed(TColor c) { return c & 0xFF; }
constexpr int ColorGreen(TColor c) { return (c >> 8) & 0xFF; }
constexpr int ColorBlue(TColor c) { return (c >> 16) & 0xFF; }
constexpr TColor RGBColor(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

struct TChartPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = TPenStyle::psSolid;
  bool Visible = true;
  bool operator==(const TChartPen&) const = default;
};

struct TChartFont {
  QString Name = QStringLiteral("Arial");
  int Size = 8;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  TColor Color = clBlack;
  // The font's height in pixels on a 96 dpi screen (the absolute value of the Windows font height).
  int HeightPixels() const { return (Size * 96 + 36) / 72; }
  bool operator==(const TChartFont&) const = default;
};

enum class TTextAlignment { taLeft, taCenter, taRight };

// A chart text (title, subtitle, foot, subfoot, legend title): lines, font, visible flag.
struct TChartText {
  QStringList Text;
  TChartFont Font;
  bool Visible = true;
  TTextAlignment Alignment = TTextAlignment::taCenter;
};

struct TChartMargins {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TChartMargins&) const = default;
};

}  // namespace tz8::chart
