/*
 * Places the printed chart using percentage margins. MarginsAcceptable checks margins the user
 * edits, ClampMargins repairs any others, and PrintRect clamps before turning margins into pixels.
 */
#include "PrintLayout.h"

#include <algorithm>
#include <cmath>

namespace tz8::viewer {

bool MarginsAcceptable(const TPrintMargins& m) {
  for (int v : {m.Left, m.Top, m.Right, m.Bottom}) {
    if (v < 0 || v > 99) return false;
  }
  return m.Left + m.Right < 100 && m.Top + m.Bottom < 100;
}

TPrintMargins ClampMargins(const TPrintMargins& m) {
  TPrintMargins r{std::clamp(m.Left, 0, 99), std::clamp(m.Top, 0, 99), std::clamp(m.Right, 0, 99),
                  std::clamp(m.Bottom, 0, 99)};
  // Example: Left 60 and Right 50 give Right 39, leaving 1 %. Left is never changed by this step.
  if (r.Left + r.Right >= 100) r.Right = 99 - r.Left;
  if (r.Top + r.Bottom >= 100) r.Bottom = 99 - r.Top;
  return r;
}

QRect PrintRect(int width, int height, const TPrintMargins& margins) {
  const TPrintMargins m = ClampMargins(margins);
  const int left = width * m.Left / 100;
  const int top = height * m.Top / 100;
  // Example: width 1000 with all margins 10 gives left 100 and right 900, so the rectangle ends at
  // pixel 899 and is 800 pixels wide.
  const int right = width - width * m.Right / 100;
  const int bottom = height - height * m.Bottom / 100;
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));  // QRect's right and bottom are inclusive
}

TPrintMargins ProportionalMargins(int pageWidth, int pageHeight, int chartWidth, int chartHeight) {
  TPrintMargins m{10, 10, 10, 10};
  if (pageWidth <= 0 || pageHeight <= 0 || chartWidth <= 0 || chartHeight <= 0) return m;
  const double availW = pageWidth * 0.8;
  const double availH = pageHeight * 0.8;
  const double scale = std::min(availW / chartWidth, availH / chartHeight);
  const double w = chartWidth * scale;
  const double h = chartHeight * scale;
  // Example: page 1000 x 1000 and chart 200 x 100 give scale min(4, 8) = 4 and a chart of 800 x
  // 400, so the side margins are 10 and the top and bottom margins 30.
  const int side = static_cast<int>(std::lround((pageWidth - w) / 2 * 100 / pageWidth));
  const int vert = static_cast<int>(std::lround((pageHeight - h) / 2 * 100 / pageHeight));
  return TPrintMargins{side, vert, side, vert};
}

}  // namespace tz8::viewer
