#pragma once
// The figure of a dynamics fit: the law of the one-step cell move of a price series (light red
// bars) beside the exact law of the model's chain in its target law (yellow line with points),
// over the move in cells.

#include <vector>

#include "model/model_state.h"

namespace pricemaps::plots {

class Plot;

// `seriesLaw` is the series' law of the move (move j at index j + 50, as model/move_law.h). Sets
// the scale (moves -w - 1 .. w + 1 across, w the widest move that either law gives or s; 0 ..
// 1.1 times the larger peak up) and draws.
void DrawJumpsPlot(const ModelState& m, const std::vector<double>& seriesLaw, Plot& plot);

}  // namespace pricemaps::plots
