#pragma once
// The two coefficient plots of the graphical c/d design: the upper one shows c(1..s) on the
// uneven scale, the lower one d(1..s) on an even scale, one column a coefficient, with its point
// at the column's middle.

#include "model/model_state.h"

namespace pricemaps::plots {

class Plot;

// Both plots span x from -0.01 to s + 0.02 and y from -0.01 up to 1.005.
void SetCoefficientScale(const ModelState& m, Plot& plot);

// Sets both scales; draws the upper grid (the red lines at the heights of 0.2 .. 1.1 on the
// uneven scale, the magenta line at 0.1, the column borders), then the lower grid (red lines at
// every tenth, magenta at 0.5, the column borders), then the points of d, then those of c, in
// yellow with a pen 3 pixels wide. Nothing is cleared first.
void DrawCoefficientPlots(const ModelState& m, Plot& cPlot, Plot& dPlot);

// One pressed coefficient point moved: the point of column `column` at `erasedHeight` is drawn
// over in the background colour, then the new one is drawn at `drawnHeight` (both heights as the
// plot shows them), each with a pen 3 pixels wide.
void MoveCoefficientPoint(Plot& plot, int column, double erasedHeight, double drawnHeight);

}  // namespace pricemaps::plots
