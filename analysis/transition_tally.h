#pragma once
// The transitions of a price series between the 200 cells of [0, KK], counted price by price as
// the series comes, so that a series of any length is counted in the same small memory. A price
// outside [0, KK] has no cell: it is counted apart (how many, and the first of them), and no
// transition is counted into or out of it. A gap (a value the reader skipped) splits the series:
// no transition is counted across it.

#include <Eigen/Core>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/price_sink.h"
#include "model/model_state.h"

namespace pricemaps::analysis {

class TransitionTally : public PriceSink {
 public:
  explicit TransitionTally(double KK);

  // The next price of the series; its place is the number of prices added before it.
  void Price(double price) override;
  // The next prices, in one loop: the same counts as Price one by one. Takes them all.
  std::size_t PriceBlock(std::span<const double> prices) override;
  // The next price does not follow the last one.
  void Gap() override { last_ = -1; }

  double KK() const { return KK_; }
  std::uint64_t Prices() const { return prices_; }
  std::uint64_t Transitions() const { return transitions_; }
  std::uint64_t Outside() const { return outside_; }
  std::uint64_t FirstOutside() const { return firstOutside_; }  // its place, when Outside() > 0
  double FirstOutsidePrice() const { return firstOutsidePrice_; }
  // counts(i, j): the steps from cell i + 1 to cell j + 1.
  Eigen::MatrixXd Counts() const;

 private:
  // The prices counted, stateOf(price) the cell of a price of [0, KK], less 1.
  template <class StateOf>
  void CountBlock(std::span<const double> prices, StateOf stateOf);
  void CountOutside(double price, std::uint64_t place);

  double KK_;
  // The cell of a price is PriceCell's (model/price_lookups.h), found without its division:
  // PriceCell rounds x * 200, divides by KK and rounds again, each step monotone, so on [0, KK]
  // the cell never falls as the price rises and is the count of the cells' least prices at or
  // below it. lowest_[k] is the least price of cell k + 1, found once by PriceCell itself
  // (infinity for a cell that no price of [0, KK] reaches). A multiplication by 200 / KK gives a
  // first guess, which the comparisons with lowest_ then make exact whatever its error. A KK that
  // is no positive finite number (no model has one) is left to PriceCell itself. lowest_[NN] is
  // infinity, the least price of no cell, so that the walk up needs no other bound.
  std::array<double, NN + 1> lowest_{};
  double guessScale_;
  bool byLowest_;
  std::vector<std::uint64_t> counts_;  // row after row: (i, j) at i * NN + j
  int last_ = -1;  // the state of the last price, -1 after a gap, an outside price or at the start
  std::uint64_t prices_ = 0;
  std::uint64_t transitions_ = 0;
  std::uint64_t outside_ = 0;
  std::uint64_t firstOutside_ = 0;
  double firstOutsidePrice_ = 0;
};

}  // namespace pricemaps::analysis
