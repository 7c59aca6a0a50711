#pragma once
// Colours stay the Windows integer 0x00BBGGRR in files, settings and the programs' records; widgets convert at
// their edge with these two functions.
#include <QColor>

namespace tz8 {

using TColor = int;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;

// The low three bytes give red, green and blue; the high byte is ignored.
inline QColor ToQColor(TColor color) {
  const auto c = static_cast<unsigned>(color);
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline TColor FromQColor(const QColor& color) {
  return TColor(unsigned(color.red()) | (unsigned(color.green()) << 8) | (unsigned(color.blue()) << 16));
}

}  // namespace tz8
