#pragma once
// The 16-colour plot palette and the colours that recur across the windows. They belong to the
// whole program, plots and windows alike, so they sit in its outermost namespace.

#include <QColor>

namespace pricemaps {

// Palette colour n (0..15): 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey, 8 grey, 9 light blue, 10 light green, 11 light cyan, 12 light red,
// 13 light magenta, 14 light yellow, 15 bright white. Other numbers wrap modulo 16.
QColor PaletteColour(int n);

inline const QColor kWindowGreen{0, 192, 0};
inline const QColor kPaleYellow{255, 255, 192};
inline const QColor kPlotBackground{0, 0, 64};
inline const QColor kWarningRed{255, 0, 0};
// The legends over the up-probability plots: palette colour 9.
inline const QColor kLegendBlue{0, 0, 255};

}  // namespace pricemaps
