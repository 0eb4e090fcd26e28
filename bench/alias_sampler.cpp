/*
 * Turns each row of the chain into alias columns, so that a step needs one draw and one
 * comparison. All rows share one flat column array, in which a row's first index and size mark out
 * its part.
 */
#include "bench/alias_sampler.h"

#include <algorithm>

namespace pricemaps::bench {

AliasSampler::AliasSampler(const Grid<double, NN, NN>& chain) {
  rows_.resize(NN);
  for (int j = 1; j <= NN; ++j) {
    int lo = NN, hi = 1;
    double sum = 0;
    for (int k = 1; k <= NN; ++k) {
      if (chain(j, k) > 0) {
        lo = std::min(lo, k);
        hi = std::max(hi, k);
        sum += chain(j, k);
      }
    }
    if (lo > hi) lo = hi = j;  // an empty row stays where it is
    Row& row = rows_[j - 1];
    row.first = static_cast<int>(columns_.size());
    row.size = hi - lo + 1;
    row.firstState = lo;
    // Scaled weights; the small ones are topped up from the large ones (Vose's way).
    std::vector<double> scaled(row.size);
    std::vector<int> small, large;
    for (int k = 0; k < row.size; ++k) {
      const double p = chain(j, lo + k) > 0 ? chain(j, lo + k) : 0;
      // The scaling makes the average weight 1: weights 0.2 and 0.6 sum to 0.8 and become 0.5 and
      // 1.5, so the second can fill the missing half of the first.
      scaled[k] = sum > 0 ? p / sum * row.size : 1;
      (scaled[k] < 1 ? small : large).push_back(k);
    }
    std::vector<Column> columns(row.size);
    while (!small.empty() && !large.empty()) {
      const int s = small.back();
      small.pop_back();
      const int l = large.back();
      columns[s] = {scaled[s], lo + l};
      scaled[l] = (scaled[l] + scaled[s]) - 1;
      if (scaled[l] < 1) {
        large.pop_back();
        small.push_back(l);
      }
    }
    for (int k : large) columns[k] = {1, lo + k};
    // Rounding can leave a weight just under 1 with no large one to fill it; it keeps its own
    // state.
    for (int k : small) columns[k] = {1, lo + k};
    columns_.insert(columns_.end(), columns.begin(), columns.end());
  }
}

}  // namespace pricemaps::bench
