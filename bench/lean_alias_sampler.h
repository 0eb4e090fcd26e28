#pragma once
// The physical limit of one step of a 200-state chain: Walker's alias method with nothing
// around it. One draw of a fast generator (xoshiro256**) gives both the column, from its high 32
// bits by a multiply and a shift, and the keep-or-alias toss, from its low 32 bits against an
// integer threshold; the state is picked by a mask, without a branch. All that remains per step
// is the chain of two dependent loads (the row, then the column) that any sampler of such a
// chain must wait for.

#include <cstdint>
#include <vector>

#include "bench/alias_sampler.h"
#include "bench/xoshiro256.h"
#include "model/model_state.h"

namespace pricemaps::bench {

class LeanAliasSampler {
 public:
  // The alias tables of `chain` (as AliasSampler builds them), turned into integer thresholds.
  LeanAliasSampler(const Grid<double, NN, NN>& chain, std::uint64_t seed);

  // The state after `state` (1..200).
  int Step(int state) {
    const std::uint64_t r = random_.Next();
    const Row row = rows_[state - 1];
    const std::uint32_t k = static_cast<std::uint32_t>(((r >> 32) * row.size) >> 32);
    const Column column = columns_[row.first + k];
    const std::uint64_t toss = r & 0xffffffffu;
    const int keepMask = -static_cast<int>(toss < column.keep);
    return column.alias ^ ((column.own ^ column.alias) & keepMask);
  }

 private:
  struct Row {
    std::uint32_t first = 0;  // index of the row's first column in columns_
    std::uint32_t size = 1;   // number of columns in the support
  };
  struct Column {
    std::uint64_t keep = 0;  // the keep probability times 2^32 (2^32 keeps always)
    int own = 1;             // the column's own state
    int alias = 1;           // the state taken otherwise
  };
  Xoshiro256 random_;
  std::vector<Row> rows_;
  std::vector<Column> columns_;
};

}  // namespace pricemaps::bench
