#pragma once
// The bounds of what a figure may be asked for, wherever it is asked (the batch tool's plot
// options, the Python module's Model.figure). No Qt in here: the batch tool reads its options by
// them even when it is built without the plots.

#include <cmath>

namespace pricemaps::plots {

// The largest side a figure may ask for: the picture is held whole in memory while it is drawn,
// 256 MB at 8000 x 8000.
inline constexpr int kLargestFigureSide = 8000;
// The resolution of a size in inches when none is asked: the screen's, as the figures' files have it.
inline constexpr double kDefaultFigureDotsPerInch = 96;
// The bounds of a resolution, and of text and line widths in points.
inline constexpr double kLeastDotsPerInch = 10, kMostDotsPerInch = 2400;
inline constexpr double kMostTextPoints = 200, kMostLinePoints = 50;

// The pixels of a side `inches` long at `dotsPerInch`, rounded to the nearest; a side the figure
// may not have (outside 1 .. kLargestFigureSide) is 0.
inline int PixelsOfInches(double inches, double dotsPerInch) {
  const double pixels = std::round(inches * dotsPerInch);
  if (!(pixels >= 1 && pixels <= kLargestFigureSide)) return 0;
  return static_cast<int>(pixels);
}

}  // namespace pricemaps::plots
