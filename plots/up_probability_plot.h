#pragma once
// The up-probability plot: probUp (yellow) between its smallest and largest admissible values
// (red), over the price, inside a frame of the price range and the levels 0, 0.5 and 1 (blue).
// The alpha-function window draws its alpha function on the same scale and frame.

#include "model/model_state.h"
#include "plots/drawn_range.h"

namespace pricemaps::plots {

class Plot;

// Pieces of each of the three curves: 15 a price cell, so the curves show as steps of the cell
// joined by short risers.
inline constexpr int kUpProbabilityPieces = 3000;

// Prices -0.01 .. KK + 0.1 across, -0.005 .. 1.005 up: a margin around the frame for the clicks
// that reach just past it.
void SetUpProbabilityScale(const ModelState& m, Plot& plot);

// The prices the three curves span: KK/3000 .. KK·3001/3000.
DrawnRange UpProbabilityRange(const ModelState& m);

// The five frame lines in colour 9: the verticals at KK and at 0, then the levels 0, 0.5 and 1.
void DrawPlotFrame(const ModelState& m, Plot& plot);

// Clears the plot, draws the frame, then for each piece i = 1..3000 from p0 = KK·i/3000 to
// p1 = KK·(i + 1)/3000 the yellow probUp, the red smallest and the red largest up probability,
// looked up in the price cells of p0 and p1. The last piece ends at KK·3001/3000, in cell 200.
void DrawUpProbabilityPlot(const ModelState& m, Plot& plot);

}  // namespace pricemaps::plots
