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

void CalculateProbUpFunction(ModelState& m) {
  const Table<double, 1, NN> v = SampleNodeFunction(m, m.upNodeCount);
  for (int i = 1; i <= NN; ++i) {
    const double admissible = KeptWithin(v(i), m.upMass(i), 1 - m.downMass(i));
    m.probUp(i) = KeptWithin(admissible, 0, 1);
    m.probDown(i) = 1 - m.probUp(i);
    const double divisor = m.upMass(i) - 1 + m.downMass(i);
    const double alpha = divisor != 0 ? (m.probUp(i) - 1 + m.downMass(i)) / divisor : m.alphaN(i);
    m.alphaN(i) = KeptWithin(alpha, 0, 1);
  }
}

void CalculateAlphaFunction(ModelState& m) {
  m.alphaInputMode = 0;
  const Table<double, 1, NN> v = SampleNodeFunction(m, m.alphaNodeCount);
  for (int i = 1; i <= NN; ++i) m.alphaN(i) = KeptWithin(v(i), 0, 1);
}

}  // namespace pricemaps
