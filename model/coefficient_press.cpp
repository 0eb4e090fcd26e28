#include "model/coefficient_press.h"

#include <algorithm>
#include <cmath>

#include "model/uneven_scale.h"

namespace pricemaps {

namespace {

const char* const kProblemC = "Problem with value of c()  !!!";
const char* const kProblemD = "Problem with value of d()  !!!";

// The sum rule for a single c, the same as when the coefficient is typed: the coefficients in
// use, with slot i's old value taken out and v put in, must sum to less than 1. For a margin slot
// the old value is taken out although it is not part of the sum, as the typed rule does.
bool KeepsCSumBelowOne(const ModelState& m, int i, double v) {
  double t = 0;
  for (int k = 1; k <= std::min(m.s, kMaxS); ++k) t = t + m.c(k);
  t = t - m.c(i) + v;
  return t < 1;
}

// The rule for a single d, the same as when the coefficient is typed: strictly between 0 and 1.
bool IsValidD(double v) { return v > 0 && v < 1; }

}  // namespace

std::optional<int> CoefficientColumn(int s, double x) {
  const double column = std::floor(x) + 1;
  // Compared as a double, so a position far outside the plot never reaches the conversion to int.
  if (!(column >= 0 && column <= std::min(s, kMaxS - 1) + 1)) return std::nullopt;
  return static_cast<int>(column);
}

double CutToFourDecimals(double v) { return std::floor(v * 10000) / 10000; }

std::optional<CoefficientPress> PressCPlot(ModelState& m, double x, double y) {
  const std::optional<int> column = CoefficientColumn(m.s, x);
  if (!column) return std::nullopt;
  const int i = *column;
  CoefficientPress press;
  press.column = i;
  press.value = UnevenScaleInverse(y);
  const double old = m.c(i);
  if (!KeepsCSumBelowOne(m, i, press.value)) {
    press.warning = kProblemC;
    return press;
  }
  press.accepted = true;
  press.erasedHeight = UnevenScale(old);
  m.c(i) = CutToFourDecimals(press.value);
  press.drawnHeight = UnevenScale(m.c(i));
  return press;
}

std::optional<CoefficientPress> PressDPlot(ModelState& m, double x, double y) {
  const std::optional<int> column = CoefficientColumn(m.s, x);
  if (!column) return std::nullopt;
  const int i = *column;
  CoefficientPress press;
  press.column = i;
  press.value = y;
  const double old = m.d(i);
  if (!IsValidD(y)) {
    press.warning = kProblemD;
    return press;
  }
  press.accepted = true;
  press.erasedHeight = old;
  m.d(i) = CutToFourDecimals(y);
  press.drawnHeight = y;
  return press;
}

}  // namespace pricemaps
