#pragma once
// The target law of the lognormal window: the 200 cell probabilities (yellow) and the lognormal
// density scaled to their peak (white), over the cell number.

#include "model/model_state.h"

namespace pricemaps::plots {

class Plot;

// Whether the white density curve could be drawn. With no density value above 0 at the cell
// ends (a negative sigma, or one so small that the density vanishes at every cell end although
// the cells still hold the law) the density has no scale, and only the cell probabilities are
// drawn.
enum class TargetDensity { kDrawn, kNotScalable };

// Sets the plot's scale (cells -0.005 .. 200.005 across, probability -0.005 .. probMax + 0.005
// up) and draws both curves segment by segment, yellow before white for each cell. Reads the
// law that BuildTargetDistribution left (targetProb, probMax, densityMax, priceStep).
TargetDensity DrawTargetPlot(const ModelState& m, Plot& plot);

}  // namespace pricemaps::plots
