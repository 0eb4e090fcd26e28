#pragma once
// The rule by which the price modelling window takes an initial price. Any price may start a
// path, inside the price range or far beyond it (beyond it the path keeps its price), as long as
// the arithmetic of the path and of the saved prices stays finite: its start point v/KK, the price
// KK * x drawn from it and the cents KK * (x * 100) written to the run file.

#include <string_view>

#include "model/model_state.h"
#include "model/outcome.h"

namespace pricemaps {

inline constexpr std::string_view kProblemInitialValue = "Problem with initial value  !!!";

Outcome CheckInitialValue(const ModelState& m, double v);

}  // namespace pricemaps
