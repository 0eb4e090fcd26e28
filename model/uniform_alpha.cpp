#include "model/uniform_alpha.h"

namespace pricemaps {

void CopyAlphaToAlphaFunction(ModelState& m) {
  for (int i = 1; i <= NN; ++i) m.alphaN(i) = m.alpha;
}

std::string ChangeAlphaTo(ModelState& m, double typed) {
  double alpha = typed;
  if (!(alpha > 0)) alpha = kLowestHeldAlpha;
  if (!(alpha < 1)) alpha = kHighestHeldAlpha;
  m.alpha = alpha;
  CopyAlphaToAlphaFunction(m);
  if (alpha == typed) return {};
  // Written as the windows' number boxes write these two values, so the note and the box agree.
  return alpha == kLowestHeldAlpha ? "alpha held at 1E-15" : "alpha held at 0.999999999999999";
}

}  // namespace pricemaps
