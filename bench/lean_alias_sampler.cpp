/*
 * Rebuilds the tables of AliasSampler for integer arithmetic: the row layout stays, and each keep
 * probability becomes a threshold for a 32-bit toss.
 */
#include "bench/lean_alias_sampler.h"

#include <cmath>

namespace pricemaps::bench {

LeanAliasSampler::LeanAliasSampler(const Grid<double, NN, NN>& chain, std::uint64_t seed)
    : random_(seed) {
  const AliasSampler tables(chain);
  for (const AliasSampler::Row& row : tables.rows()) {
    rows_.push_back({static_cast<std::uint32_t>(row.first), static_cast<std::uint32_t>(row.size)});
    for (int k = 0; k < row.size; ++k) {
      const AliasSampler::Column& column = tables.columns()[row.first + k];
      const double keep = std::ldexp(column.keep, 32);
      // A keep of 1 becomes 2^32, above every 32-bit toss; 0.25 becomes 2^30.
      columns_.push_back({keep >= 0x1p32 ? std::uint64_t{1} << 32 : static_cast<std::uint64_t>(keep),
                          row.firstState + k, column.alias});
    }
  }
}

}  // namespace pricemaps::bench
