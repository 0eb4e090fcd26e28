#pragma once
// The prices of the last path drawn in the price modelling window, by step number, so that the
// read-out can tell the price of the path at the step under the pointer. A path may have up to
// 1e12 steps: the record keeps at most kMostKept of them. When it is full it keeps every other
// one and from then on only every second step, then every fourth, and so on: a long path keeps
// evenly spaced steps over its whole length, and every step it tells is one the path had.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pricemaps::plots {

struct PathPoint {
  std::int64_t step = 0;
  double price = 0;
};

class PricePathRecord {
 public:
  // Half a megabyte of prices, seventy times the pixels across the window's picture: small
  // enough to stay in the cache beside the maps' tables while a long path is drawn.
  static constexpr std::size_t kMostKept = std::size_t{1} << 16;

  // Forgets the path: nothing is drawn.
  void Clear();
  // A new path that begins at `step` with `price`.
  void Start(std::int64_t step, double price);
  // The path's next step. Inline and a count down rather than a division: this runs once for
  // every step of a long path, most often only to pass a step by.
  void Add(double price) {
    ++last_;
    if (--untilKept_ > 0) return;
    Keep(price);
  }

  bool Empty() const { return prices_.empty(); }
  std::int64_t FirstStep() const { return first_; }
  std::int64_t LastStep() const { return last_; }
  // Steps between two kept ones: 1 while every step is kept.
  std::int64_t Stride() const { return stride_; }

  // The kept step nearest to step `x` and its price; none when `x` lies more than half a step
  // beyond the path's ends (or is not a number), where no piece of the path is drawn.
  std::optional<PathPoint> Nearest(double x) const;

 private:
  // Keeps the price of the step just added (or starts the path at step 1 when none is).
  void Keep(double price);

  std::vector<double> prices_;  // the prices of steps first_, first_ + stride_, ...
  std::int64_t first_ = 0;
  std::int64_t last_ = 0;       // the last step added, kept or not
  std::int64_t stride_ = 1;
  std::int64_t untilKept_ = 1;  // steps until the next kept one
};

}  // namespace pricemaps::plots
