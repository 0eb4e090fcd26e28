#pragma once
// The figures that show a built model holds what its construction promises (probability rows,
// detailed balance with the target law, a chain that forgets its start, maps of [0, 1] into itself
// whose random step is the chain), each with its tolerance.

#include <string>
#include <vector>

#include "model/model_state.h"

namespace pricemaps::analysis {

struct CheckFigure {
  enum class Rule {
    AtMost,   // passes when value <= bound
    AtLeast,  // passes when value >= bound
    Finite,   // passes when the value is a finite number (the relaxation time)
    Reported, // a figure of how well the model stands for what it names, not of its construction:
              // shown with its bound, and above the bound told (Exceeds) but not failed
  };
  std::string name;
  double value = 0;
  Rule rule = Rule::AtMost;
  double bound = 0;

  bool Passes() const;
  // A Reported figure above its bound (or not a number).
  bool Exceeds() const;
};

// The figures in the order of the report: for each of the n-band, up and down chains the largest
// row-sum error and the smallest entry; the largest detailed balance and stationarity residuals
// of the n-band chain with targetProb, absolute and relative to the flows (so that cells of tiny
// probability count); whether it is irreducible and aperiodic (1 or 0); the largest distance of
// UpMap and DownMap values from [0, 1] on a grid of 200·64 + 1 points; the largest difference
// between the chain and the cell-to-cell law of the random map; the second largest eigenvalue
// modulus and the relaxation time 1/(1 - |lambda2|); and, reported, the total variation between
// targetProb and the exact lognormal cell masses (model/target_law_departure.h).
std::vector<CheckFigure> CheckConstruction(const ModelState& m);

}  // namespace pricemaps::analysis
