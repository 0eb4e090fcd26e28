/*
 * Sums the transition matrix along its diagonals, each row weighted.
 */
#include "model/move_law.h"

#include <algorithm>

namespace pricemaps {

std::vector<double> ModelMoveLaw(const ModelState& m) {
  std::vector<double> law(kMoveLawSize, 0.0);
  for (int k = 1; k <= NN; ++k) {
    // The band is cut at the edges: k = 1 takes j = 1..51.
    for (int j = std::max(1, k - kMaxS); j <= std::min(NN, k + kMaxS); ++j) {
      law[static_cast<std::size_t>(j - k + kMaxS)] += m.targetProb(k) * m.transMatrix(k, j);
    }
  }
  return law;
}

}  // namespace pricemaps
