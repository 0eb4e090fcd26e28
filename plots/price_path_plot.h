#pragma once
// The price paths of the price modelling window: prices over the step number, one straight
// piece per random step.

#include <cstdint>

#include "model/model_state.h"

namespace pricemaps::plots {

class Plot;

// The scale: step numbers -0.005 .. iterations + 0.005 across, prices -0.005 .. KK + 0.005 up.
// Pieces already drawn stay where they are.
void SetPricePathScale(const ModelState& m, Plot& plot);

// The piece of a path from (step - 1, previousPrice) to (step, price) in palette colour `colour`.
void DrawPricePathPiece(Plot& plot, std::int64_t step, double previousPrice, double price,
                        int colour);

}  // namespace pricemaps::plots
