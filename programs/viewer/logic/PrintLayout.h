#pragma once
// Where the chart goes on a printed page: margins in percent of the page, either the chart's own print margins or
// proportional margins that keep the chart's proportions.
//
// Margins are at most two digits each, so two opposite margins can add up to 100 % or more; such margins would
// leave no room or an inverted rectangle. A margin change that does so is refused (MarginsAcceptable), and margins
// that come from elsewhere are clamped (ClampMargins) so that at least 1 % of the page stays between them.
#include <QRect>

#include "MseSettings.h"

namespace tz8::viewer {

// Left, top, right and bottom margin in percent (as the display settings keep them).
using TPrintMargins = TMseRectValue;

// True when every margin lies within 0..99 and both opposite pairs add up to less than 100.
bool MarginsAcceptable(const TPrintMargins& m);
// Each margin to 0..99; when an opposite pair reaches 100, the second of the pair (right, bottom) shrinks so that
// 1 % is left.
TPrintMargins ClampMargins(const TPrintMargins& m);

// The rectangle (pixels) of a page of width x height pixels inside the margins: from (W*L/100, H*T/100) to
// (W - W*R/100, H - H*B/100), integer arithmetic, after clamping.
QRect PrintRect(int width, int height, const TPrintMargins& margins);

// Proportional margins: the largest rectangle of the chart's proportions inside the page less 10 % at every side,
// centred; as whole percentages.
TPrintMargins ProportionalMargins(int pageWidth, int pageHeight, int chartWidth, int chartHeight);

}  // namespace tz8::viewer
