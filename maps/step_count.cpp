/*
 * Turns a double count into a loop bound, settling NaN and huge values before the cast.
 */
#include "maps/step_count.h"

#include <cmath>

namespace pricemaps {

std::uint64_t WholeSteps(double count) {
  if (!(count >= 1)) return 0;
  if (count >= static_cast<double>(kMostWholeSteps)) return kMostWholeSteps;
  return static_cast<std::uint64_t>(std::floor(count));
}

}  // namespace pricemaps
