#pragma once
// Where the prices of a series go as they are read (analysis/price_series_reader.h): a count of
// its transitions, its moments, or the prices kept.

namespace pricemaps::analysis {

class PriceSink {
 public:
  virtual ~PriceSink() = default;
  virtual void Price(double price) = 0;
  virtual void Gap() {}  // a skipped value: the next price does not follow the last one
};

}  // namespace pricemaps::analysis
