#pragma once
// The price paths of the price modelling window: prices over the step number, one straight
// piece per random step.

#include <cstdint>
#include <functional>

#include "model/model_state.h"

namespace pricemaps::plots {

class Plot;
class PricePathRecord;

// The scale: step numbers -0.005 .. iterations + 0.005 across, prices -0.005 .. KK + 0.005 up.
// Pieces already drawn stay where they are.
void SetPricePathScale(const ModelState& m, Plot& plot);

// The piece of a path from (step - 1, previousPrice) to (step, price) in palette colour `colour`,
// drawn alone. DrawPricePath draws the same pixels for a whole path at a fraction of the cost.
void DrawPricePathPiece(Plot& plot, std::int64_t step, double previousPrice, double price,
                        int colour);

// Told how many steps are done, answers whether to go on.
using StepsProgress = std::function<bool(std::uint64_t stepsDone)>;

// A drawing is told of its progress after this many steps.
inline constexpr std::uint64_t kStepsPerReport = 256;

struct PricePathEnd {
  std::uint64_t steps = 0;  // the random steps taken and drawn
  double price = 0;         // the price the path ended at
};

// Where the points of a long path are placed in the picture: on the thread that takes the steps,
// or on a thread of their own beside it (prices_beside_steps.h), which only a caller whose
// progress never looks at the plot or the record may ask for.
enum class PathPlacing { kOnTheSteppingThread, kBesideTheSteps };

// A path of `steps` random steps from `startPrice` (a price of the range, checked by the caller),
// its points at step numbers 1 .. steps + 1, in palette colour `colour`, drawn through its pixel
// columns (path_columns.h). `goOn` (if any) hears of every kStepsPerReport steps; once it says
// no, the path ends where it stands, everything drawn so far on the plot. A `record` (if any)
// starts afresh with the path and keeps its prices for the read-out.
PricePathEnd DrawPricePath(ModelState& m, Plot& plot, double startPrice, std::uint64_t steps,
                           int colour, const StepsProgress& goOn = {},
                           PricePathRecord* record = nullptr,
                           PathPlacing placing = PathPlacing::kOnTheSteppingThread);

}  // namespace pricemaps::plots
