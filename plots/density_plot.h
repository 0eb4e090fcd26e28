#pragma once
// The empirical density: the visit counts of the 200 price cells (yellow) against the target cell
// probabilities scaled to the same peak (blue).

#include "model/model_state.h"

namespace pricemaps::plots {

class Plot;

// The colour of the scaled target probabilities, light blue; the window's legend names it.
inline constexpr int kTargetDensityColour = 9;

// The scale: cells -1 .. 201 across, counts -1 .. empiricalMax + 5 up (empiricalMax as the caller
// computed it into the model).
void SetDensityScale(const ModelState& m, Plot& plot);

// empiricalMax made the largest of the counts, and the scale set to it.
void SetDensityRange(ModelState& m, Plot& plot);

// The counts of cells 1..200 as one polyline, then the target probabilities times
// empiricalMax / probMax as another. Without a target law (probMax 0) there is no peak to scale
// to; the blue curve then lies on the axis rather than at an infinite height. The plot is not
// cleared first.
void DrawDensityPlot(const ModelState& m, Plot& plot);

}  // namespace pricemaps::plots
