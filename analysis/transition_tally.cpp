#include "analysis/transition_tally.h"

#include "model/model_state.h"
#include "model/price_lookups.h"

namespace pricemaps::analysis {

TransitionTally::TransitionTally(double KK) : KK_(KK), counts_(Eigen::MatrixXd::Zero(NN, NN)) {}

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
      counts_(last_, state) += 1;
      ++transitions_;
    }
    last_ = state;
  }
  ++prices_;
}

}  // namespace pricemaps::analysis
