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
  lowest_[NN] = std::numeric_limits<double>::infinity();
}

namespace {

// The cell of a price of [0, KK], less 1, by a guess made exact by the least prices of the cells
// (see lowest_).
inline int StateByLowest(double price, double guessScale, const double* lowest) {
  // The guess lies in [0, NN] up to its rounding, or is infinite for a KK near the least double;
  // it is clamped before the conversion.
  const double guess = price * guessScale;
  int state = guess < NN - 1 ? static_cast<int>(guess) : NN - 1;
  while (price >= lowest[state + 1]) ++state;
  while (price < lowest[state]) --state;
  return state;
}

}  // namespace

Eigen::MatrixXd TransitionTally::Counts() const {
  Eigen::MatrixXd counts(NN, NN);
  for (int i = 0; i < NN; ++i) {
    for (int j = 0; j < NN; ++j) counts(i, j) = static_cast<double>(counts_[static_cast<std::size_t>(i) * NN + j]);
  }
  return counts;
}

void TransitionTally::CountOutside(double price, std::uint64_t place) {
  if (outside_++ == 0) {
    firstOutside_ = place;
    firstOutsidePrice_ = price;
  }
}

void TransitionTally::Price(double price) { PriceBlock(std::span<const double>(&price, 1)); }

std::size_t TransitionTally::PriceBlock(std::span<const double> prices) {
  if (byLowest_) {
    const double guessScale = guessScale_;
    const double* const lowest = lowest_.data();
    CountBlock(prices, [=](double price) { return StateByLowest(price, guessScale, lowest); });
  } else {
    const double KK = KK_;
    CountBlock(prices, [=](double price) { return PriceCell(KK, price) - 1; });
  }
  return prices.size();
}

template <class StateOf>
void TransitionTally::CountBlock(std::span<const double> prices, StateOf stateOf) {
  // What the loop reads and the last state are held in locals, so that they stay in registers.
  const double KK = KK_;
  std::uint64_t* const counts = counts_.data();
  int last = last_;
  std::uint64_t transitions = 0;
  for (std::size_t k = 0; k < prices.size(); ++k) {
    const double price = prices[k];
    if (!(price >= 0 && price <= KK)) [[unlikely]] {
      CountOutside(price, prices_ + k);
      last = -1;
      continue;
    }
    const int state = stateOf(price);
    if (last >= 0) [[likely]] {
      ++counts[static_cast<std::size_t>(last) * NN + static_cast<std::size_t>(state)];
      ++transitions;
    }
    last = state;
  }
  last_ = last;
  transitions_ += transitions;
  prices_ += prices.size();
}

}  // namespace pricemaps::analysis
