#include "analysis/transition_tally.h"

#include <bit>
#include <cmath>
#include <limits>

#include "model/model_state.h"
#include "model/price_lookups.h"

namespace pricemaps::analysis {

namespace {

// The least price of [0, KK] whose cell is above `cell`, or infinity when there is none: a
// bisection over the doubles of [0, KK], whose bit patterns are in the order of their values.
double LeastPriceAbove(double KK, int cell) {
  std::uint64_t low = 0;  // the bits of 0, whose cell is 1
  std::uint64_t high = std::bit_cast<std::uint64_t>(KK);
  if (PriceCell(KK, KK) <= cell) return std::numeric_limits<double>::infinity();
  // PriceCell(low) <= cell < PriceCell(high)
  while (high - low > 1) {
    const std::uint64_t middle = low + (high - low) / 2;
    if (PriceCell(KK, std::bit_cast<double>(middle)) <= cell) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return std::bit_cast<double>(high);
}

}  // namespace

TransitionTally::TransitionTally(double KK)
    : KK_(KK), guessScale_(NN / KK), byLowest_(KK > 0 && std::isfinite(KK)), counts_(std::size_t{NN} * NN, 0) {
  if (byLowest_) {
    for (int cell = 1; cell < NN; ++cell) lowest_[static_cast<std::size_t>(cell)] = LeastPriceAbove(KK_, cell);
  }
}

inline int TransitionTally::State(double price) const {
  if (!byLowest_) return PriceCell(KK_, price) - 1;
  // The guess lies in [0, NN] up to its rounding, or is infinite for a KK near the least double;
  // it is clamped before the conversion.
  const double guess = price * guessScale_;
  int state = guess < NN - 1 ? static_cast<int>(guess) : NN - 1;
  while (state + 1 < NN && price >= lowest_[static_cast<std::size_t>(state) + 1]) ++state;
  while (price < lowest_[static_cast<std::size_t>(state)]) --state;
  return state;
}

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
    const int state = State(price);
    if (last_ >= 0) {
      ++counts_[static_cast<std::size_t>(last_) * NN + static_cast<std::size_t>(state)];
      ++transitions_;
    }
    last_ = state;
  }
  ++prices_;
}

}  // namespace pricemaps::analysis
