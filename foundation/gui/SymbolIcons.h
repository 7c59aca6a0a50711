#pragma once
// The symbols of the suite's buttons as icons painted with QPainter, so that no button depends on a font that
// holds an arrow, a triangle or a printer. Each icon holds pixmaps from 16 to 48 pixels; the style greys the
// disabled form.
#include <QIcon>

namespace tz8 {

enum class TSymbol {
  Print,       // a printer with a sheet
  Settings,    // a gear wheel
  GridBottom,  // the vertical grid lines of the bottom axis
  GridLeft,    // the horizontal grid lines of the left axis
  GridRight,   // the horizontal grid lines of the right axis
  ArrowDown,
  ArrowLeft,
  ArrowRight,
  Autoscale,  // a diagonal arrow with two heads
  Undo,       // an arrow turning back anticlockwise
  GoToTime,   // an arrow to the right onto a bar
  GoToStart,  // an arrow to the left onto a bar
  First,      // a bar and a triangle pointing left
  Prior,      // a triangle pointing left
  Next,       // a triangle pointing right
  Last,       // a triangle pointing right and a bar
  Up,         // a triangle pointing up
};

// The icon of the symbol (needs a QGuiApplication).
QIcon SymbolIcon(TSymbol symbol);

}  // namespace tz8
