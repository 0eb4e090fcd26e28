#pragma once
// How well a run's visit counts fit the target law: the counts of the 200 price cells, divided by
// their total, against the cell probabilities targetProb.

#include "model/model_state.h"
#include "model/table.h"

namespace pricemaps {

struct DensityFit {
  double steps = 0;  // the total of the counts: the steps counted
  // Half the sum over the cells of |count/total - targetProb|.
  double totalVariation = 0;
  // The largest |counted cumulative law - target cumulative law| over the cell ends 1..200.
  double kolmogorov = 0;
  // The largest |count/total - targetProb| of one cell.
  double largestCellDifference = 0;
};

// Sums run in increasing cell order. Without any count the counted law is taken as 0 in every
// cell, so the distances then measure the target law itself (a total variation of one half).
DensityFit MeasureDensityFit(const ModelState& m, const Table<double, 1, NN>& counts);

}  // namespace pricemaps
