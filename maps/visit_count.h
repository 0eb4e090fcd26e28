#pragma once
// The visits of a long run to the price cells: what the empirical density is made of.

#include <cstdint>
#include <functional>

#include "model/model_state.h"

namespace pricemaps {

// Asked every so many steps of a long count; true stops it.
using StopCheck = std::function<bool()>;

// The steps between two questions of a long run to its stop check.
inline constexpr std::uint64_t kStopCheckSteps = 65536;

// Runs `steps` random steps from the point of `initialPrice` and adds 1 to counts(j) for the cell
// j of each point before its step: the start point is counted, the point after the last step is
// not. The counts are added to what `counts` holds (they are exact up to 2^53 visits a cell).
// `stop` is asked every 65536 steps; when it says stop, the count ends there and false is
// returned.
bool CountVisits(ModelState& m, double initialPrice, std::uint64_t steps, Table<double, 1, NN>& counts,
                 const StopCheck& stop = {});

}  // namespace pricemaps
