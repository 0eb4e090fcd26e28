#include "plots/price_path_record.h"

#include <algorithm>
#include <cmath>

namespace pricemaps::plots {

void PricePathRecord::Clear() {
  prices_.clear();
  first_ = last_ = 0;
  stride_ = untilKept_ = 1;
}

void PricePathRecord::Start(std::int64_t step, double price) {
  Clear();
  prices_.reserve(1024);
  first_ = last_ = step;
  prices_.push_back(price);
}

void PricePathRecord::Keep(double price) {
  if (prices_.empty()) {
    Start(1, price);
    return;
  }
  if (prices_.size() == kMostKept) {
    // Every other kept step goes: the first stays, so the kept steps stay first_ + k·stride_,
    // and this step, kMostKept old strides on, is the next one of the doubled stride.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < prices_.size(); k += 2) prices_[kept++] = prices_[k];
    prices_.resize(kept);
    stride_ *= 2;
  }
  prices_.push_back(price);
  untilKept_ = stride_;
}

std::optional<PathPoint> PricePathRecord::Nearest(double x) const {
  if (prices_.empty() || !std::isfinite(x)) return std::nullopt;
  if (x < static_cast<double>(first_) - 0.5 || x > static_cast<double>(last_) + 0.5) {
    return std::nullopt;
  }
  const double k = std::round((x - static_cast<double>(first_)) / static_cast<double>(stride_));
  const std::size_t index =
      k <= 0 ? 0 : std::min(static_cast<std::size_t>(k), prices_.size() - 1);
  return PathPoint{first_ + static_cast<std::int64_t>(index) * stride_, prices_[index]};
}

}  // namespace pricemaps::plots
