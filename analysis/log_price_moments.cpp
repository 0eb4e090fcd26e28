#include "analysis/log_price_moments.h"

#include <cmath>

namespace pricemaps::analysis {

void CompensatedSum::Add(double x) {
  const double total = sum_ + x;
  // What the addition lost: of the smaller term, since the larger one is held exactly.
  carried_ += std::fabs(sum_) >= std::fabs(x) ? (sum_ - total) + x : (x - total) + sum_;
  sum_ = total;
}

void LogPriceMoments::Price(double price) {
  if (!(price > 0 && std::isfinite(price))) {
    if (notAbove0_++ == 0) {
      firstNotAbove0_ = prices_;
      firstNotAbove0Price_ = price;
    }
    ++prices_;
    return;
  }
  ++prices_;
  if (price > largest_) largest_ = price;
  const double log = std::log(price);
  if (logs_ == 0) shift_ = log;
  // About the first logarithm, so that the sums hold small numbers and a series of one repeated
  // price has deviations of exactly 0.
  const double y = log - shift_;
  const double before = MeanShifted();
  ++logs_;
  sum_.Add(y);
  squares_.Add((y - before) * (y - MeanShifted()));
}

double LogPriceMoments::MeanShifted() const { return logs_ == 0 ? 0 : sum_.Value() / static_cast<double>(logs_); }

double LogPriceMoments::MeanLog() const { return shift_ + MeanShifted(); }

}  // namespace pricemaps::analysis
