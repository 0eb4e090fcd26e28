#pragma once
// The mean and the spread of the logarithms of a series' prices, taken price by price as the
// series comes, so that the lognormal law of a series of any length is fitted in the same small
// memory. The sums are compensated (Neumaier's sum for the logarithms, Welford's update for the
// squares about the running mean, its increments summed the same way): a plain sum of 1e8
// logarithms loses digits from about the 10th, which a result written to 17 digits would show.

#include <cstdint>

#include "analysis/price_sink.h"

namespace pricemaps::analysis {

// A sum that carries what each addition rounds away (Neumaier's form of Kahan's sum).
class CompensatedSum {
 public:
  void Add(double x);
  double Value() const { return sum_ + carried_; }

 private:
  double sum_ = 0;
  double carried_ = 0;
};

class LogPriceMoments : public PriceSink {
 public:
  // A price not above 0 (or not finite) has no logarithm: it is counted apart, the first kept.
  void Price(double price) override;

  std::uint64_t Prices() const { return prices_; }      // every price given
  std::uint64_t NotAbove0() const { return notAbove0_; }
  std::uint64_t FirstNotAbove0() const { return firstNotAbove0_; }  // its place, when NotAbove0() > 0
  double FirstNotAbove0Price() const { return firstNotAbove0Price_; }
  double Largest() const { return largest_; }
  // Over the prices above 0: the mean of their logarithms, and the sum of the squares of the
  // logarithms' deviations from that mean.
  double MeanLog() const;
  double SquaresAboutMean() const { return squares_.Value(); }

 private:
  std::uint64_t prices_ = 0;
  std::uint64_t logs_ = 0;
  std::uint64_t notAbove0_ = 0;
  std::uint64_t firstNotAbove0_ = 0;
  double firstNotAbove0Price_ = 0;
  double largest_ = 0;
  double MeanShifted() const;

  double shift_ = 0;  // the first logarithm
  CompensatedSum sum_;
  CompensatedSum squares_;
};

}  // namespace pricemaps::analysis
