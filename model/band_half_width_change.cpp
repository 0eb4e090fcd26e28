#include "model/band_half_width_change.h"

#include <algorithm>
#include <cmath>

#include "model/input_rules.h"

namespace pricemaps {

ChangeSResult ChangeS(ModelState& m, double v) {
  ChangeSResult result;
  // The rules never leave s outside 1..50; were it so, the slots beyond the tables would count as
  // absent, so nothing is read or written outside c and d.
  const int old = std::clamp(m.s, 0, kMaxS);
  if (const Outcome checked = CheckS(v, kDesignedSBelow); !checked) {
    result.warning = checked.shortReason;
    return result;
  }
  result.accepted = true;
  m.s = SOf(v);
  if (m.s > old) {
    double sum = 0;
    for (int i = 1; i <= old; ++i) sum = sum + m.c(i);
    const double r = (1 - sum) / 2;
    for (int i = old + 1; i <= m.s; ++i) {
      m.c(i) = r / (m.s - old);
      m.d(i) = 0.1;
    }
  }
  return result;
}

}  // namespace pricemaps
