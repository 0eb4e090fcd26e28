#pragma once
// Where the prices of a series go as they are read (analysis/price_series_reader.h): a count of
// its transitions, its moments, or the prices kept.
//
// The reader hands the prices in blocks (PriceBlock), in the order of the series, with each gap told
// between the blocks at its place, so that a sink that counts can take a block in one tight loop
// rather than one call a price.

#include <cstddef>
#include <new>
#include <span>

namespace pricemaps::analysis {

class PriceSink {
 public:
  virtual ~PriceSink() = default;
  virtual void Price(double price) = 0;
  virtual void Gap() {}  // a skipped value: the next price does not follow the last one

  // The next prices of the series, in order. Returns how many were taken: all of them, or, when
  // the sink could hold no more (it ran out of memory), those before the first it could not hold,
  // so that the reader can say after how many prices the series did not fit. By default each goes
  // to Price in turn.
  virtual std::size_t PriceBlock(std::span<const double> prices) {
    std::size_t taken = 0;
    try {
      for (const double price : prices) {
        Price(price);
        ++taken;
      }
    } catch (const std::bad_alloc&) {
    }
    return taken;
  }
};

}  // namespace pricemaps::analysis
