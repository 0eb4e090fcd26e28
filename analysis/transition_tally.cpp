#include "analysis/transition_tally.h"

#include "model/model_state.h"
#include "model/price_lookups.h"

namespace pricemaps::analysis {

TransitionTally::TransitionTally(double KK) : KK_(KK), counts_(std::size_t{NN} * NN, 0) {}

Eigen::MatrixXd TransitionTally::Counts() const {
  Eigen::MatrixXd counts(NN, NN);
  for (int i = 0; i < NN; ++i) {
    for (int j = 0; j < NN; ++j) counts(i, j) = static_cast<double>(counts_[static_cast<std::size_t>(i) * NN + j]);
  }
  return counts;
}

void TransitionTally::Price(double price) {
  if (!(price >= 0 && price <= KK_)) {
    if (outside_++ == 0) {
      firstOutside_ = prices_;
      firstOutsidePrice_ = price;
    }
    last_ = -1;
  } else {
    const int state = PriceCell(KK_, price) - 1;
    if (last_ >= 0) {
      ++counts_[static_cast<std::size_t>(last_) * NN + static_cast<std::size_t>(state)];
      ++transitions_;
    }
    last_ = state;
  }
  ++prices_;
}

}  // namespace pricemaps::analysis
