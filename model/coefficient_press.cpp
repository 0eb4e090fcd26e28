#include "model/coefficient_press.h"

#include <algorithm>
#include <cmath>

#include "model/input_rules.h"
#include "model/uneven_scale.h"

namespace pricemaps {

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
  // The rule judges the value that is stored, so that what the chain and a saved run get is what
  // was checked.
  const double stored = CutToFourDecimals(press.value);
  if (const Outcome checked = CheckC(m, i, stored); !checked) {
    press.warning = checked.shortReason;
    return press;
  }
  press.accepted = true;
  press.erasedHeight = UnevenScale(old);
  m.c(i) = stored;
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
  if (const Outcome checked = CheckD(y); !checked) {
    press.warning = checked.shortReason;
    return press;
  }
  press.accepted = true;
  press.erasedHeight = old;
  m.d(i) = CutToFourDecimals(y);
  press.drawnHeight = y;
  return press;
}

}  // namespace pricemaps
