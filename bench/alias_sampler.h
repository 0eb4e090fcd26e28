#pragma once
// The yardstick for one random step: Walker's alias method over the rows of the transition
// matrix. A step draws one uniform number from the model's own random source, picks a column of
// the row's support from its integer part and keeps it or takes its alias by the fraction. That
// is about the least work any sampler of a 200-state chain can do per step, so the random step of
// the maps is timed against it.

#include <cstdint>
#include <vector>

#include "model/model_state.h"

namespace pricemaps::bench {

class AliasSampler {
 public:
  // Tables for every row of `chain` (rows of non-negative entries; the support of a row is the
  // range of its positive entries).
  explicit AliasSampler(const Grid<double, NN, NN>& chain);

  // The state after `state` (1..200), from one draw of `random`.
  int Step(RandomSource& random, int state) const {
    const Row& row = rows_[state - 1];
    const double t = random.Next() * row.size;
    const int k = static_cast<int>(t);
    const Column& column = columns_[row.first + k];
    return (t - k) < column.keep ? row.firstState + k : column.alias;
  }

  struct Row {
    int first = 0;       // index of the row's first column in columns_
    int size = 0;        // number of columns in the support
    int firstState = 0;  // the state of the first column
  };
  struct Column {
    double keep = 1;  // probability of keeping this column's own state
    int alias = 0;    // the state taken otherwise
  };
  // The tables, row j - 1 for state j.
  const std::vector<Row>& rows() const { return rows_; }
  const std::vector<Column>& columns() const { return columns_; }

 private:
  std::vector<Row> rows_;
  std::vector<Column> columns_;
};

}  // namespace pricemaps::bench
