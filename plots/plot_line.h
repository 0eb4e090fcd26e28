#pragma once
// A line of a plot between two points the model computes in double precision. The plot takes
// its coordinates in single precision; a coordinate that single precision cannot hold (beyond
// about 3.4e38, or not a number at all) has no place on the screen, and its line is left out.

#include <cmath>
#include <limits>

namespace pricemaps::plots {

class Plot;

// Whether single precision holds the coordinate v (finite, and within float's range). Inline:
// the path loops ask it of every step.
inline bool FitsSinglePrecision(double v) {
  return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

void PlotLine(Plot& plot, double x1, double y1, double x2, double y2, int colour);

}  // namespace pricemaps::plots
