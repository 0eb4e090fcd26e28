#pragma once
// The law of the one-step cell move: how far a step of a series moves, counted, beside how far a
// step of a chain moves when it runs in its stationary law, exactly. The figure of the fit sets the
// two side by side.

#include <Eigen/Core>
#include <vector>

#include "analysis/transition_counts.h"
#include "model/model_state.h"
#include "model/move_law.h"

namespace pricemaps::analysis {

// Moves from -kMaxS to +kMaxS cells; the law of move j is at index j + kMaxS (model/move_law.h).
inline constexpr int kJumpLawSize = kMoveLawSize;

// The share of the series' steps that move j cells (all 0 for a series without a step). A move
// wider than kMaxS is left out of the table, not out of the total.
std::vector<double> SeriesJumpLaw(const TransitionCounts& counts);

// P(move = j) = sum over k of pi(k) P(k, k + j), for the chain `chain` (state k at k - 1) in its
// law `pi`.
std::vector<double> ChainJumpLaw(const Eigen::MatrixXd& chain, const Eigen::VectorXd& pi);
// The same for the model's chain in its target law.
inline std::vector<double> ModelJumpLaw(const ModelState& m) { return ModelMoveLaw(m); }

}  // namespace pricemaps::analysis
