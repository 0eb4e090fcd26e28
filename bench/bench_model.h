#pragma once
// The models the timings run on: the start values at band half-width s = 13, or a wide band of
// s = 50 whose coefficients sum to 0.95, with the target law and the whole chain built.

#include <algorithm>
#include <memory>
#include <vector>

#include "model/model_state.h"

namespace pricemaps::bench {

std::unique_ptr<ModelState> BuiltModel(int s);

// Writes the same state into an existing record (the windows' registry holds a reference to it).
void BuildModelInto(ModelState& m, int s);

// The statistic "min" of the repetitions, which every timing reports beside mean and median: on
// a shared machine the least time is the one least disturbed.
inline double LeastOf(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

}  // namespace pricemaps::bench
