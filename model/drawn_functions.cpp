#include "model/drawn_functions.h"

#include "model/node_function.h"

namespace pricemaps {

namespace {

// v taken within [lo, hi]; a value that is not a number counts as lo. When lo > hi (a chain with
// negative entries, which admits no up probability at all) the result is hi.
double KeptWithin(double v, double lo, double hi) {
  double p = v;
  if (!(p >= lo)) p = lo;
  if (!(p <= hi)) p = hi;
  return p;
}

}  // namespace

int CalculateProbUpFunction(ModelState& m) {
  const Table<double, 1, NN> v = SampleNodeFunction(m, m.upNodeCount);
  int held = 0;
  for (int i = 1; i <= NN; ++i) {
    const double admissible = KeptWithin(v(i), m.upMass(i), 1 - m.downMass(i));
    m.probUp(i) = KeptWithin(admissible, 0, 1);
    m.probDown(i) = 1 - m.probUp(i);
    const double divisor = m.upMass(i) - 1 + m.downMass(i);
    const double alpha = divisor != 0 ? (m.probUp(i) - 1 + m.downMass(i)) / divisor : m.alphaN(i);
    m.alphaN(i) = KeptWithin(alpha, 0, 1);
    // The quotient of a probability taken as drawn can round a hair past 0 or 1; only a sample
    // that was itself moved counts as held.
    if (m.probUp(i) != v(i)) ++held;
  }
  return held;
}

int CalculateAlphaFunction(ModelState& m) {
  m.alphaInputMode = 0;
  const Table<double, 1, NN> v = SampleNodeFunction(m, m.alphaNodeCount);
  int held = 0;
  for (int i = 1; i <= NN; ++i) {
    m.alphaN(i) = KeptWithin(v(i), 0, 1);
    if (m.alphaN(i) != v(i)) ++held;
  }
  return held;
}

std::string HeldCellsNote(int held) {
  if (held == 0) return {};
  if (held == 1) return "1 cell held at its bound";
  return std::to_string(held) + " cells held at their bounds";
}

}  // namespace pricemaps
