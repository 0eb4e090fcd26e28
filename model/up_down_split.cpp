#include "model/up_down_split.h"

#include <cmath>

namespace pricemaps {

void SplitUpDown(ModelState& m) {
  const auto& P = m.transMatrix;
  m.downMass(1) = 0;
  m.upMass(NN) = 0;
  for (int i = 1; i <= NN - 1; ++i) {
    double sum = 0;
    for (int j = i + 1; j <= NN; ++j) sum = sum + P(i, j);
    m.upMass(i) = sum;
  }
  for (int i = 2; i <= NN; ++i) {
    double sum = 0;
    for (int j = 1; j <= i - 1; ++j) sum = sum + P(i, j);
    m.downMass(i) = sum;
  }
  for (int i = 1; i <= NN; ++i) {
    const double a = m.alphaN(i);
    const double b = 1 - a;
    m.probUp(i) = a * m.upMass(i) + b * (1 - m.downMass(i));
    m.probDown(i) = 1 - m.probUp(i);
  }
}

namespace {

// A state that never chooses a chain (its probability is 0, negative or not a number) cannot be
// divided out of that chain's row; neither can a probability so small that the row overflows.
bool CanDivideBy(double p) { return p > 0 && std::isfinite(p); }

// Row i of one chain: the moves first..last of P(i, .) divided by p, the diagonal the rest of the
// row. Tells whether the moves came out as probabilities (finite, none below 0).
bool DividedMoves(const Grid<double, NN, NN>& P, Grid<double, NN, NN>& M, int i, int first,
                  int last, double p) {
  if (!CanDivideBy(p)) return false;
  double sum = 0;
  bool sound = true;
  for (int j = first; j <= last; ++j) {
    M(i, j) = P(i, j) / p;
    sound = sound && M(i, j) >= 0 && std::isfinite(M(i, j));
    sum = sum + M(i, j);
  }
  M(i, i) = 1 - sum;
  return sound;
}

// Row i of one chain, chosen with probability p. When p is below the mass of the row's moves
// (1 - probUp has lost the digits of a tiny down mass, or a hand-drawn probability lies outside
// its admissible range) the quotients would sum to more than 1: the moves then take the whole of
// the row, each its share of their mass, and staying put gets what rounding leaves, never below
// 0. A chain that the state cannot choose (p not usable), or a row without usable moves, stays
// where it is.
void RowOfItsMoves(const Grid<double, NN, NN>& P, Grid<double, NN, NN>& M, int i, int first,
                   int last, double p) {
  if (!DividedMoves(P, M, i, first, last, p)) {
    for (int j = first; j <= last; ++j) M(i, j) = 0;
    M(i, i) = 1;
    return;
  }
  if (M(i, i) >= 0) return;
  double mass = 0;
  for (int j = first; j <= last; ++j) mass = mass + P(i, j);
  if (DividedMoves(P, M, i, first, last, mass)) {
    if (M(i, i) < 0) M(i, i) = 0;
    return;
  }
  for (int j = first; j <= last; ++j) M(i, j) = 0;
  M(i, i) = 1;
}

}  // namespace

void BuildUpDownMatrices(ModelState& m) {
  const auto& P = m.transMatrix;
  auto& up = m.upMatrix;
  auto& down = m.downMatrix;
  up.Fill(0);
  down.Fill(0);
  for (int i = 1; i <= NN - 1; ++i) RowOfItsMoves(P, up, i, i + 1, NN, m.probUp(i));
  up(NN, NN) = 1;
  for (int i = 2; i <= NN; ++i) RowOfItsMoves(P, down, i, 1, i - 1, m.probDown(i));
  down(1, 1) = 1;
}

}  // namespace pricemaps
