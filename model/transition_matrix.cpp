#include "model/transition_matrix.h"

#include <algorithm>
#include <cmath>

namespace pricemaps {

namespace {

// A committed target law gives every pair a finite, positive quotient pi(k+i)/pi(k). A table that
// holds no such law (never built, or a cell set to 0 by hand) gives the pair no move at all, so
// the matrix still holds probabilities and no 0/0 reaches the chain.
bool Usable(double q) { return q > 0 && std::isfinite(q); }

// The chance of staying is 1 less the moves of the row. With coefficients summing to just below 1,
// or a free mass that shrinks along a steep law, it can come out a rounding below 0; it is 0 then.
double StayingChance(double rest) {
  return rest < 0 && rest > -1e-12 ? 0.0 : rest;
}

}  // namespace

void BuildTransitionMatrix(ModelState& m) {
  auto& P = m.transMatrix;
  const auto& pi = m.targetProb;
  // Entries outside the band of an earlier, wider run must not leak into this one.
  P.Fill(0);
  // The band never reaches past the coefficient tables; a negative width means no moves at all.
  const int s = std::clamp(m.s, 0, kMaxS);

  // Row 1: nothing lies left of the diagonal, so the whole row is free.
  for (int i = 1; i <= s; ++i) {
    const double q = pi(1 + i) / pi(1);
    if (!Usable(q)) continue;
    if (m.c(i) / q < 1) {
      P(1, 1 + i) = m.c(i);
    } else {
      P(1, 1 + i) = m.d(i) * q;
    }
  }
  {
    double rest = 0;
    for (int j = 2; j <= NN; ++j) rest = rest + P(1, j);
    P(1, 1) = StayingChance(1 - rest);
  }
  for (int i = 1; i <= s; ++i) {
    const double q = pi(1 + i) / pi(1);
    if (Usable(q)) P(1 + i, 1) = P(1, 1 + i) / q;
  }

  // Rows 2..199: the mass left of the diagonal (A) was fixed by the down entries of earlier rows;
  // an up entry takes the share c(i) of the free mass 1 - A, unless the down entry it implies
  // would not fit into the free mass 1 - B of the target row.
  double A = 0;
  for (int k = 2; k <= NN - 1; ++k) {
    const int reach = std::min(s, NN - k);
    if (reach >= 1) {
      A = 0;
      for (int j = 1; j <= k - 1; ++j) A = A + P(k, j);
    }
    for (int i = 1; i <= reach; ++i) {
      double B = 0;
      for (int j = 1; j <= k - 1; ++j) B = B + P(k + i, j);
      const double q = pi(k + i) / pi(k);
      if (!Usable(q)) continue;
      const double t = m.c(i) * (1 - A);
      if (t / q < 1 - B) {
        P(k, k + i) = t;
      } else {
        P(k, k + i) = (m.d(i) * q) * (1 - B);
      }
    }
    double U = 0;
    for (int j = k + 1; j <= NN; ++j) U = U + P(k, j);
    P(k, k) = StayingChance((1 - A) - U);
    for (int i = 1; i <= reach; ++i) {
      const double q = pi(k + i) / pi(k);
      if (Usable(q)) P(k + i, k) = P(k, k + i) / q;
    }
  }

  // Row 200: only down entries, already written.
  double rest = 0;
  for (int j = 1; j <= NN - 1; ++j) rest = rest + P(NN, j);
  P(NN, NN) = StayingChance(1 - rest);

  // A c box accepts any coefficient that keeps the sum below 1, so a large negative c(i) can be
  // typed; the free masses 1 - A then grow from row to row until they overflow. A row that so
  // holds an infinite or undefined entry has no usable moves and stays where it is.
  for (int k = 1; k <= NN; ++k) {
    bool finite = true;
    for (int j = 1; j <= NN && finite; ++j) finite = std::isfinite(P(k, j));
    if (finite) continue;
    for (int j = 1; j <= NN; ++j) P(k, j) = j == k ? 1.0 : 0.0;
  }
}

}  // namespace pricemaps
