#pragma once
// A line of a plot between two points the model computes in double precision. The plot takes
// its coordinates in single precision; a coordinate that single precision cannot hold (beyond
// about 3.4e38, or not a number at all) has no place on the screen, and its line is left out.

namespace pricemaps::plots {

class Plot;

void PlotLine(Plot& plot, double x1, double y1, double x2, double y2, int colour);

}  // namespace pricemaps::plots
