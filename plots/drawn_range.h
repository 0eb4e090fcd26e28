#pragma once
// The stretch of a plot's horizontal axis over which a curve is drawn, ends included.

namespace pricemaps::plots {

struct DrawnRange {
  double from = 0;
  double to = 0;
};

}  // namespace pricemaps::plots
