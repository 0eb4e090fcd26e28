#include "model/band_half_width_change.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/input_rules.h"

namespace pricemaps {

Outcome ChangeS(ModelState& m, double v, SFraction fraction) {
  if (Outcome checked = CheckS(v, kDesignedSBelow, fraction); !checked) return checked;
  // The rules never leave s outside 1..50; were it so, the slots beyond the tables would count as
  // absent, so nothing is read or written outside c and d.
  const int old = std::clamp(m.s, 0, kMaxS);
  const int s = SOf(v);
  CoefficientTable c = m.c;
  CoefficientTable d = m.d;
  if (s > old) {
    double sum = 0;
    for (int i = 1; i <= old; ++i) sum = sum + c(i);
    const double r = (1 - sum) / 2;
    for (int i = old + 1; i <= s; ++i) {
      c(i) = r / (s - old);
      d(i) = 0.1;
    }
  }
  // The new shares keep the sum below 1 in exact arithmetic; in doubles, with almost nothing left
  // below 1, they can round it up to 1, and such a band is refused like any other broken one.
  if (const Outcome kept = CheckCoefficients(c, d, s); !kept) {
    return Outcome::Failure("with s = " + std::to_string(s) + ", " + kept.reason, std::string(kProblemS));
  }
  m.s = s;
  m.c = c;
  m.d = d;
  return Outcome::Success();
}

}  // namespace pricemaps
