#include "model/input_rules.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pricemaps {
namespace {

Outcome Accepted(bool accepted, std::string_view warning) {
  return accepted ? Outcome::Success() : Outcome::Failure(std::string(warning));
}

bool StrictlyBetween0And1(double v) { return v > 0 && v < 1; }

}  // namespace

Outcome CheckS(double v, int below, SFraction fraction) {
  const bool inRange = v >= 1 && v < below;
  const bool whole = fraction == SFraction::WholePart || v == std::floor(v);
  return Accepted(inRange && whole, kProblemS);
}

Outcome CheckS(const ModelState& m, double v, int below, SFraction fraction) {
  if (Outcome inRange = CheckS(v, below, fraction); !inRange) return inRange;
  return Accepted(CoefficientSum(m, SOf(v)) < 1, kProblemS);
}

double CoefficientSum(const ModelState& m, int s) {
  double sum = 0;
  for (int i = 1; i <= std::clamp(s, 0, kMaxS); ++i) sum = sum + m.c(i);
  return sum;
}

int SOf(double v) { return static_cast<int>(std::floor(v)); }

Outcome CheckC(const ModelState& m, int j, double v) {
  // The sum in this order, to the last bit: from 0, c(1) to c(s), then less c(j), then plus v.
  double t = 0;
  for (int i = 1; i <= m.s; ++i) t = t + m.c(i);
  t = t - m.c(j) + v;
  return Accepted(v >= 0 && t < 1, kProblemC);
}

Outcome CheckEveryC(const ModelState& m, double v) { return Accepted(v > 0 && v * m.s < 1, kProblemEveryC); }

Outcome CheckD(double v) { return Accepted(StrictlyBetween0And1(v), kProblemD); }

Outcome CheckEveryD(double v) { return Accepted(StrictlyBetween0And1(v), kProblemEveryD); }

Outcome CheckAlpha(double v) { return Accepted(StrictlyBetween0And1(v), kProblemAlpha); }

}  // namespace pricemaps
