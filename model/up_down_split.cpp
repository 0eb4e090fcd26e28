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
// Such a row of that chain becomes the identity row: the chain stays where it is, and every row
// remains a finite probability row for the map build.
bool CanDivideBy(double p) { return p > 0 && std::isfinite(p); }

}  // namespace

void BuildUpDownMatrices(ModelState& m) {
  const auto& P = m.transMatrix;
  auto& up = m.upMatrix;
  auto& down = m.downMatrix;
  up.Fill(0);
  down.Fill(0);

  for (int i = 1; i <= NN - 1; ++i) {
    const double p = m.probUp(i);
    bool finite = CanDivideBy(p);
    if (finite) {
      double sum = 0;
      for (int j = i + 1; j <= NN; ++j) {
        up(i, j) = P(i, j) / p;
        sum = sum + up(i, j);
      }
      up(i, i) = 1 - sum;
      finite = std::isfinite(up(i, i));
    }
    if (!finite) {
      for (int j = i + 1; j <= NN; ++j) up(i, j) = 0;
      up(i, i) = 1;
    }
  }
  up(NN, NN) = 1;

  for (int i = 2; i <= NN; ++i) {
    const double p = m.probDown(i);
    bool finite = CanDivideBy(p);
    if (finite) {
      double sum = 0;
      for (int j = 1; j <= i - 1; ++j) {
        down(i, j) = P(i, j) / p;
        sum = sum + down(i, j);
      }
      down(i, i) = 1 - sum;
      finite = std::isfinite(down(i, i));
    }
    if (!finite) {
      for (int j = 1; j <= i - 1; ++j) down(i, j) = 0;
      down(i, i) = 1;
    }
  }
  down(1, 1) = 1;
}

}  // namespace pricemaps
